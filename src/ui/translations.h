#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace tarvel {

// The folder of the windows' catalogues (tarvel_LANG.qm): share/tarvel/translations beside
// the program's folder, which is /usr/share/tarvel/translations when installed and the build
// tree's share/tarvel/translations for a program that is not.
QString translationsFolder();

// The languages with a catalogue in translationsFolder(), such as "cs" and "de".
QStringList translatedLanguages();

// Installs the catalogue of the desktop's language (QLocale::system().uiLanguages(), which
// honours LANGUAGE, LC_ALL, LC_MESSAGES and LANG), with Qt's own for the standard buttons
// and choosers. The first preferred language that is English, or has a catalogue, wins;
// English is the source and needs none. Returns the language installed, empty for English.
QString installTranslations(QCoreApplication &app);

// The language installTranslations installed, empty for English.
QString installedLanguage();

} // namespace tarvel
