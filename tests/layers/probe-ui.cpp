// Includes a header of the window layer through its include root: it builds only for a
// target that links the windows.
#include "ui/windowframe.h"

void probe(QWidget *window)
{
    tarvel::setFixedDialogFrame(window, {10, 10});
}
