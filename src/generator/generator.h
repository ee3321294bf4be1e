#pragma once

#include "document/form.h"

#include <QByteArray>
#include <QStringList>

namespace tarvel {

// A generated page script: its bytes as they go to the file (UTF-8, no BOM, every line
// followed by CR LF, the last one too).
struct PageScript
{
    QByteArray text;
    // The settings had no alert mode selected, and the page was built as "HTML text".
    bool alertModeDefaulted = false;
    // The number of lines in text.
    qsizetype lineCount = 0;

    // The lines without their CR LF, for inspection.
    QStringList lines() const;
};

// Builds the page script for a form. Pure: the same form gives the same bytes.
PageScript generatePage(const Form &form);

} // namespace tarvel
