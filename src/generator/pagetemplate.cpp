/*
 * Parses template text once into a list of pieces, then writes those pieces with the values of a
 * page or element into a byte buffer. Literal bytes sit together in one string that the pieces
 * address by offset, while placeholders keep only which value to fetch and how to escape it.
 * Writing first adds up an upper bound for the output, makes that room, and then copies without
 * further checks. With a sink the buffer is emptied whenever room runs out, and finish() must be
 * called to hand over the remainder.
 */
#include "pagetemplate.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <optional>

namespace tarvel::page {

namespace {

constexpr std::string_view tabMark = "⇥";
constexpr std::string_view openMark = "«";
constexpr std::string_view closeMark = "»";
// What «echo tag» stands for around the tag: absent fields print nothing and raise no warning.
constexpr std::string_view echoOpening = R"(<?php echo htmlspecialchars($_POST[")";
constexpr std::string_view echoClosing = R"("] ?? ""); ?>)";
// What «echo typed tag» stands for: the same for a value the submission checks escaped with
// addslashes, which they do only once the form was submitted; the backslashes they added
// are stripped again, so that the value shows as typed.
constexpr std::string_view typedEchoOpening =
    R"(<?php echo htmlspecialchars(isset($_POST["Submit_form"]) ? stripslashes($_POST[")";
// The tag is needed in both branches of the PHP conditional, so the expansion is cut into three
// literals with a placeholder between each pair.
constexpr std::string_view typedEchoMiddle = R"("] ?? "") : ($_POST[")";
constexpr std::string_view typedEchoClosing = R"("] ?? "")); ?>)";

constexpr qsizetype chunkBytes = 1 << 20;

struct ValueName
{
    std::string_view name;
    Value value;
};
// A template can name a value only if it has a row here. The tables are constexpr, so templates at
// namespace scope in other files can be parsed before main starts.
constexpr ValueName valueNames[] = {
    {"form name", Value::FormName},
    {"color", Value::Color},
    {"font", Value::Font},
    {"size", Value::Size},
    {"align", Value::Align},
    {"product page", Value::ProductPage},
    {"background", Value::Background},
    {"ink", Value::Ink},
    {"font size", Value::FontSize},
    {"margin", Value::Margin},
    {"tag", Value::Tag},
    {"caption", Value::Caption},
    {"default", Value::Default},
    {"id", Value::Id},
    {"legend", Value::Legend},
    {"required", Value::Required},
    {"max length", Value::MaxLength},
    {"required mark", Value::RequiredMark},
    {"bounds", Value::Bounds},
    {"min", Value::Minimum},
    {"max", Value::Maximum},
    {"box id", Value::BoxId},
    {"data source", Value::DataSource},
    {"data folder", Value::DataFolder},
    {"address", Value::Address},
    {"mail from", Value::MailFrom},
    {"mail subject", Value::MailSubject},
    {"mail via", Value::MailVia},
    {"choice", Value::Choice},
    {"not delivered", Value::Undelivered},
    {"refusal", Value::Refusal},
    {"language", Value::Language},
    {"decimal point", Value::DecimalPoint},
    {"plural", Value::Plural},
    {"key", Value::TextKey},
    {"wording", Value::Wording},
    {"message", Value::Message},
    {"too long", Value::TooLong},
    {"confirm", Value::Confirm},
    {"file", Value::StorageFile},
    {"table", Value::StorageTable},
    {"column type", Value::Column},
    {"password hash", Value::PasswordHash},
    {"page file", Value::PageFile},
    {"max size", Value::MaxSize},
    {"accept", Value::Accept},
    {"extension", Value::Extension},
    {"content types", Value::ContentTypes},
    {"upload folder", Value::UploadFolder},
};

