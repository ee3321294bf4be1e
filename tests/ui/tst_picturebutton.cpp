// Picture buttons paint their SVG pictures at the button's size, and the pictures carry
// their labels as outlines, so that painting them needs no font.

#include "ui/picturebutton.h"

#include <QDirIterator>
#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;
using namespace tarvel;

namespace {

QImage painted(QWidget &button)
{
    return button.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The picture as the SVG renderer draws it at a size, over what a widget without one paints.
QImage rendered(const QString &path, QSize size)
{
    QWidget empty;
    empty.resize(size);
    QImage image = painted(empty);
    QSvgRenderer renderer(path);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

// The largest difference of a channel between two images of one size: drawing a picture
// into a pixmap first rounds its edges' blending by a step or two.
int difference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 255;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// The elements of an SVG that draw text with a font.
const QStringList textElements = {u"text"_s, u"tspan"_s, u"textPath"_s, u"textArea"_s};

} // namespace

class TestPictureButton : public QObject
{
    Q_OBJECT

private slots:
    // Every picture the windows draw, the icon included, holds outlines only: a text element
    // would load font engines at the first paint and look different where the face is
    // missing (scripts/text-to-outlines turns a label into outlines).
    void picturesHoldNoText()
    {
        QStringList pictures;
        for (QDirIterator it(u":/pictures"_s, {u"*.svg"_s}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            pictures.append(it.next());
        QVERIFY2(pictures.contains(u":/pictures/ok.svg"_s), qPrintable(pictures.join(u' ')));
        for (const QString &picture : std::as_const(pictures)) {
            QFile file(picture);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QXmlStreamReader svg(&file);
            while (!svg.atEnd())
                if (svg.readNext() == QXmlStreamReader::StartElement)
                    QVERIFY2(!textElements.contains(svg.name()),
                             qPrintable(u"%1 holds <%2> at line %3"_s.arg(
                                 picture, svg.name(), QString::number(svg.lineNumber()))));
            QVERIFY2(!svg.hasError(), qPrintable(picture + u": "_s + svg.errorString()));
            QVERIFY2(QSvgRenderer(picture).isValid(), qPrintable(picture));
        }
    }

    // Drawn once per picture and size: a button resized after its first paint paints the
    // picture at its new size, and a second button of the first size still gets its own.
    void paintsThePictureAtItsSize_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QSize>("size");
        QTest::newRow("banner") << u":/pictures/banner.svg"_s << QSize(400, 76);
        QTest::newRow("button") << u":/pictures/add.svg"_s << QSize(48, 30);
        QTest::newRow("square button") << u":/pictures/up.svg"_s << QSize(40, 40);
    }

    void paintsThePictureAtItsSize()
    {
        QFETCH(QString, picture);
        QFETCH(QSize, size);
        QPixmapCache::clear();
        PictureButton button;
        button.setPicture(picture);
        button.resize(size);
        QCOMPARE(button.sizeHint(), size);
        QCOMPARE_LE(difference(painted(button), rendered(picture, size)), 2);
        button.resize(size * 2);
        QCOMPARE_LE(difference(painted(button), rendered(picture, size * 2)), 2);
        PictureButton other;
        other.setPicture(picture);
        other.resize(size);
        QCOMPARE_LE(difference(painted(other), rendered(picture, size)), 2);
    }
};

QTEST_MAIN(TestPictureButton)
#include "tst_picturebutton.moc"
