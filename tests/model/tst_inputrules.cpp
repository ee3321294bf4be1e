/*
 * Checks the rules between what an author types and what a form may hold: how a tag name is
 * normalised, which data type a kind of element imposes, which messages an incomplete or unfit
 * element or form gets, and which settings each kind takes. Most tests are tables in which an
 * empty message means the input is accepted. Two tests loop instead: one goes through the kinds
 * and data types to hold the settings offered against the model's own checks, the other puts
 * single characters at each place in a text.
 */
#include "model/inputrules.h"

#include <QTest>

#include <iterator>

using namespace Qt::StringLiterals;
using namespace tarvel;

class TestInputRules : public QObject
{
    Q_OBJECT

private slots:
    void normalise_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("settled");
        // A blank turns into an underscore, but a hyphen vanishes without leaving one.
        QTest::newRow("hyphen dropped, blank kept") << u"e-mail address"_s << u"EMAIL_ADDRESS"_s;
        // An accented letter is dropped whole and not reduced to its base letter: ř and both í go,
        // which leaves P, J, M, E and N.
        QTest::newRow("accents dropped per character") << u"Příjmení"_s << u"PJMEN"_s;
        QTest::newRow("underscore and digit") << u"my_field 2"_s << u"MY_FIELD_2"_s;
        QTest::newRow("only punctuation") << u"-.,;!?"_s << QString();
        QTest::newRow("empty") << QString() << QString();
        // A tab and a line feed are dropped like punctuation. Only the blank gives an underscore.
        QTest::newRow("control characters and tab") << u"a\tb\nc"_s << u"ABC"_s;
        // Full Unicode upper-casing would turn "ß" into "SS" and "ı" into "I", which would then
        // pass as ASCII letters. So only ASCII letters may be upper-cased.
        QTest::newRow("non-ASCII letters are not upper-cased") << u"ßÿı"_s << QString();
        QTest::newRow("outside the BMP") << u"A😀B"_s << u"AB"_s;
        QTest::newRow("already settled") << u"NAME_1"_s << u"NAME_1"_s;
    }

    void normalise()
    {
        QFETCH(QString, typed);
        QFETCH(QString, settled);
        QCOMPARE(normalizeTagName(typed), settled);
        // Feeding the result back must change nothing, so a name can be normalised again without
        // harm.
        QCOMPARE(normalizeTagName(settled), settled); // one pass settles it
    }

    void coupling_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("dataType");
        QTest::addColumn<bool>("enabled");
        // In this table -1 stands for no data type imposed. Text leaves the choice open, while
        // Password fixes type 0 and Checkbox type 6, with the choice disabled.
        QTest::newRow("Text") << 0 << -1 << true;
        QTest::newRow("Password") << 1 << 0 << false;
        QTest::newRow("TextArea") << 2 << 0 << false;
        QTest::newRow("Checkbox") << 3 << 6 << false;
        QTest::newRow("Radio") << 4 << 6 << false;
        QTest::newRow("nothing picked") << -1 << -1 << true;
        // A number without a kind is treated like no pick at all: nothing is imposed and the
        // choice stays enabled.
        QTest::newRow("past the catalogue") << 9 << -1 << true;
    }

    void coupling()
    {
        QFETCH(int, kind);
        QFETCH(int, dataType);
        QFETCH(bool, enabled);
        // Turns the table's -1 into an empty optional, so that it is never cast to a DataType.
        const std::optional<DataType> selected =
            dataType < 0 ? std::nullopt : std::optional(DataType(dataType));
        QCOMPARE(couplingForKind(kind), (DataTypeCoupling{selected, enabled}));
    }

    void check_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("dataType");
        QTest::addColumn<QString>("defaultValue");
        QTest::addColumn<QString>("message");
        QTest::newRow("complete") << u"Name"_s << u"NAME"_s << 0 << 0 << QString() << QString();
        // Problems are gathered, not cut off at the first, and joined by line feeds with none at
        // the end. The default value may be empty, so it adds no line here.
        QTest::newRow("all four missing, in order")
            << QString() << QString() << -1 << -1 << QString()
            << u"Name of form imput box is not complete !\n"
               u"Form tag name is not filled out !\n"
               u"Form element is not filled out !\n"
               u"Data type variety is not filled out !"_s;
        QTest::newRow("only the tag name") << u"Name"_s << QString() << 0 << 0 << QString()
                                           << u"Form tag name is not filled out !"_s;
        QTest::newRow("kind and data type")
            << u"Name"_s << u"N"_s << -1 << -1 << QString()
            << u"Form element is not filled out !\nData type variety is not filled out !"_s;
        // The caption is not trimmed before the test for emptiness, so a single blank counts as
        // filled.
        QTest::newRow("a blank caption is filled")
            << u" "_s << u"N"_s << 4 << 6 << QString() << QString();
        QTest::newRow("a default value of blanks and tabs is one line")
            << u"Name"_s << u"N"_s << 0 << 0 << u" \t "_s << QString();
        // Each of the five line breaks, in each text that can hold one.
        const QString breaks[] = {u"\n"_s, u"\r"_s, u"\u0085"_s, u"\u2028"_s, u"\u2029"_s};
        // Three rows per break, one for each text, with the code in hexadecimal in the row's name,
        // such as "caption with U+2028".
        for (const QString &lineBreak : breaks) {
            const QByteArray code = QByteArray::number(lineBreak.at(0).unicode(), 16);
            QTest::addRow("caption with U+%s", code.constData())
                << u"Your name"_s + lineBreak << u"N"_s << 0 << 0 << QString()
                << u"Name of form imput box must not hold a line break !"_s;
            QTest::addRow("tag name with U+%s", code.constData())
                << u"Name"_s << u"N"_s + lineBreak + u"X"_s << 0 << 0 << QString()
                << u"Form tag name must not hold a line break !"_s;
            QTest::addRow("default value with U+%s", code.constData())
                << u"Name"_s << u"N"_s << 0 << 0 << u"x"_s + lineBreak + u"phpinfo();//"_s
                << u"Default value must not hold a line break !"_s;
        }
        // A text made only of breaks counts as filled, so it gets the line break message and not
        // the missing one. The two breaks of the tag name still give one message.
        QTest::newRow("all three with breaks, among the missing")
            << u"\n"_s << u"\r\n"_s << -1 << 0 << u"\u2028"_s
            << u"Name of form imput box must not hold a line break !\n"
               u"Form tag name must not hold a line break !\n"
               u"Form element is not filled out !\n"
               u"Default value must not hold a line break !"_s;
        // Written raw into the page, these make it invalid HTML; a tab is kept.
        for (const char16_t control : {u'\0', u'\v', u'\f', u'\x1b', u'\x7f', u'\x9b'}) {
            // A QString carries its length, so the NUL of the first round sits inside the text and
            // does not end it.
            const QString text = QStringLiteral("a") + QChar(control) + QStringLiteral("b");
            QTest::addRow("control U+%04x", unsigned(control))
                << text << text << 0 << 0 << text
                << u"Name of form imput box must not hold a control character !\n"
                   u"Form tag name must not hold a control character !\n"
                   u"Default value must not hold a control character !"_s;
        }
        // U+0085 lies within the control range U+0080 to U+009F but counts as a line break, so it
        // is reported once, under that name.
        QTest::newRow("tab and next line are not controls here")
            << u"a\tb"_s << u"N"_s << 0 << 0 << u"x\u0085"_s
            << u"Default value must not hold a line break !"_s;
    }

    void check()
    {
        QFETCH(QString, caption);
        QFETCH(QString, tag);
        QFETCH(int, kind);
        QFETCH(int, dataType);
        QFETCH(QString, defaultValue);
        QFETCH(QString, message);
        QCOMPARE(checkElement(caption, tag, kind, dataType, defaultValue), message);
    }

    // The settings the windows offer are the ones the model lets an element keep: for every
    // kind and data type, a probe holding one fitting setting reads without a problem
    // exactly where settingsTakenBy says the setting is taken.
    void takenSettingsAreTheOnesTheModelKeeps()
    {
        // Runs one past the last kind on purpose, to see that a kind without a catalogue row takes
        // no settings.
        for (int kind = 0; kind <= int(std::size(elementKindCatalogue)); ++kind) {
            for (int dataType = 0; dataType < int(std::size(dataTypeCatalogue)); ++dataType) {
                const TakenSettings taken = settingsTakenBy(ElementKind(kind), DataType(dataType));
                FormElement base;
                base.kind = ElementKind(kind);
                base.dataType = DataType(dataType);
                // A kind that takes options has a problem without them, which would make each
                // probe below fail for the wrong reason.
                if (taken.options)
                    base.editOwn().options = {u"a"_s}; // which it needs
                // Each probe starts from a fresh copy of base, so one setting never meets another.
                // It answers whether the model finds no problem with the element.
                const auto keeps = [&](auto set) {
                    FormElement probe = base;
                    set(probe);
                    return elementSettingProblems(probe).isEmpty();
                };
                const QByteArray where = "kind " + QByteArray::number(kind) + ", data type " +
                                         QByteArray::number(dataType);
                // The base alone must pass, or a failing probe would say nothing about the setting
                // it adds.
                QVERIFY2(keeps([](FormElement &) {}), where);
                QVERIFY2(taken.options == keeps([](FormElement &e) { e.editOwn().options = {u"a"_s}; }),
                         where);
                // The bound has to suit the kind, a date for Date and a number for the others, so
                // that a problem means bounds are not taken and not that the value is malformed.
                QVERIFY2(taken.bounds == keeps([](FormElement &e) {
                             e.editOwn().minimum = e.kind == ElementKind::Date ? Bound{u"2026-01-01"_s, false}
                                                                     : Bound{u"1"_s, true};
                         }),
                         where);
                QVERIFY2(taken.upload == keeps([](FormElement &e) {
                             e.editOwn().accept = {u".pdf"_s};
                             e.editOwn().maxSize = 1000;
                         }),
                         where);
                QVERIFY2(taken.legend == keeps([](FormElement &e) { e.editOwn().legend = u"L"_s; }), where);
                // The settings kept are the ones taken, and kept as they were.
                FormElement full = base;
                // Fills all the settings at once, whatever the kind. The bounds are numbers even
                // for Date, since withSettingsTaken is expected to keep or drop them by kind and
                // data type and not by their value.
                full.editOwn().options = {u"a"_s};
                full.editOwn().minimum = {u"1"_s, true};
                full.editOwn().maximum = {u"2"_s, true};
                full.maxLength = 5;
                full.editOwn().accept = {u".pdf"_s};
                full.editOwn().maxSize = 9;
                full.editOwn().legend = u"L"_s;
                full.caption = u"C"_s;
                full.defaultValue = u"d"_s;
                const FormElement kept = withSettingsTaken(full);
                QVERIFY2(kept.own().options == (taken.options ? full.own().options : QStringList()), where);
                QVERIFY2(kept.own().minimum == (taken.bounds ? full.own().minimum : Bound()), where);
                QVERIFY2(kept.own().maximum == (taken.bounds ? full.own().maximum : Bound()), where);
                // A setting that is not taken goes back to its default: 0 here, an empty list,
                // text or bound for the others.
                QVERIFY2(kept.maxLength == (taken.maxLength ? 5 : 0), where);
                QVERIFY2(kept.own().accept == (taken.upload ? full.own().accept : QStringList()), where);
                QVERIFY2(kept.own().maxSize == (taken.upload ? 9 : 0), where);
                QVERIFY2(kept.own().legend == (taken.legend ? full.own().legend : QString()), where);
                QVERIFY2(kept.caption == full.caption && kept.defaultValue == full.defaultValue,
                         where);
                // What the model leaves to any element is offered where it acts.
                const bool typedInto = kind <= int(ElementKind::TextArea);
                // maxLength has no probe above, because the model reports no problem with it on
                // any element. The rule is stated directly: kinds 0 to 2, the ones typed into,
                // take it.
                QVERIFY2(taken.maxLength == typedInto, where);
                const bool any =
                    taken.options || taken.bounds || taken.maxLength || taken.upload || taken.legend;
                // Each kind in the catalogue except Checkbox takes at least one setting, with any
                // data type. Checkbox and the number past the end take none.
                QVERIFY2(any == (kind != int(ElementKind::Checkbox) &&
                                         kind < int(std::size(elementKindCatalogue))),
                         where);
            }
        }
    }

    void preconditions_data()
    {
        QTest::addColumn<QString>("formName");
        QTest::addColumn<int>("elementCount");
        QTest::addColumn<QString>("message");
        const QString missing = u"Form name or form elements are not filled out !"_s;
        const QString broken = u"Form name must not hold a line break !"_s;
        QTest::newRow("named, one element") << u"Contact"_s << 1 << QString();
        QTest::newRow("no name") << QString() << 1 << missing;
        QTest::newRow("no elements") << u"Contact"_s << 0 << missing;
        QTest::newRow("LF in the name") << u"Contact\n<?php"_s << 1 << broken;
        QTest::newRow("CR LF at the end") << u"Contact\r\n"_s << 1 << broken;
        QTest::newRow("paragraph separator") << u"Con\u2029tact"_s << 1 << broken;
        // The missing message wins here and stands alone, unlike in checkElement, which lists its
        // problems together.
        QTest::newRow("a break and no elements") << u"\n"_s << 0 << missing;
        QTest::newRow("ESC in the name") << u"Con\x1btact"_s << 1
                                         << u"Form name must not hold a control character !"_s;
    }

    void preconditions()
    {
        QFETCH(QString, formName);
        QFETCH(int, elementCount);
        QFETCH(QString, message);
        // Makes that many default elements. One blank element is enough to pass, so their number
        // counts here and not what they hold.
        ElementList elements(elementCount);
        QCOMPARE(checkPreconditions(formName, elements), message);
    }

    // Long texts are looked at eight units at a time: a break or a control character is
    // found wherever it sits, the characters around them are not taken for one, and a
    // tab is neither.
    void breaksAndControlsAnywhere()
    {
        struct Case
        {
            char16_t unit;
            bool lineBreak, control;
        };
        // Many cases are neighbours of a limit: U+2027 and U+202A enclose the two separators, and
        // the blank and U+00A0 follow the control ranges. No character is both a break and a
        // control.
        const Case cases[] = {
            {u'\t', false, false},  {u'\n', true, false},   {u'\r', true, false},
            {u'\0', false, true},   {u'\x1f', false, true}, {u' ', false, false},
            {u'~', false, false},   {u'\x7f', false, true}, {0x0085, true, false},
            {0x0080, false, true},  {0x009f, false, true},  {0x00a0, false, false},
            {0x2027, false, false}, {0x2028, true, false},  {0x2029, true, false},
            {0x202a, false, false}, {0xfeff, false, false},
        };
        for (const Case &c : cases) {
            // Twenty units are two blocks of eight and a rest of four, so the positions cover both
            // blocks, their edges and the tail that fills no block.
            for (qsizetype at = 0; at < 20; ++at) {
                QString text(20, u'a');
                text[at] = QChar(c.unit);
                // Names the failing spot, for example "U+000a at 7", since a loop has no data row
                // to tell it.
                const QByteArray place =
                    u"U+%1 at %2"_s.arg(int(c.unit), 4, 16, QChar(u'0')).arg(at).toLatin1();
                QVERIFY2(hasLineBreak(text) == c.lineBreak, place.constData());
                QVERIFY2(hasControlCharacter(text) == c.control, place.constData());
            }
        }
    }
};

// Needs no display, as the rules are called as plain functions and no window is opened.
QTEST_GUILESS_MAIN(TestInputRules)
#include "tst_inputrules.moc"
