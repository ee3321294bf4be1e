#include "mainwindow.h"
#include "picturebutton.h"
#include "preview/quitonsignals.h"
#include "translations.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Tarvel"));
    QApplication::setApplicationVersion(QStringLiteral(TARVEL_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("example.tarvel.Tarvel"));
    // The windows speak the desktop's language where a catalogue is shipped; the command
    // line's --help stays English, as tarvel-gen's does.
    tarvel::installTranslations(app);

    // tarvel [FORM.json]; the Qt options (-platform, -style, ...) are taken out before.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Composes a web form and writes it as a PHP page script."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FORM.json"),
                                 QStringLiteral("A form file to open at start-up."),
                                 QStringLiteral("[FORM.json]"));
    parser.process(app); // --help, --version and unknown options end here
    const QStringList forms = parser.positionalArguments();
    if (forms.size() > 1) {
        std::fputs("tarvel: give one form file at most\n", stderr);
        return 2;
    }

    // The icon drawn from its SVG here: an icon made from the SVG file itself would load
    // the SVG icon plugin at start.
    QApplication::setWindowIcon(tarvel::renderedIcon(QStringLiteral(":/pictures/tarvel.svg"), 64));
    // SIGINT, SIGTERM and SIGHUP end the event loop, so that the main window ends with it
    // and takes a preview's server and folder along.
    const tarvel::QuitOnSignals quitOnSignals;

    // The main window loads the settings file; the settings and about windows are built
    // when first shown. Unsaved changes are asked about before the window closes.
    tarvel::MainWindow mainWindow;
    mainWindow.show();
    if (!forms.isEmpty())
        mainWindow.openFormFile(forms.constFirst());
    return app.exec();
}
