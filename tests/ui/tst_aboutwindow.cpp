// The about window driven through its real widgets, offscreen.

#include "scripteddialogs.h"

#include "generator/weblinks.h"
#include "ui/aboutwindow.h"
#include "ui/picturebutton.h"
#include "ui/windowframe.h"

#include <QLabel>
#include <QTest>
#include <QTextLayout>

using namespace Qt::StringLiterals;
using namespace tarvel;

// Drives the about window offscreen through its labels and picture button, looked up by object
// name, and compares texts, places, fonts and the effect of clicks. The label helper ends the run
// when a name is not found, so the tests use its result without a null check. Each test builds its
// own window; the click test installs scripted dialogs first, so that an opened address lands in a
// list instead of a browser.
class TestAboutWindow : public QObject
{
    Q_OBJECT

    static QLabel *label(const AboutWindow &form, const char *name)
    {
        QLabel *found = form.findChild<QLabel *>(QString::fromLatin1(name));
        // QVERIFY cannot stand here: it leaves a function with a plain return, and this one must
        // return a pointer. qFatal aborts the whole run.
        if (!found)
            qFatal("no label %s", name);
        return found;
    }

private slots:
    void initTestCase() { substituteMissingFaces(); }

    void textsAndPlaces()
    {
        AboutWindow form;
        QCOMPARE(form.windowTitle(), u"About  Tarvel"_s);
        QCOMPARE(form.size(), QSize(368, 153));
        // Equal smallest and largest sizes mean that the window cannot be resized.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(label(form, "productAddressLabel")->text(),
                 QStringView(weblinks::productPage).toString());
        QCOMPARE(label(form, "freewareIntroLabel")->text(), u"This program is"_s);
        QCOMPARE(label(form, "freewareIntroLabel")->pos(), QPoint(168, 48));
        QCOMPARE(label(form, "freewareLabel")->text(), u"Freeware"_s);
        QCOMPARE(label(form, "freewareLabel")->font().pixelSize(), 19);
        QVERIFY(label(form, "freewareLabel")->font().bold() &&
                label(form, "freewareLabel")->font().italic());
        QCOMPARE(label(form, "donationTextLabel")->text(),
                 u"if you are satisfied and want to encourage the development of new versions. "_s);
        QCOMPARE(label(form, "donationLinkLabel")->text(),
                 QStringView(weblinks::donationPage).toString());
        QCOMPARE(label(form, "donationLinkLabel")->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(form.findChild<PictureButton *>(u"okButton"_s)->focusPolicy(), Qt::NoFocus);
    }

    void donationLineClearsTheParagraph()
    {
        // The address stays at 72,80 unless the paragraph's last line reaches past it.
        AboutWindow form;
        const QLabel *paragraph = label(form, "donationTextLabel");
        const QLabel *address = label(form, "donationLinkLabel");
        QTextLayout layout(paragraph->text(), paragraph->font());
        layout.beginLayout();
        qreal lastLineEnd = 0;
        // createLine() gives an invalid line once the text is used up, which ends the loop. The
        // width must be set before the line is measured; lastLineEnd then keeps the value of the
        // last line.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(paragraph->width());
            lastLineEnd = line.naturalTextWidth();
        }
        layout.endLayout();
        QCOMPARE(address->y(), 80);
        QVERIFY(address->x() >= 72);
        QVERIFY(address->x() >= paragraph->x() + lastLineEnd);
        QVERIFY(address->geometry().right() < form.width());
    }

    void donationLineOpensOncePerClick()
    {
        // Declared before the window, so it is destroyed after it.
        ScriptedDialogs dialogs;
        AboutWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QLabel *address = label(form, "donationLinkLabel");
        QTest::mouseClick(address, Qt::LeftButton);
        QCOMPARE(dialogs.openedUrls,
                 QList<QUrl>{QUrl(QStringView(weblinks::donationPage).toString())});
        // Neither a right click on the address nor a left click on the paragraph may open
        // anything, so the count stays at one.
        QTest::mouseClick(address, Qt::RightButton);
        QTest::mouseClick(label(form, "donationTextLabel"), Qt::LeftButton);
        QCOMPARE(dialogs.openedUrls.size(), 1);
        QVERIFY(dialogs.messages.isEmpty() && dialogs.errors.isEmpty());
    }

    void okHides()
    {
        AboutWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.findChild<PictureButton *>(u"okButton"_s), Qt::LeftButton);
        QVERIFY(!form.isVisible());
    }
};

QTEST_MAIN(TestAboutWindow)
#include "tst_aboutwindow.moc"