struct EscapingName
{
    std::string_view name;
    escape::Escaping escaping;
};
// "message" is provisional: Writer::write replaces it with the escaping chosen by
// setMessagesAreHtml.
constexpr EscapingName escapingNames[] = {
    {"php", escape::Escaping::PhpDoubleQuoted},    {"single", escape::Escaping::PhpSingleQuoted},
    {"html", escape::Escaping::HtmlAttribute},     {"operand", escape::Escaping::ValueCheckOperand},
    {"comment", escape::Escaping::PhpLineComment}, {"php markup", escape::Escaping::PhpMarkup},
    {"message", escape::Escaping::PhpMessage},     {"css", escape::Escaping::CssString},
    {"ascii", escape::Escaping::PhpAscii},
};

// A misspelt name ends the program while the template is being parsed, before any of its lines are
// written. qFatal does not return, so no fallback entry is needed.
template <typename Entry, std::size_t N>
const Entry &named(const Entry (&names)[N], std::string_view name)
{
    for (const Entry &entry : names) {
        if (entry.name == name)
            return entry;
    }
    qFatal("Unknown placeholder part «%.*s» in a page template", int(name.size()), name.data());
}

} // namespace

// Joins text to a preceding literal piece, so that "a⇥b" becomes one piece of three bytes and is
// written with a single memcpy.
void Template::addLiteral(std::string_view text)
{
    if (text.empty())
        return;
    if (!pieces.empty() && pieces.back().kind == Kind::Literal &&
        pieces.back().offset + pieces.back().length == literals.size()) {
        pieces.back().length += std::uint32_t(text.size());
    } else {
        // Offsets rather than pointers, because literals may reallocate as it grows.
        pieces.push_back({Kind::Literal, Value::Count, escape::Escaping::Markup,
                          std::uint32_t(literals.size()), std::uint32_t(text.size())});
    }
    literals += text;
    fixedBytes += qsizetype(text.size());
}

