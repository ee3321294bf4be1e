#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TForm3;
}

namespace tarvel {

// The about window ("About  Tarvel"): which program this is, and the maker's pages.
class TForm3 : public QDialog
{
    Q_OBJECT

public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Image2Click();
    void Label6Click();
    void placeDonationLine();

    std::unique_ptr<Ui::TForm3> ui;
};

} // namespace tarvel
