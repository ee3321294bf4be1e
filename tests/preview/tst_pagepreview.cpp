// The preview the window and tarvel-gen --serve use, against a real php -S on 127.0.0.1.

#include "elements.h"
#include "loopbackhttp.h"
#include "preview/pagepreview.h"
#include "processes.h"
#include "testfiles.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace tarvel;
using namespace tarvel::test;

namespace {

Form contactForm()
{
    return {
        u"Preview contact"_s,
        {makeElement(u"NAME"_s, u"Your name"_s, int(ElementKind::Text), int(DataType::String), {},
                     true),
         makeElement(u"AGE"_s, u"Age"_s, int(ElementKind::Text), int(DataType::Integer), {}, true)},
        {}};
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

// A socket listening on 127.0.0.1 at a port the system picks, for as long as it lives.
class Listener
{
public:
    Listener()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
            ::listen(m_socket, 4) == 0 &&
            ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~Listener() { ::close(m_socket); }
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    quint16 port() const { return m_port; }

private:
    int m_socket = -1;
    quint16 m_port = 0;
};

} // namespace

class TestPagePreview : public QObject
{
    Q_OBJECT

    QTemporaryDir base; // where the previews make their folders
    std::unique_ptr<PagePreview> preview;

    PagePreview::Options options() const
    {
        PagePreview::Options options;
        options.programFolder = QStringLiteral(TARVEL_BIN_DIR);
        options.baseFolder = base.path();
        return options;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(base.isValid());
        if (QStandardPaths::findExecutable(u"php"_s).isEmpty())
            QSKIP("php is not installed");
    }

    void init() { preview = std::make_unique<PagePreview>(options()); }
    void cleanup() { preview.reset(); }

    // The page answers a GET with the form, a valid POST with the accepted listing and a
    // POST with a wrong value with the error lines; the folder is private and holds only
    // the page and function.php.
    void servesTheFormAndItsSubmissions()
    {
        QElapsedTimer clock;
        clock.start();
        const PreviewResult result = preview->show(contactForm());
        QVERIFY2(result.ok(), qPrintable(result.message));
        qInfo("the server answered %lld ms after the preview started", clock.elapsed());
        QCOMPARE(result.url, QUrl(u"http://127.0.0.1:%1/index.php"_s.arg(preview->port())));

        const HttpReply form = httpGet(result.url);
        QCOMPARE(form.status, 200);
        QVERIFY2(form.body.contains("<title>Preview contact</title>"), form.body.constData());
        QVERIFY(form.body.contains("name=NAME"));
        QVERIFY(form.body.contains("name=Submit_form"));

        const HttpReply accepted =
            httpPost(result.url,
                     {{u"NAME"_s, u"Jan"_s}, {u"AGE"_s, u"30"_s}, {u"Submit_form"_s, u"Submit"_s}});
        QCOMPARE(accepted.status, 200);
        QVERIFY2(accepted.body.contains("Jan\n30\n"), accepted.body.constData());
        QVERIFY(!accepted.body.contains("incorrect."));
        QVERIFY(!accepted.body.contains("name=Submit_form"));

        const HttpReply refused = httpPost(
            result.url, {{u"NAME"_s, u""_s}, {u"AGE"_s, u"x"_s}, {u"Submit_form"_s, u"Submit"_s}});
        QCOMPARE(refused.status, 200);
        QVERIFY2(refused.body.contains(
                     "<b class=error><br />\n Field Your name incorrect.<br />\n Field Age "
                     "incorrect.</b>"),
                 refused.body.constData());
        QVERIFY(refused.body.contains("name=Submit_form"));

        QCOMPARE(entriesOf(preview->webRoot()), (QStringList{u"function.php"_s, u"index.php"_s}));
        // What a page keeps one level above its folder stays in the private folder.
        QCOMPARE(entriesOf(preview->folder()),
                 QStringList{QFileInfo(preview->webRoot()).fileName()});
        QCOMPARE(QFileInfo(preview->folder()).permissions(), QFile::ReadOwner | QFile::WriteOwner |
                                                                 QFile::ExeOwner | QFile::ReadUser |
                                                                 QFile::WriteUser | QFile::ExeUser);
        QCOMPARE(QFileInfo(preview->folder()).absolutePath(), base.path());
        // The server listens on loopback alone.
        QVERIFY(commandLine(preview->serverProcessId())
                    .contains(u"127.0.0.1:%1"_s.arg(preview->port())));
    }

