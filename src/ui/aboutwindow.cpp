#include "aboutwindow.h"

#include "ui_aboutwindow.h"

#include "dialogservice.h"
#include "focusmark.h"
#include "generator/weblinks.h"
#include "taborder.h"
#include "windowframe.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QTextLayout>
#include <QUrl>
#include <QtMath>

namespace tarvel {

AboutWindow::AboutWindow(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::AboutWindow>())
{
    substituteMissingFaces();
    ui->setupUi(this);
    setFixedDialogFrame(this, {368, 153});
    markFocus(this);

    QFont freeware = ui->freewareLabel->font();
    freeware.setPixelSize(scaled(this, 19));
    ui->freewareLabel->setFont(freeware);
    ui->productAddressLabel->setText(QStringView(weblinks::productPage).toString());
    ui->donationLinkLabel->setText(QStringView(weblinks::donationPage).toString());
    ui->donationLinkLabel->adjustSize(); // only the address itself is the link
    ui->donationLinkLabel->installEventFilter(this);
    placeDonationLine();

    connect(ui->okButton, &QAbstractButton::clicked, this, &AboutWindow::hideWindow);
    orderTabsByPosition(this);
}

AboutWindow::~AboutWindow() = default;

void AboutWindow::placeDonationLine()
{
    // The donation address follows the end of the paragraph's last line. Where the font
    // wraps the paragraph further right than the address's own place, it moves right
    // rather than over the text.
    QTextLayout paragraph(ui->donationTextLabel->text(), ui->donationTextLabel->font());
    paragraph.beginLayout();
    qreal lastLineEnd = 0;
    for (QTextLine line = paragraph.createLine(); line.isValid(); line = paragraph.createLine()) {
        line.setLineWidth(ui->donationTextLabel->contentsRect().width());
        lastLineEnd = line.naturalTextWidth();
    }
    paragraph.endLayout();
    const int space = QFontMetrics(ui->donationTextLabel->font()).horizontalAdvance(u' ');
    const int textEnd = ui->donationTextLabel->x() + qCeil(lastLineEnd) + space;
    if (textEnd > ui->donationLinkLabel->x())
        ui->donationLinkLabel->move(textEnd, ui->donationLinkLabel->y());
}

bool AboutWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The donation line acts on a click: a left button released over it.
    if (watched == ui->donationLinkLabel && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton &&
            ui->donationLinkLabel->rect().contains(mouse->position().toPoint())) {
            openDonationPage();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// OK
void AboutWindow::hideWindow()
{
    hide();
}

void AboutWindow::openDonationPage()
{
    dialogs().openUrl(QUrl(QStringView(weblinks::donationPage).toString()));
}

} // namespace tarvel
