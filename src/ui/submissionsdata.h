#pragma once

#include "model/formelement.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

namespace tarvel {

// A database of kept submissions, opened for reading: an SQLite file, or a server named by
// the PDO data source the page uses (pgsql:host=...;port=...;dbname=..., mysql:...).
struct SubmissionsSource
{
    QString driver; // the Qt driver: QSQLITE, QPSQL or QMYSQL
    QString fileName;
    QString hostName;
    int port = -1;
    QString databaseName;
    QString userName;
    QString password;
};

// Reads the text the author typed: "sqlite:PATH", "pgsql:...", "mysql:..." or a file path.
// The user name and password come from the data source itself when it holds them, else from
// the given ones. Returns an empty driver and sets error for a data source of another kind.
SubmissionsSource parseSubmissionsSource(const QString &text, const QString &userName,
                                         const QString &password, QString *error);

struct OpenedSubmissions
{
    QString connectionName; // empty when it failed
    QStringList tables;     // the tables of kept submissions, by name
    QString error;          // what the author is told when it failed
};

// Opens the database read-only under a connection of the given name and finds the tables
// that Tarvel's pages write (named tarvel_..., with the columns tarvel_id and
// tarvel_submitted_at). A file that is not an SQLite database, a database without such a
// table, a missing Qt driver and a refused connection each give a clear message; the
// connection is removed again then.
OpenedSubmissions openSubmissions(const SubmissionsSource &source, const QString &connectionName);

// The number of rows of a table, or -1 when it cannot be counted.
qint64 countRows(const QSqlDatabase &db, const QString &table);

// One CSV field (RFC 4180) for a database value: quoted when it holds a comma, a quote or a
// line break. Text that begins with =, +, -, @, a tab or a carriage return gets a leading '
// so that a spreadsheet does not run it as a formula; numbers stay numbers.
QString csvField(const QVariant &value);

// How the values of one form's table are shown: a radio button's value by the button's
// caption, a Choices' JSON array of ticked options as "a; b", a kept upload's description
// as its name and size ("cv.pdf (1.2 KiB)"). Other tables, and values that are not one of
// these, are shown as stored. A column named by one of the form's tags is headed by the
// caption of the first element with that tag, in any table.
struct ShownValues
{
    QString table;                                    // the form's table
    QHash<QString, QString> headings;                 // column -> caption
    QHash<QString, QHash<QString, QString>> captions; // column -> value sent -> caption
    QSet<QString> lists;                              // the Choices' columns
    QSet<QString> files;                              // the File elements' columns
};
// The form's shown values, for its table (tarvel_<key>); its columns are its tags in lower case.
ShownValues shownValuesOf(const QString &table, const ElementList &elements);
// A stored value of a column as it is shown.
QVariant shownValue(const ShownValues &shown, const QString &column, const QVariant &stored);

// Every row of an executed query as CSV, UTF-8 with CR LF line ends, the column names first;
// the values as `shown` shows them.
QByteArray queryAsCsv(QSqlQuery &query, const ShownValues &shown = {});

} // namespace tarvel
