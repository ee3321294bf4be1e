#include "formfile.h"

#include "formfilereaders.h"

#include "io/boundedread.h"
#include "model/inputrules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <optional>
#include <span>
#include <utility>

using namespace Qt::StringLiterals;

namespace tarvel {

namespace {

// The 1-based line and column of a byte offset; a column counts characters, not bytes.
QString positionAt(const QByteArray &bytes, qsizetype offset)
{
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

QString quoted(const QString &key)
{
    return u'"' + key + u'"';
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
            return u"element %1: "_s.arg(element + 1);
        return name.isEmpty() ? QString() : name + u": "_s;
    }
};

using KnownKeys = std::span<const QLatin1StringView>;

constexpr QLatin1StringView topKeys[] = {"formName"_L1, "elements"_L1, "settings"_L1};
constexpr QLatin1StringView elementKeys[] = {"caption"_L1,  "tagName"_L1,      "kind"_L1,
                                             "dataType"_L1, "defaultValue"_L1, "required"_L1, "maxLength"_L1};
constexpr QLatin1StringView settingsKeys[] = {
    "useCss"_L1,    "pageColor"_L1,   "fontName"_L1,        "fontSize"_L1,       "alignment"_L1,
    "alertMode"_L1, "afterSubmit"_L1, "keepSubmissions"_L1, "submissionsDsn"_L1, "submissionsFolder"_L1, "pageStyle"_L1};

// Reads the values of one JSON object into plain fields, collecting a message for every
// value that is missing, of the wrong type or out of bounds, and for every unknown key.
// Each known key is looked up once; the keys are listed only when some are unknown.
class ObjectReader
{
public:
    ObjectReader(const QJsonObject &object, Place place, KnownKeys known, QStringList &errors)
        : object_(object), place_(place), known_(known), errors_(errors), firstError_(errors.size())
    {
    }

    // Call after every key was read: the message about unknown keys comes before the
    // object's other messages.
    void rejectUnknownKeys()
    {
        if (found_ == object_.size())
            return;
        QStringList unknown;
        for (const QString &key : object_.keys()) {
            if (std::find(known_.begin(), known_.end(), key) == known_.end())
                unknown.append(quoted(key));
        }
        const QString what = unknown.size() == 1 ? u"unknown key "_s + unknown.constFirst()
                                                 : u"unknown keys "_s + unknown.join(u", "_s);
        errors_.insert(firstError_, place_.prefix() + what);
    }

    // One of a few names, read as its position in the list.
    template <std::size_t N>
    void oneOf(QLatin1StringView key, int &target, const QLatin1StringView (&names)[N],
               bool mayBeAbsent = false)
    {
        const std::optional<QJsonValueConstRef> value = find(key, mayBeAbsent);
        if (!value)
            return;
        for (std::size_t i = 0; i < N; ++i) {
            if (value->isString() && value->toString() == names[i]) {
                target = int(i);
                return;
            }
        }
        QStringList quotedNames;
        for (const QLatin1StringView name : names)
            quotedNames.append(quoted(name));
        fail(key, u" must be "_s + quotedNames.join(u" or "_s));
    }

    // The value of a key, undefined when it is absent.
    QJsonValue value(QLatin1StringView key)
    {
        const std::optional<QJsonValueConstRef> found = find(key, true);
        return found ? QJsonValue(*found) : QJsonValue(QJsonValue::Undefined);
    }

    void text(QLatin1StringView key, QString &target, bool mayBeAbsent = false)
    {
        const std::optional<QJsonValueConstRef> value = find(key, mayBeAbsent);
        if (!value)
            return;
        if (!value->isString()) {
            fail(key, u" must be a string"_s);
            return;
        }
        QString read = value->toString();
        if (hasLineBreak(read)) {
            fail(key, u" must be a single line"_s);
            return;
        }
        if (hasControlCharacter(read)) {
            fail(key, u" must not hold a control character"_s);
            return;
        }
        if (!read.isValidUtf16()) { // an unpaired \uD800-\uDFFF escape
            fail(key, u" must be valid Unicode text"_s);
            return;
        }
        target = std::move(read);
    }

