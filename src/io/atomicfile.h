#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include <sys/stat.h>

namespace tarvel {

// Replaces the file at a path in one atomic step, with bytes written in pieces: on any
// failure the file keeps what it held before and no temporary file is left.
//
// A file that is replaced keeps its mode (all of its permission bits) and its owner and
// group, as far as the user may set them: the group of a page the web server reads stays
// the web server's. A symbolic link at the path is followed and its target replaced.
//
// The write is unbuffered and every write's count is checked: a buffered QSaveFile whose
// write the system cuts short (a full disk, a file size limit) drops what it could not
// write and still commits the shortened file.
class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const QString &path);

    // Each returns false on a failure, after which reason() tells the system's reason and
    // nothing more is written.
    bool open();
    bool write(QByteArrayView bytes);
    // Puts the written bytes in place of the file (synced to disk).
    bool commit();

    const QString &reason() const { return m_reason; }

private:
    bool fail(const QString &reason);

    QSaveFile m_file;
    QString m_reason;
    bool m_failed = false;
    bool m_replacing = false;
    struct stat m_replaced
    {
    };
    qint64 m_written = 0;
};

// Replaces the file at `path` with `bytes` as AtomicFileWriter does. Returns the system's
// reason for a failure, or an empty text.
QString writeFileAtomically(const QString &path, const QByteArray &bytes);

// The path a write to `path` lands on: a symbolic link followed to its last target (also
// when that target does not exist yet), anything else as it stands. A link that loops
// stays as it stands, and the write then fails with the system's reason.
QString resolvedWriteTarget(const QString &path);

} // namespace tarvel
