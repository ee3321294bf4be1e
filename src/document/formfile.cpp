#include "formfile.h"

#include "formfilekeys.h"
#include "jsonsyntax.h"

#include "io/boundedread.h"
#include "model/inputrules.h"

#include <QStringDecoder>

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarvel {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Where an object sits in the file, for the messages: nowhere (the top), a named place, or
// an element's position. The text is made only for a message.
struct Place
{
    QString name;
    qsizetype element = -1;

    QString prefix() const
    {
        if (element >= 0)
            return u"element %1: "_s.arg(element + 1);
        return name.isEmpty() ? QString() : name + u": "_s;
    }
};

QString elementPlace(qsizetype index)
{
    return u"element %1"_s.arg(index + 1);
}

QString quoted(std::string_view key)
{
    return u'"' + QString::fromUtf8(key.data(), qsizetype(key.size())) + u'"';
}

std::string_view view(QLatin1StringView name)
{
    return std::string_view(name.data(), std::size_t(name.size()));
}

// A text as it stands; QString::fromUtf8 would drop a U+FEFF at its start.
QString decodedText(std::string_view text)
{
    if (!text.starts_with("\xEF\xBB\xBF"))
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(text.data(), qsizetype(text.size())));
}

// A number that is whole and within bounds (12 and 12.0 are the same number).
std::optional<qint64> wholeNumber(element value, qint64 smallest, qint64 largest)
{
    switch (value.type()) {
    case element_type::INT64: {
        const qint64 number = value.get_int64().value_unsafe();
        if (number >= smallest && number <= largest)
            return number;
        return std::nullopt;
    }
    case element_type::DOUBLE: {
        const double number = value.get_double().value_unsafe();
        if (std::isfinite(number) && number == std::trunc(number) && number >= double(smallest) &&
            number <= double(largest))
            return qint64(number);
        return std::nullopt;
    }
    default: // past the 64-bit integers, or not a number
        return std::nullopt;
    }
}

// Reads the parsed document into the form, collecting a message for every value that is
// missing, of the wrong type or out of bounds, and for every unknown or repeated key.
class FormReader
{
public:
    explicit FormReader(QStringList &errors) : errors_(errors) {}

    void readForm(simdjson::dom::object top, Form &form) { readObject(top, topKeys, {}, form); }

private:
    // Each object's keys are taken in one pass; their values are then read in the table's
    // order, after the messages about unknown and repeated keys.
    template <typename Record, std::size_t N>
    void readObject(simdjson::dom::object object, const FormFileKey<Record> (&keys)[N],
                    const Place &place, Record &record)
    {
        static_assert(N <= 32);
        std::array<element, N> values;
        std::uint32_t found = 0, repeated = 0;
        std::vector<std::string_view> unknown, repeatedUnknown;
        for (const simdjson::dom::key_value_pair field : object) {
            const std::size_t i =
                std::size_t(std::find_if(std::begin(keys), std::end(keys),
                                         [&](const auto &key) { return view(key.name) == field.key; }) -
                            std::begin(keys));
            if (i < N) {
                const std::uint32_t bit = std::uint32_t(1) << i;
                repeated |= found & bit;
                found |= bit;
                if (!(repeated & bit))
                    values[i] = field.value;
            } else if (std::find(unknown.begin(), unknown.end(), field.key) == unknown.end()) {
                unknown.push_back(field.key);
            } else if (std::find(repeatedUnknown.begin(), repeatedUnknown.end(), field.key) ==
                       repeatedUnknown.end()) {
                repeatedUnknown.push_back(field.key);
            }
        }
        if (!unknown.empty()) {
            QStringList names;
            for (const std::string_view key : unknown)
                names.append(quoted(key));
            errors_.append(place.prefix() +
                           (names.size() == 1 ? u"unknown key "_s + names.constFirst()
                                              : u"unknown keys "_s + names.join(u", "_s)));
        }
        for (std::size_t i = 0; i < N; ++i) {
            if (repeated & (std::uint32_t(1) << i))
                errors_.append(place.prefix() + quoted(view(keys[i].name)) +
                               u" appears more than once"_s);
        }
        for (const std::string_view key : repeatedUnknown)
            errors_.append(place.prefix() + quoted(key) + u" appears more than once"_s);

        for (std::size_t i = 0; i < N; ++i) {
            const FormFileKey<Record> &key = keys[i];
            if (!(found & (std::uint32_t(1) << i))) {
                if (key.presence == Presence::Required)
                    fail(place, key.name, u" is missing"_s);
                continue;
            }
            readValue(values[i], key, place, record);
        }
    }

