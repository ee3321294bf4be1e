#include "mainwindow.h"
#include "listtexts.h"

#include "ui_mainwindow.h"

#include "aboutwindow.h"
#include "dialogservice.h"
#include "documentcommands.h"
#include "elementlist.h"
#include "generator/run.h"
#include "generator/storage.h"
#include "generator/weblinks.h"
#include "model/inputrules.h"
#include "preview/pagepreview.h"
#include "setupwindow.h"
#include "submissionswindow.h"
#include "taborder.h"
#include "windowframe.h"

#include "document/formfile.h"
#include "document/pagerules.h"
#include "focusmark.h"
#include "io/atomicfile.h"
#include "limitsdialog.h"
#include "optionsdialog.h"
#include "settings/inboxpassword.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStandardPaths>
#include <QUrl>

#include <utility>

using namespace Qt::StringLiterals;

namespace tarvel {
namespace {

// Whether the form may be made a page (Generate and Preview); if not, the author is told why.
bool mayBeGenerated(QWidget *window, const Form &form)
{
    QStringList problems;
    if (const QString missing = checkPreconditions(form.formName, form.elements);
        !missing.isEmpty())
        problems.append(missing);
    else
        problems = checkPageRules(form);
    if (problems.isEmpty())
        return true;
    dialogs().information(window, problems.join(u'\n'));
    return false;
}

// The user's documents folder, or the home folder where there is none: where a chooser
// opens before anything was opened or saved.
QString defaultFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

// The platform's keys for a standard command, or the usual key where it has none (Save As
// and Quit have none on some platforms).
QList<QKeySequence> standardKeys(QKeySequence::StandardKey key, const QKeySequence &usual)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (keys.isEmpty())
        keys.append(usual);
    return keys;
}

// At most this many of a file's problems are listed in the message; the rest are counted.
constexpr qsizetype listedProblems = 8;

// A text shown as a menu entry as it stands ("&" would mark the entry's key).
QString menuText(QString text)
{
    return text.replace(u'&', u"&&"_s);
}

} // namespace

template <typename Result>
QAction *MainWindow::addCommand(const char *name, const QString &text, PictureButton *button,
                                Result (MainWindow::*command)(),
                                const QList<QKeySequence> &shortcuts, const QString &shortcutHint)
{
    auto *action = new QAction(text, this);
    action->setObjectName(QLatin1StringView(name));
    action->setShortcuts(shortcuts);
    addAction(action);
    connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
    if (button) {
        connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
        button->setAccessibleName(text);
        // The tooltip names the command and its key: "Setup (Ctrl+,)".
        QString keys = shortcutHint;
        if (keys.isEmpty() && !shortcuts.isEmpty())
            keys = shortcuts.constFirst().toString(QKeySequence::NativeText);
        button->setToolTip(keys.isEmpty() ? text : text + u" ("_s + keys + u')');
    }
    return action;
}

