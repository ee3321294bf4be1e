#pragma once

#include "document/formdocument.h"
#include "settings/settingsstore.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;

namespace Ui {
class MainWindow;
}

namespace tarvel {

class AboutWindow;
class PagePreview;
class PictureButton;
class SetupWindow;
class SubmissionsWindow;

// The main window ("Tarvel"): the form name, the element inputs, the element list and the
// commands. It shows the form document it owns; every command is a QAction (named after
// the command, e.g. "addAction") that its picture button triggers.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    // Loads the live page settings from the settings file at settingsPath.
    explicit MainWindow(const QString &settingsPath = settingsFilePath(),
                        QWidget *parent = nullptr);
    ~MainWindow() override;

    FormDocument &document() { return m_document; }
    const FormDocument &document() const { return m_document; }

    // The settings, about and submissions windows, built when first shown.
    SetupWindow *setupWindow();
    AboutWindow *aboutWindow();
    SubmissionsWindow *submissionsWindow();

private:
    // A command; a button, when given, triggers it.
    QAction *addCommand(const char *name, const QString &text, PictureButton *button,
                        void (MainWindow::*command)());

    void settleTagName();
    void applyKindCoupling();
    void loadSelectedElement();
    void addElement();
    void updateElement();
    void deleteElement();
    void moveElementUp();
    void moveElementDown();
    void generatePage();
    void previewPage();
    void showSetup();
    void showAbout();
    void showSubmissions();
    void openProductPage();
    void openMakerHomePage();
    void closeWindow();

    // Rebuilds the element list from the document, with no line selected.
    void refreshElementList();
    // Empties the element inputs (not the form name) and leaves both lists unselected.
    void clearInputs();
    // The input check; shows its message and returns false when the inputs are incomplete.
    bool checkInputs();
    // The record the inputs describe.
    FormElement elementFromInputs() const;
    // The position of the selected list line, or -1.
    qsizetype selectedLine() const;
    // Selects a line as the program, without loading it into the inputs.
    void selectLine(qsizetype line);

    std::unique_ptr<Ui::MainWindow> ui;
    FormDocument m_document;
    QString m_settingsPath;
    std::unique_ptr<SetupWindow> m_setupWindow;
    std::unique_ptr<AboutWindow> m_aboutWindow;
    std::unique_ptr<SubmissionsWindow> m_submissionsWindow;
    // The page on a local server, started by the first Preview; its server and folder end
    // with the window.
    std::unique_ptr<PagePreview> m_preview;
    QString lastPath;            // where the last run saved; the chooser opens there
    bool programSelects = false; // a selection set by the program, not by the author
};

} // namespace tarvel
