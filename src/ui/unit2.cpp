/*
 * Keeps the page settings in the controls of a dialog rather than in a separate copy. Opening the
 * window object loads the settings file into the controls, and currentSettings() reads them back,
 * both for a caller that wants the live values and for the save on OK. The CSS check box decides
 * whether the colour, font and size inputs are enabled. The spin box class lets a number outside
 * its bounds stand while it is being typed.
 */
#include "unit2.h"

#include "dialogservice.h"
#include "ui_unit2.h"
#include "windowframe.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyledItemDelegate>

using namespace Qt::StringLiterals;

namespace tarvel {
namespace {

// Draws every entry of a drop-down list at one fixed height.
class FixedHeightDelegate : public QStyledItemDelegate
{
public:
    FixedHeightDelegate(int height, QObject *parent) : QStyledItemDelegate(parent), m_height(height)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_height};
    }

private:
    int m_height;
};

// A list position as stored, or no selection when the list has no such entry.
void selectPosition(QComboBox *list, int position)
{
    // With three entries, positions 0 to 2 are selected, while 3 or -1 clears the selection.
    list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
}

} // namespace

int FreeTypingSpinBox::typedValue() const
{
    bool isNumber = false;
    const int typed = text().toInt(&isNumber);
    return isNumber ? typed : minimum();
}

QValidator::State FreeTypingSpinBox::validate(QString &input, int &) const
{
    // Digits with an optional sign, of any size; nothing else may be typed.
    static const QRegularExpression typable(u"^[+-]?[0-9]{0,9}$"_s);
    // The limit of nine digits keeps toInt from overflowing. An empty text or a lone sign is
    // acceptable too, so the field can be cleared while typing; both then read as the minimum.
    return typable.match(input).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
}

int FreeTypingSpinBox::valueFromText(const QString &text) const
{
    bool isNumber = false;
    const int typed = text.toInt(&isNumber);
    // With bounds 8 to 16, a typed 72 becomes 16 here, while typedValue() gives 72 for as long as
    // that text stands.
    return isNumber ? std::clamp(typed, minimum(), maximum()) : minimum();
}

TForm2::TForm2(QWidget *parent, const QString &settingsPath)
    : QDialog(parent), ui(std::make_unique<Ui::TForm2>()), m_settingsPath(settingsPath)
{
    ui->setupUi(this);
    // This must follow setupUi, because it scales and may reparent the controls that exist by
    // then.
    setFixedDialogFrame(this, {375, 302});
    // A typed font name stays exactly as typed: no completion, and Enter adds no entry.
    ui->ComboBox1->setCompleter(nullptr);
    ui->ComboBox4->setItemDelegate(new FixedHeightDelegate(16, ui->ComboBox4));
    ui->ComboBox3->setItemDelegate(new FixedHeightDelegate(16, ui->ComboBox3));

    connect(ui->CheckBox1, &QCheckBox::toggled, this, &TForm2::CheckBox1Click);
    connect(ui->Image3, &PictureButton::clicked, this, &TForm2::Image3Click);
    connect(ui->Image2, &PictureButton::clicked, this, &TForm2::Image2Click);
    connect(ui->Image1, &PictureButton::clicked, this, &TForm2::Image1Click);

    FormCreate();
}

TForm2::~TForm2() = default;

void TForm2::FormCreate()
{
    showInControls(loadSettings(m_settingsPath));
    // The check box emits toggled only when its state changes, so loading a state it already has
    // would leave the inputs' enabling unset without this call.
    CheckBox1Click();
}

void TForm2::showInControls(const PageSettings &settings)
{
    ui->CheckBox1->setChecked(settings.useCss);
    ui->Edit1->setText(settings.pageColor);
    // A font that is not in the list gives index -1, which empties the edit text. The name is
    // therefore written after the index is set; the other way round it would be lost.
    ui->ComboBox1->setCurrentIndex(ui->ComboBox1->findText(settings.fontName));
    ui->ComboBox1->setEditText(settings.fontName);
    ui->SpinEdit1->setValue(settings.fontSize); // brought into 8 to 16
    selectPosition(ui->ComboBox2, settings.alignment);
    selectPosition(ui->ComboBox4, settings.alertMode);
    selectPosition(ui->ComboBox3, settings.afterSubmit);
}

PageSettings TForm2::currentSettings() const
{
    PageSettings settings;
    settings.useCss = ui->CheckBox1->isChecked();
    settings.pageColor = ui->Edit1->text();
    settings.fontName = ui->ComboBox1->currentText();
    settings.fontSize = ui->SpinEdit1->typedValue();
    settings.alignment = ui->ComboBox2->currentIndex();
    settings.alertMode = ui->ComboBox4->currentIndex();
    settings.afterSubmit = ui->ComboBox3->currentIndex();
    return settings;
}

void TForm2::selectHtmlAlerts()
{
    ui->ComboBox4->setCurrentIndex(0);
}

void TForm2::showSetup()
{
    show();
    raise();
    activateWindow();
}

void TForm2::CheckBox1Click()
{
    const bool styled = ui->CheckBox1->isChecked();
    for (QWidget *control :
         {static_cast<QWidget *>(ui->Edit1), static_cast<QWidget *>(ui->Label1),
          static_cast<QWidget *>(ui->ComboBox1), static_cast<QWidget *>(ui->Label2),
          static_cast<QWidget *>(ui->SpinEdit1), static_cast<QWidget *>(ui->Label3)})
        control->setEnabled(styled);
}

void TForm2::Image3Click()
{
    const std::optional<QColor> chosen = dialogs().chooseColor(this, m_lastChosenColor);
    if (!chosen)
        return;
    m_lastChosenColor = *chosen;
    const QColor rgb = chosen->toRgb();
    // Each channel takes two hex digits, so 255, 128, 0 becomes #FF8000; alpha is dropped.
    ui->Edit1->setText(QString::asprintf("#%02X%02X%02X", rgb.red(), rgb.green(), rgb.blue()));
}

void TForm2::Image2Click()
{
    // When saving fails the window stays open with its values, so OK can be tried again.
    if (!saveSettings(m_settingsPath, currentSettings())) {
        dialogs().error(this,
                        u"Unable to write to %1."_s.arg(QFileInfo(m_settingsPath).fileName()));
        return;
    }
    hide();
}

void TForm2::Image1Click()
{
    // The controls are not reset, so currentSettings() still returns the unsaved edits.
    hide();
}

} // namespace tarvel
