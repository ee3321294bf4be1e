#include "mainwindow.h"

#include "ui_mainwindow.h"

#include "aboutwindow.h"
#include "dialogservice.h"
#include "generator/run.h"
#include "generator/storage.h"
#include "generator/weblinks.h"
#include "model/inputrules.h"
#include "preview/pagepreview.h"
#include "setupwindow.h"
#include "submissionswindow.h"
#include "windowframe.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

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
        item.text.clear();
        const QWidget *view = item.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);

        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRectF textRect = item.rect.adjusted(margin, 0, -margin, 0);
        QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
        layout.setWrapMode(QTextOption::NoWrap);
        layout.setTabs(tabStopsFor(item.font));

        const QPalette::ColorGroup group =
            !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (item.state & QStyle::State_Active) ? QPalette::Normal
                                                  : QPalette::Inactive;
        const QPalette::ColorRole role =
            (item.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(group, role));
        painter->setClipRect(textRect);
        painter->drawText(textRect, text, layout);
        painter->restore();
    }
};

} // namespace

MainWindow::MainWindow(const QString &settingsPath, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::MainWindow>()), m_settingsPath(settingsPath)
{
    ui->setupUi(this);
    setFixedDialogFrame(this, {537, 513});
    // The live settings start as the settings file holds them, shown as the settings
    // window's controls would show them.
    m_document.reset({{}, {}, asShownInControls(loadSettings(m_settingsPath))});

    // The list with its 8-point font and tab stops, the catalogues.
    QFont listFont = ui->elementList->font();
    listFont.setPointSize(8);
    ui->elementList->setFont(listFont);
    ui->elementList->setItemDelegate(new TabStopDelegate(ui->elementList));
    ui->elementList->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->kindCombo->addItems(elementKindTexts());
    ui->dataTypeCombo->addItems(dataTypeTexts());
    ui->kindCombo->setCurrentIndex(-1);
    ui->dataTypeCombo->setCurrentIndex(-1);
    ui->makerLinkButton->setToolTip(QStringView(weblinks::productPage).toString());

    // A click on a line reloads it even when it is already selected.
    connect(ui->elementList, &QListWidget::itemSelectionChanged, this,
            &MainWindow::loadSelectedElement);
    connect(ui->elementList, &QAbstractItemView::clicked, this, &MainWindow::loadSelectedElement);
    connect(ui->tagNameEdit, &QLineEdit::textChanged, this, &MainWindow::settleTagName);
    connect(ui->kindCombo, &QComboBox::activated, this, &MainWindow::applyKindCoupling);
    connect(ui->formNameEdit, &QLineEdit::textChanged, &m_document, &FormDocument::setFormName);
    connect(&m_document, &FormDocument::formNameChanged, ui->formNameEdit,
            [this](const QString &name) {
                if (ui->formNameEdit->text() != name)
                    ui->formNameEdit->setText(name);
            });
    connect(&m_document, &FormDocument::formReset, this, &MainWindow::refreshElementList);

    addCommand("moveUpAction", u"Up"_s, ui->moveUpButton, &MainWindow::moveElementUp);
    addCommand("moveDownAction", u"Down"_s, ui->moveDownButton, &MainWindow::moveElementDown);
    addCommand("deleteAction", u"Delete"_s, ui->deleteButton, &MainWindow::deleteElement);
    addCommand("updateAction", u"Update"_s, ui->updateButton, &MainWindow::updateElement);
    addCommand("addAction", u"Add"_s, ui->addButton, &MainWindow::addElement);
    addCommand("setupAction", u"Setup"_s, ui->setupButton, &MainWindow::showSetup);
    addCommand("previewAction", u"Preview"_s, ui->previewButton, &MainWindow::previewPage)
        ->setShortcut(Qt::Key_F5);
    addCommand("generateAction", u"Generate php form"_s, ui->generateButton,
               &MainWindow::generatePage);
    addCommand("closeAction", u"Close"_s, ui->closeButton, &MainWindow::closeWindow);
    addCommand("websiteAction", u"WWW"_s, ui->websiteButton, &MainWindow::openProductPage);
    addCommand("aboutAction", u"About"_s, ui->aboutButton, &MainWindow::showAbout);
    addCommand("makerLinkAction", u"Maker's home page"_s, ui->makerLinkButton,
               &MainWindow::openMakerHomePage);
    // Ctrl+Shift+S is Save As on the desktops; D for the kept data.
    addCommand("submissionsAction", u"Submissions"_s, nullptr, &MainWindow::showSubmissions)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
}

MainWindow::~MainWindow() = default;

