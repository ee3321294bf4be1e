#include "escape.h"

#include <QChar>

#include <array>
#include <iterator>
#include <string_view>

namespace tarvel::escape {

namespace {

// For each escaping, what each ASCII character becomes; an empty entry keeps the character.
using Replacements = std::array<std::string_view, 128>;

// A character as a CSS escape: a backslash, its hexadecimal code and a blank.
constexpr std::string_view cssEscapes[] = {
    "\\0 ",  "\\1 ",  "\\2 ",  "\\3 ",  "\\4 ",  "\\5 ",  "\\6 ",  "\\7 ",
    "\\8 ",  "\\9 ",  "\\a ",  "\\b ",  "\\c ",  "\\d ",  "\\e ",  "\\f ",
    "\\10 ", "\\11 ", "\\12 ", "\\13 ", "\\14 ", "\\15 ", "\\16 ", "\\17 ",
    "\\18 ", "\\19 ", "\\1a ", "\\1b ", "\\1c ", "\\1d ", "\\1e ", "\\1f ",
};

constexpr Replacements replacementsFor(Escaping escaping)
{
    Replacements table{};
    switch (escaping) {
    case Escaping::Markup:
    case Escaping::PhpLineComment: // handled where a character depends on the next
        break;
    case Escaping::PhpDoubleQuoted:
    case Escaping::ValueCheckOperand:
    case Escaping::PhpMarkup:
    case Escaping::PhpMessage:
        table['\\'] = "\\\\";
        table['"'] = "\\\"";
        table['$'] = "\\$";
        break;
    case Escaping::PhpSingleQuoted:
        table['\\'] = "\\\\";
        table['\''] = "\\'";
        break;
    case Escaping::HtmlAttribute:
        table['&'] = "&amp;";
        table['<'] = "&lt;";
        table['>'] = "&gt;";
        table['"'] = "&quot;";
        break;
    case Escaping::PhpAscii: // written apart: writePhpAscii
        break;
    case Escaping::CssString:
        for (std::size_t c = 0; c < std::size(cssEscapes); ++c)
            table[c] = cssEscapes[c];
        table['"'] = "\\22 ";
        table['\\'] = "\\5c ";
        table['<'] = "\\3c ";
        table[0x7F] = "\\7f ";
        break;
    }
    if (escaping == Escaping::PhpLineComment) {
        table['\r'] = " ";
        table['\n'] = " ";
    }
    return table;
}

// PhpAscii is the last enumerator: an escaping added after it is named here instead.
constexpr std::size_t escapingCount = std::size_t(Escaping::PhpAscii) + 1;

// A table for every escaping, indexed by it.
template <typename Table> constexpr auto everyEscaping(Table (*tableFor)(Escaping))
{
    std::array<Table, escapingCount> tables{};
    for (std::size_t i = 0; i < escapingCount; ++i)
        tables[i] = tableFor(Escaping(i));
    return tables;
}

constexpr auto replacements = everyEscaping(replacementsFor);

// Whether the escaping writes <? as &lt;?.
constexpr bool guardsPhpOpening(Escaping escaping)
{
    return escaping == Escaping::Markup || escaping == Escaping::PhpMarkup ||
           escaping == Escaping::PhpMessage;
}

// For each escaping, the ASCII characters that are not copied as they are.
using Specials = std::array<bool, 128>;

constexpr Specials specialsFor(Escaping escaping)
{
    const Replacements table = replacementsFor(escaping);
    Specials specials{};
    for (std::size_t c = 0; c < table.size(); ++c)
        specials[c] = !table[c].empty();
    if (escaping == Escaping::PhpLineComment)
        specials['?'] = true;
    if (guardsPhpOpening(escaping) || escaping == Escaping::PhpLineComment)
        specials['<'] = true;
    return specials;
}

constexpr auto specials = everyEscaping(specialsFor);

// The line breaks beyond ASCII that a line comment writes as a blank.
bool isUnicodeLineBreak(char16_t unit)
{
    return unit == 0x0085 || unit == 0x2028 || unit == 0x2029;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

constexpr char hexDigits[] = "0123456789abcdef";

char *writePhpAscii(char *cursor, QStringView value)
{
    const char16_t *units = value.utf16();
    const qsizetype size = value.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = units[i];
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]))
            c = QChar::surrogateToUcs4(char16_t(c), units[++i]);
        if (c == u'\\' || c == u'"' || c == u'$') {
            *cursor++ = '\\';
            *cursor++ = char(c);
        } else if (c >= 0x20 && c < 0x7F) {
            *cursor++ = char(c);
        } else if (c < 0x80) {
            *cursor++ = '\\';
            *cursor++ = 'x';
            *cursor++ = hexDigits[c >> 4];
            *cursor++ = hexDigits[c & 0xF];
        } else {
            *cursor++ = '\\';
            *cursor++ = 'u';
            *cursor++ = '{';
            int shift = 20;
            while (shift > 0 && (c >> shift) == 0)
                shift -= 4;
            for (; shift >= 0; shift -= 4)
                *cursor++ = hexDigits[(c >> shift) & 0xF];
            *cursor++ = '}';
        }
    }
    return cursor;
}

} // namespace

