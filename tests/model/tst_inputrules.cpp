#include "model/inputrules.h"

#include <QTest>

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
        QTest::newRow("hyphen dropped, blank kept") << u"e-mail address"_s << u"EMAIL_ADDRESS"_s;
        QTest::newRow("accents dropped per character") << u"Příjmení"_s << u"PJMEN"_s;
        QTest::newRow("underscore and digit") << u"my_field 2"_s << u"MY_FIELD_2"_s;
        QTest::newRow("only punctuation") << u"-.,;!?"_s << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("control characters and tab") << u"a\tb\nc"_s << u"ABC"_s;
        QTest::newRow("non-ASCII letters are not upper-cased") << u"ßÿı"_s << QString();
        QTest::newRow("outside the BMP") << u"A😀B"_s << u"AB"_s;
        QTest::newRow("already settled") << u"NAME_1"_s << u"NAME_1"_s;
    }

    void normalise()
    {
        QFETCH(QString, typed);
        QFETCH(QString, settled);
        QCOMPARE(normalizeTagName(typed), settled);
        QCOMPARE(normalizeTagName(settled), settled); // one pass settles it
    }

    void coupling_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("dataType");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("Text") << 0 << -1 << true;
        QTest::newRow("Password") << 1 << 0 << false;
        QTest::newRow("TextArea") << 2 << 0 << false;
        QTest::newRow("Checkbox") << 3 << 6 << false;
        QTest::newRow("Radio") << 4 << 6 << false;
        QTest::newRow("nothing picked") << -1 << -1 << true;
        QTest::newRow("past the catalogue") << 5 << -1 << true;
    }

    void coupling()
    {
        QFETCH(int, kind);
        QFETCH(int, dataType);
        QFETCH(bool, enabled);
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
        QTest::addColumn<QString>("message");
        QTest::newRow("complete") << u"Name"_s << u"NAME"_s << 0 << 0 << QString();
        QTest::newRow("all four missing, in order") << QString() << QString() << -1 << -1
                                                    << u"Name of form imput box is not complete !\n"
                                                       u"Form tag name is not filled out !\n"
                                                       u"Form element is not filled out !\n"
                                                       u"Data type variety is not filled out !"_s;
        QTest::newRow("only the tag name")
            << u"Name"_s << QString() << 0 << 0 << u"Form tag name is not filled out !"_s;
        QTest::newRow("kind and data type")
            << u"Name"_s << u"N"_s << -1 << -1
            << u"Form element is not filled out !\nData type variety is not filled out !"_s;
        QTest::newRow("a blank caption is filled") << u" "_s << u"N"_s << 4 << 6 << QString();
    }

    void check()
    {
        QFETCH(QString, caption);
        QFETCH(QString, tag);
        QFETCH(int, kind);
        QFETCH(int, dataType);
        QFETCH(QString, message);
        QCOMPARE(checkElement(caption, tag, kind, dataType), message);
    }
};

QTEST_GUILESS_MAIN(TestInputRules)
#include "tst_inputrules.moc"
