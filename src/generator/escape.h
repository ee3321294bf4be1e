#pragma once

#include <QByteArray>
#include <QStringView>

#include <cstdint>

// Escaping of the author's values for the literal or context they land in on the page. A
// value is converted to UTF-8 and escaped in one pass, straight into the page's bytes; the
// characters an escaping changes are all ASCII.
namespace tarvel::escape {

enum class Escaping : std::uint8_t
{
    // As typed, markup and all: the value is HTML text where it lands. Only <? is written
    // &lt;?, so that the value cannot open PHP in the page (<?php, <?= or a short <?).
    Markup,
    // Inside a PHP double-quoted literal: \ becomes \\, " becomes \", $ becomes \$.
    PhpDoubleQuoted,
    // Inside a PHP single-quoted literal: \ becomes \\, ' becomes \'.
    PhpSingleQuoted,
    // Inside a double-quoted HTML attribute: & < > " become &amp; &lt; &gt; &quot;.
    HtmlAttribute,
    // The right-hand side of the value check: a plain decimal number (0, or 1-9 followed by
    // digits, optionally a point and digits) stays bare; anything else becomes a PHP
    // double-quoted literal.
    ValueCheckOperand,
    // Inside a PHP line comment: a ?> would end PHP mode there, so it is written as ? >,
    // and a line break (CR, LF, U+0085, U+2028, U+2029) would end the comment, so it is
    // written as a blank. A <? is written < ? as well: no author text in the page reads
    // as an opening of PHP, not even where PHP would pass over it.
    PhpLineComment,
    // Inside a PHP double-quoted literal whose text the page later prints as HTML: as
    // PhpDoubleQuoted, and <? written &lt;? as in Markup.
    PhpMarkup,
    // Inside a PHP double-quoted literal of a message the page shows: a template names this,
    // and the writer puts PhpMarkup in its place where messages are HTML text and
    // PhpDoubleQuoted where they are JavaScript alerts.
    PhpMessage,
    // Inside a double-quoted CSS string: " \ < and control characters become CSS escapes
    // (\22 , \5c , \3c ), so the value can end neither the string nor its style element.
    CssString,
    // Inside a PHP double-quoted literal, in ASCII only: \ " $ escaped as in PhpDoubleQuoted,
    // other control characters as \xNN and every character past ASCII as \u{...}, so that
    // PHP reads back the exact text whatever the file's encoding is taken for.
    PhpAscii,
};

// The most bytes a value of this many UTF-16 units takes escaped: eight per unit
// (\u{ffff}) and two quotes around a value check's operand.
constexpr qsizetype maxEscapedSize(qsizetype units)
{
    return units * 8 + 2;
}

// Writes the value's UTF-8 bytes, escaped, at `out`, which has room for
// maxEscapedSize(value.size()) bytes. Returns the end of what it wrote.
char *write(char *out, QStringView value, Escaping escaping);

// The value's UTF-8 bytes, escaped.
QByteArray escaped(QStringView value, Escaping escaping);

bool isPlainDecimal(QStringView value);

} // namespace tarvel::escape
