/*
 * Edits a list of form elements and generates a PHP page from it. The buttons change elements
 * first and then call prekreslit, which rebuilds the list box from it, so a row number in the list
 * box is also an index into elements. Selecting a line loads its element into the inputs, and
 * programSelects suppresses that loading while the code itself changes the list. Generation checks
 * the form name and the elements, asks for a path, takes the settings from form2 and reports the
 * outcome.
 */
#include "unit1.h"

#include "ui_unit1.h"

#include "dialogservice.h"
#include "generator/run.h"
#include "generator/weblinks.h"
#include "model/inputrules.h"
#include "unit2.h"
#include "unit3.h"
#include "windowframe.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QUrl>

#include <utility>

using namespace Qt::StringLiterals;

namespace tarvel {
namespace {

// The list box's tab stops, in dialog units. A horizontal dialog unit is a quarter of the
// font's average character width, measured over the 52 Latin letters.
constexpr int firstTabStop = 110;
constexpr int secondTabStop = 120;

QList<QTextOption::Tab> tabStopsFor(const QFont &font)
{
    const QString letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"_s;
    const int width = qRound(QFontMetricsF(font).horizontalAdvance(letters));
    // Rounds the average over 52 letters in whole numbers: halves of it first, then up. A width of
    // 364 gives 364 / 26 = 14 and (14 + 1) / 2 = 7; a width of 390, an average of 7.5, gives 15
    // and then 8. With 7 the stops lie at 110 * 7 / 4 = 192.5 and 120 * 7 / 4 = 210 pixels.
    const int averageCharWidth = (width / 26 + 1) / 2;
    QList<QTextOption::Tab> tabs;
    for (const int dialogUnits : {firstTabStop, secondTabStop})
        tabs.append(QTextOption::Tab(dialogUnits * averageCharWidth / 4.0, QTextOption::LeftTab));
    return tabs;
}

// Draws the list lines with the list box's tab stops, so that the codes after the tab
// stand in one column.
class TabStopDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        // The style draws the item without its text, which leaves the background, the selection
        // and the focus to it; the text is drawn below, where the tab stops can be given.
        item.text.clear();
        const QWidget *view = item.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);

        // The same inset that Qt's common style gives the text of an item, so the lines stand
        // where the style would have put them.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRectF textRect = item.rect.adjusted(margin, 0, -margin, 0);
        QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
        layout.setWrapMode(QTextOption::NoWrap);
        layout.setTabs(tabStopsFor(item.font));

        // The text was taken from the style, so its colour has to be chosen here: by whether the
        // item is enabled, whether its window is active and whether it is selected.
        const QPalette::ColorGroup group =
            !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (item.state & QStyle::State_Active) ? QPalette::Normal
                                                  : QPalette::Inactive;
        const QPalette::ColorRole role =
            (item.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        // The view uses one painter for its items; without save and restore the clip and the font
        // would carry over to the next one.
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(group, role));
        painter->setClipRect(textRect);
        painter->drawText(textRect, text, layout);
        painter->restore();
    }
};

} // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    setFixedDialogFrame(this, {537, 513});

    // FormCreate: the list box with its 8-point font and tab stops, the catalogues.
    QFont listFont = ui->Xlistbox->font();
    listFont.setPointSize(8);
    ui->Xlistbox->setFont(listFont);
    ui->Xlistbox->setItemDelegate(new TabStopDelegate(ui->Xlistbox));
    ui->Xlistbox->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->ComboBox1->addItems(elementKinds());
    ui->ComboBox2->addItems(dataTypes());
    // Adding items to an empty combo box selects the first one. Setting -1 makes the user choose a
    // kind and a data type.
    ui->ComboBox1->setCurrentIndex(-1);
    ui->ComboBox2->setCurrentIndex(-1);
    ui->Image8->setToolTip(QStringView(weblinks::productPage).toString());

    // A click on a line reloads it even when it is already selected.
    connect(ui->Xlistbox, &QListWidget::itemSelectionChanged, this, &TForm1::onClickXlistbox);
    connect(ui->Xlistbox, &QAbstractItemView::clicked, this, &TForm1::onClickXlistbox);
    connect(ui->Edit2, &QLineEdit::textChanged, this, &TForm1::Edit2Change);
    // activated comes only from the user's choice, not from setCurrentIndex. Loading a line in
    // onClickXlistbox therefore keeps the element's stored data type and does not replace it with
    // the one coupled to its kind.
    connect(ui->ComboBox1, &QComboBox::activated, this, &TForm1::ComboBox1Change);

    connect(ui->Image1, &QAbstractButton::clicked, this, &TForm1::Image1Click);
    connect(ui->Image2, &QAbstractButton::clicked, this, &TForm1::Image2Click);
    connect(ui->Image4, &QAbstractButton::clicked, this, &TForm1::Image4Click);
    connect(ui->Image5, &QAbstractButton::clicked, this, &TForm1::Image5Click);
    connect(ui->Image6, &QAbstractButton::clicked, this, &TForm1::Image6Click);
    connect(ui->Image7, &QAbstractButton::clicked, this, &TForm1::Image7Click);
    connect(ui->Image8, &QAbstractButton::clicked, this, &TForm1::Image8Click);
    connect(ui->Image9, &QAbstractButton::clicked, this, &TForm1::Image9Click);
    connect(ui->Image10, &QAbstractButton::clicked, this, &TForm1::Image10Click);
    connect(ui->Image11, &QAbstractButton::clicked, this, &TForm1::Image11Click);
    connect(ui->Image12, &QAbstractButton::clicked, this, &TForm1::Image12Click);
}

