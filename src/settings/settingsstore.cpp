#include "settings/settingsstore.h"

#include "io/atomicfile.h"

#ifndef SI_NO_CONVERSION
#define SI_NO_CONVERSION
#endif
#include <SimpleIni.h>

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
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
    if (info.size() > maxSettingsFileSize)
        return refused(u"it is larger than %1 bytes"_s.arg(maxSettingsFileSize));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(file.errorString());
    QByteArray data = file.read(maxSettingsFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return refused(file.errorString());
    if (data.size() > maxSettingsFileSize)
        return refused(u"it is larger than %1 bytes"_s.arg(maxSettingsFileSize));
    if (data.contains('\0'))
        return refused(u"it holds binary data"_s);
    return {RawFile::State::Usable, std::move(data), {}};
}

bool parse(IniFile &ini, const QByteArray &data)
{
    return ini.LoadData(data.constData(), std::size_t(data.size())) >= 0;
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

QString textValue(const IniFile &ini, const char *key, const QString &fallback)
{
    const char *value = ini.GetValue(sectionName, key);
    return value ? QString::fromUtf8(value) : fallback;
}

bool isBlank(const QByteArray &line)
{
    return line.trimmed().isEmpty();
}

bool isComment(const QByteArray &line)
{
    const QByteArray trimmed = line.trimmed();
    return trimmed.startsWith(';') || trimmed.startsWith('#');
}

// The INI service keeps a comment with the section or key that follows it, and a comment
// before the first section as the file's own; comments after the last line of substance
// have nothing to go with and would be lost. These are that tail, and whether the file
// has any line of substance at all.
struct CommentTail
{
    QByteArray text; // the comment lines, each followed by "\n"; empty when none
    bool fileHasContent = false;
};

CommentTail commentTail(QByteArray data)
{
    if (data.startsWith(utf8Signature))
        data.remove(0, qsizetype(utf8Signature.size()));
    QByteArrayList lines = data.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    qsizetype first = lines.size();
    while (first > 0 && (isBlank(lines[first - 1]) || isComment(lines[first - 1])))
        --first;
    qsizetype last = lines.size();
    while (last > first && isBlank(lines[last - 1]))
        --last;

    CommentTail tail;
    tail.fileHasContent = first > 0;
    const auto begin = lines.cbegin() + first;
    const auto end = lines.cbegin() + last;
    if (std::any_of(begin, end, isComment)) {
        for (auto it = begin; it != end; ++it)
            tail.text += *it + '\n';
    }
    return tail;
}

// The key as the file already spells it, or as this program spells it when it is new.
QByteArray keySpelling(const IniFile &ini, const char *key)
{
    IniFile::TNamesDepend keys;
    ini.GetAllKeys(sectionName, keys);
    for (const IniFile::Entry &entry : keys) {
        if (qstricmp(entry.pItem, key) == 0)
            return entry.pItem;
    }
    return key;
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
    }
    Q_UNREACHABLE();
    return {};
}

SettingsSaveResult failed(const QString &reason)
{
    return {false, reason};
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
    if (raw.state != RawFile::State::Usable || !parse(ini, raw.data))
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
        }
    }
    return settings;
}

namespace {

// Replaces the file in one atomic step with its INI content changed by `change`, which
// returns false when it runs out of memory. Everything `change` leaves alone is kept: other
// sections, keys, comments, the signature and the line ends.
template <typename Change>
SettingsSaveResult rewriteSettingsFile(const QString &path, const Change &change)
{
    // The file is read again now, so that what others changed in it since start-up stays.
    const RawFile raw = readRawFile(path);
    if (raw.state == RawFile::State::Refused)
        return failed(u"%1 was left as it is: %2"_s.arg(path, raw.reason));

    IniFile ini;
    configure(ini);
    CommentTail tail;
    if (raw.state == RawFile::State::Usable) {
        tail = commentTail(raw.data);
        // A file of nothing but comments is written back before the settings as it stood.
        if (tail.fileHasContent && !parse(ini, raw.data))
            return failed(u"%1 could not be read"_s.arg(path));
    }

    if (!change(ini))
        return failed(u"%1: out of memory"_s.arg(path));

    const bool hadSignature = raw.data.startsWith(utf8Signature);
    std::string saved;
    if (ini.Save(saved, hadSignature) < 0)
        return failed(u"%1: out of memory"_s.arg(path));
    QByteArray text = QByteArray::fromStdString(saved);
    if (!tail.text.isEmpty()) {
        if (tail.fileHasContent)
            text += '\n' + tail.text;
        else
            text.insert(hadSignature ? qsizetype(utf8Signature.size()) : 0, tail.text + '\n');
    }
    // A file written with CR LF line ends keeps them.
    if (raw.data.contains("\r\n"))
        text.replace("\r\n", "\n").replace("\n", "\r\n");

    QDir().mkpath(QFileInfo(path).absolutePath());
    if (const QString reason = writeFileAtomically(path, text); !reason.isEmpty())
        return failed(u"%1: %2"_s.arg(path, reason));
    return {true, {}};
}

// The recent forms' section and its keys, form1 for the most recent.
constexpr const char *recentSectionName = "recentforms";

QByteArray recentKey(int position)
{
    return "form" + QByteArray::number(position + 1);
}

} // namespace

SettingsSaveResult saveSettings(const QString &path, const PageSettings &settings)
{
    return rewriteSettingsFile(path, [&](IniFile &ini) {
        for (const KeyEntry &key : settingKeys) {
            // Replaces every line of a repeated key by one, where the first one stood.
            const QByteArray spelling = keySpelling(ini, key.name);
            const QByteArray value = storedText(settings, key.setting);
            if (ini.SetValue(sectionName, spelling.constData(), value.constData(), nullptr, true) <
                0)
                return false;
        }
        return true;
    });
}

QStringList loadRecentForms(const QString &path)
{
    const RawFile raw = readRawFile(path);
    IniFile ini;
    configure(ini);
    if (raw.state != RawFile::State::Usable || !parse(ini, raw.data))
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
    return rewriteSettingsFile(path, [&](IniFile &ini) {
        // The section keeps its place; its old keys go, whatever their names.
        IniFile::TNamesDepend keys;
        ini.GetAllKeys(recentSectionName, keys);
        std::vector<std::string> names;
        for (const IniFile::Entry &entry : keys)
            names.emplace_back(entry.pItem);
        for (const std::string &name : names)
            ini.Delete(recentSectionName, name.c_str());
        int position = 0;
        for (const QString &form : forms) {
            // A line break would end the value early: such a path is not kept.
            if (position == maxRecentForms || form.contains(u'\n') || form.contains(u'\r'))
                continue;
            const QByteArray value = form.toUtf8();
            if (ini.SetValue(recentSectionName, recentKey(position++).constData(),
                             value.constData()) < 0)
                return false;
        }
        return true;
    });
}

} // namespace tarvel