    template <typename Record>
    void readValue(element value, const FormFileKey<Record> &key, const Place &place,
                   Record &record)
    {
        switch (key.type) {
        case KeyType::Text: {
            std::string_view text;
            if (value.get_string().get(text)) {
                fail(place, key.name, u" must be a string"_s);
                return;
            }
            QString read = decodedText(text);
            if (hasLineBreak(read))
                fail(place, key.name, u" must be a single line"_s);
            else if (hasControlCharacter(read))
                fail(place, key.name, u" must not hold a control character"_s);
            else
                record.*std::get<QString Record::*>(key.field) = std::move(read);
            return;
        }
        case KeyType::Whole: {
            const std::optional<qint64> number = wholeNumber(value, key.smallest, key.largest);
            if (!number) {
                fail(place, key.name,
                     u" must be a whole number from %1 to %2"_s.arg(key.smallest).arg(key.largest));
                return;
            }
            std::visit(
                [&](auto field) {
                    if constexpr (!std::is_same_v<decltype(field), std::monostate>) {
                        using Target = std::remove_reference_t<decltype(record.*field)>;
                        if constexpr (!std::is_same_v<Target, QString> &&
                                      !std::is_same_v<Target, bool>)
                            record.*field = static_cast<Target>(*number);
                    }
                },
                key.field);
            return;
        }
        case KeyType::Flag: {
            bool flag = false;
            if (!value.get_bool().get(flag)) {
                record.*std::get<bool Record::*>(key.field) = flag;
                return;
            }
            if (const std::optional<qint64> number = wholeNumber(value, 0, 1)) {
                record.*std::get<bool Record::*>(key.field) = *number == 1;
                return;
            }
            fail(place, key.name, u" must be 0, 1, false or true"_s);
            return;
        }
        case KeyType::PageStyle: {
            std::string_view text;
            if (!value.get_string().get(text)) {
                for (std::size_t i = 0; i < std::size(pageStyleNames); ++i) {
                    if (text == view(pageStyleNames[i])) {
                        record.*std::get<int Record::*>(key.field) = int(i);
                        return;
                    }
                }
            }
            QStringList names;
            for (const QLatin1StringView name : pageStyleNames)
                names.append(u'"' + name + u'"');
            fail(place, key.name, u" must be "_s + names.join(u" or "_s));
            return;
        }
        case KeyType::Elements:
            if constexpr (std::is_same_v<Record, Form>)
                readElements(value, record.elements);
            return;
        case KeyType::Settings:
            if constexpr (std::is_same_v<Record, Form>) {
                simdjson::dom::object settings;
                if (value.get_object().get(settings))
                    errors_.append(u"\"settings\" must be an object"_s);
                else
                    readObject(settings, settingsKeys, Place{u"settings"_s}, record.settings);
            }
            return;
        }
    }

    void readElements(element value, ElementList &elements)
    {
        simdjson::dom::array array;
        if (value.get_array().get(array)) {
            errors_.append(u"\"elements\" must be an array"_s);
            return;
        }
        elements.reserve(qsizetype(array.size()));
        qsizetype i = 0;
        for (const element item : array) {
            simdjson::dom::object object;
            if (item.get_object().get(object)) {
                errors_.append(elementPlace(i) + u" must be an object"_s);
            } else {
                FormElement &added = elements.emplace_back();
                readObject(object, elementKeys, Place{{}, i}, added);
                added.tagName = normalizeTagName(added.tagName);
            }
            ++i;
        }
    }

    void fail(const Place &place, QLatin1StringView key, const QString &what)
    {
        errors_.append(place.prefix() + u'"' + key + u'"' + what);
    }

    QStringList &errors_;
};

// Reads a form file's bytes, and lets go of them (when it holds the last reference) as soon
// as they are parsed, before the form is put together.
FormFileReading readFormFileTaking(QByteArray bytes)
{
    FormFileReading reading;
    QByteArrayView json = bytes;
    if (json.startsWith("\xEF\xBB\xBF"))
        json = json.sliced(3);

    simdjson::dom::document document;
    simdjson::dom::element root;
    simdjson::error_code error;
    {
        // Parsed into a document of its own, the parser's working buffers go with it.
        simdjson::dom::parser parser;
        // The parser reads past the end, whatever the bytes there hold: a file read in pieces
        // leaves that room, and only otherwise are the bytes copied.
        const bool roomAfter =
            bytes.capacity() - bytes.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
        error = parser
                    .parse_into_document(document, json.data(), std::size_t(json.size()),
                                         !roomAfter)
                    .get(root);
    }
    if (error) {
        // The parser tells no position: a second reading finds it.
        if (const std::optional<JsonProblem> problem = findJsonProblem(bytes))
            reading.errors.append(positionAt(bytes, problem->offset) + u": "_s + problem->what);
        else
            reading.errors.append(u"the file is not JSON that can be read: "_s +
                                  QString::fromUtf8(simdjson::error_message(error)));
        return reading;
    }
    bytes = QByteArray();

    simdjson::dom::object top;
    if (root.get_object().get(top)) {
        reading.errors.append(u"the form file must hold a JSON object"_s);
        return reading;
    }
    FormReader(reading.errors).readForm(top, reading.form);
    if (!reading.ok())
        reading.form = Form();
    return reading;
}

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
                    using Target = std::remove_cvref_t<decltype(record.*field)>;
                    if constexpr (!std::is_same_v<Target, QString>)
                        number = qint64(record.*field);
                }
            },
            key.field);
        return number;
    };
    switch (key.type) {
    case KeyType::Text:
        out += jsonString(record.*std::get<QString Record::*>(key.field)).toUtf8();
        return;
    case KeyType::Whole:
        out += QByteArray::number(whole());
        return;
    case KeyType::Flag:
        out += record.*std::get<bool Record::*>(key.field) ? "true" : "false";
        return;
    case KeyType::PageStyle: {
        const bool modern = record.*std::get<int Record::*>(key.field) == modernPageStyle;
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
    }
}

template <typename Record, std::size_t N>
void writeObject(QByteArray &out, const Record &record, const FormFileKey<Record> (&keys)[N],
                 qsizetype indent)
{
    out += "{\n";
    bool first = true;
    for (const FormFileKey<Record> &key : keys) {
        if (key.presence == Presence::OptionalNonZero &&
            record.*std::get<int Record::*>(key.field) == 0)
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

FormFileReading readFormFile(const QByteArray &bytes)
{
    return readFormFileTaking(bytes);
}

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
    FormFileBytes read = readFormFileBytes(path);
    if (!read.failure.isEmpty()) {
        FormFileReading reading;
        reading.errors.append(u"Cannot read file \"%1\". %2"_s.arg(path, read.failure));
        return reading;
    }
    FormFileReading reading = readFormFileTaking(std::move(read.bytes));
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