TForm1::~TForm1() = default;

// Null is accepted, and the uses of form2 test for it. With WA_QuitOnClose off, Qt does not count
// the window among those that keep the program running.
void TForm1::setSettingsWindow(TForm2 *settingsWindow)
{
    form2 = settingsWindow;
    // Only the main window ends the program when it closes.
    if (form2)
        form2->setAttribute(Qt::WA_QuitOnClose, false);
}

void TForm1::setAboutWindow(TForm3 *aboutWindow)
{
    form3 = aboutWindow;
    if (form3)
        form3->setAttribute(Qt::WA_QuitOnClose, false);
}

// Replaces the text with its normalised form as it is typed. normaliseTagName has to leave its own
// result unchanged, or the nested call from setText would go on without end. A change that leaves
// text in the input puts the cursor at its end.
void TForm1::Edit2Change()
{
    QLineEdit *edit = ui->Edit2;
    if (edit->text().isEmpty())
        return;
    const QString settled = normaliseTagName(edit->text());
    if (settled != edit->text())
        edit->setText(settled); // runs this again, which then changes nothing
    edit->setCursorPosition(int(edit->text().size()));
}

// Sets the data type that belongs to the chosen kind, and locks the second combo box when the
// coupling allows no other.
void TForm1::ComboBox1Change()
{
    const DataTypeCoupling coupling = couplingForKind(ui->ComboBox1->currentIndex());
    ui->ComboBox2->setEnabled(true);
    ui->ComboBox2->setCurrentIndex(coupling.dataType);
    ui->ComboBox2->setEnabled(coupling.enabled);
}

// Copies the selected element into the inputs. One click can bring both connected signals, and
// loading the same element twice changes nothing.
void TForm1::onClickXlistbox()
{
    if (programSelects)
        return;
    const qsizetype line = selectedLine();
    if (line < 0)
        return;
    const Tprvek &element = elements.at(line);
    ui->Edit1->setText(element.caption);
    ui->Edit2->setText(element.tagName);
    ui->Edit3->setText(element.defaultValue);
    ui->CheckBox1->setChecked(element.required == 1);
    // A stored number beyond the combo box's entries is shown as no choice.
    ui->ComboBox1->setCurrentIndex(element.kind < ui->ComboBox1->count() ? element.kind : -1);
    ui->ComboBox2->setCurrentIndex(element.dataType < ui->ComboBox2->count() ? element.dataType
                                                                             : -1);
}

// Rebuilds the list box from elements, in the same order, and leaves no line selected. A caller
// that wants a selection calls selectLine afterwards.
void TForm1::prekreslit()
{
    // Clearing and filling the list can emit selection signals, which would load a line over the
    // inputs. The guard puts the earlier value back on return.
    const QScopedValueRollback<bool> guard(programSelects, true);
    ui->Xlistbox->clear();
    for (const Tprvek &element : std::as_const(elements))
        ui->Xlistbox->addItem(listLine(element));
    ui->Xlistbox->clearSelection();
}

// Emptying Edit2 runs Edit2Change, which returns at once for an empty text.
void TForm1::clearInputs()
{
    ui->Edit1->clear();
    ui->Edit2->clear();
    ui->Edit3->clear();
    ui->CheckBox1->setChecked(false);
    ui->ComboBox1->setCurrentIndex(-1);
    ui->ComboBox2->setCurrentIndex(-1);
}

bool TForm1::kontrola()
{
    // The qualified name is needed: the member of the same name hides the free function that does
    // the checking.
    const QString message =
        tarvel::kontrola(ui->Edit1->text(), ui->Edit2->text(), ui->ComboBox1->currentIndex(),
                         ui->ComboBox2->currentIndex());
    if (message.isEmpty())
        return true;
    dialogs().information(this, message);
    return false;
}

