#pragma once

#include "settings/pagesettings.h"

#include <QString>
#include <QStringList>

namespace tarvel {

// The settings file: tarvel.ini in the user's configuration folder (XDG_CONFIG_HOME,
// normally ~/.config). Its section [data] holds the page settings; everything else
// in it belongs to whoever put it there and survives a save.
QString settingsFilePath();

// A settings file larger than this is not read, and not overwritten either; a save that
// would make the file larger is refused.
inline constexpr qint64 maxSettingsFileSize = 1024 * 1024;

// Reads the page settings from the file, as stored: a key that is missing, whose number
// does not read, or whose text a save would refuse (one with a line break or a control
// character) gets its default, and nothing is brought into range here. A file that is
// missing, unreadable, larger than maxSettingsFileSize or binary reads as all defaults.
PageSettings loadSettings(const QString &path);

struct SettingsSaveResult
{
    bool saved = false;
    // Why the file was not written, for a failed save: "<path>: <cause>".
    QString reason;
    // The same without the path, a sentence of its own ("It was left as it is: it holds
    // binary data."), for a message that names the file already.
    QString cause;

    explicit operator bool() const { return saved; }
};

// Writes the page settings' keys of [data] in one atomic replacement of the file, keeping its
// other sections, keys and comments byte for byte. On failure the file is exactly as it was.
// A file that loadSettings would not read (too large, binary, unreadable, not a regular file)
// is never overwritten: its content could not be kept. Nor is a text that would not read back
// as it is (a line break, a control character other than tab, an unpaired surrogate, a blank
// at either end) saved, or a file written that would pass maxSettingsFileSize.
[[nodiscard]] SettingsSaveResult saveSettings(const QString &path, const PageSettings &settings);

// The recent forms: the paths of the form files last opened or saved, the most recent first,
// kept in the settings file's own section [recentforms] (form1=..., form2=...).
inline constexpr int maxRecentForms = 8;

// The recent forms as stored, without repeats; none when the file does not read.
QStringList loadRecentForms(const QString &path);

// Replaces the recent forms in the settings file (the first maxRecentForms of them; a path
// that would not read back as it is, as saveSettings tells them, is left out), as
// saveSettings does: in one atomic replacement, keeping [data] and everything else, never
// overwriting a file it would not read, nor writing one past maxSettingsFileSize.
[[nodiscard]] SettingsSaveResult saveRecentForms(const QString &path, const QStringList &forms);

} // namespace tarvel
