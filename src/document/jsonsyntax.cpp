/*
 * Checks JSON text for the first thing that breaks its syntax, or the few further limits set here,
 * and says where and why, without building any values. findJsonProblem runs a Scanner over the
 * bytes: a loop decides from its state what may come next, keeps a stack of open arrays and
 * objects, and calls a reader for each string, number or word. These readers share one cursor and
 * return a failure holding a pointer, which becomes a byte offset at the end. positionAt turns
 * such an offset into a line and column for people.
 */
#include "jsonsyntax.h"

#include "model/inputrules.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarvel {

namespace {

// The parser refuses a non-empty array or object inside this many others.
constexpr std::size_t deepestNesting = 1023;

// A problem while scanning: `at` points into the scanned bytes, and run() makes an offset of it.
struct Failed
{
    const char *at;
    QString what;
};

// An iterative reading (an array of many arrays needs no deep call stack) that stops at the
// first problem.
class Scanner
{
public:
    // The view's bytes are not copied and must outlive the scan.
    Scanner(QByteArrayView bytes, RepeatedKeys repeated)
        : begin(bytes.data()), cursor(bytes.data()), end(bytes.data() + bytes.size()),
          repeated(repeated)
    {
    }

    // The offset counts from the first byte, a skipped byte order mark included, so it fits the
    // same bytes when given to positionAt. Nothing returned means no problem was found.
    std::optional<JsonProblem> run()
    {
        if (std::string_view(cursor, std::size_t(end - cursor)).starts_with("\xEF\xBB\xBF"))
            cursor += 3;
        const std::optional<Failed> failed = document();
        if (!failed)
            return std::nullopt;
        return JsonProblem{failed->at - begin, failed->what};
    }

private:
    // One open, non-empty array or object. `keys` stays empty for an array, and also where
    // repeated keys are allowed.
    struct Frame
    {
        bool object = false;
        std::unordered_set<std::string> keys; // unescaped, as the parser compares them
        std::string key;                      // the key of the value being read
    };

    // Each round passes space and then handles one step: a value, a key with its colon, or what
    // follows a value. An empty `frames` means the top level, so the document is complete once a
    // value ends there.
    std::optional<Failed> document()
    {
        std::vector<Frame> frames;
        enum class Next
        {
            Value,
            Key,
            KeyAfterComma,
            AfterValue
        } next = Next::Value;
        for (;;) {
            skipSpace();
            switch (next) {
            case Next::Value: {
                // The bytes ran out where a value was due; the innermost open container decides
                // the message.
                if (cursor == end) {
                    if (frames.empty())
                        return fail(u"illegal value"_s);
                    return fail(frames.back().object ? u"unterminated object"_s
                                                     : u"unterminated array"_s);
                }
                const char c = *cursor;
                if (c == '{' || c == '[') {
                    const char *open = cursor++;
                    // An empty container is finished at once and never gets a frame, so it does
                    // not count towards the nesting limit: inside 1023 open arrays `[]` passes,
                    // while `[1]` is refused at its bracket.
                    skipSpace();
                    if (cursor < end && *cursor == (c == '{' ? '}' : ']')) {
                        ++cursor;
                        next = Next::AfterValue;
                        break;
                    }
                    if (frames.size() >= deepestNesting)
                        return Failed{open, u"too deeply nested document"_s};
                    frames.emplace_back().object = c == '{';
                    next = c == '{' ? Next::Key : Next::Value;
                    break;
                }
                std::optional<Failed> failed;
                if (c == '"') {
                    // Only a value directly inside an object has a key to name in a message; in an
                    // array or at the top level there is none.
                    const bool member = !frames.empty() && frames.back().object;
                    failed = string(nullptr, member ? &frames.back().key : nullptr);
                } else if (c == '-' || (c >= '0' && c <= '9')) {
                    failed = number();
                } else {
                    failed = literal();
                }
                if (failed)
                    return failed;
                next = Next::AfterValue;
                break;
            }
            case Next::Key:
            // The two states differ only in the message: `{1` is an unterminated object, while
            // `{"a":1,}` lacks a member after its comma.
            case Next::KeyAfterComma: {
                if (cursor == end || *cursor != '"')
                    return fail(next == Next::KeyAfterComma ? u"object is missing after a comma"_s
                                                            : u"unterminated object"_s);
                const char *start = cursor;
                std::string key;
                if (std::optional<Failed> failed = string(&key, nullptr))
                    return failed;
                Frame &frame = frames.back();
                if (repeated == RepeatedKeys::Refused && !frame.keys.insert(key).second)
                    return Failed{start, u'"' + QString::fromUtf8(key) +
                                             u"\" appears twice in one object"_s};
                frame.key = std::move(key);
                // The loop passes space only at the start of a round, so space before the colon
                // has to be passed here.
                skipSpace();
                if (cursor == end || *cursor != ':')
                    return fail(u"missing name separator"_s);
                ++cursor;
                next = Next::Value;
                break;
            }
            case Next::AfterValue: {
                // Space after the top-level value is already passed, so any byte left is garbage.
                if (frames.empty()) {
                    if (cursor != end)
                        return fail(u"garbage at the end of the document"_s);
                    return std::nullopt;
                }
                // Copied, because pop_back() below destroys the frame it comes from.
                const bool object = frames.back().object;
                if (cursor == end)
                    return fail(object ? u"unterminated object"_s : u"unterminated array"_s);
                if (*cursor == ',') {
                    ++cursor;
                    // After a comma in an array a value must follow, so `[1,]` fails in the next
                    // round as an illegal value at the bracket.
                    next = object ? Next::KeyAfterComma : Next::Value;
                } else if (*cursor == (object ? '}' : ']')) {
                    ++cursor;
                    // `next` stays AfterValue: the container just closed is itself a value of the
                    // one around it, or the end of the document.
                    frames.pop_back();
                } else {
                    return fail(object ? u"unterminated object"_s : u"missing value separator"_s);
                }
                break;
            }
            }
        }
    }

