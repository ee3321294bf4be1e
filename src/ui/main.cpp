#include "unit1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Tarvel"));
    tarvel::TForm1 mainWindow;
    mainWindow.show();
    return app.exec();
}
