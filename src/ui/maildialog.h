#pragma once

#include "settings/pagesettings.h"

#include <QDialog>

#include <memory>

namespace tarvel {

// The window's form, in this namespace so that its texts share the window's translation
// context with the texts of its code (tarvel::MailDialog).
namespace Ui {
class MailDialog;
}

// The Mail window ("Mail  Tarvel"), opened modally from the Setup window: the recipients,
// sender, subject and route of the mail a modern page sends for every accepted submission.
// It edits a copy; the Setup window takes the values with OK.
class MailDialog : public QDialog
{
    Q_OBJECT

public:
    // Shows the mail settings of settings; formName fills in the default subject.
    MailDialog(const PageSettings &settings, const QString &formName, QWidget *parent = nullptr);
    ~MailDialog() override;

    // Writes the four inputs into settings' mail fields, without the blanks around them
    // (which no address, subject or route needs, and the settings file refuses).
    void writeInto(PageSettings &settings) const;

private:
    std::unique_ptr<Ui::MailDialog> ui;
};

} // namespace tarvel