// A combo box without a choice has the index -1, which std::uint8_t would turn into 255. The Add
// and Update handlers call kontrola before this.
Tprvek TForm1::elementFromInputs() const
{
    Tprvek element;
    element.caption = ui->Edit1->text();
    element.tagName = ui->Edit2->text();
    element.defaultValue = ui->Edit3->text();
    element.required = ui->CheckBox1->isChecked() ? 1 : 0;
    element.kind = std::uint8_t(ui->ComboBox1->currentIndex());
    element.dataType = std::uint8_t(ui->ComboBox2->currentIndex());
    return element;
}

// Gives the index into elements of the selected line, or -1 when none is selected or the row has
// no element.
qsizetype TForm1::selectedLine() const
{
    const QList<QListWidgetItem *> selected = ui->Xlistbox->selectedItems();
    if (selected.isEmpty())
        return -1;
    const qsizetype line = ui->Xlistbox->row(selected.constFirst());
    return line < elements.size() ? line : -1;
}

// Selects a line without loading it, so what stands in the inputs is kept.
void TForm1::selectLine(qsizetype line)
{
    const QScopedValueRollback<bool> guard(programSelects, true);
    ui->Xlistbox->setCurrentRow(int(line));
}

// Add
void TForm1::Image5Click()
{
    if (!kontrola())
        return;
    appendElement(elements, elementFromInputs());
    clearInputs();
    prekreslit();
}

// Update
void TForm1::Image6Click()
{
    const qsizetype line = selectedLine();
    // The selection is tested first, so that without a line nothing happens and no message about
    // the inputs appears.
    if (line < 0 || !kontrola())
        return;
    replaceElement(elements, line, elementFromInputs());
    clearInputs();
    prekreslit();
}

// Delete
void TForm1::Image7Click()
{
    const qsizetype line = selectedLine();
    if (line < 0)
        return;
    removeElement(elements, line);
    clearInputs();
    prekreslit();
}

// Up
void TForm1::Image1Click()
{
    const qsizetype line = selectedLine();
    if (line < 0)
        return;
    const qsizetype target = moveUp(elements, line);
    prekreslit();
    // prekreslit has dropped the selection. Selecting the element at its new place lets repeated
    // clicks move the same one further.
    selectLine(target);
}

// Down
void TForm1::Image2Click()
{
    const qsizetype line = selectedLine();
    if (line < 0)
        return;
    const qsizetype target = moveDown(elements, line);
    prekreslit();
    selectLine(target);
}

// Generate php form
void TForm1::Image4Click()
{
    vygeneruj();
}

// Each early return before runGeneration, for a failed check or a cancelled chooser, leaves the
// disk untouched.
void TForm1::vygeneruj()
{
    const QString formName = ui->Edit4->text();
    const QString problem = checkPreconditions(formName, elements);
    if (!problem.isEmpty()) {
        dialogs().information(this, problem);
        return;
    }
    const QString path = dialogs().savePageScript(this, lastPath);
    if (path.isEmpty())
        return;
    // Kept before the page is written, so the chooser starts from this path next time even when
    // writing fails.
    lastPath = path;

    // Without a settings window the page is generated from default settings.
    const PageSettings settings = form2 ? form2->currentSettings() : PageSettings{};
    const RunResult result = runGeneration(formName, elements, settings, path, programFolder());
    // When the run fell back to a default alert mode, the settings window is changed to show it.
    if (result.alertModeDefaulted && form2)
        form2->selectHtmlAlerts();

    switch (result.status) {
    case RunResult::Status::WriteFailed:
        dialogs().error(this, result.message);
        return;
    case RunResult::Status::CompanionMissing:
        // The page is there: confirm it, then say what is missing beside it.
        dialogs().information(this, u"PHP form was generated to a file : \n"_s + path);
        dialogs().error(this, result.message);
        return;
    case RunResult::Status::Done:
        dialogs().information(this, u"PHP form was generated to a file : \n"_s + path);
        return;
    }
}

// Setup
void TForm1::Image10Click()
{
    if (form2)
        form2->showSetup();
}

// ABOUT
void TForm1::Image12Click()
{
    if (!form3)
        return;
    // show alone can leave a window that is already open behind the others; raise and
    // activateWindow bring it forward.
    form3->show();
    form3->raise();
    form3->activateWindow();
}

// WWW
void TForm1::Image11Click()
{
    dialogs().openUrl(QUrl(QStringView(weblinks::productPage).toString()));
}

// The banner link
void TForm1::Image8Click()
{
    dialogs().openUrl(QUrl(QStringView(weblinks::makerHomePage).toString()));
}

// CLOSE
void TForm1::Image9Click()
{
    close();
}

} // namespace tarvel