MainWindow::MainWindow(const QString &settingsPath, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::MainWindow>()), m_settingsPath(settingsPath)
{
    substituteMissingFaces();
    ui->setupUi(this);
    setFixedDialogFrame(this, {537, 513});
    // The live settings start as the settings file holds them, shown as the settings
    // window's controls would show them.
    resetDocument({{}, {}, asShownInControls(loadSettings(m_settingsPath))});

    // The list over the document, with its 8-point font and tab stops, the catalogues.
    QFont listFont = ui->elementList->font();
    listFont.setPointSize(8);
    ui->elementList->setFont(listFont);
    auto *listModel = new ElementListModel(m_document, ui->elementList);
    ui->elementList->setModel(listModel);
    // A line is dragged to another place, between two lines.
    ui->elementList->setDragEnabled(true);
    ui->elementList->setDragDropMode(QAbstractItemView::DragDrop);
    ui->elementList->setDefaultDropAction(Qt::MoveAction);
    ui->elementList->setDropIndicatorShown(true);
    connect(listModel, &ElementListModel::moveRequested, this, &MainWindow::dragElement);
    ui->elementList->setItemDelegate(new ElementLineDelegate(ui->elementList));
    ui->elementList->setUniformItemSizes(true);
    ui->elementList->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->kindCombo->addItems(translatedListTexts(elementKindTexts()));
    ui->dataTypeCombo->addItems(translatedListTexts(dataTypeTexts()));
    ui->kindCombo->setCurrentIndex(-1);
    ui->dataTypeCombo->setCurrentIndex(-1);

    // A click on a line reloads it even when it is already selected.
    connect(ui->elementList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::loadSelectedElement);
    connect(ui->elementList, &QAbstractItemView::clicked, this, &MainWindow::loadSelectedElement);
    connect(ui->tagNameEdit, &QLineEdit::textChanged, this, &MainWindow::settleTagName);
    connect(ui->kindCombo, &QComboBox::activated, this, &MainWindow::applyKindCoupling);
    for (QComboBox *list : {ui->kindCombo, ui->dataTypeCombo})
        connect(list, &QComboBox::currentIndexChanged, this, &MainWindow::enableSettingButtons);
    connect(ui->optionsButton, &QPushButton::clicked, this, &MainWindow::editOptions);
    connect(ui->limitsButton, &QPushButton::clicked, this, &MainWindow::editLimits);
    ui->optionsButton->setToolTip(tr("The entries of a Select or Choices element, one per line"));
    ui->limitsButton->setToolTip(
        tr("The least and greatest value, the most characters, the accepted file types and "
           "size, or a radio group's caption, as the element's kind and data type take them"));
    connect(ui->formNameEdit, &QLineEdit::textChanged, this, &MainWindow::recordFormName);
    connect(ui->formNameEdit, &QLineEdit::editingFinished, this, [this] { ++m_editSession; });
    connect(&m_document, &FormDocument::settingsChanged, this, &MainWindow::recordSettings);
    connect(&m_document, &FormDocument::formNameChanged, ui->formNameEdit,
            [this](const QString &name) {
                if (ui->formNameEdit->text() != name)
                    ui->formNameEdit->setText(name);
            });
    connect(&m_document, &FormDocument::formReset, this, &MainWindow::clearListSelection);
    connect(&m_document, &FormDocument::filePathChanged, this, &MainWindow::updateTitle);
    connect(&m_document, &FormDocument::modifiedChanged, this, &MainWindow::setWindowModified);
    // Undone back to where the form was saved, it is unmodified again.
    connect(&m_undoStack, &QUndoStack::cleanChanged, this,
            [this](bool clean) { m_document.setModified(!clean); });
    updateTitle();

    // The commands on the list act on its selected line, with the list's keys.
    const QList<QAction *> listCommands = {
        addCommand("moveUpAction", tr("Up"), ui->moveUpButton, &MainWindow::moveElementUp,
                   {QKeySequence(Qt::CTRL | Qt::Key_Up)}),
        addCommand("moveDownAction", tr("Down"), ui->moveDownButton, &MainWindow::moveElementDown,
                   {QKeySequence(Qt::CTRL | Qt::Key_Down)}),
        addCommand("deleteAction", tr("Delete"), ui->deleteButton, &MainWindow::deleteElement,
                   {QKeySequence::Delete}),
    };
    for (QAction *action : listCommands) {
        action->setShortcutContext(Qt::WidgetShortcut);
        ui->elementList->addAction(action);
    }
    const QKeySequence ctrlReturn(Qt::CTRL | Qt::Key_Return);
    const QKeySequence ctrlEnter(Qt::CTRL | Qt::Key_Enter); // on the keypad
    const QString returnText = ctrlReturn.toString(QKeySequence::NativeText);
    addCommand("updateAction", tr("Update"), ui->updateButton, &MainWindow::updateElement, {},
               tr("%1 with a line selected").arg(returnText));
    addCommand(
        "addAction", tr("Add"), ui->addButton, &MainWindow::addElement,
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return)},
        tr("%1 with no line selected, %2")
            .arg(returnText, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return)
                                 .toString(QKeySequence::NativeText)));
    addCommand("addOrUpdateAction", tr("Add or Update"), nullptr, &MainWindow::addOrUpdateElement,
               {ctrlReturn, ctrlEnter});
    addCommand("setupAction", tr("Setup"), ui->setupButton, &MainWindow::showSetup,
               {QKeySequence(Qt::CTRL | Qt::Key_Comma)});
    addCommand("previewAction", tr("Preview"), ui->previewButton, &MainWindow::previewPage,
               {QKeySequence(Qt::Key_F5)});
    m_previewTip = ui->previewButton->toolTip();
    addCommand("generateAction", tr("Generate php form"), ui->generateButton,
               &MainWindow::generatePage, {QKeySequence(Qt::CTRL | Qt::Key_G)});
    addCommand("closeAction", tr("Close"), ui->closeButton, &MainWindow::closeWindow,
               standardKeys(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));
    addCommand("websiteAction", tr("WWW"), ui->websiteButton, &MainWindow::openProductPage,
               {QKeySequence(Qt::ALT | Qt::Key_W)});
    addCommand("aboutAction", tr("About"), ui->aboutButton, &MainWindow::showAbout,
               {QKeySequence(Qt::Key_F1)});
    addCommand("newAction", tr("New"), nullptr, &MainWindow::newForm, {QKeySequence::New});
    const QAction *open =
        addCommand("openAction", tr("Open"), nullptr, &MainWindow::openForm, {QKeySequence::Open});
    // The button offers the recent forms first, as the key Ctrl+Shift+O does.
    const QAction *openRecent =
        addCommand("openRecentAction", tr("Open Recent"), ui->openButton,
                   &MainWindow::openRecentForm, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)});
    ui->openButton->setAccessibleName(open->text());
    ui->openButton->setToolTip(tr("Open (%1), a recent form (%2)")
                                   .arg(open->shortcut().toString(QKeySequence::NativeText),
                                        openRecent->shortcut().toString(QKeySequence::NativeText)));
    addCommand("saveAction", tr("Save"), ui->saveButton, &MainWindow::saveForm,
               {QKeySequence::Save});
    addCommand("saveAsAction", tr("Save As"), nullptr, &MainWindow::saveFormAs,
               standardKeys(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
    QAction *makerLink =
        addCommand("makerLinkAction", tr("Maker's home page"), ui->makerLinkButton,
                   &MainWindow::openMakerHomePage, {QKeySequence(Qt::ALT | Qt::Key_M)});
    // Ctrl+Shift+Z and Ctrl+Y both redo, whichever the platform names.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence &usual :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!redoKeys.contains(usual))
            redoKeys.append(usual);
    QAction *undoAction =
        addCommand("undoAction", tr("Undo"), nullptr, &MainWindow::undo,
                   standardKeys(QKeySequence::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z)));
    QAction *redoAction =
        addCommand("redoAction", tr("Redo"), nullptr, &MainWindow::redo, redoKeys);
    // Each names its step: "Undo Delete «E-mail»".
    const auto nameStep = [](QAction *action, const QString &command, const QString &step) {
        const QString text = step.isEmpty() ? command : tr("%1 %2").arg(command, step);
        action->setText(text);
        action->setToolTip(text);
    };
    connect(&m_undoStack, &QUndoStack::undoTextChanged, undoAction,
            [=](const QString &step) { nameStep(undoAction, tr("Undo"), step); });
    connect(&m_undoStack, &QUndoStack::redoTextChanged, redoAction,
            [=](const QString &step) { nameStep(redoAction, tr("Redo"), step); });
    connect(&m_undoStack, &QUndoStack::canUndoChanged, undoAction, &QAction::setEnabled);
    connect(&m_undoStack, &QUndoStack::canRedoChanged, redoAction, &QAction::setEnabled);
    undoAction->setEnabled(false);
    redoAction->setEnabled(false);
    // Ctrl+Shift+S is Save As on the desktops; D for the kept data.
    addCommand("submissionsAction", tr("Submissions"), nullptr, &MainWindow::showSubmissions,
               {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)});
    // The banner link's tooltip is the product's address, with the key after it.
    ui->makerLinkButton->setToolTip(QStringView(weblinks::productPage).toString() + u" ("_s +
                                    makerLink->shortcut().toString(QKeySequence::NativeText) +
                                    u')');

    // A form file dropped anywhere on the window opens, also over an input that would
    // otherwise take the file's name as text.
    setAcceptDrops(true);
    for (QWidget *child : findChildren<QWidget *>()) {
        if (child->acceptDrops())
            child->installEventFilter(this);
    }
    m_recentForms = loadRecentForms(m_settingsPath);
    markFocus(this);
    // Every control is made: Tab follows them as they stand on the screen.
    orderTabsByPosition(this);
}

