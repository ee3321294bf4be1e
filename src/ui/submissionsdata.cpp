/*
 * Reads the submissions kept in a database and turns them into text for showing and export. A
 * typed source is parsed into driver and connection details, then opened under a connection name
 * and searched for tables with the expected columns. Failures come back as translated messages,
 * not as exceptions. For display, the form's elements are condensed into lookup sets by column,
 * which shownValue() uses to make stored values readable; queryAsCsv() passes each value through
 * it and then through csvField().
 */
#include "submissionsdata.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace tarvel {
namespace {

// The translation context of the messages the Submissions window shows.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(tarvel::SubmissionsData)
};

struct DriverEntry
{
    QLatin1StringView prefix;  // of the PDO data source
    QLatin1StringView driver;  // Qt's
    QLatin1StringView package; // the Debian package with Qt's driver
    QLatin1StringView what;
};

// SQLite has to stay first, because entryFor() falls back to the first entry.
constexpr DriverEntry drivers[] = {
    {"sqlite"_L1, "QSQLITE"_L1, "libqt6sql6-sqlite"_L1, "SQLite"_L1},
    {"pgsql"_L1, "QPSQL"_L1, "libqt6sql6-psql"_L1, "PostgreSQL"_L1},
    {"mysql"_L1, "QMYSQL"_L1, "libqt6sql6-mysql"_L1, "MariaDB and MySQL"_L1},
};

// The reference points into the static table and stays valid.
const DriverEntry &entryFor(const QString &driver)
{
    for (const DriverEntry &entry : drivers) {
        if (entry.driver == driver)
            return entry;
    }
    return drivers[0];
}

// Builds the result for a failed opening and drops the connection if one was registered; an empty
// name means that there was none yet. Callers must first reset their own QSqlDatabase handle,
// since Qt requires that nothing uses a connection when it is removed.
OpenedSubmissions failure(const QString &connectionName, const QString &error)
{
    if (!connectionName.isEmpty() && QSqlDatabase::contains(connectionName))
        QSqlDatabase::removeDatabase(connectionName);
    return {{}, {}, error};
}

// Why a file is not an SQLite database, or an empty text when it may be one.
QString notAnSqliteFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Messages::tr("The file \"%1\" does not exist.").arg(path);
    if (!info.isFile())
        return Messages::tr("\"%1\" is not a file.").arg(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Messages::tr("Cannot read file \"%1\". %2").arg(path, file.errorString());
    // The header is 15 characters and a closing zero byte. The length 16 is given explicitly below
    // because the view would otherwise end before the zero and never match.
    const QByteArray header = file.read(16);
    // An empty file is an empty database; anything else begins with the SQLite header.
    if (!header.isEmpty() && header != QByteArrayView("SQLite format 3\0", 16))
        return Messages::tr("The file \"%1\" is not an SQLite database.").arg(path);
    return {};
}

// The name is tested first, so that tables of other programs cost no look-up of their columns.
bool isSubmissionsTable(const QSqlDatabase &db, const QString &table)
{
    if (!table.startsWith(u"tarvel_"_s))
        return false;
    const QSqlRecord record = db.record(table);
    return record.contains(u"tarvel_id"_s) && record.contains(u"tarvel_submitted_at"_s);
}

} // namespace

