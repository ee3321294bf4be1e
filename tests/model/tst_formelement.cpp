/*
 * Checks FormElement and the lists made of it: the catalogues behind the drop-down lists, the
 * settings that copies of an element share, the moving of elements and the line that describes
 * one. The catalogue test derives its expected texts from the catalogue arrays themselves, while
 * the list lines are spelled out. In the move tests an element is known by a one-letter caption,
 * so an order reads as a string.
 */
#include "model/formelement.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvel;

namespace {

FormElement captioned(const QString &caption)
{
    FormElement e;
    e.caption = caption;
    return e;
}

ElementList named(const QString &captions)
{
    ElementList list;
    for (const QChar c : captions)
        list.append(captioned(QString(c)));
    return list;
}

QString captionsOf(const ElementList &list)
{
    QString s;
    for (const FormElement &e : list)
        s += e.caption;
    return s;
}

} // namespace

class TestFormElement : public QObject
{
    Q_OBJECT

private slots:
    // The drop-down lists show each catalogue's texts in its order; row i describes the
    // enumerator i, which the list line shows by its text's code letter, one letter per row.
    // A number just past a catalogue has no row.
    void catalogues()
    {
        // Works for both catalogues, as keyOf picks the enumerator out of an entry. QCOMPARE and
        // QVERIFY2 leave by a plain return, so a failure ends this call of the lambda and not the
        // whole test.
        const auto check = [](const auto &catalogue, const QStringList &texts, auto keyOf) {
            QStringList expected;
            QString letters;
            for (const auto &entry : catalogue) {
                expected.append(entry.text.toString());
                // Compares addresses, so the lookup must return this very row and not one that
                // looks the same. The loop variable has to be a reference for that.
                QCOMPARE(catalogueEntry(keyOf(entry)), &entry);
                QCOMPARE(codeLetter(keyOf(entry)), entry.text.front());
                QVERIFY2(entry.text.sliced(1).startsWith(u" - "), qPrintable(expected.back()));
                // Must come before the letter is added, or each row would find its own. Two rows
                // with one letter could not be told apart in a list line.
                QVERIFY2(!letters.contains(entry.text.front()), qPrintable(expected.back()));
                letters.append(entry.text.front());
            }
            QCOMPARE(texts, expected);
        };
        check(elementKindCatalogue, elementKindTexts(),
              [](const ElementKindEntry &entry) { return entry.kind; });
        check(dataTypeCatalogue, dataTypeTexts(),
              [](const DataTypeEntry &entry) { return entry.dataType; });
        // The size of a catalogue is the first number without a row, so this catches a lookup that
        // is off by one at the end.
        QCOMPARE(catalogueEntry(ElementKind(std::size(elementKindCatalogue))), nullptr);
        QCOMPARE(catalogueEntry(DataType(std::size(dataTypeCatalogue))), nullptr);
    }

    // A kind's settings are shared by copies until one changes them: the other keeps its
    // own, and equality goes by what they hold, made or not.
    void kindSettingsOfACopy()
    {
        FormElement original;
        const FormElement blank = original;
        QCOMPARE(original, blank);
        // editOwn makes the settings on first use. The blank copy was taken before, so it stays
        // without any.
        original.editOwn().options = {u"a"_s};
        FormElement copy = original;
        QCOMPARE(copy, original);
        // The copy shares the settings of the original up to here. This edit has to separate them
        // first, or "b" would show up in the original too.
        copy.editOwn().options.append(u"b"_s);
        QCOMPARE(original.own().options, QStringList{u"a"_s});
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(copy.own().options, (QStringList{u"a"_s, u"b"_s}));
        copy.editOwn().options.clear();
        original.editOwn().options.clear();
        QCOMPARE(copy, blank); // made, but empty: equal to none
        // own() can be read on an element whose settings were never made, and gives default ones.
        QCOMPARE(blank.own(), KindSettings());
    }

    void moves_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("target");
        // A exchanges places with D, while B and C stay. The target is the index where the moved
        // element ends up, here 3.
        QTest::newRow("up from the first wraps by exchange")
            << u"ABCD"_s << true << 0 << u"DBCA"_s << 3;
        QTest::newRow("down from the last wraps by exchange")
            << u"ABCD"_s << false << 3 << u"DBCA"_s << 0;
        QTest::newRow("up in the middle") << u"ABCD"_s << true << 2 << u"ACBD"_s << 1;
        QTest::newRow("down in the middle") << u"ABCD"_s << false << 1 << u"ACBD"_s << 2;
        QTest::newRow("up in a list of one") << u"A"_s << true << 0 << u"A"_s << 0;
        QTest::newRow("down in a list of one") << u"A"_s << false << 0 << u"A"_s << 0;
    }

    void moves()
    {
        QFETCH(QString, list);
        QFETCH(bool, up);
        QFETCH(int, position);
        QFETCH(QString, after);
        QFETCH(int, target);
        ElementList elements = named(list);
        // The returned index is checked along with the order: C moved up from 2 in "ABCD" gives
        // "ACBD" and 1.
        const qsizetype moved = up ? moveUp(elements, position) : moveDown(elements, position);
        QCOMPARE(captionsOf(elements), after);
        QCOMPARE(moved, target);
    }

    void listLines_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("dataType");
        QTest::addColumn<int>("required");
        QTest::addColumn<QString>("line");
        QTest::newRow("required e-mail") << u"Email"_s << 0 << 4 << 1 << u"! - Email\tT - E"_s;
        QTest::newRow("optional") << u"Note"_s << 2 << 0 << 0 << u"Note\tA - S"_s;
        QTest::newRow("password, phone") << u"Pin"_s << 1 << 5 << 0 << u"Pin\tP - P"_s;
        QTest::newRow("radio, ip") << u"R"_s << 4 << 7 << 0 << u"R\tR - A"_s;
        // The letters are unique only within a catalogue: the first S is the kind, the second the
        // data type.
        QTest::newRow("select") << u"Topic"_s << 5 << 0 << 1 << u"! - Topic\tS - S"_s;
        QTest::newRow("choices") << u"Days"_s << 6 << 0 << 0 << u"Days\tM - S"_s;
        QTest::newRow("date") << u"When"_s << 7 << 0 << 0 << u"When\tD - S"_s;
        QTest::newRow("file") << u"CV"_s << 8 << 0 << 1 << u"! - CV\tF - S"_s;
        QTest::newRow("outside the catalogues") << u"X"_s << 9 << 200 << 0 << u"X\t? - ?"_s;
    }

    void listLines()
    {
        QFETCH(QString, caption);
        QFETCH(int, kind);
        QFETCH(int, dataType);
        QFETCH(int, required);
        QFETCH(QString, line);
        FormElement e;
        e.caption = caption;
        // The casts check no range, so 9 and 200 reach listLine as values without a catalogue row,
        // and it has to answer "?" for both.
        e.kind = ElementKind(kind);
        e.dataType = DataType(dataType);
        e.required = required == 1;
        QCOMPARE(listLine(e), line);
    }
};

QTEST_GUILESS_MAIN(TestFormElement)
#include "tst_formelement.moc"
