// The faces the windows are laid out for: where one is missing, a face of about its width
// stands in for it.

#include "ui/windowframe.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvel;

class TestWindowFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { substituteMissingFaces(); }

    void missingFacesHaveStandIns_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("standIns");
        QTest::newRow("Tahoma") << u"Tahoma"_s
                                << QStringList{u"DejaVu Sans Condensed"_s,
                                               u"Liberation Sans Narrow"_s};
        QTest::newRow("Arial") << u"Arial"_s
                               << QStringList{u"Liberation Sans"_s, u"DejaVu Sans Condensed"_s};
    }

    void missingFacesHaveStandIns()
    {
        QFETCH(QString, family);
        QFETCH(QStringList, standIns);
        QStringList expected; // Qt keeps the stand-ins' names in lower case
        for (const QString &standIn : standIns)
            expected.append(standIn.toLower());
        QCOMPARE(QFont::substitutes(family), expected);
        // The face a window asking for it gets: the face itself, or an installed stand-in.
        const QString shown = QFontInfo(QFont(family, 8)).family();
        if (QFontDatabase::hasFamily(family))
            QCOMPARE(shown, family);
        else
            QVERIFY2(standIns.contains(shown), qPrintable(shown));
    }

    void anInstalledFaceWinsOverItsStandIns()
    {
        // The stand-ins are set whether the face is there or not: Qt must still pick the face.
        const QString installed = QFontInfo(QFont(u"DejaVu Serif"_s, 8)).family();
        QVERIFY2(installed == u"DejaVu Serif"_s, "the test needs an installed face");
        QFont::insertSubstitutions(installed, {u"DejaVu Sans Condensed"_s});
        QCOMPARE(QFontInfo(QFont(installed, 8)).family(), installed);
    }
};

QTEST_MAIN(TestWindowFrame)
#include "tst_windowframe.moc"
