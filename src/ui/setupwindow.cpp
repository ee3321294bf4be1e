/*
 * Keeps a dialog's controls and the settings of a form document in step, in both directions. An
 * edit runs through controlsChanged(), which hands the document a full set of values built by
 * settingsInControls(); a change of the document comes back through settingsChanged and
 * showInControls(). The flag m_filling and a comparison of the two sets stop these paths from
 * feeding each other. The modal dialogs for mail, texts and the inbox password edit a copy of the
 * settings and hand it over only when accepted. Writing the settings file is a separate step, done
 * by OK.
 */
#include "setupwindow.h"
#include "listtexts.h"

#include "dialogservice.h"
#include "focusmark.h"
#include "inboxpassworddialog.h"
#include "maildialog.h"
#include "singlelinevalidator.h"
#include "textsdialog.h"
#include "taborder.h"
#include "ui_setupwindow.h"
#include "windowframe.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

#include "settings/pagetexts.h"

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

    // The width stays as the base class measures it, so long entries still count in full; only the
    // height is replaced.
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
    // Positions count from 0, so in a list of four entries 3 is the last valid one, and 4 or -1
    // clears the selection.
    list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
}

} // namespace

FreeTypingSpinBox::FreeTypingSpinBox(QWidget *parent) : QSpinBox(parent)
{
    // One keystroke can change both the text and the value and so emit typedTextChanged() twice; a
    // receiver should read typedValue() and not count the signals.
    connect(lineEdit(), &QLineEdit::textChanged, this, &FreeTypingSpinBox::typedTextChanged);
    // Leaving the box brings the text into range, and the arrows step the value, both with
    // the editor's signals blocked.
    connect(this, &QAbstractSpinBox::editingFinished, this, &FreeTypingSpinBox::typedTextChanged);
    connect(this, &QSpinBox::valueChanged, this, &FreeTypingSpinBox::typedTextChanged);
}

// Unlike value(), this is not clamped: with a range of 0 to 99 and 150 typed, it returns 150. An
// empty text or a lone sign gives the minimum. text() includes a prefix or suffix, so setting one
// on the box would make the conversion fail.
int FreeTypingSpinBox::typedValue() const
{
    bool isNumber = false;
    const int typed = text().toInt(&isNumber);
    return isNumber ? typed : minimum();
}

// The range is not checked here, so that a number outside it can stand while it is being typed. An
// empty text and a lone sign are accepted too, or the box could not be cleared and retyped. Nine
// digits at most, 999999999, fit an int.
QValidator::State FreeTypingSpinBox::validate(QString &input, int &) const
{
    // Digits with an optional sign, of any size; nothing else may be typed.
    static const QRegularExpression typable(u"^[+-]?[0-9]{0,9}$"_s);
    return typable.match(input).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
}

// The base class takes its value from here, so value() stays in range whatever the text says: with
// a range of 0 to 99, a typed 150 becomes 99.
int FreeTypingSpinBox::valueFromText(const QString &text) const
{
    bool isNumber = false;
    const int typed = text.toInt(&isNumber);
    return isNumber ? std::clamp(typed, minimum(), maximum()) : minimum();
}

