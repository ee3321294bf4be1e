#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class QDialog;
class QWidget;
class QUrl;

namespace tarvel {

// Every modal dialog and desktop hand-off the windows use goes through this, so that the
// windows run offscreen in tests with scripted answers.
class DialogService
{
public:
    virtual ~DialogService() = default;

    // A message box: the text (a "\n" starts a new line), the application title, one OK.
    virtual void information(QWidget *parent, const QString &text) = 0;
    // The same with the error icon, for failures of the platform.
    virtual void error(QWidget *parent, const QString &text) = 0;
    // The save chooser for a page script ("PHP Script file", *.php), opening on startPath.
    // Returns the chosen path, or an empty text when the author cancels.
    virtual QString savePageScript(QWidget *parent, const QString &startPath) = 0;
    // The open chooser for a database of kept submissions ("SQLite database", *.sqlite and
    // any file), opening on startPath. Returns the chosen path, or an empty text on cancel.
    virtual QString openDatabaseFile(QWidget *parent, const QString &startPath) = 0;
    // The save chooser for a CSV export ("CSV file", *.csv), opening on startPath. Returns
    // the chosen path, or an empty text when the author cancels.
    virtual QString saveCsvFile(QWidget *parent, const QString &startPath) = 0;
    // The choosers for a form file ("Tarvel form", *.json): open an existing one, or name one
    // to save to. startPath is a folder to open in, or a file to open on. Each returns the
    // chosen path, or an empty text when the author cancels.
    virtual QString openFormFile(QWidget *parent, const QString &startPath) = 0;
    virtual QString saveFormFile(QWidget *parent, const QString &startPath) = 0;

    // The question before unsaved changes would be lost: save them first, throw them away,
    // or go back. documentName names the form ("contact.json").
    enum class UnsavedChanges
    {
        Save,
        Discard,
        Cancel,
    };
    virtual UnsavedChanges askAboutUnsavedChanges(QWidget *parent, const QString &documentName) = 0;

    // A menu of entries shown below anchor ("&" marks an entry's key, "&&" is an "&").
    // Returns the chosen entry's position, or -1 when the menu is dismissed.
    virtual int chooseFromMenu(QWidget *anchor, const QStringList &entries) = 0;

    // The colour chooser, opening on initial; nothing when the author cancels.
    virtual std::optional<QColor> chooseColor(QWidget *parent, const QColor &initial) = 0;
    // Shows one of the program's own dialogs (such as the Mail window) modally, and
    // returns whether the author accepted it; the dialog holds what was entered.
    virtual bool runModal(QDialog &dialog) = 0;
    // Hands a web address to the desktop's browser. Returns whether one took it.
    virtual bool openUrl(const QUrl &url) = 0;
};

// The service in use: the real dialogs unless a test has set its own.
DialogService &dialogs();
// Replaces the service in use (not owned); nullptr restores the real dialogs.
void setDialogs(DialogService *service);

} // namespace tarvel