    template <typename Whole>
    void whole(QLatin1StringView key, Whole &target, qint64 smallest, qint64 largest,
               bool mayBeAbsent = false)
    {
        const std::optional<QJsonValueConstRef> value = find(key, mayBeAbsent);
        if (!value)
            return;
        const double number = value->toDouble();
        if (!value->isDouble() || !std::isfinite(number) || number != std::trunc(number) ||
            number < double(smallest) || number > double(largest)) {
            fail(key, u" must be a whole number from %1 to %2"_s.arg(smallest).arg(largest));
            return;
        }
        target = static_cast<Whole>(qint64(number));
    }

    // A yes/no value: false or true, or 0 or 1.
    template <typename Flag>
    void flag(QLatin1StringView key, Flag &target, bool mayBeAbsent = false)
    {
        const std::optional<QJsonValueConstRef> value = find(key, mayBeAbsent);
        if (!value)
            return;
        if (value->isBool()) {
            target = value->toBool();
            return;
        }
        const double number = value->toDouble(-1);
        if (value->isDouble() && (number == 0 || number == 1)) {
            target = number == 1;
            return;
        }
        fail(key, u" must be 0, 1, false or true"_s);
    }

private:
    // The value in place, not copied out; nothing when the key is absent.
    std::optional<QJsonValueConstRef> find(QLatin1StringView key, bool mayBeAbsent)
    {
        const auto found = object_.constFind(key);
        if (found == object_.constEnd()) {
            if (!mayBeAbsent)
                fail(key, u" is missing"_s);
            return std::nullopt;
        }
        ++found_;
        return *found;
    }

    void fail(QLatin1StringView key, const QString &what)
    {
        errors_.append(place_.prefix() + u'"' + key + u'"' + what);
    }