// The order matters: the lists and the font size range are set up first, then the controls are
// filled, and the signals are connected last. Filling earlier would find no entries to select, and
// connecting earlier would let the set-up itself run the slots.
SetupWindow::SetupWindow(FormDocument &document, const QString &settingsPath, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::SetupWindow>()), m_document(document),
      m_settingsPath(settingsPath)
{
    substituteMissingFaces();
    ui->setupUi(this);
    setFixedDialogFrame(this, {375, 354});
    markFocus(this);
    const QPalette labelColours = whiteLabels(this);
    ui->useCssCheck->setPalette(labelColours);
    ui->keepSubmissionsCheck->setPalette(labelColours);
    ui->submissionsDsnEdit->setToolTip(
        tr("Where the page keeps the accepted submissions: a PDO data source such as "
           "pgsql:host=db.example;dbname=site or mysql:host=db.example;dbname=site (the user name "
           "and password come from the server's TARVEL_DB_USER and TARVEL_DB_PASSWORD). Empty: an "
           "SQLite file in the submissions folder below."));
    ui->submissionsFolderEdit->setToolTip(
        tr("The folder of the SQLite file on the web host: an absolute path outside the web "
           "server's document root. Empty: tarvel-data next to the document root."));
    // The input is the validator's parent and deletes it; the same holds for the validators and
    // delegates below.
    ui->submissionsFolderEdit->setValidator(new SingleLineValidator(ui->submissionsFolderEdit));
    ui->fontNameCombo->addItems(toStringList(fontNameSuggestions));
    ui->alignmentCombo->addItems(translatedListTexts(toStringList(alignmentTexts)));
    ui->alertModeCombo->addItems(translatedListTexts(toStringList(alertModeTexts)));
    ui->afterSubmitCombo->addItems(translatedListTexts(toStringList(afterSubmitTexts)));
    ui->pageStyleCombo->addItems(translatedListTexts(toStringList(pageStyleTexts)));
    // The languages with texts of their own, each named in itself; any other tag may be
    // typed, and takes English texts.
    for (std::size_t i = 0; i < std::size(builtInLanguages); ++i) {
        // The two arrays run in parallel, so a language and its name must stand at the same index.
        // The loop index also serves as the list position, which holds only while the list starts
        // out empty.
        ui->languageCombo->addItem(builtInLanguages[i].toString());
        ui->languageCombo->setItemData(int(i), builtInLanguageNames[i].toString(), Qt::ToolTipRole);
    }
    // As with the font name below, a completer could alter a tag while it is being typed.
    ui->languageCombo->setCompleter(nullptr);
    ui->languageCombo->setValidator(new SingleLineValidator(ui->languageCombo));
    ui->languageCombo->setToolTip(
        tr("The modern page's language, a tag such as en, cs or de-AT: the page's lang and "
           "the texts it shows its visitors. A tag without texts of its own takes English."));
    ui->textsButton->setToolTip(
        tr("Your own texts of the modern page: buttons, headings and error messages."));
    ui->fontSizeSpin->setRange(smallestFontSize, largestFontSize);
    // A typed font name stays exactly as typed: no completion, and Enter adds no entry.
    ui->fontNameCombo->setCompleter(nullptr);
    ui->pageColorEdit->setValidator(new SingleLineValidator(ui->pageColorEdit));
    ui->fontNameCombo->setValidator(new SingleLineValidator(ui->fontNameCombo));
    ui->alertModeCombo->setItemDelegate(
        new FixedHeightDelegate(scaled(this, 16), ui->alertModeCombo));
    ui->afterSubmitCombo->setItemDelegate(
        new FixedHeightDelegate(scaled(this, 16), ui->afterSubmitCombo));
    showInControls(m_document.settings());

    connect(ui->useCssCheck, &QCheckBox::toggled, this, &SetupWindow::followStyleSwitch);
    connect(ui->pageStyleCombo, &QComboBox::currentIndexChanged, this,
            &SetupWindow::followPageStyle);
    connect(ui->selectColorButton, &PictureButton::clicked, this, &SetupWindow::chooseColor);
    connect(ui->okButton, &PictureButton::clicked, this, &SetupWindow::saveAndHide);
    connect(ui->cancelButton, &PictureButton::clicked, this, &SetupWindow::hideWithoutSaving);
    connect(ui->submissionsButton, &QPushButton::clicked, this, &SetupWindow::submissionsRequested);
    connect(ui->mailButton, &QPushButton::clicked, this, &SetupWindow::editMail);
    connect(ui->inboxPasswordButton, &QPushButton::clicked, this,
            &SetupWindow::editInboxPassword);
    connect(ui->textsButton, &QPushButton::clicked, this, &SetupWindow::editTexts);
    connect(ui->languageCombo, &QComboBox::editTextChanged, this, &SetupWindow::controlsChanged);

    connect(ui->useCssCheck, &QCheckBox::toggled, this, &SetupWindow::controlsChanged);
    connect(ui->keepSubmissionsCheck, &QCheckBox::toggled, this, &SetupWindow::controlsChanged);
    connect(ui->submissionsDsnEdit, &QLineEdit::textChanged, this, &SetupWindow::controlsChanged);
    connect(ui->submissionsFolderEdit, &QLineEdit::textChanged, this,
            &SetupWindow::controlsChanged);
    connect(ui->pageColorEdit, &QLineEdit::textChanged, this, &SetupWindow::controlsChanged);
    connect(ui->fontNameCombo, &QComboBox::editTextChanged, this, &SetupWindow::controlsChanged);
    connect(ui->fontSizeSpin, &FreeTypingSpinBox::typedTextChanged, this,
            &SetupWindow::controlsChanged);
    for (QComboBox *list :
         {ui->alignmentCombo, ui->alertModeCombo, ui->afterSubmitCombo, ui->pageStyleCombo})
        connect(list, &QComboBox::currentIndexChanged, this, &SetupWindow::controlsChanged);
    // An edit made here returns as settingsChanged with the values the controls already show, and
    // is then left alone. Refilling would run setValue() on the font size, which would clamp a
    // number still being typed, and would reset the texts under the cursor.
    connect(&m_document, &FormDocument::settingsChanged, this,
            [this](const PageSettings &settings) {
                if (settings != settingsInControls())
                    showInControls(settings);
            });
    // Every control is made: Tab follows them as they stand on the screen.
    orderTabsByPosition(this);
}