MainWindow::~MainWindow()
{
    // The controls are taken down after this part of the window: a signal one sends then
    // (the form name's input losing the focus) must not reach it.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

SetupWindow *MainWindow::setupWindow()
{
    if (!m_setupWindow) {
        m_setupWindow = std::make_unique<SetupWindow>(m_document, m_settingsPath);
        // Only the main window ends the program when it closes.
        m_setupWindow->setAttribute(Qt::WA_QuitOnClose, false);
        connect(m_setupWindow.get(), &SetupWindow::submissionsRequested, this,
                &MainWindow::showSubmissions);
    }
    return m_setupWindow.get();
}

SubmissionsWindow *MainWindow::submissionsWindow()
{
    if (!m_submissionsWindow) {
        m_submissionsWindow = std::make_unique<SubmissionsWindow>();
        m_submissionsWindow->setAttribute(Qt::WA_QuitOnClose, false);
    }
    return m_submissionsWindow.get();
}

AboutWindow *MainWindow::aboutWindow()
{
    if (!m_aboutWindow) {
        m_aboutWindow = std::make_unique<AboutWindow>();
        m_aboutWindow->setAttribute(Qt::WA_QuitOnClose, false);
    }
    return m_aboutWindow.get();
}

void MainWindow::settleTagName()
{
    QLineEdit *edit = ui->tagNameEdit;
    if (edit->text().isEmpty())
        return;
    const QString settled = normalizeTagName(edit->text());
    if (settled != edit->text())
        edit->setText(settled); // runs this again, which then changes nothing
    edit->setCursorPosition(int(edit->text().size()));
}

void MainWindow::applyKindCoupling()
{
    const DataTypeCoupling coupling = couplingForKind(ui->kindCombo->currentIndex());
    ui->dataTypeCombo->setEnabled(true);
    ui->dataTypeCombo->setCurrentIndex(coupling.dataType ? int(*coupling.dataType) : -1);
    ui->dataTypeCombo->setEnabled(coupling.enabled);
}

void MainWindow::enableSettingButtons()
{
    const int kind = ui->kindCombo->currentIndex();
    const TakenSettings taken =
        kind < 0 ? TakenSettings()
                 : settingsTakenBy(ElementKind(kind), DataType(ui->dataTypeCombo->currentIndex()));
    ui->optionsButton->setEnabled(taken.options);
    ui->limitsButton->setEnabled(taken.bounds || taken.maxLength || taken.upload || taken.legend);
}

void MainWindow::editOptions()
{
    const int kind = ui->kindCombo->currentIndex();
    if (kind < 0)
        return;
    OptionsDialog options(ElementKind(kind), m_elementSettings.own().options, this);
    if (dialogs().runModal(options))
        m_elementSettings.editOwn().options = options.options();
}

void MainWindow::editLimits()
{
    const int kind = ui->kindCombo->currentIndex();
    if (kind < 0)
        return;
    FormElement shown = m_elementSettings;
    shown.kind = ElementKind(kind);
    shown.dataType = DataType(ui->dataTypeCombo->currentIndex());
    LimitsDialog limits(shown, this);
    if (!dialogs().runModal(limits))
        return;
    // The dialog edits a copy of the settings (its options as they were) and the length.
    const FormElement &edited = limits.element();
    m_elementSettings.settings = edited.settings;
    m_elementSettings.maxLength = edited.maxLength;
}

void MainWindow::loadSelectedElement()
{
    if (programSelects)
        return;
    const qsizetype line = selectedLine();
    if (line < 0)
        return;
    const FormElement &element = m_document.elements().at(line);
    m_elementSettings = element;
    ui->captionEdit->setText(element.caption);
    ui->tagNameEdit->setText(element.tagName);
    ui->defaultValueEdit->setText(element.defaultValue);
    ui->requiredCheck->setChecked(element.required);
    // A kind or data type past the catalogue leaves its list unselected.
    const int kind = int(element.kind);
    const int dataType = int(element.dataType);
    ui->kindCombo->setCurrentIndex(kind < ui->kindCombo->count() ? kind : -1);
    ui->dataTypeCombo->setCurrentIndex(dataType < ui->dataTypeCombo->count() ? dataType : -1);
}

void MainWindow::clearListSelection()
{
    const QScopedValueRollback<bool> guard(programSelects, true);
    ui->elementList->selectionModel()->clear();
}

void MainWindow::clearInputs()
{
    m_elementSettings = {};
    ui->captionEdit->clear();
    ui->tagNameEdit->clear();
    ui->defaultValueEdit->clear();
    ui->requiredCheck->setChecked(false);
    ui->kindCombo->setCurrentIndex(-1);
    ui->dataTypeCombo->setCurrentIndex(-1);
}

bool MainWindow::checkInputs()
{
    const QString message = checkElement(
        ui->captionEdit->text(), ui->tagNameEdit->text(), ui->kindCombo->currentIndex(),
        ui->dataTypeCombo->currentIndex(), ui->defaultValueEdit->text());
    if (!message.isEmpty()) {
        dialogs().information(this, message);
        return false;
    }
    const QStringList problems = elementSettingProblems(elementFromInputs());
    if (problems.isEmpty())
        return true;
    dialogs().information(this, problems.join(u'\n'));
    return false;
}

FormElement MainWindow::elementFromInputs() const
{
    FormElement element = m_elementSettings;
    element.caption = ui->captionEdit->text();
    element.tagName = ui->tagNameEdit->text();
    element.defaultValue = ui->defaultValueEdit->text();
    element.required = ui->requiredCheck->isChecked();
    element.kind = ElementKind(ui->kindCombo->currentIndex());
    element.dataType = DataType(ui->dataTypeCombo->currentIndex());
    return withSettingsTaken(std::move(element));
}

qsizetype MainWindow::selectedLine() const
{
    const QModelIndexList selected = ui->elementList->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return -1;
    const qsizetype line = selected.constFirst().row();
    return line < m_document.elements().size() ? line : -1;
}

void MainWindow::selectLine(qsizetype line)
{
    const QScopedValueRollback<bool> guard(programSelects, true);
    ui->elementList->setCurrentIndex(ui->elementList->model()->index(int(line), 0));
}

void MainWindow::addElement()
{
    if (!checkInputs())
        return;
    record(new AddElementCommand(m_document, elementFromInputs()));
    clearInputs();
    clearListSelection();
    // The new line is shown, however long the list.
    ui->elementList->scrollTo(
        ui->elementList->model()->index(int(m_document.elements().size() - 1), 0));
    ui->captionEdit->setFocus(); // the next element can be typed at once
}

void MainWindow::updateElement()
{
    const qsizetype line = selectedLine();
    if (line < 0 || !checkInputs())
        return;
    record(new ReplaceElementCommand(m_document, line, elementFromInputs()));
    clearInputs();
    clearListSelection();
    ui->captionEdit->setFocus();
}

void MainWindow::addOrUpdateElement()
{
    if (selectedLine() >= 0)
        updateElement();
    else
        addElement();
}

void MainWindow::deleteElement()
{
    const qsizetype line = selectedLine();
    if (line < 0)
        return;
    record(new RemoveElementCommand(m_document, line));
    clearInputs();
    clearListSelection();
}

void MainWindow::moveElementUp()
{
    stepElement(true);
}

void MainWindow::moveElementDown()
{
    stepElement(false);
}

void MainWindow::stepElement(bool up)
{
    const qsizetype line = selectedLine();
    // One element exchanges with itself: no step.
    if (line < 0 || m_document.elements().size() < 2)
        return;
    auto *step = new StepElementCommand(
        m_document, line, up ? StepElementCommand::Direction::Up : StepElementCommand::Direction::Down);
    record(step);
    selectLine(step->lineAfterRedo());
}

void MainWindow::resetDocument(const Form &form, const QString &filePath)
{
    {
        const QScopedValueRollback<bool> quiet(m_replaying, true);
        m_document.reset(form, filePath);
    }
    m_undoStack.clear();
    m_recordedSettings = m_document.settings();
}

void MainWindow::record(DocumentCommand *command)
{
    const QScopedValueRollback<bool> replaying(m_replaying, true);
    const QScopedValueRollback<bool> guard(programSelects, true);
    m_undoStack.push(command);
}

void MainWindow::undo()
{
    replay(true);
}

void MainWindow::redo()
{
    replay(false);
}

void MainWindow::replay(bool back)
{
    if (back ? !m_undoStack.canUndo() : !m_undoStack.canRedo())
        return;
    {
        const QScopedValueRollback<bool> replaying(m_replaying, true);
        const QScopedValueRollback<bool> guard(programSelects, true);
        back ? m_undoStack.undo() : m_undoStack.redo();
    }
    // The step just taken back sits at the stack's index; the one done again just before it.
    const auto *step = static_cast<const DocumentCommand *>(
        m_undoStack.command(back ? m_undoStack.index() : m_undoStack.index() - 1));
    showStep(back ? step->lineAfterUndo() : step->lineAfterRedo());
}

void MainWindow::showStep(qsizetype line)
{
    if (line == DocumentCommand::keepList)
        return;
    if (line < 0 || line >= m_document.elements().size()) {
        clearInputs();
        clearListSelection();
        return;
    }
    selectLine(line);
    ui->elementList->scrollTo(ui->elementList->currentIndex());
    loadSelectedElement();
}

void MainWindow::recordFormName(const QString &name)
{
    // The document's own change, shown in the input, comes back here: nothing to record.
    if (name == m_document.formName())
        return;
    record(new FormNameCommand(m_document, name, m_editSession));
}

void MainWindow::recordSettings(const PageSettings &settings)
{
    if (!m_replaying && settings != m_recordedSettings) {
        const QScopedValueRollback<bool> replaying(m_replaying, true);
        m_undoStack.push(new SettingsCommand(m_document, m_recordedSettings, m_editSession));
    }
    m_recordedSettings = settings;
}

void MainWindow::dragElement(qsizetype from, qsizetype to)
{
    record(new MoveElementCommand(m_document, from, to));
    selectLine(to); // the moved element stays selected
}

void MainWindow::generatePage()
{
    if (!mayBeGenerated(this, m_document.form()))
        return;
    const QString path =
        dialogs().savePageScript(this, lastPath.isEmpty() ? suggestedFile(u".php"_s) : lastPath);
    if (path.isEmpty())
        return;
    lastPath = path;

    const RunResult result = runGeneration(m_document.form(), path, programFolder());
    if (result.status != RunResult::Status::WriteFailed) {
        // A page with an inbox gets it beside itself; the Submissions window says where.
        m_lastInboxPath =
            hasInbox(m_document.settings()) ? besidePage(path, u".inbox.php") : QString();
        if (m_submissionsWindow)
            m_submissionsWindow->showInbox(m_lastInboxPath);
    }
    if (result.alertModeDefaulted) {
        // The page was built with HTML text; the settings say so from now on.
        PageSettings settings = m_document.settings();
        settings.alertMode = 0;
        ++m_editSession; // a step of its own
        m_document.setSettings(settings);
    }

    switch (result.status) {
    case RunResult::Status::WriteFailed:
        dialogs().error(this, result.message);
        return;
    case RunResult::Status::CompanionMissing:
        // The page is there: confirm it, then say what is missing beside it.
        dialogs().information(this, tr("PHP form was generated to a file : \n") + path);
        dialogs().error(this, result.message);
        return;
    case RunResult::Status::Done:
        dialogs().information(this, tr("PHP form was generated to a file : \n") + path);
        return;
    }
}

void MainWindow::previewPage()
{
    if (!mayBeGenerated(this, m_document.form()))
        return;
    if (!m_preview) {
        PagePreview::Options options;
        options.programFolder = programFolder();
        m_preview = std::make_unique<PagePreview>(options);
    }
    const PreviewResult result = m_preview->show(m_document.form());
    if (!result.ok()) {
        dialogs().error(this, result.message);
        return;
    }
    // The address stays at hand, for a browser the desktop did not start.
    const QString address = result.url.toString();
    ui->previewButton->setToolTip(m_previewTip + u'\n' + tr("Serving %1").arg(address));
    if (!dialogs().openUrl(result.url))
        dialogs().information(
            this, tr("No web browser could be started. The page is served at\n%1").arg(address));
}

void MainWindow::showSetup()
{
    ++m_editSession; // the changes of this visit make one step
    setupWindow()->showSetup();
}

void MainWindow::showSubmissions()
{
    SubmissionsWindow *window = submissionsWindow();
    // The form's data source, else the default file beside the page last written.
    const StoragePlan plan = storagePlan(m_document.form());
    QString source = m_document.settings().submissionsDsn;
    if (source.isEmpty() && !lastPath.isEmpty()) {
        const QDir pageFolder = QFileInfo(lastPath).absoluteDir();
        source = QDir::cleanPath(pageFolder.absoluteFilePath(u"../tarvel-data/"_s + plan.fileName));
    }
    window->suggestSource(source);
    window->setShownValues(shownValuesOf(plan.table, m_document.elements()));
    window->suggestExport(suggestedFile(u".csv"_s));
    window->showInbox(m_lastInboxPath);
    window->showSubmissions();
}

void MainWindow::showAbout()
{
    AboutWindow *about = aboutWindow();
    about->show();
    about->raise();
    about->activateWindow();
}

void MainWindow::openProductPage()
{
    dialogs().openUrl(QUrl(QStringView(weblinks::productPage).toString()));
}

void MainWindow::closeWindow()
{
    close();
}

void MainWindow::openMakerHomePage()
{
    dialogs().openUrl(QUrl(QStringView(weblinks::makerHomePage).toString()));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // CLOSE and the window's close button both end here.
    if (settleUnsavedChanges())
        event->accept();
    else
        event->ignore();
}

void MainWindow::updateTitle()
{
    const QString path = m_document.filePath();
    // "contact.json – Tarvel", "Untitled – Tarvel", with the Submissions window's dash; the Setup
    // and About windows and the dialogs keep the two blanks their titles have always had.
    const QString name = path.isEmpty() ? tr("Untitled") : QFileInfo(path).fileName();
    setWindowTitle(tr("%1[*] \u2013 Tarvel").arg(name));
}

bool MainWindow::settleUnsavedChanges()
{
    if (!m_document.isModified())
        return true;
    const QString name = m_document.filePath().isEmpty()
                             ? tr("Untitled")
                             : QFileInfo(m_document.filePath()).fileName();
    switch (dialogs().askAboutUnsavedChanges(this, name)) {
    case DialogService::UnsavedChanges::Save:
        return saveForm();
    case DialogService::UnsavedChanges::Discard:
        return true;
    case DialogService::UnsavedChanges::Cancel:
        return false;
    }
    return false;
}

void MainWindow::newForm()
{
    if (!settleUnsavedChanges())
        return;
    // As at start-up: no name, no elements, the page settings the settings file holds.
    resetDocument({{}, {}, asShownInControls(loadSettings(m_settingsPath))});
    clearInputs();
    ui->captionEdit->setFocus();
}

void MainWindow::openForm()
{
    const QString path = dialogs().openFormFile(this, formChooserStart());
    if (!path.isEmpty())
        openFormFile(path);
}

void MainWindow::openRecentForm()
{
    if (!m_recentForms.isEmpty()) {
        QStringList entries = {tr("&Open a form file…")};
        for (qsizetype i = 0; i < m_recentForms.size(); ++i)
            entries.append(u"&%1 "_s.arg(i + 1) +
                           menuText(QDir::toNativeSeparators(m_recentForms.at(i))));
        const int chosen = dialogs().chooseFromMenu(ui->openButton, entries);
        if (chosen < 0)
            return;
        if (chosen > 0) {
            const QString path = m_recentForms.at(chosen - 1);
            if (!openFormFile(path) && !QFileInfo(path).isFile())
                forgetRecentForm(path); // gone: no use offering it again
            return;
        }
    }
    openForm();
}

bool MainWindow::openFormFile(const QString &path)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    const FormFileBytes read = readFormFileBytes(file);
    if (!read.failure.isEmpty()) {
        dialogs().error(this, tr("The form file could not be opened:\n%1\n%2").arg(
                                  QDir::toNativeSeparators(file), read.failure));
        return false;
    }
    const FormFileReading reading = readFormFile(read.bytes);
    if (!reading.ok()) {
        QStringList problems = reading.errors.first(qMin(listedProblems, reading.errors.size()));
        if (reading.errors.size() > listedProblems)
            problems.append(tr("(and %1 more)").arg(reading.errors.size() - listedProblems));
        dialogs().information(this, tr("This is not a form file Tarvel can open:\n%1\n\n%2").arg(
                                        QDir::toNativeSeparators(file), problems.join(u'\n')));
        return false;
    }
    if (!settleUnsavedChanges())
        return false;

    // The file's settings become the live settings, as the settings window shows them.
    Form form = reading.form;
    form.settings = asShownInControls(reading.form.settings);
    resetDocument(form, file);
    if (form.settings != reading.form.settings)
        m_undoStack.resetClean(); // saving would change what the file holds: modified
    clearInputs();
    lastFormFolder = QFileInfo(file).absolutePath();
    rememberRecentForm(file);
    return true;
}

