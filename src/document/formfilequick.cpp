// The quick form-file reader: a strict one-pass reading of the format, giving up (nothing)
// at the first thing it does not plainly accept, so that the thorough reader words it.

#include "formfilereaders.h"

#include "model/inputrules.h"

#include <climits>
#include <cstdint>
#include <iterator>
#include <string_view>

using namespace std::string_view_literals;

namespace tarvel {

namespace {

// Reads by recursive descent: form() calls object() and entries(), whose callbacks call the value
// readers, all moving one cursor forward. When a value reader returns false, that passes up to
// form(), with the cursor left where it stopped and the fields read so far already filled, so an
// instance serves for one reading.
class QuickReader
{
public:
    // Only pointers are kept: the bytes must stay alive and unchanged during the reading. They
    // need no terminating zero, since the readers stop at `end`.
    explicit QuickReader(QByteArrayView bytes)
        : cursor(bytes.data()), end(bytes.data() + bytes.size())
    {
    }

    // Writes over the values `form` arrives with, so an absent settings object, or an absent key
    // in it, leaves the default standing. Keys may come in any order.
    bool form(Form &form)
    {
        if (std::string_view(cursor, end).starts_with("\xEF\xBB\xBF"sv))
            cursor += 3;
        // One bit for each key, gathered in `seen`: it serves both to refuse a repeated key and to
        // check at the end that the required ones came.
        enum Seen : unsigned
        {
            FormName = 1,
            Elements = 2,
            Settings = 4
        };
        unsigned seen = 0;
        const bool read = object([&](std::string_view key) {
            if (key == "formName"sv)
                return once(seen, FormName) && text(form.formName);
            if (key == "elements"sv)
                return once(seen, Elements) && elements(form.elements);
            if (key == "settings"sv)
                return once(seen, Settings) && settings(form.settings);
            return false;
        });
        skipSpace();
        // Only space may follow the closing brace. The mask leaves Settings out: `seen` of 3 or 7
        // passes, while 5 (a name and settings but no elements) does not.
        return read && cursor == end && (seen & (FormName | Elements)) == (FormName | Elements);
    }

private:
    // Must run before the value is read: the && after each call then keeps a repeated key from
    // overwriting the first value. With `seen` at 1, key 2 makes it 3 and gives true; a second key
    // 2 gives false.
    static bool once(unsigned &seen, unsigned key)
    {
        if (seen & key)
            return false;
        seen |= key;
        return true;
    }

    void skipSpace()
    {
        while (cursor < end &&
               (*cursor == ' ' || *cursor == '\n' || *cursor == '\r' || *cursor == '\t'))
            ++cursor;
    }

    // On false only space has been passed, so the caller can try another character from the same
    // place, as entries() does with a comma and then the closing character.
    bool take(char c)
    {
        skipSpace();
        if (cursor == end || *cursor != c)
            return false;
        ++cursor;
        return true;
    }

    // Entries between `open` and `close`, separated by commas, each read by `entry`.
    template <typename Entry> bool entries(char open, char close, Entry &&entry)
    {
        if (!take(open))
            return false;
        skipSpace();
        if (cursor < end && *cursor == close) {
            ++cursor;
            return true;
        }
        // A comma commits to one more entry, so a trailing comma is refused: in `[{...},]` the
        // next entry looks for its brace, meets `]` and fails.
        do {
            if (!entry())
                return false;
        } while (take(','));
        return take(close);
    }

    // An object whose values `member` reads by key. Keys are plain ASCII, unescaped.
    template <typename Member> bool object(Member &&member)
    {
        // The closing brace and the commas are left to entries(); the callback reads one member,
        // from the key's opening quote to the end of its value.
        return entries('{', '}', [&] {
            if (!take('"'))
                return false;
            const char *start = cursor;
            while (cursor < end && *cursor != '"') {
                const auto byte = static_cast<unsigned char>(*cursor);
                if (byte == '\\' || byte < 0x20 || byte >= 0x80)
                    return false;
                ++cursor;
            }
            if (cursor == end)
                return false;
            // A view into the file's bytes, without a copy, taken before the cursor steps over the
            // closing quote so that the quote stays out of the key.
            const std::string_view key(start, std::size_t(cursor - start));
            ++cursor;
            return take(':') && member(key);
        });
    }

