/*
 * Paints a check box mirrored, box at the right edge and wrapped text in the rest, by asking the
 * style for each part separately. The box keeps the state that initStyleOption() filled in, and
 * clicks count over the whole widget.
 */
#include "rightboxcheckbox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace tarvel {

void RightBoxCheckBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);

    const int boxWidth = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
    const int boxHeight = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
    const int spacing = 3; // a narrow gap: two lines of text have to fit beside the box

    QStyleOptionButton box = option;
    box.rect = QRect(width() - boxWidth, (height() - boxHeight) / 2, boxWidth, boxHeight);
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, box);

    const QRect textRect(0, 0, width() - boxWidth - spacing, height());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    painter.drawItemText(textRect, flags, palette(), isEnabled(), text(), QPalette::WindowText);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The frame surrounds the text as wrapped, a pixel wider on both sides; cutting it to
        // rect() keeps its left edge from falling at x = -1.
        focus.rect = painter.boundingRect(textRect, flags, text()).adjusted(-1, 0, 1, 0) & rect();
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool RightBoxCheckBox::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

} // namespace tarvel
