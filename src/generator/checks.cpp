// The submission checks: for every element a banner, then the checks its required flag,
// kind and data type call for, each adding an error line to $_ERROR, and the conversion
// or escaping of the submitted value.

#include "sections.h"

#include <iterator>

namespace tarvel::page {

namespace {

// clang-format off
const Template banner(R"(//-------- «caption:comment» -- > $_POST["«tag»"])");

const Template emptyCheck(R"(if($_POST["«tag»"]=="") $_ERROR.="\n Field «caption:php» incorrect.";)");
const Template slashes(R"($_POST["«tag»"]=addslashes($_POST["«tag»"]);)");
const Template integerCheck(R"(if(!is_numeric($_POST["«tag»"])||intval($_POST["«tag»"])<>$_POST["«tag»"]) $_ERROR.="\n Field «caption:php» incorrect.";)");
const Template integerCast(R"($_POST["«tag»"]=(integer)$_POST["«tag»"];)");
const Template floatCheck(R"(if(!is_numeric($_POST["«tag»"])) $_ERROR.="\n Field «caption:php» incorrect.";)");
const Template floatCast(R"($_POST["«tag»"]=(float)$_POST["«tag»"];)");
const Template webCheck(R"(if(!is_www($_POST["«tag»"],"r")) $_ERROR.="\n Field «caption:php» incorrect.";)");
const Template emailCheck(R"(if(!is_email($_POST["«tag»"]))$_ERROR.="\n Field «caption:php» incorrect.";)");
const Template phoneCheck(R"(if(!is_tel($_POST["«tag»"]))$_ERROR.="\n Field «caption:php» incorrect.";)");
const Template ipCheck(R"(if(!is_ip($_POST["«tag»"]))$_ERROR.="\n Field «caption:php» incorrect.";)");
const Template valueCheck(R"(if($_POST["«tag»"]!=«default:operand») $_ERROR.="\n Field «caption:php» incorrect.";)");
const Template trueCheck(R"(if($_POST["«tag»"]!=true) $_ERROR.="\n Field «caption:php» incorrect.";)");
const Template radioTrueCheck(R"(if($_POST["«tag»"]!=true) $_ERROR.="\n Field  «caption:php» incorrect.";)");
const Template booleanCast(R"($_POST["«tag»"]=(bool)$_POST["«tag»"];)");
const Template passwordCheck(R"(if($_POST["«tag»_A"]==""||$_POST["«tag»_A"]<>$_POST["«tag»_B"]) $_ERROR.="\n Field «caption:php»  incorrect.";)");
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

// A required element whose value must equal its default, or be true when it has none.
void writeValueCheck(Writer &out, const FormElement &element, const Template &checkWithoutDefault,
                     const Values &values)
{
    if (!element.defaultValue.isEmpty()) {
        out.write(valueCheck, values);
        out.write(slashes, values);
    } else {
        out.write(checkWithoutDefault, values);
        out.write(booleanCast, values);
    }
}

void writeRequired(Writer &out, const FormElement &element, const Values &values)
{
    // A kind past the catalogue matches no case: the banner alone.
    switch (element.kind) {
    case ElementKind::Text:
        if (const DataTypeChecks *checks = checksFor(element.dataType)) {
            if (checks->againstDefault) {
                writeValueCheck(out, element, *checks->check, values);
            } else {
                out.write(*checks->check, values);
                out.write(*checks->conversion, values);
            }
        }
        break;
    case ElementKind::Password:
        out.write(passwordCheck, values);
        out.write(passwordSlashes, values);
        break;
    case ElementKind::TextArea:
        out.write(emptyCheck, values);
        out.write(slashes, values);
        break;
    case ElementKind::Checkbox:
        writeValueCheck(out, element, trueCheck, values);
        break;
    case ElementKind::Radio:
        writeValueCheck(out, element, radioTrueCheck, values);
        break;
    }
}

// An element that is not required is converted by its data type alone, whatever its kind.
void writeOptional(Writer &out, const FormElement &element, const Values &values)
{
    const DataTypeChecks *checks = checksFor(element.dataType);
    if (!checks)
        return;
    if (checks->againstDefault && !element.defaultValue.isEmpty())
        out.write(slashes, values);
    else
        out.write(*checks->conversion, values);
}

} // namespace

void writeSubmissionChecks(Writer &out, const ElementList &elements, const PageOptions &options)
{
    for (const FormElement &element : elements) {
        const Values values = elementValues(options.values, element);
        out.write(banner, values);
        if (element.required)
            writeRequired(out, element, values);
        else
            writeOptional(out, element, values);
    }
}

} // namespace tarvel::page
