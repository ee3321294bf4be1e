/*
 * Checks the built-in page texts and the rules that pick and fill them. The first test walks the
 * whole table of languages and keys; the others follow one text from the language tag to a
 * catalogue, then past the author's own texts, and last through filledIn, which puts in the
 * values. A text is tied to its key throughout, because the key decides which placeholders mean
 * something in it. The tests share no state, so their order is free.
 */
#include "settings/pagetexts.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvel;

using Texts = QMap<QString, QString>;

class TestPageTexts : public QObject
{
    Q_OBJECT

private slots:
    // Every built-in language has a text for every key, holding the placeholders the key
    // takes that it needs and no other.
    void everyCatalogueIsComplete()
    {
        for (qsizetype language = 0; language < qsizetype(std::size(builtInLanguages));
             ++language) {
            // One index serves both PageText(i) and pageTextKeys[i], so the table must stand in
            // the order of the enum.
            for (std::size_t i = 0; i < pageTextCount; ++i) {
                const PageText key = PageText(i);
                const QString where = builtInLanguages[language].toString() + u' ' + pageTextName(key);
                const QStringView text = catalogueText(language, key);
                QVERIFY2(!text.trimmed().isEmpty(), qPrintable(where));
                // This finds placeholders the key does not take; the checks that follow find those
                // it takes but the text lacks.
                QVERIFY2(misplacedPlaceholders(key, text).isEmpty(), qPrintable(where));
                const std::uint8_t taken = pageTextKeys[i].placeholders;
                if (taken & CaptionPlaceholder)
                    QVERIFY2(text.contains(u"{caption}"_s), qPrintable(where));
                if (taken & MaxPlaceholder)
                    QVERIFY2(text.contains(u"{max}"_s), qPrintable(where));
                if (taken & MinPlaceholder)
                    QVERIFY2(text.contains(u"{min}"_s), qPrintable(where));
                if (taken & FormPlaceholder)
                    QVERIFY2(text.contains(u"{form}"_s), qPrintable(where));
                // A translation says it in its own words: only the words that are the same
                // in both languages match English.
                if (language > 0 && text == catalogueText(0, key))
                    QVERIFY2(QStringList({u"no"_s, u"Error: "_s, u"Error:"_s, u"Pages"_s}).contains(text),
                             qPrintable(where));
                // A count's text has one form, or one per form of the language's plural
                // rule (one, few, many in Czech and Polish; one, other elsewhere).
                const qsizetype forms = text.count(u'|') + 1;
                // The plural rule is chosen by position in builtInLanguages, so reordering that
                // list means changing the 1 and the 5 here. A text such as "a|b|c" holds two bars
                // and so has three forms, which passes for those two languages and fails for the
                // rest.
                const qsizetype rule = language == 1 || language == 5 ? 3 : 2;
                QVERIFY2(forms == 1 || (forms == rule && text.contains(u"{count}"_s)),
                         qPrintable(where));
            }
        }
    }

