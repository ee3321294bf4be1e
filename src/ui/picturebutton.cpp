#include "picturebutton.h"

#include <QPainter>
#include <QSvgRenderer>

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
        m_renderer->render(&painter, rect());
    if (isDown())
        painter.fillRect(rect(), QColor(0, 0, 0, 40));
}

} // namespace tarvel
