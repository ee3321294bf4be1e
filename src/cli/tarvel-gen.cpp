// tarvel-gen FORM.json PAGE.php: generates a page script from a form file, without windows.
//
// Exit status: 0 the page and function.php beside it are in place (the page's path is
// printed); 1 the form was refused by the input check or the page could not be written;
// 2 usage errors and form files that cannot be read (missing, malformed JSON, wrong types,
// unknown keys); 3 the page was written but function.php could not be placed beside it.

#include "document/formfile.h"
#include "generator/run.h"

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
    printTo(stderr, u"Usage: tarvel-gen FORM.json PAGE.php (try \"tarvel-gen --help\")\n"_s);
    return UsageOrUnreadable;
}

bool isSameExistingFile(const QString &a, const QString &b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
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
        u"beside it.\n\nExit status: 0 done; 1 form refused or page not written; 2 usage "
        u"error or unreadable form file; 3 page written, function.php not beside it."_s);
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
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
    if (arguments.size() != 2)
        return usageError(
            u"expected a form file and a page file, got %1 argument(s)"_s.arg(arguments.size()));
    const QString formPath = arguments.at(0);
    if (formPath.isEmpty())
        return usageError(u"the form file's name is empty"_s);
    if (arguments.at(1).isEmpty() || arguments.at(1).endsWith(u'/'))
        return usageError(u"the page \"%1\" must name a file"_s.arg(arguments.at(1)));
    const QString pagePath = QFileInfo(arguments.at(1)).absoluteFilePath();

    const FormFileReading reading = readFormFileAt(formPath);
    if (!reading.ok()) {
        for (const QString &error : reading.errors)
            printError(error);
        return UsageOrUnreadable;
    }
    if (isSameExistingFile(formPath, pagePath))
        return usageError(u"the page \"%1\" would overwrite the form file"_s.arg(pagePath));

    const Form &form = reading.form;
    const QStringList problems = checkForm(form);
    if (!problems.isEmpty()) {
        for (const QString &problem : problems)
            printError(formPath + u": "_s + problem);
        return Refused;
    }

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
