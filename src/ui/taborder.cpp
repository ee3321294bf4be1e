#include "taborder.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QList>
#include <QRect>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace tarvel {
namespace {

// The parts of a compound control (a spin box's input, a list's viewport) move with it.
bool isPartOfAControl(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(up) || qobject_cast<const QComboBox *>(up) ||
            (qobject_cast<const QAbstractScrollArea *>(up) &&
             !qobject_cast<const QScrollArea *>(up)))
            return true;
    return false;
}

struct Placed
{
    QWidget *widget;
    QRect rect; // in the window's coordinates
};

bool comesBefore(const QRect &a, const QRect &b)
{
    if (a.bottom() < b.top())
        return true;
    const bool shareHeight = a.top() <= b.bottom() && b.top() <= a.bottom();
    return shareHeight && a.left() < b.left();
}

} // namespace

void orderTabsByPosition(QWidget *window)
{
    QList<Placed> remaining;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy() ||
            widget->window() != window || isPartOfAControl(widget, window))
            continue;
        remaining.append({widget, QRect(widget->mapTo(window, QPoint(0, 0)), widget->size())});
    }
    // The first of what is left each time: one that nothing left comes before. Should the
    // rule go round in a circle, the topmost, then leftmost, breaks it.
    QList<QWidget *> chain;
    while (!remaining.isEmpty()) {
        auto first = std::find_if(remaining.begin(), remaining.end(), [&](const Placed &candidate) {
            return std::none_of(remaining.begin(), remaining.end(), [&](const Placed &other) {
                return other.widget != candidate.widget && comesBefore(other.rect, candidate.rect);
            });
        });
        if (first == remaining.end())
            first = std::min_element(remaining.begin(), remaining.end(),
                                     [](const Placed &a, const Placed &b) {
                                         return std::pair(a.rect.top(), a.rect.left()) <
                                                std::pair(b.rect.top(), b.rect.left());
                                     });
        chain.append(first->widget);
        remaining.erase(first);
    }
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

} // namespace tarvel
