// tarvel-gen FORM.json PAGE.php: generates a page script from a form file, without windows.
// tarvel-gen --serve FORM.json: runs the form's page on PHP's development server on
// 127.0.0.1, prints its address and serves until interrupted (SIGINT, SIGTERM, SIGHUP).
//
// Exit status: 0 the page and function.php beside it are in place (the page's path is
// printed), or the preview served until interrupted; 1 the form was refused by the input
// check or the page could not be written; 2 usage errors and form files that cannot be
// read (missing, malformed JSON, wrong types, unknown keys); 3 the page was written but
// function.php could not be placed beside it; 4 (--serve) no PHP interpreter was found, or
// its server did not start or ended by itself.

#include "document/formfile.h"
#include "document/pagerules.h"
#include "generator/run.h"
#include "preview/pagepreview.h"
#include "preview/quitonsignals.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace tarvel;

namespace {

enum ExitStatus : int
{
    Generated = 0,
    Refused = 1,
    UsageOrUnreadable = 2,
    CompanionMissing = 3,
    NoServer = 4,
};

void printTo(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

void printLine(const QString &line)
{
    printTo(stdout, line + u'\n');
}

void printError(const QString &message)
{
    printTo(stderr, u"tarvel-gen: "_s + message + u'\n');
}

int usageError(const QString &message)
{
    printError(message);
    printTo(stderr, u"Usage: tarvel-gen FORM.json PAGE.php, or tarvel-gen --serve FORM.json "
                    u"(try \"tarvel-gen --help\")\n"_s);
    return UsageOrUnreadable;
}

bool isSameExistingFile(const QString &a, const QString &b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

// Serves the form's page until a signal ends the event loop.
int serve(const Form &form)
{
    // Installed first, so that a signal during the start still cleans up.
    const QuitOnSignals quitOnSignals;
    PagePreview::Options options;
    options.programFolder = programFolder();
    PagePreview preview(options);
    const PreviewResult result = preview.show(form);
    if (!result.ok()) {
        printError(result.message);
        switch (result.status) {
        case PreviewResult::Status::Shown:
            break;
        case PreviewResult::Status::CompanionMissing:
            return CompanionMissing;
        case PreviewResult::Status::Refused:
        case PreviewResult::Status::WriteFailed:
            return Refused;
        case PreviewResult::Status::PhpMissing:
        case PreviewResult::Status::ServerFailed:
            return NoServer;
        }
    }
    printLine(result.url.toString());
    std::fflush(stdout);

    int status = Generated;
    QObject::connect(&preview, &PagePreview::serverEnded, [&status](const QByteArray &output) {
        printError(u"the PHP server ended by itself. Its output:\n"_s +
                   QString::fromUtf8(output).trimmed());
        status = NoServer;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"tarvel-gen"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVEL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Generates a PHP page script from a Tarvel form file and places function.php "
        u"beside it; or, with --serve, runs the page on PHP's development server on "
        u"127.0.0.1 (needs php-cli), prints its address and serves until interrupted.\n\n"
        u"Exit status: 0 done; 1 form refused or page not written; 2 usage error or "
        u"unreadable form file; 3 page written, function.php not beside it; 4 (--serve) PHP "
        u"not found, or its server did not start or ended by itself."_s);
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption serveOption(
        u"serve"_s, u"Run the form's page on a local PHP server instead of writing PAGE.php."_s);
    parser.addOption(serveOption);
    parser.addPositionalArgument(u"FORM.json"_s, u"The form file to read."_s);
    parser.addPositionalArgument(u"PAGE.php"_s,
                                 u"The page script to write; missing folders are created."_s);

    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption) || parser.isSet(u"help-all"_s)) {
        printTo(stdout, parser.helpText());
        return Generated;
    }
    if (parser.isSet(versionOption)) {
        printLine(u"tarvel-gen "_s + QCoreApplication::applicationVersion());
        return Generated;
    }
    const QStringList arguments = parser.positionalArguments();
    const bool serving = parser.isSet(serveOption);
    if (serving && arguments.size() != 1)
        return usageError(
            u"--serve expects one form file, got %1 argument(s)"_s.arg(arguments.size()));
    if (!serving && arguments.size() != 2)
        return usageError(
            u"expected a form file and a page file, got %1 argument(s)"_s.arg(arguments.size()));
    const QString formPath = arguments.at(0);
    if (formPath.isEmpty())
        return usageError(u"the form file's name is empty"_s);
    QString pagePath;
    if (!serving) {
        if (arguments.at(1).isEmpty() || arguments.at(1).endsWith(u'/'))
            return usageError(u"the page \"%1\" must name a file"_s.arg(arguments.at(1)));
        pagePath = QFileInfo(arguments.at(1)).absoluteFilePath();
    }

    // Kept to the end of the process: a large form's texts, one allocation each, would
    // otherwise be freed one by one just before the system takes all of the memory back.
    // The reference is static so that it stays reachable: the leak checker does not count it.
    static const FormFileReading &reading = *new FormFileReading(readFormFileAt(formPath));
    if (!reading.ok()) {
        for (const QString &error : reading.errors)
            printError(error);
        return UsageOrUnreadable;
    }
    if (!serving && isSameExistingFile(formPath, pagePath))
        return usageError(u"the page \"%1\" would overwrite the form file"_s.arg(pagePath));

    const Form &form = reading.form;
    const QStringList problems = checkForm(form) + checkPageRules(form);
    if (!problems.isEmpty()) {
        for (const QString &problem : problems)
            printError(formPath + u": "_s + problem);
        return Refused;
    }
    if (serving)
        return serve(form);

    // When this fails, writing the page reports why.
    QDir().mkpath(QFileInfo(pagePath).absolutePath());

    const RunResult result = runGeneration(form, pagePath, programFolder());
    if (result.status == RunResult::Status::WriteFailed) {
        printError(result.message);
        return Refused;
    }
    if (result.alertModeDefaulted)
        printError(u"note: no alert mode was selected; the page shows its messages as HTML text"_s);
    printLine(pagePath);
    if (result.status == RunResult::Status::CompanionMissing) {
        printError(result.message);
        return CompanionMissing;
    }
    return Generated;
}
