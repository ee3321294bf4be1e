/*
 * Opens a database of kept submissions and shows one of its tables in a sortable, read-only view
 * with a row count and a CSV export. A chosen file or typed source goes to openSource, which
 * closes the previous database, connects under this window's own connection name and passes the
 * first table to showTable. showTable builds a new model each time, and refresh, updateCount and
 * exportCsv then work from that model and do nothing while there is none. The model keeps a
 * reference to m_shown and a handle on the connection, so it has to be deleted before either of
 * them goes; closeDatabase keeps that order.
 */
#include "submissionswindow.h"

#include "dialogservice.h"
#include "io/atomicfile.h"
#include "submissionsdata.h"
#include "taborder.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvel {
namespace {

// The table as stored: nothing in it can be edited from here.
class ReadOnlyTableModel : public QSqlTableModel
{
public:
    ReadOnlyTableModel(QObject *parent, const QSqlDatabase &db, const ShownValues &shown)
        : QSqlTableModel(parent, db), shown(shown)
    {
    }

    // The values as the form shows them; sorting stays by the stored ones.
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the display text of the form's own table is translated. Other roles, and a table
        // with another name than shown.table, pass through as the base model gives them.
        const QVariant stored = QSqlTableModel::data(index, role);
        if (role != Qt::DisplayRole || shown.table != tableName())
            return stored;
        // The column is looked up by its field name, since ShownValues is keyed by column name and
        // not by position.
        return shownValue(shown, record().fieldName(index.column()), stored);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return QSqlTableModel::flags(index) & ~Qt::ItemIsEditable;
    }
    bool setData(const QModelIndex &, const QVariant &, int) override { return false; }
    // The SELECT of the shown rows, in the shown order.
    QString shownRowsStatement() const { return selectStatement(); }

private:
    // A reference, not a copy: setShownValues assigns to the window's m_shown and the model sees
    // the new values at once. The window must therefore delete the model before m_shown is
    // destroyed.
    const ShownValues &shown;
};

// Qt keeps its connections in one list by name, and adding a name again replaces the earlier
// connection. Counting up gives each window its own, such as tarvel-submissions-1 and
// tarvel-submissions-2.
int connectionCounter = 0;

} // namespace

