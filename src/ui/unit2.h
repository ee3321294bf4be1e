#pragma once

#include "settings/pagesettings.h"
#include "settings/settingsstore.h"

#include <QColor>
#include <QDialog>
#include <QSpinBox>

#include <memory>

namespace Ui {
class TForm2;
}

namespace tarvel {

// A spin box whose text holds whatever number the author types, also outside its bounds,
// until the author leaves it; only then is the value brought into range. typedValue() is
// the text as it stands.
class FreeTypingSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    using QSpinBox::QSpinBox;

    // The text read as an integer, or the minimum when it is not a number.
    int typedValue() const;

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    int valueFromText(const QString &text) const override;
};

// The settings window ("Setup  Tarvel"). Its controls hold the live page settings; it
// loads them from the settings file when created and saves them there on OK.
class TForm2 : public QDialog
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr, const QString &settingsPath = settingsFilePath());
    ~TForm2() override;

    // The live settings: the controls' current values, saved or not.
    PageSettings currentSettings() const;
    // Selects "HTML text" in the alert list, after a run took an unselected mode as 0.
    void selectHtmlAlerts();
    // Shows the window not modally, or brings it forward when it is already shown.
    void showSetup();

private:
    void FormCreate();
    // The CSS styling switch: the colour, font and size inputs and their labels follow it.
    void CheckBox1Click();
    // Select color.
    void Image3Click();
    // OK: save, then hide.
    void Image2Click();
    // Storno: cancel, hide without saving.
    void Image1Click();

    void showInControls(const PageSettings &settings);

    std::unique_ptr<Ui::TForm2> ui;
    QString m_settingsPath;
    // The colour chooser opens on what was last chosen in it.
    QColor m_lastChosenColor = Qt::black;
};

} // namespace tarvel
