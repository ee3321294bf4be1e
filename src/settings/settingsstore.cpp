#include "settings/settingsstore.h"

#include "io/atomicfile.h"
#include "io/boundedread.h"
#include "model/inputrules.h"

#ifndef SI_NO_CONVERSION
#define SI_NO_CONVERSION
#endif
// The INI class is compiled here from its header, not taken from the shared library, which
// would be one more library for every start of the program to load.
#ifndef SI_IMPLEMENTATION
#define SI_IMPLEMENTATION
#endif
#include <SimpleIni.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarvel {
namespace {

constexpr const char *sectionName = "data";

// The settings, each under its key in [data]: the keys are the file format.
enum class SettingKey
{
    UseCss,
    PageColor,
    FontName,
    FontSize,
    Alignment,
    AlertMode,
    AfterSubmit,
    KeepSubmissions,
    SubmissionsDsn,
    PageStyle,
};

struct KeyEntry
{
    SettingKey setting;
    const char *name;
};

constexpr KeyEntry settingKeys[] = {
    {SettingKey::UseCss, "grafika"}, // graphics: "Use simple graphics with CSS styles"
    {SettingKey::PageColor, "color"},
    {SettingKey::FontName, "font"},
    {SettingKey::FontSize, "size"},
    {SettingKey::Alignment, "align"},
    {SettingKey::AlertMode, "alert"},
    {SettingKey::AfterSubmit, "zavreni"},         // closing: what happens after a submission
    {SettingKey::KeepSubmissions, "submissions"}, // 1: keep accepted submissions
    {SettingKey::SubmissionsDsn, "submissionsdsn"},
    {SettingKey::PageStyle, "style"}, // 0 classic, 1 modern
};

constexpr std::string_view utf8Signature = "\xEF\xBB\xBF";

// The case-insensitive variant: section and key names match whatever their case.
using IniFile = CSimpleIniA;

void configure(IniFile &ini)
{
    ini.SetUnicode(true);  // skips a UTF-8 signature; the text itself passes unconverted
    ini.SetMultiKey(true); // a repeated key keeps all its lines; the first one counts
    ini.SetSpaces(false);  // key=value
}

// The file's bytes, when it may be read as a settings file.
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
        return refused(u"it is larger than %1 bytes"_s.arg(maxSettingsFileSize));
    if (!read.ok())
        return refused(read.reason);
    if (read.data.contains('\0'))
        return refused(u"it holds binary data"_s);
    return {RawFile::State::Usable, std::move(read.data), {}};
}

// One line of the file: its text and the line end after it ("\n", "\r\n", a lone "\r",
// or nothing on the last line). The INI service ends a line at a lone CR as well, so these
// lines are the ones it reads.
struct Line
{
    QByteArray text;
    QByteArray end;
};

std::vector<Line> splitLines(QByteArrayView data)
{
    std::vector<Line> lines;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype stop = start;
        while (stop < data.size() && data[stop] != '\n' && data[stop] != '\r')
            ++stop;
        qsizetype next = stop;
        if (next < data.size())
            next +=
                (data[next] == '\r' && next + 1 < data.size() && data[next + 1] == '\n') ? 2 : 1;
        lines.push_back({data.sliced(start, stop - start).toByteArray(),
                         data.sliced(stop, next - stop).toByteArray()});
        start = next;
    }
    return lines;
}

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

// What a line is to the INI service, with the section or key name it reads there.
struct LineMeaning
{
    enum class Kind
    {
        Nothing, // blank, a comment, or a line it passes over
        Section,
        Key,
        // "[" without a closing "]" on the same line: the service passes over it but keeps
        // reading the section name on the lines after it, so it is blanked before parsing.
        BrokenSection,
    };
    Kind kind = Kind::Nothing;
    QByteArrayView name;
    qsizetype valueStart = 0; // for a key: just past its "="
};

LineMeaning meaningOf(QByteArrayView text)
{
    qsizetype first = 0;
    while (first < text.size() && isIniSpace(text[first]))
        ++first;
    if (first == text.size() || text[first] == ';' || text[first] == '#')
        return {};
    if (text[first] == '[') {
        const qsizetype close = text.indexOf(']', first);
        if (close < 0)
            return {LineMeaning::Kind::BrokenSection, {}, 0};
        return {LineMeaning::Kind::Section, trimmedIni(text.sliced(first + 1, close - first - 1)),
                0};
    }
    const qsizetype equals = text.indexOf('=', first);
    if (equals <= first)
        return {};
    return {LineMeaning::Kind::Key, trimmedIni(text.sliced(first, equals - first)), equals + 1};
}

