#include "mainwindow.h"
#include "preview/quitonsignals.h"
#include "windowframe.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Tarvel"));
    QApplication::setDesktopFileName(QStringLiteral("example.tarvel.Tarvel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/tarvel.svg")));
    tarvel::substituteMissingFaces();
    // SIGINT, SIGTERM and SIGHUP end the event loop, so that the main window ends with it
    // and takes a preview's server and folder along.
    const tarvel::QuitOnSignals quitOnSignals;

    // The main window loads the settings file; the settings and about windows are built
    // when first shown. Nothing is saved at exit.
    tarvel::MainWindow mainWindow;
    mainWindow.show();
    return app.exec();
}