    const QJsonObject &object_;
    Place place_;
    KnownKeys known_;
    QStringList &errors_;
    qsizetype firstError_;
    qsizetype found_ = 0;
};

QString elementPlace(qsizetype index)
{
    return u"element %1"_s.arg(index + 1);
}

FormElement readElement(const QJsonObject &object, qsizetype index, QStringList &errors)
{
    ObjectReader reader(object, Place{{}, index}, elementKeys, errors);
    FormElement element;
    reader.text("caption"_L1, element.caption);
    reader.text("tagName"_L1, element.tagName);
    reader.whole("kind"_L1, element.kind, 0, 255);
    reader.whole("dataType"_L1, element.dataType, 0, 255);
    reader.text("defaultValue"_L1, element.defaultValue, true);
    reader.flag("required"_L1, element.required);
    reader.whole("maxLength"_L1, element.maxLength, 1, largestMaxLength, true);
    reader.rejectUnknownKeys();
    element.tagName = normalizeTagName(element.tagName);
    return element;
}

PageSettings readSettings(const QJsonObject &object, QStringList &errors)
{
    ObjectReader reader(object, Place{u"settings"_s}, settingsKeys, errors);
    PageSettings settings;
    constexpr bool mayBeAbsent = true;
    reader.flag("useCss"_L1, settings.useCss, mayBeAbsent);
    reader.text("pageColor"_L1, settings.pageColor, mayBeAbsent);
    reader.text("fontName"_L1, settings.fontName, mayBeAbsent);
    reader.whole("fontSize"_L1, settings.fontSize, INT_MIN, INT_MAX, mayBeAbsent);
    // -1 is "no entry selected"; the largest is the last entry of the settings window's list.
    reader.whole("alignment"_L1, settings.alignment, -1, 2, mayBeAbsent);
    reader.whole("alertMode"_L1, settings.alertMode, -1, 1, mayBeAbsent);
    reader.whole("afterSubmit"_L1, settings.afterSubmit, -1, 1, mayBeAbsent);
    reader.flag("keepSubmissions"_L1, settings.keepSubmissions, mayBeAbsent);
    reader.text("submissionsDsn"_L1, settings.submissionsDsn, mayBeAbsent);
    reader.text("submissionsFolder"_L1, settings.submissionsFolder, mayBeAbsent);
    reader.oneOf("pageStyle"_L1, settings.pageStyle, pageStyleNames, mayBeAbsent);
    reader.rejectUnknownKeys();
    return settings;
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
        case 0xFEFF: // a reader's UTF-8 decoding would drop it at a value's start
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

QString jsonFlag(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

} // namespace

FormFileReading readFormFile(const QByteArray &bytes)
{
    if (std::optional<Form> form = readFormFileQuickly(bytes))
        return {std::move(*form), {}};
    return readFormFileThoroughly(bytes);
}

FormFileReading readFormFileThoroughly(const QByteArray &bytes)
{
    FormFileReading reading;
    QStringList &errors = reading.errors;

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const QString what = parseError.error == QJsonParseError::IllegalUTF8String
                                 ? u"the text is not valid UTF-8"_s
                                 : parseError.errorString();
        errors.append(positionAt(bytes, parseError.offset) + u": "_s + what);
        return reading;
    }
    if (!document.isObject()) {
        errors.append(u"the form file must hold a JSON object"_s);
        return reading;
    }

    const QJsonObject top = document.object();
    ObjectReader reader(top, Place{}, topKeys, errors);
    reader.text("formName"_L1, reading.form.formName);

    const QJsonValue elements = reader.value("elements"_L1);
    if (elements.isUndefined()) {
        errors.append(u"\"elements\" is missing"_s);
    } else if (!elements.isArray()) {
        errors.append(u"\"elements\" must be an array"_s);
    } else {
        const QJsonArray array = elements.toArray();
        reading.form.elements.reserve(array.size());
        qsizetype i = 0;
        for (auto it = array.constBegin(); it != array.constEnd(); ++it, ++i) {
            const QJsonValueConstRef value = *it;
            if (!value.isObject()) {
                errors.append(elementPlace(i) + u" must be an object"_s);
                continue;
            }
            reading.form.elements.append(readElement(value.toObject(), i, errors));
        }
    }

    const QJsonValue settings = reader.value("settings"_L1);
    if (!settings.isUndefined()) {
        if (settings.isObject())
            reading.form.settings = readSettings(settings.toObject(), errors);
        else
            errors.append(u"\"settings\" must be an object"_s);
    }
    reader.rejectUnknownKeys();

    if (!reading.ok())
        reading.form = Form();
    return reading;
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
    QString out;
    out += u"{\n"_s;
    out += u"    \"formName\": "_s + jsonString(form.formName) + u",\n"_s;
    if (form.elements.isEmpty()) {
        out += u"    \"elements\": [],\n"_s;
    } else {
        out += u"    \"elements\": [\n"_s;
        for (qsizetype i = 0; i < form.elements.size(); ++i) {
            const FormElement &e = form.elements.at(i);
            out += u"        {\n"_s;
            out += u"            \"caption\": "_s + jsonString(e.caption) + u",\n"_s;
            out += u"            \"tagName\": "_s + jsonString(e.tagName) + u",\n"_s;
            out += u"            \"kind\": %1,\n"_s.arg(int(e.kind));
            out += u"            \"dataType\": %1,\n"_s.arg(int(e.dataType));
            out += u"            \"defaultValue\": "_s + jsonString(e.defaultValue) + u",\n"_s;
            out += u"            \"required\": "_s + jsonFlag(e.required) + u'\n';
            out += i + 1 < form.elements.size() ? u"        },\n"_s : u"        }\n"_s;
        }
        out += u"    ],\n"_s;
    }
    const PageSettings &s = form.settings;
    out += u"    \"settings\": {\n"_s;
    out += u"        \"useCss\": "_s + jsonFlag(s.useCss) + u",\n"_s;
    out += u"        \"pageColor\": "_s + jsonString(s.pageColor) + u",\n"_s;
    out += u"        \"fontName\": "_s + jsonString(s.fontName) + u",\n"_s;
    out += u"        \"fontSize\": %1,\n"_s.arg(s.fontSize);
    out += u"        \"alignment\": %1,\n"_s.arg(s.alignment);
    out += u"        \"alertMode\": %1,\n"_s.arg(s.alertMode);
    out += u"        \"afterSubmit\": %1,\n"_s.arg(s.afterSubmit);
    out += u"        \"keepSubmissions\": "_s + jsonFlag(s.keepSubmissions) + u",\n"_s;
    out += u"        \"submissionsDsn\": "_s + jsonString(s.submissionsDsn) + u",\n"_s;
    // A style the file cannot name (none selected) is written as the default, classic.
    const bool modern = s.pageStyle == modernPageStyle;
    out += u"        \"pageStyle\": \""_s + pageStyleNames[modern ? 1 : 0] + u"\"\n"_s;
    out += u"    }\n"_s;
    out += u"}\n"_s;
    return out.toUtf8();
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
