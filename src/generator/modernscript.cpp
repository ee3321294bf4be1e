// The PHP part of the modern page, run before anything is printed: the helpers, the
// session with its form token and the headers, the submission read exactly as typed, the
// classic checks, the accepted values, the author's block, the redirect to the thank-you
// view, and the defaults of the first display.

#include "catalogue.h"
#include "modern.h"
#include "storage.h"

#include "model/inputrules.h"

namespace tarvel::page::modern {

namespace {

// clang-format off
const Template submittedField(R"(        "«tag»" => tarvel_field("«tag»"),)");
const Template submittedPassword(R"(
        "«tag»_A" => tarvel_field("«tag»_A"),
        "«tag»_B" => tarvel_field("«tag»_B"),
)");

// One value (a Select's, a Date's) is refused when posted as a list, and a Choices' list
// when posted as one value: tarvel_single_field and tarvel_list_field give null then.
const Template submittedSingle(R"(        "«tag»" => tarvel_single_field("«tag»"),)");
const Template submittedList(R"(        "«tag»" => tarvel_list_field("«tag»"),)");

const Template lengthCheck(R"(        if (tarvel_length($submitted["«tag»"]) > «max length») $errors["«id»"] = "«too long:php»";)");
const Template passwordLengthCheck(R"(        if (tarvel_length($submitted["«tag»_A"]) > «max length» || tarvel_length($submitted["«tag»_B"]) > «max length») $errors["«id»"] = "«too long:php»";)");
// A Select's value is one of its options, a Choices' values are some of them (none or one
// each, for one that need not be chosen from); a date is a real one within the bounds, a
// number within its bounds.
const Template optionOpening(R"(        if (!tarvel_is_option($submitted["«tag»"], array()");
const Template optionsOpening(R"(        if (!tarvel_are_options($submitted["«tag»"], array()");
const Template optionLine(R"(            "«choice:php»",)");
const Template requiredOptionsClosing(R"(        ), true)) $errors["«id»"] = "«message:php»";)");
const Template optionalOptionsClosing(R"(        ), false)) $errors["«id»"] = "«message:php»";)");
// A date out of its bounds is told so; one that is no date at all, or missing, is told that
// instead (the same check again, without bounds). A number that is no number keeps its data type's error.
const Template requiredDateCheck(R"(        if (!tarvel_is_date_within($submitted["«tag»"], "«min:php»", "«max:php»", true)) $errors["«id»"] = "«message:php»";)");
const Template optionalDateCheck(R"(        if (!tarvel_is_date_within($submitted["«tag»"], "«min:php»", "«max:php»", false)) $errors["«id»"] = "«message:php»";)");
const Template boundsCheck(R"(        if (!isset($errors["«id»"]) && !tarvel_is_within($submitted["«tag»"], "«min:php»", "«max:php»")) $errors["«id»"] = "«message:php»";)");

const Template banner(R"(        //-------- «caption:comment» -- > «tag»)");

const Template acceptedText(R"(                "«tag»" => $submitted["«tag»"],)");
// A number left blank is no number: null, kept as NULL and shown empty.
const Template acceptedInteger(R"(                "«tag»" => $submitted["«tag»"] === "" ? null : (int)$submitted["«tag»"],)");
const Template acceptedFloat(R"(                "«tag»" => $submitted["«tag»"] === "" ? null : (float)$submitted["«tag»"],)");
const Template acceptedBoolean(R"(                "«tag»" => (bool)$submitted["«tag»"],)");
const Template acceptedDate(R"(                "«tag»" => $submitted["«tag»"] === "" ? null : $submitted["«tag»"],)");
const Template acceptedPassword(R"(                "«tag»" => $submitted["«tag»_A"],)");

const Template listedValue(R"(                array("«caption:php»", $accepted["«tag»"]),)");
const Template listedList(R"(                array("«caption:php»", implode("; ", $accepted["«tag»"])),)");
// A radio group lists the caption of the chosen button, by the value it sent (a group
// that need not be chosen from may accept it as yes or no).
const Template listedGroupOpening(R"(                array("«legend:php»", tarvel_chosen($submitted["«tag»"], array()");
const Template listedGroupChoice(R"(                    "«choice:php»" => "«caption:php»",)");
const Template listedGroupClosing(R"(                ))),)");
const Template listedPassword(R"(                array("«caption:php»", str_repeat("*", preg_match_all('/[^\x80-\xBF]/', $accepted["«tag»"]))),)");

const Template defaultValue(R"(    if (empty($shown["«tag»"])) $shown["«tag»"] = "«default:php»";)");
// clang-format on

bool hasDefault(const FormElement &element)
{
    return !element.defaultValue.isEmpty();
}

// The accepted value as the classic page converts it: an element that is not required by
// its data type alone; a required one as its check leaves it (the same rule gives the
// column that keeps the value).
const Template &acceptedValue(const FormElement &element)
{
    switch (checksOf(element).value) {
    case ColumnType::Password:
        return acceptedPassword;
    case ColumnType::Integer:
        return acceptedInteger;
    case ColumnType::Real:
        return acceptedFloat;
    case ColumnType::Boolean:
        return acceptedBoolean;
    case ColumnType::File:
        return acceptedUpload;
    case ColumnType::Date:
        return acceptedDate;
    case ColumnType::List: // tarvel_list_field gave the ticked boxes in order
    case ColumnType::Text:
        break;
    }
    return acceptedText;
}

const Template &submittedTemplate(const FormElement &element)
{
    switch (element.kind) {
    case ElementKind::Password:
        return submittedPassword;
    case ElementKind::Select:
    case ElementKind::Date:
        return submittedSingle;
    case ElementKind::Choices:
        return submittedList;
    case ElementKind::Text:
    case ElementKind::TextArea:
    case ElementKind::Checkbox:
    case ElementKind::Radio:
        break;
    case ElementKind::File:
        return submittedUpload;
    }
    return submittedField;
}

// The checks of the modern style's own kinds, and the bounds of a number.
void writeKindChecks(Writer &out, const ModernElements &elements, qsizetype i, Values values)
{
    const FormElement &element = elements.at(i);
    const bool bounded = element.own().minimum.isSet() || element.own().maximum.isSet();
    QString message;
    const auto write = [&](const Template &check, PageText text) {
        message = elements.fieldError(i, text);
        values[std::size_t(Value::Message)] = message;
        out.write(check, values);
    };
    if (element.kind == ElementKind::Select || element.kind == ElementKind::Choices) {
        out.write(element.kind == ElementKind::Select ? optionOpening : optionsOpening, values);
        for (const QString &option : element.own().options) {
            values[std::size_t(Value::Choice)] = option;
            out.write(optionLine, values);
        }
        write(element.required ? requiredOptionsClosing : optionalOptionsClosing,
              PageText::NotOption);
    } else if (element.kind == ElementKind::Date) {
        const Template &dateCheck = element.required ? requiredDateCheck : optionalDateCheck;
        if (bounded)
            write(dateCheck, PageText::OutOfRange);
        values[std::size_t(Value::Minimum)] = {};
        values[std::size_t(Value::Maximum)] = {};
        write(dateCheck, PageText::NotDate);
    } else if (bounded && settingsTakenBy(element.kind, element.dataType).bounds) {
        write(boundsCheck, PageText::OutOfRange);
    }
}

// The listing of a radio group: its legend and the caption of the chosen button, by the
// value each sends.
void writeGroupListing(Writer &out, const ModernElements &elements, qsizetype leader,
                       const Template &opening, const Template &choice, const Template &closing)
{
    out.write(opening, elements.values(leader));
    for (const qsizetype member : elements.layout(leader).groupMembers) {
        Values values = elements.values(member);
        const QString &sent = elements.at(member).defaultValue;
        values[std::size_t(Value::Choice)] =
            sent.isEmpty() ? QStringView(u"true") : QStringView(sent);
        out.write(choice, values);
    }
    out.write(closing);
}

// The templates of a list of the accepted values, one line per field: the thank-you view's
// and the mail's, which differ in their indent and in how a password shows.
struct Listing
{
    const Template &value, &password, &list, &upload;
    const Template &groupOpening, &groupChoice, &groupClosing;
};

void writeListing(Writer &out, const ModernElements &elements, const Listing &listing)
{
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const FormElement &element = elements.at(i);
        const ModernElements::Element &layout = elements.layout(i);
        if (layout.inGroupOfOthers)
            continue;
        if (!layout.groupMembers.empty()) {
            // A radio group shows the caption of the chosen button.
            writeGroupListing(out, elements, i, listing.groupOpening, listing.groupChoice,
                              listing.groupClosing);
            continue;
        }
        const Template &line = element.kind == ElementKind::Password  ? listing.password
                               : element.kind == ElementKind::File    ? listing.upload
                               : element.kind == ElementKind::Choices ? listing.list
                                                                      : listing.value;
        out.write(line, elements.values(i));
    }
}

} // namespace

