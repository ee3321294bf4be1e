/*
 * Drives SubmissionsWindow through its child widgets, over databases filled on the spot, and
 * checks what it shows, exports and reports. Site generates a page with tarvel-gen and posts
 * submissions to it through php-cgi, while makeSqlite builds a file from plain SQL and
 * ThrowawayPostgres supplies a server. The tests then read the view's model, the labels, the CSV
 * file and the messages that the scripted dialogs collected. Those dialogs are shared by all
 * windows of one test, and a path must be put in chosenPaths before the click that asks for it.
 * Tests that need external programs are skipped where these are missing.
 */
#include "scripteddialogs.h"
#include "tabchain.h"
#include "ui/mainwindow.h"
#include "ui/setupwindow.h"
#include "ui/submissionsdata.h"
#include "ui/submissionswindow.h"

#include "controls.h"
#include "elements.h"
#include "testfiles.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace tarvel;
using tarvel::test::control;
using tarvel::test::writeFileBytes;

namespace {

// Makes the SQLite file path hold what the statements make; false, with the reason in the
// log, when one of them fails.
bool makeSqlite(const QString &path, const QStringList &statements)
{
    // Also the guard of the loop: once opening or a statement has failed, the remaining statements
    // are skipped, so the log names the first one that failed.
    bool made = false;
    {
        // The inner block ends the life of query and db before removeDatabase() below; removing a
        // connection that is still referenced makes Qt warn and breaks the queries on it.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"fixture"_s);
        db.setDatabaseName(path);
        made = db.open();
        QSqlQuery query(db);
        for (const QString &statement : statements) {
            if (made && !query.exec(statement)) {
                qWarning("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
                made = false;
            }
        }
    }
    // Frees the fixed connection name, so that the next call can add it again.
    QSqlDatabase::removeDatabase(u"fixture"_s);
    return made;
}

// A site as a server holds it: a modern page that keeps its submissions and function.php
// in www/, the kept submissions in tarvel-data/ beside it, the sessions in sessions/.
struct Site
{
    // Holds the page, the database and the sessions and is deleted with the Site, so the Site must
    // outlive whatever still reads them.
    QTemporaryDir root;
    QString page() const { return root.filePath(u"www/page.php"_s); }
    // Applies only while dataSource is empty; with another data source the submissions are not in
    // this file.
    QString database() const { return root.filePath(u"tarvel-data/contact.sqlite"_s); }

    // Copied into each request by run(), so it has to be filled before submit().
    QProcessEnvironment server; // more of the server's environment
    // Written into the page by make(), so a value set after make() has no effect.
    QString dataSource;         // empty: the default SQLite file

    // Writes the form's JSON and has tarvel-gen turn it into the page. Has to succeed before
    // submit() is called; false when a file or folder cannot be made or the generator fails.
    bool make()
    {
        // The tags are in upper case here, while the tests look for the resulting columns in lower
        // case: NAME is read back as name.
        QByteArray form = R"({"formName": "contact", "elements": [
  {"caption": "Name", "tagName": "NAME", "kind": 0, "dataType": 0, "required": false},
  {"caption": "Age", "tagName": "AGE", "kind": 0, "dataType": 1, "required": true},
  {"caption": "Price", "tagName": "PRICE", "kind": 0, "dataType": 2, "required": true},
  {"caption": "Agree", "tagName": "AGREE", "kind": 3, "dataType": 6, "required": false}],
 "settings": {"pageStyle": "modern", "keepSubmissions": true, "submissionsDsn": "DSN"}})";
        // Matches the upper-case placeholder only, not the key submissionsDsn. The text goes in
        // unescaped, so a data source with a quote or a backslash would break the JSON.
        form.replace("DSN", dataSource.toUtf8());
        const QString formPath = root.filePath(u"contact.json"_s);
        // The sessions folder is made here because PHP's file session handler does not create its
        // save path.
        if (!root.isValid() || !writeFileBytes(formPath, form) ||
            !QDir().mkpath(root.filePath(u"sessions"_s)))
            return false;
        // execute() gives a negative number when the program cannot start or crashes, so the
        // comparison with 0 covers these cases as well as a failing exit code.
        return QProcess::execute(QStringLiteral(TARVEL_BIN_DIR "/tarvel-gen"),
                                 {formPath, page()}) == 0;
    }

    // The page run as a web server runs it: (headers, content).
    std::pair<QByteArray, QByteArray> run(const QByteArray &cookie, const QByteArray *body) const
    {
        // Starts empty instead of from the test's own environment, so that PHP sees only what is
        // inserted here.
        QProcessEnvironment environment;
        // Inserted first, so that the request variables below win over entries of the same name.
        environment.insert(server);
        environment.insert(u"PATH"_s, qEnvironmentVariable("PATH"));
        // php-cgi refuses a direct call while its cgi.force_redirect setting is on, unless this
        // variable is set.
        environment.insert(u"REDIRECT_STATUS"_s, u"200"_s);
        environment.insert(u"SCRIPT_FILENAME"_s, page());
        environment.insert(u"SCRIPT_NAME"_s, u"/page.php"_s);
        environment.insert(u"HTTP_COOKIE"_s, QString::fromLatin1(cookie));
        // A null body means GET. A pointer to an empty body is still a POST, with length 0.
        environment.insert(u"REQUEST_METHOD"_s, body ? u"POST"_s : u"GET"_s);
        if (body) {
            environment.insert(u"CONTENT_TYPE"_s, u"application/x-www-form-urlencoded"_s);
            // php-cgi reads as many bytes of its input as this says, so it must be the size in
            // bytes of the encoded body.
            environment.insert(u"CONTENT_LENGTH"_s, QString::number(body->size()));
        }
        QProcess php;
        php.setProcessEnvironment(environment);
        // Each request is a process of its own; the session files in the common folder are what
        // lets a POST find the token that an earlier GET was given. PHP's own errors go to the
        // output, where they can be seen.
        php.start(u"php-cgi"_s, {u"-d"_s, u"display_errors=1"_s, u"-d"_s, u"error_reporting=-1"_s,
                                 u"-d"_s, u"session.save_path="_s + root.filePath(u"sessions"_s)});
        if (body)
            php.write(*body);
        // Ends PHP's input once the buffered body is written.
        php.closeWriteChannel();
        // A PHP that did not start or finish in time gives two empty arrays; submit() then finds
        // no cookie and reports false.
        if (!php.waitForFinished(30000))
            return {};
        const QByteArray output = php.readAllStandardOutput();
        // The first blank line ends the headers. The 4 skipped below are the bytes of that
        // separator, so the content starts right behind it.
        const qsizetype end = output.indexOf("\r\n\r\n");
        return {output.left(end), output.mid(end + 4)};
    }

    // A visitor's first display and submission; true when the page kept it (its 303).
    bool submit(const QList<std::pair<QString, QString>> &fields) const
    {
        // A submission takes two requests: this GET starts the session and shows the form, and the
        // POST below has to return both its cookie and its token.
        const auto [headers, form] = run({}, nullptr);
        // Stops at the first semicolon or line end, so "Set-Cookie: ID=abc; path=/" gives
        // "ID=abc", which is just what a browser sends back.
        const QRegularExpression cookie(u"Set-Cookie: ([^;\r]+)"_s);
        const QRegularExpression token(u"name=\"tarvel_token\" value=\"([0-9a-f]+)\""_s);
        const auto cookieFound = cookie.match(QString::fromLatin1(headers));
        const auto tokenFound = token.match(QString::fromUtf8(form));
        if (!cookieFound.hasMatch() || !tokenFound.hasMatch())
            return false;
        // The names and values are percent-encoded so that they arrive unchanged: "+1 plus" is
        // sent as "%2B1%20plus", since a bare plus sign would be read as a space.
        QByteArray body = "tarvel_token=" + tokenFound.captured(1).toLatin1();
        for (const auto &[name, value] : fields)
            body += '&' + QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        const QByteArray sessionCookie = cookieFound.captured(1).toLatin1();
        // Under CGI the response code is a "Status:" header line, so it is found among the
        // headers.
        return run(sessionCookie, &body).first.contains("Status: 303");
    }
};

