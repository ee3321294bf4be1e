#pragma once

#include "document/form.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <functional>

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

// Builds the page script for a form, classic or modern by its page style. Pure: the same
// form gives the same bytes.
PageScript generatePage(const Form &form);

// Takes the page's bytes in order, in chunks of about a mebibyte; false stops the writing.
using PageSink = std::function<bool(QByteArrayView chunk)>;

// Writes the same bytes as generatePage to a sink as they are generated, without holding
// the whole page. False when the sink stopped the writing.
bool writePage(const Form &form, const PageSink &sink);

// Whether the settings select no alert mode, so that a classic page is built as "HTML text"
// (a modern page has no alert mode).
bool alertModeDefaults(const PageSettings &settings);

} // namespace tarvel
