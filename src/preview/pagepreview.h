#pragma once

#include "document/form.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QProcess;
class QTemporaryDir;

namespace tarvel {

// What a preview run came to.
struct PreviewResult
{
    enum class Status
    {
        Shown,            // the page is written and the server answers at url
        Refused,          // no form name or no elements: message is the precondition message
        PhpMissing,       // no PHP command-line interpreter was found
        WriteFailed,      // the folder or the page could not be written: the system's reason
        CompanionMissing, // function.php could not be placed beside the page
        ServerFailed,     // the server did not start: why, with its own output
    };
    Status status = Status::Shown;
    QUrl url;
    QString message;

    bool ok() const { return status == Status::Shown; }
};

// The page of a form running on PHP's development server on the loopback interface, for
// the author to try in a browser. The page (index.php) and function.php are written into a
// private folder (mode 0700) of this run; the server is a child process serving that folder
// on 127.0.0.1 only.
//
// The server ends with this object, and with the process that started it even when that
// process is killed (the server is asked to die with its parent). The folder is removed
// with this object; a folder left by a killed run is removed by the next preview that
// finds it.
class PagePreview : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        // Where the companion script is looked for (see findCompanionScript).
        QString programFolder;
        // The interpreter: a name looked up on PATH, or a path.
        QString php = QStringLiteral("php");
        // Where the private folder is made; empty: the system's temporary folder.
        QString baseFolder;
        // The first port tried; 0: one the system reports free. A port found taken when
        // the server starts is followed by the next one, up to portAttempts ports.
        quint16 firstPort = 0;
        int portAttempts = 20;
        // How long the server may take to answer, in milliseconds.
        int startTimeout = 10000;
    };

    explicit PagePreview(Options options, QObject *parent = nullptr);
    ~PagePreview() override;

    // Writes the page of the form into the folder, starts the server unless it runs, and
    // waits until it answers. A second call rewrites the page and keeps the server.
    PreviewResult show(const Form &form);

    // Stops the server, if it runs; the folder stays until this object ends.
    void stop();

    bool isServing() const;
    // The server's process id, or 0 when none runs.
    qint64 serverProcessId() const;
    // The port of the last server started, or 0.
    quint16 port() const { return m_port; }
    // The private folder, empty until the first show.
    QString folder() const;
    // The folder the server serves, holding only the page and function.php. It lies inside
    // the private folder, so that what a page keeps beside its own folder (the kept
    // submissions' data folder) stays private and goes with it.
    QString webRoot() const;
    // The end of what the server printed (at most 16 KiB).
    QByteArray serverOutput() const { return m_output; }

    // The page's name inside the folder.
    static QString pageName();

signals:
    // The server ended by itself (not through stop() or the end of this object).
    void serverEnded(const QByteArray &output);

private:
    QString makeFolder();
    PreviewResult startServer(const QString &php);
    // One start on one port: 1 the server answers, 0 the port was taken, -1 it failed.
    int startOn(const QString &php, quint16 port, QString *problem);
    void drainOutput();

    Options m_options;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QProcess> m_server;
    quint16 m_port = 0;
    QByteArray m_output;
    bool m_expectedEnd = false;
};

// The message for a missing PHP interpreter.
QString phpMissingMessage(const QString &php);

} // namespace tarvel