// Accepts a data source or a plain file path. "pgsql:host=db;port=5432;dbname=site" gives the
// driver QPSQL with host db, port 5432 and database site. On failure the source comes back empty
// and the message goes to error, which may be null; on success error is not touched, so it should
// be empty beforehand.
SubmissionsSource parseSubmissionsSource(const QString &text, const QString &userName,
                                         const QString &password, QString *error)
{
    SubmissionsSource source;
    source.userName = userName;
    source.password = password;
    const QString trimmed = text.trimmed();
    const qsizetype colon = trimmed.indexOf(u':');
    const QString prefix = colon > 0 ? trimmed.left(colon).toLower() : QString();
    const DriverEntry *entry = nullptr;
    for (const DriverEntry &candidate : drivers) {
        if (candidate.prefix == prefix)
            entry = &candidate;
    }
    // No known prefix: a file path (a Windows path has a one-letter "prefix").
    if (!entry) {
        // "oracle:site" is refused as an unknown data source. "C:\data\a.db" has its colon at
        // index 1, and "/srv/a:b.db" contains a slash, so both are taken as files.
        if (colon > 1 && !trimmed.contains(u'/') && !trimmed.contains(u'\\')) {
            if (error)
                *error = Messages::tr("\"%1\" is not a database Tarvel can open: give an SQLite "
                                      "file, or a data source that begins with sqlite:, pgsql: or "
                                      "mysql:.").arg(prefix);
            return {};
        }
        source.driver = u"QSQLITE"_s;
        source.fileName = trimmed;
        return source;
    }
    source.driver = entry->driver;
    const QString rest = trimmed.mid(colon + 1);
    // The rest is taken whole, so a file name may contain a semicolon or an equals sign.
    if (source.driver == u"QSQLITE"_s) {
        source.fileName = rest;
        return source;
    }
    for (const QString &part : rest.split(u';', Qt::SkipEmptyParts)) {
        // Only the first equals sign separates, so "password=a=b" gives the value "a=b". Without
        // one, equals is -1, left() returns the whole part as the key, and the value is empty.
        // Unknown keys are skipped, and a repeated key keeps its last value.
        const qsizetype equals = part.indexOf(u'=');
        const QString key = part.left(equals).trimmed().toLower();
        const QString value = equals < 0 ? QString() : part.mid(equals + 1).trimmed();
        if (key == u"host"_s) {
            source.hostName = value;
        } else if (key == u"port"_s) {
            bool ok = false;
            const int port = value.toInt(&ok);
            // openSubmissions() sets only a port above 0, so -1 leaves the driver's default in
            // force.
            source.port = ok ? port : -1;
        } else if (key == u"dbname"_s) {
            source.databaseName = value;
        } else if (key == u"user"_s) {
            // A user or password in the text replaces the one passed in as an argument.
            source.userName = value;
        } else if (key == u"password"_s) {
            source.password = value;
        }
    }
    return source;
}

// Checks what can be checked before a connection is registered, then opens it and looks for
// tables. On success the connection stays open under connectionName, and the caller has to close
// and remove it.
OpenedSubmissions openSubmissions(const SubmissionsSource &source, const QString &connectionName)
{
    const DriverEntry &entry = entryFor(source.driver);
    if (!QSqlDatabase::isDriverAvailable(source.driver))
        return failure({}, Messages::tr("Qt's driver for %1 is not installed (Debian "
                                        "package %2).").arg(
                               entry.what, entry.package));
    if (source.driver == u"QSQLITE"_s) {
        if (const QString why = notAnSqliteFile(source.fileName); !why.isEmpty())
            return failure({}, why);
    }

    // A connection already registered under this name is replaced.
    QSqlDatabase db = QSqlDatabase::addDatabase(source.driver, connectionName);
    if (source.driver == u"QSQLITE"_s) {
        db.setDatabaseName(source.fileName);
        // Opened for reading only, so nothing here can change the file. While another process
        // holds a lock, a query waits up to 5000 milliseconds before it fails.
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"_s);
    } else {
        db.setHostName(source.hostName);
        if (source.port > 0)
            db.setPort(source.port);
        db.setDatabaseName(source.databaseName);
        db.setUserName(source.userName);
        db.setPassword(source.password);
    }
    const QString where = source.driver == u"QSQLITE"_s
                              ? u"\"%1\""_s.arg(source.fileName)
                              : Messages::tr("the %1 database \"%2\"")
                                    .arg(entry.what, source.databaseName);
    if (!db.open()) {
        // The reason is copied out first, because the handle is then cleared so that failure() can
        // remove the connection.
        const QString reason = db.lastError().text();
        db = QSqlDatabase();
        return failure(connectionName, Messages::tr("Cannot open %1. %2").arg(where, reason));
    }
    QStringList tables;
    for (const QString &table : db.tables()) {
        if (isSubmissionsTable(db, table))
            tables.append(table);
    }
    // A damaged file is only found out by reading it.
    if (tables.isEmpty() && db.lastError().isValid()) {
        const QString reason = db.lastError().text();
        db = QSqlDatabase();
        return failure(connectionName, Messages::tr("Cannot read %1. %2").arg(where, reason));
    }
    // Sorted, so that the order does not depend on how the database lists its tables.
    tables.sort();
    if (tables.isEmpty()) {
        db = QSqlDatabase();
        return failure(connectionName, Messages::tr("%1 holds no submissions that a Tarvel page "
                                                    "kept: it has no table named tarvel_... with "
                                                    "the columns tarvel_id and "
                                                    "tarvel_submitted_at.").arg(where));
    }
    return {connectionName, tables, {}};
}

