#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class AboutWindow;
}

namespace tarvel {

// The about window ("About  Tarvel"): which program this is, and the maker's pages.
class AboutWindow : public QDialog
{
    Q_OBJECT

public:
    explicit AboutWindow(QWidget *parent = nullptr);
    ~AboutWindow() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hideWindow();
    void openDonationPage();
    void placeDonationLine();

    std::unique_ptr<Ui::AboutWindow> ui;
};

} // namespace tarvel
