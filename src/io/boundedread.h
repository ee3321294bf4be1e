#pragma once

#include <QByteArray>
#include <QString>

namespace tarvel {

// What reading a file with a size limit gave.
struct BoundedRead
{
    enum class Status
    {
        Read,     // `data` holds the whole file
        TooLarge, // the file holds more than the limit; nothing of it is kept
        Failed,   // the system refused; `reason` says why
    };
    Status status = Status::Failed;
    QByteArray data;
    QString reason; // for Failed: the system's reason

    bool ok() const { return status == Status::Read; }
};

// Reads the whole file at `path`, but never more than `limit` bytes: a regular file larger
// than that is refused before any of it is read, and a source whose size is not known
// beforehand (a pipe, a device such as /dev/zero) is read in pieces until it ends or passes
// the limit. A folder fails with the system's reason for reading one.
BoundedRead readFileBounded(const QString &path, qint64 limit);

} // namespace tarvel