    bool elements(ElementList &list)
    {
        // The element joins the list before it is read. If reading it fails it stays there half
        // filled, which does no harm because readFormFileQuickly then drops the whole form.
        return entries('[', ']', [&] { return element(list.emplace_back()); });
    }

    bool element(FormElement &element)
    {
        // DataTypeKey is not called DataType because that enumerator would hide the type of the
        // same name, which the cast below needs.
        enum Seen : unsigned
        {
            Caption = 1,
            TagName = 2,
            Kind = 4,
            DataTypeKey = 8,
            DefaultValue = 16,
            Required = 32
        };
        unsigned seen = 0;
        qint64 number = 0;
        const bool read = object([&](std::string_view key) {
            if (key == "caption"sv)
                return once(seen, Caption) && text(element.caption);
            if (key == "tagName"sv)
                return once(seen, TagName) && text(element.tagName);
            if (key == "kind"sv) {
                // The range must stay that of the key's row in elementKeys, or the two readers
                // would differ on which numbers they take.
                if (!once(seen, Kind) || !whole(0, 255, number))
                    return false;
                element.kind = ElementKind(number);
                return true;
            }
            if (key == "dataType"sv) {
                if (!once(seen, DataTypeKey) || !whole(0, 255, number))
                    return false;
                element.dataType = DataType(number);
                return true;
            }
            if (key == "defaultValue"sv)
                return once(seen, DefaultValue) && text(element.defaultValue);
            if (key == "required"sv)
                return once(seen, Required) && flag(element.required);
            // A key not named above, such as maxLength or options, ends the quick reading, and the
            // whole file goes to the thorough reader.
            return false;
        });
        // Setting the DefaultValue bit by hand makes that key optional: without it `seen` is 47,
        // and 47 | 16 is the 63 of all six keys. Any other missing key leaves a gap.
        if (!read || (seen | DefaultValue) !=
                         (Caption | TagName | Kind | DataTypeKey | DefaultValue | Required))
            return false;
        element.tagName = normalizeTagName(element.tagName);
        return true;
    }

    bool settings(PageSettings &settings)
    {
        unsigned seen = 0;
        enum Seen : unsigned
        {
            UseCss = 1,
            PageColor = 2,
            FontName = 4,
            FontSize = 8,
            Alignment = 16,
            AlertMode = 32,
            AfterSubmit = 64,
            KeepSubmissions = 128,
            SubmissionsDsn = 256,
            PageStyle = 512
        };
        // `target` changes only once the key is new and the number in range. The bounds passed in
        // must fit an int, as the cast relies on it.
        const auto number = [&](unsigned key, qint64 smallest, qint64 largest, int &target) {
            qint64 value = 0;
            if (!once(seen, key) || !whole(smallest, largest, value))
                return false;
            target = int(value);
            return true;
        };
        return object([&](std::string_view key) {
            if (key == "useCss"sv)
                return once(seen, UseCss) && flag(settings.useCss);
            if (key == "pageColor"sv)
                return once(seen, PageColor) && text(settings.pageColor);
            if (key == "fontName"sv)
                return once(seen, FontName) && text(settings.fontName);
            if (key == "fontSize"sv)
                return number(FontSize, INT_MIN, INT_MAX, settings.fontSize);
            // -1 stands for no selection. The upper bounds here are plain numbers, while
            // settingsKeys derives its own from the lists' sizes: when a list changes length,
            // change its bound here too.
            if (key == "alignment"sv)
                return number(Alignment, -1, 2, settings.alignment);
            if (key == "alertMode"sv)
                return number(AlertMode, -1, 1, settings.alertMode);
            if (key == "afterSubmit"sv)
                return number(AfterSubmit, -1, 1, settings.afterSubmit);
            if (key == "keepSubmissions"sv)
                return once(seen, KeepSubmissions) && flag(settings.keepSubmissions);
            if (key == "submissionsDsn"sv)
                return once(seen, SubmissionsDsn) && text(settings.submissionsDsn);
            if (key == "pageStyle"sv) {
                if (!once(seen, PageStyle) || !take('"'))
                    return false;
                for (int style = 0; style < int(std::size(pageStyleNames)); ++style) {
                    const QLatin1StringView name = pageStyleNames[style];
                    if (literal({name.data(), std::size_t(name.size())}) && literal("\""sv)) {
                        settings.pageStyle = style;
                        return true;
                    }
                }
                return false;
            }
            // No key is required, so `{}` is accepted and leaves the defaults. An unlisted key,
            // such as mailTo, sends the file to the thorough reader.
            return false;
        });
    }