void writeScriptSetup(Writer &out, const ModernOptions &options)
{
    static const Template setup(R"(
<?php
// A page script written by Tarvel )" TARVEL_PAGE_VERSION R"( in the modern style («product page»).
// It needs function.php beside it. Edit it freely: your own code goes in the block marked
// "Your code", where the accepted values are handed over.

require __DIR__ . "/function.php";

$_PAGE = array(
    "cancel_url" => "../",         // where Cancel and the thank-you view lead
    "key" => "tarvel:" . __FILE__, // this page's entry in the session
);

// A value as text that is safe in HTML, in an element or a quoted attribute.
function tarvel_html($value)
{
    return htmlspecialchars((string)$value, ENT_QUOTES | ENT_SUBSTITUTE, "UTF-8");
}

// A submitted field as the text the visitor sent: "" when it is missing or not a text.
function tarvel_field($name)
{
    $value = isset($_POST[$name]) ? $_POST[$name] : "";
    return is_string($value) ? $value : "";
}

// The attributes that tie an input to its error text, when it has one.
function tarvel_invalid(array $errors, $id)
{
    return isset($errors[$id]) ? ' aria-invalid="true" aria-describedby="' . $id . '-error"' : "";
}

// The error text shown beside an input, when it has one.
function tarvel_error(array $errors, $id)
{
    if (isset($errors[$id])) {
        echo '<p class="error" id="', $id, '-error"><span class="mark">', tarvel_html("«text errorMark:php»"), '</span> ', tarvel_html($errors[$id]), "</p>\n";
    }
}

// A box that is ticked when the value shown is its own.
function tarvel_checked($ticked)
{
    return $ticked ? " checked" : "";
}
)");
    out.write(setup, options.values);
}

