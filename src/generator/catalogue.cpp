// The rows of the data types and kinds, and the templates they name: the classic and the
// modern checks, the conversions and the inputs. A section writes what the row of its
// element names; what is the same for every row stays with its section.

#include "catalogue.h"

#include <iterator>

namespace tarvel::page {

namespace {

namespace classicPage {
// clang-format off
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

const Template textInput(R"(    <td><input value="«echo tag»" name=«tag» type=Text>)");
const Template typedTextInput(R"(    <td><input value="«echo typed tag»" name=«tag» type=Text>)");
const Template passwordInput(R"(    <td><input value="«echo tag»" name=«tag»_A type=Password>)");
const Template typedPasswordInput(R"(    <td><input value="«echo typed tag»" name=«tag»_A type=Password>)");
const Template passwordConfirmation(R"(
     <b class=error>!</b></td>
    <tr>
     <td align="right">Confirm password</td><td><input value="«echo tag»" name=«tag»_B type=Password>
)");
const Template textArea(R"(     <td><textarea  cols="40" rows="4" name=«tag»>«echo tag»</textarea>)");
const Template typedTextArea(R"(     <td><textarea  cols="40" rows="4" name=«tag»>«echo typed tag»</textarea>)");
const Template checkboxWithValue(R"(     <td><input <?php if($_POST["«tag»"]=="«default:php»")echo " checked ";?>  value="«default:html»" name=«tag» type=Checkbox>)");
const Template checkboxTrue(R"(     <td><input <?php if($_POST["«tag»"]==true)echo " checked ";?> value="true" name=«tag» type=Checkbox>)");
const Template radioWithValue(R"(     <td><input <?php if($_POST["«tag»"]=="«default:php»")echo " checked ";?>  value="«default:html»" name=«tag» type=Radio>)");
const Template radioTrue(R"(     <td><input <?php if($_POST["«tag»"]==true)echo " checked ";?>  value="true" name=«tag» type=Radio>)");
// clang-format on
} // namespace classicPage

namespace modernPage {
// clang-format off
const Template emptyCheck(R"(        if ($submitted["«tag»"] == "") $errors["«id»"] = "«message:php»";)");
const Template integerCheck(R"(        if (!is_whole($submitted["«tag»"])) $errors["«id»"] = "«message:php»";)");
const Template floatCheck(R"(        if (!is_numeric($submitted["«tag»"])) $errors["«id»"] = "«message:php»";)");
const Template webCheck(R"(        if (!is_www($submitted["«tag»"], "r")) $errors["«id»"] = "«message:php»";)");
const Template emailCheck(R"(        if (!is_email($submitted["«tag»"])) $errors["«id»"] = "«message:php»";)");
const Template phoneCheck(R"(        if (!is_tel($submitted["«tag»"])) $errors["«id»"] = "«message:php»";)");
const Template ipCheck(R"(        if (!is_ip($submitted["«tag»"])) $errors["«id»"] = "«message:php»";)");
const Template valueCheck(R"(        if ($submitted["«tag»"] != «default:operand») $errors["«id»"] = "«message:php»";)");
const Template trueCheck(R"(        if ($submitted["«tag»"] != true) $errors["«id»"] = "«message:php»";)");
const Template passwordCheck(R"(        if ($submitted["«tag»_A"] == "" || $submitted["«tag»_A"] <> $submitted["«tag»_B"]) $errors["«id»"] = "«message:php»";)");
// A field that need not be filled in is checked against its data type once it is.
const Template optionalIntegerCheck(R"(        if ($submitted["«tag»"] !== "" && !is_whole($submitted["«tag»"])) $errors["«id»"] = "«message:php»";)");
const Template optionalFloatCheck(R"(        if ($submitted["«tag»"] !== "" && !is_numeric($submitted["«tag»"])) $errors["«id»"] = "«message:php»";)");
const Template optionalWebCheck(R"(        if ($submitted["«tag»"] !== "" && !is_www($submitted["«tag»"], "r")) $errors["«id»"] = "«message:php»";)");
const Template optionalEmailCheck(R"(        if ($submitted["«tag»"] !== "" && !is_email($submitted["«tag»"])) $errors["«id»"] = "«message:php»";)");
const Template optionalPhoneCheck(R"(        if ($submitted["«tag»"] !== "" && !is_tel($submitted["«tag»"])) $errors["«id»"] = "«message:php»";)");
const Template optionalIpCheck(R"(        if ($submitted["«tag»"] !== "" && !is_ip($submitted["«tag»"])) $errors["«id»"] = "«message:php»";)");

const Template textInput(R"(<input type="text" id="«id»" name="«tag»" value="<?php echo tarvel_html($shown["«tag»"] ?? ""); ?>" maxlength="«max length»"«required»<?php echo tarvel_invalid($errors, "«id»"); ?>>)");
const Template integerInput(R"(<input type="text" inputmode="numeric" id="«id»" name="«tag»" value="<?php echo tarvel_html($shown["«tag»"] ?? ""); ?>" maxlength="«max length»"«required»<?php echo tarvel_invalid($errors, "«id»"); ?>>)");
const Template floatInput(R"(<input type="text" inputmode="decimal" id="«id»" name="«tag»" value="<?php echo tarvel_html($shown["«tag»"] ?? ""); ?>" maxlength="«max length»"«required»<?php echo tarvel_invalid($errors, "«id»"); ?>>)");
// Web and e-mail addresses are text inputs with the keyboard of their kind: an input of
// type url or email may only hold a valid address, and a refused one is shown as typed.
const Template webInput(R"(<input type="text" inputmode="url" autocomplete="url" id="«id»" name="«tag»" value="<?php echo tarvel_html($shown["«tag»"] ?? ""); ?>" maxlength="«max length»"«required»<?php echo tarvel_invalid($errors, "«id»"); ?>>)");
const Template emailInput(R"(<input type="text" inputmode="email" autocomplete="email" id="«id»" name="«tag»" value="<?php echo tarvel_html($shown["«tag»"] ?? ""); ?>" maxlength="«max length»"«required»<?php echo tarvel_invalid($errors, "«id»"); ?>>)");
const Template phoneInput(R"(<input type="tel" autocomplete="tel" id="«id»" name="«tag»" value="<?php echo tarvel_html($shown["«tag»"] ?? ""); ?>" maxlength="«max length»"«required»<?php echo tarvel_invalid($errors, "«id»"); ?>>)");
// A password is never written back into the page.
const Template passwordInput(R"(<input type="password" autocomplete="new-password" id="«id»" name="«tag»_A" maxlength="«max length»"«required»<?php echo tarvel_invalid($errors, "«id»"); ?>>)");
const Template passwordConfirmation(R"(
<div class="field">
<label for="«id»-confirm">«confirm:html»«required mark»</label>
<div>
<input type="password" autocomplete="new-password" id="«id»-confirm" name="«tag»_B" maxlength="«max length»" required>
</div>
</div>
)");
// The line break after the opening tag is the one the HTML parser drops, so a value that
// begins with a line break keeps it.
const Template textArea(R"(
<textarea id="«id»" name="«tag»" rows="4" maxlength="«max length»"«required»<?php echo tarvel_invalid($errors, "«id»"); ?>>
<?php echo tarvel_html($shown["«tag»"] ?? ""); ?></textarea>
)");


const Template checkboxWithValue(R"(<input type="checkbox" id="«id»" name="«tag»" value="«default:html»"<?php echo tarvel_checked(($shown["«tag»"] ?? "") == "«default:php»"); ?>«required»<?php echo tarvel_invalid($errors, "«id»"); ?>>)");
const Template checkboxTrue(R"(<input type="checkbox" id="«id»" name="«tag»" value="true"<?php echo tarvel_checked(($shown["«tag»"] ?? "") == true); ?>«required»<?php echo tarvel_invalid($errors, "«id»"); ?>>)");
const Template radioWithValue(R"(<input type="radio" id="«id»" name="«tag»" value="«default:html»"<?php echo tarvel_checked(($shown["«tag»"] ?? "") == "«default:php»"); ?>«required»<?php echo tarvel_invalid($errors, "«id»"); ?>>)");
const Template radioTrue(R"(<input type="radio" id="«id»" name="«tag»" value="true"<?php echo tarvel_checked(($shown["«tag»"] ?? "") == true); ?>«required»<?php echo tarvel_invalid($errors, "«id»"); ?>>)");
// A date the visitor typed is shown again only as a date: an input of type date may hold
// nothing else. Its bounds are attributes; a browser enforces them, and so does the server.
const Template dateInput(R"(<input type="date" id="«id»" name="«tag»" value="<?php echo tarvel_html(tarvel_shown_date($shown["«tag»"] ?? "")); ?>"«bounds»«required»<?php echo tarvel_invalid($errors, "«id»"); ?>>)");
// clang-format on
} // namespace modernPage

// clang-format off
// The data types, in catalogue order: the checks of a required text line (classic check,
// classic conversion, modern check, the accepted value, whether checked against the
// default), then the modern text line and the modern check of a typed value that need not
// be filled in.
constexpr DataTypeRow dataTypeRows[] = {
    {DataType::String,  {&classicPage::emptyCheck,   &classicPage::slashes,     &modernPage::emptyCheck,   ColumnType::Text,    false, PageText::Empty},     &modernPage::textInput,    nullptr},
    {DataType::Integer, {&classicPage::integerCheck, &classicPage::integerCast, &modernPage::integerCheck, ColumnType::Integer, false, PageText::NotWhole},  &modernPage::integerInput, &modernPage::optionalIntegerCheck},
    {DataType::Float,   {&classicPage::floatCheck,   &classicPage::floatCast,   &modernPage::floatCheck,   ColumnType::Real,    false, PageText::NotNumber}, &modernPage::floatInput,   &modernPage::optionalFloatCheck},
    {DataType::Www,     {&classicPage::webCheck,     &classicPage::slashes,     &modernPage::webCheck,     ColumnType::Text,    false, PageText::NotWww},    &modernPage::webInput,     &modernPage::optionalWebCheck},
    {DataType::Email,   {&classicPage::emailCheck,   &classicPage::slashes,     &modernPage::emailCheck,   ColumnType::Text,    false, PageText::NotEmail},  &modernPage::emailInput,   &modernPage::optionalEmailCheck},
    {DataType::Phone,   {&classicPage::phoneCheck,   &classicPage::slashes,     &modernPage::phoneCheck,   ColumnType::Text,    false, PageText::NotPhone},  &modernPage::phoneInput,   &modernPage::optionalPhoneCheck},
    // A yes/no text line must hold a true value: left empty, it is not filled in.
    {DataType::Boolean, {&classicPage::trueCheck,    &classicPage::booleanCast, &modernPage::trueCheck,    ColumnType::Boolean, true,  PageText::Empty},     &modernPage::textInput,    nullptr},
    {DataType::Ip,      {&classicPage::ipCheck,      &classicPage::slashes,     &modernPage::ipCheck,      ColumnType::Text,    false, PageText::NotIp},     &modernPage::textInput,    &modernPage::optionalIpCheck},
};

// A text area is checked as a string; a box or radio button must be ticked, or hold its
// default. The classic radio button's error line has two blanks before the caption.
constexpr Checks passwordChecks{&classicPage::passwordCheck, &classicPage::passwordSlashes, &modernPage::passwordCheck, ColumnType::Password, false, PageText::PasswordsDiffer};
// Their error text is set by checksOf, whatever the row.
constexpr Checks checkboxChecks{&classicPage::trueCheck, &classicPage::booleanCast, &modernPage::trueCheck, ColumnType::Boolean, true};
constexpr Checks radioChecks{&classicPage::radioTrueCheck, &classicPage::booleanCast, &modernPage::trueCheck, ColumnType::Boolean, true};
// An upload is checked by lines of its own (writeUploadCheck, modernupload.cpp), required or
// not, and accepted as the description of its file.
constexpr Checks uploadChecks{nullptr, nullptr, nullptr, ColumnType::File};
// The modern style's own kinds are checked by writeKindChecks (modernscript.cpp): these
// give their values' types alone.
constexpr Checks selectChecks{nullptr, nullptr, nullptr, ColumnType::Text};
constexpr Checks choicesChecks{nullptr, nullptr, nullptr, ColumnType::List};
constexpr Checks dateChecks{nullptr, nullptr, nullptr, ColumnType::Date};

// The kinds, in catalogue order: the checks of a required element, whether it is secret,
// then the classic and the modern inputs (plain, typed, with the default, confirmation).
constexpr KindRow kindRows[] = {
    {ElementKind::Text, nullptr, false,
     {&classicPage::textInput, &classicPage::typedTextInput},
     {}},
    {ElementKind::Password, &passwordChecks, true,
     {&classicPage::passwordInput, &classicPage::typedPasswordInput, nullptr, &classicPage::passwordConfirmation},
     {&modernPage::passwordInput, nullptr, nullptr, &modernPage::passwordConfirmation}},
    {ElementKind::TextArea, &dataTypeRows[std::size_t(DataType::String)].checks, false,
     {&classicPage::textArea, &classicPage::typedTextArea},
     {&modernPage::textArea}},
    {ElementKind::Checkbox, &checkboxChecks, false,
     {&classicPage::checkboxTrue, nullptr, &classicPage::checkboxWithValue},
     {&modernPage::checkboxTrue, nullptr, &modernPage::checkboxWithValue}},
    {ElementKind::Radio, &radioChecks, false,
     {&classicPage::radioTrue, nullptr, &classicPage::radioWithValue},
     {&modernPage::radioTrue, nullptr, &modernPage::radioWithValue}},
    // The modern style's own kinds; the classic style refuses them (checkPageRules).
    // A Select's and a Choices' inputs list their options: modernmarkup.cpp writes them.
    {ElementKind::Select, &selectChecks, false, {}, {}, true},
    {ElementKind::Choices, &choicesChecks, false, {}, {}, true},
    {ElementKind::Date, &dateChecks, false, {}, {&modernPage::dateInput}, true},
    // An upload is checked by writeUploadCheck, required or not, whatever its data type.
    {ElementKind::File, &uploadChecks, false, {}, {}, true},
};
// clang-format on

// Each catalogue entry of the model has its row, at its own position.
template <typename Row, std::size_t N, typename Entry, std::size_t M>
constexpr bool inCatalogueOrder(const Row (&rows)[N], const Entry (&entries)[M], auto key)
{
    if (N != M)
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (std::size_t(key(rows[i])) != i || std::size_t(key(entries[i])) != i)
            return false;
    }
    return true;
}
static_assert(inCatalogueOrder(dataTypeRows, dataTypeCatalogue,
                               [](const auto &row) { return row.dataType; }));
static_assert(inCatalogueOrder(kindRows, elementKindCatalogue,
                               [](const auto &row) { return row.kind; }));

// The checks of a value that must equal the element's default: it stays text, escaped.
const Checks requiredDefault{&classicPage::valueCheck, &classicPage::slashes,
                             &modernPage::valueCheck, ColumnType::Text, false,
                             PageText::NotDefault};
const Checks optionalDefault{nullptr, &classicPage::slashes, nullptr, ColumnType::Text};

const Template *inputOf(const Inputs &inputs, const FormElement &element, bool slashed)
{
    if (inputs.withDefault && !element.defaultValue.isEmpty())
        return inputs.withDefault;
    if (inputs.typed && slashed)
        return inputs.typed;
    return inputs.plain;
}

} // namespace