    // A whole number written plainly: digits, a minus sign before them, no fraction or
    // exponent, within the bounds.
    bool whole(qint64 smallest, qint64 largest, qint64 &target)
    {
        skipSpace();
        const bool negative = cursor < end && *cursor == '-';
        if (negative)
            ++cursor;
        const char *start = cursor;
        qint64 value = 0;
        // Stopping at 12 digits keeps `value` far from overflow, and a count of 12 then means "too
        // long". The 11 digits that remain possible are enough for the int range, whose limits
        // have 10.
        while (cursor < end && *cursor >= '0' && *cursor <= '9' && cursor - start < 12)
            value = value * 10 + (*cursor++ - '0');
        const qsizetype digits = cursor - start;
        // Refuses a lone minus sign, a number that filled the limit, and a leading zero: 0 passes
        // with one digit, 07 does not.
        if (digits == 0 || digits == 12 || (*start == '0' && digits > 1))
            return false;
        if (cursor < end && (*cursor == '.' || *cursor == 'e' || *cursor == 'E'))
            return false;
        if (negative)
            value = -value;
        // Compared after the sign is applied, so -1 meets a smallest of -1 and -0 counts as 0.
        if (value < smallest || value > largest)
            return false;
        target = value;
        return true;
    }

    // Passes no space and does not look at what follows the word: `truex` matches here and fails
    // later, when entries() finds neither a comma nor the closing character.
    bool literal(std::string_view word)
    {
        if (!std::string_view(cursor, std::size_t(end - cursor)).starts_with(word))
            return false;
        cursor += word.size();
        return true;
    }

    // false or true, or 0 or 1.
    bool flag(bool &target)
    {
        // literal() needs the cursor on the word itself. When neither word matches the cursor has
        // not moved, so whole() can still read 0 or 1 from the same place.
        skipSpace();
        for (const bool value : {false, true}) {
            if (literal(value ? "true"sv : "false"sv)) {
                target = value;
                return true;
            }
        }
        qint64 value = 0;
        if (!whole(0, 1, value))
            return false;
        target = value == 1;
        return true;
    }

    // A single-line text. Escapes other than \" \\ \/ \b \f \t and \u of a character that
    // is neither a surrogate nor a line break, and raw bytes that are not plain UTF-8 text,
    // are left to the thorough reader: so are U+FEFF, which a decoder may take for a byte
    // order mark, noncharacters, and the line breaks U+0085, U+2028 and U+2029.
    bool text(QString &target)
    {
        if (!take('"'))
            return false;
        const char *start = cursor;
        // Stays true while each byte is below 0x80, where Latin-1 and UTF-8 agree, so the simpler
        // conversion gives the same text.
        bool ascii = true;
        while (cursor < end) {
            const auto byte = static_cast<unsigned char>(*cursor);
            if (byte == '"') {
                target = ascii ? QString::fromLatin1(start, cursor - start)
                               : QString::fromUtf8(start, cursor - start);
                ++cursor;
                return !hasControlCharacter(target);
            }
            // The cursor stays on the backslash and `start` goes along, so escapedText() can copy
            // the part already checked here without checking it again.
            if (byte == '\\')
                return escapedText(start, target);
            if (byte < 0x20)
                return false;
            if (byte < 0x80) {
                ++cursor;
            } else {
                ascii = false;
                if (!utf8Character())
                    return false;
            }
        }
        return false;
    }

