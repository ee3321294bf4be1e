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
    case TypeString:
        writeCheckThenSlashes(out, emptyCheck, values);
        break;
    case TypeInteger:
        out.write(integerCheck, values);
        out.write(integerCast, values);
        break;
    case TypeFloat:
        out.write(floatCheck, values);
        out.write(floatCast, values);
        break;
    case TypeWww:
        writeCheckThenSlashes(out, webCheck, values);
        break;
    case TypeEmail:
        writeCheckThenSlashes(out, emailCheck, values);
        break;
    case TypePhone:
        writeCheckThenSlashes(out, phoneCheck, values);
        break;
    case TypeBoolean:
        writeValueCheck(out, element, trueCheck, values);
        break;
    case TypeIp:
        writeCheckThenSlashes(out, ipCheck, values);
        break;
    default: // a data type outside the catalogue: the banner alone
        break;
    }
}

void writeRequired(Writer &out, const PreparedElements::Element &element, const Values &values)
{
    switch (element.kind) {
    case KindText:
        writeRequiredText(out, element, values);
        break;
    case KindPassword:
        out.write(passwordCheck, values);
        out.write(passwordSlashes, values);
        break;
    case KindTextArea:
        writeCheckThenSlashes(out, emptyCheck, values);
        break;
    case KindCheckbox:
        writeValueCheck(out, element, trueCheck, values);
        break;
    case KindRadio:
        writeValueCheck(out, element, radioTrueCheck, values);
        break;
    default: // a kind outside the catalogue: the banner alone
        break;
    }
}

// An element that is not required is converted by its data type alone, whatever its kind.
void writeOptional(Writer &out, const PreparedElements::Element &element, const Values &values)
{
    switch (element.dataType) {
    case TypeInteger:
        out.write(integerCast, values);
        break;
    case TypeFloat:
        out.write(floatCast, values);
        break;
    case TypeBoolean:
        out.write(element.hasDefault ? slashes : booleanCast, values);
        break;
    case TypeString:
    case TypeWww:
    case TypeEmail:
    case TypePhone:
    case TypeIp:
        out.write(slashes, values);
        break;
    default: // a data type outside the catalogue: the banner alone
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