const DataTypeRow *rowOf(DataType dataType)
{
    const auto index = std::size_t(dataType);
    return index < std::size(dataTypeRows) ? &dataTypeRows[index] : nullptr;
}

const KindRow *rowOf(ElementKind kind)
{
    const auto index = std::size_t(kind);
    return index < std::size(kindRows) ? &kindRows[index] : nullptr;
}

Checks checksOf(ElementKind kind, DataType dataType, bool required, bool hasDefault)
{
    const KindRow *kindRow = rowOf(kind);
    const DataTypeRow *typeRow = rowOf(dataType);
    Checks checks; // none, for a number past a catalogue
    if (kindRow && kindRow->checkedByKind) {
        return *kindRow->checks; // a default is a value shown first, not one to check against
    } else if (!required) {
        // Converted by its data type alone, whatever its kind. The modern page checks a text
        // line against its data type once it is filled in, as it checks a required one (the
        // other kinds are checked by their kind when required, not by the data type).
        if (typeRow) {
            checks = typeRow->checks;
            checks.classicCheck = nullptr;
            checks.modernCheck = kind == ElementKind::Text ? typeRow->modernOptionalCheck : nullptr;
        }
    } else if (kindRow && kindRow->checks) {
        checks = *kindRow->checks;
    } else if (kindRow && typeRow) {
        checks = typeRow->checks;
    }
    if (checks.againstDefault && hasDefault)
        checks = required ? requiredDefault : optionalDefault;
    // A box or radio button with a default holds it only when ticked.
    if (kind == ElementKind::Checkbox || kind == ElementKind::Radio)
        checks.text = PageText::NotTicked;
    if (kindRow && kindRow->secret)
        checks.value = ColumnType::Password;
    return checks;
}

Checks checksOf(const FormElement &element)
{
    return checksOf(element.kind, element.dataType, element.required,
                    !element.defaultValue.isEmpty());
}

bool slashesSubmittedValue(const FormElement &element)
{
    return checksOf(element).classicConversion == &classicPage::slashes;
}

Input classicInput(const FormElement &element)
{
    const KindRow *row = rowOf(element.kind);
    if (!row)
        return {};
    return {inputOf(row->classic, element, slashesSubmittedValue(element)),
            element.required ? row->classic.confirmation : nullptr};
}

Input modernInput(const FormElement &element)
{
    const KindRow *row = rowOf(element.kind);
    if (!row)
        return {};
    const Template *field = inputOf(row->modern, element, false);
    if (!field) {
        const DataTypeRow *typeRow = rowOf(element.dataType);
        // A data type past the catalogue: a plain text line.
        field = typeRow ? typeRow->modernInput : dataTypeRows[0].modernInput;
    }
    return {field, element.required ? row->modern.confirmation : nullptr};
}

} // namespace tarvel::page
