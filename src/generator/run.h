#pragma once

#include "document/form.h"

#include <QString>

namespace tarvel {

// The folder of the running program.
QString programFolder();

// A file beside a page that is named after it: the page's name without ".php", then the
// ending (contact.php, ".inbox.php": contact.inbox.php in the page's folder). The pages look
// for their own files by the same rule.
QString besidePage(const QString &pagePath, QStringView ending);

// Where the companion script function.php is found for a program folder: the folder
// itself, else ../share/tarvel/ beside it. Empty when neither holds it.
QString findCompanionScript(const QString &programFolder);

struct RunResult
{
    enum class Status
    {
        Done,             // page written, function.php beside it
        // page written, but function.php, or the file of the author's own code beside a
        // modern page, could not be placed beside it
        CompanionMissing,
        WriteFailed,      // page not written; any earlier file at the path is untouched
    };
    Status status = Status::Done;
    // For WriteFailed: Cannot create file "<path>". <reason>
    // For CompanionMissing: what the author is told about function.php, over several lines,
    // each path on a line of its own.
    QString message;
    bool alertModeDefaulted = false;
};

// The file steps of a generation run, shared by every front end: place the companion
// script beside the page, then write the page script atomically; beside a modern page
// contact.php, make contact.custom.php for the author's own code once (never changed
// after). A page path that is a
// symbolic link is followed first, so the companion lands beside the real page; a page
// or companion that is replaced keeps its mode and group (writeFileAtomically).
RunResult runGeneration(const Form &form, const QString &pagePath, const QString &programFolder);

} // namespace tarvel
