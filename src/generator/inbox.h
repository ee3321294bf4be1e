#pragma once

#include "document/form.h"

#include <QByteArray>
#include <QString>

namespace tarvel {


// Whether the first lines of a file are those of an inbox page Tarvel wrote.
bool isWrittenInbox(QByteArrayView firstBytes);

// The inbox page of a form's page named pageFile ("contact.php"): the form's storage plan
// with a caption for every column, and the password's hash; the work is function.php's.
QByteArray generateInbox(const Form &form, const QString &pageFile);

} // namespace tarvel
