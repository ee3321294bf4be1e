#include "mainwindow.h"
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

    // The main window loads the settings file; the settings and about windows are built
    // when first shown. Nothing is saved at exit.
    tarvel::MainWindow mainWindow;
    mainWindow.show();
    return app.exec();
}
