#include "translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace tarvel {

namespace {

QString &installed()
{
    static QString language;
    return language;
}

// The folder of the windows' catalogues (tarvel_LANG.qm): share/tarvel/translations beside
// the program's folder, which is /usr/share/tarvel/translations when installed and the build
// tree's share/tarvel/translations for a program that is not.
QString translationsFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           u"/../share/tarvel/translations"_s);
}

} // namespace

QString installTranslations(QCoreApplication &app)
{
    const QString folder = translationsFolder();
    for (const QString &preferred : QLocale::system().uiLanguages()) {
        // "cs-CZ" is tried as cs_CZ, then as cs.
        QString language = QString(preferred).replace(u'-', u'_');
        // English, or the C locale (no language set), is the source: no catalogue. A name
        // QLocale does not know (such as "xx") is a language without a catalogue: skipped.
        if (preferred == u"C"_s || preferred == u"POSIX"_s ||
            QLocale(language).language() == QLocale::English)
            return {};
        // Each name is looked for as a file: an English desktop, the usual case, reads no
        // folder at start-up.
        const auto catalogued = [&] {
            return QFileInfo::exists(folder + u"/tarvel_"_s + language + u".qm"_s);
        };
        while (!catalogued() && language.contains(u'_'))
            language.truncate(language.lastIndexOf(u'_'));
        if (!catalogued())
            continue;
        auto *own = new QTranslator(&app);
        if (!own->load(u"tarvel_"_s + language, folder)) {
            delete own;
            continue;
        }
        QCoreApplication::installTranslator(own);
        // Qt's own texts: the standard buttons, the file and colour choosers. Without them
        // (qt6-translations-l10n not installed) those stay English.
        auto *qt = new QTranslator(&app);
        if (qt->load(u"qtbase_"_s + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qt);
        else
            delete qt;
        installed() = language;
        return language;
    }
    return {};
}

QString installedLanguage()
{
    return installed();
}

} // namespace tarvel
