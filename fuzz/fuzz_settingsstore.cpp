// The settings store on any settings file, with any settings. Whatever the file holds: a save
// either leaves it byte for byte as it was, or writes a file within the size limit that reads
// back exactly what was saved, keeps every other value as it read before, and is the same
// file when the same settings are saved again (nothing grows). A save is refused only for a
// file it may not replace, a text that would not read back as it is, or the size limit.
//
// The input: the file, then after the last U+0001 byte the values to save, separated by
// U+0002 bytes, in the order of `Field` below (a missing one keeps what was loaded), then
// any number of recent forms. A text is UTF-8, or UTF-16 code units (little endian) after a
// leading U+0004 byte, so that unpaired surrogates can be saved too.

#include "model/inputrules.h"
#include "settings/settingsstore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString settingsPath()
{
    static const QString path = [] {
        const QString base = QDir(u"/dev/shm"_s).exists() ? u"/dev/shm"_s : QDir::tempPath();
        const QString folder = base + u"/tarvel-fuzz-settings-"_s + QString::number(::getpid());
        QDir().mkpath(folder);
        return folder + u"/tarvel.ini"_s;
    }();
    return path;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

[[noreturn]] void fail(const char *what, const QByteArray &before, const QByteArray &after)
{
    std::fprintf(stderr, "%s\n--- before:\n%s\n--- after:\n%s\n", what, before.constData(),
                 after.constData());
    std::abort();
}

QString text(const QByteArray &field)
{
    if (field.startsWith('\x04')) {
        const QByteArray units = field.sliced(1);
        QString result;
        for (qsizetype i = 0; i + 1 < units.size(); i += 2)
            result += QChar(char16_t(uchar(units[i]) | uchar(units[i + 1]) << 8));
        return result;
    }
    return QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)(field);
}

void setNumber(const QByteArray &field, int &value)
{
    bool ok = false;
    const int number = field.toInt(&ok);
    if (ok)
        value = number;
}

// Whether a text reads back as it was saved: the store's rule, written out again here.
bool storable(const QString &text)
{
    if (!tarvel::isSingleLineText(text))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    return text.isEmpty() || (!blank(text.front()) && !blank(text.back()));
}

// What loadRecentForms gives after saveRecentForms(forms).
QStringList recentAsSaved(const QStringList &forms)
{
    QStringList kept;
    int position = 0;
    for (const QString &form : forms) {
        if (position == tarvel::maxRecentForms || !storable(form))
            continue;
        ++position;
        if (!form.isEmpty() && !kept.contains(form))
            kept.append(form);
    }
    return kept;
}

bool isSizeRefusal(const tarvel::SettingsSaveResult &result)
{
    return result.reason.contains(u"larger than %1 bytes"_s.arg(tarvel::maxSettingsFileSize));
}

