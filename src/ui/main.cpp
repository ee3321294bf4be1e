#include "unit1.h"
#include "unit2.h"
#include "unit3.h"
#include "windowframe.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Tarvel"));
    QApplication::setDesktopFileName(QStringLiteral("tarvel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/tarvel.svg")));
    tarvel::substituteMissingFaces();

    // Created in this order: the main window, the settings window (which loads the
    // settings file), the about window. Only the main window is shown; nothing is saved
    // at exit.
    tarvel::TForm1 form1;
    tarvel::TForm2 form2;
    tarvel::TForm3 form3;
    form1.setSettingsWindow(&form2);
    form1.setAboutWindow(&form3);
    form1.show();
    return app.exec();
}
