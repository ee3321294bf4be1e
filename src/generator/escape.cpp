#include "escape.h"

#include <string_view>

namespace tarvel::escape {

namespace {

// Replaces each byte listed in `special` by its replacement; `replacements[i]` belongs to
// `special[i]`. Values without any special byte come back shared, not copied.
template <std::size_t N>
QByteArray replaceBytes(const QByteArray &value, std::string_view special,
                        const std::string_view (&replacements)[N])
{
    const std::string_view text(value.constData(), std::size_t(value.size()));
    std::size_t next = text.find_first_of(special);
    if (next == std::string_view::npos)
        return value;

    QByteArray result;
    result.reserve(value.size() + 16);
    std::size_t done = 0;
    while (next != std::string_view::npos) {
        result.append(text.data() + done, qsizetype(next - done));
        const std::string_view replacement = replacements[special.find(text[next])];
        result.append(replacement.data(), qsizetype(replacement.size()));
        done = next + 1;
        next = text.find_first_of(special, done);
    }
    result.append(text.data() + done, qsizetype(text.size() - done));
    return result;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

QByteArray phpDoubleQuoted(const QByteArray &value)
{
    static constexpr std::string_view replacements[] = {"\\\\", "\\\"", "\\$"};
    return replaceBytes(value, "\\\"$", replacements);
}

QByteArray phpSingleQuoted(const QByteArray &value)
{
    static constexpr std::string_view replacements[] = {"\\\\", "\\'"};
    return replaceBytes(value, "\\'", replacements);
}

QByteArray htmlAttribute(const QByteArray &value)
{
    static constexpr std::string_view replacements[] = {"&amp;", "&lt;", "&gt;", "&quot;"};
    return replaceBytes(value, "&<>\"", replacements);
}

bool isPlainDecimal(const QByteArray &value)
{
    const qsizetype size = value.size();
    qsizetype i = 0;
    if (size == 0 || !isDigit(value[0]))
        return false;
    if (value[0] == '0') {
        i = 1;
    } else {
        while (i < size && isDigit(value[i]))
            ++i;
    }
    if (i == size)
        return true;
    if (value[i] != '.')
        return false;
    const qsizetype fractionStart = ++i;
    while (i < size && isDigit(value[i]))
        ++i;
    return i == size && i > fractionStart;
}

QByteArray valueCheckOperand(const QByteArray &value)
{
    if (isPlainDecimal(value))
        return value;
    return '"' + phpDoubleQuoted(value) + '"';
}

QByteArray phpLineComment(const QByteArray &value)
{
    if (!value.contains("?>"))
        return value;
    QByteArray result = value;
    return result.replace("?>", "? >");
}

} // namespace tarvel::escape
