#pragma once

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace tarvel::test {

// The control that has the focus; a spin box or an editable list stands for its input.
inline QWidget *focusedControl()
{
    QWidget *focused = QApplication::focusWidget();
    while (focused && focused->parentWidget() && focused->parentWidget()->focusProxy() == focused)
        focused = focused->parentWidget();
    return focused;
}

// The controls Tab visits from start, pressed until the focus is back at start.
inline QList<QWidget *> tabChain(QWidget *start)
{
    start->setFocus(Qt::TabFocusReason);
    QList<QWidget *> visited = {start};
    for (int presses = 0; presses < 60; ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *next = focusedControl();
        if (!next || next == start)
            break;
        visited.append(next);
    }
    return visited;
}

inline QStringList namesOf(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (const QWidget *widget : widgets)
        names.append(widget->objectName());
    return names;
}

// What is wrong with a Tab chain, as the author sees the window: each control should come
// below the one before, or beside it further right; every control Tab can reach should be
// in it once. Empty when nothing is.
inline QString tabChainProblem(QWidget *window, const QList<QWidget *> &chain)
{
    const auto placed = [window](const QWidget *widget) {
        return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    };
    for (qsizetype i = 1; i < chain.size(); ++i) {
        const QRect before = placed(chain.at(i - 1));
        const QRect next = placed(chain.at(i));
        const bool below = next.top() > before.bottom();
        const bool beside = next.top() <= before.bottom() && before.top() <= next.bottom() &&
                            next.left() > before.left();
        if (!below && !beside)
            return QStringLiteral("%1 comes after %2")
                .arg(chain.at(i)->objectName(), chain.at(i - 1)->objectName());
    }
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        bool part = false;
        for (QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
            part |= qobject_cast<QAbstractSpinBox *>(up) || qobject_cast<QComboBox *>(up) ||
                    qobject_cast<QAbstractItemView *>(up);
        const bool reachable = (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() &&
                               widget->isEnabled() && widget->isVisibleTo(window);
        if (reachable && !part && chain.count(widget) != 1)
            return QStringLiteral("%1 is visited %2 times")
                .arg(widget->objectName())
                .arg(chain.count(widget));
    }
    return {};
}

} // namespace tarvel::test
