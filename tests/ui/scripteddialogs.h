#pragma once

#include "dialogservice.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QUrl>

// Dialogs for tests: message boxes are recorded, the save chooser and the colour chooser
// answer from a script, web addresses are recorded instead of opened. Installed for its
// lifetime.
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
    std::optional<QColor> chooseColor(QWidget *, const QColor &initial) override
    {
        colorChooserOpenedOn.append(initial);
        return colorAnswer;
    }
    void openUrl(const QUrl &url) override { openedUrls.append(url); }

    QStringList messages;
    QStringList errors;
    QStringList chosenPaths; // the choosers' answers, in order; an empty text cancels
    QStringList chooserStartPaths;
    QList<QUrl> openedUrls;
    std::optional<QColor> colorAnswer; // nothing: the author cancels
    QList<QColor> colorChooserOpenedOn;
};