bool MainWindow::saveForm()
{
    if (m_document.filePath().isEmpty())
        return saveFormAs();
    return writeForm(m_document.filePath());
}

bool MainWindow::saveFormAs()
{
    // A form that has no file yet gets a name from its form name.
    const QString path = dialogs().saveFormFile(
        this, m_document.filePath().isEmpty() ? suggestedFile(u".json"_s) : formChooserStart());
    if (path.isEmpty())
        return false;
    return writeForm(QFileInfo(path).absoluteFilePath());
}

bool MainWindow::writeForm(const QString &path)
{
    if (const QString problem = checkFormName(m_document.formName()); !problem.isEmpty()) {
        dialogs().information(this, problem);
        return false;
    }
    const QByteArray bytes = writeFormFile(m_document.form());
    // A file past the reading limit would not open again: it is not written at all.
    QString reason = formFileSizeProblem(bytes.size());
    if (reason.isEmpty())
        reason = writeFileAtomically(path, bytes);
    if (!reason.isEmpty()) {
        // The file keeps what it held, and the document stays modified.
        dialogs().error(this, tr("The form could not be saved to\n%1\n%2").arg(
                                  QDir::toNativeSeparators(path), reason));
        return false;
    }
    m_document.setFilePath(path);
    m_document.setModified(false);
    m_undoStack.setClean();
    lastFormFolder = QFileInfo(path).absolutePath();
    rememberRecentForm(path);
    return true;
}

