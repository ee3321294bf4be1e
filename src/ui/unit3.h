#pragma once

#include <QDialog>

namespace tarvel {

// The about window ("About  Tarvel").
class TForm3 : public QDialog
{
    Q_OBJECT

public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;
};

} // namespace tarvel
