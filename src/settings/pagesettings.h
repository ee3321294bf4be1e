#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tarvel {

// The page-wide options a generation run reads. The list indexes are -1 when the list has
// no entry selected. The member defaults are the settings file's defaults.
struct PageSettings
{
    bool useCss = true; // "Use simple graphics with CSS styles"
    QString pageColor = QStringLiteral("#e8e8e8");
    QString fontName = QStringLiteral("Arial");
    int fontSize = 12;
    int alignment = 0;   // an index into alignmentTexts
    int alertMode = 0;   // an index into alertModeTexts
    int afterSubmit = 0; // an index into afterSubmitTexts
    // "Keep accepted submissions": the page stores each accepted submission (modern pages
    // only), in the PDO data source submissionsDsn, or in the default SQLite file when empty.
    bool keepSubmissions = false;
    QString submissionsDsn;
    int pageStyle = 0; // an index into pageStyleTexts: 0 classic, 1 modern
    // The folder of the default SQLite file: an absolute path on the web host, or empty for
    // tarvel-data beside the document root. The page refuses a folder inside the document root.
    QString submissionsFolder;
    // A mail to the form's owner for every accepted submission (modern pages only):
    // mailTo holds one or more addresses separated by commas, empty for no mail; mailFrom
    // the sender; mailSubject the subject, empty for "«form name»: a new submission";
    // mailVia empty for PHP's mail(), or smtp://HOST:PORT or smtps://HOST:PORT.
    QString mailTo;
    QString mailFrom;
    QString mailSubject;
    QString mailVia;
    // The hash of the password of the inbox page beside a modern page that keeps its
    // submissions (one PHP's password_verify takes); empty: no inbox. Never the password.
    QString inboxPasswordHash;
    // The modern page's language, a BCP 47 tag: its <html lang> and the built-in texts it
    // takes (pagetexts.h). The author's own texts by their keys, over the catalogue's.
    QString language = QStringLiteral("en");
    QMap<QString, QString> texts;

    friend bool operator==(const PageSettings &, const PageSettings &) = default;
};

// The texts of the settings lists, in index order. The alignment texts are also what the
// page's alignment attribute says.
inline constexpr QStringView alignmentTexts[] = {u"Left", u"Center", u"Right"};
inline constexpr QStringView alertModeTexts[] = {u"HTML text", u"JavaScript messages"};
inline constexpr QStringView afterSubmitTexts[] = {u"Redirect to homepage", u"Close page window"};
// The page styles: the classic page, and the modern one (valid HTML5, accessible, with a
// form token). The modern page always shows its messages in the page: it has no alert mode.
inline constexpr QStringView pageStyleTexts[] = {u"Classic", u"Modern"};
inline constexpr int classicPageStyle = 0;
inline constexpr int modernPageStyle = 1;
// The font names offered for the page; any other name may be typed.
inline constexpr QStringView fontNameSuggestions[] = {u"Arial", u"Courier", u"MS Serif",
                                                      u"Times New Roman", u"Verdana"};
// The font sizes the settings window's spin box offers.
inline constexpr int smallestFontSize = 8;
inline constexpr int largestFontSize = 16;

// Whether the page style can keep submissions: the modern page only, since the classic page
// adds backslashes to the values (addslashes) and they would be stored with them.
inline bool storageAvailable(const PageSettings &settings)
{
    return settings.pageStyle == modernPageStyle;
}
// Whether a page written with these settings keeps its accepted submissions.
inline bool storesSubmissions(const PageSettings &settings)
{
    return settings.keepSubmissions && storageAvailable(settings);
}

// The owners' addresses in mailTo, each without the blanks around it.
QStringList mailRecipients(const PageSettings &settings);
// Whether a page written with these settings mails every accepted submission: the modern
// page only, with at least one address.
bool sendsMail(const PageSettings &settings);

template <std::size_t N> QStringList toStringList(const QStringView (&texts)[N])
{
    QStringList list;
    list.reserve(qsizetype(N));
    for (const QStringView text : texts)
        list.append(text.toString());
    return list;
}

// The settings as the settings window's controls hold them once stored settings are shown
// there: the font size brought into range, and a list index past its list as no selection.
// The live settings start out as this, whether or not the window has been opened.
PageSettings asShownInControls(const PageSettings &stored);

} // namespace tarvel