    // A second preview of a changed form rewrites the page, keeps the server and its address
    // and is served as rewritten at once.
    void secondPreviewRewritesAndKeepsTheServer()
    {
        Form form = contactForm();
        const PreviewResult first = preview->show(form);
        QVERIFY2(first.ok(), qPrintable(first.message));
        const qint64 server = preview->serverProcessId();
        const QString folder = preview->folder();
        // An older page is one PHP's OPcache keeps (it leaves pages younger than two
        // seconds alone); the rewritten one must not be served from that cache.
        QFile page(QDir(preview->webRoot()).filePath(PagePreview::pageName()));
        QVERIFY(page.open(QIODevice::ReadWrite));
        QVERIFY(page.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                 QFileDevice::FileModificationTime));
        page.close();
        QVERIFY(httpGet(first.url).body.contains("Your name"));

        form.elements[0].caption = u"Full name"_s;
        const PreviewResult second = preview->show(form);
        QVERIFY2(second.ok(), qPrintable(second.message));
        QCOMPARE(second.url, first.url);
        QCOMPARE(preview->serverProcessId(), server);
        QCOMPARE(preview->folder(), folder);
        const HttpReply reply = httpGet(second.url);
        QVERIFY2(reply.body.contains("Full name"), reply.body.constData());
        QVERIFY(!reply.body.contains("Your name"));
        QCOMPARE(entriesOf(preview->webRoot()), (QStringList{u"function.php"_s, u"index.php"_s}));
    }

    // A server that ended by itself is started again by the next preview, on its address.
    void endedServerIsStartedAgain()
    {
        const PreviewResult first = preview->show(contactForm());
        QVERIFY2(first.ok(), qPrintable(first.message));
        const qint64 server = preview->serverProcessId();
        QSignalSpy ended(preview.get(), &PagePreview::serverEnded);
        ::kill(pid_t(server), SIGKILL);
        QVERIFY(ended.wait(5000));

        const PreviewResult second = preview->show(contactForm());
        QVERIFY2(second.ok(), qPrintable(second.message));
        QVERIFY(preview->serverProcessId() != server);
        QCOMPARE(second.url, first.url);
        QCOMPARE(httpGet(second.url).status, 200);
    }

    // Ending the preview ends its server and removes its folder.
    void endLeavesNoServerAndNoFolder()
    {
        const PreviewResult result = preview->show(contactForm());
        QVERIFY2(result.ok(), qPrintable(result.message));
        const qint64 server = preview->serverProcessId();
        const QString folder = preview->folder();
        QVERIFY(isRunning(server));
        preview.reset();
        QVERIFY(!isRunning(server));
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(httpGet(result.url).status == 0);
    }

    // A port something else listens on is passed over for the next one.
    void portInUseIsSkipped()
    {
        const Listener taken;
        QVERIFY(taken.port() != 0);
        PagePreview::Options startAtTaken = options();
        startAtTaken.firstPort = taken.port();
        preview = std::make_unique<PagePreview>(startAtTaken);
        const PreviewResult result = preview->show(contactForm());
        QVERIFY2(result.ok(), qPrintable(result.message));
        QVERIFY(preview->port() > taken.port());
        QVERIFY(httpGet(result.url).body.contains("Preview contact"));
    }

