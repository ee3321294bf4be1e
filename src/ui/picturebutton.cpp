#include "picturebutton.h"
#include "translations.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <memory>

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

} // namespace

PictureButton::PictureButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

PictureButton::~PictureButton() = default;

void PictureButton::setPicture(const QString &resourcePath)
{
    // A picture with a label has a version per windows' language beside it, in a folder
    // named after the language (":/pictures/de/up.svg"); the English one is the default.
    m_picture = resourcePath;
    if (const QString language = installedLanguage(); !language.isEmpty()) {
        const QFileInfo picture(resourcePath);
        const QString translated = picture.path() + u'/' + language + u'/' + picture.fileName();
        if (QFileInfo::exists(translated))
            m_picture = translated;
    }
    m_renderer.reset();
    update();
}

QSize PictureButton::sizeHint() const
{
    if (!m_renderer)
        m_renderer = std::make_unique<QSvgRenderer>(m_picture);
    return m_renderer->isValid() ? m_renderer->defaultSize() : QSize(48, 30);
}

void PictureButton::paintEvent(QPaintEvent *)
{
    // Drawn once per picture, size and device pixel ratio, for every button that shows it.
    const QString key =
        u"tarvel-picture:%1:%2x%3@%4"_s.arg(m_picture).arg(width()).arg(height()).arg(
            devicePixelRatioF());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap::fromImage(drawPicture(m_picture, size(), devicePixelRatioF()));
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