QString MainWindow::formFolder() const
{
    if (!m_document.filePath().isEmpty())
        return QFileInfo(m_document.filePath()).absolutePath();
    return lastFormFolder.isEmpty() ? defaultFolder() : lastFormFolder;
}

QString MainWindow::suggestedFile(const QString &suffix) const
{
    const QString folder = formFolder();
    if (m_document.formName().trimmed().isEmpty())
        return folder;
    // The name the page's data takes: "Contact" gives contact.php and contact.csv.
    return QDir(folder).filePath(storageName(m_document.formName()) + suffix);
}

QString MainWindow::formChooserStart() const
{
    return m_document.filePath().isEmpty() ? formFolder() : m_document.filePath();
}

void MainWindow::rememberRecentForm(const QString &path)
{
    m_recentForms.removeAll(path);
    m_recentForms.prepend(path);
    if (m_recentForms.size() > maxRecentForms)
        m_recentForms.resize(maxRecentForms);
    // The list is a convenience: a settings file that cannot take it is left as it is.
    (void)saveRecentForms(m_settingsPath, m_recentForms);
}

void MainWindow::forgetRecentForm(const QString &path)
{
    m_recentForms.removeAll(path);
    (void)saveRecentForms(m_settingsPath, m_recentForms);
}

QString MainWindow::draggedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().constFirst();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

bool MainWindow::takeFileDrag(QDropEvent *event, bool drop)
{
    const QString path = draggedFile(event->mimeData());
    if (path.isEmpty())
        return false;
    event->acceptProposedAction();
    if (drop) {
        // Opened once the drop is over, so that no message holds up the program it came from.
        QMetaObject::invokeMethod(
            this, [this, path] { openFormFile(path); }, Qt::QueuedConnection);
    }
    return true;
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    takeFileDrag(event, false);
}

void MainWindow::dropEvent(QDropEvent *event)
{
    takeFileDrag(event, true);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (takeFileDrag(static_cast<QDropEvent *>(event), false))
            return true;
        break;
    case QEvent::Drop:
        if (takeFileDrag(static_cast<QDropEvent *>(event), true))
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvel
