#include "formfile.h"

#include "formfilekeys.h"
#include "jsonsyntax.h"

#include "io/boundedread.h"
#include "model/inputrules.h"
#include "settings/pagetexts.h"

#include <QLocale>
#include <QStringDecoder>

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarvel {

namespace {


// A field of a record by its member pointer: the record's own, or one of the record its
// nested fields sit in (an element's kind settings, made when first written).
template <typename F> struct MemberOf;
template <typename T, typename C> struct MemberOf<T C::*>
{
    using type = T;
    using owner = C;
};
template <typename Record, typename F> decltype(auto) member(Record &record, F field)
{
    using Plain = std::remove_const_t<Record>;
    using Owner = typename MemberOf<F>::owner;
    if constexpr (std::is_same_v<Owner, Plain>) {
        return (record.*field);
    } else if constexpr (std::is_same_v<Owner, NoNested>) {
        // A record without nested fields has no key that names one.
        Q_UNREACHABLE();
        static typename MemberOf<F>::type none{};
        return static_cast<std::conditional_t<std::is_const_v<Record>,
                                              const typename MemberOf<F>::type &,
                                              typename MemberOf<F>::type &>>(none);
    } else if constexpr (std::is_const_v<Record>) {
        return (NestedOf<Plain>::read(record).*field);
    } else {
        return (NestedOf<Plain>::edit(record).*field);
    }
}

template <typename T, typename Variant> struct IsAlternative;
template <typename T, typename... Types>
struct IsAlternative<T, std::variant<Types...>>
    : std::bool_constant<(std::is_same_v<T, Types> || ...)>
{
};

// The field a key names, of type T.
template <typename T, typename Record>
std::conditional_t<std::is_const_v<Record>, const T &, T &>
fieldOf(Record &record, const FormFileKey<std::remove_const_t<Record>> &key)
{
    using Plain = std::remove_const_t<Record>;
    using Nested = typename NestedOf<Plain>::type;
    if constexpr (IsAlternative<T Nested::*, typename FormFileKey<Plain>::Field>::value) {
        if (const auto *nested = std::get_if<T Nested::*>(&key.field))
            return member(record, *nested);
    }
    return member(record, std::get<T Plain::*>(key.field));
}

QString elementPlace(qsizetype index)
{
    return u"element %1"_s.arg(index + 1);
}

// Where an object sits in the file, for the messages: nowhere (the top), a named place, or
// an element's position. The text is made only for a message.
struct Place
{
    QString name;
    qsizetype element = -1;

    QString prefix() const
    {
        if (element >= 0)
            return elementPlace(element) + u": "_s;
        return name.isEmpty() ? QString() : name + u": "_s;
    }
};

QString quoted(std::string_view key)
{
    return u'"' + QString::fromUtf8(key.data(), qsizetype(key.size())) + u'"';
}

std::string_view view(QLatin1StringView name)
{
    return std::string_view(name.data(), std::size_t(name.size()));
}

// What one pass over a text's UTF-8 bytes tells: whether they are all ASCII, and whether
// the text may hold a line break or a control character: only a byte below 0x20, DEL, or
// the first byte of U+0080 to U+009F (C2) or of U+2028 and U+2029 (E2) starts one. Most
// texts are neither, and skip the checks of each character. The bytes are taken eight at a
// time, and the few after the last eight one by one.
struct TextScan
{
    bool ascii = true;
    bool mayBreakOrControl = false;
};

TextScan scanned(std::string_view text)
{
    using Bytes = std::uint8_t __attribute__((vector_size(8)));
    Bytes high{}, may{};
    std::size_t i = 0;
    for (; text.size() - i >= 8; i += 8) {
        Bytes v;
        std::memcpy(&v, text.data() + i, sizeof v);
        high |= v;
        may |= Bytes((v < 0x20) | (v == 0x7F) | (v == 0xC2) | (v == 0xE2));
    }
    std::uint64_t highBits = 0, mayBits = 0;
    std::memcpy(&highBits, &high, sizeof highBits);
    std::memcpy(&mayBits, &may, sizeof mayBits);
    bool ascii = (highBits & 0x8080808080808080) == 0, mayBreak = mayBits != 0;
    for (; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        ascii &= byte < 0x80;
        mayBreak |= (byte < 0x20) | (byte == 0x7F) | (byte == 0xC2) | (byte == 0xE2);
    }
    return {ascii, mayBreak};
}

// A text as it stands; QString::fromUtf8 would drop a U+FEFF at its start. ASCII, which
// most texts are, is decoded without the UTF-8 decoder.
QString decodedText(std::string_view text, bool ascii)
{
    if (ascii)
        return QString::fromLatin1(text.data(), qsizetype(text.size()));
    if (!text.starts_with("\xEF\xBB\xBF"))
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(text.data(), qsizetype(text.size())));
}

namespace json = simdjson::ondemand;

// A number that is whole and within bounds (12 and 12.0 are the same number).
std::optional<qint64> wholeNumber(json::number number, qint64 smallest, qint64 largest)
{
    switch (number.get_number_type()) {
    case simdjson::ondemand::number_type::signed_integer: {
        const qint64 whole = number.get_int64();
        if (whole >= smallest && whole <= largest)
            return whole;
        return std::nullopt;
    }
    case simdjson::ondemand::number_type::floating_point_number: {
        const double value = number.get_double();
        if (std::isfinite(value) && value == std::trunc(value) && value >= double(smallest) &&
            value <= double(largest))
            return qint64(value);
        return std::nullopt;
    }
    default: // past the signed 64-bit integers
        return std::nullopt;
    }
}

// Reads a form file's JSON, as the parser goes, into the form, collecting a message for
// every value that is missing, of the wrong type or out of bounds, and for every unknown or
// repeated key. The parser checks each value as it is read, so that a form that reads was
// read to its last byte; a value that need not be read (when there are messages anyway) is
// skipped unchecked, and where the parser stops, the reading is broken.
class FormReader
{
public:
    explicit FormReader(QStringList &errors) : errors_(errors) {}

    bool broken() const { return broken_; }

    void readForm(json::object top, Form &form) { readObject(top, topKeys, {}, form, errors_); }

private:
    // The messages come in the table's order, each object's unknown and repeated keys first.
    template <typename Record, std::size_t N>
    void readObject(json::object object, const FormFileKey<Record> (&keys)[N],
                    const Place &place, Record &record, QStringList &out)
    {
        static_assert(N <= 32);
        std::array<QStringList, N> messages;
        std::uint32_t found = 0, repeated = 0;
        std::vector<std::string_view> unknown, repeatedUnknown;
        std::size_t expected = 0; // the keys mostly come in the table's order
        for (auto result : object) {
            json::field field;
            if (std::move(result).get(field))
                return stop();
            // A key is compared as written; only one that is not a known key as written is
            // unescaped, and compared again.
            const json::raw_json_string written = field.key();
            std::string_view name;
            std::size_t i = expected < N && written.unsafe_is_equal(view(keys[expected].name))
                                ? expected
                                : indexOf(keys, [&](std::string_view key) {
                                      return written.unsafe_is_equal(key);
                                  });
            if (i == N) {
                if (field.unescaped_key().get(name))
                    return stop();
                i = indexOf(keys, [&](std::string_view key) { return key == name; });
            }
            expected = i + 1;
            if (i == N) {
                if (std::find(unknown.begin(), unknown.end(), name) == unknown.end())
                    unknown.push_back(name);
                else if (std::find(repeatedUnknown.begin(), repeatedUnknown.end(), name) ==
                         repeatedUnknown.end())
                    repeatedUnknown.push_back(name);
                continue;
            }
            const std::uint32_t bit = std::uint32_t(1) << i;
            if (found & bit) {
                repeated |= bit;
                continue;
            }
            found |= bit;
            readValue(field.value(), keys[i], place, record, messages[i]);
            if (broken_)
                return;
        }
        if (!unknown.empty()) {
            QStringList names;
            for (const std::string_view key : unknown)
                names.append(quoted(key));
            out.append(place.prefix() + (names.size() == 1 ? u"unknown key "_s + names.constFirst()
                                                           : u"unknown keys "_s + names.join(u", "_s)));
        }
        for (std::size_t i = 0; i < N; ++i) {
            if (repeated & (std::uint32_t(1) << i))
                out.append(place.prefix() + quoted(view(keys[i].name)) +
                           u" appears more than once"_s);
        }
        for (const std::string_view key : repeatedUnknown)
            out.append(place.prefix() + quoted(key) + u" appears more than once"_s);
        for (std::size_t i = 0; i < N; ++i) {
            if (!(found & (std::uint32_t(1) << i)) && keys[i].presence == Presence::Required)
                out.append(message(place, keys[i].name, u" is missing"_s));
            else
                out += messages[i];
        }
    }

    template <typename Record, std::size_t N, typename Matches>
    static std::size_t indexOf(const FormFileKey<Record> (&keys)[N], Matches &&matches)
    {
        std::size_t i = 0;
        while (i < N && !matches(view(keys[i].name)))
            ++i;
        return i;
    }

    // A string value. One without escapes is taken as it stands in the file, which the
    // parser has checked for valid UTF-8 and raw control characters already.
    bool string(json::value &value, std::string_view &text)
    {
        std::string_view token = value.raw_json_token(); // with the white space after it
        while (!token.empty() && (token.back() == ' ' || token.back() == '\n' ||
                                  token.back() == '\r' || token.back() == '\t'))
            token.remove_suffix(1);
        if (token.size() >= 2 && token.back() == '"' &&
            token.find('\\') == std::string_view::npos) {
            json::raw_json_string raw;
            if (value.get_raw_json_string().get(raw))
                return false;
            text = token.substr(1, token.size() - 2);
            return true;
        }
        return !value.get_string().get(text);
    }

    // A single-line string without control characters into `target`, or a message.
    template <typename Fail> void readText(json::value &value, QString &target, Fail &&fail)
    {
        std::string_view text;
        if (!string(value, text))
            return stop();
        if (std::optional<QString> read = singleLine(text, fail))
            target = std::move(*read);
    }

    template <typename Record>
    void readValue(json::value value, const FormFileKey<Record> &key, const Place &place,
                   Record &record, QStringList &out)
    {
        json::json_type type;
        if (value.type().get(type))
            return stop();
        const auto fail = [&](const QString &what) { out.append(message(place, key.name, what)); };
        switch (key.type) {
        case KeyType::Text: {
            if (type != json::json_type::string)
                return fail(u" must be a string"_s);
            readText(value, fieldOf<QString>(record, key), fail);
            return;
        }
        case KeyType::TextList: {
            json::array array;
            if (type != json::json_type::array || value.get_array().get(array))
                return type == json::json_type::array ? stop() : fail(u" must be an array of strings"_s);
            QStringList &list = fieldOf<QStringList>(record, key);
            bool strings = true;
            for (auto result : array) {
                json::value item;
                json::json_type itemType;
                if (std::move(result).get(item) || item.type().get(itemType))
                    return stop();
                if (itemType != json::json_type::string) {
                    strings = false; // the parser skips the value it was not asked for
                    continue;
                }
                QString text;
                bool kept = true;
                readText(item, text, [&](const QString &what) {
                    kept = false;
                    fail(u": every entry"_s + what);
                });
                if (broken_)
                    return;
                if (kept)
                    list.append(std::move(text));
            }
            if (!strings)
                fail(u" must be an array of strings"_s);
            return;
        }
        case KeyType::Bound: {
            Bound &bound = fieldOf<Bound>(record, key);
            if (type == json::json_type::string) {
                readText(value, bound.text, fail);
                return;
            }
            if (type != json::json_type::number)
                return fail(u" must be a number or a date"_s);
            json::number number;
            if (value.get_number().get(number))
                return stop();
            switch (number.get_number_type()) {
            case json::number_type::signed_integer:
                bound.text = QString::number(number.get_int64());
                break;
            case json::number_type::floating_point_number:
                if (!std::isfinite(number.get_double()))
                    return fail(u" must be a number or a date"_s);
                bound.text =
                    QString::number(number.get_double(), 'g', QLocale::FloatingPointShortest);
                break;
            default: // past the signed 64-bit integers
                return fail(u" must be a number or a date"_s);
            }
            bound.isNumber = true;
            return;
        }
        case KeyType::Texts: {
            json::object object;
            if (type != json::json_type::object)
                return fail(u" must be an object from a text's key to its text"_s);
            if (value.get_object().get(object))
                return stop();
            readTexts(object, fieldOf<QMap<QString, QString>>(record, key),
                      place, out);
            return;
        }
        case KeyType::Whole: {
            const auto bounds = [&] {
                return u" must be a whole number from %1 to %2"_s.arg(key.smallest).arg(key.largest);
            };
            if (type != json::json_type::number)
                return fail(bounds());
            json::number number;
            if (value.get_number().get(number))
                return stop();
            const std::optional<qint64> whole = wholeNumber(number, key.smallest, key.largest);
            if (!whole)
                return fail(bounds());
            std::visit(
                [&](auto field) {
                    if constexpr (!std::is_same_v<decltype(field), std::monostate>) {
                        using Target = std::remove_reference_t<decltype(member(record, field))>;
                        if constexpr ((std::is_arithmetic_v<Target> &&
                                       !std::is_same_v<Target, bool>) ||
                                      std::is_enum_v<Target>)
                            member(record, field) = static_cast<Target>(*whole);
                    }
                },
                key.field);
            return;
        }
        case KeyType::Flag: {
            bool &target = fieldOf<bool>(record, key);
            if (type == json::json_type::boolean) {
                if (value.get_bool().get(target))
                    return stop();
                return;
            }
            if (type == json::json_type::number) {
                json::number number;
                if (value.get_number().get(number))
                    return stop();
                if (const std::optional<qint64> whole = wholeNumber(number, 0, 1)) {
                    target = *whole == 1;
                    return;
                }
            }
            return fail(u" must be 0, 1, false or true"_s);
        }
        case KeyType::PageStyle: {
            if (type == json::json_type::string) {
                std::string_view text;
                if (!string(value, text))
                    return stop();
                for (std::size_t i = 0; i < std::size(pageStyleNames); ++i) {
                    if (text == view(pageStyleNames[i])) {
                        fieldOf<int>(record, key) = int(i);
                        return;
                    }
                }
            }
            QStringList names;
            for (const QLatin1StringView name : pageStyleNames)
                names.append(u'"' + name + u'"');
            return fail(u" must be "_s + names.join(u" or "_s));
        }
        case KeyType::Elements:
            if constexpr (std::is_same_v<Record, Form>) {
                if (type != json::json_type::array)
                    return out.append(u"\"elements\" must be an array"_s);
                readElements(value, record.elements, out);
            }
            return;
        case KeyType::Settings:
            if constexpr (std::is_same_v<Record, Form>) {
                json::object settings;
                if (type != json::json_type::object)
                    return out.append(u"\"settings\" must be an object"_s);
                if (value.get_object().get(settings))
                    return stop();
                readObject(settings, settingsKeys, Place{u"settings"_s}, record.settings, out);
            }
            return;
        }
    }

    // A text as it stands in the file, unless it is not a single line without control
    // characters; then `fail` is told why.
    template <typename Fail>
    static std::optional<QString> singleLine(std::string_view text, Fail &&fail)
    {
        const TextScan scan = scanned(text);
        QString read = decodedText(text, scan.ascii);
        if (scan.mayBreakOrControl && hasLineBreak(read))
            fail(u" must be a single line"_s);
        else if (scan.mayBreakOrControl && hasControlCharacter(read))
            fail(u" must not hold a control character"_s);
        else
            return read;
        return std::nullopt;
    }

    // The author's texts: each key one of the page's texts, once, with a text that is not
    // empty (an empty one would leave a button or a heading without words).
    void readTexts(json::object object, QMap<QString, QString> &texts, const Place &place,
                   QStringList &out)
    {
        const QString where = place.prefix() + u"\"texts\": "_s;
        QStringList unknown;
        for (auto result : object) {
            json::field field;
            std::string_view name;
            if (std::move(result).get(field) || field.unescaped_key().get(name))
                return stop();
            const QString key = decodedText(name, scanned(name).ascii);
            json::value value = field.value();
            json::json_type type;
            if (value.type().get(type))
                return stop();
            if (!pageTextNamed(key)) {
                if (!unknown.contains(quoted(name)))
                    unknown.append(quoted(name));
                continue;
            }
            const auto fail = [&](const QString &what) {
                out.append(where + u'"' + key + u'"' + what);
            };
            if (texts.contains(key)) {
                fail(u" appears more than once"_s);
                continue;
            }
            std::string_view text;
            if (type != json::json_type::string) {
                fail(u" must be a string"_s);
                continue;
            }
            if (!string(value, text))
                return stop();
            if (text.empty()) {
                fail(u" must not be empty: leave the key out for the language's own text"_s);
                continue;
            }
            if (std::optional<QString> read = singleLine(text, fail))
                texts.insert(key, std::move(*read));
        }
        if (!unknown.isEmpty()) {
            out.append(where + (unknown.size() == 1 ? u"unknown text key "_s : u"unknown text keys "_s) +
                       unknown.join(u", "_s) + u"; the keys are "_s + pageTextNameList());
        }
    }

    void readElements(json::value value, ElementList &elements, QStringList &out)
    {
        json::array array;
        std::size_t count = 0;
        if (value.get_array().get(array) || array.count_elements().get(count))
            return stop();
        elements.reserve(qsizetype(count));
        qsizetype i = 0;
        for (auto result : array) {
            json::value item;
            json::json_type type;
            if (std::move(result).get(item) || item.type().get(type))
                return stop();
            if (type != json::json_type::object) {
                out.append(elementPlace(i++) + u" must be an object"_s);
                continue;
            }
            json::object object;
            if (item.get_object().get(object))
                return stop();
            FormElement &added = elements.emplace_back();
            const qsizetype before = out.size();
            readObject(object, elementKeys, Place{{}, i}, added, out);
            if (broken_)
                return;
            added.tagName = normalizeTagName(added.tagName);
            // The kind's own settings are checked once the element reads. The list is const:
            // a loop over an empty one that is not would allocate it, for every element.
            if (out.size() == before) {
                const QStringList problems = elementSettingProblems(added);
                for (const QString &problem : problems)
                    out.append(elementPlace(i) + u": "_s + problem);
            }
            ++i;
        }
    }

    static QString message(const Place &place, QLatin1StringView key, const QString &what)
    {
        return place.prefix() + u'"' + key + u'"' + what;
    }

    void stop() { broken_ = true; }

    QStringList &errors_;
    bool broken_ = false;
};

} // namespace

