// The form: a two-column table with one row per element, the buttons, and the closing lines
// of the page.

#include "sections.h"

namespace tarvel::page {

namespace {

// clang-format off
const Template rowOpening(R"(
   <tr>
    <td align="right">«caption»</td>
)");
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
const Template requiredMark("     <b class=error>!</b></td>");
const Template cellEnd("     </td>");
const Template rowEnd("  </tr>");
// clang-format on

void writeRow(Writer &out, const FormElement &element, const Values &values)
{
    const bool hasDefault = !element.defaultValue.isEmpty();
    // A value the checks escaped with addslashes is refilled without the backslashes.
    const bool slashed = slashesSubmittedValue(element);
    out.write(rowOpening, values);
    // A kind past the catalogue matches no case and has no input.
    switch (element.kind) {
    case ElementKind::Text:
        out.write(slashed ? typedTextInput : textInput, values);
        break;
    case ElementKind::Password:
        out.write(slashed ? typedPasswordInput : passwordInput, values);
        if (element.required)
            out.write(passwordConfirmation, values);
        break;
    case ElementKind::TextArea:
        out.write(slashed ? typedTextArea : textArea, values);
        break;
    case ElementKind::Checkbox:
        out.write(hasDefault ? checkboxWithValue : checkboxTrue, values);
        break;
    case ElementKind::Radio:
        out.write(hasDefault ? radioWithValue : radioTrue, values);
        break;
    }
    out.write(element.required ? requiredMark : cellEnd);
    out.write(rowEnd);
}

} // namespace

void writeFormMarkup(Writer &out, const ElementList &elements, const PageOptions &options)
{
    static const Template opening(R"(
 <form action="<?php echo $_PAGE["submit_url_path"];?>" method="post">
   <table border="0">
)");
    static const Template buttons(R"(
   <tr>
     <td></td><td><input type=Submit value=Submit name=Submit_form> <input type=Reset value=Reset> 
)");
    static const Template cancelToHomepage(
        R"(<input type="Button" value="Storno" onclick="javascript: document.location='<?php echo $_PAGE["storno_url_path"];?>'"> )");
    static const Template cancelClosesWindow(
        R"(<input type="Button" value="Storno" onclick="javascript: window.close();"> )");
    static const Template closing(R"(
</td></tr>
   </table>
 </form>
<?php }?>
<hr>
</div>
</body>
</html>
)");

    out.write(opening);
    for (const FormElement &element : elements)
        writeRow(out, element, elementValues(options.values, element));
    out.write(buttons);
    out.write(options.redirectAfterSubmit ? cancelToHomepage : cancelClosesWindow);
    out.write(closing);
}

} // namespace tarvel::page
