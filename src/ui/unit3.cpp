#include "unit3.h"

#include "ui_unit3.h"

#include "dialogservice.h"
#include "generator/weblinks.h"
#include "windowframe.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QTextLayout>
#include <QUrl>
#include <QtMath>

namespace tarvel {

TForm3::TForm3(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TForm3>())
{
    ui->setupUi(this);
    setFixedDialogFrame(this, {368, 153});

    QFont freeware = ui->Label4->font();
    freeware.setPixelSize(19);
    ui->Label4->setFont(freeware);
    ui->Label2->setText(QStringView(weblinks::productPage).toString());
    ui->Label6->setText(QStringView(weblinks::donationPage).toString());
    ui->Label6->adjustSize(); // only the address itself is the link
    ui->Label6->installEventFilter(this);
    placeDonationLine();

    connect(ui->Image2, &QAbstractButton::clicked, this, &TForm3::Image2Click);
}

TForm3::~TForm3() = default;

void TForm3::placeDonationLine()
{
    // The donation address follows the end of the paragraph's last line. Where the font
    // wraps the paragraph further right than the address's own place, it moves right
    // rather than over the text.
    QTextLayout paragraph(ui->Label5->text(), ui->Label5->font());
    paragraph.beginLayout();
    qreal lastLineEnd = 0;
    for (QTextLine line = paragraph.createLine(); line.isValid(); line = paragraph.createLine()) {
        line.setLineWidth(ui->Label5->contentsRect().width());
        lastLineEnd = line.naturalTextWidth();
    }
    paragraph.endLayout();
    const int space = QFontMetrics(ui->Label5->font()).horizontalAdvance(u' ');
    const int textEnd = ui->Label5->x() + qCeil(lastLineEnd) + space;
    if (textEnd > ui->Label6->x())
        ui->Label6->move(textEnd, ui->Label6->y());
}

bool TForm3::eventFilter(QObject *watched, QEvent *event)
{
    // The donation line acts on a click: a left button released over it.
    if (watched == ui->Label6 && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton &&
            ui->Label6->rect().contains(mouse->position().toPoint())) {
            Label6Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// OK
void TForm3::Image2Click()
{
    hide();
}

void TForm3::Label6Click()
{
    dialogs().openUrl(QUrl(QStringView(weblinks::donationPage).toString()));
}

} // namespace tarvel
