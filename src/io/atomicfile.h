#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

namespace tarvel {

// Replaces the file at a path in one atomic step, with bytes written in pieces: on any
// failure the file keeps what it held before and no temporary file is left.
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
};

// Replaces the file at `path` with `bytes` as AtomicFileWriter does. Returns the system's
// reason for a failure, or an empty text.
QString writeFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace tarvel
