#pragma once

#include <QByteArray>
#include <QString>

namespace tarvel {

// Replaces the file at `path` with `bytes` in one atomic step: on any failure the file
// keeps what it held before and no temporary file is left. Returns the system's reason
// for a failure, or an empty text.
//
// The write is unbuffered and every write's count is checked: a buffered QSaveFile whose
// write the system cuts short (a full disk, a file size limit) drops what it could not
// write and still commits the shortened file.
QString writeFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace tarvel
