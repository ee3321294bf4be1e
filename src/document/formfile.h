#pragma once

#include "form.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarvel {

// A form file holds one form (README.md, "The form file"). It is UTF-8 JSON (RFC 8259, a
// leading byte order mark accepted), and each object names a key once:
//   {"formName": text,
//    "elements": [{"caption": text, "tagName": text, "kind": 0..255, "dataType": 0..255,
//                  "defaultValue": text, "required": 0, 1, false or true,
//                  "maxLength": 1..largestMaxLength, "options": [text, ...],
//                  "min": number or date, "max": number or date, "accept": [text, ...],
//                  "maxSize": 1..INT_MAX, "legend": text}, ...],
//    "settings": {"useCss": false, true, 0 or 1, "pageColor": text, "fontName": text,
//                 "fontSize": whole number in int range, "alignment": -1..2,
//                 "alertMode": -1..1, "afterSubmit": -1..1,
//                 "keepSubmissions": false, true, 0 or 1, "submissionsDsn": text,
//                 "submissionsFolder": text, "pageStyle": "classic" or "modern",
//                 "mailTo": text, "mailFrom": text, "mailSubject": text, "mailVia": text,
//                 "inboxPasswordHash": text, "language": text,
//                 "texts": {page text key: non-empty text, ...}}}
// "defaultValue" may be absent (empty), and "maxLength" (0, the kind's default), as may the
// kind's own settings from "options" on, which apply to some kinds only
// (elementSettingProblems); "settings"
// and each of its keys may be absent and then take the settings file's defaults
// (PageSettings{}); "language" and "texts" are written only when they differ from it, and
// a key of "texts" is one of pageTextKeys (pagetexts.h). Every other key must be there, and no other key may be. Numbers must be
// whole (12 and 12.0 are the same number). Texts must be single-line (no CR, LF, U+0085,
// U+2028 or U+2029) and hold no other control character but tab. A tag name is stored
// normalised (normalizeTagName), as the tag-name input leaves it. The keys are listed once,
// in formfilekeys.h, which the reader and the writer follow.

// What reading a form file gave: the form, or the problems that stopped it, one per line
// ("element 2: \"kind\" must be a whole number from 0 to 255",
// "line 3, column 7: illegal value": where the file is not such JSON, the one problem and
// where it is).
struct FormFileReading
{
    Form form;
    QStringList errors;

    bool ok() const { return errors.isEmpty(); }
};

// Reads a form file's bytes. Checks the format only; see checkForm for the input check.
FormFileReading readFormFile(const QByteArray &bytes);

// The most a form file may hold, for every reader of one: a form of 100,000 elements as the
// window saves it takes about 21 MiB.
inline constexpr qint64 maxFormFileSize = 64 * 1024 * 1024;

// The bytes of the form file at a path, or why they could not be read: the system's
// reason, or that it is a folder or larger than maxFormFileSize. Reads no more than
// maxFormFileSize + 1 bytes of anything (a device that never ends included); a pipe such
// as <(cat form.json) reads as well as a file.
struct FormFileBytes
{
    QByteArray bytes;
    QString failure; // empty when the bytes were read
};
FormFileBytes readFormFileBytes(const QString &path);

// Reads the form file at a path. A file that cannot be read gives
// Cannot read file "<path>". <why, as readFormFileBytes gives it>
// and every problem with its content begins with the path: "<path>: element 2: ...".
FormFileReading readFormFileAt(const QString &path);

// The form file's bytes for a form: UTF-8, the keys in the order above (those marked
// OptionalNonDefault in formfilekeys.h left out while they hold their defaults), indented,
// ending with a line feed. readFormFile gives the same form back, provided its tag names are
// normalised, its texts single-line without control characters, and the bytes no more than
// maxFormFileSize (see formFileSizeProblem).
QByteArray writeFormFile(const Form &form);

// Why written bytes of a size may not be saved as a form file, or an empty text: more than
// maxFormFileSize would not open again. A save checks this before it replaces any file.
QString formFileSizeProblem(qint64 size);

// Why a form that reads fine may not be generated, one line per problem: the message for
// an empty form name or element list, then each element's input check (checkElement), every
// line prefixed with the element's position counted from 1 ("element 3: Form tag name is
// not filled out !"). Empty when the form may be generated.
QStringList checkForm(const Form &form);

} // namespace tarvel
