#include "picturebutton.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

namespace tarvel {

PictureButton::PictureButton(QWidget *parent)
    : QAbstractButton(parent), m_renderer(new QSvgRenderer(this))
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

PictureButton::~PictureButton() = default;

void PictureButton::setPicture(const QString &resourcePath)
{
    m_picture = resourcePath;
    m_renderer->load(resourcePath);
    update();
}

QSize PictureButton::sizeHint() const
{
    return m_renderer->isValid() ? m_renderer->defaultSize() : QSize(48, 30);
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_renderer->isValid())
        painter.drawPixmap(0, 0, renderedPicture());
    if (isDown())
        painter.fillRect(rect(), QColor(0, 0, 0, 40));
}

QPixmap PictureButton::renderedPicture() const
{
    // Drawn once per picture, size and device pixel ratio, for every button that shows it.
    const qreal ratio = devicePixelRatioF();
    const QString key =
        u"tarvel-picture:%1:%2x%3@%4"_s.arg(m_picture).arg(width()).arg(height()).arg(ratio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap(size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        m_renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(size())));
    }
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QIcon renderedIcon(const QString &resourcePath, int size)
{
    QSvgRenderer renderer(resourcePath);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        renderer.render(&painter);
    }
    return QIcon(pixmap);
}

} // namespace tarvel