Template::Template(std::string_view text)
{
    // A template written as a raw string literal starts with the line break after R"(.
    if (text.starts_with('\n'))
        text.remove_prefix(1);
    // One final break goes as well, since the constructor ends every template with a line end of
    // its own. A blank last line therefore needs an extra break in the source.
    if (text.ends_with('\n'))
        text.remove_suffix(1);

    while (!text.empty()) {
        if (text.starts_with('\n')) {
            pieces.push_back({Kind::LineEnd});
            // Two bytes, for the CR LF that Writer::write puts out.
            fixedBytes += 2;
            text.remove_prefix(1);
        } else if (text.starts_with(tabMark)) {
            addLiteral("\t");
            text.remove_prefix(tabMark.size());
        } else if (text.starts_with(openMark)) {
            const std::size_t close = text.find(closeMark);
            if (close == std::string_view::npos)
                qFatal("Unclosed placeholder in a page template");
            const std::string_view name = text.substr(openMark.size(), close - openMark.size());
            text.remove_prefix(close + closeMark.size());
            // Both echo forms are matched by their whole name and take no escaping: «echo
            // tag:html» would fall through to the value table and stop the program.
            if (name == "echo typed tag") {
                addLiteral(typedEchoOpening);
                pieces.push_back({Kind::Placeholder, Value::Tag});
                addLiteral(typedEchoMiddle);
                pieces.push_back({Kind::Placeholder, Value::Tag});
                addLiteral(typedEchoClosing);
                continue;
            }
            if (name == "echo tag") {
                addLiteral(echoOpening);
                pieces.push_back({Kind::Placeholder, Value::Tag});
                addLiteral(echoClosing);
                continue;
            }
            const std::size_t colon = name.find(':');
            Piece piece{Kind::Placeholder};
            // «text submit:html» gives the key "text submit", and dropping the first five
            // characters leaves "submit". Without a colon, substr takes the whole name.
            if (const std::string_view key = name.substr(0, colon); key.starts_with("text ")) {
                const std::string_view textName = key.substr(5);
                const std::optional<PageText> text = pageTextNamed(
                    QString::fromUtf8(textName.data(), qsizetype(textName.size())));
                if (!text)
                    qFatal("Unknown page text «%.*s» in a page template", int(textName.size()),
                           textName.data());
                piece.kind = Kind::Text;
                // Only the index is stored. The wording is looked up at each write, so one parsed
                // template serves whatever texts the writer holds.
                piece.offset = std::uint32_t(*text);
            } else {
                piece.value = named(valueNames, key).value;
            }
            if (colon != std::string_view::npos)
                piece.escaping = named(escapingNames, name.substr(colon + 1)).escaping;
            pieces.push_back(piece);
        } else {
            // The search compares single bytes, and npos is capped to the rest of the text. In
            // "a–b" it stops at the dash's first byte, E2, which ⇥ also starts with; that byte is
            // taken alone, the next search runs to the end, and addLiteral joins the parts again.
            const std::size_t plain = std::min(text.find_first_of("\n«⇥"), text.size());
            // « and ⇥ share their first byte with other characters: take at least one byte.
            const std::size_t length = std::max<std::size_t>(plain, 1);
            addLiteral(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    pieces.push_back({Kind::LineEnd});
    fixedBytes += 2;
}

Writer::Writer(Sink sink) : sink(std::move(sink)), buffer(chunkBytes, Qt::Uninitialized) {}

// Flushing resets `used`, so with a sink the buffer grows only for a template larger than the
// whole buffer. Without one, 1,048,000 bytes used and 1,000 more wanted exceed the first
// 1,048,576, and the size doubles to 2,097,152.
char *Writer::grow(qsizetype bytes)
{
    if (sink)
        flush();
    if (buffer.size() - used < bytes) // without a sink, or for lines larger than a chunk
        buffer.resize(std::max(buffer.size() * 2, used + bytes));
    return buffer.data() + used;
}

void Writer::write(const Template &lines, const Values &values)
{
    qsizetype room = lines.fixedBytes;
    const auto textOf = [this](const Template::Piece &piece) {
        return pageTexts ? QStringView((*pageTexts)[piece.offset]) : QStringView();
    };
    // This pass must count each piece that the second one writes, because the copying below checks
    // no bounds.
    for (const Template::Piece &piece : lines.pieces) {
        if (piece.kind == Template::Kind::Placeholder)
            room += escape::maxEscapedSize(values[std::size_t(piece.value)].size());
        else if (piece.kind == Template::Kind::Text)
            room += escape::maxEscapedSize(textOf(piece).size());
    }
    // Reserved once, before copying: growing the buffer midway could move it and leave the cursor
    // dangling.
    char *cursor = makeRoom(room);
    for (const Template::Piece &piece : lines.pieces) {
        switch (piece.kind) {
        case Template::Kind::Literal:
            std::memcpy(cursor, lines.literals.data() + piece.offset, piece.length);
            cursor += piece.length;
            break;
        case Template::Kind::Placeholder:
            cursor = escape::write(cursor, values[std::size_t(piece.value)],
                                   piece.escaping == escape::Escaping::PhpMessage ? messageEscaping
                                                                                  : piece.escaping);
            break;
        case Template::Kind::Text:
            cursor = escape::write(cursor, textOf(piece), piece.escaping);
            break;
        case Template::Kind::LineEnd:
            *cursor++ = '\r';
            *cursor++ = '\n';
            // The parameter `lines` hides the member that counts them.
            ++this->lines;
            break;
        }
    }
    // Takes the length really written, which may be less than the room reserved.
    used = cursor - buffer.constData();
}

// Value placeholders would print as empty here, but «text KEY» still works, as its text comes from
// the writer.
void Writer::write(const Template &lines)
{
    static constexpr Values none{};
    write(lines, none);
}

// Callers check for a sink first, since calling an empty std::function throws. After a refusal
// `used` is still reset, so later writes go on and their bytes are dropped until finish() reports
// it.
void Writer::flush()
{
    if (!failed && used > 0)
        failed = !sink(QByteArrayView(buffer.constData(), used));
    used = 0;
}

bool Writer::finish()
{
    if (sink)
        flush();
    return !failed;
}

QByteArray Writer::takeText()
{
    // Cuts off the unwritten tail, whose bytes were never initialised.
    buffer.resize(used);
    used = 0;
    return std::move(buffer);
}

} // namespace tarvel::page
