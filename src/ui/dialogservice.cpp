/*
 * Shows the modal choosers, message boxes and menus through Qt, behind an interface whose
 * implementation can be exchanged. Callers go through dialogs(), which hands out the service last
 * given to setDialogs(), or the built-in Qt one while none is set. The file choosers differ only
 * in filters, suffix and mode: two helpers set up a QFileDialog, startAt() places it and
 * chosenFile() runs it. The modal calls block in a nested event loop, so the answer comes back as
 * a plain return value.
 */
#include "dialogservice.h"

#include <QApplication>
#include <QCoreApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace tarvel {
namespace {

// The choosers' and message boxes' own texts; Qt's catalogue translates their buttons.
struct Messages
{
    // Gives the free functions and the class below one static tr(). The name in it is the
    // translation context, so changing it cuts these texts off from their catalogue entries.
    Q_DECLARE_TR_FUNCTIONS(tarvel::DialogService)
};

QString formFilter()
{
    return Messages::tr("Tarvel form (*.json)");
}

QString allFilesFilter()
{
    return Messages::tr("All files (*)");
}

// A chooser opens in a folder, or on a file in its folder.
void startAt(QFileDialog &chooser, const QString &startPath)
{
    if (startPath.isEmpty())
        return;
    // A path that does not exist is no folder either, so it goes to selectFile() and can propose
    // the name of a file yet to be written.
    if (QFileInfo(startPath).isDir())
        chooser.setDirectory(startPath);
    else
        chooser.selectFile(startPath);
}

QString chosenFile(QFileDialog &chooser)
{
    // Cancelling gives an empty string, the callers' only sign of it. The check for an empty list
    // keeps constFirst() from being called on nothing.
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return {};
    return chooser.selectedFiles().constFirst();
}

// The save chooser for one kind of file: it adds the suffix to a name typed without it.
QString chooseFileToSave(QWidget *parent, const QString &filter, const QString &suffix,
                         const QString &startPath)
{
    QFileDialog chooser(parent);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setNameFilter(filter);
    // With "json", a typed "order" comes back as "order.json", while "order.txt" keeps its ending.
    chooser.setDefaultSuffix(suffix);
    startAt(chooser, startPath);
    return chosenFile(chooser);
}

// The open chooser for an existing file, with the first filter chosen.
QString chooseFileToOpen(QWidget *parent, const QStringList &filters, const QString &startPath)
{
    QFileDialog chooser(parent);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    // This mode allows one file at most, so taking the first of the selection loses nothing.
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setNameFilters(filters);
    startAt(chooser, startPath);
    return chosenFile(chooser);
}

class QtDialogService final : public DialogService
{
public:
    void information(QWidget *parent, const QString &text) override
    {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                        QMessageBox::Ok, parent);
        box.exec();
    }

    void error(QWidget *parent, const QString &text) override
    {
        QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                        QMessageBox::Ok, parent);
        box.exec();
    }

    QString savePageScript(QWidget *parent, const QString &startPath) override
    {
        return chooseFileToSave(parent, Messages::tr("PHP Script file (*.php)"),
                                QStringLiteral("php"), startPath);
    }

    QString openFormFile(QWidget *parent, const QString &startPath) override
    {
        return chooseFileToOpen(parent, {formFilter(), allFilesFilter()}, startPath);
    }

    QString saveFormFile(QWidget *parent, const QString &startPath) override
    {
        return chooseFileToSave(parent, formFilter(), QStringLiteral("json"), startPath);
    }

    UnsavedChanges askAboutUnsavedChanges(QWidget *parent, const QString &documentName) override
    {
        QMessageBox box(
            QMessageBox::Warning, QApplication::applicationDisplayName(),
            Messages::tr("The form %1 has changes that are not saved.").arg(documentName),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
        box.setInformativeText(Messages::tr("Do you want to save them?"));
        box.setDefaultButton(QMessageBox::Save);
        // Each answer has its key; Escape goes back.
        box.button(QMessageBox::Save)
            ->setText(Messages::tr("&Save"));
        // Only the caption changes: the button stays the standard one, so exec() still returns
        // QMessageBox::Discard for the switch below.
        box.button(QMessageBox::Discard)
            ->setText(Messages::tr("&Discard"));
        box.button(QMessageBox::Cancel)
            ->setText(Messages::tr("&Cancel"));
        switch (box.exec()) {
        case QMessageBox::Save:
            return UnsavedChanges::Save;
        case QMessageBox::Discard:
            return UnsavedChanges::Discard;
        // Escape and closing the box land here too, so changes are given up only on an explicit
        // Discard.
        default:
            return UnsavedChanges::Cancel;
        }
    }

    int chooseFromMenu(QWidget *anchor, const QStringList &entries) override
    {
        QMenu menu(anchor);
        QList<QAction *> actions;
        for (const QString &entry : entries)
            actions.append(menu.addAction(entry));
        if (!actions.isEmpty())
            menu.setActiveAction(actions.constFirst());
        // The point is the anchor's lower left corner, so the menu drops down beneath it.
        const QAction *chosen = menu.exec(anchor->mapToGlobal(QPoint(0, anchor->height())));
        // The result is the entry's position from 0, so the second entry gives 1. A dismissed menu
        // returns null, which is not in the list and gives -1.
        return int(actions.indexOf(const_cast<QAction *>(chosen)));
    }

    QString openDatabaseFile(QWidget *parent, const QString &startPath) override
    {
        return chooseFileToOpen(
            parent, {Messages::tr("SQLite database (*.sqlite *.sqlite3 *.db)"), allFilesFilter()},
            startPath);
    }

    QString saveCsvFile(QWidget *parent, const QString &startPath) override
    {
        return chooseFileToSave(parent, Messages::tr("CSV file (*.csv)"), QStringLiteral("csv"),
                                startPath);
    }

    std::optional<QColor> chooseColor(QWidget *parent, const QColor &initial) override
    {
        const QColor chosen = QColorDialog::getColor(initial, parent);
        // A cancelled colour dialog returns an invalid colour.
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    }

    bool runModal(QDialog &dialog) override { return dialog.exec() == QDialog::Accepted; }

    // True means the request was handed to the desktop, not that the page opened.
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

QtDialogService realDialogs;
// Not owned: nothing here deletes it.
DialogService *current = nullptr;

} // namespace

DialogService &dialogs()
{
    return current ? *current : realDialogs;
}

void setDialogs(DialogService *service)
{
    // Only the pointer is kept, so the service must outlive its use here. Passing null brings back
    // the Qt dialogs.
    current = service;
}

} // namespace tarvel
