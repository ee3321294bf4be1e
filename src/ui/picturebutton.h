#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QString>

#include <memory>

class QSvgRenderer;

namespace tarvel {

// A picture that acts as a button: the artwork carries its own label, as outlines, so that
// painting it needs no font; the cursor is a hand, it never takes the keyboard focus and it
// emits clicked() on a single click.
class PictureButton : public QAbstractButton
{
    Q_OBJECT
    // The picture, as a resource path such as ":/pictures/ok.svg".
    Q_PROPERTY(QString picture READ picture WRITE setPicture)

public:
    explicit PictureButton(QWidget *parent = nullptr);
    ~PictureButton() override;

    QString picture() const { return m_picture; }
    void setPicture(const QString &resourcePath);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_picture;
    mutable std::unique_ptr<QSvgRenderer> m_renderer; // read for the size hint alone
};

// An icon of one size drawn from an SVG picture.
QIcon renderedIcon(const QString &resourcePath, int size);

} // namespace tarvel
