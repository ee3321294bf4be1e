#include "picturebutton.h"

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <QThreadPool>

#include <future>
#include <memory>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarvel {

namespace {

// A picture drawn at a size; a null image when it cannot be read.
QImage drawPicture(const QString &resourcePath, QSize size, qreal ratio)
{
    QSvgRenderer renderer(resourcePath);
    if (!renderer.isValid() || size.isEmpty())
        return {};
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// The pictures of the buttons being shown are drawn ahead, once the window is mapped, while
// the GUI thread waits for its first expose and paints the rest of the window. Two threads
// share them, each drawing its pictures in turn: a thread loads its own font engines for
// the pictures' text, which more threads would each load again. Only the GUI thread uses
// these.
struct PictureToDraw
{
    QString picture;
    QSize size;
    qreal ratio = 1;
    std::shared_ptr<std::promise<QImage>> drawn;
};

// By cache key, until a paint takes them.
QHash<QString, std::shared_future<QImage>> &picturesAhead()
{
    static QHash<QString, std::shared_future<QImage>> pictures;
    return pictures;
}

// Not started yet, in the order their buttons were shown.
std::vector<PictureToDraw> &picturesToDraw()
{
    static std::vector<PictureToDraw> pictures;
    return pictures;
}

// The drawing threads' runs, waited for before a button goes, so that no picture is drawn
// while the application is ending.
std::vector<std::shared_future<void>> &drawingRuns()
{
    static std::vector<std::shared_future<void>> runs;
    return runs;
}

void startDrawing()
{
    // Each picture, in the order shown, goes to the share with less area so far: in the main
    // window the banner is one share and the buttons the other.
    std::vector<PictureToDraw> shares[2];
    qint64 area[2] = {0, 0};
    for (PictureToDraw &picture : std::exchange(picturesToDraw(), {})) {
        const int share = area[0] <= area[1] ? 0 : 1;
        area[share] += qint64(picture.size.width()) * picture.size.height();
        shares[share].push_back(std::move(picture));
    }
    for (std::vector<PictureToDraw> &pictures : shares) {
        if (pictures.empty())
            continue;
        auto run = std::make_shared<std::packaged_task<void()>>([pictures = std::move(pictures)] {
            for (const PictureToDraw &picture : pictures)
                picture.drawn->set_value(drawPicture(picture.picture, picture.size, picture.ratio));
        });
        drawingRuns().push_back(run->get_future().share());
        QThreadPool::globalInstance()->start([run] { (*run)(); });
    }
}

} // namespace

PictureButton::PictureButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

PictureButton::~PictureButton()
{
    for (const std::shared_future<void> &run : std::exchange(drawingRuns(), {}))
        run.wait();
}

void PictureButton::setPicture(const QString &resourcePath)
{
    m_picture = resourcePath;
    m_renderer.reset();
    update();
}

QSize PictureButton::sizeHint() const
{
    if (!m_renderer)
        m_renderer = std::make_unique<QSvgRenderer>(m_picture);
    return m_renderer->isValid() ? m_renderer->defaultSize() : QSize(48, 30);
}

QString PictureButton::cacheKey() const
{
    return u"tarvel-picture:%1:%2x%3@%4"_s.arg(m_picture).arg(width()).arg(height()).arg(
        devicePixelRatioF());
}

void PictureButton::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    drawAhead();
}

void PictureButton::drawAhead()
{
    if (m_picture.isEmpty() || size().isEmpty())
        return;
    const QString key = cacheKey();
    QPixmap cached;
    if (picturesAhead().contains(key) || QPixmapCache::find(key, &cached))
        return;
    auto drawn = std::make_shared<std::promise<QImage>>();
    picturesAhead().insert(key, drawn->get_future().share());
    // Started from the event loop, after the window being shown is mapped: drawing while
    // the window is still being built would hold that up.
    if (picturesToDraw().empty())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &startDrawing,
                                  Qt::QueuedConnection);
    picturesToDraw().push_back({m_picture, size(), devicePixelRatioF(), std::move(drawn)});
}

void PictureButton::paintEvent(QPaintEvent *)
{
    // Drawn once per picture, size and device pixel ratio, for every button that shows it.
    const QString key = cacheKey();
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        const std::shared_future<QImage> ahead = picturesAhead().take(key);
        if (ahead.valid())
            startDrawing(); // a paint before the event loop ran
        pixmap = QPixmap::fromImage(
            ahead.valid() ? ahead.get() : drawPicture(m_picture, size(), devicePixelRatioF()));
        QPixmapCache::insert(key, pixmap);
    }
    QPainter painter(this);
    if (!pixmap.isNull())
        painter.drawPixmap(0, 0, pixmap);
    if (isDown())
        painter.fillRect(rect(), QColor(0, 0, 0, 40));
}

QIcon renderedIcon(const QString &resourcePath, int size)
{
    return QIcon(QPixmap::fromImage(drawPicture(resourcePath, {size, size}, 1)));
}

} // namespace tarvel
