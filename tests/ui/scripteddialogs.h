#pragma once

#include "ui/dialogservice.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>

// Dialogs for tests: message boxes are recorded; the file choosers, the unsaved-changes
// question, menus and the colour chooser answer from a script; the program's own modal
// dialogs are handed to a script that fills them in and presses OK or Cancel, without an
// event loop; web addresses are recorded instead of opened. Installed for its lifetime.
class ScriptedDialogs : public tarvel::DialogService
{
public:
    ScriptedDialogs() { tarvel::setDialogs(this); }
    ~ScriptedDialogs() override { tarvel::setDialogs(nullptr); }

    void information(QWidget *, const QString &text) override { messages.append(text); }
    void error(QWidget *, const QString &text) override { errors.append(text); }
    QString savePageScript(QWidget *, const QString &startPath) override
    {
        chooserStartPaths.append(startPath);
        return chosenPaths.isEmpty() ? QString() : chosenPaths.takeFirst();
    }
    QString openDatabaseFile(QWidget *, const QString &startPath) override
    {
        return savePageScript(nullptr, startPath);
    }
    QString saveCsvFile(QWidget *, const QString &startPath) override
    {
        return savePageScript(nullptr, startPath);
    }
    QString openFormFile(QWidget *, const QString &startPath) override
    {
        openChooserStartPaths.append(startPath);
        return chosenPaths.isEmpty() ? QString() : chosenPaths.takeFirst();
    }
    QString saveFormFile(QWidget *, const QString &startPath) override
    {
        saveChooserStartPaths.append(startPath);
        return chosenPaths.isEmpty() ? QString() : chosenPaths.takeFirst();
    }
    UnsavedChanges askAboutUnsavedChanges(QWidget *, const QString &documentName) override
    {
        unsavedQuestions.append(documentName);
        return unsavedAnswers.isEmpty() ? UnsavedChanges::Cancel : unsavedAnswers.takeFirst();
    }
    int chooseFromMenu(QWidget *anchor, const QStringList &entries) override
    {
        menus.append(entries);
        menuAnchors.append(anchor ? anchor->objectName() : QString());
        return menuAnswers.isEmpty() ? -1 : menuAnswers.takeFirst();
    }
    std::optional<QColor> chooseColor(QWidget *, const QColor &initial) override
    {
        colorChooserOpenedOn.append(initial);
        return colorAnswer;
    }
    bool runModal(QDialog &dialog) override
    {
        modalDialogs.append(dialog.objectName());
        if (modalAnswer)
            modalAnswer(dialog);
        return dialog.result() == QDialog::Accepted;
    }
    bool openUrl(const QUrl &url) override
    {
        openedUrls.append(url);
        return browserOpens;
    }

    QStringList messages;
    QStringList errors;
    // The answers of every file chooser (page, database, CSV, open form, save form), in
    // order; an empty text cancels.
    QStringList chosenPaths;
    QStringList chooserStartPaths; // the page, database and CSV choosers'
    QStringList openChooserStartPaths;
    QStringList saveChooserStartPaths;
    QStringList unsavedQuestions;         // the form named in each question
    QList<UnsavedChanges> unsavedAnswers; // in order; when none is left, Cancel
    QList<QStringList> menus;             // each menu's entries
    QStringList menuAnchors;
    QList<int> menuAnswers; // in order; when none is left, dismissed (-1)
    QList<QUrl> openedUrls;
    bool browserOpens = true;          // false: the desktop has no browser to take an address
    std::optional<QColor> colorAnswer; // nothing: the author cancels
    QList<QColor> colorChooserOpenedOn;
    // What the author does in a modal dialog (fills in inputs, clicks OK); unset, nothing
    // (as Cancel).
    std::function<void(QDialog &)> modalAnswer;
    QStringList modalDialogs; // the object name of each one opened
};
