/*
 * Reads a file into memory in pieces of up to 64 KiB, giving up once it exceeds the caller's
 * limit. The size check is a shortcut; the loop enforces the limit itself, also for a file that
 * grows meanwhile.
 */
#include "io/boundedread.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace tarvel {

BoundedRead readFileBounded(const QString &path, qint64 limit)
{
    BoundedRead result;
    if (QFileInfo(path).isDir()) {
        result.reason = qt_error_string(EISDIR);
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        result.reason = file.errorString();
        return result;
    }
    if (!file.isSequential() && file.size() > limit) {
        result.status = BoundedRead::Status::TooLarge;
        return result;
    }

    constexpr qint64 pieceSize = 64 * 1024;
    QByteArray data;
    // With a limit of 100 the first round asks for 101 bytes. If 100 come, the next asks for 1:
    // none means complete, one means too large.
    for (;;) {
        // One byte past the limit tells a file of exactly `limit` bytes from a larger one.
        const qint64 wanted = std::min(pieceSize, limit + 1 - data.size());
        const qsizetype done = data.size();
        data.resize(done + qsizetype(wanted));
        const qint64 got = file.read(data.data() + done, wanted);
        if (got < 0) {
            result.reason = file.errorString();
            return result;
        }
        data.resize(done + qsizetype(got));
        if (data.size() > limit) {
            result.status = BoundedRead::Status::TooLarge;
            return result;
        }
        // A short read is not the end; only a read of zero bytes is.
        if (got == 0)
            break;
    }
    result.status = BoundedRead::Status::Read;
    result.data = std::move(data);
    return result;
}

} // namespace tarvel
