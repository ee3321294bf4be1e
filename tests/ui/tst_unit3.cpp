// The about window driven through its real widgets, offscreen.

#include "scripteddialogs.h"

#include "generator/weblinks.h"
#include "picturebutton.h"
#include "unit3.h"
#include "windowframe.h"

#include <QLabel>
#include <QTest>
#include <QTextLayout>

using namespace Qt::StringLiterals;
using namespace tarvel;

// Checks a window's texts, layout and mouse behaviour by building a new TForm3 in each test, so
// that no test depends on what another left behind. Labels are looked up by object name through
// one shared helper, and the expected addresses come from the weblinks constants. The tests that
// click first show the form and wait until it is exposed. Opened addresses are then read back from
// a ScriptedDialogs object.
class TestUnit3 : public QObject
{
    Q_OBJECT

    static QLabel *label(const TForm3 &form, const char *name)
    {
        QLabel *found = form.findChild<QLabel *>(QString::fromLatin1(name));
        // QVERIFY returns without a value, so it cannot be used here; qFatal ends the program
        // instead, and callers may use the result without a null check.
        if (!found)
            qFatal("no label %s", name);
        return found;
    }

private slots:
    void initTestCase() { substituteMissingFaces(); }

    void textsAndPlaces()
    {
        TForm3 form;
        QCOMPARE(form.windowTitle(), u"About  Tarvel"_s);
        QCOMPARE(form.size(), QSize(368, 153));
        // Equal limits mean the user cannot resize the window.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(label(form, "Label2")->text(), QStringView(weblinks::productPage).toString());
        QCOMPARE(label(form, "Label3")->text(), u"This program is"_s);
        QCOMPARE(label(form, "Label3")->pos(), QPoint(168, 48));
        QCOMPARE(label(form, "Label4")->text(), u"Freeware"_s);
        // pixelSize() is -1 for a font set in points, so this also requires a size in pixels.
        QCOMPARE(label(form, "Label4")->font().pixelSize(), 19);
        QVERIFY(label(form, "Label4")->font().bold() && label(form, "Label4")->font().italic());
        QCOMPARE(label(form, "Label5")->text(),
                 u"if you are satisfied and want to encourage the development of new versions. "_s);
        QCOMPARE(label(form, "Label6")->text(), QStringView(weblinks::donationPage).toString());
        QCOMPARE(label(form, "Label6")->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(form.findChild<PictureButton *>(u"Image2"_s)->focusPolicy(), Qt::NoFocus);
    }

    void donationLineClearsTheParagraph()
    {
        // The address stays at 72,80 unless the paragraph's last line reaches past it.
        TForm3 form;
        const QLabel *paragraph = label(form, "Label5");
        const QLabel *address = label(form, "Label6");
        QTextLayout layout(paragraph->text(), paragraph->font());
        layout.beginLayout();
        qreal lastLineEnd = 0;
        // Each pass overwrites lastLineEnd, leaving the last line's width; createLine() returns an
        // invalid line once the text is used up.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(paragraph->width());
            lastLineEnd = line.naturalTextWidth();
        }
        layout.endLayout();
        QCOMPARE(address->y(), 80);
        QVERIFY(address->x() >= 72);
        QVERIFY(address->x() >= paragraph->x() + lastLineEnd);
        // right() is x + width - 1, so 367 is the last column allowed in a window 368 wide.
        QVERIFY(address->geometry().right() < form.width());
    }

    void donationLineOpensOncePerClick()
    {
        ScriptedDialogs dialogs;
        TForm3 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QLabel *address = label(form, "Label6");
        QTest::mouseClick(address, Qt::LeftButton);
        // Comparing the whole list also catches a second opening by the same click.
        QCOMPARE(dialogs.openedUrls,
                 QList<QUrl>{QUrl(QStringView(weblinks::donationPage).toString())});
        QTest::mouseClick(address, Qt::RightButton);
        QTest::mouseClick(label(form, "Label5"), Qt::LeftButton);
        QCOMPARE(dialogs.openedUrls.size(), 1);
        QVERIFY(dialogs.messages.isEmpty() && dialogs.errors.isEmpty());
    }

    void okHides()
    {
        TForm3 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.findChild<PictureButton *>(u"Image2"_s), Qt::LeftButton);
        // mouseClick delivers its events before it returns, so no wait is needed.
        QVERIFY(!form.isVisible());
    }
};

QTEST_MAIN(TestUnit3)
#include "tst_unit3.moc"
