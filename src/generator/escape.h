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
    // As typed: the value is HTML text where it lands.
    None,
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
    // Inside a PHP line comment: a ?> would end PHP mode there, so it is written as ? >.
    PhpLineComment,
};

// The most bytes a value of this many UTF-16 units takes escaped: six per unit (&quot;)
// and two quotes around a value check's operand.
constexpr qsizetype maxEscapedSize(qsizetype units)
{
    return units * 6 + 2;
}

// Writes the value's UTF-8 bytes, escaped, at `out`, which has room for
// maxEscapedSize(value.size()) bytes. Returns the end of what it wrote.
char *write(char *out, QStringView value, Escaping escaping);

// The value's UTF-8 bytes, escaped.
QByteArray escaped(QStringView value, Escaping escaping);

bool isPlainDecimal(QStringView value);

} // namespace tarvel::escape
