/*
 * Shows a form as a working page: show() checks it, generates index.php in a private temporary
 * folder and returns the address at which PHP's built-in server offers it on 127.0.0.1. Folder and
 * server are kept between calls, so a later show() rewrites the page and starts a server only when
 * none runs. startServer chooses the ports and startOn tries a single one. m_expectedEnd decides
 * whether the end of the server is announced through serverEnded, and m_output holds the newest
 * part of what it printed.
 */
#include "pagepreview.h"

#include "document/pagerules.h"
#include "generator/run.h"
#include "model/inputrules.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarvel {

namespace {

constexpr qsizetype outputLimit = 16 * 1024;
// makeFolder puts the process id right after this prefix and removeAbandonedFolders reads it back
// from there, so a change to the name must be made in both.
const QString folderPrefix = u"tarvel-preview-"_s;
// The server is given this subfolder as its root, not the temporary folder itself.
const QString webRootName = u"site"_s;

sockaddr_in loopbackAddress(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port on 127.0.0.1 that nothing listens on now, as the system hands it out; 0 when the
// system gives none.
quint16 freeLoopbackPort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return 0;
    // Port 0 lets the system choose; getsockname then tells which port it was.
    sockaddr_in address = loopbackAddress(0);
    socklen_t length = sizeof address;
    quint16 port = 0;
    if (::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(socket);
    // The socket is closed by now, so another process can take the port before PHP does. startOn
    // then reports it as taken and startServer moves on to the next.
    return port;
}

// Something accepts connections on 127.0.0.1:port within a second. The socket does not
// block: a port whose queue of connections is full would hold a blocking connect for
// minutes.
bool answersOn(quint16 port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return false;
    const sockaddr_in address = loopbackAddress(port);
    bool connected =
        ::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (!connected && errno == EINPROGRESS) {
        // A refused connection makes the socket writable as well, so poll alone proves nothing;
        // SO_ERROR tells whether the connect succeeded. A timeout makes poll return 0.
        pollfd wait{socket, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        connected = ::poll(&wait, 1, 1000) == 1 &&
                    ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    ::close(socket);
    return connected;
}

QString findPhp(const QString &php)
{
    // A slash marks a path rather than a name to look up on PATH. It is made absolute because the
    // server is started with the web root as its working directory.
    if (php.contains(u'/')) {
        const QFileInfo program(php);
        return program.isFile() && program.isExecutable() ? program.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(php);
}

// Removes the folders that killed runs left in base: named after a process that no
// longer exists, and owned by this user.
void removeAbandonedFolders(const QString &base)
{
    const QFileInfoList entries = QDir(base).entryInfoList(
        {folderPrefix + u'*'}, QDir::Dirs | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        const QString rest = entry.fileName().mid(folderPrefix.size());
        bool isNumber = false;
        // "tarvel-preview-4711-abcdef" leaves "4711-abcdef", and the part before the hyphen gives
        // process 4711.
        const qint64 pid = rest.section(u'-', 0, 0).toLongLong(&isNumber);
        // Zero and negative numbers are skipped because kill would take them for process groups.
        // This process's own folders are skipped since another preview in it may be using them.
        if (!isNumber || pid <= 0 || pid == ::getpid() || entry.ownerId() != ::getuid())
            continue;
        // Signal 0 delivers nothing and only tests for the process. Just ESRCH proves it is gone;
        // EPERM, for one, means it runs under another user. If the number is in use again, the
        // folder stays for a later run.
        if (::kill(pid_t(pid), 0) == -1 && errno == ESRCH)
            QDir(entry.absoluteFilePath()).removeRecursively();
    }
}

} // namespace

QString phpMissingMessage(const QString &php)
{
    return u"Preview needs a PHP command-line interpreter, and \"%1\" was not found on PATH. "
           u"On Debian it comes with the package php-cli."_s.arg(php);
}

PagePreview::PagePreview(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options))
{
}

PagePreview::~PagePreview()
{
    // Ends the server while the members that the finished handler uses still exist.
    stop();
}

QString PagePreview::pageName()
{
    return u"index.php"_s;
}

QString PagePreview::folder() const
{
    return m_folder ? m_folder->path() : QString();
}

QString PagePreview::webRoot() const
{
    return m_folder ? QDir(m_folder->path()).filePath(webRootName) : QString();
}

bool PagePreview::isServing() const
{
    return m_server && m_server->state() == QProcess::Running;
}

qint64 PagePreview::serverProcessId() const
{
    return isServing() ? m_server->processId() : 0;
}

PreviewResult PagePreview::show(const Form &form)
{
    // The checks and the search for PHP come before anything is written, so a refused form leaves
    // the page shown earlier as it was.
    const QString problem = checkPreconditions(form.formName, form.elements);
    if (!problem.isEmpty())
        return {PreviewResult::Status::Refused, {}, problem};
    if (const QStringList broken = checkPageRules(form); !broken.isEmpty())
        return {PreviewResult::Status::Refused, {}, broken.join(u'\n')};
    const QString php = findPhp(m_options.php);
    if (php.isEmpty())
        return {PreviewResult::Status::PhpMissing, {}, phpMissingMessage(m_options.php)};

    if (!m_folder) {
        const QString reason = makeFolder();
        if (!reason.isEmpty())
            return {PreviewResult::Status::WriteFailed, {}, reason};
    }
    const QString page = QDir(webRoot()).filePath(pageName());
    // Written on every call, even with the server running: it reads the file for each request, so
    // a reload shows the new page.
    const RunResult run = runGeneration(form, page, m_options.programFolder);
    if (run.status == RunResult::Status::WriteFailed)
        return {PreviewResult::Status::WriteFailed, {}, run.message};
    if (run.status == RunResult::Status::CompanionMissing)
        return {PreviewResult::Status::CompanionMissing, {}, run.message};

    // A server that ended by itself since is noticed here, and replaced.
    if (m_server)
        m_server->waitForFinished(0);
    if (!isServing()) {
        PreviewResult started = startServer(php);
        if (!started.ok())
            return started;
    }
    return {PreviewResult::Status::Shown,
            QUrl(u"http://127.0.0.1:%1/%2"_s.arg(m_port).arg(pageName())),
            {}};
}

QString PagePreview::makeFolder()
{
    const QString base = m_options.baseFolder.isEmpty() ? QDir::tempPath() : m_options.baseFolder;
    // Runs only when a folder is about to be made, hence not on every show().
    removeAbandonedFolders(base);
    auto folder = std::make_unique<QTemporaryDir>(
        QDir(base).filePath(folderPrefix + QString::number(::getpid()) + u"-XXXXXX"_s));
    if (!folder->isValid())
        return u"Cannot create a folder for the preview in \"%1\". %2"_s.arg(base,
                                                                             folder->errorString());
    // QTemporaryDir makes it 0700 already; say so where it matters.
    if (::chmod(QFile::encodeName(folder->path()).constData(), S_IRWXU) != 0)
        return u"Cannot make the preview folder \"%1\" private. %2"_s.arg(
            folder->path(), QString::fromLocal8Bit(std::strerror(errno)));
    if (!QDir(folder->path()).mkdir(webRootName))
        return u"Cannot create the folder \"%1\" for the preview."_s.arg(
            QDir(folder->path()).filePath(webRootName));
    // Handed over only after every step succeeded. On an earlier return the local pointer removes
    // the folder, and the next show() begins afresh.
    m_folder = std::move(folder);
    return {};
}

PreviewResult PagePreview::startServer(const QString &php)
{
    // A restarted server keeps its address when it can, so that an open page reloads.
    quint16 port = m_port ? m_port : m_options.firstPort ? m_options.firstPort : freeLoopbackPort();
    if (port == 0)
        return {PreviewResult::Status::ServerFailed,
                {},
                u"The system gave no free port on 127.0.0.1 for the PHP server."_s};
    const quint16 first = port;
    // With first port 8000 and three attempts this tries 8000, 8001 and 8002. Past 65535 the
    // 16-bit port wraps to 0, which ends the loop.
    for (int attempt = 0; attempt < m_options.portAttempts && port != 0; ++attempt, ++port) {
        QString problem;
        // Above 0 the server answers, 0 means the port is taken and the next is worth trying, and
        // below 0 is a failure that another port would not cure.
        const int outcome = startOn(php, port, &problem);
        if (outcome > 0) {
            m_port = port;
            return {};
        }
        if (outcome < 0)
            return {PreviewResult::Status::ServerFailed, {}, problem};
    }
    return {PreviewResult::Status::ServerFailed,
            {},
            u"The PHP server found every port from %1 to %2 on 127.0.0.1 taken."_s.arg(first).arg(
                port - 1)};
}

int PagePreview::startOn(const QString &php, quint16 port, QString *problem)
{
    // Only one server exists at a time. Its output is cleared too, or an announcement from an
    // earlier start could be taken for this one's.
    stop();
    m_output.clear();
    const QString address = u"127.0.0.1:%1"_s.arg(port);
    auto server = std::make_unique<QProcess>();
    server->setProgram(php);
    // OPcache off: it would serve a page rewritten within two seconds of its last check as it
    // was before (opcache.enable_cli does not reach the built-in server).
    server->setArguments({u"-d"_s, u"opcache.enable=0"_s, u"-S"_s, address, u"-t"_s, webRoot()});
    server->setWorkingDirectory(webRoot());
    // PHP's server writes its messages to standard error; merged, they arrive where drainOutput
    // reads.
    server->setProcessChannelMode(QProcess::MergedChannels);
    server->setStandardInputFile(QProcess::nullDevice());
    // One process: worker processes would not die with their parent.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"PHP_CLI_SERVER_WORKERS"_s);
    server->setProcessEnvironment(environment);
    // Taken before the fork. If the parent dies before the child has asked for the death signal,
    // that signal never comes; the child then sees a different parent id and exits by itself.
    const pid_t parent = ::getpid();
    server->setChildProcessModifier([parent] {
        // A group of its own, which stop() ends as a whole, and death with its parent,
        // however the parent ends.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    });
    QProcess *process = server.get();
    // While starting, an end is reported through the return value and the problem text, so
    // serverEnded must stay silent.
    m_expectedEnd = true;
    connect(process, &QProcess::readyReadStandardOutput, this, &PagePreview::drainOutput);
    connect(process, &QProcess::finished, this, [this, process] {
        if (m_server.get() != process)
            return;
        drainOutput();
        if (!m_expectedEnd)
            emit serverEnded(m_output);
    });
    // Set before the start because drainOutput and the finished handler work through m_server.
    m_server = std::move(server);

    const QString command = u"%1 -S %2 -t %3"_s.arg(php, address, webRoot());
    process->start();
    if (!process->waitForStarted(m_options.startTimeout)) {
        *problem =
            u"The PHP server (%1) could not be started. %2"_s.arg(command, process->errorString());
        m_server.reset();
        return -1;
    }

    // The server announces its address once it listens on it (a server that cannot have the
    // port ends instead, saying so), and a connection confirms it answers. Nothing connects
    // before the announcement: it would reach whatever else holds the port.
    const QByteArray announcement = u"(http://%1) started"_s.arg(address).toUtf8();
    const QDeadlineTimer deadline(m_options.startTimeout);
    while (!deadline.hasExpired()) {
        drainOutput();
        if (process->state() != QProcess::Running)
            break;
        if (m_output.contains(announcement) && answersOn(port)) {
            // From here on, an end that stop() did not cause is reported.
            m_expectedEnd = false;
            return 1;
        }
        // Paces the loop at 10 ms and lets QProcess take in new output and a possible end without
        // an event loop.
        process->waitForReadyRead(10);
    }
    // Still running means the time ran out; otherwise the server ended by itself and its last
    // output gives the reason.
    if (process->state() == QProcess::Running) {
        stop();
        *problem = u"The PHP server (%1) did not answer within %2 seconds."_s.arg(command).arg(
            m_options.startTimeout / 1000.0);
        return -1;
    }
    process->waitForFinished(1000);
    drainOutput();
    const QString output = QString::fromUtf8(m_output).trimmed();
    // Read before the reset below, which deletes the process object.
    const int exitStatus = process->exitCode();
    m_server.reset();
    if (output.contains(u"Address already in use"_s))
        return 0;
    *problem =
        u"The PHP server (%1) did not start; it ended with exit status %2."_s.arg(command).arg(
            exitStatus);
    if (!output.isEmpty())
        *problem += u" Its output:\n"_s + output;
    return -1;
}

void PagePreview::drainOutput()
{
    if (!m_server)
        return;
    m_output += m_server->readAll();
    // Drops the oldest bytes, since the end of the output tells most about a failure: of 20,000
    // bytes the first 3,616 go.
    if (m_output.size() > outputLimit)
        m_output.remove(0, m_output.size() - outputLimit);
}

void PagePreview::stop()
{
    if (!m_server)
        return;
    // Set before any signal is sent, because waitForFinished can run the finished handler from
    // within this function.
    m_expectedEnd = true;
    if (m_server->state() != QProcess::NotRunning) {
        // The child made itself leader of its own group, so the negated id reaches that whole
        // group. An id of 0 or less never gets here while the process runs; terminate and kill
        // address the server itself as well.
        const pid_t pid = pid_t(m_server->processId());
        ::kill(-pid, SIGTERM);
        m_server->terminate();
        // Three seconds to end in order, then SIGKILL. The second wait collects the process before
        // the object is deleted.
        if (!m_server->waitForFinished(3000)) {
            ::kill(-pid, SIGKILL);
            m_server->kill();
            m_server->waitForFinished(3000);
        }
    }
    m_server.reset();
}

} // namespace tarvel