    Failed fail(const QString &what) const { return Failed{cursor, what}; }

    void skipSpace()
    {
        while (cursor < end &&
               (*cursor == ' ' || *cursor == '\n' || *cursor == '\r' || *cursor == '\t'))
            ++cursor;
    }

    static int hexDigit(char c) { return hexDigitValue(static_cast<unsigned char>(c)).value_or(-1); }

    // The code unit of a \uXXXX escape at `at`, or -1.
    int unicodeEscape(const char *at) const
    {
        // The length test comes first, so a call right at the end of the bytes, as for a missing
        // low surrogate, reads nothing.
        if (end - at < 6 || at[0] != '\\' || at[1] != 'u')
            return -1;
        int unit = 0;
        for (int i = 2; i < 6; ++i) {
            const int digit = hexDigit(at[i]);
            if (digit < 0)
                return -1;
            unit = unit * 16 + digit;
        }
        return unit;
    }

    // Writes an escaped character as the bytes it would have unescaped, so both spellings of a key
    // compare equal: U+00E9 becomes C3 A9.
    static void appendUtf8(std::string &out, char32_t c)
    {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }

    // The length of the UTF-8 sequence at the cursor (a byte of 0x80 or more), or 0 when it
    // is not one: overlong forms, encoded surrogates and code points past U+10FFFF are not.
    std::size_t utf8Sequence() const
    {
        // Past the end this gives 0, which is in no range tested below, so a sequence cut off by
        // the end fails without a length check.
        const auto byte = [&](std::size_t i) {
            return cursor + i < end ? static_cast<unsigned char>(cursor[i]) : 0u;
        };
        const auto continues = [&](std::size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
            return byte(i) >= low && byte(i) <= high;
        };
        const unsigned lead = byte(0);
        if (lead >= 0xC2 && lead <= 0xDF)
            return continues(1) ? 2 : 0;
        if (lead >= 0xE0 && lead <= 0xEF) {
            // The second byte's range alone rules out the bad forms: after E0 a byte below A0
            // would be overlong, and after ED one above 9F would encode a surrogate.
            const unsigned low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
            return continues(1, low, high) && continues(2) ? 3 : 0;
        }
        if (lead >= 0xF0 && lead <= 0xF4) {
            // Likewise F0 needs 90 or more to reach U+10000, and F4 allows at most 8F, which ends
            // at U+10FFFF.
            const unsigned low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
            return continues(1, low, high) && continues(2) && continues(3) ? 4 : 0;
        }
        return 0;
    }

