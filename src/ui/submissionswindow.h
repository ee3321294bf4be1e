#pragma once

#include "submissionsdata.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlTableModel;
class QTableView;

namespace tarvel {

// The Submissions window: the submissions a page kept, read-only. It opens an SQLite file or
// a PostgreSQL or MariaDB data source through Qt's SQL drivers, shows one table of kept
// submissions sortable by any column and fetched as it is scrolled, with its row count, and
// exports it as CSV.
class SubmissionsWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SubmissionsWindow(QWidget *parent = nullptr);
    ~SubmissionsWindow() override;

    // Shows the window not modally, or brings it forward when it is already shown.
    void showSubmissions();

    // Opens what the source input holds (a file path or a data source) and shows its first
    // table of kept submissions. Returns false, after telling the author why, when it cannot.
    bool openSource(const QString &source);
    // The source input's starting text, for a form whose data source is set.
    void suggestSource(const QString &source);
    // Where the CSV chooser opens before a table was exported: a folder, or a file in it.
    void suggestExport(const QString &path);
    // Where the inbox page of the last page written lies (its path as written), said in a
    // line of the window; empty: no inbox, and the line is hidden.
    void showInbox(const QString &inboxPath);

    // How the form's table shows its values (a radio button's caption, a Choices' texts),
    // in the view and the CSV, and the captions that head the columns of a table opened
    // next, with each column's name in its tooltip.
    void setShownValues(const ShownValues &shown);

    // Reads the shown table again: new submissions appear, the sort stays.
    void refresh();
    // Asks for a file and writes the shown table to it as CSV, in the shown order.
    void exportCsv();

private:
    void chooseFile();
    void openTyped();
    void showTable(const QString &table);
    void closeDatabase();
    void updateCount();

    QLineEdit *m_sourceEdit;
    QLineEdit *m_userEdit;
    QLineEdit *m_passwordEdit;
    QComboBox *m_tableCombo;
    QLabel *m_countLabel;
    QLabel *m_inboxLabel;
    QPushButton *m_refreshButton;
    QPushButton *m_exportButton;
    QTableView *m_view;
    QSqlTableModel *m_model = nullptr;
    QString m_connectionName;
    QString m_lastFolder;
    ShownValues m_shown;
    QString m_suggestedExport;
};

} // namespace tarvel
