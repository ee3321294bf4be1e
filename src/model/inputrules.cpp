#include "inputrules.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

using namespace Qt::StringLiterals;

namespace tarvel {

QString normalizeTagName(const QString &text)
{
    const auto settled = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    };
    if (std::all_of(text.begin(), text.end(), settled))
        return text; // shared, not copied
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            result += QChar(u - u'a' + u'A');
        else if ((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
            result += c;
        else if (u == u' ' || u == u'_')
            result += u'_';
    }
    return result;
}

DataTypeCoupling couplingForKind(int kindPosition)
{
    if (kindPosition < 0 || kindPosition >= int(std::size(elementKindCatalogue)))
        return {};
    const ElementKindEntry *entry = catalogueEntry(ElementKind(kindPosition));
    return entry ? entry->coupling : DataTypeCoupling{};
}

namespace {

// The units past the leading run of eight-unit blocks that hold neither a line break nor a
// control character, taken eight at a time: below 0x20, DEL to U+009F, U+2028 and U+2029
// start the units that the character checks look at one by one. Almost every text is such a
// run, and its last few units.
QStringView unitsToCheck(QStringView text)
{
    using Units = std::uint16_t __attribute__((vector_size(16)));
    qsizetype i = 0;
    for (; text.size() - i >= 8; i += 8) {
        Units v;
        std::memcpy(&v, text.utf16() + i, sizeof v);
        const auto hit =
            (v < 0x20) | (v - std::uint16_t(0x7F) <= 0x20) | ((v | 1) == std::uint16_t(0x2029));
        std::uint64_t lanes[2];
        std::memcpy(lanes, &hit, sizeof lanes);
        if (lanes[0] | lanes[1])
            break;
    }
    return text.sliced(i);
}

} // namespace

bool hasLineBreak(QStringView text)
{
    for (const QChar c : unitsToCheck(text)) {
        switch (c.unicode()) {
        case u'\n':
        case u'\r':
        case 0x0085: // next line
        case 0x2028: // line separator
        case 0x2029: // paragraph separator
            return true;
        default:
            break;
        }
    }
    return false;
}

bool hasControlCharacter(QStringView text)
{
    for (const QChar c : unitsToCheck(text)) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F ||
            (u >= 0x80 && u <= 0x9F && u != 0x0085))
            return true;
    }
    return false;
}

QString checkElement(const QString &caption, const QString &tagName, int kind, int dataType,
                     const QString &defaultValue)
{
    QString message;
    const auto fail = [&message](QStringView line) {
        if (!message.isEmpty())
            message += u'\n';
        message += line;
    };
    if (caption.isEmpty())
        // "imput": kept as the window has always said it
        fail(u"Name of form imput box is not complete !");
    else if (hasLineBreak(caption))
        // "imput": kept as the window has always said it
        fail(u"Name of form imput box must not hold a line break !");
    else if (hasControlCharacter(caption))
        // "imput": kept as the window has always said it
        fail(u"Name of form imput box must not hold a control character !");
    if (tagName.isEmpty())
        fail(u"Form tag name is not filled out !");
    else if (hasLineBreak(tagName))
        fail(u"Form tag name must not hold a line break !");
    else if (hasControlCharacter(tagName))
        fail(u"Form tag name must not hold a control character !");
    if (kind < 0)
        fail(u"Form element is not filled out !");
    if (dataType < 0)
        fail(u"Data type variety is not filled out !");
    if (hasLineBreak(defaultValue))
        fail(u"Default value must not hold a line break !");
    else if (hasControlCharacter(defaultValue))
        fail(u"Default value must not hold a control character !");
    return message;
}

QString checkFormName(const QString &formName)
{
    if (hasLineBreak(formName))
        return u"Form name must not hold a line break !"_s;
    if (hasControlCharacter(formName))
        return u"Form name must not hold a control character !"_s;
    return {};
}

QString checkPreconditions(const QString &formName, const ElementList &elements)
{
    if (elements.isEmpty() || formName.isEmpty())
        return u"Form name or form elements are not filled out !"_s;
    return checkFormName(formName);
}

} // namespace tarvel
