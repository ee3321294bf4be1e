#pragma once

#include "formelement.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace tarvel {

// The value of a hexadecimal digit (0 to 9, a to f, A to F), or nothing.
constexpr std::optional<int> hexDigitValue(char32_t c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return std::nullopt;
}

// The tag name as the tag-name input leaves it once typing settles: a to z upper-cased,
// A to Z and 0 to 9 kept, a blank or underscore turned into "_", anything else dropped.
QString normalizeTagName(const QString &text);

// What picking the kind at a list position does to the data type list; -1 (nothing
// picked) leaves the list enabled and clears it.
DataTypeCoupling couplingForKind(int kindPosition);

// Whether the text holds a line break: CR, LF, U+0085 (next line), U+2028 (line separator)
// or U+2029 (paragraph separator). No text of a form or its settings may hold one: in the
// page it could end a comment or a line of the page's code.
bool hasLineBreak(QStringView text);

// Whether the text holds a control character that is not a line break: anything below
// U+0020 but tab, DEL, and U+0080 to U+009F but U+0085. Like a line break, no author text
// may hold one: written raw into the page, NUL, VT, FF or ESC is invalid HTML.
bool hasControlCharacter(QStringView text);

// Whether an author text may be kept: no line break and no control character.
inline bool isSingleLineText(QStringView text)
{
    return !hasLineBreak(text) && !hasControlCharacter(text);
}

// The input check of an element. Kind and data type are list positions, -1 when nothing
// is selected. Returns an empty text when the inputs may be taken, else one line per
// failure, separated by "\n": a missing caption, tag name, kind or data type, and a
// caption, tag name or default value that holds a line break.
QString checkElement(const QString &caption, const QString &tagName, int kind, int dataType,
                     const QString &defaultValue);

// Whether a text is a real calendar date written YYYY-MM-DD (2026-02-30 is not).
bool isDate(QStringView text);

// The file types a File element's "accept" may name: a file name extension, lower-case
// with its dot, and the content types finfo reports for such a file's content.
struct UploadType
{
    QStringView extension;
    QStringView contentTypes; // blank-separated
};
inline constexpr UploadType uploadTypes[] = {
    {u".pdf", u"application/pdf"},
    {u".png", u"image/png"},
    {u".jpg", u"image/jpeg"},
    {u".jpeg", u"image/jpeg"},
    {u".gif", u"image/gif"},
    {u".webp", u"image/webp"},
    {u".txt", u"text/plain"},
    {u".csv", u"text/csv text/plain"},
    {u".odt", u"application/vnd.oasis.opendocument.text"},
    {u".ods", u"application/vnd.oasis.opendocument.spreadsheet"},
    {u".docx", u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {u".xlsx", u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {u".zip", u"application/zip"},
};
const UploadType *uploadTypeOf(QStringView extension);

// What is wrong with an element's kind-specific settings (options, min and max, accept,
// maxSize, legend), one line per problem in the form file's words ("\"options\" are only
// for a Select or Choices element"); empty when they fit its kind and data type.
QStringList elementSettingProblems(const FormElement &element);

// The kind-specific settings an element of a kind and data type takes, for the windows that
// edit them. Options, bounds, "accept" with "maxSize" and the legend follow
// elementSettingProblems, which refuses them elsewhere; maxLength, which any element may
// hold, acts only on a field the visitor types into.
struct TakenSettings
{
    bool options = false;   // a Select or Choices
    bool bounds = false;    // "min" and "max": a Date, or a Text line of the Integer or Float type
    bool maxLength = false; // a Text, Password or TextArea
    bool upload = false;    // "accept" and "maxSize": a File
    bool legend = false;    // a Radio
};
TakenSettings settingsTakenBy(ElementKind kind, DataType dataType);
// The element without the settings of its own that its kind and data type do not take.
FormElement withSettingsTaken(FormElement element);

// The message for a form name that may not be kept (one that holds a line break: a form file
// holding it would not read again), or an empty text when it may be.
QString checkFormName(const QString &formName);

// The message for a form that cannot be generated (empty form name or element list, or a
// form name that holds a line break), or an empty text when it may be.
QString checkPreconditions(const QString &formName, const ElementList &elements);

} // namespace tarvel