FormFileReading readFormFile(const QByteArray &bytes)
{
    FormFileReading reading;
    QByteArrayView text = bytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);

    // The parser reads past the end, whatever the bytes there hold: a file read in pieces
    // leaves that room, and only otherwise are the bytes copied.
    const qsizetype room = bytes.capacity() - bytes.size();
    simdjson::padded_string copy;
    simdjson::padded_string_view padded;
    if (room >= qsizetype(simdjson::SIMDJSON_PADDING)) {
        padded = simdjson::padded_string_view(text.data(), std::size_t(text.size()),
                                              std::size_t(text.size() + room));
    } else {
        copy = simdjson::padded_string(text.data(), std::size_t(text.size()));
        padded = copy;
    }
    json::parser parser;
    json::document document;
    json::object top;
    FormReader reader(reading.errors);
    simdjson::error_code error = parser.iterate(padded).get(document);
    if (!error)
        error = document.get_object().get(top);
    if (error == simdjson::INCORRECT_TYPE) {
        reading.errors.append(u"the form file must hold a JSON object"_s);
        error = simdjson::SUCCESS;
    } else if (!error) {
        reader.readForm(top, reading.form);
        const char *after = nullptr;
        // Nothing but white space may follow the object.
        if (!reader.broken() && document.current_location().get(after) != simdjson::OUT_OF_BOUNDS)
            error = simdjson::TRAILING_CONTENT;
    }
    if (error || reader.broken() || !reading.ok()) {
        reading.form = Form();
        // Where the JSON is at fault that comes first, alone, with its place in the file: the
        // parser tells no position, a second reading finds it.
        if (const std::optional<JsonProblem> problem = findJsonProblem(bytes, RepeatedKeys::Allowed))
            reading.errors = {positionAt(bytes, problem->offset) + u": "_s + problem->what};
        else if (error || reader.broken())
            reading.errors = {u"the file is not JSON that can be read: "_s +
                              QString::fromUtf8(simdjson::error_message(error ? error : simdjson::TAPE_ERROR))};
    }
    return reading;
}

