#pragma once

#include "document/formdocument.h"
#include "settings/settingsstore.h"

#include <QPointer>
#include <QUndoStack>
#include <QWidget>

#include <memory>

class QAction;
class QKeySequence;
class QMimeData;

namespace tarvel {

// The window's form, in this namespace so that its texts share the window's translation
// context with the texts of its code (tarvel::MainWindow).
namespace Ui {
class MainWindow;
}

class AboutWindow;
class DocumentCommand;
class PagePreview;
class PictureButton;
class SetupWindow;
class SubmissionsWindow;

// The main window ("Tarvel", or "contact.json – Tarvel" with a form file): the form name,
// the element inputs, the element list and the commands. It shows the form document it
// owns; every command is a QAction (named after the command, e.g. "addAction") with a
// keyboard shortcut, triggered by its picture button where it has one.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    // Loads the live page settings and the recent forms from the settings file at
    // settingsPath.
    explicit MainWindow(const QString &settingsPath = settingsFilePath(),
                        QWidget *parent = nullptr);
    ~MainWindow() override;

    FormDocument &document() { return m_document; }
    const FormDocument &document() const { return m_document; }

    // The settings, about and submissions windows, built when first shown.
    SetupWindow *setupWindow();
    AboutWindow *aboutWindow();
    SubmissionsWindow *submissionsWindow();

    // Opens a form file, as Open does once a file is chosen: a file that does not read is
    // reported and leaves the document as it is; unsaved changes are asked about first.
    // Returns whether the file became the document.
    bool openFormFile(const QString &path);

    // The form files opened or saved last, the most recent first.
    const QStringList &recentForms() const { return m_recentForms; }

    // Every change of the document since New or Open, for Undo and Redo.
    const QUndoStack &undoStack() const { return m_undoStack; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A command; a button, when given, triggers it. The command's result, if any (Save's),
    // is of no interest to the action.
    template <typename Result>
    QAction *addCommand(const char *name, const QString &text, PictureButton *button,
                        Result (MainWindow::*command)(), const QList<QKeySequence> &shortcuts,
                        const QString &shortcutHint = QString());

    // The form file commands. Save and Save As return whether the form was saved.
    void newForm();
    void openForm();
    bool saveForm();
    bool saveFormAs();
    bool writeForm(const QString &path);
    // Before the document is replaced or the window closes: asks about unsaved changes and
    // saves them if the author wants. Returns whether to go on.
    bool settleUnsavedChanges();
    void updateTitle();
    void rememberRecentForm(const QString &path);
    void forgetRecentForm(const QString &path);
    // Where a form file chooser opens: the document's file, else the folder last used for
    // forms, else the user's documents or home folder.
    QString formChooserStart() const;
    // The folder of the form's file, else the folder last used for forms, else the user's
    // documents or home folder.
    QString formFolder() const;
    // A file in formFolder named after the form name, with suffix (".php"); the folder
    // alone while the form has no name.
    QString suggestedFile(const QString &suffix) const;
    // The one local file a drag carries, or an empty text.
    static QString draggedFile(const QMimeData *data);
    // Handles a drag over the window or one of its inputs; returns whether it was one.
    bool takeFileDrag(QDropEvent *event, bool drop);

    // Replaces the whole document, as New and Open do: nothing to undo afterwards.
    void resetDocument(const Form &form, const QString &filePath = QString());
    // Does a step and puts it on the undo stack.
    void record(DocumentCommand *command);
    void undo();
    void redo();
    // Takes the last step back (back) or does the next one again, and shows where it acted.
    void replay(bool back);
    // After a step is done or undone: the line it names selected and loaded, or none.
    void showStep(qsizetype line);
    void recordFormName(const QString &name);
    void recordSettings(const PageSettings &settings);
    void dragElement(qsizetype from, qsizetype to);
    // Open's recent forms menu, also reached from the keyboard (Ctrl+Shift+O).
    void openRecentForm();

    // Ctrl+Return: Update when a line is selected, else Add.
    void addOrUpdateElement();

    void settleTagName();
    void applyKindCoupling();
    // Options… and Limits… are enabled for the kind and data type picked that take them.
    void enableSettingButtons();
    void editOptions();
    void editLimits();
    void loadSelectedElement();
    void addElement();
    void updateElement();
    void deleteElement();
    void moveElementUp();
    void moveElementDown();
    void stepElement(bool up);
    void generatePage();
    void previewPage();
    void showSetup();
    void showAbout();
    void showSubmissions();
    void openProductPage();
    void openMakerHomePage();
    void closeWindow();

    // Leaves the element list with no line selected (and no current line).
    void clearListSelection();
    // Empties the element inputs (not the form name) and leaves both lists unselected.
    void clearInputs();
    // The input check; shows its message and returns false when the inputs are incomplete,
    // or when the element's own settings do not fit it (in the model's words).
    bool checkInputs();
    // The record the inputs describe, with the settings of its own that its kind and data
    // type take: a kind changed since they were set drops the others.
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
    QString lastPath;        // where the last run saved; the chooser opens there
    QString m_lastInboxPath; // the inbox page beside the last page written, if it has one
    QString lastFormFolder;  // where the last form file was opened or saved
    QStringList m_recentForms;
    QString m_previewTip;        // the Preview button's tooltip before a page is served
    bool programSelects = false; // a selection set by the program, not by the author
    // The settings of the element in the inputs that no input shows (options, bounds,
    // maxLength, accept, maxSize, legend): loaded with a line, edited by Options… and
    // Limits…, emptied with the inputs.
    FormElement m_elementSettings;
    QUndoStack m_undoStack;
    // The settings as last recorded, the state a recorded change is undone to.
    PageSettings m_recordedSettings;
    // A change the undo stack itself makes, or a reset: nothing to record.
    bool m_replaying = false;
    // Changes of one edit of the form name, or of one visit of the Setup window, merge
    // into one step; a new edit or visit starts a new session.
    int m_editSession = 0;
};

} // namespace tarvel
