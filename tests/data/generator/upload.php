<?php
// A page script written by Tarvel 2.0 in the modern style (https://tarvel.example/).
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
        echo '<p class="error" id="', $id, '-error"><span class="mark">', tarvel_html("Error:"), '</span> ', tarvel_html($errors[$id]), "</p>\n";
    }
}

// A box that is ticked when the value shown is its own.
function tarvel_checked($ticked)
{
    return $ticked ? " checked" : "";
}

//--- The session with the form token, and the headers ------------------------------------
// The page sets every session and caching header itself, whatever the host's settings say.
$session = tarvel_start_session(tarvel_is_https());
$nonce = base64_encode(random_bytes(18)); // the style block's; the page runs no script
tarvel_send_headers($nonce);
if (!$session) {
    http_response_code(503);
    echo "<!DOCTYPE html>\n<html lang=\"", tarvel_html("en"), "\">\n<title>", tarvel_html("Job application"), "</title>\n<p>", tarvel_html("This form cannot be used right now. Please try again later."), "</p>\n";
    exit;
}
$token = tarvel_form_token($_PAGE["key"]);

$errors = array();  // input id => error text
$refusal = "";      // why a whole submission was refused
$shown = array();   // the values the form shows
$thanks = null;     // the accepted values, listed once after a successful submission

