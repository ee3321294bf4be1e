#include "focusmark.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace tarvel {
namespace {

constexpr int ringWidth = 2;
const QColor ringColor(0x1E, 0x1E, 0x50);

// A child of the window laid over the focused control and its ring, passing the mouse
// through and drawing only the ring.
class FocusRing final : public QWidget
{
public:
    explicit FocusRing(QWidget *window) : QWidget(window), m_window(window)
    {
        setObjectName(QStringLiteral("focusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget *, QWidget *now) { follow(now); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ringColor);
        const QRect outer = rect();
        const QRect inner = outer.adjusted(ringWidth, ringWidth, -ringWidth, -ringWidth);
        painter.drawRect(outer.left(), outer.top(), outer.width(), ringWidth);
        painter.drawRect(outer.left(), inner.bottom() + 1, outer.width(), ringWidth);
        painter.drawRect(outer.left(), inner.top(), ringWidth, inner.height());
        painter.drawRect(inner.right() + 1, inner.top(), ringWidth, inner.height());
    }

private:
    void follow(QWidget *focused)
    {
        if (!focused || focused == m_window || focused->window() != m_window) {
            hide();
            return;
        }
        // A spin box or an editable list hands its focus to the input inside it: the mark
        // goes around the whole control.
        while (focused->parentWidget() && focused->parentWidget() != m_window &&
               focused->parentWidget()->focusProxy() == focused)
            focused = focused->parentWidget();
        const QRect control(focused->mapTo(m_window, QPoint(0, 0)), focused->size());
        setGeometry(control.adjusted(-ringWidth, -ringWidth, ringWidth, ringWidth));
        raise();
        show();
    }

    QPointer<QWidget> m_window;
};

} // namespace

void markFocus(QWidget *window)
{
    new FocusRing(window);
}

} // namespace tarvel