// Returns -1 when the query fails, which keeps an error apart from an empty table with 0 rows.
qint64 countRows(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery query(db);
    // A table name cannot be bound as a parameter, so the driver quotes it by its own rules.
    const QString name = db.driver()->escapeIdentifier(table, QSqlDriver::TableName);
    if (!query.exec(u"SELECT COUNT(*) FROM "_s + name) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

// Null and an empty text both give an empty field.
QString csvField(const QVariant &value)
{
    if (value.isNull())
        return {};
    QString text;
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest form that reads back as the same number, so 0.1 stays 0.1; the decimal mark
        // is a point in any locale, which keeps it apart from the field separator.
        text = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        break;
    case QMetaType::Bool:
        text = value.toBool() ? u"true"_s : u"false"_s;
        break;
    // Numbers skip the apostrophe added below, so the number -5 stays -5 while the text "-5"
    // becomes '-5.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        text = value.toString();
        break;
    default:
        // A spreadsheet may take a text with such a first character for a formula; the apostrophe
        // makes =1+1 into '=1+1.
        text = value.toString();
        if (!text.isEmpty() && QStringView(u"=+-@\t\r").contains(text.front()))
            text.prepend(u'\'');
    }
    // Quoting comes last, so that the apostrophe ends up inside the quotes: the text =A,"b" is
    // written as "'=A,""b""".
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') ||
        text.contains(u'\r')) {
        text.replace(u"\""_s, u"\"\""_s);
        text = u'"' + text + u'"';
    }
    return text;
}

// Keys are lower-case column names, and shownValue() looks them up exactly as given. Two radio
// buttons tagged Size, with the values S and L and the captions Small and Large, give the column
// size the heading Small and the captions S to Small and L to Large.
ShownValues shownValuesOf(const QString &table, const ElementList &elements)
{
    ShownValues shown;
    shown.table = table;
    for (const FormElement &e : elements) {
        const QString column = e.tagName.toLower();
        if (!shown.headings.contains(column)) // a shared tag: the first caption
            shown.headings.insert(column, e.caption);
        if (e.kind == ElementKind::Choices)
            shown.lists.insert(column);
        else if (e.kind == ElementKind::File)
            shown.files.insert(column);
        // A radio button without a value of its own sends "true", kept as yes or no.
        else if (e.kind == ElementKind::Radio && !e.defaultValue.isEmpty())
            shown.captions[column].insert(e.defaultValue, e.caption);
    }
    return shown;
}

// A value that does not have the expected form is returned as stored, so nothing in the table is
// hidden by a failed conversion.
QVariant shownValue(const ShownValues &shown, const QString &column, const QVariant &stored)
{
    if (stored.isNull())
        return stored;
    // The stored text ["a","b"] is shown as "a; b". One entry that is not a string leaves the
    // whole value as it was.
    if (shown.lists.contains(column)) {
        QJsonParseError error;
        const QJsonDocument list = QJsonDocument::fromJson(stored.toString().toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !list.isArray())
            return stored;
        QStringList texts;
        for (const QJsonValue &value : list.array()) {
            if (!value.isString())
                return stored;
            texts.append(value.toString());
        }
        return texts.join(u"; "_s);
    }
    if (shown.files.contains(column)) {
        // The file itself stays where the page keeps it; the window names it.
        const QJsonObject upload = QJsonDocument::fromJson(stored.toString().toUtf8()).object();
        // JSON has a single number type, so isDouble() is true for whole sizes as well. The name
        // cv.pdf with size 2048 is shown as "cv.pdf (2.00 KiB)" in an English locale.
        const QJsonValue name = upload.value(u"name"_s), size = upload.value(u"size"_s);
        if (!name.isString() || !size.isDouble())
            return stored;
        return u"%1 (%2)"_s.arg(name.toString(),
                                QLocale().formattedDataSize(qint64(size.toDouble())));
    }
    const auto captions = shown.captions.constFind(column);
    if (captions != shown.captions.constEnd()) {
        const auto caption = captions->constFind(stored.toString());
        if (caption != captions->constEnd())
            return *caption;
    }
    return stored;
}

// The query must have been executed and not yet stepped: next() moves to the following row, so
// rows already passed would be missing. It stands after its last row afterwards.
QByteArray queryAsCsv(QSqlQuery &query, const ShownValues &shown)
{
    const QSqlRecord record = query.record();
    QString out;
    for (int i = 0; i < record.count(); ++i) {
        if (i > 0)
            out += u',';
        // The header line holds the column names, not the captions from shown.headings.
        out += csvField(record.fieldName(i));
    }
    out += u"\r\n"_s;
    while (query.next()) {
        for (int i = 0; i < record.count(); ++i) {
            if (i > 0)
                out += u',';
            // The value is made readable first and escaped second, so a comma or quote that comes
            // from a caption or a joined list is quoted too.
            out += csvField(shownValue(shown, record.fieldName(i), query.value(i)));
        }
        out += u"\r\n"_s;
    }
    return out.toUtf8();
}

} // namespace tarvel
