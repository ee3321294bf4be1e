#pragma once

#include "document/formdocument.h"
#include "settings/settingsstore.h"

#include <QColor>
#include <QDialog>
#include <QSpinBox>

#include <memory>

namespace tarvel {

// The window's form, in this namespace so that its texts share the window's translation
// context with the texts of its code (tarvel::SetupWindow).
namespace Ui {
class SetupWindow;
}

// A spin box whose text holds whatever number the author types, also outside its bounds,
// until the author leaves it; only then is the value brought into range. typedValue() is
// the text as it stands.
class FreeTypingSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit FreeTypingSpinBox(QWidget *parent = nullptr);

    // The text read as an integer, or the minimum when it is not a number.
    int typedValue() const;

signals:
    // The text changed, by typing or by being brought into range. (textChanged is only
    // announced with a change of the clamped value.)
    void typedTextChanged();

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    int valueFromText(const QString &text) const override;
};

// The settings window ("Setup  Tarvel"). Its controls show and edit the live page settings
// of a form document: every change in them is a change of the document's settings, and a
// change of those (a file opened) shows in them. OK saves them to the settings file.
class SetupWindow : public QDialog
{
    Q_OBJECT

public:
    explicit SetupWindow(FormDocument &document, const QString &settingsPath = settingsFilePath(),
                         QWidget *parent = nullptr);
    ~SetupWindow() override;

    // Shows the window not modally, or brings it forward when it is already shown.
    void showSetup();

signals:
    // The author asks for the Submissions window.
    void submissionsRequested();

private:
    // The CSS styling switch: the colour, font and size inputs and their labels follow it.
    void followStyleSwitch();
    // The storage switch and the Mail button are available with the modern page style only;
    // the data source input and the Inbox password button follow the switch.
    void followStorageSwitch();
    // Mail...: the Mail window edits the mail settings; its OK makes them live.
    void editMail();
    // Inbox password...: the Inbox password window hashes a new password, or removes the
    // inbox; its OK makes the hash live. The password itself goes nowhere.
    void editInboxPassword();
    // Texts...: the Texts window edits the author's own texts of the modern page; its OK
    // makes them live.
    void editTexts();
    // The page style: the modern page shows its messages in the page, so the alert list is
    // disabled while it is chosen; the language list and the Texts button are for it only
    // (the classic page keeps its English).
    void followPageStyle();
    void chooseColor();
    // OK: save, then hide.
    void saveAndHide();
    // Storno: hide without saving.
    void hideWithoutSaving();

    // The controls' current values, saved or not, over the document's settings for what no
    // control here shows.
    PageSettings settingsInControls() const;
    void showInControls(const PageSettings &settings);
    // Hands the controls' values to the document, unless the controls are being filled.
    void controlsChanged();

    std::unique_ptr<Ui::SetupWindow> ui;
    FormDocument &m_document;
    QString m_settingsPath;
    bool m_filling = false;
};

} // namespace tarvel
