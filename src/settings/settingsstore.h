#pragma once

#include "settings/pagesettings.h"

#include <QString>
#include <QStringList>

namespace tarvel {

// The settings file: tarvel.ini in the user's configuration folder (XDG_CONFIG_HOME,
// normally ~/.config). Its section [data] holds the page settings; everything else
// in it belongs to whoever put it there and survives a save.
QString settingsFilePath();

// A settings file larger than this is not read, and not overwritten either.
inline constexpr qint64 maxSettingsFileSize = 1024 * 1024;

// Reads the page settings from the file, as stored: a key that is missing or whose number
// does not read gets its default, and nothing is brought into range here. A file that is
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

// Writes the page settings' keys of [data] in one atomic replacement of the file, keeping its other
// sections, keys and comments. On failure the file is exactly as it was. A file that
// loadSettings would not read (too large, binary, unreadable, not a regular file) is never
// overwritten: its content could not be kept.
[[nodiscard]] SettingsSaveResult saveSettings(const QString &path, const PageSettings &settings);

// The recent forms: the paths of the form files last opened or saved, the most recent first,
// kept in the settings file's own section [recentforms] (form1=..., form2=...).
inline constexpr int maxRecentForms = 8;

// The recent forms as stored, without repeats; none when the file does not read.
QStringList loadRecentForms(const QString &path);

// Replaces the recent forms in the settings file (the first maxRecentForms of them; a path
// with a line break is left out), as saveSettings does: in one atomic replacement, keeping
// [data] and everything else, and never overwriting a file it would not read.
[[nodiscard]] SettingsSaveResult saveRecentForms(const QString &path, const QStringList &forms);

} // namespace tarvel
