#pragma once

#include <QPalette>
#include <QSize>

class QWidget;

namespace tarvel {

// The windows are laid out for 8-point Tahoma, and a few labels for Arial. Where such a
// face is not installed, one of about its width stands in for it, so that wrapped labels
// keep their lines. Each window sets the stand-ins before it is built.
void substituteMissingFaces();

// Gives a window a fixed dialog border around a client area of this size (a title and a
// close button, no resizing) and centres it on the screen. The size and the place of every
// control are those of the window's own font at 96 dpi; with a larger font, or the same
// font at a higher dpi, all of them grow by layoutScale, so that no text is cut. A window
// larger than the screen shows its controls in a scroll area.
void setFixedDialogFrame(QWidget *window, QSize clientSize);

// How much larger the window's font is than the one its controls were placed for: the
// ratio of its height to the height of the same font at 96 dpi, never below 1. A control
// placed by code after setFixedDialogFrame multiplies its geometry by it.
qreal layoutScale(const QWidget *window);
// A length of the layout at the window's scale.
int scaled(const QWidget *window, int length);

// White text on the blue of the Setup window and its dialogs (a disabled one in a paler
// blue), given to every label of the window; the palette, for other widgets that need it.
// The inputs keep the style's colours: a spin box draws its arrows in the window's text colour.
QPalette whiteLabels(QWidget *window);

} // namespace tarvel