if (($_SERVER["REQUEST_METHOD"] ?? "GET") === "POST") {
    //--- The submission, exactly as typed ------------------------------------------------
    $submitted = array(
        "NAME" => tarvel_field("NAME"),
        "CV" => tarvel_upload("CV"),
        "MORE" => tarvel_upload("MORE"),
    );
    $shown = $submitted;
    if (tarvel_post_too_large()) {
        http_response_code(413);
        $refusal = "Your entry was too large to be sent. Please shorten it and send the form again."; // PHP dropped the fields, or the last of them
    } elseif (!hash_equals($token, tarvel_field("tarvel_token"))) {
        http_response_code(403);
        $refusal = "This form has expired or was sent from another page, so nothing was accepted. Check your entries and send the form again.";
    } elseif (tarvel_field("website") !== "") {
        http_response_code(400);
        $refusal = "The form could not be accepted. Check your entries and send the form again.";
    } else {
        //--- The checks ----------------------------------------------------------------
        //-------- Name -- > NAME
        if (tarvel_length($submitted["NAME"]) > 1000) $errors["NAME"] = "Shorten the entry in «Name».";
        if ($submitted["NAME"] == "") $errors["NAME"] = "Fill in «Name».";
        //-------- Your "CV" < ?php $x ? > -- > CV
        $upload = tarvel_check_upload($submitted["CV"], 2000000, array(
            ".pdf" => "application/pdf",
            ".png" => "image/png",
        ));
        if ($upload === "noFile") $errors["CV"] = "Fill in «Your \"CV\" <?php \$x ?>».";
        if ($upload === "fileTooLarge") $errors["CV"] = str_replace("{max}", tarvel_size_text(2000000, "."), "The file in «Your \"CV\" <?php \$x ?>» is too large. Choose one of at most {max}.");
        if ($upload === "fileTooLargeForServer") $errors["CV"] = str_replace("{max}", tarvel_size_text(tarvel_upload_server_limit(), "."), "The file in «Your \"CV\" <?php \$x ?>» is too large for this server. Choose a smaller one.");
        if ($upload === "fileType") $errors["CV"] = "The file in «Your \"CV\" <?php \$x ?>» is not of a type this form accepts. Choose another one.";
        if ($upload === "notReceived") $errors["CV"] = "Check the entry in «Your \"CV\" <?php \$x ?>».";
        //-------- Anything else -- > MORE
        $upload = tarvel_check_upload($submitted["MORE"], 5242880, array(
        ));
        if ($upload === "fileTooLarge") $errors["MORE"] = str_replace("{max}", tarvel_size_text(5242880, "."), "The file in «Anything else» is too large. Choose one of at most {max}.");
        if ($upload === "fileTooLargeForServer") $errors["MORE"] = str_replace("{max}", tarvel_size_text(tarvel_upload_server_limit(), "."), "The file in «Anything else» is too large for this server. Choose a smaller one.");
        if ($upload === "fileType") $errors["MORE"] = "The file in «Anything else» is not of a type this form accepts. Choose another one.";
        if ($upload === "notReceived") $errors["MORE"] = "Check the entry in «Anything else».";

        if (!$errors) {
            //--- The accepted values: texts as typed, numbers and yes/no converted -------
            $accepted = array(
                "NAME" => $submitted["NAME"],
                "CV" => tarvel_accepted_upload($submitted["CV"]),
                "MORE" => tarvel_accepted_upload($submitted["MORE"]),
            );

            // Passwords and other private settings: tarvel-private.php in the data folder,
            // outside the document root (see function.php). Set environment variables win.
            $private = tarvel_private_settings(tarvel_data_folder_name("", __DIR__));

            //--- Keep the accepted submission (see function.php) ---------------------------
            $stored = tarvel_store_with_uploads(array(
                // "": the SQLite file job_application__14ee50a075fb5bca.sqlite in the data folder, which "" puts in tarvel-data
                // beside the document root; a server's user name and password come from
                // TARVEL_DB_USER and TARVEL_DB_PASSWORD. Uploaded files go to the folder
                // job_application__14ee50a075fb5bca-uploads in the data folder.
                "dsn" => "",
                "folder" => "",
                "page" => __DIR__,
                "file" => "job_application__14ee50a075fb5bca.sqlite",
                "uploads" => "job_application__14ee50a075fb5bca-uploads",
                "table" => "tarvel_job_application__14ee50a075fb5bca",
                "private" => $private,
                "columns" => array(
                    "NAME" => "text",
                    "CV" => "file",
                    "MORE" => "file",
                ),
            ), $accepted);

            //--- Tell the owner (see function.php) -----------------------------------------
            $mailed = tarvel_send_mail(array(
                "to" => array(
                    "jobs@example.org",
                ),
                "from" => "form@example.org",
                "subject" => "Job application: a new submission",
                "body" => tarvel_mail_body(array(
                    array("Name", $accepted["NAME"]),
                    array("Your \"CV\" <?php \$x ?>", tarvel_upload_text($accepted["CV"], ".")),
                    array("Anything else", tarvel_upload_text($accepted["MORE"], ".")),
                ), array("yes" => "yes", "no" => "no", "not sent" => "(not sent)")),
                "attachments" => tarvel_upload_attachments(array(
                    $accepted["CV"],
                    $accepted["MORE"],
                )),
                "via" => "",
                "private" => $private, // the SMTP login and CA file
            ));
            if (!$stored && !$mailed) {
                http_response_code(503);
                $refusal = "Your submission could not be sent. Please try again."; // the form comes back as filled in
            }
        }
        if (!$errors && $refusal === "") {

            // Your own code: tarvel_on_accepted() in the file named like this page with
            // .custom.php (contact.custom.php beside contact.php), which generating the page
            // again never changes, gets the accepted values by their tag names.
            tarvel_call_author(__DIR__ . "/" . basename(__FILE__, ".php") . ".custom.php", $accepted);

            // The thank-you view lists the values once, passwords masked; the next
            // submission needs a new token.
            $_SESSION[$_PAGE["key"]] = array(
                array("Name", $accepted["NAME"]),
                array("Your \"CV\" <?php \$x ?>", tarvel_upload_text($accepted["CV"], ".")),
                array("Anything else", tarvel_upload_text($accepted["MORE"], ".")),
            );
            tarvel_form_token($_PAGE["key"], true);
            tarvel_renew_session();
            tarvel_close_session();
            header("Location: " . tarvel_script_path(), true, 303);
            exit;
        }
    }
} elseif (isset($_SESSION[$_PAGE["key"]]) && is_array($_SESSION[$_PAGE["key"]])) {
    $thanks = $_SESSION[$_PAGE["key"]];
    unset($_SESSION[$_PAGE["key"]]);
} else {
    //--- The first display shows the defaults ----------------------------------------------
}
tarvel_close_session();
?>
<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title><?php echo tarvel_html($thanks !== null ? "Thank you: " : ($errors || $refusal !== "" ? "Error: " : "")); ?>Job application</title>
<style nonce="<?php echo $nonce; ?>">
:root { color-scheme: light; }
body { margin: 0; background: #e8e8e8; color: #000000; font-family: "Arial", sans-serif; font-size: 0.75rem; line-height: 1.5; }
main { box-sizing: border-box; max-width: 48rem; margin: 0 auto 0 0; padding: 1rem; }
h1 { font-size: 1.75em; margin: 0 0 1rem; }
h2 { font-size: 1.25em; margin: 0 0 0.5rem; }
a { color: #000000; text-decoration: underline; }
.field, fieldset { margin: 0 0 1rem; }
fieldset { border: 0; padding: 0; min-width: 0; }
label, legend { font-weight: bold; }
legend { padding: 0; margin: 0 0 0.25rem; }
.field > label { display: block; margin: 0 0 0.25rem; }
.choice { display: flex; gap: 0.5rem; align-items: center; margin: 0 0 0.5rem; }
.choice label, .required { font-weight: normal; }
input[type=text], input[type=url], input[type=email], input[type=tel], input[type=password], textarea { box-sizing: border-box; width: 100%; max-width: 30rem; margin: 0; padding: 0.375rem 0.5rem; font: inherit; font-size: max(1em, 1rem); color: #000000; background: #ffffff; border: 2px solid #000000; border-radius: 0; }
select, input[type=date] { box-sizing: border-box; max-width: 30rem; margin: 0; padding: 0.375rem 0.5rem; font: inherit; font-size: max(1em, 1rem); color: #000000; background: #ffffff; border: 2px solid #000000; border-radius: 0; }
input[type=checkbox], input[type=radio] { flex: none; width: 1.5rem; height: 1.5rem; margin: 0; accent-color: #000000; }
[aria-invalid=true] { border-width: 4px; }
.error { margin: 0 0 0.25rem; font-weight: bold; }
.problem { margin: 0 0 1.5rem; padding: 1rem; border: 4px solid #000000; }
.problem ul { margin: 0; padding-left: 1.25rem; }
.problem li { margin: 0.25rem 0; }
.problem a, .actions a, .continue a { display: inline-block; min-height: 24px; padding: 0.25rem 0; }
dt { font-weight: bold; }
dd { margin: 0 0 0.5rem; overflow-wrap: anywhere; white-space: pre-wrap; }
.actions { display: flex; flex-wrap: wrap; gap: 1rem; align-items: center; }
button { padding: 0.5rem 1.25rem; font: inherit; font-size: max(1em, 1rem); font-weight: bold; color: #e8e8e8; background: #000000; border: 2px solid #000000; cursor: pointer; }
:focus-visible, .problem:focus { outline: 3px solid #000000; outline-offset: 2px; }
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
<h1>Job application</h1>
<?php if ($thanks !== null) { ?>
<h2>Thank you</h2>
<p>These entries were received:</p>
<dl>
<?php foreach ($thanks as $entry) { ?>
<dt><?php echo tarvel_html($entry[0]); ?></dt>
<dd><?php echo tarvel_html(is_bool($entry[1]) ? ($entry[1] ? "yes" : "no") : $entry[1]); ?></dd>
<?php } ?>
</dl>
<p class="continue"><a href="<?php echo tarvel_html(tarvel_page_link($_PAGE["cancel_url"])); ?>">Continue</a></p>
<?php } else { ?>
<?php if ($refusal !== "") { ?>
<div class="problem" id="problem" tabindex="-1" autofocus>
<h2>The form was not sent</h2>
<p><?php echo tarvel_html($refusal); ?></p>
</div>
<?php } elseif ($errors) { ?>
<div class="problem" id="problem" tabindex="-1" autofocus>
<h2>There is a problem</h2>
<ul>
<?php foreach ($errors as $id => $text) { ?>
<li><a href="#<?php echo $id; ?>"><?php echo tarvel_html($text); ?></a></li>
<?php } ?>
</ul>
</div>
<?php } ?>
<form method="post" action="<?php echo tarvel_html(tarvel_script_path()); ?>" enctype="multipart/form-data">
<input type="hidden" name="tarvel_token" value="<?php echo tarvel_html($token); ?>">
<div class="field">
<label for="NAME">Name <span class="required">(required)</span></label>
<div>
<?php tarvel_error($errors, "NAME"); ?>
<input type="text" id="NAME" name="NAME" value="<?php echo tarvel_html($shown["NAME"] ?? ""); ?>" maxlength="1000" required<?php echo tarvel_invalid($errors, "NAME"); ?>>
</div>
</div>
<div class="field">
<label for="CV">Your &quot;CV&quot; &lt;?php $x ?&gt; <span class="required">(required)</span></label>
<div>
<?php tarvel_error($errors, "CV"); ?>
<?php $again = tarvel_upload_sent($shown["CV"] ?? null); ?>
<?php if ($again) { ?><p class="hint" id="CV-again">Choose the file for «Your &quot;CV&quot; &lt;?php $x ?&gt;» again.</p><?php } ?>
<p class="hint" id="CV-hint"><?php echo tarvel_html(tarvel_upload_hint(2000000, ".pdf,.png", "A file of the type {types}, of at most {max}.", "Any file of at most {max}.", ".")); ?></p>
<input type="file" id="CV" name="CV" accept=".pdf,.png" required<?php echo tarvel_upload_described($errors, "CV", $again); ?>>
</div>
</div>
<div class="field">
<label for="MORE">Anything else</label>
<div>
<?php tarvel_error($errors, "MORE"); ?>
<?php $again = tarvel_upload_sent($shown["MORE"] ?? null); ?>
<?php if ($again) { ?><p class="hint" id="MORE-again">Choose the file for «Anything else» again.</p><?php } ?>
<p class="hint" id="MORE-hint"><?php echo tarvel_html(tarvel_upload_hint(5242880, "", "A file of the type {types}, of at most {max}.", "Any file of at most {max}.", ".")); ?></p>
<input type="file" id="MORE" name="MORE"<?php echo tarvel_upload_described($errors, "MORE", $again); ?>>
</div>
</div>
<div class="hp">
<label for="website">Leave this field empty</label>
<input type="text" id="website" name="website" tabindex="-1" autocomplete="off">
</div>
<div class="actions">
<button type="submit">Submit</button>
<a href="<?php echo tarvel_html(tarvel_page_link($_PAGE["cancel_url"])); ?>">Cancel</a>
</div>
</form>
<?php } ?>
</main>
</body>
</html>
