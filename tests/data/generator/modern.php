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
    echo "<!DOCTYPE html>\n<html lang=\"", tarvel_html("en"), "\">\n<title>", tarvel_html("Contact <us> & \"you\""), "</title>\n<p>", tarvel_html("This form cannot be used right now. Please try again later."), "</p>\n";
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
        "AGE" => tarvel_field("AGE"),
        "PRICE" => tarvel_field("PRICE"),
        "WEB" => tarvel_field("WEB"),
        "EMAIL" => tarvel_field("EMAIL"),
        "PHONE" => tarvel_field("PHONE"),
        "FLAG" => tarvel_field("FLAG"),
        "IP" => tarvel_field("IP"),
        "PW_A" => tarvel_field("PW_A"),
        "PW_B" => tarvel_field("PW_B"),
        "NOTE" => tarvel_field("NOTE"),
        "AGREE" => tarvel_field("AGREE"),
        "NEWS" => tarvel_field("NEWS"),
        "PAY_BY" => tarvel_field("PAY_BY"),
        "TOPIC" => tarvel_single_field("TOPIC"),
        "EXTRAS" => tarvel_list_field("EXTRAS"),
        "DAY" => tarvel_single_field("DAY"),
        "BACKUP_DAY" => tarvel_single_field("BACKUP_DAY"),
        "ODD" => tarvel_field("ODD"),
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
        //-------- Name < ?php "$x" \ ? > -- > NAME
        if (tarvel_length($submitted["NAME"]) > 1000) $errors["NAME"] = "Shorten the entry in «Name <?php \"\$x\" \\ ?>».";
        if ($submitted["NAME"] == "") $errors["NAME"] = "Fill in «Name <?php \"\$x\" \\ ?>».";
        //-------- Age -- > AGE
        if (tarvel_length($submitted["AGE"]) > 1000) $errors["AGE"] = "Shorten the entry in «Age».";
        if (!is_whole($submitted["AGE"])) $errors["AGE"] = "Enter a whole number in «Age».";
        if (!isset($errors["AGE"]) && !tarvel_is_within($submitted["AGE"], "18", "120")) $errors["AGE"] = "Enter a value from 18 to 120 in «Age».";
        //-------- Price -- > PRICE
        if (tarvel_length($submitted["PRICE"]) > 1000) $errors["PRICE"] = "Shorten the entry in «Price».";
        if ($submitted["PRICE"] !== "" && !is_numeric($submitted["PRICE"])) $errors["PRICE"] = "Enter a number in «Price».";
        if (!isset($errors["PRICE"]) && !tarvel_is_within($submitted["PRICE"], "-0.5", "")) $errors["PRICE"] = "Enter a value from -0.5 to … in «Price».";
        //-------- Web -- > WEB
        if (tarvel_length($submitted["WEB"]) > 1000) $errors["WEB"] = "Shorten the entry in «Web».";
        if ($submitted["WEB"] !== "" && !is_www($submitted["WEB"], "r")) $errors["WEB"] = "Enter a web address in «Web».";
        //-------- E-mail -- > EMAIL
        if (tarvel_length($submitted["EMAIL"]) > 1000) $errors["EMAIL"] = "Shorten the entry in «E-mail».";
        if (!is_email($submitted["EMAIL"])) $errors["EMAIL"] = "Enter an e-mail address in «E-mail».";
        //-------- Phone -- > PHONE
        if (tarvel_length($submitted["PHONE"]) > 1000) $errors["PHONE"] = "Shorten the entry in «Phone».";
        if ($submitted["PHONE"] !== "" && !is_tel($submitted["PHONE"])) $errors["PHONE"] = "Enter a phone number in «Phone».";
        //-------- Flag -- > FLAG
        if (tarvel_length($submitted["FLAG"]) > 1000) $errors["FLAG"] = "Shorten the entry in «Flag».";
        if ($submitted["FLAG"] != 1) $errors["FLAG"] = "Enter the expected value in «Flag».";
        //-------- IP -- > IP
        if (tarvel_length($submitted["IP"]) > 1000) $errors["IP"] = "Shorten the entry in «IP».";
        if ($submitted["IP"] !== "" && !is_ip($submitted["IP"])) $errors["IP"] = "Enter an IP address in «IP».";
        //-------- Password -- > PW
        if (tarvel_length($submitted["PW_A"]) > 1000 || tarvel_length($submitted["PW_B"]) > 1000) $errors["PW"] = "Shorten the entry in «Password».";
        if ($submitted["PW_A"] == "" || $submitted["PW_A"] <> $submitted["PW_B"]) $errors["PW"] = "Enter a password in «Password» and the same again to confirm it.";
        //-------- Note -- > NOTE
        if (tarvel_length($submitted["NOTE"]) > 20000) $errors["NOTE"] = "Shorten the entry in «Note».";
        //-------- I agree -- > AGREE
        if (tarvel_length($submitted["AGREE"]) > 1000) $errors["AGREE"] = "Shorten the entry in «I agree».";
        if ($submitted["AGREE"] != true) $errors["AGREE"] = "Tick «I agree».";
        //-------- News -- > NEWS
        if (tarvel_length($submitted["NEWS"]) > 1000) $errors["NEWS"] = "Shorten the entry in «News».";
        //-------- Card -- > PAY_BY
        if (tarvel_length($submitted["PAY_BY"]) > 1000) $errors["PAY_BY"] = "Shorten the entry in «Card».";
        //-------- Cash -- > PAY_BY
        //-------- Second name -- > NAME
        //-------- Topic -- > TOPIC
        if (tarvel_length($submitted["TOPIC"]) > 1000) $errors["TOPIC"] = "Shorten the entry in «Topic».";
        if (!tarvel_is_option($submitted["TOPIC"], array(
            "Sales & \"more\"",
            "<?php \$x ?>",
            "Größe",
        ), true)) $errors["TOPIC"] = "Choose one of the options in «Topic».";
        //-------- Extras -- > EXTRAS
        if (!tarvel_are_options($submitted["EXTRAS"], array(
            "Tea",
            "Coffee",
        ), false)) $errors["EXTRAS"] = "Choose one of the options in «Extras».";
        //-------- Day -- > DAY
        if (tarvel_length($submitted["DAY"]) > 1000) $errors["DAY"] = "Shorten the entry in «Day».";
        if (!tarvel_is_date_within($submitted["DAY"], "2026-01-01", "2026-12-31", true)) $errors["DAY"] = "Enter a value from 2026-01-01 to 2026-12-31 in «Day».";
        if (!tarvel_is_date_within($submitted["DAY"], "", "", true)) $errors["DAY"] = "Enter a real date in «Day».";
        //-------- Backup day -- > BACKUP_DAY
        if (tarvel_length($submitted["BACKUP_DAY"]) > 1000) $errors["BACKUP_DAY"] = "Shorten the entry in «Backup day».";
        if (!tarvel_is_date_within($submitted["BACKUP_DAY"], "", "2027-12-31", false)) $errors["BACKUP_DAY"] = "Enter a value from … to 2027-12-31 in «Backup day».";
        if (!tarvel_is_date_within($submitted["BACKUP_DAY"], "", "", false)) $errors["BACKUP_DAY"] = "Enter a real date in «Backup day».";
        //-------- Odd -- > ODD
        if (tarvel_length($submitted["ODD"]) > 1000) $errors["ODD"] = "Shorten the entry in «Odd».";

        if (!$errors) {
            //--- The accepted values: texts as typed, numbers and yes/no converted -------
            $accepted = array(
                "NAME" => $submitted["NAME"],
                "AGE" => $submitted["AGE"] === "" ? null : (int)$submitted["AGE"],
                "PRICE" => $submitted["PRICE"] === "" ? null : (float)$submitted["PRICE"],
                "WEB" => $submitted["WEB"],
                "EMAIL" => $submitted["EMAIL"],
                "PHONE" => $submitted["PHONE"],
                "FLAG" => $submitted["FLAG"],
                "IP" => $submitted["IP"],
                "PW" => $submitted["PW_A"],
                "NOTE" => $submitted["NOTE"],
                "AGREE" => (bool)$submitted["AGREE"],
                "NEWS" => $submitted["NEWS"],
                "PAY_BY" => $submitted["PAY_BY"],
                "PAY_BY" => $submitted["PAY_BY"],
                "NAME" => $submitted["NAME"],
                "TOPIC" => $submitted["TOPIC"],
                "EXTRAS" => $submitted["EXTRAS"],
                "DAY" => $submitted["DAY"] === "" ? null : $submitted["DAY"],
                "BACKUP_DAY" => $submitted["BACKUP_DAY"] === "" ? null : $submitted["BACKUP_DAY"],
                "ODD" => $submitted["ODD"],
            );

            // Your own code: tarvel_on_accepted() in the file named like this page with
            // .custom.php (contact.custom.php beside contact.php), which generating the page
            // again never changes, gets the accepted values by their tag names.
            tarvel_call_author(__DIR__ . "/" . basename(__FILE__, ".php") . ".custom.php", $accepted);

            // The thank-you view lists the values once, passwords masked; the next
            // submission needs a new token.
            $_SESSION[$_PAGE["key"]] = array(
                array("Name <?php \"\$x\" \\ ?>", $accepted["NAME"]),
                array("Age", $accepted["AGE"]),
                array("Price", $accepted["PRICE"]),
                array("Web", $accepted["WEB"]),
                array("E-mail", $accepted["EMAIL"]),
                array("Phone", $accepted["PHONE"]),
                array("Flag", $accepted["FLAG"]),
                array("IP", $accepted["IP"]),
                array("Password", str_repeat("*", preg_match_all('/[^\x80-\xBF]/', $accepted["PW"]))),
                array("Note", $accepted["NOTE"]),
                array("I agree", $accepted["AGREE"]),
                array("News", $accepted["NEWS"]),
                array("Pay <by> \"how\"", tarvel_chosen($submitted["PAY_BY"], array(
                    "card" => "Card",
                    "cash" => "Cash",
                ))),
                array("Second name", $accepted["NAME"]),
                array("Topic", $accepted["TOPIC"]),
                array("Extras", implode("; ", $accepted["EXTRAS"])),
                array("Day", $accepted["DAY"]),
                array("Backup day", $accepted["BACKUP_DAY"]),
                array("Odd", $accepted["ODD"]),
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
    if (empty($shown["NAME"])) $shown["NAME"] = "it's \"a\" \\ \$b";
    if (empty($shown["PRICE"])) $shown["PRICE"] = "2.5";
    if (empty($shown["FLAG"])) $shown["FLAG"] = "1";
    if (empty($shown["NEWS"])) $shown["NEWS"] = "weekly";
    if (empty($shown["PAY_BY"])) $shown["PAY_BY"] = "card";
    if (empty($shown["PAY_BY"])) $shown["PAY_BY"] = "cash";
    if (empty($shown["EXTRAS"])) $shown["EXTRAS"] = "Tea";
    if (empty($shown["BACKUP_DAY"])) $shown["BACKUP_DAY"] = "2026-06-01";
}
tarvel_close_session();
?>
<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title><?php echo tarvel_html($thanks !== null ? "Thank you: " : ($errors || $refusal !== "" ? "Error: " : "")); ?>Contact &lt;us&gt; &amp; &quot;you&quot;</title>
<style nonce="<?php echo $nonce; ?>">
:root { color-scheme: light; }
body { margin: 0; background: #1f3a5f; color: #ffffff; font-family: "Times \22 New\22  \5c  Roman", sans-serif; font-size: 0.875rem; line-height: 1.5; }
main { box-sizing: border-box; max-width: 48rem; margin: 0 auto; padding: 1rem; }
h1 { font-size: 1.75em; margin: 0 0 1rem; }
h2 { font-size: 1.25em; margin: 0 0 0.5rem; }
a { color: #ffffff; text-decoration: underline; }
.field, fieldset { margin: 0 0 1rem; }
fieldset { border: 0; padding: 0; min-width: 0; }
label, legend { font-weight: bold; }
legend { padding: 0; margin: 0 0 0.25rem; }
.field > label { display: block; margin: 0 0 0.25rem; }
.choice { display: flex; gap: 0.5rem; align-items: center; margin: 0 0 0.5rem; }
.choice label, .required { font-weight: normal; }
input[type=text], input[type=url], input[type=email], input[type=tel], input[type=password], textarea { box-sizing: border-box; width: 100%; max-width: 30rem; margin: 0; padding: 0.375rem 0.5rem; font: inherit; font-size: max(1em, 1rem); color: #000000; background: #ffffff; border: 2px solid #ffffff; border-radius: 0; }
select, input[type=date] { box-sizing: border-box; max-width: 30rem; margin: 0; padding: 0.375rem 0.5rem; font: inherit; font-size: max(1em, 1rem); color: #000000; background: #ffffff; border: 2px solid #ffffff; border-radius: 0; }
input[type=checkbox], input[type=radio] { flex: none; width: 1.5rem; height: 1.5rem; margin: 0; accent-color: #000000; }
[aria-invalid=true] { border-width: 4px; }
.error { margin: 0 0 0.25rem; font-weight: bold; }
.problem { margin: 0 0 1.5rem; padding: 1rem; border: 4px solid #ffffff; }
.problem ul { margin: 0; padding-left: 1.25rem; }
.problem li { margin: 0.25rem 0; }
.problem a, .actions a, .continue a { display: inline-block; min-height: 24px; padding: 0.25rem 0; }
dt { font-weight: bold; }
dd { margin: 0 0 0.5rem; overflow-wrap: anywhere; white-space: pre-wrap; }
.actions { display: flex; flex-wrap: wrap; gap: 1rem; align-items: center; }
button { padding: 0.5rem 1.25rem; font: inherit; font-size: max(1em, 1rem); font-weight: bold; color: #1f3a5f; background: #ffffff; border: 2px solid #ffffff; cursor: pointer; }
:focus-visible, .problem:focus { outline: 3px solid #ffffff; outline-offset: 2px; }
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
<h1>Contact &lt;us&gt; &amp; &quot;you&quot;</h1>
<?php if ($thanks !== null) { ?>
<h2>Thank you</h2>
<p>These entries were received:</p>
<dl>
<?php foreach ($thanks as $entry) { ?>
<dt><?php echo tarvel_html($entry[0]); ?></dt>
<dd><?php echo tarvel_html(is_bool($entry[1]) ? ($entry[1] ? "yes" : "no") : $entry[1]); ?></dd>
<?php } ?>
</dl>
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
<form method="post" action="<?php echo tarvel_html(tarvel_script_path()); ?>">
<input type="hidden" name="tarvel_token" value="<?php echo tarvel_html($token); ?>">
<div class="field">
<label for="NAME">Name &lt;?php &quot;$x&quot; \ ?&gt; <span class="required">(required)</span></label>
<div>
<?php tarvel_error($errors, "NAME"); ?>
<input type="text" id="NAME" name="NAME" value="<?php echo tarvel_html($shown["NAME"] ?? ""); ?>" maxlength="1000" required<?php echo tarvel_invalid($errors, "NAME"); ?>>
</div>
</div>
<div class="field">
<label for="AGE">Age <span class="required">(required)</span></label>
<div>
<?php tarvel_error($errors, "AGE"); ?>
<input type="text" inputmode="numeric" id="AGE" name="AGE" value="<?php echo tarvel_html($shown["AGE"] ?? ""); ?>" maxlength="1000" required<?php echo tarvel_invalid($errors, "AGE"); ?>>
</div>
</div>
<div class="field">
<label for="PRICE">Price</label>
<div>
<?php tarvel_error($errors, "PRICE"); ?>
<input type="text" inputmode="decimal" id="PRICE" name="PRICE" value="<?php echo tarvel_html($shown["PRICE"] ?? ""); ?>" maxlength="1000"<?php echo tarvel_invalid($errors, "PRICE"); ?>>
</div>
</div>
<div class="field">
<label for="WEB">Web</label>
<div>
<?php tarvel_error($errors, "WEB"); ?>
<input type="text" inputmode="url" autocomplete="url" id="WEB" name="WEB" value="<?php echo tarvel_html($shown["WEB"] ?? ""); ?>" maxlength="1000"<?php echo tarvel_invalid($errors, "WEB"); ?>>
</div>
</div>
<div class="field">
<label for="EMAIL">E-mail <span class="required">(required)</span></label>
<div>
<?php tarvel_error($errors, "EMAIL"); ?>
<input type="text" inputmode="email" autocomplete="email" id="EMAIL" name="EMAIL" value="<?php echo tarvel_html($shown["EMAIL"] ?? ""); ?>" maxlength="1000" required<?php echo tarvel_invalid($errors, "EMAIL"); ?>>
</div>
</div>
<div class="field">
<label for="PHONE">Phone</label>
<div>
<?php tarvel_error($errors, "PHONE"); ?>
<input type="tel" autocomplete="tel" id="PHONE" name="PHONE" value="<?php echo tarvel_html($shown["PHONE"] ?? ""); ?>" maxlength="1000"<?php echo tarvel_invalid($errors, "PHONE"); ?>>
</div>
</div>
<div class="field">
<label for="FLAG">Flag <span class="required">(required)</span></label>
<div>
<?php tarvel_error($errors, "FLAG"); ?>
<input type="text" id="FLAG" name="FLAG" value="<?php echo tarvel_html($shown["FLAG"] ?? ""); ?>" maxlength="1000" required<?php echo tarvel_invalid($errors, "FLAG"); ?>>
</div>
</div>
<div class="field">
<label for="IP">IP</label>
<div>
<?php tarvel_error($errors, "IP"); ?>
<input type="text" id="IP" name="IP" value="<?php echo tarvel_html($shown["IP"] ?? ""); ?>" maxlength="1000"<?php echo tarvel_invalid($errors, "IP"); ?>>
</div>
</div>
<div class="field">
<label for="PW">Password <span class="required">(required)</span></label>
<div>
<?php tarvel_error($errors, "PW"); ?>
<input type="password" autocomplete="new-password" id="PW" name="PW_A" maxlength="1000" required<?php echo tarvel_invalid($errors, "PW"); ?>>
</div>
</div>
<div class="field">
<label for="PW-confirm">Confirm Password <span class="required">(required)</span></label>
<div>
<input type="password" autocomplete="new-password" id="PW-confirm" name="PW_B" maxlength="1000" required>
</div>
</div>
<div class="field">
<label for="NOTE">Note</label>
<div>
<?php tarvel_error($errors, "NOTE"); ?>
<textarea id="NOTE" name="NOTE" rows="4" maxlength="20000"<?php echo tarvel_invalid($errors, "NOTE"); ?>>
<?php echo tarvel_html($shown["NOTE"] ?? ""); ?></textarea>
</div>
</div>
<?php tarvel_error($errors, "AGREE"); ?>
<div class="choice">
<input type="checkbox" id="AGREE" name="AGREE" value="true"<?php echo tarvel_checked(($shown["AGREE"] ?? "") == true); ?> required<?php echo tarvel_invalid($errors, "AGREE"); ?>>
<label for="AGREE">I agree <span class="required">(required)</span></label>
</div>
<?php tarvel_error($errors, "NEWS"); ?>
<div class="choice">
<input type="checkbox" id="NEWS" name="NEWS" value="weekly"<?php echo tarvel_checked(($shown["NEWS"] ?? "") == "weekly"); ?><?php echo tarvel_invalid($errors, "NEWS"); ?>>
<label for="NEWS">News</label>
</div>
<fieldset>
<legend>Pay &lt;by&gt; &quot;how&quot;</legend>
<?php tarvel_error($errors, "PAY_BY"); ?>
<div class="choice">
<input type="radio" id="PAY_BY" name="PAY_BY" value="card"<?php echo tarvel_checked(($shown["PAY_BY"] ?? "") == "card"); ?><?php echo tarvel_invalid($errors, "PAY_BY"); ?>>
<label for="PAY_BY">Card</label>
</div>
<?php tarvel_error($errors, "PAY_BY-2"); ?>
<div class="choice">
<input type="radio" id="PAY_BY-2" name="PAY_BY" value="cash"<?php echo tarvel_checked(($shown["PAY_BY"] ?? "") == "cash"); ?><?php echo tarvel_invalid($errors, "PAY_BY-2"); ?>>
<label for="PAY_BY-2">Cash</label>
</div>
</fieldset>
<div class="field">
<label for="NAME-2">Second name</label>
<div>
<?php tarvel_error($errors, "NAME-2"); ?>
<input type="text" id="NAME-2" name="NAME" value="<?php echo tarvel_html($shown["NAME"] ?? ""); ?>" maxlength="1000"<?php echo tarvel_invalid($errors, "NAME-2"); ?>>
</div>
</div>
<div class="field">
<label for="TOPIC">Topic <span class="required">(required)</span></label>
<div>
<?php tarvel_error($errors, "TOPIC"); ?>
<select id="TOPIC" name="TOPIC" required<?php echo tarvel_invalid($errors, "TOPIC"); ?>>
<option value="">Choose one</option>
<option value="Sales &amp; &quot;more&quot;"<?php echo tarvel_selected(($shown["TOPIC"] ?? "") === "Sales & \"more\""); ?>>Sales &amp; &quot;more&quot;</option>
<option value="&lt;?php $x ?&gt;"<?php echo tarvel_selected(($shown["TOPIC"] ?? "") === "<?php \$x ?>"); ?>>&lt;?php $x ?&gt;</option>
<option value="Größe"<?php echo tarvel_selected(($shown["TOPIC"] ?? "") === "Größe"); ?>>Größe</option>
</select>
</div>
</div>
<fieldset>
<legend>Extras</legend>
<?php tarvel_error($errors, "EXTRAS"); ?>
<div class="choice">
<input type="checkbox" id="EXTRAS" name="EXTRAS[]" value="Tea"<?php echo tarvel_checked(tarvel_ticked($shown["EXTRAS"] ?? null, "Tea")); ?><?php echo tarvel_invalid($errors, "EXTRAS"); ?>>
<label for="EXTRAS">Tea</label>
</div>
<div class="choice">
<input type="checkbox" id="EXTRAS-2" name="EXTRAS[]" value="Coffee"<?php echo tarvel_checked(tarvel_ticked($shown["EXTRAS"] ?? null, "Coffee")); ?><?php echo tarvel_invalid($errors, "EXTRAS"); ?>>
<label for="EXTRAS-2">Coffee</label>
</div>
</fieldset>
<div class="field">
<label for="DAY">Day <span class="required">(required)</span></label>
<div>
<?php tarvel_error($errors, "DAY"); ?>
<input type="date" id="DAY" name="DAY" value="<?php echo tarvel_html(tarvel_shown_date($shown["DAY"] ?? "")); ?>" min="2026-01-01" max="2026-12-31" required<?php echo tarvel_invalid($errors, "DAY"); ?>>
</div>
</div>
<div class="field">
<label for="BACKUP_DAY">Backup day</label>
<div>
<?php tarvel_error($errors, "BACKUP_DAY"); ?>
<input type="date" id="BACKUP_DAY" name="BACKUP_DAY" value="<?php echo tarvel_html(tarvel_shown_date($shown["BACKUP_DAY"] ?? "")); ?>" max="2027-12-31"<?php echo tarvel_invalid($errors, "BACKUP_DAY"); ?>>
</div>
</div>
<p class="field">Odd</p>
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
