#include "io/atomicfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>
#ifdef __linux__
#include <fcntl.h>
#endif

using namespace Qt::StringLiterals;

namespace tarvel {

QString resolvedWriteTarget(const QString &path)
{
    QString current = path;
    // As many links as the system itself follows before it gives up (ELOOP).
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        const QString target = info.symLinkTarget(); // absolute, even for a dangling link
        if (target.isEmpty())
            return current;
        current = target;
    }
    return path;
}

AtomicFileWriter::AtomicFileWriter(const QString &path) : m_file(resolvedWriteTarget(path)) {}

bool AtomicFileWriter::fail(const QString &reason)
{
    m_reason = reason;
    m_failed = true;
    m_file.cancelWriting();
    return false;
}

bool AtomicFileWriter::open()
{
    m_replacing = ::stat(QFile::encodeName(m_file.fileName()).constData(), &m_replaced) == 0 &&
                  S_ISREG(m_replaced.st_mode);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_reason = m_file.errorString();
        m_failed = true;
        return false;
    }
    return true;
}

bool AtomicFileWriter::write(QByteArrayView bytes)
{
    if (m_failed)
        return false;
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = m_file.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return fail(m_file.error() != QFileDevice::NoError
                            ? m_file.errorString()
                            : u"The file could not be written in full."_s);
        done += written;
    }
#ifdef __linux__
    // Start writing the bytes to disk now, while the rest is made: the commit then waits
    // only for what is still on its way.
    ::sync_file_range(m_file.handle(), m_written, bytes.size(), SYNC_FILE_RANGE_WRITE);
#endif
    m_written += bytes.size();
    return true;
}

bool AtomicFileWriter::commit()
{
    if (m_failed)
        return false;
    if (m_replacing) {
        // The new file takes the replaced file's owner and group where this user may give
        // them (root: always; others: a group they belong to), then its mode: changing the
        // owner may clear the set-user-ID and set-group-ID bits.
        const int fd = m_file.handle();
        if (::fchown(fd, m_replaced.st_uid, m_replaced.st_gid) != 0 &&
            ::fchown(fd, uid_t(-1), m_replaced.st_gid) != 0) {
            // Not permitted: the new file keeps this user's group.
        }
        if (::fchmod(fd, m_replaced.st_mode & 07777) != 0)
            return fail(qt_error_string(errno));
    }
    if (!m_file.commit()) {
        m_reason = m_file.errorString();
        m_failed = true;
        return false;
    }
    return true;
}

QString writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    AtomicFileWriter file(path);
    if (file.open() && file.write(bytes))
        file.commit();
    return file.reason();
}

} // namespace tarvel
