// The submission checks: for every element a banner, then the checks its required flag,
// kind and data type call for, each adding an error line to $_ERROR, and the conversion
// or escaping of the submitted value.

#include "sections.h"

#include <algorithm>
#include <iterator>

namespace tarvel::page {

namespace {

// clang-format off
const Template banner(R"(//-------- «caption:comment» -- > $_POST["«tag»"])");

const Template emptyCheck(R"(if($_POST["«tag»"]=="") $_ERROR.="\n Field «caption:message» incorrect.";)");
const Template slashes(R"($_POST["«tag»"]=addslashes($_POST["«tag»"]);)");
const Template integerCheck(R"(if(!is_numeric($_POST["«tag»"])||intval($_POST["«tag»"])<>$_POST["«tag»"]) $_ERROR.="\n Field «caption:message» incorrect.";)");
const Template integerCast(R"($_POST["«tag»"]=(integer)$_POST["«tag»"];)");
const Template floatCheck(R"(if(!is_numeric($_POST["«tag»"])) $_ERROR.="\n Field «caption:message» incorrect.";)");
const Template floatCast(R"($_POST["«tag»"]=(float)$_POST["«tag»"];)");
const Template webCheck(R"(if(!is_www($_POST["«tag»"],"r")) $_ERROR.="\n Field «caption:message» incorrect.";)");
const Template emailCheck(R"(if(!is_email($_POST["«tag»"]))$_ERROR.="\n Field «caption:message» incorrect.";)");
const Template phoneCheck(R"(if(!is_tel($_POST["«tag»"]))$_ERROR.="\n Field «caption:message» incorrect.";)");
const Template ipCheck(R"(if(!is_ip($_POST["«tag»"]))$_ERROR.="\n Field «caption:message» incorrect.";)");
const Template valueCheck(R"(if($_POST["«tag»"]!=«default:operand») $_ERROR.="\n Field «caption:message» incorrect.";)");
const Template trueCheck(R"(if($_POST["«tag»"]!=true) $_ERROR.="\n Field «caption:message» incorrect.";)");
const Template radioTrueCheck(R"(if($_POST["«tag»"]!=true) $_ERROR.="\n Field  «caption:message» incorrect.";)");
const Template booleanCast(R"($_POST["«tag»"]=(bool)$_POST["«tag»"];)");
const Template passwordCheck(R"(if($_POST["«tag»_A"]==""||$_POST["«tag»_A"]<>$_POST["«tag»_B"]) $_ERROR.="\n Field «caption:message»  incorrect.";)");
const Template passwordSlashes(R"($_POST["«tag»_A"]=addslashes($_POST["«tag»_A"]);)");
// clang-format on

// What a data type asks of a required text element: a check, then the conversion (or the
// escaping) of the value for the later sections. An element that is not required gets the
// conversion alone. A value checked against the default is, when the element has one,
// checked for equality with it and kept as text, escaped, required or not.
struct DataTypeChecks
{
    DataType dataType;
    const Template *check;      // for a required element
    const Template *conversion; // after the check, and alone for an optional element
    bool againstDefault = false;
};

const DataTypeChecks dataTypeChecks[] = {
    {DataType::String, &emptyCheck, &slashes},
    {DataType::Integer, &integerCheck, &integerCast},
    {DataType::Float, &floatCheck, &floatCast},
    {DataType::Www, &webCheck, &slashes},
    {DataType::Email, &emailCheck, &slashes},
    {DataType::Phone, &phoneCheck, &slashes},
    {DataType::Boolean, &trueCheck, &booleanCast, true},
    {DataType::Ip, &ipCheck, &slashes},
};
static_assert(std::size(dataTypeChecks) == std::size(dataTypeCatalogue));

// The row of a data type; none for a number past the catalogue, which gets no checks.
const DataTypeChecks *checksFor(DataType dataType)
{
    const auto index = std::size_t(dataType);
    if (index >= std::size(dataTypeChecks))
        return nullptr;
    Q_ASSERT(dataTypeChecks[index].dataType == dataType);
    return &dataTypeChecks[index];
}

// The checks of an element, in the order they are written: at most a check and the
// conversion (or escaping) of the value.
struct ElementChecks
{
    const Template *lines[2] = {nullptr, nullptr};
};

// A required element whose value must equal its default, or be true when it has none.
ElementChecks valueCheckFor(const FormElement &element, const Template &checkWithoutDefault)
{
    if (!element.defaultValue.isEmpty())
        return {{&valueCheck, &slashes}};
    return {{&checkWithoutDefault, &booleanCast}};
}

ElementChecks requiredChecks(const FormElement &element)
{
    // A kind past the catalogue matches no case: the banner alone.
    switch (element.kind) {
    case ElementKind::Text:
        if (const DataTypeChecks *checks = checksFor(element.dataType)) {
            if (checks->againstDefault)
                return valueCheckFor(element, *checks->check);
            return {{checks->check, checks->conversion}};
        }
        break;
    case ElementKind::Password:
        return {{&passwordCheck, &passwordSlashes}};
    case ElementKind::TextArea:
        return {{&emptyCheck, &slashes}};
    case ElementKind::Checkbox:
        return valueCheckFor(element, trueCheck);
    case ElementKind::Radio:
        return valueCheckFor(element, radioTrueCheck);
    }
    return {};
}

// An element that is not required is converted by its data type alone, whatever its kind.
ElementChecks optionalChecks(const FormElement &element)
{
    const DataTypeChecks *checks = checksFor(element.dataType);
    if (!checks)
        return {};
    if (checks->againstDefault && !element.defaultValue.isEmpty())
        return {{&slashes}};
    return {{checks->conversion}};
}

ElementChecks checksOf(const FormElement &element)
{
    return element.required ? requiredChecks(element) : optionalChecks(element);
}

} // namespace

bool slashesSubmittedValue(const FormElement &element)
{
    const ElementChecks checks = checksOf(element);
    return std::find(std::begin(checks.lines), std::end(checks.lines), &slashes) !=
           std::end(checks.lines);
}

void writeSubmissionChecks(Writer &out, const ElementList &elements, const PageOptions &options)
{
    for (const FormElement &element : elements) {
        const Values values = elementValues(options.values, element);
        out.write(banner, values);
        for (const Template *lines : checksOf(element).lines) {
            if (lines)
                out.write(*lines, values);
        }
    }
}

} // namespace tarvel::page