    void languageTakesTheCatalogueOfItsFirstSubtag_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("catalogue");
        QTest::newRow("cs") << u"cs"_s << u"cs"_s;
        QTest::newRow("region") << u"de-AT"_s << u"de"_s;
        QTest::newRow("any case") << u"PL-pl"_s << u"pl"_s;
        QTest::newRow("script") << u"fr-Latn-CA"_s << u"fr"_s;
        QTest::newRow("no catalogue") << u"pt-BR"_s << u"en"_s;
        QTest::newRow("private use") << u"x-es"_s << u"en"_s;
        // Matching on the first two letters would wrongly pick "es" here; the whole first subtag
        // has to match. In the row above, the first subtag is "x", and the "es" after it does not
        // count.
        QTest::newRow("prefix of a tag") << u"esp"_s << u"en"_s;
        QTest::newRow("empty") << QString() << u"en"_s;
    }
    void languageTakesTheCatalogueOfItsFirstSubtag()
    {
        QFETCH(QString, tag);
        QFETCH(QString, catalogue);
        // catalogueOf gives an index into builtInLanguages, and for an unknown tag the index of
        // English, so the result can be used without a check.
        QCOMPARE(builtInLanguages[catalogueOf(tag)], catalogue);
    }

    // The author's text for a check wins over the author's fieldError, which wins over the
    // catalogue's text for the check.
    void fieldErrorPrecedence_data()
    {
        QTest::addColumn<Texts>("texts");
        QTest::addColumn<QString>("error");
        QTest::newRow("catalogue") << Texts() << u"Vyplňte pole „Jméno“."_s;
        QTest::newRow("fieldError")
            << Texts{{u"fieldError"_s, u"Chyba v {caption}"_s}}
            << u"Chyba v Jméno"_s;
        QTest::newRow("per check over fieldError")
            << Texts{{u"fieldError"_s, u"x"_s}, {u"empty"_s, u"{caption}!"_s}}
            << u"Jméno!"_s;
        QTest::newRow("another check's text is not taken")
            << Texts{{u"notNumber"_s, u"x"_s}} << u"Vyplňte pole „Jméno“."_s;
        // Both captions are filled in, while {max} and the unclosed {capt come out as typed.
        QTest::newRow("each placeholder, none twice over")
            << Texts{{u"empty"_s, u"{caption}/{caption}/{max}/{capt"_s}}
            << u"Jméno/Jméno/{max}/{capt"_s;
    }
    void fieldErrorPrecedence()
    {
        QFETCH(Texts, texts);
        QFETCH(QString, error);
        PageSettings settings;
        settings.language = u"cs"_s;
        settings.texts = texts;
        PlaceholderValues values;
        values.caption = u"Jméno"_s;
        // The source carries a key beside the text because filledIn needs to know whose
        // placeholders apply. Moving the text out leaves source.key untouched, so the order in
        // which the arguments are evaluated does not matter.
        FieldErrorSource source = fieldErrorSource(settings, PageText::Empty);
        QCOMPARE(filledIn(std::move(source.text), source.key, values), error);
    }

    void placeholdersAreFilledOnce()
    {
        // A caption that reads like a placeholder stays as it is.
        PlaceholderValues values;
        values.caption = u"{max}"_s;
        values.min = u"1"_s;
        values.max = u"9"_s;
        // Filling one placeholder after another over the whole text would turn the caption's own
        // {max} into 9 and give "9 1-9".
        QCOMPARE(filledIn(u"{caption} {min}-{max}"_s, PageText::OutOfRange, values),
                 u"{max} 1-9"_s);
        // Submit takes no caption, so the placeholder stays although a value for it is at hand.
        QCOMPARE(filledIn(u"{caption}"_s, PageText::Submit, values), u"{caption}"_s);
        // {x} is no placeholder of any key and is not reported; it counts as plain text.
        QCOMPARE(misplacedPlaceholders(PageText::Submit, u"{caption} {form} {x}"),
                 (QStringList{u"{caption}"_s, u"{form}"_s}));
        QCOMPARE(misplacedPlaceholders(PageText::FileTooLarge, u"{caption} {max} {min}"),
                 QStringList{u"{min}"_s});
    }

    void authorTextWinsOverTheCatalogue()
    {
        PageSettings settings;
        settings.language = u"de"_s;
        QCOMPARE(pageText(settings, PageText::Submit), u"Absenden"_s);
        // The author's texts are stored under the key's name, "submit", not under its enum value.
        settings.texts.insert(u"submit"_s, u"Los"_s);
        QCOMPARE(pageText(settings, PageText::Submit), u"Los"_s);
        settings.language = u"tlh"_s; // no catalogue: English under the author's texts
        QCOMPARE(pageText(settings, PageText::Cancel), u"Cancel"_s);
        QCOMPARE(pageText(settings, PageText::Submit), u"Los"_s);
    }

    void languageTags_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("wellFormed");
        for (const char *tag : {"en", "cs-CZ", "zh-Hant-TW", "de-CH-1901", "sgn-BE-FR", "tlh"})
            QTest::newRow(tag) << QString::fromLatin1(tag) << true;
        // A subtag has at most eight characters, so both nine-letter ones fail, and the first
        // subtag takes letters only, so "c3" fails. The tag with the quote would close an HTML
        // attribute it was written into.
        for (const char *tag : {"", "e", "en-", "-en", "en_GB", "en GB", "c3", "en-abcdefghi",
                                "en\"><script>", "abcdefghi"})
            QTest::newRow(tag) << QString::fromLatin1(tag) << false;
    }
    void languageTags()
    {
        QFETCH(QString, tag);
        QFETCH(bool, wellFormed);
        QCOMPARE(isLanguageTag(tag), wellFormed);
    }
};

// No application object is created, so a test added here cannot use anything that needs one.
QTEST_APPLESS_MAIN(TestPageTexts)
#include "tst_pagetexts.moc"
