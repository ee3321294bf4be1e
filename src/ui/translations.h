#pragma once

#include <QString>

class QCoreApplication;

namespace tarvel {

// Installs the catalogue of the desktop's language (QLocale::system().uiLanguages(), which
// honours LANGUAGE, LC_ALL, LC_MESSAGES and LANG), with Qt's own for the standard buttons
// and choosers. The first preferred language that is English, or has a catalogue, wins;
// English is the source and needs none. Returns the language installed, empty for English.
QString installTranslations(QCoreApplication &app);

// The language installTranslations installed, empty for English.
QString installedLanguage();

} // namespace tarvel
