#include "picturebutton.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QResizeEvent>
#include <QSvgRenderer>
#include <QThreadPool>

#include <future>
#include <memory>

using namespace Qt::StringLiterals;

namespace tarvel {

namespace {

// A picture drawn at a size, in any thread; a null image when it cannot be read.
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

// The pictures being drawn ahead in the thread pool, by cache key, until a paint takes
// them. Only the GUI thread uses it.
QHash<QString, std::shared_future<QImage>> &picturesAhead()
{
    static QHash<QString, std::shared_future<QImage>> pictures;
    return pictures;
}

} // namespace

PictureButton::PictureButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

PictureButton::~PictureButton() = default;

void PictureButton::setPicture(const QString &resourcePath)
{
    m_picture = resourcePath;
    m_renderer.reset();
    drawAhead();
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

void PictureButton::drawAhead()
{
    if (m_picture.isEmpty() || size().isEmpty())
        return;
    const QString key = cacheKey();
    QPixmap cached;
    if (picturesAhead().contains(key) || QPixmapCache::find(key, &cached))
        return;
    auto task = std::make_shared<std::packaged_task<QImage()>>(
        [picture = m_picture, size = size(), ratio = devicePixelRatioF()] {
            return drawPicture(picture, size, ratio);
        });
    picturesAhead().insert(key, task->get_future().share());
    QThreadPool::globalInstance()->start([task] { (*task)(); });
}

void PictureButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    drawAhead();
}

void PictureButton::paintEvent(QPaintEvent *)
{
    // Drawn once per picture, size and device pixel ratio, for every button that shows it:
    // ahead, in the thread pool, while the window is being built and shown.
    const QString key = cacheKey();
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        const std::shared_future<QImage> ahead = picturesAhead().take(key);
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
