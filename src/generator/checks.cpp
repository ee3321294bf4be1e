// The submission checks: for every element a banner, then the checks its required flag,
// kind and data type call for, each adding an error line to $_ERROR, and the conversion
// or escaping of the submitted value.

#include "sections.h"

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

// A check, then the escaping of the value for the later sections.
void writeCheckThenSlashes(Writer &out, const Template &check, const Values &values)
{
    out.write(check, values);
    out.write(slashes, values);
}

// The check and the conversion of a required element whose value must equal its default,
// or be true when it has none.
void writeValueCheck(Writer &out, const PreparedElements::Element &element,
                     const Template &checkWithoutDefault, const Values &values)
{
    if (element.hasDefault) {
        writeCheckThenSlashes(out, valueCheck, values);
    } else {
        out.write(checkWithoutDefault, values);
        out.write(booleanCast, values);
    }
}

void writeRequiredText(Writer &out, const PreparedElements::Element &element, const Values &values)
{
    switch (element.dataType) {
    case DataType::String:
        writeCheckThenSlashes(out, emptyCheck, values);
        break;
    case DataType::Integer:
        out.write(integerCheck, values);
        out.write(integerCast, values);
        break;
    case DataType::Float:
        out.write(floatCheck, values);
        out.write(floatCast, values);
        break;
    case DataType::Www:
        writeCheckThenSlashes(out, webCheck, values);
        break;
    case DataType::Email:
        writeCheckThenSlashes(out, emailCheck, values);
        break;
    case DataType::Phone:
        writeCheckThenSlashes(out, phoneCheck, values);
        break;
    case DataType::Boolean:
        writeValueCheck(out, element, trueCheck, values);
        break;
    case DataType::Ip:
        writeCheckThenSlashes(out, ipCheck, values);
        break;
    }
}

void writeRequired(Writer &out, const PreparedElements::Element &element, const Values &values)
{
    switch (element.kind) {
    case ElementKind::Text:
        writeRequiredText(out, element, values);
        break;
    case ElementKind::Password:
        out.write(passwordCheck, values);
        out.write(passwordSlashes, values);
        break;
    case ElementKind::TextArea:
        writeCheckThenSlashes(out, emptyCheck, values);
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
// In each switch, a kind or data type past the catalogue matches no case: the banner alone.
void writeOptional(Writer &out, const PreparedElements::Element &element, const Values &values)
{
    switch (element.dataType) {
    case DataType::Integer:
        out.write(integerCast, values);
        break;
    case DataType::Float:
        out.write(floatCast, values);
        break;
    case DataType::Boolean:
        out.write(element.hasDefault ? slashes : booleanCast, values);
        break;
    case DataType::String:
    case DataType::Www:
    case DataType::Email:
    case DataType::Phone:
    case DataType::Ip:
        out.write(slashes, values);
        break;
    }
}

} // namespace

void writeSubmissionChecks(Writer &out, const PreparedElements &elements)
{
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const PreparedElements::Element &element = elements.at(i);
        const Values values = elements.values(i);
        out.write(banner, values);
        if (element.required)
            writeRequired(out, element, values);
        else
            writeOptional(out, element, values);
    }
}

} // namespace tarvel::page