// Builds the controls, connects them, then uses closeDatabase to reach the starting state: no
// model, an empty table list, and Refresh and Export disabled. The tab order comes last because it
// is read from the positions of the laid-out controls.
SubmissionsWindow::SubmissionsWindow(QWidget *parent)
    : QWidget(parent), m_sourceEdit(new QLineEdit(this)), m_userEdit(new QLineEdit(this)),
      m_passwordEdit(new QLineEdit(this)), m_tableCombo(new QComboBox(this)),
      m_countLabel(new QLabel(this)), m_inboxLabel(new QLabel(this)),
      m_refreshButton(new QPushButton(tr("&Refresh"), this)),
      m_exportButton(new QPushButton(tr("&Export CSV..."), this)), m_view(new QTableView(this))
{
    setObjectName(u"submissionsWindow"_s);
    setWindowTitle(tr("Submissions – Tarvel"));
    setWindowFlag(Qt::Window);
    m_connectionName = u"tarvel-submissions-%1"_s.arg(++connectionCounter);

    m_sourceEdit->setObjectName(u"sourceEdit"_s);
    m_sourceEdit->setPlaceholderText(tr("An SQLite file, or pgsql:host=...;dbname=..."));
    m_userEdit->setObjectName(u"userEdit"_s);
    // The user name and the password start from the environment when it sets them; an unset
    // variable leaves the input empty.
    m_userEdit->setText(qEnvironmentVariable("TARVEL_DB_USER"));
    m_passwordEdit->setObjectName(u"passwordEdit"_s);
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setText(qEnvironmentVariable("TARVEL_DB_PASSWORD"));
    m_tableCombo->setObjectName(u"tableCombo"_s);
    m_countLabel->setObjectName(u"countLabel"_s);
    m_inboxLabel->setObjectName(u"inboxLabel"_s);
    m_inboxLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_inboxLabel->hide();
    m_refreshButton->setObjectName(u"refreshButton"_s);
    m_exportButton->setObjectName(u"exportButton"_s);
    m_view->setObjectName(u"submissionsView"_s);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setAlternatingRowColors(true);
    // The arrows move between the cells; Tab leaves the table, as everywhere else.
    m_view->setTabKeyNavigation(false);
    // One fixed height for the rows, taken from the font, spares the view from measuring the
    // contents of each row.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->hide(); // tarvel_id numbers the rows
    m_view->horizontalHeader()->setStretchLastSection(true);

    auto *fileButton = new QPushButton(tr("Open &file..."), this);
    fileButton->setObjectName(u"openFileButton"_s);
    auto *openButton = new QPushButton(tr("&Open"), this);
    openButton->setObjectName(u"openButton"_s);

    auto *sourceLabel = new QLabel(tr("&Database"), this);
    sourceLabel->setBuddy(m_sourceEdit);
    auto *userLabel = new QLabel(tr("&User"), this);
    userLabel->setBuddy(m_userEdit);
    auto *passwordLabel = new QLabel(tr("&Password"), this);
    passwordLabel->setBuddy(m_passwordEdit);
    auto *tableLabel = new QLabel(tr("&Table"), this);
    tableLabel->setBuddy(m_tableCombo);

    auto *grid = new QGridLayout;
    grid->addWidget(sourceLabel, 0, 0);
    grid->addWidget(m_sourceEdit, 0, 1, 1, 3);
    grid->addWidget(fileButton, 0, 4);
    grid->addWidget(userLabel, 1, 0);
    grid->addWidget(m_userEdit, 1, 1);
    grid->addWidget(passwordLabel, 1, 2);
    grid->addWidget(m_passwordEdit, 1, 3);
    grid->addWidget(openButton, 1, 4);
    // Close, Escape and Ctrl+W close the window.
    auto *closeButton = new QPushButton(tr("&Close"), this);
    closeButton->setObjectName(u"closeButton"_s);
    auto *closeAction = new QAction(tr("Close"), this);
    closeAction->setObjectName(u"closeAction"_s);
    QList<QKeySequence> closeKeys = {QKeySequence(Qt::Key_Escape)};
    for (const QKeySequence &keys : QKeySequence::keyBindings(QKeySequence::Close))
        closeKeys.append(keys);
    // The platform's Close keys may already include Ctrl+W, so it is added only when absent and is
    // not listed twice.
    if (!closeKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
        closeKeys.append(QKeySequence(Qt::CTRL | Qt::Key_W));
    closeAction->setShortcuts(closeKeys);
    addAction(closeAction);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto *bar = new QHBoxLayout;
    bar->addWidget(tableLabel);
    bar->addWidget(m_tableCombo, 1);
    bar->addWidget(m_countLabel, 1);
    bar->addWidget(m_refreshButton);
    bar->addWidget(m_exportButton);
    bar->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_inboxLabel);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
    // No larger than the screen, which at a high scale factor may be smaller.
    QSize size(760, 480);
    // With 1024 x 500 available, the bound is 1024 x 460 and the window opens at 760 x 460.
    // Without a primary screen the 760 x 480 stands.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(0, 40));
    resize(size);

    connect(fileButton, &QPushButton::clicked, this, &SubmissionsWindow::chooseFile);
    connect(openButton, &QPushButton::clicked, this, &SubmissionsWindow::openTyped);
    connect(m_sourceEdit, &QLineEdit::returnPressed, this, &SubmissionsWindow::openTyped);
    connect(m_refreshButton, &QPushButton::clicked, this, &SubmissionsWindow::refresh);
    connect(m_exportButton, &QPushButton::clicked, this, &SubmissionsWindow::exportCsv);
    // Runs when the user picks another table. The text is empty when the combo box has no current
    // entry, and there is no table to show then.
    connect(m_tableCombo, &QComboBox::currentTextChanged, this, [this](const QString &table) {
        if (!table.isEmpty())
            showTable(table);
    });
    closeDatabase();
    // Laid out now, so that Tab follows the controls as they stand.
    layout->activate();
    orderTabsByPosition(this);
}