// A port nothing listens on now.
int freePort()
{
    // The zeroed address asks for port 0, for which the system picks a free one; getsockname()
    // then tells which. The socket is closed before returning so that the server can bind the port
    // itself. Gives -1 when binding or asking fails.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = -1;
    if (::bind(s, reinterpret_cast<sockaddr *>(&address), length) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

// A throwaway PostgreSQL cluster in a temporary folder, run by an unprivileged user on a
// loopback port, with the user tarvel; stopped when it goes.
class ThrowawayPostgres
{
public:
    // Makes and starts the cluster step by step and returns at the first step that fails. A
    // constructor has no result to give, so callers must check started() before they connect.
    explicit ThrowawayPostgres(const QString &password)
    {
        // entryList() sorts by name, so with the folders 14 and 16 installed last() picks 16.
        const QStringList initdb =
            QDir(u"/usr/lib/postgresql"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (initdb.isEmpty() || !m_folder.isValid())
            return;
        m_tools = u"/usr/lib/postgresql/%1/bin/"_s.arg(initdb.last());
        // QTemporaryDir gives access to its owner alone, so the folder has to belong to postgres
        // before that user can make a cluster in it.
        if (::geteuid() == 0) { // the server refuses to run as root
            if (QProcess::execute(u"chown"_s, {u"postgres:"_s, m_folder.path()}) != 0)
                return;
            // Makes run() call "runuser -u postgres -- tool arguments"; an empty prefix means that
            // the tool is started directly.
            m_prefix = {u"-u"_s, u"postgres"_s, u"--"_s};
        }
        const QString pwfile = m_folder.filePath(u"pw"_s);
        // Written by root after the folder was handed over, so the file needs a chown of its own
        // before initdb can read it as postgres.
        if (!writeFileBytes(pwfile, password.toUtf8()) ||
            (::geteuid() == 0 && QProcess::execute(u"chown"_s, {u"postgres:"_s, pwfile}) != 0))
            return;
        port = freePort();
        // The scram-sha-256 rule makes the server really check passwords, which the refused login
        // in the test depends on. With -w, pg_ctl returns only when the server accepts
        // connections. The -k option puts the Unix socket into the temporary folder, which the
        // server's user can write to. Syncing to disk is turned off because the data need not
        // survive.
        if (!run(u"initdb"_s, {u"-D"_s, cluster(), u"-U"_s, u"tarvel"_s, u"--pwfile"_s, pwfile,
                               u"--auth"_s, u"scram-sha-256"_s, u"-E"_s, u"UTF8"_s, u"--locale"_s,
                               u"C.UTF-8"_s, u"--no-sync"_s}) ||
            !run(u"pg_ctl"_s,
                 {u"-D"_s, cluster(), u"-w"_s, u"-l"_s, m_folder.filePath(u"log"_s), u"start"_s,
                  u"-o"_s,
                  u"-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off"_s.arg(port).arg(
                      m_folder.path())}))
            return;
        m_started = true;
    }
    ~ThrowawayPostgres()
    {
        // Waits for the server to end, since m_folder is deleted right after this body and the
        // cluster lies in it. The fast mode disconnects clients that are left instead of waiting
        // for them.
        if (m_started)
            run(u"pg_ctl"_s, {u"-D"_s, cluster(), u"-w"_s, u"-m"_s, u"fast"_s, u"stop"_s});
    }
    bool started() const { return m_started; }
    // Stays -1 when the constructor gave up before choosing a port.
    int port = -1;

private:
    QString cluster() const { return m_folder.filePath(u"cluster"_s); }
    // True only for a tool that ended by itself within a minute with exit code 0. The exit status
    // is checked first because the code means nothing after a crash.
    bool run(const QString &tool, const QStringList &arguments)
    {
        QProcess process;
        if (m_prefix.isEmpty())
            process.start(m_tools + tool, arguments);
        else
            process.start(u"runuser"_s, m_prefix + QStringList{m_tools + tool} + arguments);
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    QTemporaryDir m_folder;
    QString m_tools;
    QStringList m_prefix; // runuser's, as root
    bool m_started = false;
};

// Finds the column by name, so the tests don't depend on positions, and reads the display role,
// which is the text or number the view shows. A misspelt name gives column -1 and thus an invalid
// index.
QVariant cell(const QSqlTableModel *model, int row, const QString &column)
{
    return model->data(model->index(row, model->record().indexOf(column)));
}

// The CSV file as Python's csv module reads it: a list of rows of texts.
QJsonArray readWithPythonCsv(const QString &path)
{
    // With newline='' the line breaks inside quoted fields reach the parser untouched, and
    // strict=True turns malformed CSV into an error. That ends Python with a non-zero code and
    // gives an empty list here, so the callers' check of the row count fails.
    QProcess python;
    python.start(u"python3"_s, {u"-c"_s,
                                u"import csv, json, sys\n"
                                u"with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                u"    print(json.dumps(list(csv.reader(f, strict=True))))\n"_s,
                                path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

} // namespace

// Qt Test runs the private slots as tests, except that init and cleanup go around each test and a
// slot ending in _data supplies the rows for the test named before that ending.
class TestSubmissionsWindow : public QObject
{
    Q_OBJECT

    std::optional<ScriptedDialogs> m_dialogs;

private slots:
    // A new object for each test and each data row, so that messages, errors and chosen paths of
    // one run cannot reach the next.
    void init() { m_dialogs.emplace(); }
    void cleanup() { m_dialogs.reset(); }

    // Follows real submissions from the page through the window into the CSV file, with values
    // picked to be awkward for a spreadsheet and for CSV quoting.
    void rowsSortRefreshAndCsvOfAPagesFile()
    {
        if (QStandardPaths::findExecutable(u"php-cgi"_s).isEmpty() ||
            QStandardPaths::findExecutable(u"python3"_s).isEmpty())
            QSKIP("php-cgi or python3 is not installed");
        Site site;
        QVERIFY(site.make());
        // Two names begin with characters that a spreadsheet takes for a formula; the third has a
        // comma, quotes and a line break, which CSV can hold only in a quoted field.
        const QString names[] = {u"=HYPERLINK(\"http://x\")"_s, u"+1 plus"_s,
                                 u"plain, \"quoted\"\r\nline"_s};
        // The -7 also begins like a formula, but in a number column it must be exported without an
        // apostrophe.
        const QString ages[] = {u"5"_s, u"-7"_s, u"12"_s};
        for (int i = 0; i < 3; ++i) {
            // Only the first submission ticks AGREE; an empty value is kept as 0, as the export
            // shows further down.
            QVERIFY(site.submit({{u"NAME"_s, names[i]},
                                 {u"AGE"_s, ages[i]},
                                 {u"PRICE"_s, u"2.5"_s},
                                 {u"AGREE"_s, i == 0 ? u"true"_s : QString()}}));
        }

        SubmissionsWindow window;
        window.show();
        // Answers the file chooser that the next click opens.
        m_dialogs->chosenPaths = {site.database()};
        control<QPushButton>(window, "openFileButton")->click();
        QCOMPARE(m_dialogs->messages, QStringList());
        QCOMPARE(control<QLineEdit>(window, "sourceEdit")->text(), site.database());
        auto *view = control<QTableView>(window, "submissionsView");
        auto *model = qobject_cast<QSqlTableModel *>(view->model());
        QVERIFY(model);
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(control<QLabel>(window, "countLabel")->text(), u"3 submissions"_s);
        for (int i = 0; i < 3; ++i) {
            // Before any sorting, the rows come in the order of submission, with ids from 1.
            QCOMPARE(cell(model, i, u"tarvel_id"_s).toInt(), i + 1);
            QCOMPARE(cell(model, i, u"name"_s).toString(), names[i]);
            QCOMPARE(cell(model, i, u"age"_s).toInt(), ages[i].toInt());
        }
        // Column 2 is the name, behind the id and the time. The window only displays, so its cells
        // must not be editable.
        QVERIFY(!(model->flags(model->index(0, 2)) & Qt::ItemIsEditable));

        // Sorting by a column, then a new submission and Refresh: the sort stays.
        const int age = model->record().indexOf(u"age"_s);
        view->sortByColumn(age, Qt::DescendingOrder);
        // The order 12, 5, -7 is numeric; sorted as text, 5 would come first.
        QCOMPARE(cell(model, 0, u"age"_s).toInt(), 12);
        QCOMPARE(cell(model, 2, u"age"_s).toInt(), -7);
        QVERIFY(site.submit({{u"NAME"_s, u"@later"_s},
                             {u"AGE"_s, u"40"_s},
                             {u"PRICE"_s, u"0.1"_s},
                             {u"AGREE"_s, u"true"_s}}));
        // The model keeps the rows it selected last, so the new submission appears only with
        // Refresh. Its age of 40 then puts it first under the sort that was kept.
        QCOMPARE(model->rowCount(), 3);
        control<QPushButton>(window, "refreshButton")->click();
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(control<QLabel>(window, "countLabel")->text(), u"4 submissions"_s);
        QCOMPARE(cell(model, 0, u"name"_s).toString(), u"@later"_s);

        // The export, read back with Python's csv module: in the shown order, formulas
        // defused, numbers as numbers.
        const QString csv = site.root.filePath(u"export.csv"_s);
        m_dialogs->chosenPaths = {csv};
        control<QPushButton>(window, "exportButton")->click();
        QCOMPARE(m_dialogs->errors, QStringList());
        const QJsonArray rows = readWithPythonCsv(csv);
        // The heading and four submissions.
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows[0].toArray().toVariantList(),
                 QVariantList({u"tarvel_id"_s, u"tarvel_submitted_at"_s, u"name"_s, u"age"_s,
                               u"price"_s, u"agree"_s}));
        // By falling age, 40, 12, 5, -7, the names are the later one, then names[2], names[0] and
        // names[1]. Those that begin with @, = or + get an apostrophe in front; the plain one
        // stays as it is.
        const QStringList expectedNames = {u"'@later"_s, names[2], u"'"_s + names[0],
                                           u"'"_s + names[1]};
        const QStringList expectedAges = {u"40"_s, u"12"_s, u"5"_s, u"-7"_s};
        const QStringList expectedPrices = {u"0.1"_s, u"2.5"_s, u"2.5"_s, u"2.5"_s};
        for (int i = 0; i < 4; ++i) {
            const QJsonArray row = rows[i + 1].toArray();
            QCOMPARE(row.size(), 6);
            QCOMPARE(row[2].toString(), expectedNames[i]);
            QCOMPARE(row[3].toString(), expectedAges[i]);
            QCOMPARE(row[4].toString(), expectedPrices[i]);
            // Rows 0 and 2 are the submissions with ages 40 and 5, the two that ticked AGREE.
            // SQLite has no boolean type, so the export shows 1 and 0.
            QCOMPARE(row[5].toString(), i == 0 || i == 2 ? u"1"_s : u"0"_s);
        }
        // Looks at the raw bytes, since Python's reader has already undone the quoting: the quotes
        // must be doubled and the line break kept inside the field.
        QVERIFY(tarvel::test::readFileBytes(csv).contains(",\"plain, \"\"quoted\"\"\r\nline\","));
    }

    // A form's radio buttons are shown by their captions, its Choices as "a; b" and its
    // uploads by name and size, in the view and the CSV; a value that is none of these, and
    // another form's table, as stored.
    void choicesAndRadiosByTheirCaptions()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(u"order.sqlite"_s);
        QStringList statements;
        // Both tables get the same rows, so any difference in what is shown comes from the table's
        // name alone.
        for (const QString &table : {u"tarvel_order"_s, u"tarvel_other"_s}) {
            statements.append(
                u"CREATE TABLE %1 (tarvel_id INTEGER PRIMARY KEY, "
                u"tarvel_submitted_at TEXT, contact_by TEXT, extras TEXT, cv TEXT)"_s.arg(table));
            // Row 1 has a value of the expected form in each column. Row 2 has an unknown radio
            // value, an empty list and no upload; row 3 has valid JSON of the wrong shape, a
            // number where a text belongs; row 4 has texts that are no JSON at all.
            statements.append(
                u"INSERT INTO %1 VALUES (1, '2026-01-01 10:00:00', 'mail', "
                u"'[\"Tea\",\"Caf\u00e9, \\\"hot\\\"\"]', "
                u"'{\"name\":\"cv.pdf\",\"size\":2048,\"type\":\"application/pdf\",\"stored\":\"ab12\"}'), "
                u"(2, '2026-01-01 10:00:01', 'fax', '[]', NULL), "
                u"(3, '2026-01-01 10:00:02', NULL, '[1]', '{\"name\":1}'), "
                u"(4, '2026-01-01 10:00:03', 'phone', 'not JSON', 'x')"_s.arg(table));
        }
        QVERIFY(makeSqlite(file, statements));
        // The two radio buttons share one tag and so one column; the stored value decides which
        // caption is shown.
        ElementList elements = {
            test::makeElement(u"CONTACT_BY"_s, u"By phone"_s, 4, 6, u"phone"_s, 0),
            test::makeElement(u"CONTACT_BY"_s, u"By mail"_s, 4, 6, u"mail"_s, 0),
            test::makeElement(u"EXTRAS"_s, u"Extras"_s, 6, 0, {}, 0),
            test::makeElement(u"CV"_s, u"CV"_s, 8, 0, {}, 0),
        };
        // One choice has a comma and quotes, so the joined text also needs quoting in the CSV.
        elements[2].editOwn().options = {u"Tea"_s, u"Café, \"hot\""_s};

        SubmissionsWindow window;
        // The captions are tied to tarvel_order, which is why tarvel_other below still shows its
        // stored values.
        window.setShownValues(shownValuesOf(u"tarvel_order"_s, elements));
        QVERIFY(window.openSource(file));
        auto *view = control<QTableView>(window, "submissionsView");
        auto *model = qobject_cast<QSqlTableModel *>(view->model());
        QVERIFY(model);
        const QStringList contacts = {u"By mail"_s, u"fax"_s, QString(), u"By phone"_s};
        const QStringList extras = {u"Tea; Café, \"hot\""_s, QString(), u"[1]"_s, u"not JSON"_s};
        // The size is formatted with the same default locale as in the test process, so the
        // expected text does not depend on the machine's language.
        const QStringList files = {u"cv.pdf (%1)"_s.arg(QLocale().formattedDataSize(2048)),
                                   QString(), u"{\"name\":1}"_s, u"x"_s};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(cell(model, i, u"contact_by"_s).toString(), contacts[i]);
            QCOMPARE(cell(model, i, u"extras"_s).toString(), extras[i]);
            QCOMPARE(cell(model, i, u"cv"_s).toString(), files[i]);
        }

        const QString csv = folder.filePath(u"export.csv"_s);
        m_dialogs->chosenPaths = {csv};
        control<QPushButton>(window, "exportButton")->click();
        QCOMPARE(m_dialogs->errors, QStringList());
        // Splitting at the line feed leaves a carriage return at the end of each line, because the
        // file ends its lines with both. The mid() call drops the heading and keeps the four rows.
        QCOMPARE(tarvel::test::readFileBytes(csv).split('\n').mid(1, 4),
                 QByteArrayList({"1,2026-01-01 10:00:00,By mail,\"Tea; Café, \"\"hot\"\"\","
                                     + files[0].toUtf8() + "\r",
                                 "2,2026-01-01 10:00:01,fax,,\r", "3,2026-01-01 10:00:02,,[1],\"{\"\"name\"\":1}\"\r",
                                 "4,2026-01-01 10:00:03,By phone,not JSON,x\r"}));

        control<QComboBox>(window, "tableCombo")->setCurrentIndex(1); // tarvel_other
        // Taken from the view again, since the earlier pointer need not be the view's model once
        // another table is chosen.
        model = qobject_cast<QSqlTableModel *>(view->model());
        QCOMPARE(model->tableName(), u"tarvel_other"_s);
        QCOMPARE(cell(model, 0, u"contact_by"_s).toString(), u"mail"_s);
        QCOMPARE(cell(model, 1, u"extras"_s).toString(), u"[]"_s);
    }

    // The same window over a PostgreSQL data source, as the page writes it.
    void postgresqlDataSource()
    {
        if (!QSqlDatabase::isDriverAvailable(u"QPSQL"_s) ||
            QStandardPaths::findExecutable(u"php-cgi"_s).isEmpty() ||
            !QDir(u"/usr/lib/postgresql"_s).exists())
            QSKIP("Qt's PostgreSQL driver, php-cgi or PostgreSQL is not installed");
        const QString password = u"window-secret"_s;
        // Declared before the site and the windows, so it is destroyed after them and the server
        // outlives their connections.
        ThrowawayPostgres postgres(password);
        QVERIFY2(postgres.started(), "the throwaway cluster did not start");
        Site site;
        // The data source carries no credentials: the page gets them from its environment, the
        // window from its two fields. All of it must be set before the page is made and used.
        site.dataSource = u"pgsql:host=127.0.0.1;port=%1;dbname=postgres"_s.arg(postgres.port);
        site.server.insert(u"TARVEL_DB_USER"_s, u"tarvel"_s);
        site.server.insert(u"TARVEL_DB_PASSWORD"_s, password);
        QVERIFY(site.make());
        QVERIFY(site.submit({{u"NAME"_s, u"-1 minus"_s},
                             {u"AGE"_s, u"3"_s},
                             {u"PRICE"_s, u"1.5"_s},
                             {u"AGREE"_s, u"true"_s}}));
        // Leaves out AGREE, as a browser does with an unticked box; the export below shows it as
        // false.
        QVERIFY(site.submit({{u"NAME"_s, u"Eva"_s}, {u"AGE"_s, u"30"_s}, {u"PRICE"_s, u"2"_s}}));

        SubmissionsWindow window;
        // The user and the password have to be in their fields before openSource() connects with
        // them.
        control<QLineEdit>(window, "userEdit")->setText(u"tarvel"_s);
        control<QLineEdit>(window, "passwordEdit")->setText(password);
        QVERIFY(window.openSource(site.dataSource));
        QCOMPARE(m_dialogs->messages, QStringList());
        QCOMPARE(control<QLabel>(window, "countLabel")->text(), u"2 submissions"_s);
        auto *view = control<QTableView>(window, "submissionsView");
        auto *model = qobject_cast<QSqlTableModel *>(view->model());
        view->sortByColumn(model->record().indexOf(u"age"_s), Qt::DescendingOrder);
        QCOMPARE(cell(model, 0, u"name"_s).toString(), u"Eva"_s);

        const QString csv = site.root.filePath(u"export.csv"_s);
        m_dialogs->chosenPaths = {csv};
        control<QPushButton>(window, "exportButton")->click();
        const QJsonArray rows = readWithPythonCsv(csv);
        QCOMPARE(rows.size(), 3);
        // The sort by age puts Eva, 30, before the other visitor, 3, and the export follows it.
        QCOMPARE(rows[1].toArray()[2].toString(), u"Eva"_s);
        // PostgreSQL has a boolean type, so the column reads false and true where the SQLite
        // export has 0 and 1.
        QCOMPARE(rows[1].toArray()[5].toString(), u"false"_s);
        QCOMPARE(rows[2].toArray()[2].toString(), u"'-1 minus"_s);
        QCOMPARE(rows[2].toArray()[4].toString(), u"1.5"_s);
        QCOMPARE(rows[2].toArray()[5].toString(), u"true"_s);

        // A wrong password is the server's refusal, told as such.
        SubmissionsWindow refused;
        control<QLineEdit>(refused, "userEdit")->setText(u"tarvel"_s);
        control<QLineEdit>(refused, "passwordEdit")->setText(u"wrong"_s);
        QVERIFY(!refused.openSource(site.dataSource));
        // No message had come up before, so the single one is from this refusal.
        QCOMPARE(m_dialogs->messages.size(), 1);
        QVERIFY2(m_dialogs->messages.constFirst().startsWith(
                     u"Cannot open the PostgreSQL database \"postgres\"."_s),
                 qPrintable(m_dialogs->messages.constFirst()));
    }

    void clearMessages_data()
    {
        QTest::addColumn<QByteArray>("content"); // of the file; empty: no file at all
        // Has %1 where the test puts the path of the file.
        QTest::addColumn<QString>("message");
        QTest::newRow("not a database")
            << QByteArray("name,age\nJan,5\n") << u"The file \"%1\" is not an SQLite database."_s;
        QTest::newRow("no such file") << QByteArray() << u"The file \"%1\" does not exist."_s;
        QTest::newRow("a database of something else")
            << QByteArray("other")
            << u"\"%1\" holds no submissions that a Tarvel page kept: it has no table named "
               u"tarvel_... with the columns tarvel_id and tarvel_submitted_at."_s;
    }

    void clearMessages()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"data.sqlite"_s);
        // "other" is a mark and not content: it asks for a real database whose table has the
        // tarvel_ prefix but lacks the two required columns. Empty content leaves the path without
        // a file.
        if (content == "other") {
            QVERIFY(makeSqlite(path, {u"CREATE TABLE tarvel_notes (id INTEGER, note TEXT)"_s}));
        } else if (!content.isEmpty()) {
            QVERIFY(writeFileBytes(path, content));
        }
        SubmissionsWindow window;
        QVERIFY(!window.openSource(path));
        // Compares the whole list, so a second message for the same failure would fail the test
        // too.
        QCOMPARE(m_dialogs->messages, QStringList(message.arg(path)));
        QVERIFY(!control<QPushButton>(window, "exportButton")->isEnabled());
        // SQLite by default creates a missing file when it opens it, so a mistyped path could
        // otherwise leave an empty database behind.
        QVERIFY(QFileInfo::exists(path) == !content.isEmpty()); // nothing was created
    }

    void dataSources_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        // A port of -1 means that none was given, and "env" is the user that dataSources() passes
        // in for sources that name none. For SQLite the expected databaseName is empty.
        QTest::newRow("file") << u"/srv/tarvel-data/contact.sqlite"_s << u"QSQLITE"_s << QString()
                              << -1 << QString() << u"env"_s;
        QTest::newRow("sqlite:") << u"sqlite:/srv/x.sqlite"_s << u"QSQLITE"_s << QString() << -1
                                 << QString() << u"env"_s;
        // The blank before port= is there on purpose: spaces after a semicolon must not become
        // part of the key.
        QTest::newRow("pgsql") << u"pgsql:host=db.example; port=5433;dbname=site"_s << u"QPSQL"_s
                               << u"db.example"_s << 5433 << u"site"_s << u"env"_s;
        // A user inside the data source wins over the one passed in.
        QTest::newRow("mysql, user given") << u"mysql:host=db;dbname=site;user=web"_s << u"QMYSQL"_s
                                           << u"db"_s << -1 << u"site"_s << u"web"_s;
        // An unsupported prefix is expected to give no driver and an error text.
        QTest::newRow("unknown") << u"oci:dbname=x"_s << QString() << QString() << -1 << QString()
                                 << QString();
    }

    void dataSources()
    {
        QFETCH(QString, text);
        QFETCH(QString, driver);
        QString error;
        const SubmissionsSource source = parseSubmissionsSource(text, u"env"_s, u"pw"_s, &error);
        QCOMPARE(source.driver, driver);
        // An error text and a driver exclude each other: exactly one of them must be set.
        QCOMPARE(error.isEmpty(), !driver.isEmpty());
        // Without a driver the other fields are not compared.
        if (driver.isEmpty())
            return;
        QTEST(source.hostName, "host");
        QTEST(source.port, "port");
        QTEST(source.databaseName, "database");
        QTEST(source.userName, "user");
    }

    void hundredThousandRowsStayResponsive()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"big.sqlite"_s);
        // The recursive query counts from 1 to 100000 inside a single INSERT, so SQLite commits
        // once instead of once per row.
        QVERIFY(makeSqlite(path, {u"CREATE TABLE tarvel_big (tarvel_id INTEGER PRIMARY KEY, "
                                  u"tarvel_submitted_at TEXT NOT NULL, name TEXT, age INTEGER)"_s,
                                  u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                  u"WHERE i < 100000) INSERT INTO tarvel_big SELECT i, "
                                  u"'2026-01-01 00:00:00', 'visitor ' || i, i % 97 FROM n"_s}));

        SubmissionsWindow window;
        window.show();
        QElapsedTimer timer;
        timer.start();
        QVERIFY(window.openSource(path));
        // restart() returns the time so far and begins anew, so each step is measured by itself.
        const qint64 opened = timer.restart();
        auto *view = control<QTableView>(window, "submissionsView");
        auto *model = qobject_cast<QSqlTableModel *>(view->model());
        // The label has to count the whole table, although the model holds only the part of it
        // fetched so far, as the next check demands.
        QCOMPARE(control<QLabel>(window, "countLabel")->text(), u"100,000 submissions"_s);
        QVERIFY2(model->rowCount() < 100000, "every row was fetched at once");
        view->sortByColumn(model->record().indexOf(u"name"_s), Qt::DescendingOrder);
        // Names sort as text, so "visitor 99999" comes above "visitor 100000". It can be first
        // only if the database sorted the whole table and not just the fetched rows.
        QCOMPARE(cell(model, 0, u"name"_s).toString(), u"visitor 99999"_s);
        const qint64 sorted = timer.restart();
        view->scrollToBottom();
        // Lets pending events run before the time is taken, so that work the scrolling has queued
        // counts as well.
        QCoreApplication::processEvents();
        const qint64 scrolled = timer.elapsed();
        qInfo("100,000 rows: opened in %lld ms, sorted in %lld ms, scrolled in %lld ms", opened,
              sorted, scrolled);
        QVERIFY2(opened < 2000 && sorted < 2000 && scrolled < 2000, "not responsive");
    }

    // Headed by the form's captions, the column names in the tooltips; a title with one
    // dash; Close, Escape and Ctrl+W close it; the CSV chooser starts where the main window
    // suggests until a table was exported.
    void captionsKeysAndExportStart()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"kept.sqlite"_s);
        QVERIFY(makeSqlite(file, {u"CREATE TABLE tarvel_contact (tarvel_id INTEGER PRIMARY KEY, "
                                  u"tarvel_submitted_at TEXT, name TEXT, e_mail TEXT)"_s,
                                  u"INSERT INTO tarvel_contact VALUES (1, 'now', 'Ann', 'a@b')"_s}));

        SubmissionsWindow window;
        QCOMPARE(window.windowTitle(), u"Submissions \u2013 Tarvel"_s);
        // The third element's tag differs from the first only in case and so means the same
        // column; the heading expected below is the first caption.
        window.setShownValues(
            shownValuesOf(u"tarvel_contact"_s,
                          {test::makeElement(u"NAME"_s, u"Your name"_s, 0, 0, {}, 0),
                           test::makeElement(u"E_MAIL"_s, u"E-mail"_s, 0, 0, {}, 0),
                           test::makeElement(u"name"_s, u"Second caption of a shared tag"_s,
                                             0, 0, {}, 0)}));
        window.suggestExport(dir.filePath(u"contact.csv"_s));
        window.show();
        window.activateWindow();
        // Key presses and shortcuts need an active window, so the test waits for it here and again
        // in the loop below.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(window.openSource(file));
        const QAbstractItemModel *model = control<QTableView>(window, "submissionsView")->model();
        QStringList headers, tips;
        for (int column = 0; column < model->columnCount(); ++column) {
            headers.append(model->headerData(column, Qt::Horizontal).toString());
            tips.append(model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString());
        }
        QCOMPARE(headers, (QStringList{u"tarvel_id"_s, u"tarvel_submitted_at"_s, u"Your name"_s,
                                       u"E-mail"_s}));
        QCOMPARE(tips,
                 (QStringList{u"tarvel_id"_s, u"tarvel_submitted_at"_s, u"name"_s, u"e_mail"_s}));

        // No path has been chosen yet, which the dialogs treat as a cancelled chooser; the start
        // path is recorded all the same.
        control<QPushButton>(window, "exportButton")->click(); // cancelled
        m_dialogs->chosenPaths = {dir.filePath(u"out/x.csv"_s)};
        // The folder must exist before the export can write its file there.
        QVERIFY(QDir(dir.path()).mkpath(u"out"_s));
        control<QPushButton>(window, "exportButton")->click();
        control<QPushButton>(window, "exportButton")->click();
        // A cancelled export leaves the suggestion in place, so the first two choosers start at
        // contact.csv. After the export to out/x.csv, the third starts in out/ with a name made
        // from the table's.
        QCOMPARE(m_dialogs->chooserStartPaths,
                 (QStringList{dir.filePath(u"contact.csv"_s), dir.filePath(u"contact.csv"_s),
                              dir.filePath(u"out/tarvel_contact.csv"_s)}));

        const QList<QWidget *> chain =
            tarvel::test::tabChain(control<QWidget>(window, "sourceEdit"));
        // The helper describes what is wrong with the tab order; an empty text means that it found
        // nothing.
        const QString problem = tarvel::test::tabChainProblem(&window, chain);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        // The empty sequence stands for a click on the Close button. Each round shows the window
        // again, since the one before has closed it.
        for (const QKeySequence &keys :
             {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence()}) {
            window.show();
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            QVERIFY(window.isVisible());
            if (keys.isEmpty())
                control<QPushButton>(window, "closeButton")->click();
            else
                QTest::keySequence(control<QWidget>(window, "sourceEdit"), keys);
            QVERIFY2(!window.isVisible(), qPrintable(keys.toString()));
        }
    }

    void openedFromTheMainAndSetupWindows()
    {
        QTemporaryDir dir;
        MainWindow main(dir.filePath(u"tarvel.ini"_s));
        auto *action = main.findChild<QAction *>(u"submissionsAction"_s);
        QVERIFY(action);
        QCOMPARE(action->shortcut(), QKeySequence(u"Ctrl+Shift+D"_s));
        // Works on a copy, so the change reaches the document only through setSettings(), and it
        // has to do so before the action opens the window.
        PageSettings settings = main.document().settings();
        settings.submissionsDsn = u"pgsql:host=db;dbname=site"_s;
        main.document().setSettings(settings);
        action->trigger();
        QVERIFY(main.submissionsWindow()->isVisible());
        // It offers the form's data source, and opens nothing by itself.
        QCOMPARE(control<QLineEdit>(*main.submissionsWindow(), "sourceEdit")->text(),
                 u"pgsql:host=db;dbname=site"_s);
        // An attempt to connect to this host would have failed with a message, so an empty list
        // shows that none was made.
        QCOMPARE(m_dialogs->messages, QStringList());
        // Hidden first, so that only the setup window's button can have made it visible again.
        main.submissionsWindow()->hide();
        control<QPushButton>(*main.setupWindow(), "submissionsButton")->click();
        QVERIFY(main.submissionsWindow()->isVisible());
    }
};

// Supplies main() with an application object, which the widgets need. The .moc file is included
// below because a class with Q_OBJECT defined in a .cpp file needs its generated code in the same
// file.
QTEST_MAIN(TestSubmissionsWindow)
#include "tst_submissionswindow.moc"
