#pragma once

class QWidget;

namespace tarvel {

// Draws a clear mark around whichever control of the window has the keyboard focus: a
// ring two pixels wide just outside the control, in the dark colour of the buttons'
// lettering. The style's own focus drawing is faint or missing on some controls (the list,
// drop-down lists, the spin box); the mark is the same on all of them. Call it once, after
// the window's controls are made.
void markFocus(QWidget *window);

} // namespace tarvel
