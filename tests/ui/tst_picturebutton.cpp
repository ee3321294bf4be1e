// Picture buttons draw the pictures of a shown window ahead in worker threads; whichever way
// a picture is drawn, the button paints the same pixels.

#include "picturebutton.h"

#include <QPixmapCache>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvel;

namespace {

struct Picture
{
    const char *path;
    QSize size;
};

// The banner with its three sizes of text, and two buttons: the drawing is shared out.
const Picture pictures[] = {
    {":/pictures/banner.svg", {400, 76}},
    {":/pictures/add.svg", {48, 30}},
    {":/pictures/up.svg", {40, 40}},
};

// A button's pixels as painted (a window and a child differ only in the image format).
QImage painted(QWidget &button)
{
    return button.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The picture drawn when the button is painted, with nothing drawn ahead.
QImage paintedOnly(const Picture &picture)
{
    QPixmapCache::clear();
    PictureButton button;
    button.setPicture(QLatin1StringView(picture.path));
    button.resize(picture.size);
    return painted(button);
}

} // namespace

class TestPictureButton : public QObject
{
    Q_OBJECT

private slots:
    void paintsTheSamePicture_data()
    {
        QTest::addColumn<bool>("runEventLoop");
        QTest::addColumn<bool>("resizeAfterShow");
        QTest::newRow("drawn ahead") << true << false;
        // The paint takes the pictures not started yet; it must not wait for them.
        QTest::newRow("painted before the event loop ran") << false << false;
        // The pictures drawn ahead are of the old size; the paint draws the new one.
        QTest::newRow("resized after it was shown") << true << true;
    }

    void paintsTheSamePicture()
    {
        QFETCH(bool, runEventLoop);
        QFETCH(bool, resizeAfterShow);
        std::vector<QImage> expected;
        for (const Picture &picture : pictures)
            expected.push_back(
                paintedOnly(resizeAfterShow ? Picture{picture.path, picture.size * 2} : picture));

        QPixmapCache::clear();
        QWidget window;
        window.resize(900, 200);
        std::vector<PictureButton *> buttons;
        for (const Picture &picture : pictures) {
            auto *button = new PictureButton(&window);
            button->setPicture(QLatin1StringView(picture.path));
            button->resize(picture.size);
            buttons.push_back(button);
        }
        window.show();
        if (resizeAfterShow) {
            for (std::size_t i = 0; i < buttons.size(); ++i)
                buttons[i]->resize(pictures[i].size * 2);
        }
        if (runEventLoop)
            QCoreApplication::processEvents();
        for (std::size_t i = 0; i < buttons.size(); ++i)
            QVERIFY2(painted(*buttons[i]) == expected[i], pictures[i].path);
    }
};

QTEST_MAIN(TestPictureButton)
#include "tst_picturebutton.moc"
