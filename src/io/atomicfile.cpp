#include "io/atomicfile.h"

using namespace Qt::StringLiterals;

namespace tarvel {

AtomicFileWriter::AtomicFileWriter(const QString &path) : m_file(path) {}

bool AtomicFileWriter::fail(const QString &reason)
{
    m_reason = reason;
    m_failed = true;
    m_file.cancelWriting();
    return false;
}

bool AtomicFileWriter::open()
{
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
    return true;
}

bool AtomicFileWriter::commit()
{
    if (m_failed)
        return false;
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
