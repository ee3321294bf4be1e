#pragma once

#include <QCheckBox>

namespace tarvel {

// A check box with its box on the right and its text wrapped to the left of it; a click
// anywhere on it toggles it.
class RightBoxCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};

} // namespace tarvel
