// tarvel-gen --serve: the page on a local PHP server until the program is interrupted, and
// nothing left behind however it ends.

#include "elements.h"
#include "loopbackhttp.h"
#include "preview/pagepreview.h"
#include "processes.h"
#include "testfiles.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <memory>

using namespace Qt::StringLiterals;
using namespace tarvel;
using namespace tarvel::test;

namespace {

constexpr char contactForm[] = R"({
    "formName": "Serve me",
    "elements": [
        {"caption": "Your name", "tagName": "NAME", "kind": 0, "dataType": 0, "required": 1}
    ]
})";

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

class TestServe : public QObject
{
    Q_OBJECT

    QTemporaryDir work;     // the form file
    QTemporaryDir tempRoot; // TMPDIR of the program, where its folder goes

    std::unique_ptr<QProcess> startServe(const QString &path = qEnvironmentVariable("PATH"))
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"TMPDIR"_s, tempRoot.path());
        environment.insert(u"PATH"_s, path);
        // A sanitizer's finding must not pass for one of the program's own exit statuses.
        environment.insert(u"ASAN_OPTIONS"_s, u"exitcode=99"_s);
        environment.insert(u"UBSAN_OPTIONS"_s, u"exitcode=99"_s);
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(TARVEL_BIN_DIR "/tarvel-gen"),
                       {u"--serve"_s, work.filePath(u"form.json"_s)});
        return process;
    }

    // The address the program prints once the server answers, as its own first line.
    static QByteArray firstLine(QProcess &process)
    {
        QDeadlineTimer deadline(30000);
        process.waitForStarted(30000);
        while (!process.canReadLine() && process.state() == QProcess::Running &&
               !deadline.hasExpired())
            process.waitForReadyRead(100);
        return process.readLine();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(work.isValid());
        QVERIFY(tempRoot.isValid());
        QVERIFY(writeFileBytes(work.filePath(u"form.json"_s), contactForm));
    }

    void cleanup() { QVERIFY(entriesOf(tempRoot.path()).isEmpty()); }

    // Prints the address at once, serves the page there, and on the signal stops the
    // server, removes the folder and ends with status 0.
    void servesUntilInterrupted_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT (Ctrl+C)") << SIGINT;
    }

    void servesUntilInterrupted()
    {
        if (QStandardPaths::findExecutable(u"php"_s).isEmpty())
            QSKIP("php is not installed");
        QFETCH(int, signal);
        const std::unique_ptr<QProcess> serve = startServe();
        const QByteArray line = firstLine(*serve);
        const QRegularExpression address(uR"(^http://127\.0\.0\.1:\d+/index\.php\n$)"_s);
        QVERIFY2(address.match(QString::fromLatin1(line)).hasMatch(),
                 (line + serve->readAllStandardError()).constData());
        const HttpReply page = httpGet(QUrl(QString::fromLatin1(line.trimmed())));
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains("<title>Serve me</title>"));

        const QList<qint64> servers = childrenOf(serve->processId());
        QCOMPARE(servers.size(), 1);
        // The server serves a folder inside the private one, which goes as a whole.
        const QString webRoot = servedFolder(servers.first());
        QCOMPARE(entriesOf(webRoot).size(), 2);
        const QString folder = QFileInfo(webRoot).absolutePath();
        QCOMPARE(QFileInfo(folder).absolutePath(), tempRoot.path());

        ::kill(pid_t(serve->processId()), signal);
        QVERIFY(serve->waitForFinished(10000));
        QCOMPARE(serve->exitStatus(), QProcess::NormalExit);
        QCOMPARE(serve->exitCode(), 0);
        QVERIFY2(serve->readAllStandardError().isEmpty(), "no message on a clean stop");
        QVERIFY(!isRunning(servers.first()));
        QVERIFY(!QFileInfo::exists(folder));
    }

    // A program killed outright takes its server along; the folder it could not remove is
    // removed by the next preview.
    void killedProgramLeavesNoServer()
    {
        if (QStandardPaths::findExecutable(u"php"_s).isEmpty())
            QSKIP("php is not installed");
        const std::unique_ptr<QProcess> serve = startServe();
        QVERIFY(!firstLine(*serve).isEmpty());
        const QList<qint64> servers = childrenOf(serve->processId());
        QCOMPARE(servers.size(), 1);
        const QString folder = QFileInfo(servedFolder(servers.first())).absolutePath();

        serve->kill();
        QVERIFY(serve->waitForFinished(10000));
        if (!waitUntilGone(servers.first())) {
            ::kill(pid_t(servers.first()), SIGKILL); // the test stops what it started
            QFAIL("the server outlived the program");
        }

        PagePreview::Options options;
        options.baseFolder = tempRoot.path();
        options.programFolder = QStringLiteral(TARVEL_BIN_DIR);
        PagePreview next(options);
        const Form form{u"Next"_s, {makeElement(u"NAME"_s, u"Name"_s, 0, 0)}, {}};
        QVERIFY(next.show(form).ok());
        QVERIFY(!QFileInfo::exists(folder));
    }

    // Without php on PATH: the message, status 4, nothing started or written.
    void withoutPhpNothingStarts()
    {
        QTemporaryDir emptyPath;
        const std::unique_ptr<QProcess> serve = startServe(emptyPath.path());
        QVERIFY(serve->waitForFinished(30000));
        QCOMPARE(serve->exitCode(), 4);
        QCOMPARE(serve->readAllStandardOutput(), QByteArray());
        QCOMPARE(QString::fromUtf8(serve->readAllStandardError()),
                 u"tarvel-gen: "_s + phpMissingMessage(u"php"_s) + u'\n');
    }
};

QTEST_GUILESS_MAIN(TestServe)
#include "tst_serve.moc"
