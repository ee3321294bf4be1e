#include "run.h"

#include "generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace tarvel {

namespace {

const QString companionName = u"function.php"_s;

// Writes bytes to a file atomically: on failure the file keeps what it held before, and
// the system's reason is returned. The file is unbuffered because a buffered write that the
// system cuts short (a full disk, a file size limit) would be committed short without a
// word; here every write's count is checked.
QString writeAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            const QString reason = file.error() == QFileDevice::NoError
                                       ? u"Not all of it could be written."_s
                                       : file.errorString();
            file.cancelWriting();
            return reason;
        }
        done += written;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

bool isSameFile(const QString &a, const QString &b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

// Places the companion script found for the program folder (`source`, empty when none was
// found) beside the page. Returns what the author is told when it is not beside the page
// afterwards, or an empty text.
QString placeCompanion(const QString &source, const QString &programFolder,
                       const QString &targetPath)
{
    if (source.isEmpty()) {
        return u"function.php is not beside the page: it was found neither in \"%1\" nor in "
               u"\"%2\". The page includes it and will not run on the server without it."_s.arg(
                   programFolder, QDir::cleanPath(programFolder + u"/../share/tarvel"_s));
    }

    const QString destination = QFileInfo(targetPath).absoluteDir().filePath(companionName);
    // A page written into the companion's own folder already has it beside it.
    if (isSameFile(source, destination))
        return {};

    QFile input(source);
    QString reason;
    if (!input.open(QIODevice::ReadOnly)) {
        reason = input.errorString();
    } else {
        const QByteArray bytes = input.readAll();
        if (input.error() != QFileDevice::NoError)
            reason = input.errorString();
        else
            reason = writeAtomically(destination, bytes);
    }
    if (reason.isEmpty())
        return {};
    return u"function.php is not beside the page: it could not be copied from \"%1\" to \"%2\". "
           u"%3. The page includes it and will not run on the server without it."_s.arg(
               source, destination, reason);
}

} // namespace

QString checkPreconditions(const QString &formName, const ElementList &elements)
{
    if (elements.isEmpty() || formName.isEmpty())
        return QStringLiteral("Form name or form elements are not filled out !");
    return {};
}

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString findCompanionScript(const QString &programFolder)
{
    const QDir folder(programFolder);
    const QString beside = folder.filePath(companionName);
    if (QFileInfo(beside).isFile())
        return beside;
    const QFileInfo installed(folder.filePath(u"../share/tarvel/"_s + companionName));
    if (installed.isFile())
        return installed.canonicalFilePath();
    return {};
}

RunResult runGeneration(const QString &formName, const ElementList &elements,
                        const PageSettings &settings, const QString &targetPath,
                        const QString &programFolder)
{
    RunResult result;
    const PageScript page = generatePage(formName, elements, settings);
    result.alertModeDefaulted = page.alertModeDefaulted;

    const QString companion = findCompanionScript(programFolder);
    const QString companionProblem = placeCompanion(companion, programFolder, targetPath);

    QString reason;
    // The program's own companion must survive every run.
    if (!companion.isEmpty() && isSameFile(targetPath, companion))
        reason = u"It is the program's own companion script, which every page needs; choose "
                 u"another file."_s;
    else
        reason = writeAtomically(targetPath, page.text);

    if (!reason.isEmpty()) {
        result.status = RunResult::Status::WriteFailed;
        result.message = u"Cannot create file \"%1\". %2"_s.arg(targetPath, reason);
    } else if (!companionProblem.isEmpty()) {
        result.status = RunResult::Status::CompanionMissing;
        result.message = companionProblem;
    }
    return result;
}

} // namespace tarvel
