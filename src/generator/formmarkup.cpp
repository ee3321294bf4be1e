// The form: a two-column table with one row per element (its input from the kind's row in
// catalogue.cpp), the buttons, and the closing lines of the page.

#include "catalogue.h"
#include "sections.h"

namespace tarvel::page {

namespace {

// clang-format off
const Template rowOpening(R"(
   <tr>
    <td align="right">«caption»</td>
)");
const Template requiredMark("     <b class=error>!</b></td>");
const Template cellEnd("     </td>");
const Template rowEnd("  </tr>");
// clang-format on

void writeRow(Writer &out, const FormElement &element, const Values &values)
{
    out.write(rowOpening, values);
    // A kind past the catalogue has no input.
    const Input input = classicInput(element);
    if (input.field)
        out.write(*input.field, values);
    if (input.confirmation)
        out.write(*input.confirmation, values);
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