// The text the INI service parses: the lines as they stand, broken section lines blanked.
QByteArray parseableText(const std::vector<Line> &lines)
{
    QByteArray text;
    for (const Line &line : lines) {
        if (meaningOf(line.text).kind != LineMeaning::Kind::BrokenSection)
            text += line.text;
        text += line.end;
    }
    return text;
}

QByteArrayView withoutSignature(const QByteArray &data)
{
    QByteArrayView view(data);
    if (view.startsWith(QByteArrayView(utf8Signature.data(), qsizetype(utf8Signature.size()))))
        view = view.sliced(qsizetype(utf8Signature.size()));
    return view;
}

bool parse(IniFile &ini, const std::vector<Line> &lines)
{
    const QByteArray text = parseableText(lines);
    return ini.LoadData(text.constData(), std::size_t(text.size())) >= 0;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// An integer as the settings file writes it: decimal, or hexadecimal after "$" or "0x",
// with an optional sign. Anything else is not a number.
std::optional<int> readInteger(const char *value)
{
    std::string_view text(value);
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
    const auto isDigit = base == 16 ? isHexDigit : isDecimalDigit;
    if (text.empty() || !std::all_of(text.begin(), text.end(), isDigit))
        return std::nullopt;

    qint64 magnitude = 0;
    for (const char c : text) {
        const int digit = isDecimalDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
        magnitude = magnitude * base + digit;
        if (magnitude > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    const qint64 number = negative ? -magnitude : magnitude;
    if (number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

int integerValue(const IniFile &ini, const char *key, int fallback)
{
    const char *value = ini.GetValue(sectionName, key);
    if (!value)
        return fallback;
    return readInteger(value).value_or(fallback);
}

// A text as stored, decoded without dropping a U+FEFF at its start (as QString::fromUtf8
// would). A text with a line break is none this program wrote, and reads as the default.
QString textValue(const IniFile &ini, const char *key, const QString &fallback)
{
    const char *value = ini.GetValue(sectionName, key);
    if (!value)
        return fallback;
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString text = decode(QByteArrayView(value));
    return hasLineBreak(text) ? fallback : text;
}

// A setting's value as the file stores it.
QByteArray storedText(const PageSettings &settings, SettingKey setting)
{
    switch (setting) {
    case SettingKey::UseCss:
        return settings.useCss ? "1" : "0";
    case SettingKey::PageColor:
        return settings.pageColor.toUtf8();
    case SettingKey::FontName:
        return settings.fontName.toUtf8();
    case SettingKey::FontSize:
        return QByteArray::number(settings.fontSize);
    case SettingKey::Alignment:
        return QByteArray::number(settings.alignment);
    case SettingKey::AlertMode:
        return QByteArray::number(settings.alertMode);
    case SettingKey::AfterSubmit:
        return QByteArray::number(settings.afterSubmit);
    case SettingKey::KeepSubmissions:
        return settings.keepSubmissions ? "1" : "0";
    case SettingKey::SubmissionsDsn:
        return settings.submissionsDsn.toUtf8();
    case SettingKey::PageStyle:
        return QByteArray::number(settings.pageStyle);
    }
    Q_UNREACHABLE();
    return {};
}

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

    bool isSection(QByteArrayView name) const
    {
        return name.compare(QByteArrayView(section), Qt::CaseInsensitive) == 0;
    }
    // The position of a key in the list, or -1.
    qsizetype find(QByteArrayView name) const
    {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (name.compare(keys[i].first, Qt::CaseInsensitive) == 0)
                return qsizetype(i);
        }
        return -1;
    }
    bool changes(const char *sectionName, const char *key) const
    {
        return isSection(QByteArrayView(sectionName)) && (othersGo || find(key) >= 0);
    }
};

// Every value the INI service read, by section and key, each name lower-cased as the
// service compares them, leaving out what `change` changes.
using IniContent = std::map<std::pair<std::string, std::string>, std::vector<std::string>>;

std::string lowerCased(const char *name)
{
    std::string lower(name);
    for (char &c : lower)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return lower;
}

IniContent contentBesides(const IniFile &ini, const SectionChange &change)
{
    IniContent content;
    IniFile::TNamesDepend sections;
    ini.GetAllSections(sections);
    for (const IniFile::Entry &section : sections) {
        IniFile::TNamesDepend keys;
        ini.GetAllKeys(section.pItem, keys);
        for (const IniFile::Entry &key : keys) {
            if (change.changes(section.pItem, key.pItem))
                continue;
            IniFile::TNamesDepend values;
            ini.GetAllValues(section.pItem, key.pItem, values);
            values.sort(IniFile::Entry::LoadOrder());
            auto &list = content[{lowerCased(section.pItem), lowerCased(key.pItem)}];
            for (const IniFile::Entry &value : values)
                list.emplace_back(value.pItem);
        }
    }
    return content;
}

// Whether the parsed file holds the change: each of its keys once, with its value (the
// INI service trims the blanks around a value), and no other key where others go.
bool holdsChange(const IniFile &ini, const SectionChange &change)
{
    for (const auto &[key, value] : change.keys) {
        IniFile::TNamesDepend values;
        ini.GetAllValues(change.section, key.constData(), values);
        if (values.size() != 1 || trimmedIni(value) != QByteArrayView(values.front().pItem))
            return false;
    }
    if (change.othersGo) {
        IniFile::TNamesDepend keys;
        ini.GetAllKeys(change.section, keys);
        return keys.size() == change.keys.size();
    }
    return true;
}

// The file's lines with the change made: each key's first line, wherever it stands in a
// section of that name, gets the new value after the key as the file spells it, and the
// key's further lines go (as do the section's other keys where others go). A key the file
// lacks is added after the last key of the section's first occurrence, or with a new
// section at the end. Every other line stays byte for byte, with its line end; a new line
// takes the file's first line end.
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
        const LineMeaning meaning = meaningOf(line.text);
        if (meaning.kind == LineMeaning::Kind::Section) {
            inSection = change.isSection(meaning.name);
            inFirst = inSection && !hadSection;
            hadSection = hadSection || inSection;
        }
        if (inSection && meaning.kind == LineMeaning::Kind::Key) {
            const qsizetype index = change.find(meaning.name);
            if (index < 0 && change.othersGo)
                continue;
            if (index >= 0) {
                if (seen[std::size_t(index)])
                    continue; // a repeated key: its first line holds the value
                seen[std::size_t(index)] = true;
                result.push_back(
                    {line.text.first(meaning.valueStart) + change.keys[std::size_t(index)].second,
                     line.end});
                if (inFirst)
                    insertAfter = result.size() - 1;
                continue;
            }
        }
        result.push_back(line);
        if (inFirst && meaning.kind != LineMeaning::Kind::Nothing &&
            meaning.kind != LineMeaning::Kind::BrokenSection)
            insertAfter = result.size() - 1;
    }

    std::vector<Line> missing;
    for (std::size_t i = 0; i < change.keys.size(); ++i) {
        if (!seen[i])
            missing.push_back({change.keys[i].first + '=' + change.keys[i].second, newLineEnd});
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
        result.push_back({QByteArray("[") + change.section + "]", newLineEnd});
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
// What the file will read as is checked before it is written: everything else in it must
// read as before, and the change as made; a file where that fails is left alone.
SettingsSaveResult rewriteSettingsFile(const QString &path, const SectionChange &change)
{
    // The file is read again now, so that what others changed in it since start-up stays.
    const RawFile raw = readRawFile(path);
    if (raw.state == RawFile::State::Refused)
        return leftAsItIs(path, raw.reason);

    const QByteArrayView body = withoutSignature(raw.data);
    const std::vector<Line> lines = splitLines(body);
    const std::vector<Line> saved = withChange(lines, change);

    IniFile before;
    IniFile after;
    configure(before);
    configure(after);
    if (!parse(before, lines) || !parse(after, saved))
        return failed(path, u"Out of memory"_s);
    if (contentBesides(before, change) != contentBesides(after, change) ||
        !holdsChange(after, change))
        return leftAsItIs(path, u"the settings could not be written into it without changing "
                                u"what else it holds"_s);

    QByteArray text = raw.data.first(raw.data.size() - body.size()); // the signature, if any
    for (const Line &line : saved)
        text += line.text + line.end;

    QDir().mkpath(QFileInfo(path).absolutePath());
    if (const QString reason = writeFileAtomically(path, text); !reason.isEmpty())
        return failed(path, reason);
    return {true, {}, {}};
}

// The recent forms' section and its keys, form1 for the most recent.
constexpr const char *recentSectionName = "recentforms";

QByteArray recentKey(int position)
{
    return "form" + QByteArray::number(position + 1);
}

// Why a setting's text cannot be stored, or an empty text: a line break would start a line
// of the file, and a NUL would make the whole file read as binary.
QString unstorableText(const PageSettings &settings)
{
    const std::pair<const QString *, const char16_t *> texts[] = {
        {&settings.pageColor, u"the page color"},
        {&settings.fontName, u"the font name"},
        {&settings.submissionsDsn, u"the submissions data source"},
    };
    for (const auto &[text, name] : texts) {
        if (hasLineBreak(*text))
            return QStringView(name).toString() + u" holds a line break"_s;
        if (text->contains(QChar(0)))
            return QStringView(name).toString() + u" holds a NUL character"_s;
    }
    return {};
}

} // namespace

QString settingsFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(u"tarvel.ini"_s);
}

PageSettings loadSettings(const QString &path)
{
    const PageSettings defaults;
    const RawFile raw = readRawFile(path);
    IniFile ini;
    configure(ini);
    if (raw.state != RawFile::State::Usable || !parse(ini, splitLines(withoutSignature(raw.data))))
        return defaults;

    PageSettings settings;
    for (const KeyEntry &key : settingKeys) {
        switch (key.setting) {
        case SettingKey::UseCss:
            settings.useCss = integerValue(ini, key.name, defaults.useCss ? 1 : 0) != 0;
            break;
        case SettingKey::PageColor:
            settings.pageColor = textValue(ini, key.name, defaults.pageColor);
            break;
        case SettingKey::FontName:
            settings.fontName = textValue(ini, key.name, defaults.fontName);
            break;
        case SettingKey::FontSize:
            settings.fontSize = integerValue(ini, key.name, defaults.fontSize);
            break;
        case SettingKey::Alignment:
            settings.alignment = integerValue(ini, key.name, defaults.alignment);
            break;
        case SettingKey::AlertMode:
            settings.alertMode = integerValue(ini, key.name, defaults.alertMode);
            break;
        case SettingKey::AfterSubmit:
            settings.afterSubmit = integerValue(ini, key.name, defaults.afterSubmit);
            break;
        case SettingKey::KeepSubmissions:
            settings.keepSubmissions =
                integerValue(ini, key.name, defaults.keepSubmissions ? 1 : 0) != 0;
            break;
        case SettingKey::SubmissionsDsn:
            settings.submissionsDsn = textValue(ini, key.name, defaults.submissionsDsn);
            break;
        case SettingKey::PageStyle:
            settings.pageStyle = integerValue(ini, key.name, defaults.pageStyle);
            break;
        }
    }
    return settings;
}

SettingsSaveResult saveSettings(const QString &path, const PageSettings &settings)
{
    if (const QString why = unstorableText(settings); !why.isEmpty())
        return leftAsItIs(path, why);
    SectionChange change{sectionName, {}, false};
    for (const KeyEntry &key : settingKeys)
        change.keys.emplace_back(key.name, storedText(settings, key.setting));
    return rewriteSettingsFile(path, change);
}

QStringList loadRecentForms(const QString &path)
{
    const RawFile raw = readRawFile(path);
    IniFile ini;
    configure(ini);
    if (raw.state != RawFile::State::Usable || !parse(ini, splitLines(withoutSignature(raw.data))))
        return {};
    QStringList forms;
    for (int position = 0; position < maxRecentForms; ++position) {
        const char *value = ini.GetValue(recentSectionName, recentKey(position).constData());
        const QString form = value ? QString::fromUtf8(value) : QString();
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
        // A line break would end the value early: such a path is not kept.
        if (position == maxRecentForms || form.contains(u'\n') || form.contains(u'\r'))
            continue;
        change.keys.emplace_back(recentKey(position++), form.toUtf8());
    }
    return rewriteSettingsFile(path, change);
}

} // namespace tarvel