bool isPlainDecimal(QStringView value)
{
    const qsizetype size = value.size();
    qsizetype i = 0;
    if (size == 0 || !isDigit(value[0]))
        return false;
    if (value[0] == u'0') {
        i = 1;
    } else {
        while (i < size && isDigit(value[i]))
            ++i;
    }
    if (i == size)
        return true;
    if (value[i] != u'.')
        return false;
    const qsizetype fractionStart = ++i;
    while (i < size && isDigit(value[i]))
        ++i;
    return i == size && i > fractionStart;
}

char *write(char *cursor, QStringView value, Escaping escaping)
{
    if (escaping == Escaping::PhpAscii)
        return writePhpAscii(cursor, value);
    const bool quoted = escaping == Escaping::ValueCheckOperand && !isPlainDecimal(value);
    if (escaping == Escaping::ValueCheckOperand && !quoted)
        escaping = Escaping::Markup; // digits and a point
    const bool inComment = escaping == Escaping::PhpLineComment;
    const Replacements &table = replacements[std::size_t(escaping)];
    const Specials &special = specials[std::size_t(escaping)];

    if (quoted)
        *cursor++ = '"';
    const char16_t *units = value.utf16();
    const qsizetype size = value.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80 && !special[unit]) {
            *cursor++ = char(unit);
        } else if (inComment && isUnicodeLineBreak(unit)) {
            *cursor++ = ' ';
        } else if (unit >= 0x80) {
            // No escaping changes it: its UTF-8 bytes as QString::toUtf8 writes them, with
            // a ? for an unpaired surrogate.
            if (unit < 0x800) {
                *cursor++ = char(0xC0 | unit >> 6);
                *cursor++ = char(0x80 | (unit & 0x3F));
            } else if (!QChar::isSurrogate(unit)) {
                *cursor++ = char(0xE0 | unit >> 12);
                *cursor++ = char(0x80 | (unit >> 6 & 0x3F));
                *cursor++ = char(0x80 | (unit & 0x3F));
            } else if (QChar::isHighSurrogate(unit) && i + 1 < size &&
                       QChar::isLowSurrogate(units[i + 1])) {
                const char32_t code = QChar::surrogateToUcs4(unit, units[++i]);
                *cursor++ = char(0xF0 | code >> 18);
                *cursor++ = char(0x80 | (code >> 12 & 0x3F));
                *cursor++ = char(0x80 | (code >> 6 & 0x3F));
                *cursor++ = char(0x80 | (code & 0x3F));
            } else {
                *cursor++ = '?';
            }
        } else if (unit == u'?' && inComment) {
            *cursor++ = '?';
            if (i + 1 < size && units[i + 1] == u'>')
                *cursor++ = ' ';
        } else if (unit == u'<' && table[unit].empty()) { // where <? is guarded
            const bool opening = i + 1 < size && units[i + 1] == u'?';
            if (opening && !inComment) {
                for (const char c : std::string_view("&lt;"))
                    *cursor++ = c;
            } else {
                *cursor++ = '<';
                if (opening) // in a comment, as ? > for its closing
                    *cursor++ = ' ';
            }
        } else {
            for (const char c : table[unit])
                *cursor++ = c;
        }
    }
    if (quoted)
        *cursor++ = '"';
    return cursor;
}

QByteArray escaped(QStringView value, Escaping escaping)
{
    QByteArray out(maxEscapedSize(value.size()), Qt::Uninitialized);
    out.resize(write(out.data(), value, escaping) - out.constData());
    return out;
}

} // namespace tarvel::escape