    // Without php on PATH the author is told what to install, and nothing is started or
    // written.
    void withoutPhpNothingStarts()
    {
        QTemporaryDir emptyPath;
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(emptyPath.path()));
        const PreviewResult result = preview->show(contactForm());
        qputenv("PATH", path);
        QCOMPARE(result.status, PreviewResult::Status::PhpMissing);
        QCOMPARE(result.message,
                 u"Preview needs a PHP command-line interpreter, and \"php\" was not found on "
                 u"PATH. On Debian it comes with the package php-cli."_s);
        QVERIFY(!preview->isServing());
        QVERIFY(preview->folder().isEmpty());
        QVERIFY(entriesOf(base.path()).isEmpty());
    }

    // A server that cannot start is reported with its own output.
    void serverThatCannotStartIsReportedWithItsOutput()
    {
        QTemporaryDir bin;
        const QString fakePhp = bin.filePath(u"php"_s);
        QVERIFY(writeFileBytes(fakePhp, "#!/bin/sh\necho 'PHP Warning: no extension dir' >&2\n"
                                        "exit 3\n"));
        QVERIFY(QFile::setPermissions(fakePhp, QFile::ReadOwner | QFile::ExeOwner));
        PagePreview::Options failing = options();
        failing.php = fakePhp;
        preview = std::make_unique<PagePreview>(failing);
        const PreviewResult result = preview->show(contactForm());
        QCOMPARE(result.status, PreviewResult::Status::ServerFailed);
        QVERIFY2(result.message.contains(u"exit status 3"_s), qPrintable(result.message));
        QVERIFY2(result.message.endsWith(u"Its output:\nPHP Warning: no extension dir"_s),
                 qPrintable(result.message));
        QVERIFY(!preview->isServing());
    }

    // The author's and the system's refusals, each with its message.
    void refusals()
    {
        const PreviewResult empty = preview->show(Form{u"Preview contact"_s, {}, {}});
        QCOMPARE(empty.status, PreviewResult::Status::Refused);
        QCOMPARE(empty.message, u"Form name or form elements are not filled out !"_s);
        Form unnamed = contactForm();
        unnamed.formName.clear();
        QCOMPARE(preview->show(unnamed).message, empty.message);
        QVERIFY(entriesOf(base.path()).isEmpty());

        // A base that is a file: no folder can be made in it.
        const QString file = base.filePath(u"plain-file"_s);
        QVERIFY(writeFileBytes(file, "x"));
        PagePreview::Options inFile = options();
        inFile.baseFolder = file;
        preview = std::make_unique<PagePreview>(inFile);
        const PreviewResult unwritable = preview->show(contactForm());
        QCOMPARE(unwritable.status, PreviewResult::Status::WriteFailed);
        QVERIFY2(unwritable.message.startsWith(
                     u"Cannot create a folder for the preview in \"%1\". "_s.arg(file)),
                 qPrintable(unwritable.message));
        QVERIFY2(unwritable.message.contains(u"Not a directory"_s), qPrintable(unwritable.message));
        QVERIFY(!preview->isServing());
        QVERIFY(QFile::remove(file));
    }

    // A folder left by a run that was killed is removed by the next preview; folders of runs
    // that still live stay.
    void foldersOfKilledRunsAreRemoved()
    {
        QProcess ended;
        ended.start(u"true"_s, {});
        QVERIFY(ended.waitForStarted());
        const qint64 deadPid = ended.processId();
        QVERIFY(ended.waitForFinished());
        QVERIFY(!isRunning(deadPid));
        const QString left = base.filePath(u"tarvel-preview-%1-abcdef"_s.arg(deadPid));
        const QString living = base.filePath(u"tarvel-preview-%1-abcdef"_s.arg(::getppid()));
        QVERIFY(writeFileBytes(left + u"/index.php"_s, "<?php"));
        QVERIFY(QDir().mkpath(living));

        const PreviewResult result = preview->show(contactForm());
        QVERIFY2(result.ok(), qPrintable(result.message));
        QVERIFY(!QFileInfo::exists(left));
        QVERIFY(QFileInfo::exists(living));
        QVERIFY(QDir(living).removeRecursively());
    }
};

QTEST_GUILESS_MAIN(TestPagePreview)
#include "tst_pagepreview.moc"