QAction *MainWindow::addCommand(const char *name, const QString &text, PictureButton *button,
                                void (MainWindow::*command)())
{
    auto *action = new QAction(text, this);
    action->setObjectName(QLatin1StringView(name));
    addAction(action);
    connect(action, &QAction::triggered, this, command);
    if (button)
        connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    return action;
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

void MainWindow::loadSelectedElement()
{
    if (programSelects)
        return;
    const qsizetype line = selectedLine();
    if (line < 0)
        return;
    const FormElement &element = m_document.elements().at(line);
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

void MainWindow::refreshElementList()
{
    const QScopedValueRollback<bool> guard(programSelects, true);
    ui->elementList->clear();
    for (const FormElement &element : m_document.elements())
        ui->elementList->addItem(listLine(element));
    ui->elementList->clearSelection();
}

void MainWindow::clearInputs()
{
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
    if (message.isEmpty())
        return true;
    dialogs().information(this, message);
    return false;
}

FormElement MainWindow::elementFromInputs() const
{
    FormElement element;
    element.caption = ui->captionEdit->text();
    element.tagName = ui->tagNameEdit->text();
    element.defaultValue = ui->defaultValueEdit->text();
    element.required = ui->requiredCheck->isChecked();
    element.kind = ElementKind(ui->kindCombo->currentIndex());
    element.dataType = DataType(ui->dataTypeCombo->currentIndex());
    return element;
}

qsizetype MainWindow::selectedLine() const
{
    const QList<QListWidgetItem *> selected = ui->elementList->selectedItems();
    if (selected.isEmpty())
        return -1;
    const qsizetype line = ui->elementList->row(selected.constFirst());
    return line < m_document.elements().size() ? line : -1;
}

void MainWindow::selectLine(qsizetype line)
{
    const QScopedValueRollback<bool> guard(programSelects, true);
    ui->elementList->setCurrentRow(int(line));
}

void MainWindow::addElement()
{
    if (!checkInputs())
        return;
    m_document.appendElement(elementFromInputs());
    clearInputs();
    refreshElementList();
}

void MainWindow::updateElement()
{
    const qsizetype line = selectedLine();
    if (line < 0 || !checkInputs())
        return;
    m_document.replaceElement(line, elementFromInputs());
    clearInputs();
    refreshElementList();
}

void MainWindow::deleteElement()
{
    const qsizetype line = selectedLine();
    if (line < 0)
        return;
    m_document.removeElement(line);
    clearInputs();
    refreshElementList();
}

void MainWindow::moveElementUp()
{
    const qsizetype line = selectedLine();
    if (line < 0)
        return;
    const qsizetype target = m_document.moveElementUp(line);
    refreshElementList();
    selectLine(target);
}

void MainWindow::moveElementDown()
{
    const qsizetype line = selectedLine();
    if (line < 0)
        return;
    const qsizetype target = m_document.moveElementDown(line);
    refreshElementList();
    selectLine(target);
}

void MainWindow::generatePage()
{
    const QString problem = checkPreconditions(m_document.formName(), m_document.elements());
    if (!problem.isEmpty()) {
        dialogs().information(this, problem);
        return;
    }
    const QString path = dialogs().savePageScript(this, lastPath);
    if (path.isEmpty())
        return;
    lastPath = path;

    const RunResult result = runGeneration(m_document.form(), path, programFolder());
    if (result.alertModeDefaulted) {
        // The page was built with HTML text; the settings say so from now on.
        PageSettings settings = m_document.settings();
        settings.alertMode = 0;
        m_document.setSettings(settings);
    }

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

void MainWindow::previewPage()
{
    const QString problem = checkPreconditions(m_document.formName(), m_document.elements());
    if (!problem.isEmpty()) {
        dialogs().information(this, problem);
        return;
    }
    if (!m_preview) {
        PagePreview::Options options;
        options.programFolder = programFolder();
        m_preview = std::make_unique<PagePreview>(options);
    }
    const PreviewResult result = m_preview->show(m_document.form());
    if (result.ok())
        dialogs().openUrl(result.url);
    else
        dialogs().error(this, result.message);
}

void MainWindow::showSetup()
{
    setupWindow()->showSetup();
}

void MainWindow::showSubmissions()
{
    SubmissionsWindow *window = submissionsWindow();
    // The form's data source, else the default file beside the page last written.
    QString source = m_document.settings().submissionsDsn;
    if (source.isEmpty() && !lastPath.isEmpty()) {
        const QDir pageFolder = QFileInfo(lastPath).absoluteDir();
        source = QDir::cleanPath(pageFolder.absoluteFilePath(
            u"../tarvel-data/"_s + storagePlan(m_document.form()).fileName));
    }
    window->suggestSource(source);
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

} // namespace tarvel
