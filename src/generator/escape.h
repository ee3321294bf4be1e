#pragma once

#include <QByteArray>

// Escaping of the author's values for the literal or context they land in on the page.
// Every function works on UTF-8 bytes (the characters it changes are all ASCII) and returns
// its argument itself, without copying, when nothing in it needs a change.
namespace tarvel::escape {

// Inside a PHP double-quoted literal: \ becomes \\, " becomes \", $ becomes \$.
QByteArray phpDoubleQuoted(const QByteArray &value);

// Inside a PHP single-quoted literal: \ becomes \\, ' becomes \'.
QByteArray phpSingleQuoted(const QByteArray &value);

// Inside a double-quoted HTML attribute: & < > " become &amp; &lt; &gt; &quot;.
QByteArray htmlAttribute(const QByteArray &value);

// The right-hand side of the value check: a plain decimal number (0, or 1-9 followed by
// digits, optionally a point and digits) stays bare; anything else becomes a PHP
// double-quoted literal.
QByteArray valueCheckOperand(const QByteArray &value);
bool isPlainDecimal(const QByteArray &value);

// Inside a PHP line comment: a ?> would end PHP mode there, so it is written as ? >.
QByteArray phpLineComment(const QByteArray &value);

} // namespace tarvel::escape
