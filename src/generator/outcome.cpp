// What a submission leads to: the listing of the accepted values with the timer that leaves
// the page, or the collected error lines; then the default values of empty fields.

#include "sections.h"

namespace tarvel::page {

namespace {

// The password listing prints a mask of one asterisk per character. Counting the bytes that
// are not UTF-8 continuation bytes counts the characters without needing the mbstring
// extension, and never fails on input that is not valid UTF-8. The check of a required
// password has escaped it with addslashes by then; the mask counts it as typed.
// clang-format off
const Template passwordListedAsHtml(R"(echo str_repeat("*",preg_match_all('/[^\x80-\xBF]/',$_POST["«tag»_A"] ?? ""))."<br>";)");
const Template passwordListedForAlert(R"($_VALIDATION.=str_repeat("*",preg_match_all('/[^\x80-\xBF]/',$_POST["«tag»_A"] ?? ""))."\n";)");
const Template checkedPasswordListedAsHtml(R"(echo str_repeat("*",preg_match_all('/[^\x80-\xBF]/',stripslashes($_POST["«tag»_A"] ?? "")))."<br>";)");
const Template checkedPasswordListedForAlert(R"($_VALIDATION.=str_repeat("*",preg_match_all('/[^\x80-\xBF]/',stripslashes($_POST["«tag»_A"] ?? "")))."\n";)");
const Template valueListedAsHtml(R"(echo htmlspecialchars($_POST["«tag»"] ?? "")."\n";)");
const Template valueListedForAlert(R"($_VALIDATION.=$_POST["«tag»"]."\n";)");
// clang-format on

// How the listing shows an element's value: a password masked, every other kind (also one
// past the catalogue) as it stands.
const Template &listingOf(const FormElement &element, bool alert)
{
    switch (element.kind) {
    case ElementKind::Password:
        if (element.required)
            return alert ? checkedPasswordListedForAlert : checkedPasswordListedAsHtml;
        return alert ? passwordListedForAlert : passwordListedAsHtml;
    case ElementKind::Text:
    case ElementKind::TextArea:
    case ElementKind::Checkbox:
    case ElementKind::Radio:
    case ElementKind::Select: // the modern style's own kinds, which the classic one refuses
    case ElementKind::Choices:
    case ElementKind::Date:
    case ElementKind::File:
        break;
    }
    return alert ? valueListedForAlert : valueListedAsHtml;
}

} // namespace

void writeSuccessSection(Writer &out, const ElementList &elements, const PageOptions &options)
{
    static const Template opening(R"(
if($_ERROR==""){
//=========== Data validation is correct ===================
 
)");
    static const Template alertOpening(R"($_VALIDATION="";)");
    static const Template alertShown(R"(show_alert(str_replace("\n",'\n',$_VALIDATION));)");
    static const Template formHidden(R"(
$_VISIBLE_FORM=false;
 
)");
    static const Template redirectTimer(R"(
echo '<script type="text/javascript" language="JavaScript">
<!--
setTimeout("document.location=\''.$_PAGE["storno_url_path"].'\'",3000);
--> 
</script>
<input type="Button" value=" OK " onclick="javascript: document.location=\''.$_PAGE["storno_url_path"].'\'">';
)");
    static const Template closeTimer(R"(
echo '<script type="text/javascript" language="JavaScript">
<!--
setTimeout("window.close();",3000);
--> 
</script>
<input type="Button" value=" OK " onclick="javascript: window.close();">';
)");
    static const Template closing("//==================================================");

    out.write(opening);
    if (options.javascriptAlerts)
        out.write(alertOpening);
    for (const FormElement &element : elements) {
        out.write(listingOf(element, options.javascriptAlerts),
                  elementValues(options.values, element));
    }
    if (options.javascriptAlerts)
        out.write(alertShown);
    out.write(formHidden);
    out.write(options.redirectAfterSubmit ? redirectTimer : closeTimer);
    out.write(closing);
}

void writeFailureSection(Writer &out, const PageOptions &options)
{
    static const Template opening(R"(
}else{
//=========== Validation is incorrect =====================
)");
    static const Template errorsAsHtml(R"(echo "<b class=error>".nl2br($_ERROR)."</b>"; })");
    static const Template errorsAlerted(R"(show_alert(str_replace("\n",'\n',$_ERROR)); })");
    static const Template closing(R"(
//==================================================
}
)");
    out.write(opening);
    out.write(options.javascriptAlerts ? errorsAlerted : errorsAsHtml);
    out.write(closing);
}

void writeDefaultValues(Writer &out, const ElementList &elements, const PageOptions &options)
{
    static const Template opening(R"(
if($_VISIBLE_FORM==true){
//=========== Default variable setup  =====================
)");
    // A default fills an empty field only before the form was submitted: a box the visitor
    // unticked, or a text they cleared, stays so when the form comes back with errors.
    static const Template defaultSet(
        R"(if(!isset($_POST["Submit_form"])&&!$_POST["«tag»"])$_POST["«tag»"]='«default:single»';)");
    static const Template noDefault(R"($_POST["«tag»"];)");
    static const Template closing(R"(
//==================================================
?>
)");
    out.write(opening);
    for (const FormElement &element : elements)
        out.write(element.defaultValue.isEmpty() ? noDefault : defaultSet,
                  elementValues(options.values, element));
    out.write(closing);
}

} // namespace tarvel::page
