#include "settings/settingsstore.h"

#include "io/atomicfile.h"
#include "io/boundedread.h"
#include "model/inputrules.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarvel {
namespace {

// ---- The settings: each under its key in [data]. The keys are the file format; a fresh file
// lists them in this order.

using Field = std::variant<bool PageSettings::*, int PageSettings::*, QString PageSettings::*>;

struct SettingKey
{
    const char *name;
    Field field;
    const char16_t *label; // names the setting in a message
};

constexpr const char *sectionName = "data";

const SettingKey settingKeys[] = {
    {"grafika", &PageSettings::useCss, u"the simple graphics switch"}, // "graphics"
    {"color", &PageSettings::pageColor, u"the page color"},
    {"font", &PageSettings::fontName, u"the font name"},
    {"size", &PageSettings::fontSize, u"the font size"},
    {"align", &PageSettings::alignment, u"the alignment"},
    {"alert", &PageSettings::alertMode, u"the alert mode"},
    {"zavreni", &PageSettings::afterSubmit, u"the action after a submission"}, // "closing"
    {"submissions", &PageSettings::keepSubmissions, u"the keep submissions switch"},
    {"submissionsdsn", &PageSettings::submissionsDsn, u"the submissions data source"},
    {"submissionsFolder", &PageSettings::submissionsFolder, u"the submissions folder"},
    {"style", &PageSettings::pageStyle, u"the page style"}, // 0 classic, 1 modern
    {"mailTo", &PageSettings::mailTo, u"the mail recipient list"},
    {"mailFrom", &PageSettings::mailFrom, u"the mail sender"},
    {"mailSubject", &PageSettings::mailSubject, u"the mail subject"},
    {"mailVia", &PageSettings::mailVia, u"the mail route"},
    {"inboxPasswordHash", &PageSettings::inboxPasswordHash, u"the inbox password hash"},
    {"language", &PageSettings::language, u"the page language"},
};

// The recent forms' section and its keys, form1 for the most recent.
constexpr const char *recentSectionName = "recentforms";

QByteArray recentKey(int position)
{
    return "form" + QByteArray::number(position + 1);
}

// ---- The file as lines. Each line means something by itself: a section header, a key with
// its value, or nothing (blank, a comment, anything else). Reading and editing both go by
// this one reading, so an edit changes exactly the lines it means to.

bool isIniSpace(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView trimmedIni(QByteArrayView text)
{
    while (!text.isEmpty() && isIniSpace(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isIniSpace(text.back()))
        text.chop(1);
    return text;
}

// Section and key names match whatever the case of their ASCII letters.
bool sameName(QByteArrayView a, QByteArrayView b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// One line: its text and the line end after it ("\n", "\r\n", a lone "\r", or nothing on the
// last line), and what it means.
struct Line
{
    enum class Kind
    {
        Nothing,
        Section, // "[name]", anything after the "]" passed over; a "[" with no "]" is nothing
        Key,     // "name=value", neither name nor value with the blanks around it
    };
    QByteArray text;
    QByteArray end;
    Kind kind = Kind::Nothing;
    qsizetype nameStart = 0;
    qsizetype nameEnd = 0;
    qsizetype valueStart = 0; // for a key: just past its "="

    QByteArrayView name() const
    {
        return QByteArrayView(text).sliced(nameStart, nameEnd - nameStart);
    }
    QByteArrayView value() const { return trimmedIni(QByteArrayView(text).sliced(valueStart)); }
};

Line makeLine(QByteArray text, QByteArray end)
{
    Line line{std::move(text), std::move(end)};
    const QByteArrayView view(line.text);
    qsizetype first = 0;
    while (first < view.size() && isIniSpace(view[first]))
        ++first;
    if (first == view.size() || view[first] == ';' || view[first] == '#')
        return line;
    if (view[first] == '[') {
        const qsizetype close = view.indexOf(']', first);
        if (close < 0)
            return line;
        const QByteArrayView name = trimmedIni(view.sliced(first + 1, close - first - 1));
        line.kind = Line::Kind::Section;
        line.nameStart = name.data() - view.data();
        line.nameEnd = line.nameStart + name.size();
        return line;
    }
    const qsizetype equals = view.indexOf('=', first);
    if (equals < 0)
        return line;
    const QByteArrayView name = trimmedIni(view.sliced(first, equals - first));
    if (name.isEmpty())
        return line;
    line.kind = Line::Kind::Key;
    line.nameStart = name.data() - view.data();
    line.nameEnd = line.nameStart + name.size();
    line.valueStart = equals + 1;
    return line;
}

constexpr QByteArrayView utf8Signature = "\xEF\xBB\xBF";

struct IniText
{
    // The UTF-8 signatures before the first line (an editor may have added a second one);
    // written back as they were.
    QByteArray signature;
    std::vector<Line> lines;

    QByteArray bytes() const
    {
        QByteArray text = signature;
        for (const Line &line : lines)
            text += line.text + line.end;
        return text;
    }

    // The first value of each key of a section (lower-cased), wherever the section stands;
    // the section may stand more than once. The values point into the lines.
    std::map<QByteArray, QByteArrayView> values(QByteArrayView section) const
    {
        std::map<QByteArray, QByteArrayView> found;
        bool inSection = false;
        for (const Line &line : lines) {
            if (line.kind == Line::Kind::Section)
                inSection = sameName(line.name(), section);
            else if (inSection && line.kind == Line::Kind::Key)
                found.try_emplace(line.name().toByteArray().toLower(), line.value());
        }
        return found;
    }
};

IniText parseIni(QByteArrayView data)
{
    IniText ini;
    while (data.startsWith(utf8Signature)) {
        ini.signature += utf8Signature;
        data = data.sliced(utf8Signature.size());
    }
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype stop = start;
        while (stop < data.size() && data[stop] != '\n' && data[stop] != '\r')
            ++stop;
        qsizetype next = stop;
        if (next < data.size())
            next +=
                (data[next] == '\r' && next + 1 < data.size() && data[next + 1] == '\n') ? 2 : 1;
        ini.lines.push_back(makeLine(data.sliced(start, stop - start).toByteArray(),
                                     data.sliced(stop, next - stop).toByteArray()));
        start = next;
    }
    return ini;
}

// ---- The file's bytes, when it may be read as a settings file.

struct RawFile
{
    enum class State
    {
        Missing,
        Usable,
        Refused, // there is something, but not a settings file this program can keep
    };
    State state = State::Missing;
    QByteArray data;
    QString reason;
};

RawFile refused(const QString &reason)
{
    return {RawFile::State::Refused, {}, reason};
}

QString tooLarge()
{
    return u"it is larger than %1 bytes"_s.arg(maxSettingsFileSize);
}

RawFile readRawFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    // Anything but a regular file (a folder, a pipe, a device) could block or never end.
    if (!info.isFile())
        return refused(u"it is not a regular file"_s);

    BoundedRead read = readFileBounded(path, maxSettingsFileSize);
    if (read.status == BoundedRead::Status::TooLarge)
        return refused(tooLarge());
    if (!read.ok())
        return refused(read.reason);
    if (read.data.contains('\0'))
        return refused(u"it holds binary data"_s);
    return {RawFile::State::Usable, std::move(read.data), {}};
}

// ---- Values as the file stores them.

// A digit of the base, or nothing.
std::optional<int> digitValue(char c, int base)
{
    const std::optional<int> value = hexDigitValue(static_cast<unsigned char>(c));
    return value && *value < base ? value : std::nullopt;
}

// An integer as the settings file writes it: decimal, or hexadecimal after "$" or "0x",
// with an optional sign. Anything else is not a number.
std::optional<int> readInteger(QByteArrayView value)
{
    std::string_view text(value.data(), std::size_t(value.size()));
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with('$')) {
        base = 16;
        text.remove_prefix(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;

    qint64 magnitude = 0;
    for (const char c : text) {
        const std::optional<int> digit = digitValue(c, base);
        if (!digit)
            return std::nullopt;
        magnitude = magnitude * base + *digit;
        if (magnitude > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    const qint64 number = negative ? -magnitude : magnitude;
    if (number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

// Why a text would not read back as it is, or an empty text: a line break would start a line
// of the file, a control character is no author text (and NUL would make the file binary),
// an unpaired surrogate has no UTF-8 form, and the blanks around a value are not part of it.
QString unstorable(QStringView text)
{
    if (hasLineBreak(text))
        return u"holds a line break"_s;
    if (hasControlCharacter(text))
        return u"holds a control character"_s;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return u"holds an unpaired surrogate"_s;
    }
    if (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t' || text.back() == u' ' ||
                            text.back() == u'\t'))
        return u"begins or ends with a blank"_s;
    return {};
}

// A text as stored, decoded without dropping a U+FEFF at its start (as QString::fromUtf8
// would); none for a text this program would not have written.
std::optional<QString> readText(QByteArrayView value)
{
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = decode(value);
    if (!unstorable(text).isEmpty())
        return std::nullopt;
    return text;
}

// Each type of setting read from its stored text, leaving the value as it is (the default)
// where the text does not read, and written as its stored text.
void readInto(QByteArrayView value, bool &setting)
{
    if (const std::optional<int> number = readInteger(value))
        setting = *number != 0;
}
void readInto(QByteArrayView value, int &setting)
{
    setting = readInteger(value).value_or(setting);
}
void readInto(QByteArrayView value, QString &setting)
{
    setting = readText(value).value_or(setting);
}

QByteArray storedText(bool setting)
{
    return setting ? "1" : "0";
}
QByteArray storedText(int setting)
{
    return QByteArray::number(setting);
}
QByteArray storedText(const QString &setting)
{
    return setting.toUtf8();
}

// ---- Saving.

SettingsSaveResult failed(const QString &path, QString cause)
{
    if (!cause.endsWith(u'.'))
        cause += u'.';
    return {false, path + u": "_s + cause, cause};
}

// A file that is not written because its content could not be kept, or the settings not.
SettingsSaveResult leftAsItIs(const QString &path, const QString &why)
{
    return failed(path, u"It was left as it is: "_s + why);
}

// What a save changes: the keys of one section, each set to its value. Keys of that
// section not in the list stay, unless `othersGo` is set.
struct SectionChange
{
    const char *section;
    std::vector<std::pair<QByteArray, QByteArray>> keys; // key, value as stored
    bool othersGo = false;

    // The position of a key in the list, or -1.
    qsizetype find(QByteArrayView name) const
    {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (sameName(name, keys[i].first))
                return qsizetype(i);
        }
        return -1;
    }
};

// The file's lines with the change made: each key's first line, wherever it stands in a
// section of that name, gets the new value after the key as the file spells it, and the
// key's further lines go (as do the section's other keys where others go). A key the file
// lacks is added after the last key of the section's first occurrence, or with a new
// section at the end. Every other line stays byte for byte, with its line end; a new line
// takes the file's first line end. Since no line's meaning depends on another's but for the
// section it is in, every other key keeps its value.
std::vector<Line> withChange(const std::vector<Line> &lines, const SectionChange &change)
{
    QByteArray newLineEnd = "\n";
    for (const Line &line : lines) {
        if (!line.end.isEmpty()) {
            newLineEnd = line.end;
            break;
        }
    }

    std::vector<Line> result;
    result.reserve(lines.size() + change.keys.size() + 2);
    std::vector<bool> seen(change.keys.size(), false);
    bool inSection = false;
    bool inFirst = false;
    bool hadSection = false;
    std::optional<std::size_t> insertAfter; // in `result`
    for (const Line &line : lines) {
        if (line.kind == Line::Kind::Section) {
            inSection = sameName(line.name(), change.section);
            inFirst = inSection && !hadSection;
            hadSection = hadSection || inSection;
        }
        if (inSection && line.kind == Line::Kind::Key) {
            const qsizetype index = change.find(line.name());
            if (index < 0 && change.othersGo)
                continue;
            if (index >= 0) {
                if (seen[std::size_t(index)])
                    continue; // a repeated key: its first line holds the value
                seen[std::size_t(index)] = true;
                result.push_back(makeLine(line.text.first(line.valueStart) +
                                              change.keys[std::size_t(index)].second,
                                          line.end));
                if (inFirst)
                    insertAfter = result.size() - 1;
                continue;
            }
        }
        result.push_back(line);
        if (inFirst && line.kind != Line::Kind::Nothing)
            insertAfter = result.size() - 1;
    }

    std::vector<Line> missing;
    for (std::size_t i = 0; i < change.keys.size(); ++i) {
        if (!seen[i])
            missing.push_back(
                makeLine(change.keys[i].first + '=' + change.keys[i].second, newLineEnd));
    }
    if (missing.empty())
        return result;
    if (!insertAfter) {
        if (!result.empty()) {
            if (result.back().end.isEmpty())
                result.back().end = newLineEnd;
            if (!trimmedIni(result.back().text).isEmpty())
                result.push_back({{}, newLineEnd});
        }
        result.push_back(makeLine(QByteArray("[") + change.section + "]", newLineEnd));
        insertAfter = result.size() - 1;
    }
    if (result[*insertAfter].end.isEmpty())
        result[*insertAfter].end = newLineEnd;
    result.insert(result.begin() + std::ptrdiff_t(*insertAfter + 1), missing.begin(),
                  missing.end());
    return result;
}

// Replaces the file in one atomic step with the change made in it. Everything else is
// kept byte for byte: other sections, keys, comments, the signature and the line ends.
// A file that would pass the size limit is not written: no load would read it again.
SettingsSaveResult rewriteSettingsFile(const QString &path, const SectionChange &change)
{
    // The file is read again now, so that what others changed in it since start-up stays.
    const RawFile raw = readRawFile(path);
    if (raw.state == RawFile::State::Refused)
        return leftAsItIs(path, raw.reason);

    IniText ini = parseIni(raw.data);
    ini.lines = withChange(ini.lines, change);
    const QByteArray text = ini.bytes();
    if (text.size() > maxSettingsFileSize)
        return leftAsItIs(path, u"with the settings written into it, "_s + tooLarge());

    QDir().mkpath(QFileInfo(path).absolutePath());
    if (const QString reason = writeFileAtomically(path, text); !reason.isEmpty())
        return failed(path, reason);
    return {true, {}, {}};
}

// The file's lines, or none when the file is missing or not read.
std::optional<IniText> readIni(const QString &path)
{
    const RawFile raw = readRawFile(path);
    if (raw.state != RawFile::State::Usable)
        return std::nullopt;
    return parseIni(raw.data);
}

} // namespace

QString settingsFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(u"tarvel.ini"_s);
}

PageSettings loadSettings(const QString &path)
{
    PageSettings settings;
    const std::optional<IniText> ini = readIni(path);
    if (!ini)
        return settings;
    const std::map<QByteArray, QByteArrayView> values = ini->values(sectionName);
    for (const SettingKey &key : settingKeys) {
        const auto value = values.find(QByteArray(key.name).toLower());
        if (value != values.end())
            std::visit([&](auto field) { readInto(value->second, settings.*field); }, key.field);
    }
    return settings;
}

SettingsSaveResult saveSettings(const QString &path, const PageSettings &settings)
{
    SectionChange change{sectionName, {}, false};
    for (const SettingKey &key : settingKeys) {
        if (const auto *text = std::get_if<QString PageSettings::*>(&key.field)) {
            if (const QString why = unstorable(settings.**text); !why.isEmpty())
                return leftAsItIs(path, QString::fromUtf16(key.label) + u' ' + why);
        }
        change.keys.emplace_back(
            key.name,
            std::visit([&](auto field) { return storedText(settings.*field); }, key.field));
    }
    return rewriteSettingsFile(path, change);
}

QStringList loadRecentForms(const QString &path)
{
    const std::optional<IniText> ini = readIni(path);
    if (!ini)
        return {};
    const std::map<QByteArray, QByteArrayView> values = ini->values(recentSectionName);
    QStringList forms;
    for (int position = 0; position < maxRecentForms; ++position) {
        const auto value = values.find(recentKey(position));
        if (value == values.end())
            continue;
        const QString form = readText(value->second).value_or(QString());
        if (!form.isEmpty() && !forms.contains(form))
            forms.append(form);
    }
    return forms;
}

SettingsSaveResult saveRecentForms(const QString &path, const QStringList &forms)
{
    // The section keeps its place; its old keys go, whatever their names.
    SectionChange change{recentSectionName, {}, true};
    int position = 0;
    for (const QString &form : forms) {
        if (position == maxRecentForms || !unstorable(form).isEmpty())
            continue;
        change.keys.emplace_back(recentKey(position++), form.toUtf8());
    }
    return rewriteSettingsFile(path, change);
}

} // namespace tarvel