    // The rest of a text that holds an escape, from its start.
    bool escapedText(const char *start, QString &target)
    {
        QString read;
        const char *run = start; // the characters since the last escape
        while (cursor < end) {
            const auto byte = static_cast<unsigned char>(*cursor);
            if (byte < 0x20)
                return false;
            if (byte != '"' && byte != '\\') {
                if (byte < 0x80)
                    ++cursor;
                else if (!utf8Character())
                    return false;
                continue;
            }
            // Copies the run of plain characters up to this quote or backslash. For `ab\/c` that
            // is `ab`, then the escape adds `/`, and the closing quote brings in `c`.
            read += QString::fromUtf8(run, cursor - run);
            if (byte == '"') {
                ++cursor;
                target = std::move(read);
                // Checked on the decoded text, since an escape can put in a control character that
                // the test on raw bytes above cannot see.
                return !hasControlCharacter(target);
            }
            if (end - cursor < 2)
                return false;
            const char escape = cursor[1];
            cursor += 2;
            switch (escape) {
            case '"':
            case '\\':
            case '/':
                read += QLatin1Char(escape);
                break;
            case 'b':
                read += u'\b';
                break;
            case 'f':
                read += u'\f';
                break;
            case 't':
                read += u'\t';
                break;
            case 'u': {
                if (end - cursor < 4)
                    return false;
                // Each digit moves the earlier ones up four bits: for 00e9 the unit goes 0, 0,
                // 0xE, 0xE9. Four digits fill the 16 bits exactly.
                char16_t unit = 0;
                for (int i = 0; i < 4; ++i) {
                    const char c = *cursor++;
                    unit <<= 4;
                    if (c >= '0' && c <= '9')
                        unit |= char16_t(c - '0');
                    else if (c >= 'a' && c <= 'f')
                        unit |= char16_t(c - 'a' + 10);
                    else if (c >= 'A' && c <= 'F')
                        unit |= char16_t(c - 'A' + 10);
                    else
                        return false;
                }
                if (QChar::isSurrogate(unit) || unit == u'\n' || unit == u'\r' || unit == 0x0085 ||
                    unit == 0x2028 || unit == 0x2029)
                    return false;
                read += QChar(unit);
                break;
            }
            default:
                return false;
            }
            // The next run starts behind the escape, so its raw characters are not copied into the
            // text.
            run = cursor;
        }
        return false;
    }

    // Steps over one UTF-8 encoded character beyond ASCII: the shortest encoding of a
    // scalar value that is neither a noncharacter nor one of those left to the thorough
    // reader.
    bool utf8Character()
    {
        // The caller guarantees one byte at the cursor. The further ones are read only after the
        // length test in each branch, so the order of those conditions matters.
        const auto at = [this](qsizetype i) { return static_cast<unsigned char>(cursor[i]); };
        const auto continuation = [](unsigned char byte) { return (byte & 0xC0) == 0x80; };
        const unsigned char lead = at(0);
        char32_t code = 0;
        qsizetype length = 0;
        // Leads C0 and C1 could only begin overlong forms, so they fall through to the refusal. C2
        // 85 shows the arithmetic: 2 << 6 is 0x80, and with 5 it gives U+0085, a line break.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            if (end - cursor < 2 || !continuation(at(1)))
                return false;
            code = char32_t(lead & 0x1F) << 6 | (at(1) & 0x3F);
            if (code == 0x85)
                return false;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (end - cursor < 3 || !continuation(at(1)) || !continuation(at(2)))
                return false;
            code = char32_t(lead & 0x0F) << 12 | char32_t(at(1) & 0x3F) << 6 | (at(2) & 0x3F);
            // A value below 0x800 would have fitted in two bytes, so three are an overlong form.
            if (code < 0x800 || QChar::isSurrogate(code) || code == 0x2028 || code == 0x2029 ||
                code == 0xFEFF || (code >= 0xFDD0 && code <= 0xFDEF))
                return false;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (end - cursor < 4 || !continuation(at(1)) || !continuation(at(2)) ||
                !continuation(at(3)))
                return false;
            code = char32_t(lead & 0x07) << 18 | char32_t(at(1) & 0x3F) << 12 |
                   char32_t(at(2) & 0x3F) << 6 | (at(3) & 0x3F);
            if (code < 0x10000 || code > 0x10FFFF)
                return false;
        } else {
            return false;
        }
        // The last two code points of each plane are noncharacters: 0xFFFE, 0xFFFF and 0x1FFFE
        // match the mask, while 0xFFFD gives 0xFFFC and passes.
        if ((code & 0xFFFE) == 0xFFFE)
            return false;
        cursor += length;
        return true;
    }

    const char *cursor;
    const char *end;
};

} // namespace

// Nothing means "not decided here", not "invalid": the caller has to go on to the thorough reader.
// The partly filled form is never handed out.
std::optional<Form> readFormFileQuickly(QByteArrayView bytes)
{
    Form form;
    if (!QuickReader(bytes).form(form))
        return std::nullopt;
    return form;
}

} // namespace tarvel