// This must happen in the destructor's body: the child widgets and the model would otherwise be
// deleted by QWidget's destructor, after m_shown and m_connectionName are already gone.
SubmissionsWindow::~SubmissionsWindow()
{
    closeDatabase();
}

void SubmissionsWindow::showSubmissions()
{
    show();
    raise();
    activateWindow();
}

// Fills in a source only while the input is empty, so text the user typed or a file already opened
// is kept.
void SubmissionsWindow::suggestSource(const QString &source)
{
    if (m_sourceEdit->text().isEmpty())
        m_sourceEdit->setText(source);
}

void SubmissionsWindow::suggestExport(const QString &path)
{
    m_suggestedExport = path;
}

void SubmissionsWindow::showInbox(const QString &inboxPath)
{
    m_inboxLabel->setVisible(!inboxPath.isEmpty());
    m_inboxLabel->setText(
        inboxPath.isEmpty()
            ? QString()
            : tr("Inbox: %1 on the web server, beside the page; it asks for the inbox password.")
                  .arg(QDir::toNativeSeparators(inboxPath)));
}

void SubmissionsWindow::chooseFile()
{
    const QString path = dialogs().openDatabaseFile(this, m_lastFolder);
    if (path.isEmpty())
        return;
    // exportCsv reads this folder too, so a table opened from a file is offered for export beside
    // that file.
    m_lastFolder = QFileInfo(path).absolutePath();
    m_sourceEdit->setText(path);
    openSource(path);
}

void SubmissionsWindow::openTyped()
{
    openSource(m_sourceEdit->text());
}

// Returns the window to its state without a database. It can be called when nothing is open, as
// the constructor does: the null model and the unknown connection name are both harmless.
void SubmissionsWindow::closeDatabase()
{
    // The order matters. The view lets go of the model, then the model is deleted and with it its
    // query and its QSqlDatabase handle; only then can removeDatabase drop the connection without
    // Qt warning that it is still in use.
    m_view->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    {
        const QSignalBlocker blocker(m_tableCombo);
        m_tableCombo->clear();
    }
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
    m_countLabel->clear();
    m_refreshButton->setEnabled(false);
    m_exportButton->setEnabled(false);
}

// The old database is closed before the new source is even parsed, so a failure leaves an empty
// window and not the previous table under a new source text.
bool SubmissionsWindow::openSource(const QString &text)
{
    m_sourceEdit->setText(text);
    closeDatabase();
    QString error;
    const SubmissionsSource source =
        parseSubmissionsSource(text, m_userEdit->text(), m_passwordEdit->text(), &error);
    if (source.driver.isEmpty()) {
        dialogs().information(this, error);
        return false;
    }
    const OpenedSubmissions opened = openSubmissions(source, m_connectionName);
    if (opened.connectionName.isEmpty()) {
        dialogs().information(this, opened.error);
        return false;
    }
    {
        // Adding items to an empty combo box makes the first one current and emits
        // currentTextChanged. Blocked here, since showTable is called below and the table would
        // otherwise be read twice.
        const QSignalBlocker blocker(m_tableCombo);
        m_tableCombo->addItems(opened.tables);
    }
    m_tableCombo->setEnabled(opened.tables.size() > 1);
    // constFirst needs a list that is not empty. openSubmissions reports a database without a
    // table of submissions as a failure, which has returned above.
    showTable(opened.tables.constFirst());
    return true;
}

