#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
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
    FormNamePhp, // «form name:php»
    ColorPhp,    // «color:php»
    FontPhp,     // «font:php»
    Size,        // «size»
    Align,       // «align»
    ProductPage, // «product page»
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

// «echo tag» needs no value of its own: it is written around the «tag» value.
using Values = std::array<QByteArrayView, std::size_t(Slot::Count)>;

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

// Appends lines to the page buffer, each followed by CR LF.
class Writer
{
public:
    explicit Writer(QByteArray &out) : out(out) {}

    // Writes every line of the template, taking placeholder values from `values`.
    void write(const Template &lines, const Values &values);
    // Writes template lines that have no placeholders.
    void write(const Template &lines);

    qsizetype lineCount() const { return lines; }

private:
    QByteArray &out;
    qsizetype lines = 0;
};

} // namespace tarvel::page
