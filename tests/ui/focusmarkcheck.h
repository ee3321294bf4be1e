#pragma once

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstdlib>

// How clearly a control shows that it has the focus: the smallest change, in grey levels,
// of the pixel just outside the middle of each of its sides (those inside the window) as
// the focus moves to the control from `elsewhere`. The window must be active.
inline int focusMarkContrast(QWidget *window, QWidget *control, QWidget *elsewhere)
{
    elsewhere->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QImage before = window->grab().toImage();
    control->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QImage after = window->grab().toImage();

    const QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
    const QPoint centre = area.center();
    const QPoint outside[] = {{area.left() - 1, centre.y()},
                              {area.right() + 1, centre.y()},
                              {centre.x(), area.top() - 1},
                              {centre.x(), area.bottom() + 1}};
    int smallest = INT_MAX;
    for (const QPoint point : outside) {
        if (!before.rect().contains(point))
            continue;
        smallest =
            std::min(smallest, std::abs(qGray(after.pixel(point)) - qGray(before.pixel(point))));
    }
    return smallest;
}
