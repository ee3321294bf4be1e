#include "escape.h"

#include <QChar>

#include <array>
#include <bit>
#include <cstring>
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

// For each escaping, the printable ASCII characters that are not copied as they are; 0 fills
// the rest (a control character stops a plain run anyway).
using Stops = std::array<std::uint16_t, 4>;

constexpr Stops stopsFor(Escaping escaping)
{
    const Specials special = specialsFor(escaping);
    Stops stops{};
    std::size_t count = 0;
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        if (!special[c])
            continue;
        if (count == stops.size())
            throw "an escaping changes more printable characters than a plain run looks for";
        stops[count++] = c;
    }
    return stops;
}

constexpr auto stops = everyEscaping(stopsFor);

// Eight UTF-16 units, and eight bytes, as one value each: most of a value is plain ASCII,
// which is copied eight units at a time.
using Units = std::uint16_t __attribute__((vector_size(16)));
using Bytes = std::uint8_t __attribute__((vector_size(8)));

// Writes the eight units at `units` as bytes at `out`, and returns how many of them, from
// the first, are ASCII that the escaping keeps as it is: a control character, DEL and
// everything past ASCII stop the run, as does each of the escaping's `stops`. The bytes
// past the run are written too, and are to be written over.
int copyPlainRun(char *out, const char16_t *units, const Stops &stops)
{
    Units v;
    std::memcpy(&v, units, sizeof v);
    const auto stop = (v < 0x20) | (v > 0x7E) | (v == stops[0]) | (v == stops[1]) |
                      (v == stops[2]) | (v == stops[3]);
    const Bytes narrowed = __builtin_convertvector(v, Bytes);
    std::memcpy(out, &narrowed, sizeof narrowed);
    const Bytes stopBytes = __builtin_convertvector(stop, Bytes);
    std::uint64_t mask = 0;
    std::memcpy(&mask, &stopBytes, sizeof mask);
    if (mask == 0)
        return 8;
    return (std::endian::native == std::endian::little ? std::countr_zero(mask)
                                                       : std::countl_zero(mask)) /
           8;
}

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
    const Stops &stop = stops[std::size_t(escaping)];
    const char16_t *units = value.utf16();
    const qsizetype size = value.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (size - i >= 8) {
            const int plain = copyPlainRun(cursor, units + i, stop);
            cursor += plain;
            i += plain;
            if (plain == 8) {
                --i; // the loop's step takes the last one
                continue;
            }
        }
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