// Defined here because the header only declares Ui::SetupWindow, and the unique_ptr needs the
// complete type to delete it.
SetupWindow::~SetupWindow() = default;

// Fills the controls without writing back to the document. The flag returns to its former value on
// leaving the function, by whatever way.
void SetupWindow::showInControls(const PageSettings &settings)
{
    const QScopedValueRollback<bool> filling(m_filling, true);
    ui->useCssCheck->setChecked(settings.useCss);
    ui->pageColorEdit->setText(settings.pageColor);
    // A font that is not in the list gives -1, which clears the selection and the text;
    // setEditText() must therefore come second to put the name back. The language below is handled
    // the same way.
    ui->fontNameCombo->setCurrentIndex(ui->fontNameCombo->findText(settings.fontName));
    ui->fontNameCombo->setEditText(settings.fontName);
    ui->fontSizeSpin->setValue(settings.fontSize); // brought into range
    selectPosition(ui->alignmentCombo, settings.alignment);
    selectPosition(ui->alertModeCombo, settings.alertMode);
    selectPosition(ui->afterSubmitCombo, settings.afterSubmit);
    ui->keepSubmissionsCheck->setChecked(settings.keepSubmissions);
    ui->submissionsDsnEdit->setText(settings.submissionsDsn);
    ui->submissionsFolderEdit->setText(settings.submissionsFolder);
    selectPosition(ui->pageStyleCombo, settings.pageStyle);
    ui->languageCombo->setCurrentIndex(ui->languageCombo->findText(settings.language));
    ui->languageCombo->setEditText(settings.language);
    // Called directly, because a control that already held the new value emits no signal, and
    // during construction nothing is connected yet.
    followStyleSwitch();
    followPageStyle();
    followStorageSwitch();
}

// While the controls are being filled they hold a mix of old and new values. Without the flag, the
// first setter to emit a signal would hand that mix to the document and overwrite settings not yet
// shown. The enabled states are still updated, and showInControls() settles them at its end.
void SetupWindow::controlsChanged()
{
    if (!m_filling)
        m_document.setSettings(settingsInControls());
    followStorageSwitch();
}

// Works from the controls' current values, so it may run before the document has taken them.
void SetupWindow::followStorageSwitch()
{
    const bool available = storageAvailable(settingsInControls());
    ui->keepSubmissionsCheck->setEnabled(available);
    ui->keepSubmissionsCheck->setToolTip(
        available ? tr("The page stores every accepted submission in a database.")
                  : tr("Only with the modern page style: the classic page adds backslashes to the "
                       "values (addslashes), and they would be stored with them."));
    // The check mark is left as it is when storage is unavailable; only the inputs that depend on
    // it are disabled. Choosing a suitable page style again brings the former choice back.
    const bool keeps = available && ui->keepSubmissionsCheck->isChecked();
    ui->submissionsDsnEdit->setEnabled(keeps);
    ui->submissionsFolderEdit->setEnabled(keeps);
    ui->mailButton->setEnabled(available);
    ui->mailButton->setToolTip(
        available ? tr("Who gets a mail for every accepted submission, and how it is sent.")
                  : tr("Only with the modern page style."));
    ui->inboxPasswordButton->setEnabled(keeps);
    ui->inboxPasswordButton->setToolTip(
        keeps ? tr("The password of the inbox page beside the page, which lists the kept "
                   "submissions on the web server. Only its hash is kept.")
              : tr("Only with the modern page style, keeping the accepted submissions."));
}

// The dialog works on a copy taken from the controls, so cancelling it needs no undoing: the copy
// is dropped and the document stays untouched. The two functions below follow the same pattern.
void SetupWindow::editMail()
{
    PageSettings settings = settingsInControls();
    MailDialog mail(settings, m_document.formName(), this);
    if (!dialogs().runModal(mail))
        return;
    mail.writeInto(settings);
    m_document.setSettings(settings);
}

void SetupWindow::editTexts()
{
    PageSettings settings = settingsInControls();
    TextsDialog texts(settings, this);
    if (!dialogs().runModal(texts))
        return;
    settings.texts = texts.texts();
    m_document.setSettings(settings);
}

void SetupWindow::editInboxPassword()
{
    PageSettings settings = settingsInControls();
    // The dialog learns only whether a password is set, not the stored hash.
    InboxPasswordDialog inbox(!settings.inboxPasswordHash.isEmpty(), this);
    if (!dialogs().runModal(inbox))
        return;
    settings.inboxPasswordHash = inbox.hash();
    m_document.setSettings(settings);
}

