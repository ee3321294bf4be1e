#pragma once

#include <QComboBox>

namespace tarvel {

// A drop-down list whose open list is as wide as its widest entry where the box is
// narrower, so that every entry can be read whole. The width is measured as the list
// opens: measuring the entries when the window is built would load their font before the
// window is first shown.
class WideListComboBox : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void showPopup() override;
};

} // namespace tarvel
