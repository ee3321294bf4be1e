#pragma once

#include <QDialog>

#include <memory>

namespace tarvel {

// The window's form, in this namespace so that its texts share the window's translation
// context with the texts of its code (tarvel::AboutWindow).
namespace Ui {
class AboutWindow;
}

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
