#include "windowframe.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPalette>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace tarvel {

namespace {

// Each face, and the faces of about its width that stand in for it.
struct StandIns
{
    QStringView family;
    QStringView substitutes[2];
};
constexpr StandIns standIns[] = {
    {u"Tahoma", {u"DejaVu Sans Condensed", u"Liberation Sans Narrow"}},
    {u"Arial", {u"Liberation Sans", u"DejaVu Sans Condensed"}},
};

} // namespace

void substituteMissingFaces()
{
    // Qt tries an installed family before its substitutes, so the stand-ins are set without
    // asking whether the face is there: asking costs a fontconfig look-up, about a millisecond
    // of the main window's start. Setting them again changes nothing.
    for (const StandIns &entry : standIns)
        QFont::insertSubstitutions(entry.family.toString(), {entry.substitutes[0].toString(),
                                                              entry.substitutes[1].toString()});
}

QPalette whiteLabels(QWidget *window)
{
    QPalette colours;
    colours.setColor(QPalette::Active, QPalette::WindowText, Qt::white);
    colours.setColor(QPalette::Inactive, QPalette::WindowText, Qt::white);
    colours.setColor(QPalette::Disabled, QPalette::WindowText, QColor(112, 112, 168));
    for (QLabel *label : window->findChildren<QLabel *>())
        label->setPalette(colours);
    return colours;
}

qreal layoutScale(const QWidget *window)
{
    // An image of 96 dpi measures the font as the layout was made for it.
    QImage at96(1, 1, QImage::Format_ARGB32);
    constexpr int dotsPerMeter = 3780; // 96 dpi
    at96.setDotsPerMeterX(dotsPerMeter);
    at96.setDotsPerMeterY(dotsPerMeter);
    const qreal laidOutFor = QFontMetricsF(window->font(), &at96).height();
    const qreal now = QFontMetricsF(window->font(), window).height();
    return laidOutFor > 0 && now > laidOutFor ? now / laidOutFor : 1.0;
}

int scaled(const QWidget *window, int length)
{
    return qRound(length * layoutScale(window));
}

namespace {

// Each edge moves by the ratio, so that controls that touched still touch.
QRect scaledRect(const QRect &rect, qreal ratio)
{
    const int left = qRound(rect.left() * ratio);
    const int top = qRound(rect.top() * ratio);
    const int right = qRound((rect.left() + rect.width()) * ratio);
    const int bottom = qRound((rect.top() + rect.height()) * ratio);
    return {left, top, right - left, bottom - top};
}

void scaleControls(QWidget *parent, qreal ratio)
{
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow())
            continue;
        // A layout places its widgets itself, from their sizes and the font.
        if (!parent->layout())
            widget->setGeometry(scaledRect(widget->geometry(), ratio));
        scaleControls(widget, ratio);
    }
}

// Moves the window's controls into a scroll area that fills the window, when the window
// is larger than the screen's room; the window then fits the room.
void scrollWhenTooLarge(QWidget *window, QSize &clientSize, const QRect &available)
{
    const QStyle *style = window->style();
    const QSize room(available.width(),
                     available.height() - style->pixelMetric(QStyle::PM_TitleBarHeight));
    if (clientSize.width() <= room.width() && clientSize.height() <= room.height())
        return;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("windowContent"));
    for (QObject *child : window->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isWindow())
            widget->setParent(content);
    }
    content->setFixedSize(clientSize);
    auto *scroller = new QScrollArea(window);
    scroller->setObjectName(QStringLiteral("windowScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus); // Tab goes to the controls, and scrolls to them
    scroller->setWidget(content);
    scroller->viewport()->setAutoFillBackground(false);
    // A bar across one side takes room from the other.
    const int bar = style->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize shown = clientSize;
    const bool tall = shown.height() > room.height();
    if (tall)
        shown.rwidth() += bar;
    if (shown.width() > room.width())
        shown.rheight() += bar;
    clientSize = shown.boundedTo(room);
    scroller->setGeometry(QRect(QPoint(0, 0), clientSize));
}

} // namespace

void setFixedDialogFrame(QWidget *window, QSize clientSize)
{
    const Qt::WindowType type =
        window->windowType() == Qt::Widget ? Qt::Window : window->windowType();
    window->setWindowFlags(type | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // At the font the layout was made for, nothing moves.
    if (const qreal ratio = layoutScale(window); ratio > 1.0) {
        scaleControls(window, ratio);
        clientSize = scaledRect(QRect(QPoint(0, 0), clientSize), ratio).size();
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen)
        scrollWhenTooLarge(window, clientSize, screen->availableGeometry());
    window->setFixedSize(clientSize);
    if (screen)
        window->move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, clientSize,
                                         screen->availableGeometry())
                         .topLeft());
}

} // namespace tarvel
