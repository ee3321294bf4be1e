#include "inboxpassworddialog.h"

#include "focusmark.h"
#include "ui_inboxpassworddialog.h"
#include "windowframe.h"

#include "settings/inboxpassword.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace tarvel {

InboxPasswordDialog::InboxPasswordDialog(bool passwordSet, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::InboxPasswordDialog>())
{
    substituteMissingFaces();
    ui->setupUi(this);
    markFocus(this);
    whiteLabels(this); // as in the Setup window

    ui->stateLabel->setText(passwordSet ? tr("The inbox has a password. A new one replaces it.")
                                        : tr("No inbox yet: a password adds one beside the page."));
    ui->removeButton->setEnabled(passwordSet);
    ui->removeButton->setToolTip(
        tr("The page is written without an inbox page; the kept submissions stay."));
    connect(ui->removeButton, &QPushButton::clicked, this, &InboxPasswordDialog::removeInbox);
}

InboxPasswordDialog::~InboxPasswordDialog() = default;

void InboxPasswordDialog::accept()
{
    const QString password = ui->passwordEdit->text();
    if (password.isEmpty()) {
        ui->messageLabel->setText(tr("Type the new password in both boxes."));
        return;
    }
    if (password != ui->confirmationEdit->text()) {
        ui->messageLabel->setText(tr("The two entries differ: type the password again."));
        wipeEntries();
        ui->passwordEdit->setFocus();
        return;
    }
    InboxPasswordHash hashed = hashInboxPassword(password);
    if (!hashed) {
        ui->messageLabel->setText(hashed.error);
        return;
    }
    m_hash = std::move(hashed.hash);
    QDialog::accept();
}

void InboxPasswordDialog::removeInbox()
{
    m_hash.clear();
    QDialog::accept();
}

void InboxPasswordDialog::done(int result)
{
    wipeEntries();
    QDialog::done(result);
}

void InboxPasswordDialog::wipeEntries()
{
    // setText, not clear(): clear() is an edit, and the undo history keeps what it removed.
    ui->passwordEdit->setText(QString());
    ui->confirmationEdit->setText(QString());
}

} // namespace tarvel
