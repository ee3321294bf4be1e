// The submission checks: for every element a banner, then the checks its required flag,
// kind and data type call for (their rows in catalogue.cpp), each adding an error line to
// $_ERROR, and the conversion or escaping of the submitted value.

#include "catalogue.h"
#include "sections.h"

namespace tarvel::page {

void writeSubmissionChecks(Writer &out, const ElementList &elements, const PageOptions &options)
{
    static const Template banner(R"(//-------- «caption:comment» -- > $_POST["«tag»"])");
    for (const FormElement &element : elements) {
        const Values values = elementValues(options.values, element);
        out.write(banner, values);
        const Checks checks = checksOf(element);
        for (const Template *lines : {checks.classicCheck, checks.classicConversion}) {
            if (lines)
                out.write(*lines, values);
        }
    }
}

} // namespace tarvel::page