namespace {

// A JSON string literal for a text: quotes, backslashes and control characters escaped,
// everything else as it stands.
QString jsonString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += u"\\\""_s;
            break;
        case u'\\':
            out += u"\\\\"_s;
            break;
        case u'\b':
            out += u"\\b"_s;
            break;
        case u'\f':
            out += u"\\f"_s;
            break;
        case u'\n':
            out += u"\\n"_s;
            break;
        case u'\r':
            out += u"\\r"_s;
            break;
        case u'\t':
            out += u"\\t"_s;
            break;
        case 0xFEFF: // kept escaped, so that no reader's decoding takes it for a byte order mark
            out += u"\\ufeff"_s;
            break;
        default:
            if (c.unicode() < 0x20)
                out += u"\\u%1"_s.arg(int(c.unicode()), 4, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

// Writes an object's keys in the table's order, one per line at `indent`.
template <typename Record, std::size_t N>
void writeObject(QByteArray &out, const Record &record, const FormFileKey<Record> (&keys)[N],
                 qsizetype indent);

template <typename Record>
void writeValue(QByteArray &out, const Record &record, const FormFileKey<Record> &key,
                qsizetype indent)
{
    const auto whole = [&] {
        qint64 number = 0;
        std::visit(
            [&](auto field) {
                if constexpr (!std::is_same_v<decltype(field), std::monostate>) {
                    using Target = std::remove_cvref_t<decltype(member(record, field))>;
                    if constexpr (std::is_arithmetic_v<Target> || std::is_enum_v<Target>)
                        number = qint64(member(record, field));
                }
            },
            key.field);
        return number;
    };
    switch (key.type) {
    case KeyType::Text:
        out += jsonString(fieldOf<QString>(record, key)).toUtf8();
        return;
    case KeyType::TextList: {
        const QStringList &list = fieldOf<QStringList>(record, key);
        out += '[';
        for (qsizetype i = 0; i < list.size(); ++i)
            out += (i ? ", " : "") + jsonString(list.at(i)).toUtf8();
        out += ']';
        return;
    }
    case KeyType::Bound: {
        const Bound &bound = fieldOf<Bound>(record, key);
        // A number's text is the shortest that reads back as the number, and JSON's form.
        out += bound.isNumber ? bound.text.toUtf8() : jsonString(bound.text).toUtf8();
        return;
    }
    case KeyType::Whole:
        out += QByteArray::number(whole());
        return;
    case KeyType::Flag:
        out += fieldOf<bool>(record, key) ? "true" : "false";
        return;
    case KeyType::PageStyle: {
        const bool modern = fieldOf<int>(record, key) == modernPageStyle;
        out += '"' + QByteArray(pageStyleNames[modern ? 1 : 0].data()) + '"';
        return;
    }
    case KeyType::Elements:
        if constexpr (std::is_same_v<Record, Form>) {
            if (record.elements.isEmpty()) {
                out += "[]";
                return;
            }
            const QByteArray inner(indent + 4, ' ');
            out += "[\n";
            for (qsizetype i = 0; i < record.elements.size(); ++i) {
                out += inner;
                writeObject(out, record.elements.at(i), elementKeys, indent + 8);
                out += i + 1 < record.elements.size() ? ",\n" : "\n";
            }
            out += QByteArray(indent, ' ') + ']';
        }
        return;
    case KeyType::Settings:
        if constexpr (std::is_same_v<Record, Form>)
            writeObject(out, record.settings, settingsKeys, indent + 4);
        return;
    case KeyType::Texts: {
        // In the order of the page's texts, not of their keys' spelling.
        const QMap<QString, QString> &texts =
            fieldOf<QMap<QString, QString>>(record, key);
        const QByteArray inner(indent + 4, ' ');
        out += "{\n";
        bool first = true;
        for (const PageTextKey &text : pageTextKeys) {
            const auto own = texts.constFind(text.name);
            if (own == texts.constEnd())
                continue;
            out += first ? "" : ",\n";
            first = false;
            out += inner + jsonString(text.name).toUtf8() + ": " + jsonString(*own).toUtf8();
        }
        out += '\n' + QByteArray(indent, ' ') + '}';
        return;
    }
    }
}

// Whether a key left out of the file is written: not when it holds what it would read as.
template <typename Record>
bool isWritten(const Record &record, const FormFileKey<Record> &key)
{
    switch (key.presence) {
    case Presence::Required:
    case Presence::Optional:
        return true;
    case Presence::OptionalNonDefault:
        static const Record unset{};
        return std::visit(
            [&](auto field) {
                if constexpr (std::is_same_v<decltype(field), std::monostate>)
                    return true;
                else
                    return member(record, field) != member(std::as_const(unset), field);
            },
            key.field);
    }
    return true;
}

template <typename Record, std::size_t N>
void writeObject(QByteArray &out, const Record &record, const FormFileKey<Record> (&keys)[N],
                 qsizetype indent)
{
    out += "{\n";
    bool first = true;
    for (const FormFileKey<Record> &key : keys) {
        if (!isWritten(record, key))
            continue;
        if (!first)
            out += ",\n";
        first = false;
        out += QByteArray(indent, ' ') + '"' + key.name.data() + "\": ";
        writeValue(out, record, key, indent);
    }
    out += '\n' + QByteArray(indent - 4, ' ') + '}';
}

} // namespace

FormFileBytes readFormFileBytes(const QString &path)
{
    FormFileBytes read;
    BoundedRead bounded = readFileBounded(path, maxFormFileSize);
    if (bounded.status == BoundedRead::Status::TooLarge)
        read.failure = u"It is larger than the form file limit of %1 MiB."_s.arg(maxFormFileSize /
                                                                                 (1024 * 1024));
    else if (!bounded.ok())
        read.failure = bounded.reason;
    else
        read.bytes = std::move(bounded.data);
    return read;
}

FormFileReading readFormFileAt(const QString &path)
{
    const FormFileBytes read = readFormFileBytes(path);
    if (!read.failure.isEmpty()) {
        FormFileReading reading;
        reading.errors.append(u"Cannot read file \"%1\". %2"_s.arg(path, read.failure));
        return reading;
    }
    FormFileReading reading = readFormFile(read.bytes);
    for (QString &error : reading.errors)
        error.prepend(path + u": "_s);
    return reading;
}

QByteArray writeFormFile(const Form &form)
{
    QByteArray out;
    writeObject(out, form, topKeys, 4);
    out += '\n';
    return out;
}

QString formFileSizeProblem(qint64 size)
{
    if (size <= maxFormFileSize)
        return {};
    const qint64 mebibyte = 1024 * 1024;
    return u"It would take %1 MiB, more than the form file limit of %2 MiB, and would not "
           u"open again."_s.arg((size + mebibyte - 1) / mebibyte)
        .arg(maxFormFileSize / mebibyte);
}

QStringList checkForm(const Form &form)
{
    QStringList problems;
    const QString preconditions = checkPreconditions(form.formName, form.elements);
    if (!preconditions.isEmpty())
        problems.append(preconditions);
    for (qsizetype i = 0; i < form.elements.size(); ++i) {
        const FormElement &e = form.elements.at(i);
        // In a file the kind and the data type are always given, so always "selected".
        const QString check =
            checkElement(e.caption, e.tagName, int(e.kind), int(e.dataType), e.defaultValue);
        if (check.isEmpty())
            continue;
        for (const QString &line : check.split(u'\n'))
            problems.append(elementPlace(i) + u": "_s + line);
    }
    return problems;
}

} // namespace tarvel
