#pragma once

#include "settings/pagesettings.h"

#include <QDialog>

namespace tarvel {

// The settings window ("Setup  Tarvel").
class TForm2 : public QDialog
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    // The live settings: the controls' current values, saved or not.
    PageSettings currentSettings() const;
    // Selects "HTML text" in the alert list, after a run took an unselected mode as 0.
    void selectHtmlAlerts();
    // Shows the window not modally, or brings it forward when it is already shown.
    void showSetup();
};

} // namespace tarvel
