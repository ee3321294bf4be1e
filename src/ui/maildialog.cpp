/*
 * Fills a modal window's four line inputs from the caller's page settings and, on request, reads
 * them back. The constructor copies each value into its input and keeps no reference to the
 * settings, so typing changes nothing outside the window until the caller runs writeInto.
 */
#include "maildialog.h"

#include "focusmark.h"
#include "singlelinevalidator.h"
#include "ui_maildialog.h"
#include "windowframe.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace tarvel {

MailDialog::MailDialog(const PageSettings &settings, const QString &formName, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::MailDialog>())
{
    substituteMissingFaces();
    ui->setupUi(this);
    markFocus(this);
    whiteLabels(this); // as in the Setup window

    // The page's own default when the subject is left empty.
    ui->mailSubjectEdit->setPlaceholderText(
        tr("%1: a new submission").arg(formName.isEmpty() ? tr("«form name»") : formName));
    ui->mailToEdit->setToolTip(
        tr("Who gets a mail for every accepted submission: one or more addresses separated by "
           "commas. Empty: the page sends no mail."));
    ui->mailFromEdit->setToolTip(
        tr("The mail's sender: an address of your own domain, which the mail server accepts as a "
           "sender. A visitor's valid e-mail address becomes the Reply-To."));
    ui->mailSubjectEdit->setToolTip(
        tr("The mail's subject. Empty: the form name and \": a new submission\"."));
    ui->mailViaEdit->setToolTip(
        tr("Empty: PHP's mail() and the server's sendmail. Or an SMTP server: smtp://HOST:PORT "
           "(STARTTLS whenever offered) or smtps://HOST:PORT (TLS from the start). The login comes "
           "from TARVEL_SMTP_USER and TARVEL_SMTP_PASSWORD or from tarvel-private.php on the "
           "server, never from the page."));

    // The pairs refer to the caller's strings without copying them, which holds because the table
    // ends with the constructor.
    const std::pair<QLineEdit *, const QString &> inputs[] = {
        {ui->mailToEdit, settings.mailTo},
        {ui->mailFromEdit, settings.mailFrom},
        {ui->mailSubjectEdit, settings.mailSubject},
        {ui->mailViaEdit, settings.mailVia},
    };
    for (const auto &[edit, value] : inputs) {
        // Set before the text, so that the stored value meets the validator too; the input owns it
        // as its parent.
        edit->setValidator(new SingleLineValidator(edit));
        edit->setText(value);
    }
}

// Defined here, where Ui::MailDialog is complete: unique_ptr cannot delete the type the header
// only declares.
MailDialog::~MailDialog() = default;

void MailDialog::writeInto(PageSettings &settings) const
{
    // Only the outer blanks go: " x, y " is stored as "x, y".
    settings.mailTo = ui->mailToEdit->text().trimmed();
    settings.mailFrom = ui->mailFromEdit->text().trimmed();
    // A subject of blanks alone becomes empty, which stands for the default one.
    settings.mailSubject = ui->mailSubjectEdit->text().trimmed();
    settings.mailVia = ui->mailViaEdit->text().trimmed();
}

} // namespace tarvel
