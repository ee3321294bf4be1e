#pragma once

#include <QDialog>

namespace tarvel {

// The main window ("Tarvel").
class TForm1 : public QDialog
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;
};

} // namespace tarvel