void writeSessionAndHeaders(Writer &out, const ModernOptions &options)
{
    static const Template session(R"(

//--- The session with the form token, and the headers ------------------------------------
// The page sets every session and caching header itself, whatever the host's settings say.
$session = tarvel_start_session(tarvel_is_https());
$nonce = base64_encode(random_bytes(18)); // the style block's; the page runs no script
tarvel_send_headers($nonce);
if (!$session) {
    http_response_code(503);
    echo "<!DOCTYPE html>\n<html lang=\"", tarvel_html("«language:php»"), "\">\n<title>", tarvel_html("«form name:php»"), "</title>\n<p>", tarvel_html("«text unavailable:php»"), "</p>\n";
    exit;
}
$token = tarvel_form_token($_PAGE["key"]);

$errors = array();  // input id => error text
$refusal = "";      // why a whole submission was refused
$shown = array();   // the values the form shows
$thanks = null;     // the accepted values, listed once after a successful submission
)");
    out.write(session, options.values);
}

void writeSubmittedValues(Writer &out, const ModernElements &elements)
{
    static const Template opening(R"(

if (($_SERVER["REQUEST_METHOD"] ?? "GET") === "POST") {
    //--- The submission, exactly as typed ------------------------------------------------
    $submitted = array(
)");
    static const Template closing(R"(
    );
    $shown = $submitted;
)");
    out.write(opening);
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const FormElement &element = elements.at(i);
        if (!elements.layout(i).firstOfField)
            continue;
        out.write(submittedTemplate(element), elements.values(i));
    }
    out.write(closing);
}

