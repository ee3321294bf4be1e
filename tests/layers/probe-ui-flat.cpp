// Includes a header of the window layer by its bare name, which no include root offers.
#include "windowframe.h"

void probe(QWidget *window)
{
    tarvel::setFixedDialogFrame(window, {10, 10});
}
