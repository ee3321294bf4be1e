#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace tarvel {

// The window's form, in this namespace so that its texts share the window's translation
// context with the texts of its code (tarvel::InboxPasswordDialog).
namespace Ui {
class InboxPasswordDialog;
}

// The Inbox password window ("Inbox password  Tarvel"), opened modally from the Setup
// window: a new password for the inbox page, typed twice, or the inbox removed. OK hashes
// the password and accepts only when both entries are equal and not empty; otherwise it
// says why and stays open. The typed entries are wiped from the inputs, their undo history
// included, whenever the window closes, and no copy of them is kept: it holds only the hash.
class InboxPasswordDialog : public QDialog
{
    Q_OBJECT

public:
    // passwordSet: whether the page has an inbox password now (it may be removed).
    explicit InboxPasswordDialog(bool passwordSet, QWidget *parent = nullptr);
    ~InboxPasswordDialog() override;

    // After acceptance: the new password's hash, or empty when the inbox was removed.
    QString hash() const { return m_hash; }

    void accept() override;
    void done(int result) override;

private:
    void removeInbox();
    void wipeEntries();

    std::unique_ptr<Ui::InboxPasswordDialog> ui;
    QString m_hash;
};

} // namespace tarvel
