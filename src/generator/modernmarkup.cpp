// The HTML document of the modern page: the head with its style block, the thank-you view,
// the summary of what was refused, the fields (their inputs from the rows in catalogue.cpp),
// and the end of the form.

#include "catalogue.h"
#include "modern.h"

namespace tarvel::page::modern {

namespace {

// clang-format off
const Template fieldOpening(R"(
<div class="field">
<label for="«id»">«caption:html»«required mark»</label>
<div>
<?php tarvel_error($errors, "«id»"); ?>
)");
const Template fieldEnd(R"(
</div>
</div>
)");
const Template choiceOpening(R"(
<?php tarvel_error($errors, "«id»"); ?>
<div class="choice">
)");
const Template choiceEnd(R"(
<label for="«id»">«caption:html»«required mark»</label>
</div>
)");
const Template groupOpening(R"(
<fieldset>
<legend>«legend:html»</legend>
)");
const Template groupEnd("</fieldset>");

// A Select: a labelled drop-down list whose first entry, with an empty value, stands for no
// choice (HTML wants it of a required list, and a list that need not be chosen from offers
// it as its way back). An option sends its own text.
const Template selectOpening(R"(
<div class="field">
<label for="«id»">«caption:html»«required mark»</label>
<div>
<?php tarvel_error($errors, "«id»"); ?>
<select id="«id»" name="«tag»"«required»<?php echo tarvel_invalid($errors, "«id»"); ?>>
<option value="">«text chooseOne:html»</option>
)");
const Template selectOption(R"(<option value="«choice:html»"<?php echo tarvel_selected(($shown["«tag»"] ?? "") === "«choice:php»"); ?>>«choice:html»</option>)");
const Template selectEnd(R"(
</select>
</div>
</div>
)");
// Choices: a group of check boxes captioned by the element, each sending its option's text
// under TAG[]. A required group needs a box ticked, which no attribute of a box can say:
// the server checks it.
const Template choicesOpening(R"(
<fieldset>
<legend>«caption:html»«required mark»</legend>
<?php tarvel_error($errors, "«id»"); ?>
)");
const Template choicesBox(R"(
<div class="choice">
<input type="checkbox" id="«box id»" name="«tag»[]" value="«choice:html»"<?php echo tarvel_checked(tarvel_ticked($shown["«tag»"] ?? null, "«choice:php»")); ?><?php echo tarvel_invalid($errors, "«id»"); ?>>
<label for="«box id»">«choice:html»</label>
</div>
)");

// An element of a kind past the catalogue has no input: its caption stands alone.
const Template captionOnly(R"(<p class="field">«caption:html»</p>)");
// clang-format on

// A text input, password or text area with its label, its error text and, for a required
// password, its confirmation.
void writeLabelledField(Writer &out, const ModernElements &elements, qsizetype i,
                        const Values &values)
{
    const Input input = modernInput(elements.at(i));
    out.write(fieldOpening, values);
    out.write(*input.field, values);
    out.write(fieldEnd);
    if (input.confirmation) {
        Values confirmation = values;
        const QString label = elements.confirm(i);
        confirmation[std::size_t(Value::Confirm)] = label;
        out.write(*input.confirmation, confirmation);
    }
}

// A check box or radio button: its error text, the box, then its label.
void writeChoice(Writer &out, const FormElement &element, const Values &values)
{
    out.write(choiceOpening, values);
    out.write(*modernInput(element).field, values);
    out.write(choiceEnd, values);
}

void writeSelect(Writer &out, const FormElement &element, Values values)
{
    out.write(selectOpening, values);
    for (const QString &option : element.own().options) {
        values[std::size_t(Value::Choice)] = option;
        out.write(selectOption, values);
    }
    out.write(selectEnd);
}

// The first box has the element's id, where the error summary leads; the next ones add
// -2, -3, ... (no other element has a Choices' tag, so no id repeats another).
void writeChoices(Writer &out, const FormElement &element, Values values)
{
    out.write(choicesOpening, values);
    const QString id = values[std::size_t(Value::Id)].toString();
    QString boxId;
    for (qsizetype i = 0; i < element.own().options.size(); ++i) {
        boxId = i == 0 ? id : id + u'-' + QString::number(i + 1);
        values[std::size_t(Value::BoxId)] = boxId;
        values[std::size_t(Value::Choice)] = element.own().options.at(i);
        out.write(choicesBox, values);
    }
    out.write(groupEnd);
}

void writeElement(Writer &out, const ModernElements &elements, qsizetype i)
{
    const FormElement &element = elements.at(i);
    const ModernElements::Element &layout = elements.layout(i);
    const Values values = elements.values(i);
    switch (element.kind) {
    case ElementKind::Text:
    case ElementKind::Password:
    case ElementKind::TextArea:
    case ElementKind::Date:
        writeLabelledField(out, elements, i, values);
        return;
    case ElementKind::File:
        writeUploadField(out, elements, i, values);
        return;
    case ElementKind::Select:
        writeSelect(out, element, values);
        return;
    case ElementKind::Choices:
        writeChoices(out, element, values);
        return;
    case ElementKind::Checkbox:
        writeChoice(out, element, values);
        return;
    case ElementKind::Radio:
        if (layout.inGroupOfOthers)
            return; // written with the first radio button of its group
        if (layout.groupMembers.empty()) {
            writeChoice(out, element, values);
            return;
        }
        out.write(groupOpening, values);
        for (const qsizetype member : layout.groupMembers)
            writeChoice(out, elements.at(member), elements.values(member));
        out.write(groupEnd);
        return;
    }
    out.write(captionOnly, values);
}

} // namespace

void writeDocumentHead(Writer &out, const ModernOptions &options)
{
    static const Template head(R"(
<!DOCTYPE html>
<html lang="«language:html»">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title><?php echo tarvel_html($thanks !== null ? "«text thankYouTitle:php»" : ($errors || $refusal !== "" ? "«text errorTitle:php»" : "")); ?>«form name:html»</title>
<style nonce="<?php echo $nonce; ?>">
:root { color-scheme: light; }
)");
    // The author's font, or the browser's own without the CSS switch.
    static const Template styledBody(
        R"(body { margin: 0; background: «background»; color: «ink»; font-family: "«font:css»", sans-serif; font-size: «font size»; line-height: 1.5; })");
    static const Template plainBody(
        R"(body { margin: 0; background: «background»; color: «ink»; font-family: sans-serif; font-size: «font size»; line-height: 1.5; })");
    static const Template rest(R"(
main { box-sizing: border-box; max-width: 48rem; margin: «margin»; padding: 1rem; }
h1 { font-size: 1.75em; margin: 0 0 1rem; }
h2 { font-size: 1.25em; margin: 0 0 0.5rem; }
a { color: «ink»; text-decoration: underline; }
.field, fieldset { margin: 0 0 1rem; }
fieldset { border: 0; padding: 0; min-width: 0; }
label, legend { font-weight: bold; }
legend { padding: 0; margin: 0 0 0.25rem; }
.field > label { display: block; margin: 0 0 0.25rem; }
.choice { display: flex; gap: 0.5rem; align-items: center; margin: 0 0 0.5rem; }
.choice label, .required { font-weight: normal; }
input[type=text], input[type=url], input[type=email], input[type=tel], input[type=password], textarea { box-sizing: border-box; width: 100%; max-width: 30rem; margin: 0; padding: 0.375rem 0.5rem; font: inherit; font-size: max(1em, 1rem); color: #000000; background: #ffffff; border: 2px solid «ink»; border-radius: 0; }
select, input[type=date] { box-sizing: border-box; max-width: 30rem; margin: 0; padding: 0.375rem 0.5rem; font: inherit; font-size: max(1em, 1rem); color: #000000; background: #ffffff; border: 2px solid «ink»; border-radius: 0; }
input[type=checkbox], input[type=radio] { flex: none; width: 1.5rem; height: 1.5rem; margin: 0; accent-color: #000000; }
[aria-invalid=true] { border-width: 4px; }
.error { margin: 0 0 0.25rem; font-weight: bold; }
.problem { margin: 0 0 1.5rem; padding: 1rem; border: 4px solid «ink»; }
.problem ul { margin: 0; padding-left: 1.25rem; }
.problem li { margin: 0.25rem 0; }
.problem a, .actions a, .continue a { display: inline-block; min-height: 24px; padding: 0.25rem 0; }
dt { font-weight: bold; }
dd { margin: 0 0 0.5rem; overflow-wrap: anywhere; white-space: pre-wrap; }
.actions { display: flex; flex-wrap: wrap; gap: 1rem; align-items: center; }
button { padding: 0.5rem 1.25rem; font: inherit; font-size: max(1em, 1rem); font-weight: bold; color: «background»; background: «ink»; border: 2px solid «ink»; cursor: pointer; }
:focus-visible, .problem:focus { outline: 3px solid «ink»; outline-offset: 2px; }
.hp { display: none; }
@media (min-width: 600px) {
  .field, fieldset { display: grid; grid-template-columns: 12rem minmax(0, 1fr); column-gap: 1rem; }
  .field > label { margin: 0.375rem 0 0; }
  fieldset > legend { float: left; }
  fieldset > * { grid-column: 2; }
  .choice, .actions, form > .error { margin-left: 13rem; }
  fieldset .choice, fieldset .error { margin-left: 0; }
}
</style>
</head>
<body>
<main>
<h1>«form name:html»</h1>
)");
    out.write(head, options.values);
    out.write(options.useCss ? styledBody : plainBody, options.values);
    out.write(rest, options.values);
}

void writeThanksView(Writer &out, const ModernOptions &options)
{
    static const Template opening(R"(
<?php if ($thanks !== null) { ?>
<h2>«text thankYou:html»</h2>
<p>«text received:html»</p>
<dl>
<?php foreach ($thanks as $entry) { ?>
<dt><?php echo tarvel_html($entry[0]); ?></dt>
<dd><?php echo tarvel_html(is_bool($entry[1]) ? ($entry[1] ? "«text yes:php»" : "«text no:php»") : $entry[1]); ?></dd>
<?php } ?>
</dl>
)");
    static const Template continueLink(
        R"(<p class="continue"><a href="<?php echo tarvel_html(tarvel_page_link($_PAGE["cancel_url"])); ?>">«text continue:html»</a></p>)");
    static const Template closing(R"(<?php } else { ?>)");
    out.write(opening);
    if (options.redirectAfterSubmit)
        out.write(continueLink);
    out.write(closing);
}

void writeProblemSummary(Writer &out, bool multipart)
{
    // Focus lands on the summary when the page opens; the title begins with "Error:".
    static const Template summary(R"(
<?php if ($refusal !== "") { ?>
<div class="problem" id="problem" tabindex="-1" autofocus>
<h2>«text refusalHeading:html»</h2>
<p><?php echo tarvel_html($refusal); ?></p>
</div>
<?php } elseif ($errors) { ?>
<div class="problem" id="problem" tabindex="-1" autofocus>
<h2>«text errorSummary:html»</h2>
<ul>
<?php foreach ($errors as $id => $text) { ?>
<li><a href="#<?php echo $id; ?>"><?php echo tarvel_html($text); ?></a></li>
<?php } ?>
</ul>
</div>
<?php } ?>
)");
    // Only a form with a File element is sent as multipart/form-data.
    static const Template form(R"(
<form method="post" action="<?php echo tarvel_html(tarvel_script_path()); ?>">
<input type="hidden" name="tarvel_token" value="<?php echo tarvel_html($token); ?>">
)");
    static const Template multipartForm(R"(
<form method="post" action="<?php echo tarvel_html(tarvel_script_path()); ?>" enctype="multipart/form-data">
<input type="hidden" name="tarvel_token" value="<?php echo tarvel_html($token); ?>">
)");
    out.write(summary);
    out.write(multipart ? multipartForm : form);
}

void writeFormFields(Writer &out, const ModernElements &elements)
{
    for (qsizetype i = 0; i < elements.size(); ++i)
        writeElement(out, elements, i);
}

void writeFormEnd(Writer &out)
{
    // The honeypot field is hidden from people and from assistive technology alike.
    static const Template end(R"(
<div class="hp">
<label for="website">«text honeypot:html»</label>
<input type="text" id="website" name="website" tabindex="-1" autocomplete="off">
</div>
<div class="actions">
<button type="submit">«text submit:html»</button>
<a href="<?php echo tarvel_html(tarvel_page_link($_PAGE["cancel_url"])); ?>">«text cancel:html»</a>
</div>
</form>
<?php } ?>
</main>
</body>
</html>
)");
    out.write(end);
}

} // namespace tarvel::page::modern
