#pragma once

#include <QSize>

#include <future>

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

// Reading the fonts is the longest step of a start-up, and nothing needs them before the
// first window is built. So the program starts fontconfig reading its configuration and
// font cache on a worker thread before it creates the application object, which connects
// to the display meanwhile; the future is ready when that is done.
std::future<void> readFontConfigurationAhead();
// Once the application object exists, a worker thread reads Qt's font database and looks
// up the faces (once), while the GUI thread does the rest of its start-up. substituteMissingFace
// waits for it, and sets the stand-ins on the GUI thread.
void lookUpFacesAhead();

// Gives a window a fixed dialog border around a client area of this size (a title and a
// close button, no resizing) and centres it on the screen.
void setFixedDialogFrame(QWidget *window, QSize clientSize);

} // namespace tarvel
