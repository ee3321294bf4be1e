#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::page {

// The values a template line can name. Each placeholder names a value and, after a colon,
// the literal it lands in, which decides its escaping: «caption» is the caption as typed
// (HTML), «caption:php» the caption inside a PHP double-quoted string, and so on.
enum class Slot : std::uint8_t
{
    // page values
    FormNamePhp,    // «form name:php»
    ColorPhp,       // «color:php»
    FontPhp,        // «font:php»
    Size,           // «size»
    Align,          // «align»
    ProductPage,    // «product page»
                    // element values
    Tag,            // «tag»
    EchoTag,        // «echo tag»: prints the submitted value under «tag», HTML-escaped
    Caption,        // «caption»
    CaptionPhp,     // «caption:php»
    CaptionComment, // «caption:comment»
    DefaultPhp,     // «default:php»
    DefaultSingle,  // «default:single» (PHP single-quoted string)
    DefaultOperand, // «default:operand» (right-hand side of the value check)
    DefaultHtml,    // «default:html» (HTML attribute)
    Count
};

constexpr std::size_t firstElementSlot = std::size_t(Slot::Tag);
constexpr std::size_t pageSlotCount = firstElementSlot;
constexpr std::size_t elementSlotCount = std::size_t(Slot::Count) - firstElementSlot;

// Where an element's value lies in the buffer that holds the values of all elements.
struct ValueSpan
{
    qsizetype offset = 0;
    qsizetype length = 0;
};

// Where a template line takes its values from: the page's values, or one element's values
// in the buffer of all elements. «echo tag» needs no value of its own: it is written around
// the «tag» value.
class Values
{
public:
    static Values ofPage(const QByteArrayView *pageValues)
    {
        return {pageValues, nullptr, nullptr};
    }
    static Values ofElement(const char *bytes, const ValueSpan *spans)
    {
        return {nullptr, bytes, spans};
    }

    QByteArrayView operator[](Slot slot) const
    {
        const std::size_t index = std::size_t(slot);
        if (index < firstElementSlot)
            return page ? page[index] : QByteArrayView();
        if (!spans)
            return {};
        const ValueSpan &span = spans[index - firstElementSlot];
        return {bytes + span.offset, span.length};
    }

private:
    Values(const QByteArrayView *page, const char *bytes, const ValueSpan *spans)
        : page(page), bytes(bytes), spans(spans)
    {
    }
    const QByteArrayView *page;
    const char *bytes;
    const ValueSpan *spans;
};

// Lines of page text with placeholders, parsed once. A template is written as the lines
// it produces, one per source line: «name» stands for a value, ⇥ for a tab character.
class Template
{
public:
    explicit Template(std::string_view text);

private:
    friend class Writer;
    struct Piece
    {
        std::uint32_t offset = 0; // into literals
        std::uint32_t length = 0;
        Slot slot = Slot::Count; // Count: a literal piece
    };
    std::string literals;
    std::vector<Piece> pieces; // a piece with length 0 and no slot ends a line
};

// Appends lines to the page buffer, each followed by CR LF. The buffer is filled through a
// cursor, sized ahead by the expected page size and doubled when that falls short;
// finish() cuts it to what was written.
class Writer
{
public:
    Writer(QByteArray &out, qsizetype expectedBytes);

    // Writes every line of the template, taking placeholder values from `values`.
    void write(const Template &lines, const Values &values);
    // Writes template lines that have no placeholders.
    void write(const Template &lines);
    void finish();

    qsizetype lineCount() const { return lines; }

private:
    void append(const char *bytes, qsizetype size)
    {
        if (size == 0) // an empty value may have no bytes at all
            return;
        if (end - cursor < size)
            grow(size);
        std::memcpy(cursor, bytes, std::size_t(size));
        cursor += size;
    }
    void append(QByteArrayView bytes) { append(bytes.data(), bytes.size()); }
    void grow(qsizetype needed);

    QByteArray &out;
    char *cursor = nullptr;
    char *end = nullptr;
    qsizetype lines = 0;
};

} // namespace tarvel::page
