#pragma once

#include "escape.h"

#include "model/formelement.h"
#include "settings/pagetexts.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::page {

// The values a template line can name. A placeholder names a value and, after a colon, the
// literal it lands in, which decides its escaping: «caption» is the caption as typed (HTML,
// with <? written &lt;?), «caption:php» the caption inside a PHP double-quoted string, and
// so on (escape::Escaping).
enum class Value : std::uint8_t
{
    // page values
    FormName,     // «form name»
    Color,        // «color»
    Font,         // «font»
    Size,         // «size»
    Align,        // «align»
    ProductPage,  // «product page»
    Background,   // «background»: the modern page's colours, font size and margin as CSS
    Ink,          // «ink»: the text colour that keeps its contrast on the background
    FontSize,     // «font size»
    Margin,       // «margin»: the main column's margin, for the alignment
                  // element values
    Tag,          // «tag»
    Caption,      // «caption»
    Default,      // «default»
    Id,           // «id»: the modern page's unique id of the element's input
    Legend,       // «legend»: the text naming a group of radio buttons
    Required,     // «required»: " required" for a required element, else nothing
    RequiredMark, // «required mark»: the visible marker of a required element's label
    MaxLength,    // «max length»: the most characters the modern page's field takes
    Bounds,       // «bounds»: a date input's min and max attributes, each with its blank
    Minimum,      // «min»: the least value an element takes, as text; empty for none
    Maximum,      // «max»: the most
    BoxId,        // «box id»: the id of one check box of a Choices element
                  // storage values
    DataSource,   // «data source»: the PDO data source the submissions are kept in
    DataFolder,   // «data folder»: the folder of the default SQLite file, empty for the default
    StorageFile,  // «file»: the default SQLite file's name
    StorageTable, // «table»
    Column,       // «column type»: a column's type as function.php names it
    PasswordHash, // «password hash»: the hash of the inbox page's password
    PageFile,     // «page file»: the file name of the page an inbox page belongs to
                  // mail values
    Address,      // «address»: one of the owners' addresses
    MailFrom,     // «mail from»
    MailSubject,  // «mail subject»
    MailVia,      // «mail via»: "", smtp://HOST:PORT or smtps://HOST:PORT
    Choice,       // «choice»: the value a radio button sends, or an option's text
    Undelivered,  // «not delivered»: the PHP condition of a submission neither kept nor mailed
    Refusal,      // «refusal»: the message the visitor reads then
                  // upload values
    MaxSize,      // «max size»: a File element's largest upload in bytes
    Accept,       // «accept»: its file name extensions, ".pdf,.png", empty for any file
    Extension,    // «extension»: one of them
    ContentTypes, // «content types»: the content types finfo reports for that extension
    UploadFolder, // «upload folder»: the folder of a form's kept files in the data folder
                  // the modern page's language and an element's texts in it
    Language,     // «language»: the page's BCP 47 tag
    DecimalPoint, // «decimal point»: the language's mark before a number's fraction
    Plural,       // «plural»: the built-in language whose plural rule the inbox follows
    TextKey,      // «key»: the key of one of the page's texts
    Wording,      // «wording»: that text as the page shows it
    Message,      // «message»: the error of the element's check
    TooLong,      // «too long»: the error of a value longer than the field takes
    Confirm,      // «confirm»: the label of a password's second entry
    Count
};

// The values a template is written with: the page's, or one element's besides them.
using Values = std::array<QStringView, std::size_t(Value::Count)>;

// An element's values on top of the page's.
inline Values elementValues(const Values &page, const FormElement &element)
{
    Values values = page;
    values[std::size_t(Value::Tag)] = element.tagName;
    values[std::size_t(Value::Caption)] = element.caption;
    values[std::size_t(Value::Default)] = element.defaultValue;
    return values;
}

// Lines of page text with placeholders, parsed once. A template is written as the lines
// it produces, one per source line: «name» or «name:escaping» stands for a value, ⇥ for a
// tab character. «echo tag» prints the submitted value under «tag», HTML-escaped;
// «echo typed tag» prints it so for a value the checks escaped with addslashes, without the
// backslashes they added. «text KEY» (with an escaping) stands for the page text of that
// key (pagetexts.h) as the writer holds it: «text submit:html».
class Template
{
public:
    explicit Template(std::string_view text);

private:
    friend class Writer;
    enum class Kind : std::uint8_t
    {
        Literal,
        Placeholder,
        Text, // a page text: `value` unused, `offset` the PageText
        LineEnd,
    };
    struct Piece
    {
        Kind kind = Kind::Literal;
        Value value = Value::Count;
        escape::Escaping escaping = escape::Escaping::Markup;
        std::uint32_t offset = 0; // a literal's bytes in literals
        std::uint32_t length = 0;
    };
    void addLiteral(std::string_view text);
    std::string literals;
    std::vector<Piece> pieces;
    qsizetype fixedBytes = 0; // the literals and the line ends
};

// Writes template lines, each followed by CR LF, into a buffer that it hands to its sink in
// chunks of about a mebibyte. Without a sink the buffer grows to keep the whole page. Room
// for a template's lines is made once per write, for their most escaped size.
class Writer
{
public:
    // Takes the next chunk of the page; false stops the writing (the rest is dropped).
    using Sink = std::function<bool(QByteArrayView chunk)>;

    explicit Writer(Sink sink = {});

    // Where the page shows its messages as HTML text, a «...:message» placeholder is written
    // as «...:php markup»; where they are JavaScript alerts, as «...:php». HTML by default.
    void setMessagesAreHtml(bool html)
    {
        messageEscaping = html ? escape::Escaping::PhpMarkup : escape::Escaping::PhpDoubleQuoted;
    }

    // The page texts a «text KEY» placeholder prints, by PageText; they must outlive the
    // writing. Without them such a placeholder prints nothing.
    using PageTexts = std::array<QString, pageTextCount>;
    void setPageTexts(const PageTexts *texts) { pageTexts = texts; }

    void write(const Template &lines, const Values &values);
    // Writes template lines that have no placeholders.
    void write(const Template &lines);
    // Hands the rest to the sink. False when the sink stopped the writing.
    bool finish();

    qsizetype lineCount() const { return lines; }
    // Without a sink: the page after finish().
    QByteArray takeText();

private:
    // Where `bytes` more can be written.
    char *makeRoom(qsizetype bytes)
    {
        if (buffer.size() - used >= bytes)
            return buffer.data() + used;
        return grow(bytes);
    }
    char *grow(qsizetype bytes);
    void flush();

    Sink sink;
    QByteArray buffer; // its size is its room; `used` bytes of it are written
    qsizetype used = 0;
    qsizetype lines = 0;
    bool failed = false;
    escape::Escaping messageEscaping = escape::Escaping::PhpMarkup;
    const PageTexts *pageTexts = nullptr;
};

} // namespace tarvel::page
