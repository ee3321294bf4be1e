// The settings store on any settings file. Whatever the file holds: a save either leaves it
// byte for byte as it was, or writes a file that reads back what was saved, keeps every
// other value as it read before, and is the same file when the same settings are saved
// again (nothing grows). A text with a line break is never saved.

#include "model/inputrules.h"
#include "settings/settingsstore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringDecoder>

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

// The INI service trims blanks and tabs around a value.
QString trimmedIni(QString text)
{
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
        text.remove(0, 1);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tarvel;
    // The file, then after the last U+0001 byte the font name to save.
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = input.lastIndexOf('\x01');
    const QByteArray file = split < 0 ? input : input.first(split);
    const QString path = settingsPath();
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size())
            std::abort();
    }

    const PageSettings loaded = loadSettings(path);
    const QStringList recent = loadRecentForms(path);
    PageSettings settings = loaded;
    if (split >= 0)
        settings.fontName =
            QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)(
                QByteArrayView(input).sliced(split + 1));

    const SettingsSaveResult saved = saveSettings(path, settings);
    const QByteArray after = fileBytes(path);
    if (!saved) {
        if (after != file)
            fail("a failed save changed the file", file, after);
        return 0;
    }
    if (hasLineBreak(settings.fontName))
        fail("a font name with a line break was saved", file, after);

    PageSettings expected = settings;
    expected.fontName = trimmedIni(settings.fontName);
    expected.pageColor = trimmedIni(settings.pageColor);
    expected.submissionsDsn = trimmedIni(settings.submissionsDsn);
    if (!(loadSettings(path) == expected))
        fail("the saved settings do not read back", file, after);
    if (loadRecentForms(path) != recent)
        fail("saving the settings changed the recent forms", file, after);

    // Saving what now reads back again changes nothing.
    if (!saveSettings(path, settings) || fileBytes(path) != after)
        fail("saving the same settings again changed the file", after, fileBytes(path));
    // And the recent forms are saved and read back beside them.
    if (saveRecentForms(path, recent) && loadSettings(path) != expected)
        fail("saving the recent forms changed the settings", after, fileBytes(path));
    return 0;
}
