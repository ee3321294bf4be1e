#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace tarvel {

// The first thing in some bytes that keeps them from being one strict JSON text (RFC 8259)
// whose objects each name a key once: where it is (a byte offset) and what it is, worded
// for a message ("illegal number", "\"kind\" appears twice in one object").
//
// It holds to the limits of the parser the form file reader uses, so that the reader can
// say where that parser stopped, which it does not tell: at most 1023 non-empty arrays and
// objects inside one another, whole numbers from -2^63 to 2^64 - 1, other numbers that are
// finite as a double, and \u escapes that make whole characters (no unpaired surrogate).
// A leading byte order mark is skipped.
//
// A second, independent reading of the bytes; the reader runs it only when the parser fails.
// With RepeatedKeys::Allowed it holds the bytes to the parser's rules alone, which lets a
// key repeat.
struct JsonProblem
{
    qsizetype offset = 0;
    QString what;
};
enum class RepeatedKeys
{
    Refused,
    Allowed
};
std::optional<JsonProblem> findJsonProblem(QByteArrayView bytes,
                                           RepeatedKeys repeated = RepeatedKeys::Refused);

// "line L, column C" for a byte offset, both counted from 1; a column counts characters,
// not bytes.
QString positionAt(QByteArrayView bytes, qsizetype offset);

} // namespace tarvel
