/*
 * Checks the element list of a form: the texts of its two catalogues, the moving, adding,
 * replacing and removing of elements, and the line that describes one element. The list tests name
 * elements by single letters through named() and read the order back with captionsOf(), so a whole
 * list compares as one short string.
 */
#include "model/element.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvel;

namespace {

Tprvek captioned(const QString &caption)
{
    Tprvek e;
    e.caption = caption;
    return e;
}

// Makes one element per character, so "ABCD" gives four elements, and an empty string an empty
// list.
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
    for (const Tprvek &e : list)
        s += e.caption;
    return s;
}

} // namespace

class TestElement : public QObject
{
    Q_OBJECT

private slots:
    void catalogues()
    {
        // The order matters as much as the texts, because an element stores its kind and data type
        // as positions in these lists: kind 4 is Radio and data type 4 is E-mail.
        QCOMPARE(elementKinds(), QStringList({u"T - Text"_s, u"P - Password"_s, u"A - TextArea"_s,
                                              u"C - Checkbox"_s, u"R - Radio"_s}));
        QCOMPARE(dataTypes(),
                 QStringList({u"S - String (Text)"_s, u"I - Integer number"_s,
                              u"F - Float number"_s, u"W - WWW - Url location"_s, u"E - E-mail"_s,
                              u"P - Phone number"_s, u"B - Boolean"_s, u"A - IP adress"_s}));
    }

    void moves_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("target");
        // Only the two end elements change places. A rotation would give "BCDA" here, with B and C
        // moved as well.
        QTest::newRow("up from the first wraps by exchange")
            << u"ABCD"_s << true << 0 << u"DBCA"_s << 3;
        QTest::newRow("down from the last wraps by exchange")
            << u"ABCD"_s << false << 3 << u"DBCA"_s << 0;
        QTest::newRow("up in the middle") << u"ABCD"_s << true << 2 << u"ACBD"_s << 1;
        QTest::newRow("down in the middle") << u"ABCD"_s << false << 1 << u"ACBD"_s << 2;
        // With one element the first is also the last, so the wrap exchanges it with itself and
        // the position stays 0.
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
        // Both calls change the list in place and return the new position of the moved element,
        // which a caller needs to keep it selected.
        const qsizetype moved = up ? moveUp(elements, position) : moveDown(elements, position);
        QCOMPARE(captionsOf(elements), after);
        QCOMPARE(moved, target);
    }

    void appendReplaceRemove()
    {
        ElementList elements = named(u"AB"_s);
        appendElement(elements, captioned(u"C"_s));
        QCOMPARE(captionsOf(elements), u"ABC"_s);
        // Replacing keeps the length and the neighbours: "ABC" becomes "AXC".
        replaceElement(elements, 1, captioned(u"X"_s));
        QCOMPARE(captionsOf(elements), u"AXC"_s);
        removeElement(elements, 0);
        QCOMPARE(captionsOf(elements), u"XC"_s);
        removeElement(elements, 1); // the last: nothing shifts
        QCOMPARE(captionsOf(elements), u"X"_s);
    }

    void listLines_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("dataType");
        QTest::addColumn<int>("required");
        QTest::addColumn<QString>("line");
        // The line is an optional "! - " mark, the caption, a tab, then the code letters of kind
        // and data type. Kind 0 gives T and data type 4 gives E.
        QTest::newRow("required e-mail") << u"Email"_s << 0 << 4 << 1 << u"! - Email\tT - E"_s;
        QTest::newRow("optional") << u"Note"_s << 2 << 0 << 0 << u"Note\tA - S"_s;
        QTest::newRow("password, phone") << u"Pin"_s << 1 << 5 << 0 << u"Pin\tP - P"_s;
        QTest::newRow("radio, ip") << u"R"_s << 4 << 7 << 0 << u"R\tR - A"_s;
        QTest::newRow("only exactly 1 is required") << u"X"_s << 3 << 6 << 2 << u"X\tC - B"_s;
        // A number with no catalogue row is shown as "?", so listLine must check the range before
        // it looks up a letter.
        QTest::newRow("outside the catalogues") << u"X"_s << 9 << 200 << 0 << u"X\t? - ?"_s;
    }

    void listLines()
    {
        QFETCH(QString, caption);
        QFETCH(int, kind);
        QFETCH(int, dataType);
        QFETCH(int, required);
        QFETCH(QString, line);
        Tprvek e;
        e.caption = caption;
        // The table holds int because QFETCH needs the exact column type. The fields are bytes,
        // and the values used here, up to 200, fit them.
        e.kind = std::uint8_t(kind);
        e.dataType = std::uint8_t(dataType);
        e.required = std::uint8_t(required);
        QCOMPARE(listLine(e), line);
    }
};

QTEST_GUILESS_MAIN(TestElement)
#include "tst_element.moc"