    // A string at the cursor (on its opening quote). A key's unescaped bytes go to `out`; a
    // value names its own key, if it has one, in the message about an unpaired surrogate.
    std::optional<Failed> string(std::string *out, const std::string *ownKey)
    {
        const auto notUnicode = [&] {
            const QString owner = out      ? u"a key"_s
                                  : ownKey ? u'"' + QString::fromUtf8(*ownKey) + u'"'
                                           : u"a text"_s;
            return fail(owner + u" must be valid Unicode text"_s);
        };
        const char *open = cursor++;
        for (;;) {
            // An unterminated string is reported at its opening quote, since the end of the bytes
            // says little about which string was left open.
            if (cursor == end)
                return Failed{open, u"unterminated string"_s};
            const auto c = static_cast<unsigned char>(*cursor);
            if (c == '"') {
                ++cursor;
                return std::nullopt;
            }
            if (c < 0x20)
                return fail(u"a control character in a text must be written as an escape"_s);
            if (c >= 0x80) {
                const std::size_t length = utf8Sequence();
                if (length == 0)
                    return fail(u"the text is not valid UTF-8"_s);
                if (out)
                    out->append(cursor, length);
                cursor += length;
                continue;
            }
            if (c != '\\') {
                if (out)
                    *out += char(c);
                ++cursor;
                continue;
            }
            if (end - cursor < 2)
                return Failed{open, u"unterminated string"_s};
            // Parallel lists: the letter at an index of `plain` stands for the character at that
            // index of `meant`, so `n`, at 5, gives a line feed. Keep both in the same order.
            static constexpr std::string_view plain = "\"\\/bfnrt", meant = "\"\\/\b\f\n\r\t";
            if (const std::size_t i = plain.find(cursor[1]); i != std::string_view::npos) {
                if (out)
                    *out += meant[i];
                cursor += 2;
                continue;
            }
            const int unit = unicodeEscape(cursor);
            if (unit < 0)
                return fail(u"invalid escape sequence"_s);
            char32_t character = char32_t(unit);
            std::size_t length = 6;
            if (unit >= 0xDC00 && unit <= 0xDFFF)
                return notUnicode();
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                const int low = unicodeEscape(cursor + 6);
                if (low < 0xDC00 || low > 0xDFFF)
                    return notUnicode();
                character = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
                length = 12;
            }
            if (out)
                appendUtf8(*out, character);
            cursor += length;
        }
    }

    static bool isDigit(const char *at, const char *end) { return at < end && *at >= '0' && *at <= '9'; }