// Replaces the model with one for the given table, sorted by tarvel_id at first. The connection
// must be open already: the false passed to QSqlDatabase::database keeps it from being opened
// here.
void SubmissionsWindow::showTable(const QString &table)
{
    m_view->setModel(nullptr);
    delete m_model;
    auto *model =
        new ReadOnlyTableModel(this, QSqlDatabase::database(m_connectionName, false), m_shown);
    m_model = model;
    model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    model->setTable(table);
    // indexOf gives -1 when the column is not found, and the maximum with 0 then falls back to the
    // first column.
    const int idColumn = std::max(0, model->record().indexOf(u"tarvel_id"_s));
    model->setSort(idColumn, Qt::AscendingOrder);
    // The view sorts through the model, so the database orders the rows and the model
    // still fetches only what is scrolled into view.
    m_view->setSortingEnabled(false);
    m_view->setModel(model);
    // Turning sorting on makes the view sort at once by the header's current indicator. The
    // indicator is set first, or the new table would be sorted by whatever column the last one was
    // left on.
    m_view->horizontalHeader()->setSortIndicator(idColumn, Qt::AscendingOrder);
    m_view->setSortingEnabled(true);
    const QSqlRecord columns = model->record();
    for (int column = 0; column < columns.count(); ++column) {
        const QString name = columns.fieldName(column);
        // The headings are keyed by lower-case column names, so the name is lowered for the
        // search. A column without a caption, or with an empty one, keeps its own name as its
        // heading.
        if (const auto caption = m_shown.headings.constFind(name.toLower());
            caption != m_shown.headings.constEnd() && !caption->isEmpty())
            model->setHeaderData(column, Qt::Horizontal, *caption, Qt::DisplayRole);
        model->setHeaderData(column, Qt::Horizontal, name, Qt::ToolTipRole);
    }
    if (!model->select() && model->lastError().isValid())
        dialogs().error(this,
                        tr("Cannot read the table %1. %2").arg(table, model->lastError().text()));
    // Wide enough for the rows fetched so far (the first few hundred), not for all of them.
    m_view->resizeColumnsToContents();
    m_refreshButton->setEnabled(true);
    m_exportButton->setEnabled(true);
    updateCount();
}

void SubmissionsWindow::updateCount()
{
    if (!m_model)
        return;
    // Counted by a query of its own, because the model's rowCount covers only the rows it has
    // fetched so far.
    const qint64 rows = countRows(m_model->database(), m_model->tableName());
    QLocale grouped = QLocale::c(); // 100,000
    // The C locale leaves out group separators by default; resetting the options brings them back,
    // so 100000 is written as 100,000.
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    if (rows < 0)
        m_countLabel->setText(tr("The rows cannot be counted"));
    else
        m_countLabel->setText(rows == 1 ? tr("1 submission")
                                        : tr("%1 submissions").arg(grouped.toString(rows)));
}

// A repaint is enough for the cells, as the model reads m_shown through its reference. The column
// headings are set in showTable and change with the next table shown.
void SubmissionsWindow::setShownValues(const ShownValues &shown)
{
    m_shown = shown;
    if (m_view->model())
        m_view->viewport()->update();
}

void SubmissionsWindow::refresh()
{
    if (!m_model)
        return;
    // select runs the statement again with the sort column and order the model already has.
    m_model->select();
    updateCount();
}

// Runs the model's SELECT again in a query of its own, so the file gets the rows not yet scrolled
// into view as well, and the view keeps its place.
void SubmissionsWindow::exportCsv()
{
    if (!m_model)
        return;
    // After an export, beside it; before, where the main window suggests (the form's folder).
    const QString start = m_lastFolder.isEmpty()
                              ? m_suggestedExport
                              : m_lastFolder + u'/' + m_model->tableName() + u".csv"_s;
    const QString path = dialogs().saveCsvFile(this, start);
    if (path.isEmpty())
        return;
    QSqlQuery query(m_model->database());
    // The rows are read once from first to last, so Qt need not keep those already passed.
    query.setForwardOnly(true);
    // The cast holds because showTable is the only place that gives m_model an object, and it
    // makes a ReadOnlyTableModel.
    if (!query.exec(static_cast<ReadOnlyTableModel *>(m_model)->shownRowsStatement())) {
        dialogs().error(this, tr("Cannot read the table %1. %2").arg(m_model->tableName(),
                                                                    query.lastError().text()));
        return;
    }
    // Another table is written with empty ShownValues, as stored, matching what the view does in
    // data().
    const bool formsTable = m_shown.table == m_model->tableName();
    if (const QString reason =
            writeFileAtomically(path, queryAsCsv(query, formsTable ? m_shown : ShownValues()));
        !reason.isEmpty()) {
        dialogs().error(this, tr("Cannot create file \"%1\". %2").arg(path, reason));
        return;
    }
    // Remembered only after the file was written; a cancelled or failed export leaves the folder
    // as it was.
    m_lastFolder = QFileInfo(path).absolutePath();
}

} // namespace tarvel
