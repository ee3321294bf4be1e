#include "pagetemplate.h"

#include <QtGlobal>

#include <algorithm>

namespace tarvel::page {

namespace {

constexpr std::string_view tabMark = "⇥";
constexpr std::string_view openMark = "«";
constexpr std::string_view closeMark = "»";

struct SlotName
{
    std::string_view name;
    Slot slot;
};

constexpr SlotName slotNames[] = {
    {"form name:php", Slot::FormNamePhp},
    {"color:php", Slot::ColorPhp},
    {"font:php", Slot::FontPhp},
    {"size", Slot::Size},
    {"align", Slot::Align},
    {"product page", Slot::ProductPage},
    {"tag", Slot::Tag},
    {"echo tag", Slot::EchoTag},
    {"caption", Slot::Caption},
    {"caption:php", Slot::CaptionPhp},
    {"caption:comment", Slot::CaptionComment},
    {"default:php", Slot::DefaultPhp},
    {"default:single", Slot::DefaultSingle},
    {"default:operand", Slot::DefaultOperand},
    {"default:html", Slot::DefaultHtml},
};

Slot slotNamed(std::string_view name)
{
    for (const SlotName &entry : slotNames) {
        if (entry.name == name)
            return entry.slot;
    }
    qFatal("Unknown placeholder «%.*s» in a page template", int(name.size()), name.data());
}

} // namespace

Template::Template(std::string_view text)
{
    // A template written as a raw string literal starts with the line break after R"(.
    if (text.starts_with('\n'))
        text.remove_prefix(1);
    if (text.ends_with('\n'))
        text.remove_suffix(1);

    std::size_t literalStart = 0;
    auto endLiteral = [&] {
        if (literals.size() > literalStart)
            pieces.push_back({std::uint32_t(literalStart),
                              std::uint32_t(literals.size() - literalStart), Slot::Count});
        literalStart = literals.size();
    };

    std::size_t i = 0;
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with('\n')) {
            endLiteral();
            pieces.push_back({});
            ++i;
        } else if (rest.starts_with(tabMark)) {
            literals += '\t';
            i += tabMark.size();
        } else if (rest.starts_with(openMark)) {
            const std::size_t close = rest.find(closeMark);
            if (close == std::string_view::npos)
                qFatal("Unclosed placeholder in a page template");
            endLiteral();
            pieces.push_back(
                {0, 0, slotNamed(rest.substr(openMark.size(), close - openMark.size()))});
            i += close + closeMark.size();
        } else {
            literals += text[i];
            ++i;
        }
    }
    endLiteral();
    pieces.push_back({});
}

Writer::Writer(QByteArray &out, qsizetype expectedBytes) : out(out)
{
    out.clear();
    out.resize(std::max<qsizetype>(expectedBytes, 64));
    cursor = out.data();
    end = cursor + out.size();
}

void Writer::grow(qsizetype needed)
{
    const qsizetype used = cursor - out.data();
    out.resize(std::max(out.size() * 2, used + needed));
    cursor = out.data() + used;
    end = out.data() + out.size();
}

void Writer::finish()
{
    out.resize(cursor - out.data());
    cursor = end = out.data() + out.size();
}

void Writer::write(const Template &lines, const Values &values)
{
    for (const Template::Piece &piece : lines.pieces) {
        if (piece.slot == Slot::EchoTag) {
            // Absent fields print nothing and raise no warning.
            append(R"(<?php echo htmlspecialchars($_POST[")");
            append(values[Slot::Tag]);
            append(R"("] ?? ""); ?>)");
        } else if (piece.slot != Slot::Count) {
            append(values[piece.slot]);
        } else if (piece.length != 0) {
            append(lines.literals.data() + piece.offset, qsizetype(piece.length));
        } else {
            append("\r\n", 2);
            ++this->lines;
        }
    }
}

void Writer::write(const Template &lines)
{
    write(lines, Values::ofPage(nullptr));
}

} // namespace tarvel::page