enum Field
{
    FontName,
    PageColor,
    SubmissionsDsn,
    SubmissionsFolder,
    UseCss,
    FontSize,
    Alignment,
    AlertMode,
    AfterSubmit,
    KeepSubmissions,
    PageStyle,
    MailTo,
    MailFrom,
    MailSubject,
    MailVia,
    InboxPasswordHash,
    Language,
    FieldCount,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tarvel;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = input.lastIndexOf('\x01');
    const QByteArray file = split < 0 ? input : input.first(split);
    const QByteArrayList fields =
        split < 0 ? QByteArrayList() : input.sliced(split + 1).split('\x02');
    const QString path = settingsPath();
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size())
            std::abort();
    }

    const PageSettings loaded = loadSettings(path);
    const QStringList recent = loadRecentForms(path);
    PageSettings settings = loaded;
    for (int i = 0; i < int(fields.size()) && i < FieldCount; ++i) {
        const QByteArray &field = fields[i];
        switch (Field(i)) {
        case FontName:
            settings.fontName = text(field);
            break;
        case PageColor:
            settings.pageColor = text(field);
            break;
        case SubmissionsDsn:
            settings.submissionsDsn = text(field);
            break;
        case SubmissionsFolder:
            settings.submissionsFolder = text(field);
            break;
        case UseCss:
            settings.useCss = field.startsWith('1');
            break;
        case FontSize:
            setNumber(field, settings.fontSize);
            break;
        case Alignment:
            setNumber(field, settings.alignment);
            break;
        case AlertMode:
            setNumber(field, settings.alertMode);
            break;
        case AfterSubmit:
            setNumber(field, settings.afterSubmit);
            break;
        case KeepSubmissions:
            settings.keepSubmissions = field.startsWith('1');
            break;
        case PageStyle:
            setNumber(field, settings.pageStyle);
            break;
        case MailTo:
            settings.mailTo = text(field);
            break;
        case MailFrom:
            settings.mailFrom = text(field);
            break;
        case MailSubject:
            settings.mailSubject = text(field);
            break;
        case MailVia:
            settings.mailVia = text(field);
            break;
        case InboxPasswordHash:
            settings.inboxPasswordHash = text(field);
            break;
        case Language:
            settings.language = text(field);
            break;
        case FieldCount:
            break;
        }
    }
    QStringList newRecent;
    for (qsizetype i = FieldCount; i < fields.size(); ++i)
        newRecent.append(text(fields[i]));

    // What was loaded can always be saved again.
    const auto textsOf = [](const PageSettings &s) {
        return QStringList{s.fontName,  s.pageColor, s.submissionsDsn, s.submissionsFolder,
                           s.mailTo,    s.mailFrom,  s.mailSubject,    s.mailVia,
                           s.inboxPasswordHash, s.language};
    };
    for (const QString &loadedText : textsOf(loaded)) {
        if (!storable(loadedText))
            fail("a text was loaded that could not be saved", file, loadedText.toUtf8());
    }
    for (const QString &form : recent) {
        if (!storable(form))
            fail("a recent form was loaded that could not be saved", file, form.toUtf8());
    }
    const QStringList texts = textsOf(settings);
    const bool textsStorable = std::all_of(texts.begin(), texts.end(), storable);
    // A file the store may replace: within the limit, a regular file without NUL bytes.
    const bool replaceable = file.size() <= maxSettingsFileSize && !file.contains('\0');

    const SettingsSaveResult saved = saveSettings(path, settings);
    const QByteArray after = fileBytes(path);
    if (!saved) {
        if (after != file)
            fail("a failed save changed the file", file, after);
        if (saved.reason.isEmpty() || !saved.reason.startsWith(path))
            fail("a failed save gave no reason naming the file", file, saved.reason.toUtf8());
        if (textsStorable && replaceable && !isSizeRefusal(saved))
            fail("a save was refused for no cause", file, saved.reason.toUtf8());
        return 0;
    }
    if (!textsStorable)
        fail("a text that would not read back was saved", file, after);
    if (after.size() > maxSettingsFileSize)
        fail("a save passed the size limit", file, after.first(200));
    if (!(loadSettings(path) == settings))
        fail("the saved settings do not read back", file, after);
    if (loadRecentForms(path) != recent)
        fail("saving the settings changed the recent forms", file, after);

    // Saving what now reads back again changes nothing.
    if (!saveSettings(path, settings) || fileBytes(path) != after)
        fail("saving the same settings again changed the file", after, fileBytes(path));
    // The recent forms that were loaded save again, and new ones read back as saved; the
    // settings stay. Either may pass the size limit, and then the file stays as it is.
    const auto saveRecent = [&](const QStringList &forms, const QStringList &expected) {
        const QByteArray before = fileBytes(path);
        const SettingsSaveResult result = saveRecentForms(path, forms);
        if (!result) {
            if (!isSizeRefusal(result) || fileBytes(path) != before)
                fail("saving the recent forms failed", before, result.reason.toUtf8());
        } else if (loadRecentForms(path) != expected || !(loadSettings(path) == settings)) {
            fail("the saved recent forms do not read back", before, fileBytes(path));
        }
    };
    saveRecent(recent, recent);
    if (!newRecent.isEmpty())
        saveRecent(newRecent, recentAsSaved(newRecent));
    return 0;
}