// Builds a full set of settings from a copy of the document's. A setting that gets a control here
// must also get a line here and in showInControls(), or edits of it are lost or not shown.
PageSettings SetupWindow::settingsInControls() const
{
    // What no control here shows (the mail, the inbox password's hash) is the document's.
    PageSettings settings = m_document.settings();
    settings.useCss = ui->useCssCheck->isChecked();
    settings.pageColor = ui->pageColorEdit->text();
    settings.fontName = ui->fontNameCombo->currentText();
    // The typed number, not the clamped value(), so the document follows the text even while it is
    // out of range.
    settings.fontSize = ui->fontSizeSpin->typedValue();
    // A list with nothing selected gives -1, here and for the other lists.
    settings.alignment = ui->alignmentCombo->currentIndex();
    settings.alertMode = ui->alertModeCombo->currentIndex();
    settings.afterSubmit = ui->afterSubmitCombo->currentIndex();
    settings.keepSubmissions = ui->keepSubmissionsCheck->isChecked();
    settings.submissionsDsn = ui->submissionsDsnEdit->text();
    settings.submissionsFolder = ui->submissionsFolderEdit->text();
    settings.pageStyle = ui->pageStyleCombo->currentIndex();
    settings.language = ui->languageCombo->currentText();
    return settings;
}

// show() does nothing for a window that is already visible; the two calls after it bring that one
// to the front.
void SetupWindow::showSetup()
{
    show();
    raise();
    activateWindow();
}

void SetupWindow::followStyleSwitch()
{
    const bool styled = ui->useCssCheck->isChecked();
    // The casts give the braced list a single element type; the pointers differ in type and the
    // loop would not compile without them.
    for (QWidget *control :
         {static_cast<QWidget *>(ui->pageColorEdit), static_cast<QWidget *>(ui->pageColorLabel),
          static_cast<QWidget *>(ui->fontNameCombo), static_cast<QWidget *>(ui->fontNameLabel),
          static_cast<QWidget *>(ui->fontSizeSpin), static_cast<QWidget *>(ui->fontSizeLabel)})
        control->setEnabled(styled);
}

void SetupWindow::followPageStyle()
{
    // The two groups are opposites: the alert list serves the classic page, the language and the
    // texts the modern one. Disabled controls keep their values, and settingsInControls() still
    // reads them.
    const bool modern = ui->pageStyleCombo->currentIndex() == modernPageStyle;
    ui->alertModeCombo->setEnabled(!modern);
    ui->alertModeLabel->setEnabled(!modern);
    ui->languageCombo->setEnabled(modern);
    ui->languageLabel->setEnabled(modern);
    ui->textsButton->setEnabled(modern);
}

void SetupWindow::chooseColor()
{
    // The chooser opens on the colour in the input, or on the default page colour when the
    // input holds no colour.
    QColor shown = QColor::fromString(ui->pageColorEdit->text().trimmed());
    if (!shown.isValid())
        shown = QColor::fromString(PageSettings().pageColor);
    // No value means that the choice was cancelled, and the input keeps its text, even one that is
    // not a colour.
    const std::optional<QColor> chosen = dialogs().chooseColor(this, shown);
    if (!chosen)
        return;
    // The components are written as two hexadecimal digits each, so 255, 128, 0 becomes #FF8000.
    // Setting the text emits textChanged, which carries the colour on to the document.
    const QColor rgb = chosen->toRgb();
    ui->pageColorEdit->setText(
        QString::asprintf("#%02X%02X%02X", rgb.red(), rgb.green(), rgb.blue()));
}

// Saves the document's settings without reading the controls, because controlsChanged() has
// already passed each edit on. After a failure the window stays open, so that OK can be tried
// again.
void SetupWindow::saveAndHide()
{
    // The sentence, the whole path on a line of its own, and why.
    if (const SettingsSaveResult saved = saveSettings(m_settingsPath, m_document.settings());
        !saved) {
        // The three texts go in by one arg() call, so a path that contains something like %2 is
        // not filled in by mistake.
        dialogs().error(this, tr("Unable to write to %1.\n%2\n%3").arg(
                                  QFileInfo(m_settingsPath).fileName(),
                                  QFileInfo(m_settingsPath).absoluteFilePath(), saved.cause));
        return;
    }
    hide();
}

// The edits are not taken back: they are already live in the document and show again when the
// window is next opened. Only the settings file stays as it was.
void SetupWindow::hideWithoutSaving()
{
    hide();
}

} // namespace tarvel
