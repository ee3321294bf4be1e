#include "listtexts.h"

#include <QCoreApplication>

namespace tarvel {

namespace {

// Every list text of the catalogues in src/model/formelement.h and src/settings/pagesettings.h
// (the font names excepted: they are names), for lupdate to read: a text missing here shows
// in English in every language, which tst_windowlanguage reports.
[[maybe_unused]] constexpr const char *listTexts[] = {
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "T - Text"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "P - Password"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "A - TextArea"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "C - Checkbox"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "R - Radio"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "S - Select"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "M - Choices"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "D - Date"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "F - File"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "S - String (Text)"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "I - Integer number"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "F - Float number"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "W - WWW - Url location"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "E - E-mail"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "P - Phone number"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "B - Boolean"),
    //: "adress": the English list is misspelt on purpose (kept on purpose); translate it correctly.
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "A - IP adress"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "Left"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "Center"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "Right"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "HTML text"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "JavaScript messages"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "Redirect to homepage"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "Close page window"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "Classic"),
    QT_TRANSLATE_NOOP("tarvel::ListTexts", "Modern"),
};

} // namespace

QStringList translatedListTexts(const QStringList &texts)
{
    QStringList translated;
    translated.reserve(texts.size());
    for (const QString &text : texts)
        translated.append(
            QCoreApplication::translate("tarvel::ListTexts", text.toUtf8().constData()));
    return translated;
}

} // namespace tarvel