void writeTokenAndHoneypotChecks(Writer &out)
{
    static const Template checks(R"(
    if (tarvel_post_too_large()) {
        http_response_code(413);
        $refusal = "«text tooLarge:php»"; // PHP dropped the fields, or the last of them
    } elseif (!hash_equals($token, tarvel_field("tarvel_token"))) {
        http_response_code(403);
        $refusal = "«text expired:php»";
    } elseif (tarvel_field("website") !== "") {
        http_response_code(400);
        $refusal = "«text notAccepted:php»";
    } else {
        //--- The checks ----------------------------------------------------------------
)");
    out.write(checks);
}

void writeSubmissionChecks(Writer &out, const ModernElements &elements)
{
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const FormElement &element = elements.at(i);
        Values values = elements.values(i);
        out.write(banner, values);
        if (element.kind == ElementKind::File) {
            writeUploadCheck(out, elements, i, values); // no typed text to measure
            continue;
        }
        // Every field has its most length, whatever its kind: a posted value is not bound
        // by the input's maxlength. A Choices' values are its options, or refused.
        if (elements.layout(i).firstOfField && element.kind != ElementKind::Choices) {
            const QString tooLong = elements.tooLong(i);
            values[std::size_t(Value::TooLong)] = tooLong;
            out.write(element.kind == ElementKind::Password ? passwordLengthCheck : lengthCheck,
                      values);
        }
        if (const Template *check = checksOf(element).modernCheck) {
            const QString message = elements.message(i);
            values[std::size_t(Value::Message)] = message;
            out.write(*check, values);
        }
        writeKindChecks(out, elements, i, values);
    }
}

