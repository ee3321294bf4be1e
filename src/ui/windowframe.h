#pragma once

#include <QPalette>
#include <QSize>

class QWidget;

namespace tarvel {

// The windows are laid out for 8-point Tahoma, and a few labels for Arial. Where such a
// face is not installed, one of about its width stands in for it, so that wrapped labels
// keep their lines. Each window asks for its faces before it is built; a face is looked up
// once.
enum class Face
{
    Tahoma,
    Arial
};
void substituteMissingFace(Face face);
// Both faces at once.
void substituteMissingFaces();

// Gives a window a fixed dialog border around a client area of this size (a title and a
// close button, no resizing) and centres it on the screen.
void setFixedDialogFrame(QWidget *window, QSize clientSize);

// White text on the blue of the Setup window and its dialogs (a disabled one in a paler
// blue), given to every label of the window; the palette, for other widgets that need it.
// The inputs keep the style's colours: a spin box draws its arrows in the window's text colour.
QPalette whiteLabels(QWidget *window);

} // namespace tarvel
