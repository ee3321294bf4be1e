/*
 * Measures the entries each time the list opens and widens only the open list, not the box.
 */
#include "widelistcombobox.h"

#include <QAbstractItemView>
#include <QStyle>

#include <algorithm>

namespace tarvel {

void WideListComboBox::showPopup()
{
    // The open list takes the box's font (QComboBox hands it on).
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (int entry = 0; entry < count(); ++entry)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(entry)));
    const QStyle *style = this->style();
    int needed = widest + 2 * (style->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                               style->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    if (count() > maxVisibleItems())
        needed += style->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A text needing 128 pixels widens the list of a 100-pixel box; in a 150-pixel box, 0 clears
    // any earlier minimum.
    view()->setMinimumWidth(needed > width() ? needed : 0);
    QComboBox::showPopup();
}

} // namespace tarvel