void writeAcceptedValues(Writer &out, const ModernElements &elements)
{
    static const Template opening(R"(

        if (!$errors) {
            //--- The accepted values: texts as typed, numbers and yes/no converted -------
            $accepted = array(
)");
    static const Template closing("            );");
    out.write(opening);
    for (qsizetype i = 0; i < elements.size(); ++i)
        out.write(acceptedValue(elements.at(i)), elements.values(i));
    out.write(closing);
}

void writePrivateSettings(Writer &out, const Form &form)
{
    static const Template read(R"(

            // Passwords and other private settings: tarvel-private.php in the data folder,
            // outside the document root (see function.php). Set environment variables win.
            $private = tarvel_private_settings(tarvel_data_folder_name("«data folder:php»", __DIR__));)");
    Values values{};
    values[std::size_t(Value::DataFolder)] = form.settings.submissionsFolder;
    out.write(read, values);
}

void writeStorage(Writer &out, const Form &form)
{
    static const Template opening(R"(

            //--- Keep the accepted submission (see function.php) ---------------------------)");
    out.write(opening);
    writeStorageCall(out, storagePlan(form), form.settings.submissionsDsn,
                     form.settings.submissionsFolder);
}

void writeMail(Writer &out, const Form &form, const ModernElements &elements)
{
    // clang-format off
    static const Template opening(R"(

            //--- Tell the owner (see function.php) -----------------------------------------
            $mailed = tarvel_send_mail(array(
                "to" => array()");
    static const Template recipient(R"(                    "«address:php»",)");
    static const Template sender(R"(
                ),
                "from" => "«mail from:php»",)");
    static const Template replyTo(R"(                "reply_to" => $accepted["«tag»"],)");
    static const Template bodyOpening(R"(
                "subject" => "«mail subject:php»",
                "body" => tarvel_mail_body(array()");
    static const Template listedValue(R"(                    array("«caption:php»", $accepted["«tag»"]),)");
    static const Template listedPassword(R"(                    array("«caption:php»", TARVEL_NOT_SENT),)");
    static const Template listedList(R"(                    array("«caption:php»", implode("; ", $accepted["«tag»"])),)");
    static const Template groupOpening(R"(                    array("«legend:php»", tarvel_chosen($submitted["«tag»"], array()");
    static const Template groupChoice(R"(                        "«choice:php»" => "«caption:php»",)");
    static const Template groupClosing(R"(                    ))),)");
    static const Template bodyClosing(R"(
                ), array("yes" => "«text yes:php»", "no" => "«text no:php»", "not sent" => "«text notSentInMail:php»")),)");
    static const Template closing(R"(
                "via" => "«mail via:php»",
                "private" => $private, // the SMTP login and CA file
            ));)");
    // clang-format on
    const PageSettings &settings = form.settings;
    PlaceholderValues named;
    named.form = form.formName;
    const QString subject =
        settings.mailSubject.isEmpty()
            ? filledIn(pageText(settings, PageText::NewSubmission), PageText::NewSubmission, named)
            : settings.mailSubject;
    Values values{};
    values[std::size_t(Value::MailFrom)] = settings.mailFrom;
    values[std::size_t(Value::MailSubject)] = subject;
    values[std::size_t(Value::MailVia)] = settings.mailVia;

    out.write(opening);
    const QStringList recipients = mailRecipients(settings);
    for (const QString &address : recipients) {
        values[std::size_t(Value::Address)] = address;
        out.write(recipient, values);
    }
    out.write(sender, values);
    // The reply address is the visitor's: the first e-mail field's value, which passed its
    // check (an empty one is none).
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const FormElement &element = elements.at(i);
        if (element.kind == ElementKind::Text && element.dataType == DataType::Email) {
            out.write(replyTo, elements.values(i));
            break;
        }
    }
    out.write(bodyOpening, values);
    writeListing(out, elements,
                 {listedValue, listedPassword, listedList, mailedUpload, groupOpening, groupChoice,
                  groupClosing});
    out.write(bodyClosing, values);
    writeUploadAttachments(out, elements);
    out.write(closing, values);
}

void writeDelivered(Writer &out, const Form &form)
{
    // The block closes the accepted values' if and opens another for the rest of the
    // success path, which runs only when the submission reached its owner: kept, or mailed.
    static const Template block(R"(
            if («not delivered») {
                http_response_code(503);
                $refusal = "«refusal:php»"; // the form comes back as filled in
            }
        }
        if (!$errors && $refusal === "") {)");
    const bool stores = storesSubmissions(form.settings);
    const bool mails = sendsMail(form.settings);
    if (!stores && !mails)
        return;
    Values values{};
    values[std::size_t(Value::Undelivered)] = stores && mails ? u"!$stored && !$mailed"
                                              : stores        ? u"!$stored"
                                                              : u"!$mailed";
    // A page that only keeps says so; one that mails says the submission was not sent.
    const QString refusal = pageText(form.settings, mails ? PageText::NotSent : PageText::NotSaved);
    values[std::size_t(Value::Refusal)] = refusal;
    out.write(block, values);
}

void writeHandOver(Writer &out)
{
    static const Template block(R"(

            // Your own code: tarvel_on_accepted() in the file named like this page with
            // .custom.php (contact.custom.php beside contact.php), which generating the page
            // again never changes, gets the accepted values by their tag names.
            tarvel_call_author(__DIR__ . "/" . basename(__FILE__, ".php") . ".custom.php", $accepted);)");
    out.write(block);
}

void writeThanksAndRedirect(Writer &out, const ModernElements &elements)
{
    static const Template opening(R"(

            // The thank-you view lists the values once, passwords masked; the next
            // submission needs a new token.
            $_SESSION[$_PAGE["key"]] = array(
)");
    static const Template closing(R"(
            );
            tarvel_form_token($_PAGE["key"], true);
            tarvel_renew_session();
            tarvel_close_session();
            header("Location: " . tarvel_script_path(), true, 303);
            exit;
        }
    }
)");
    out.write(opening);
    writeListing(out, elements,
                 {listedValue, listedPassword, listedList, listedUpload, listedGroupOpening,
                  listedGroupChoice, listedGroupClosing});
    out.write(closing);
}

void writeFirstDisplay(Writer &out, const ModernElements &elements)
{
    static const Template opening(R"(
} elseif (isset($_SESSION[$_PAGE["key"]]) && is_array($_SESSION[$_PAGE["key"]])) {
    $thanks = $_SESSION[$_PAGE["key"]];
    unset($_SESSION[$_PAGE["key"]]);
} else {
    //--- The first display shows the defaults ----------------------------------------------
)");
    static const Template closing(R"(
}
tarvel_close_session();
?>
)");
    out.write(opening);
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const FormElement &element = elements.at(i);
        // A password is never shown, not even its default.
        if (hasDefault(element) && element.kind != ElementKind::Password)
            out.write(defaultValue, elements.values(i));
    }
    out.write(closing);
}

} // namespace tarvel::page::modern
