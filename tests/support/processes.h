#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QThread>

#include <sys/types.h>

namespace tarvel::test {

// The fields of /proc/PID/stat after the command name: state, parent, ...; empty when the
// process does not exist.
inline QList<QByteArray> statFields(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = file.read(4096);
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ');
}

// The process exists and has not ended (a zombie has ended).
inline bool isRunning(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    return !fields.isEmpty() && fields.first() != "Z";
}

// The running processes whose parent is pid.
inline QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> children;
    const QStringList entries =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isNumber = false;
        const qint64 candidate = entry.toLongLong(&isNumber);
        if (!isNumber)
            continue;
        const QList<QByteArray> fields = statFields(candidate);
        if (fields.size() > 1 && fields.first() != "Z" && fields.at(1).toLongLong() == pid)
            children.append(candidate);
    }
    return children;
}

// The arguments a process was started with.
inline QStringList commandLine(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    for (const QByteArray &argument : file.read(65536).split('\0'))
        if (!argument.isEmpty())
            arguments.append(QString::fromLocal8Bit(argument));
    return arguments;
}

// What follows "-t" in a preview server's command line: the folder it serves.
inline QString servedFolder(qint64 pid)
{
    const QStringList arguments = commandLine(pid);
    const qsizetype at = arguments.indexOf(QStringLiteral("-t"));
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

// Waits up to timeoutMs for the process to end.
inline bool waitUntilGone(qint64 pid, int timeoutMs = 5000)
{
    for (int waited = 0; waited < timeoutMs && isRunning(pid); waited += 10)
        QThread::msleep(10);
    return !isRunning(pid);
}

} // namespace tarvel::test
