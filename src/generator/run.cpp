#include "run.h"

#include "generator.h"
#include "inbox.h"
#include "io/atomicfile.h"
#include "io/boundedread.h"
#include "settings/inboxpassword.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tarvel {

namespace {

const QString companionName = u"function.php"_s;
// The companion script is a few kilobytes; anything this large is not it.
constexpr qint64 maxCompanionSize = 4 * 1024 * 1024;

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
        return u"function.php is not beside the page: it was found neither in\n%1\nnor in\n%2\n"
               u"The page includes it and will not run on the server without it."_s.arg(
                   programFolder, QDir::cleanPath(programFolder + u"/../share/tarvel"_s));
    }

    const QString destination = QFileInfo(targetPath).absoluteDir().filePath(companionName);
    // A page written into the companion's own folder already has it beside it.
    if (isSameFile(source, destination))
        return {};

    const BoundedRead input = readFileBounded(source, maxCompanionSize);
    QString reason;
    if (input.status == BoundedRead::Status::TooLarge)
        reason = u"It is larger than %1 bytes, too large for the companion script"_s.arg(
            maxCompanionSize);
    else if (!input.ok())
        reason = input.reason;
    else
        reason = writeFileAtomically(destination, input.data);
    if (reason.isEmpty())
        return {};
    return u"function.php is not beside the page: it could not be copied from\n%1\nto\n%2\n"
           u"%3.\nThe page includes it and will not run on the server without it."_s.arg(
               source, destination, reason);
}

// Makes the file of the author's own code beside a modern page, with a commented example,
// once: a file already there is never changed. Returns what the author is told when it
// could not be made, or an empty text.
QString placeAuthorFile(const Form &form, const QString &targetPath)
{
    if (form.settings.pageStyle != modernPageStyle)
        return {};
    const QString path = besidePage(targetPath, u".custom.php");
    const QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink())
        return {};
    const QString page = QFileInfo(targetPath).fileName();
    const QString example =
        u"<?php\n"
        u"// Your own code for %1: generating the page again never changes this file.\n"
        u"// After an accepted submission was kept or mailed, the page calls\n"
        u"// tarvel_on_accepted() with the accepted values by their tag names, then shows the\n"
        u"// thank-you view. What the function prints is not shown; an error goes to the log.\n"
        u"//\n"
        u"// function tarvel_on_accepted(array $values)\n"
        u"// {\n"
        u"//     error_log(\"A new submission: \" . json_encode($values));\n"
        u"// }\n"_s.arg(page);
    const QString reason = writeFileAtomically(path, example.toUtf8());
    if (reason.isEmpty())
        return {};
    return u"The file for your own code could not be created beside the page:\n%1\n%2.\n"
           u"The page runs without it."_s.arg(path, reason);
}

// The inbox page written beside a page with one, every time, atomically like the page; one
// that Tarvel wrote earlier is removed when the page has no inbox now, so that a password
// taken away no longer opens the submissions. A file of that name that Tarvel did not
// write is left alone. Returns what the author is told on a failure, or an empty text.
QString placeInbox(const Form &form, const QString &targetPath)
{
    const QString path = besidePage(targetPath, u".inbox.php");
    if (hasInbox(form.settings)) {
        const QString reason =
            writeFileAtomically(path, generateInbox(form, QFileInfo(targetPath).fileName()));
        if (reason.isEmpty())
            return {};
        return u"The inbox page could not be written beside the page:\n%1\n%2."_s.arg(path,
                                                                                      reason);
    }
    const QFileInfo existing(path);
    if (!existing.isFile() || existing.isSymLink())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !isWrittenInbox(file.read(1024)))
        return {};
    file.close();
    if (file.remove())
        return {};
    return u"The earlier inbox page beside the page could not be removed:\n%1\n%2.\n"
           u"It still opens the kept submissions with the earlier password."_s.arg(
               path, file.errorString());
}

// Writes the page to its file as it is generated. Returns the system's reason for a
// failure, or an empty text.
QString writePageFile(const Form &form, const QString &targetPath)
{
    AtomicFileWriter file(targetPath);
    if (file.open() && writePage(form, [&file](QByteArrayView chunk) { return file.write(chunk); }))
        file.commit();
    return file.reason();
}

} // namespace

QString besidePage(const QString &pagePath, QStringView ending)
{
    const QFileInfo page(pagePath);
    QString name = page.fileName();
    if (name.endsWith(u".php"_s))
        name.chop(4);
    name += ending;
    return page.absoluteDir().filePath(name);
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

RunResult runGeneration(const Form &form, const QString &pagePath, const QString &programFolder)
{
    // A page written through a symbolic link lands where the link points, and its companion
    // belongs beside it there, not beside the link.
    const QString targetPath = resolvedWriteTarget(pagePath);
    RunResult result;
    result.alertModeDefaulted = alertModeDefaults(form.settings);

    const QString companion = findCompanionScript(programFolder);
    const QString companionProblem = placeCompanion(companion, programFolder, targetPath);

    QString reason;
    // The program's own companion must survive every run.
    if (!companion.isEmpty() && isSameFile(targetPath, companion))
        reason = u"It is the program's own companion script, which every page needs; choose "
                 u"another file."_s;
    else
        reason = writePageFile(form, targetPath);

    if (!reason.isEmpty()) {
        result.status = RunResult::Status::WriteFailed;
        result.message = u"Cannot create file \"%1\". %2"_s.arg(pagePath, reason);
        return result;
    }
    QStringList besides;
    if (!companionProblem.isEmpty())
        besides.append(companionProblem);
    if (const QString authorProblem = placeAuthorFile(form, targetPath); !authorProblem.isEmpty())
        besides.append(authorProblem);
    if (const QString inboxProblem = placeInbox(form, targetPath); !inboxProblem.isEmpty())
        besides.append(inboxProblem);
    if (!besides.isEmpty()) {
        result.status = RunResult::Status::CompanionMissing;
        result.message = besides.join(u'\n');
    }
    return result;
}

} // namespace tarvel
