#pragma once

// The sections of a page script, in the order the page is written. Each appends its lines.

#include "pagetemplate.h"

#include "model/formelement.h"

namespace tarvel::page {

// The page-wide options as the sections use them.
struct PageOptions
{
    bool useCss = true;
    bool javascriptAlerts = false;   // alert mode 1; every other mode writes HTML text
    bool redirectAfterSubmit = true; // after-submit mode 0; every other mode closes the window
    Values values;                   // the page values: form name, colour, font, size, ...
};

void writeSetupBlock(Writer &out, const PageOptions &options);
void writePageHead(Writer &out, const PageOptions &options);
void writeBodyOpening(Writer &out, const PageOptions &options);
void writeScriptOpening(Writer &out);
void writeSubmissionChecks(Writer &out, const ElementList &elements, const PageOptions &options);
void writeSuccessSection(Writer &out, const ElementList &elements, const PageOptions &options);
void writeFailureSection(Writer &out, const PageOptions &options);
void writeDefaultValues(Writer &out, const ElementList &elements, const PageOptions &options);
void writeFormMarkup(Writer &out, const ElementList &elements, const PageOptions &options);

} // namespace tarvel::page