    std::optional<Failed> number()
    {
        const char *start = cursor;
        // Made before the cursor moves, so that each refusal below points at the number's first
        // character.
        const Failed illegal{start, u"illegal number"_s};
        const bool negative = *cursor == '-';
        if (negative)
            ++cursor;
        const char *digits = cursor;
        if (!isDigit(cursor, end))
            return illegal;
        // A leading zero stands alone: in `01` the number ends after the 0, and document() then
        // refuses the 1 as something that cannot follow a value.
        if (*cursor == '0')
            ++cursor;
        else
            while (isDigit(cursor, end))
                ++cursor;
        const char *integerEnd = cursor;
        // One or more digits after a fraction's point or an exponent's letter (and sign).
        const auto moreDigits = [this] {
            if (!isDigit(cursor, end))
                return false;
            while (isDigit(cursor, end))
                ++cursor;
            return true;
        };
        bool whole = true;
        if (cursor < end && *cursor == '.') {
            ++cursor;
            if (!moreDigits())
                return illegal;
            whole = false;
        }
        if (cursor < end && (*cursor == 'e' || *cursor == 'E')) {
            ++cursor;
            if (cursor < end && (*cursor == '+' || *cursor == '-'))
                ++cursor;
            if (!moreDigits())
                return illegal;
            whole = false;
        }
        if (whole) {
            // A whole number is kept as a 64-bit integer, signed or not.
            const std::string_view written(digits, std::size_t(integerEnd - digits));
            const std::string_view largest =
                negative ? std::string_view("9223372036854775808") : "18446744073709551615";
            // Without leading zeros a longer run of digits is the larger number, and runs of equal
            // length compare as text just as they do as numbers. So -9223372036854775808 passes
            // and the same ending in 9 does not, with no arithmetic that could overflow.
            if (written.size() > largest.size() ||
                (written.size() == largest.size() && written > largest))
                return illegal;
            return std::nullopt;
        }
        double value = 0;
        const auto [past, error] = std::from_chars(start, cursor, value);
        // from_chars reports too large and too small with the same error, so magnitude() tells
        // them apart: 1e400 gives 400 and is refused, 1e-400 gives -400 and passes.
        if (past != cursor)
            return illegal;
        // Out of range is too large (refused) or too small (read as zero or a subnormal).
        if (error == std::errc::result_out_of_range && magnitude(digits, cursor) > 0)
            return illegal;
        return std::nullopt;
    }

    // The power of ten of a number's first significant digit, roughly (digits at the first
    // digit, past the sign); 0 for zero.
    static long long magnitude(const char *at, const char *end)
    {
        // Starts at -1 for the first place behind the point, and each zero there lowers it. In
        // 0.001e5 it reaches -3, and the exponent makes that 2; in 123.4 the digits 2 and 3 raise
        // it from 0 to 2.
        long long power = -1;
        bool significant = false, fraction = false;
        for (; at < end && *at != 'e' && *at != 'E'; ++at) {
            if (*at == '.') {
                fraction = true;
            } else if (!significant && *at == '0') {
                if (fraction)
                    --power;
            } else if (!significant) {
                significant = true;
                if (!fraction)
                    power = 0;
            } else if (!fraction) {
                ++power;
            }
        }
        if (!significant)
            return 0;
        long long exponent = 0;
        bool negative = false;
        if (at < end) {
            ++at; // the e
            if (*at == '+' || *at == '-')
                negative = *at++ == '-';
            // The cap keeps a very long exponent from overflowing, while its sign still decides
            // the result. number() has already checked that digits follow here.
            for (; at < end; ++at)
                exponent = std::min(exponent * 10 + (*at - '0'), 1'000'000'000'000LL);
        }
        return power + (negative ? -exponent : exponent);
    }

    std::optional<Failed> literal()
    {
        for (const std::string_view word : {"true", "false", "null"}) {
            if (std::string_view(cursor, std::size_t(end - cursor)).starts_with(word)) {
                cursor += word.size();
                return std::nullopt;
            }
        }
        // Also reached for any byte that cannot begin a value, such as a stray bracket or comma.
        return fail(u"illegal value"_s);
    }

    const char *begin;
    const char *cursor;
    const char *end;
    RepeatedKeys repeated;
};

} // namespace

std::optional<JsonProblem> findJsonProblem(QByteArrayView bytes, RepeatedKeys repeated)
{
    return Scanner(bytes, repeated).run();
}

// The line and column count from 1, and a column is a character, not a byte: a two-byte é moves it
// by one.
QString positionAt(QByteArrayView bytes, qsizetype offset)
{
    // An offset outside the bytes is moved to the nearest end; one equal to the size is valid and
    // gives the place behind the last character.
    offset = qBound(qsizetype(0), offset, bytes.size());
    qsizetype line = 1;
    qsizetype column = 1;
    for (qsizetype i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) { // not a continuation byte
            ++column;
        }
    }
    return u"line %1, column %2"_s.arg(line).arg(column);
}

} // namespace tarvel
