<?php
// Companion script of the pages Tarvel generates. Every page includes it before it
// checks a submission, and calls these functions with the submitted value of one field.
// Each check returns true or false and never raises an error, whatever it is given:
// a value that is not a string (a field posted as NAME[]=x, a missing value) or that
// is not valid UTF-8 is simply refused.
//
// is_www($value, $mode)  A web address: an absolute http:// or https:// address with a
//                        valid host name or IP address, optional port, path, query and
//                        fragment (PHP's FILTER_VALIDATE_URL), and only characters a URL
//                        may hold. Non-ASCII host names (https://例え.jp) and non-ASCII
//                        text in the path are accepted as a browser accepts them.
//                        Mode "r", the one pages use, requires the scheme to be typed;
//                        any other mode also accepts an address without it
//                        (www.example.org/page), read as http://, but none that
//                        begins with another scheme (ftp:, mailto:).
// is_email($value)       An e-mail address as PHP's FILTER_VALIDATE_EMAIL accepts it: a
//                        local part, @, and a domain with at least two labels
//                        (first.last+tag@sub.example.org; not a@b nor user@localhost).
// is_tel($value)         A phone number: an optional leading +, then digits separated by
//                        blanks, hyphens or dots, with at most one pair of parentheses
//                        around digits, 7 to 15 digits in all (E.164's limit):
//                        +420 777 123 456, (0)20 7946 0018, 555-123-4567.
// is_ip($value)          An IPv4 address (192.0.2.1) or an IPv6 address (::1) as PHP's
//                        FILTER_VALIDATE_IP accepts it; no zone index (fe80::1%eth0).
// show_alert($text)      Writes a script that shows the text in one browser alert. The
//                        page passes its line breaks as the two characters \n; they
//                        become line breaks again, while \\ (a backslash the page escaped)
//                        stays as it is. The text is written as a JavaScript string that
//                        no value can end early.
//
// is_whole($value)       A whole number that PHP's integers hold: what is_numeric takes
//                        with no fraction ("42", "-7", "1e3", "12.0"), from PHP_INT_MIN to
//                        PHP_INT_MAX; 9223372036854775808 is refused.
//
// tarvel_start_session($https, ...)
//                        Starts the modern page's (or the inbox's) session with its own
//                        cookie settings and returns true, or returns false (the cause in
//                        the log).
// tarvel_store_submission($storage, $values)
//                        Keeps one accepted submission as one row of the form's table and
//                        returns true, or returns false when it could not: see the
//                        storage section at the end of this file.
// tarvel_send_mail($mail)
//                        Sends the mail of an accepted submission through PHP's mail() or
//                        an SMTP server and returns true, or returns false (the cause in
//                        the log): see the mail section at the end of this file.
// tarvel_mail_body($listing, $words)
//                        The text of that mail: one "caption: value" line per element,
//                        yes/no in the page's language.
// tarvel_private_settings($dataFolder), tarvel_private_setting($private, $key, $env)
//                        The logins kept in tarvel-private.php in the data folder, or in
//                        the environment.
// tarvel_call_author($customFile, $values)
//                        Runs the author's tarvel_on_accepted($values) from that file.
// tarvel_upload($name), tarvel_check_upload(&$upload, $maxSize, $types),
// tarvel_store_with_uploads($storage, &$values)
//                        A File element's upload as it arrived, its checks on the server,
//                        and the kept file beside its row: see the uploads section at the
//                        end of this file.
//
// Including this file also makes the page read a field the browser did not send (an
// unticked check box, a first visit) as the empty text, quietly, as a browser sends an
// empty field; and a field posted as an array reads as the empty text too.

// The submitted fields, in place of the $_POST array: reading a field that was not
// submitted gives "" instead of a warning. isset(), ??, assignment, foreach and count()
// work as on the array.
final class TarvelSubmittedFields implements ArrayAccess, IteratorAggregate, Countable
{
    private $fields = array();
    private $posted; // as PHP read them, lists and all, for the fields that hold lists

    public function __construct(array $submitted)
    {
        $this->posted = $submitted;
        foreach ($submitted as $name => $value) {
            $this->fields[$name] = is_string($value) ? $value : "";
        }
    }

    // A field as it was posted: a text, an array for NAME[]=..., null when it was not.
    public function posted($name)
    {
        return isset($this->posted[$name]) ? $this->posted[$name] : null;
    }

    public function offsetExists($name): bool
    {
        return isset($this->fields[$name]);
    }

    #[\ReturnTypeWillChange]
    public function offsetGet($name)
    {
        return isset($this->fields[$name]) ? $this->fields[$name] : "";
    }

    public function offsetSet($name, $value): void
    {
        if ($name === null) {
            $this->fields[] = $value;
        } else {
            $this->fields[$name] = $value;
        }
    }

    public function offsetUnset($name): void
    {
        unset($this->fields[$name]);
    }

    public function getIterator(): Iterator
    {
        return new ArrayIterator($this->fields);
    }

    public function count(): int
    {
        return count($this->fields);
    }
}

if (is_array($_POST)) {
    $_POST = new TarvelSubmittedFields($_POST);
}

function is_www($value, $mode = "r")
{
    if (!is_string($value) || preg_match('//u', $value) !== 1) {
        return false;
    }
    if (preg_match('~^https?://~i', $value) !== 1) {
        // Without its scheme the address must not begin with another one (ftp:, mailto:).
        if ($mode === "r" || preg_match('~^[a-z][a-z0-9+.\-]*:(?![0-9])~i', $value) === 1) {
            return false;
        }
        $value = "http://" . $value;
    }
    if (preg_match('~^(https?://)([^/?#]*)(.*)\z~is', $value, $parts) !== 1) {
        return false;
    }
    // The ASCII form the validator understands: a non-ASCII letter of the host stands in
    // as a plain letter (the host's punycode form is valid exactly when the rest is),
    // non-ASCII text elsewhere is percent-encoded as a browser sends it.
    $host = preg_replace('/[^\x00-\x7F]/u', 'a', $parts[2]);
    $rest = preg_replace_callback('/[^\x00-\x7F]+/u', function ($m) {
        return rawurlencode($m[0]);
    }, $parts[3]);
    $ascii = $parts[1] . $host . $rest;
    // FILTER_VALIDATE_URL lets < > " { } | \ ^ ` through, which no URL holds unencoded.
    if (preg_match('~^[A-Za-z0-9\-._\~:/?#\[\]@!$&\'()*+,;=%]*\z~', $ascii) !== 1) {
        return false;
    }
    return filter_var($ascii, FILTER_VALIDATE_URL) !== false;
}

function is_email($value)
{
    return is_string($value) && filter_var($value, FILTER_VALIDATE_EMAIL) !== false;
}

function is_tel($value)
{
    if (!is_string($value)) {
        return false;
    }
    $shape = '/^\+?(?=[0-9(])[0-9 .\-]*+(?:\((?=[^)]*[0-9])[0-9 .\-]*+\)[0-9 .\-]*+)?(?<=[0-9)])\z/';
    if (preg_match($shape, $value) !== 1) {
        return false;
    }
    $digits = strlen(preg_replace('/[^0-9]/', '', $value));
    return $digits >= 7 && $digits <= 15;
}

function is_ip($value)
{
    return is_string($value) && filter_var($value, FILTER_VALIDATE_IP) !== false;
}

function is_whole($value)
{
    if (!is_string($value) || !is_numeric($value)) {
        return false;
    }
    $number = trim($value, " \t\n\r\v\f");
    if (preg_match('/^([+-]?)0*([0-9]+)\z/', $number, $parts) === 1) {
        // Digits alone: compared as text, since a double cannot tell 2^63 - 1 from 2^63.
        $limit = $parts[1] === "-" ? "9223372036854775808" : "9223372036854775807";
        $digits = $parts[2];
        return strlen($digits) < strlen($limit)
            || (strlen($digits) === strlen($limit) && strcmp($digits, $limit) <= 0);
    }
    // "1e3", "12.0": whole, and inside the range, where PHP_INT_MAX + 1 is 2^63 exactly.
    $real = (float)$number;
    return is_finite($real) && floor($real) === $real
        && $real >= -9223372036854775808.0 && $real < 9223372036854775808.0;
}

function show_alert($text)
{
    $text = is_scalar($text) ? (string)$text : "";
    $text = strtr($text, array('\\\\' => '\\\\', '\n' => "\n"));
    $literal = json_encode($text, JSON_HEX_TAG | JSON_HEX_AMP | JSON_HEX_APOS | JSON_HEX_QUOT
        | JSON_INVALID_UTF8_SUBSTITUTE);
    echo '<script type="text/javascript">alert(' . $literal . ');</script>';
}

// ---- The modern page's choices, dates and bounds --------------------------------------
// A Select sends one of its options' texts, a Choices element the ticked ones as NAME[], a
// Date YYYY-MM-DD. Their checks refuse what no browser showing the form would send.

// A field as posted, whatever wraps $_POST.
function tarvel_posted_field($name)
{
    if ($_POST instanceof TarvelSubmittedFields) {
        return $_POST->posted($name);
    }
    return is_array($_POST) && isset($_POST[$name]) ? $_POST[$name] : null;
}

// A field that holds one value: its text, "" when it was not sent, null when it was sent as
// a list (NAME[]=...), which the checks refuse.
function tarvel_single_field($name)
{
    $value = tarvel_posted_field($name);
    return $value === null ? "" : (is_string($value) ? $value : null);
}

// A field of check boxes sent as NAME[]: the list of their texts, none when no box was
// ticked; null when it was sent as one text or holds anything but texts.
function tarvel_list_field($name)
{
    $value = tarvel_posted_field($name);
    if ($value === null) {
        return array();
    }
    if (!is_array($value)) {
        return null;
    }
    foreach ($value as $text) {
        if (!is_string($text)) {
            return null;
        }
    }
    return array_values($value);
}

// Whether a value is one of the options, or none ("") of a list that need not be chosen from.
function tarvel_is_option($value, array $options, $required)
{
    if (!is_string($value)) {
        return false;
    }
    return $value === "" ? !$required : in_array($value, $options, true);
}

// Whether a list holds options, each once, and at least one when the choice is required.
function tarvel_are_options($values, array $options, $required)
{
    if (!is_array($values) || ($required && !$values)) {
        return false;
    }
    foreach ($values as $value) {
        if (!is_string($value) || !in_array($value, $options, true)) {
            return false;
        }
    }
    return count(array_unique($values)) === count($values);
}

// Whether a text is a real calendar date written YYYY-MM-DD.
function tarvel_is_date($value)
{
    return is_string($value) && preg_match('/^([0-9]{4})-([0-9]{2})-([0-9]{2})\z/', $value, $parts) === 1
        && checkdate((int)$parts[2], (int)$parts[3], (int)$parts[1]);
}

// Whether a value is a date from $min to $max ("": no bound), or none ("") of a date that
// need not be given. Dates written YYYY-MM-DD compare as texts.
function tarvel_is_date_within($value, $min, $max, $required)
{
    if ($value === "") {
        return !$required;
    }
    return tarvel_is_date($value) && ($min === "" || strcmp($value, $min) >= 0)
        && ($max === "" || strcmp($value, $max) <= 0);
}

// A date as a date input shows it: "" for anything else, which such an input cannot hold.
function tarvel_shown_date($value)
{
    return tarvel_is_date($value) ? $value : "";
}

// Whether a number lies from $min to $max ("": no bound). What is not a number is not
// this check's to refuse: the data type's check does that. A whole number is compared as
// one, so that the bounds of large integers hold exactly.
function tarvel_is_within($value, $min, $max)
{
    if (!is_string($value) || !is_numeric($value)) {
        return true;
    }
    $whole = is_whole($value) && ($min === "" || is_whole($min)) && ($max === "" || is_whole($max));
    $number = $whole ? (int)$value : (float)$value;
    if ($min !== "" && $number < ($whole ? (int)$min : (float)$min)) {
        return false;
    }
    return $max === "" || $number <= ($whole ? (int)$max : (float)$max);
}

// Whether a Choices' option is ticked in the values shown: a list, or the one text of a
// default.
function tarvel_ticked($shown, $option)
{
    return in_array($option, is_array($shown) ? $shown : array($shown), true);
}

// The attribute of the option shown chosen.
function tarvel_selected($chosen)
{
    return $chosen ? " selected" : "";
}

// ---- The modern page's session and headers ------------------------------------------
// The page relies on none of the host's session settings: it sets the cookie's flags, the
// strict use of ids and its own caching header itself, and no PHP diagnostic of the
// session reaches the visitor.

// Whether the request came over HTTPS, as the server says (behind a proxy that ends TLS,
// the server must be told: see the README).
function tarvel_is_https()
{
    return !empty($_SERVER["HTTPS"]) && strtolower((string)$_SERVER["HTTPS"]) !== "off";
}

// The script's own URL path, each segment encoded: where the page posts and redirects,
// whatever extra path (page.php/extra) the request carried.
function tarvel_script_path()
{
    $path = (string)($_SERVER["SCRIPT_NAME"] ?? "");
    return implode("/", array_map("rawurlencode", explode("/", $path)));
}

// A link of the page as an absolute path: a relative one ("../") is read from the script's
// folder, so that it leads to the same place from page.php/extra.
function tarvel_page_link($url)
{
    $url = (string)$url;
    if ($url === "" || $url[0] === "/" || $url[0] === "#" || preg_match('~^[a-z][a-z0-9+.\-]*:~i', $url) === 1) {
        return $url;
    }
    $cut = strcspn($url, "?#");
    $segments = array();
    foreach (explode("/", dirname(tarvel_script_path()) . "/" . substr($url, 0, $cut)) as $segment) {
        if ($segment === "..") {
            array_pop($segments);
        } elseif ($segment !== "." && $segment !== "") {
            $segments[] = $segment;
        }
    }
    $path = "/" . implode("/", $segments);
    if ($segments && in_array(substr($url, $cut - 1, 1), array("/", "."), true) && $cut > 0) {
        $path .= "/"; // "../" and "sub/" lead to a folder
    }
    return $path . substr($url, $cut);
}

// Logs a message once a request, however many fields meet the same cause.
function tarvel_log_once($message)
{
    static $logged = array();
    if (!isset($logged[$message])) {
        error_log($message);
        $logged[$message] = true;
    }
}

// Runs $work with PHP's diagnostics caught rather than shown: [its result, the last
// diagnostic or ""]. An exception counts as a failure.
function tarvel_quietly(callable $work)
{
    $diagnostic = "";
    set_error_handler(function ($severity, $message) use (&$diagnostic) {
        $diagnostic = $message;
        return true;
    });
    try {
        $result = $work();
    } catch (Throwable $e) {
        $result = false;
        $diagnostic = $e->getMessage();
    } finally {
        restore_error_handler();
    }
    return array($result, $diagnostic);
}

// $cookie: the session's "name" (PHP's own when absent), its cookie's "path" ("/") and
// "samesite" ("Lax"). $marker: the entry every session of this kind holds, with $fresh
// as its first value; a session without it is not one of ours (an id planted by somebody
// else, taken while strict mode was off, or another session's under this name) and is not
// kept: it gets an id of its own, and the visitor is sent that id alone. $clear: such a
// session starts empty, rather than keeping what it held.
function tarvel_start_session($https, array $cookie = array(), $marker = "tarvel", $fresh = true, $clear = false)
{
    $cookie += array("name" => null, "path" => "/", "samesite" => "Lax");
    list($started, $why) = tarvel_quietly(function () use ($https, $cookie, $marker, $fresh, $clear) {
        if (session_status() === PHP_SESSION_ACTIVE) {
            // Started before the page ran (session.auto_start), with the host's cookie and
            // caching settings: it starts again with the page's own.
            session_abort();
            foreach (array("Set-Cookie", "Cache-Control", "Expires", "Last-Modified", "Pragma") as $name) {
                header_remove($name);
            }
        }
        if (session_status() === PHP_SESSION_DISABLED) {
            return false;
        }
        ini_set("session.use_strict_mode", "1");
        ini_set("session.use_only_cookies", "1");
        ini_set("session.use_trans_sid", "0");
        session_cache_limiter("");
        if ($cookie["name"] !== null) {
            session_name($cookie["name"]);
        }
        session_set_cookie_params(array("lifetime" => 0, "path" => $cookie["path"], "secure" => $https,
                                        "httponly" => true, "samesite" => $cookie["samesite"]));
        if (!session_start()) {
            return false;
        }
        if (!isset($_SESSION[$marker]) || gettype($_SESSION[$marker]) !== gettype($fresh)) {
            header_remove("Set-Cookie");
            if ($clear) {
                $_SESSION = array();
            }
            if (!session_regenerate_id(true)) {
                return false;
            }
            $_SESSION[$marker] = $fresh;
        }
        return true;
    });
    if ($started !== true) {
        error_log("Tarvel: the session could not start: " . ($why !== "" ? $why : "session_start() failed"));
        return false;
    }
    return true;
}

// A new session id for the same session, after a submission was accepted: an id somebody
// planted before it does not reach the thank-you view. False (the cause logged) on failure.
function tarvel_renew_session()
{
    list($renewed, $why) = tarvel_quietly(function () {
        return session_regenerate_id(true);
    });
    if ($renewed !== true) {
        error_log("Tarvel: the session id could not be renewed: " . $why);
        return false;
    }
    return true;
}

// Writes the session before the page prints anything; a failure is logged, not shown.
function tarvel_close_session()
{
    if (session_status() !== PHP_SESSION_ACTIVE) {
        return;
    }
    list($closed, $why) = tarvel_quietly(function () {
        return session_write_close();
    });
    if ($closed !== true) {
        error_log("Tarvel: the session could not be written: " . $why);
    }
}

// The form token of one page ($page: its key): several forms open in one session keep a
// token each. $renew makes a new one, for the next submission.
function tarvel_form_token($page, $renew = false)
{
    if (!isset($_SESSION["tarvel_tokens"]) || !is_array($_SESSION["tarvel_tokens"])) {
        $_SESSION["tarvel_tokens"] = array();
    }
    if ($renew || !isset($_SESSION["tarvel_tokens"][$page]) || !is_string($_SESSION["tarvel_tokens"][$page])) {
        $_SESSION["tarvel_tokens"][$page] = bin2hex(random_bytes(32));
    }
    return $_SESSION["tarvel_tokens"][$page];
}

// The headers of every response of a modern page. It runs no script; its style block
// carries $nonce.
function tarvel_send_headers($nonce)
{
    header("Content-Type: text/html; charset=utf-8");
    header("Cache-Control: no-store");
    header("X-Content-Type-Options: nosniff");
    header("Referrer-Policy: same-origin");
    header("Content-Security-Policy: default-src 'none'; style-src 'nonce-" . $nonce
        . "'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'");
}

// A php.ini size ("8M", "512K", "1G", "0") in bytes.
function tarvel_ini_bytes($size)
{
    $size = trim((string)$size);
    $bytes = (int)$size;
    switch (strtolower(substr($size, -1))) {
        case "g":
            $bytes *= 1024;
            // no break
        case "m":
            $bytes *= 1024;
            // no break
        case "k":
            $bytes *= 1024;
    }
    return $bytes;
}

// Whether PHP dropped posted fields: past post_max_size it keeps none of them, and past
// max_input_vars only the first ones, with no trace but its own warning. As it may keep
// exactly that many, a post that holds that many is taken as cut short, and the log names
// the setting.
function tarvel_post_too_large()
{
    $length = (int)($_SERVER["CONTENT_LENGTH"] ?? 0);
    $limit = tarvel_ini_bytes(ini_get("post_max_size"));
    if ($limit > 0 && $length > $limit && count($_POST) === 0 && count($_FILES) === 0) {
        return true;
    }
    // Each text counts, those of a list too, as PHP counts them.
    $posted = array();
    foreach ($_POST as $name => $value) {
        $posted[$name] = tarvel_posted_field($name);
    }
    $fields = 0;
    array_walk_recursive($posted, function () use (&$fields) {
        ++$fields;
    });
    $most = (int)ini_get("max_input_vars");
    if ($most > 0 && $fields >= $most) {
        error_log("Tarvel: a post reached max_input_vars ($most in php.ini), past which PHP drops the fields:"
                  . " the form has more fields than it takes");
        return true;
    }
    return false;
}

// The length of a submitted text as a browser counts it for maxlength: characters, with
// a line break (sent as CR LF) counted once.
function tarvel_length($value)
{
    $text = (string)$value;
    return strlen($text) - preg_match_all('/[\x80-\xBF]/', $text) - substr_count($text, "\r\n");
}

// ---- Keeping accepted submissions ----------------------------------------------------
// tarvel_store_submission($storage, $values) writes one accepted submission as one row of
// the form's table, in one transaction, with prepared statements only.
//
// $storage describes where it goes:
//   "dsn"     A PDO data source ("pgsql:host=db;dbname=site", "mysql:host=db;dbname=site",
//             "sqlite:/path/file.sqlite"), or "" for the default: the SQLite file "file"
//             in the data folder.
//   "folder"  The data folder: an absolute path, or "" for tarvel-data beside the document
//             root (in the parent of the real path of DOCUMENT_ROOT; run without a web
//             server, one level above the page's folder). It is created with mode 0700 on
//             first use. A folder inside the document root is refused, comparing real
//             paths, and so is an SQLite data source there: the web server would serve it.
//   "page"    The page's folder (the page passes __DIR__).
//   "file"    The default SQLite file's name.
//   "table"   The table: lower-case letters, digits and "_".
//   "columns" One entry per column: tag => "text", "integer", "real", "boolean",
//             "password", "file" (an upload's description as JSON text: see the uploads
//             section), "date" (YYYY-MM-DD, in a DATE column where the driver has one) or
//             "list" (the ticked options of a Choices element, as a JSON array of texts).
//             A tag's column is the tag in lower case.
//   "private" Optional: tarvel_private_settings() of the data folder.
// A server's user name and password come from the environment variables TARVEL_DB_USER
// and TARVEL_DB_PASSWORD, else from db_user and db_password of "private", never from the
// page. A server is given 5 s to connect and to
// answer, so that one that never answers gives the visitor the plain refusal in time.
//
// $values holds the accepted value of each tag. A password is stored only as its
// password_hash(); text is stored as valid UTF-8 (an invalid byte or a NUL becomes
// U+FFFD); a real that is not finite and a value given as null are stored as NULL.
// Every value is hashed and converted before the transaction begins, so that the write
// lock is held for the insert alone.
//
// The table has two columns of its own beside the tags' ones: tarvel_id, counting the rows,
// and tarvel_submitted_at, the time of the submission in UTC ("2026-01-31 23:59:59"). The
// row is inserted straight away; only when the table or a column is missing is the table
// created or given the column (rows already stored keep their values and read NULL in it),
// and the row inserted again. SQLite runs in WAL mode and waits up to 5 s for another
// visitor's write, so that parallel submissions queue instead of failing.
//
// On any failure nothing of the submission is stored (on MariaDB and MySQL a column added
// for it may stay: they commit every change of a table at once), the reason goes to
// error_log (never to the page), and the function returns false: the page then tells the visitor
// so, in its own language, and shows the form again with the visitor's values.

// The seconds a database server is given to connect and to answer.
const TARVEL_DB_TIMEOUT = 5;

// The parts of the SQL that differ between the drivers; everything else is the same text.
function tarvel_sql_dialect($driver)
{
    $dialects = array(
        "sqlite" => array(
            "quote" => '"', "id" => "INTEGER PRIMARY KEY AUTOINCREMENT", "time" => "TEXT",
            "text" => "TEXT", "integer" => "INTEGER", "real" => "REAL", "boolean" => "BOOLEAN",
            "file" => "TEXT", "date" => "TEXT", "list" => "TEXT", "table_options" => ""),
        "pgsql" => array(
            "quote" => '"', "id" => "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY",
            "time" => "TIMESTAMP", "text" => "TEXT", "integer" => "BIGINT",
            "real" => "DOUBLE PRECISION", "boolean" => "BOOLEAN", "file" => "TEXT", "date" => "DATE",
            "list" => "TEXT", "table_options" => ""),
        "mysql" => array(
            "quote" => '`', "id" => "BIGINT AUTO_INCREMENT PRIMARY KEY", "time" => "DATETIME",
            "text" => "LONGTEXT", "integer" => "BIGINT", "real" => "DOUBLE",
            "boolean" => "BOOLEAN", "file" => "LONGTEXT", "date" => "DATE", "list" => "LONGTEXT",
            "table_options" => " DEFAULT CHARSET=utf8mb4"),
    );
    return isset($dialects[$driver]) ? $dialects[$driver] : null;
}

// Text as valid UTF-8: what a database's text column can hold whatever the driver.
function tarvel_storable_text($value)
{
    $text = is_scalar($value) ? (string)$value : "";
    $text = htmlspecialchars_decode(
        htmlspecialchars($text, ENT_QUOTES | ENT_SUBSTITUTE, "UTF-8"), ENT_QUOTES);
    return str_replace("\0", "\u{FFFD}", $text);
}

// The column names the table has now, or an empty array when it does not exist.
function tarvel_existing_columns(PDO $db, $driver, $table)
{
    if ($driver === "sqlite") {
        $query = $db->query('PRAGMA table_info("' . $table . '")');
        $names = $query->fetchAll(PDO::FETCH_COLUMN, 1);
    } else {
        $schema = $driver === "pgsql" ? "current_schema()" : "DATABASE()";
        $query = $db->prepare("SELECT column_name FROM information_schema.columns"
            . " WHERE table_schema = $schema AND table_name = ?");
        $query->execute(array($table));
        $names = $query->fetchAll(PDO::FETCH_COLUMN, 0);
    }
    return array_map("strtolower", $names);
}

// Creates the table or adds the missing columns, when anything is missing.
function tarvel_prepare_table(PDO $db, $driver, array $dialect, $table, array $columns)
{
    $missing = array_diff(array_keys($columns), tarvel_existing_columns($db, $driver, $table));
    if (!$missing) {
        return;
    }
    // SQLite's write lock is already held; a server's visitors take turns here.
    $lockName = $db->quote("tarvel:" . $table);
    if ($driver === "pgsql") {
        $lock = $db->prepare("SELECT pg_advisory_xact_lock(?)");
        $lock->bindValue(1, crc32("tarvel:" . $table), PDO::PARAM_INT);
        $lock->execute();
    } elseif ($driver === "mysql") {
        $db->query("SELECT GET_LOCK($lockName, 10)")->closeCursor();
        try {
            tarvel_change_table($db, $driver, $dialect, $table, $columns);
        } finally {
            $db->query("SELECT RELEASE_LOCK($lockName)")->closeCursor();
        }
        return;
    }
    tarvel_change_table($db, $driver, $dialect, $table, $columns);
}

function tarvel_change_table(PDO $db, $driver, array $dialect, $table, array $columns)
{
    $q = $dialect["quote"];
    $existing = tarvel_existing_columns($db, $driver, $table);
    if (!$existing) {
        $db->exec("CREATE TABLE IF NOT EXISTS $q$table$q ({$q}tarvel_id$q {$dialect["id"]},"
            . " {$q}tarvel_submitted_at$q {$dialect["time"]} NOT NULL)" . $dialect["table_options"]);
        $existing = array("tarvel_id", "tarvel_submitted_at");
    }
    foreach ($columns as $column => $type) {
        if (!in_array($column, $existing, true)) {
            $db->exec("ALTER TABLE $q$table$q ADD COLUMN $q$column$q " . $dialect[$type]);
        }
    }
}

// The real path of a folder that may not exist yet: its parent's real path and its name.
function tarvel_planned_path($folder)
{
    $parent = realpath(dirname($folder));
    if ($parent === false) {
        return false;
    }
    return rtrim($parent, "/") . "/" . basename($folder);
}

// Whether a real path is the document root or lies inside it.
function tarvel_inside_document_root($path)
{
    $root = realpath((string)($_SERVER["DOCUMENT_ROOT"] ?? ""));
    if ($root === false || (string)($_SERVER["DOCUMENT_ROOT"] ?? "") === "") {
        return false;
    }
    $root = rtrim($root, "/") . "/";
    return strpos(rtrim($path, "/") . "/", $root) === 0;
}

// The data folder's path, made or not: $folder, or for "" tarvel-data beside the document
// root (without a web server, one level above the page's folder).
function tarvel_data_folder_name($folder, $pageFolder)
{
    $folder = (string)$folder;
    if ($folder !== "") {
        return $folder;
    }
    $root = (string)($_SERVER["DOCUMENT_ROOT"] ?? "");
    $realRoot = $root === "" ? false : realpath($root);
    return dirname($realRoot !== false ? $realRoot : (string)$pageFolder) . "/tarvel-data";
}

// The data folder, created when missing: its real path. Throws when it would lie inside the
// document root or cannot be made.
function tarvel_data_folder($folder, $pageFolder)
{
    $folder = tarvel_data_folder_name($folder, $pageFolder);
    if ($folder[0] !== "/") {
        throw new InvalidArgumentException("the data folder $folder is not an absolute path");
    }
    $planned = tarvel_planned_path($folder);
    if ($planned === false) {
        throw new RuntimeException("the data folder $folder is in a folder that does not exist");
    }
    if (tarvel_inside_document_root($planned)) {
        throw new RuntimeException("the data folder $planned is inside the document root, where the web server would serve it");
    }
    if (!is_dir($planned) && !@mkdir($planned, 0700) && !is_dir($planned)) {
        $error = error_get_last();
        throw new RuntimeException("cannot create the folder $planned: "
            . ($error ? $error["message"] : "unknown reason"));
    }
    $real = realpath($planned);
    if ($real === false || tarvel_inside_document_root($real)) {
        throw new RuntimeException("the data folder $planned leads inside the document root, where the web server would serve it");
    }
    return $real;
}

// The storage described as [driver, DSN, dialect, columns, table], column => [tag, type];
// throws when the description is not one the page can use.
function tarvel_storage_target(array $storage)
{
    $storage += array("dsn" => "", "folder" => "", "page" => __DIR__, "file" => "", "table" => "", "columns" => array());
    $table = $storage["table"];
    if (!is_string($table) || preg_match('/^[a-z_][a-z0-9_]{0,62}\z/', $table) !== 1) {
        throw new InvalidArgumentException("the table name is not one Tarvel writes");
    }
    $columns = array();
    foreach ((array)$storage["columns"] as $tag => $type) {
        $column = strtolower((string)$tag);
        if (preg_match('/^[a-z0-9_]{1,63}\z/', $column) !== 1
            || !in_array($type, array("text", "integer", "real", "boolean", "password", "file", "date", "list"), true)) {
            throw new InvalidArgumentException("the column \"$column\" is not one Tarvel writes");
        }
        if ($column === "tarvel_id" || $column === "tarvel_submitted_at") {
            throw new InvalidArgumentException("the tag \"$tag\" names a column Tarvel keeps itself");
        }
        $columns[$column] = array((string)$tag, $type);
    }

    $dsn = (string)$storage["dsn"];
    if ($dsn === "") {
        $file = basename((string)$storage["file"]);
        if ($file === "" || $file === "." || $file === "..") {
            throw new InvalidArgumentException("no file name for the default SQLite file");
        }
        $dsn = "sqlite:" . tarvel_data_folder((string)$storage["folder"], $storage["page"]) . "/" . $file;
    } elseif (strncasecmp($dsn, "sqlite:", 7) === 0) {
        $path = substr($dsn, 7);
        $planned = $path === "" || $path[0] !== "/" ? false : tarvel_planned_path($path);
        if ($planned === false || tarvel_inside_document_root($planned)
            || (file_exists($planned) && tarvel_inside_document_root((string)realpath($planned)))) {
            throw new RuntimeException("the SQLite file $path is not an absolute path outside the document root");
        }
    }
    $driver = strtolower(substr($dsn, 0, (int)strpos($dsn, ":")));
    $dialect = tarvel_sql_dialect($driver);
    if ($dialect === null) {
        throw new InvalidArgumentException("the database driver \"$driver\" is not one of sqlite, pgsql and mysql");
    }
    return array($driver, $dsn, $dialect, $columns, $table);
}

// $private: tarvel_private_settings(), whose db_user and db_password count where the
// environment variables are not set.
function tarvel_open_database($driver, $dsn, array $private = array())
{
    $user = tarvel_private_setting($private, "db_user", "TARVEL_DB_USER");
    $password = tarvel_private_setting($private, "db_password", "TARVEL_DB_PASSWORD");
    if ($driver === "mysql") {
        // The connect timeout covers the TCP connection only; the handshake and every
        // answer after it wait for as long as this says.
        ini_set("mysqlnd.net_read_timeout", (string)TARVEL_DB_TIMEOUT);
    }
    $db = new PDO($dsn, $user, $password,
        array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION, PDO::ATTR_EMULATE_PREPARES => false,
              PDO::ATTR_TIMEOUT => TARVEL_DB_TIMEOUT));
    if ($driver === "sqlite") {
        $db->exec("PRAGMA busy_timeout = 5000");
        $db->query("PRAGMA journal_mode = WAL")->closeCursor();
    } elseif ($driver === "mysql") {
        $db->exec("SET NAMES utf8mb4");
    } elseif ($driver === "pgsql") {
        $db->exec("SET statement_timeout = " . (TARVEL_DB_TIMEOUT * 1000));
    }
    return $db;
}

// The value of one column as it is bound: [value, PDO type]. Passwords are hashed here,
// before any lock is taken.
function tarvel_column_value($driver, $type, $value)
{
    if ($value === null) {
        return array(null, PDO::PARAM_NULL);
    }
    switch ($type) {
        case "password":
            return array(password_hash(is_scalar($value) ? (string)$value : "", PASSWORD_DEFAULT), PDO::PARAM_STR);
        case "integer":
            return array((int)$value, PDO::PARAM_INT);
        case "real":
            $real = (float)$value;
            // var_export writes a text that reads back as the same double.
            return is_finite($real) ? array(var_export($real, true), PDO::PARAM_STR) : array(null, PDO::PARAM_NULL);
        case "boolean":
            return $driver === "pgsql" ? array((bool)$value, PDO::PARAM_BOOL) : array($value ? 1 : 0, PDO::PARAM_INT);
        case "file":
            return array(tarvel_upload_json($value), PDO::PARAM_STR);
        case "list":
            $texts = array_map("tarvel_storable_text", array_values((array)$value));
            return array(json_encode($texts, JSON_UNESCAPED_UNICODE | JSON_UNESCAPED_SLASHES), PDO::PARAM_STR);
        default:
            return array(tarvel_storable_text($value), PDO::PARAM_STR);
    }
}

// Whether a failed statement failed for a missing table or column, so that making the
// table ready and inserting again may succeed.
function tarvel_missing_table_or_column(Throwable $e, $driver)
{
    if (!$e instanceof PDOException) {
        return false;
    }
    $state = (string)$e->getCode();
    if ($driver === "sqlite") {
        return preg_match('/no such table|has no column named/', $e->getMessage()) === 1;
    }
    return in_array($state, $driver === "pgsql" ? array("42P01", "42703") : array("42S02", "42S22"), true);
}

function tarvel_store_submission(array $storage, array $values)
{
    try {
        list($driver, $dsn, $dialect, $columns, $table) = tarvel_storage_target($storage);
    } catch (Throwable $e) {
        error_log("Tarvel: a submission was not saved: " . $e->getMessage());
        return false;
    }
    $q = $dialect["quote"];
    $names = array("{$q}tarvel_submitted_at$q");
    foreach (array_keys($columns) as $column) {
        $names[] = "$q$column$q";
    }
    $insert = "INSERT INTO $q$table$q (" . implode(", ", $names) . ") VALUES ("
        . implode(", ", array_fill(0, count($names), "?")) . ")";
    $columnTypes = array_map(function ($c) {
        return $c[1] === "password" ? "text" : $c[1];
    }, $columns);
    $row = array(array(gmdate("Y-m-d H:i:s"), PDO::PARAM_STR));
    foreach ($columns as $column) {
        list($tag, $type) = $column;
        $row[] = tarvel_column_value($driver, $type, array_key_exists($tag, $values) ? $values[$tag] : null);
    }

    // SQLite says "busy" where another visitor's connection holds a lock that its busy wait
    // does not cover (the first visitors of a new file): nothing was written then, and it is
    // tried again for up to 5 s. A failure for a missing table or column makes the table
    // ready and tries once more; so does a failure while a server's table is made ready
    // (another visitor adding the same column). The row is written at most once.
    $deadline = microtime(true) + 5;
    $db = null;
    $prepare = false;
    for ($attempt = 1;; ++$attempt) {
        $inTransaction = false;
        try {
            if ($db === null) {
                $db = tarvel_open_database($driver, $dsn,
                    isset($storage["private"]) && is_array($storage["private"]) ? $storage["private"] : array());
            }
            // MariaDB and MySQL commit before every change of a table: it happens first, on
            // its own. SQLite and PostgreSQL change the table in the submission's transaction.
            if ($prepare && $driver === "mysql") {
                tarvel_prepare_table($db, $driver, $dialect, $table, $columnTypes);
            }
            if ($driver === "sqlite") {
                $db->exec("BEGIN IMMEDIATE"); // the write lock first, so that the wait is for it
            } else {
                $db->beginTransaction();
            }
            $inTransaction = true;
            if ($prepare && $driver !== "mysql") {
                tarvel_prepare_table($db, $driver, $dialect, $table, $columnTypes);
            }

            $statement = $db->prepare($insert);
            foreach ($row as $position => $bound) {
                $statement->bindValue($position + 1, $bound[0], $bound[1]);
            }
            $statement->execute();
            if ($driver === "sqlite") {
                $db->exec("COMMIT");
            } else {
                $db->commit();
            }
            return true;
        } catch (Throwable $e) {
            if ($inTransaction) {
                try {
                    if ($driver === "sqlite") {
                        $db->exec("ROLLBACK");
                    } elseif ($db->inTransaction()) {
                        $db->rollBack();
                    }
                } catch (Throwable $ignored) {
                    // the transaction ended with the failure
                }
            }
            $busy = $driver === "sqlite" && $e instanceof PDOException && isset($e->errorInfo[1])
                && in_array($e->errorInfo[1], array(5, 6), true); // SQLITE_BUSY, SQLITE_LOCKED
            if ($busy && microtime(true) < $deadline) {
                $db = null; // a fresh connection, as after a first visit's change of journal mode
                usleep(mt_rand(5000, 30000));
                continue;
            }
            if (!$prepare && $db !== null && tarvel_missing_table_or_column($e, $driver)) {
                $prepare = true;
                continue;
            }
            if ($busy || $attempt >= 3 || $db === null || !$prepare) {
                error_log("Tarvel: a submission to table $table was not saved: " . $e->getMessage());
                return false;
            }
        }
    }
}

// ---- Mail for accepted submissions ----------------------------------------------------
// tarvel_send_mail($mail) sends one mail to the form's owners and returns true, or returns
// false with the reason in error_log ("Tarvel: the mail was not sent: ..."). $mail holds:
//   "to"          The owners' addresses (an array; one text is read as one address).
//   "from"        The sender's address.
//   "reply_to"    "" or the visitor's address. The page passes it only when the form's
//                 E-mail field passed its check; one that is not a valid address anyway is
//                 left out of the mail (and logged), and the mail still goes.
//   "subject"     UTF-8 text on one line; RFC 2047-encoded where it is not short ASCII.
//   "body"        UTF-8 text (see tarvel_mail_body), sent quoted-printable.
//   "via"         "" for PHP's mail() (the server's sendmail program), smtp://HOST:PORT
//                 (STARTTLS whenever the server offers it) or smtps://HOST:PORT (TLS from
//                 the start).
//   "attachments" Optional: array("name" => text, "type" => MIME type, "path" => file,
//                 optional "kept" => true for a file kept with the submission) each, sent
//                 as base64 parts while they hold 10 MiB in all; the others are left out and
//                 the body says so (and that a kept one is kept).
//   "user", "password", "ca_file"
//                 The SMTP login and a CA file (PEM) to trust instead of the system's; ""
//                 for none. The login is sent only over TLS: a server that cannot give TLS
//                 gets no password and the mail is not sent.
//   "private"     Optional: the private settings (tarvel_private_settings); a key above
//                 that is not given comes from TARVEL_SMTP_USER, TARVEL_SMTP_PASSWORD or
//                 TARVEL_SMTP_CA_FILE when set, else from smtp_user, smtp_password or
//                 smtp_ca_file there, as the pages pass them.
// No value becomes a header unchecked: the addresses must pass FILTER_VALIDATE_EMAIL and
// the subject must be valid UTF-8 without control characters, or the mail is refused;
// what a visitor typed goes only into the encoded body, where a line break or "Bcc:" stays
// text. The certificate of an SMTP server is verified against the host name of the URL.
// PHP's TLS streams need the openssl extension (part of Debian's php-cli).
// Every SMTP step has 10 s (the connection, the TLS handshake and each answer), so that a
// server that never answers gives up before the visitor does.
//
// tarvel_mail_body($listing) is the body for the listing the thank-you view shows
// (array(caption, value) per element, in form order): "caption: value" per line, a text's
// further lines indented by two blanks, true and false as "yes" and "no", null as nothing,
// and TARVEL_NOT_SENT (which the page passes in place of a password) as "(not sent)".
//
// tarvel_private_settings($dataFolder) reads what must not be written into the page:
// tarvel-private.php in the data folder (outside the document root) returns an array with
// any of db_user, db_password, smtp_user, smtp_password and smtp_ca_file. Without the file
// it is the empty array; a file that does not return an array is logged and ignored.
// tarvel_private_setting($private, $key, $environmentName) is one of them: the environment
// variable when it is set, else the file's value, else null.
//
// tarvel_call_author($customFile, $values) runs the site author's own code for an accepted
// submission: when the file exists, it is included once and its tarvel_on_accepted($values)
// is called, if it defines one. Whatever it throws is logged, and what it prints is left
// out, so that the visitor still gets the thank-you view.

// In the listing in place of a password, which never goes into a mail.
const TARVEL_NOT_SENT = "\0tarvel: not sent\0";
// The seconds each step of an SMTP conversation may take.
const TARVEL_MAIL_TIMEOUT = 10;
// The most bytes of attachments one mail carries.
const TARVEL_MAIL_ATTACHMENTS_LIMIT = 10485760;

// A value in a log line: quoted, its line breaks escaped, at most 100 bytes.
function tarvel_mail_quote($value)
{
    $text = is_scalar($value) ? (string)$value : gettype($value);
    return json_encode(substr($text, 0, 100), JSON_UNESCAPED_SLASHES | JSON_UNESCAPED_UNICODE
        | JSON_INVALID_UTF8_SUBSTITUTE);
}

// Text for a mail: valid UTF-8, LF line ends (every other line break a mail reader may show
// as one counts too), no control character but tab.
function tarvel_mail_text($value)
{
    $text = preg_replace('/\r\n?|[\x0B\x0C]|\xC2\x85|\xE2\x80[\xA8\xA9]/', "\n", tarvel_storable_text($value));
    return preg_replace('/[\x00-\x08\x0E-\x1F\x7F]|\xC2[\x80-\x9F]/', "\u{FFFD}", $text);
}

// $words: the page's texts for a ticked box, one not ticked and a password left out
// ("yes", "no", "not sent"), in its language; English where one is missing.
function tarvel_mail_body(array $listing, array $words = array())
{
    $words += array("yes" => "yes", "no" => "no", "not sent" => "(not sent)");
    $body = "";
    foreach ($listing as $entry) {
        $entry = array_values((array)$entry);
        $value = array_key_exists(1, $entry) ? $entry[1] : null;
        if ($value === TARVEL_NOT_SENT) {
            $text = (string)$words["not sent"];
        } elseif (is_bool($value)) {
            $text = (string)$words[$value ? "yes" : "no"];
        } else {
            $text = tarvel_mail_text($value);
        }
        $caption = str_replace("\n", " ", tarvel_mail_text($entry[0] ?? ""));
        $body .= $caption . ": " . str_replace("\n", "\n  ", $text) . "\n";
    }
    return $body;
}

// Whether a text is an address the mail may name: FILTER_VALIDATE_EMAIL's, printable ASCII.
function tarvel_mail_address($address)
{
    return is_string($address) && strlen($address) <= 254
        && preg_match('/^[\x21-\x7E]+\z/', $address) === 1
        && filter_var($address, FILTER_VALIDATE_EMAIL) !== false;
}

// The subject as a header value: as it is when it is short printable ASCII, else encoded
// words of whole characters, each line within 78 characters after "Subject: ".
function tarvel_mail_subject($subject)
{
    if (preg_match('/^[\x21-\x7E](?:[\x20-\x7E]{0,67}[\x21-\x7E])?\z/', $subject) === 1
        && strpos($subject, "=?") === false) {
        return $subject;
    }
    preg_match_all('/./us', $subject, $characters);
    $words = array("");
    foreach ($characters[0] as $character) {
        // 39 bytes are 52 base64 characters: 64 with the word's frame.
        if (strlen(end($words)) + strlen($character) > 39) {
            $words[] = "";
        }
        $words[count($words) - 1] .= $character;
    }
    return implode("\r\n ", array_map(function ($word) {
        return "=?UTF-8?B?" . base64_encode($word) . "?=";
    }, $words));
}

// Quoted-printable lines of LF-ended text, CRLF-ended, at most 76 characters each. No line
// begins with "." (which a sendmail program may read as the message's end) or "From ".
function tarvel_quoted_printable($text)
{
    $lines = array();
    foreach (explode("\n", $text) as $line) {
        $encoded = preg_replace_callback('/[^\x21-\x3C\x3E-\x7E \t]|^\.|^F(?=rom )|[ \t]\z/', function ($m) {
            return sprintf("=%02X", ord($m[0]));
        }, $line);
        while (strlen($encoded) > 76) {
            $cut = 75;
            if ($encoded[$cut - 1] === "=") {
                $cut -= 1;
            } elseif ($encoded[$cut - 2] === "=") {
                $cut -= 2;
            }
            $lines[] = substr($encoded, 0, $cut) . "=";
            $encoded = substr($encoded, $cut);
            if ($encoded[0] === ".") {
                $encoded = "=2E" . substr($encoded, 1);
            }
        }
        $lines[] = $encoded;
    }
    return implode("\r\n", $lines);
}

// A MIME parameter of any text as RFC 2231 writes it: the UTF-8 text percent-encoded, in
// continuations of at most 60 characters when it is longer.
function tarvel_mail_parameter($name, $text)
{
    $encoded = rawurlencode($text);
    if (strlen($encoded) <= 60) {
        return $name . "*=UTF-8''" . $encoded;
    }
    preg_match_all('/(?:%[0-9A-F]{2}|[^%]){1,60}/', $encoded, $pieces);
    $parts = array();
    foreach ($pieces[0] as $i => $piece) {
        $parts[] = $name . "*" . $i . "*=" . ($i === 0 ? "UTF-8''" : "") . $piece;
    }
    return implode(";\r\n ", $parts);
}

// The mail as [headers (name => folded value), body with CRLF line ends, sender, recipients];
// throws when a header value fails its check.
function tarvel_mail_message(array $mail)
{
    $mail += array("to" => array(), "from" => "", "reply_to" => "", "subject" => "", "body" => "",
                   "attachments" => array());
    $to = array_values(is_array($mail["to"]) ? $mail["to"] : array($mail["to"]));
    if (!$to) {
        throw new InvalidArgumentException("no recipient is given");
    }
    foreach ($to as $address) {
        if (!tarvel_mail_address($address)) {
            throw new InvalidArgumentException("the recipient " . tarvel_mail_quote($address) . " is not a valid address");
        }
    }
    $from = $mail["from"];
    if (!tarvel_mail_address($from)) {
        throw new InvalidArgumentException("the sender " . tarvel_mail_quote($from) . " is not a valid address");
    }
    $subject = is_scalar($mail["subject"]) ? (string)$mail["subject"] : "";
    if (preg_match('//u', $subject) !== 1 || preg_match('/[\x00-\x08\x0A-\x1F\x7F]/', $subject) === 1) {
        throw new InvalidArgumentException("the subject " . tarvel_mail_quote($subject)
            . " is not one line of UTF-8 text");
    }

    $headers = array(
        "Date" => date("r"),
        "From" => $from,
        "To" => implode(strlen(implode(", ", $to)) > 70 ? ",\r\n " : ", ", $to),
    );
    $replyTo = $mail["reply_to"];
    if (tarvel_mail_address($replyTo)) {
        $headers["Reply-To"] = $replyTo;
    } elseif ($replyTo !== "" && $replyTo !== null) {
        error_log("Tarvel: the reply address " . tarvel_mail_quote($replyTo)
            . " was left out of the mail: it is not a valid address");
    }
    $headers["Subject"] = tarvel_mail_subject($subject);
    $headers["Message-ID"] = "<" . bin2hex(random_bytes(16)) . "@" . substr($from, strrpos($from, "@") + 1) . ">";
    $headers["MIME-Version"] = "1.0";

    // The attachments that fit, in their order; the others are named in the body.
    $text = tarvel_mail_text($mail["body"]);
    $parts = array();
    $total = 0;
    foreach ((array)$mail["attachments"] as $file) {
        $file = (array)$file + array("name" => "", "type" => "", "path" => "");
        $name = str_replace("\n", " ", tarvel_mail_text($file["name"]));
        $path = (string)$file["path"];
        $size = $path !== "" && is_file($path) ? filesize($path) : false;
        if ($size !== false && $total + $size > TARVEL_MAIL_ATTACHMENTS_LIMIT) {
            $text .= "\nThe attachment \"$name\" ($size bytes) was left out: one mail carries at most 10 MiB of attachments."
                . (!empty($file["kept"]) ? " It is kept with the submission." : "") . "\n";
            continue;
        }
        $data = $size === false ? false : file_get_contents($path);
        if ($data === false) {
            error_log("Tarvel: the attachment " . tarvel_mail_quote($path) . " could not be read");
            $text .= "\nThe attachment \"$name\" was left out: it could not be read.\n";
            continue;
        }
        $total += strlen($data);
        $type = is_string($file["type"]) && preg_match('~^[A-Za-z0-9!#$&^_.+-]+/[A-Za-z0-9!#$&^_.+-]+\z~', $file["type"]) === 1
            ? strtolower($file["type"]) : "application/octet-stream";
        $parts[] = "Content-Type: $type\r\nContent-Transfer-Encoding: base64\r\n"
            . "Content-Disposition: attachment;\r\n " . tarvel_mail_parameter("filename", $name) . "\r\n\r\n"
            . rtrim(chunk_split(base64_encode($data), 76, "\r\n"), "\r\n") . "\r\n";
    }
    $plain = "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: quoted-printable";
    $encoded = tarvel_quoted_printable($text);
    if (!$parts) {
        list($typeHeader, $encodingHeader) = explode("\r\n", $plain);
        $headers["Content-Type"] = substr($typeHeader, strlen("Content-Type: "));
        $headers["Content-Transfer-Encoding"] = substr($encodingHeader, strlen("Content-Transfer-Encoding: "));
        return array($headers, $encoded, $from, $to);
    }
    // "=_" occurs in neither quoted-printable nor base64.
    $boundary = "=_tarvel_" . bin2hex(random_bytes(16));
    $headers["Content-Type"] = "multipart/mixed;\r\n boundary=\"$boundary\"";
    $body = "This is a message with attachments in MIME format.\r\n";
    foreach (array_merge(array($plain . "\r\n\r\n" . $encoded . "\r\n"), $parts) as $part) {
        $body .= "--$boundary\r\n" . $part;
    }
    return array($headers, $body . "--$boundary--\r\n", $from, $to);
}

function tarvel_send_mail(array $mail)
{
    list($sent, $why) = tarvel_quietly(function () use ($mail) {
        list($headers, $body, $from, $to) = tarvel_mail_message($mail);
        $via = isset($mail["via"]) && is_string($mail["via"]) ? $mail["via"] : "";
        if ($via === "") {
            $lines = array();
            foreach ($headers as $name => $value) {
                if ($name !== "To" && $name !== "Subject") {
                    $lines[] = "$name: $value";
                }
            }
            // mail() hands the -f argument to a shell: an address of these characters only.
            $envelope = preg_match('/^[A-Za-z0-9._+-]+@[A-Za-z0-9.-]+\z/', $from) === 1 ? "-f" . escapeshellarg($from) : "";
            // mail() ends the message with a line end of its own.
            $message = substr($body, -2) === "\r\n" ? substr($body, 0, -2) : $body;
            if (!mail($headers["To"], $headers["Subject"], $message, implode("\r\n", $lines), $envelope)) {
                throw new RuntimeException("PHP's mail() failed (see the log of the sendmail program)");
            }
            return true;
        }
        $login = array();
        $private = isset($mail["private"]) && is_array($mail["private"]) ? $mail["private"] : null;
        foreach (array("user", "password", "ca_file") as $key) {
            if (!isset($mail[$key]) && $private !== null) {
                $mail[$key] = tarvel_private_setting($private, "smtp_" . $key, "TARVEL_SMTP_" . strtoupper($key));
            }
            $login[$key] = isset($mail[$key]) && is_scalar($mail[$key]) ? (string)$mail[$key] : "";
        }
        $message = "";
        foreach ($headers as $name => $value) {
            $message .= "$name: $value\r\n";
        }
        return tarvel_smtp_send($via, $login, $from, $to, $message . "\r\n" . $body);
    });
    if ($sent !== true) {
        // One line, whatever OpenSSL's messages hold.
        error_log("Tarvel: the mail was not sent: " . ($why !== "" ? preg_replace('/\s*[\r\n]+\s*/', " ", $why) : "unknown reason"));
        return false;
    }
    return true;
}

// The SMTP server of a URL: [TLS from the start, host as the socket names it, host name].
function tarvel_smtp_server($url)
{
    $parts = preg_match('/^[\x21-\x7E]+\z/', $url) === 1 ? parse_url($url) : false;
    $scheme = is_array($parts) && isset($parts["scheme"]) ? strtolower($parts["scheme"]) : "";
    if (!in_array($scheme, array("smtp", "smtps"), true) || !isset($parts["host"])
        || isset($parts["user"]) || isset($parts["pass"]) || isset($parts["query"]) || isset($parts["fragment"])
        || (isset($parts["path"]) && $parts["path"] !== "/")) {
        // Not quoted: an address written with a password in it would put that in the log.
        throw new InvalidArgumentException("the mail server is not given as smtp://HOST:PORT or smtps://HOST:PORT");
    }
    $name = trim($parts["host"], "[]");
    if (filter_var($name, FILTER_VALIDATE_IP) === false
        && filter_var($name, FILTER_VALIDATE_DOMAIN, FILTER_FLAG_HOSTNAME) === false) {
        throw new InvalidArgumentException("the mail server's host " . tarvel_mail_quote($name) . " is not a host name");
    }
    $port = isset($parts["port"]) ? (int)$parts["port"] : ($scheme === "smtps" ? 465 : 25);
    return array($scheme === "smtps", $parts["host"] . ":" . $port, $name);
}

// One SMTP reply, read within TARVEL_MAIL_TIMEOUT: [code, its lines' texts].
function tarvel_smtp_reply($stream)
{
    $deadline = microtime(true) + TARVEL_MAIL_TIMEOUT;
    $texts = array();
    $line = "";
    for (;;) {
        $left = $deadline - microtime(true);
        if ($left <= 0 || strlen($line) > 65536 || count($texts) > 1000) {
            throw new RuntimeException("the server gave no complete answer within " . TARVEL_MAIL_TIMEOUT . " s");
        }
        stream_set_timeout($stream, (int)$left, (int)(($left - (int)$left) * 1000000));
        $chunk = fgets($stream, 4096);
        if ($chunk === false || $chunk === "") {
            $meta = stream_get_meta_data($stream);
            if (!$meta["timed_out"] && feof($stream)) {
                throw new RuntimeException("the server closed the connection");
            }
            continue;
        }
        $line .= $chunk;
        if (substr($line, -1) !== "\n") {
            continue;
        }
        if (preg_match('/^([2-5][0-9]{2})(?:([ -])(.*?))?\r?\n\z/s', $line, $m) !== 1) {
            throw new RuntimeException("the server's answer is not SMTP: " . tarvel_mail_quote($line));
        }
        $texts[] = isset($m[3]) ? $m[3] : "";
        $line = "";
        if (!isset($m[2]) || $m[2] !== "-") {
            return array((int)$m[1], $texts);
        }
    }
}

// Writes all of $bytes, each piece within TARVEL_MAIL_TIMEOUT.
function tarvel_smtp_write($stream, $bytes)
{
    stream_set_timeout($stream, TARVEL_MAIL_TIMEOUT);
    for ($done = 0; $done < strlen($bytes); $done += $written) {
        $written = fwrite($stream, substr($bytes, $done, 65536));
        if ($written === false || $written === 0) {
            $meta = stream_get_meta_data($stream);
            throw new RuntimeException($meta["timed_out"] ? "the server took no data for " . TARVEL_MAIL_TIMEOUT . " s"
                : "the connection was lost");
        }
    }
}

// Sends a command (described as $what, so that no login reaches the log) and reads the
// reply: its texts, or throws unless its code is one of $codes.
function tarvel_smtp_command($stream, $command, array $codes, $what)
{
    tarvel_smtp_write($stream, $command . "\r\n");
    list($code, $texts) = tarvel_smtp_reply($stream);
    if (!in_array($code, $codes, true)) {
        throw new RuntimeException("the server answered $what with $code " . tarvel_mail_quote(implode(" ", $texts)));
    }
    return $texts;
}

// EHLO, or HELO for a server that does not know it: the extensions, keyword => parameters.
function tarvel_smtp_hello($stream, $name)
{
    tarvel_smtp_write($stream, "EHLO $name\r\n");
    list($code, $texts) = tarvel_smtp_reply($stream);
    if ($code !== 250) {
        tarvel_smtp_command($stream, "HELO $name", array(250), "HELO");
        return array();
    }
    $extensions = array();
    foreach (array_slice($texts, 1) as $text) {
        $words = preg_split('/[ =]+/', strtoupper(trim($text)));
        $extensions[$words[0]] = array_slice($words, 1);
    }
    return $extensions;
}

// The client's name for EHLO: the machine's host name when it is a full one, else the
// address literal of the connection's own end.
function tarvel_smtp_client_name($stream)
{
    $host = gethostname();
    if (is_string($host) && strpos($host, ".") !== false
        && filter_var($host, FILTER_VALIDATE_DOMAIN, FILTER_FLAG_HOSTNAME) !== false) {
        return $host;
    }
    $local = (string)stream_socket_get_name($stream, false);
    $address = trim(substr($local, 0, (int)strrpos($local, ":")), "[]");
    if (filter_var($address, FILTER_VALIDATE_IP, FILTER_FLAG_IPV6) !== false) {
        return "[IPv6:$address]";
    }
    return filter_var($address, FILTER_VALIDATE_IP) !== false ? "[$address]" : "[127.0.0.1]";
}

// The SMTP client: sends one message (headers and body, any line ends) from $from to every
// one of $recipients through the server of $url, with $login's user, password and CA file.
// True, or throws with the reason.
function tarvel_smtp_send($url, array $login, $from, array $recipients, $message)
{
    list($implicitTls, $address, $host) = tarvel_smtp_server($url);
    $login += array("user" => "", "password" => "", "ca_file" => "");
    $methods = STREAM_CRYPTO_METHOD_TLSv1_2_CLIENT | STREAM_CRYPTO_METHOD_TLSv1_3_CLIENT;
    $ssl = array("verify_peer" => true, "verify_peer_name" => true, "peer_name" => $host,
                 "allow_self_signed" => false, "SNI_enabled" => true, "crypto_method" => $methods);
    if ($login["ca_file"] !== "") {
        $ssl["cafile"] = $login["ca_file"];
    }
    // PHP's reasons come as warnings, the certificate's before the connection's.
    $diagnostics = array();
    set_error_handler(function ($severity, $text) use (&$diagnostics) {
        $diagnostics[] = $text;
        return true;
    });
    $stream = false;
    try {
        $started = microtime(true);
        $stream = stream_socket_client(($implicitTls ? "tls://" : "tcp://") . $address, $errno, $errstr,
            TARVEL_MAIL_TIMEOUT, STREAM_CLIENT_CONNECT, stream_context_create(array("ssl" => $ssl)));
        if ($stream === false) {
            $late = microtime(true) - $started >= TARVEL_MAIL_TIMEOUT - 0.5 ? "no answer within " . TARVEL_MAIL_TIMEOUT . " s; " : "";
            throw new RuntimeException("cannot connect to $address: " . $late
                . implode("; ", array_unique(array_merge($diagnostics, array($errstr)))));
        }
        list($code, $texts) = tarvel_smtp_reply($stream);
        if ($code !== 220) {
            throw new RuntimeException("the server at $address refused the connection: $code "
                . tarvel_mail_quote(implode(" ", $texts)));
        }
        $name = tarvel_smtp_client_name($stream);
        $extensions = tarvel_smtp_hello($stream, $name);
        $tls = $implicitTls;
        if (!$tls && isset($extensions["STARTTLS"])) {
            tarvel_smtp_command($stream, "STARTTLS", array(220), "STARTTLS");
            $diagnostics = array();
            if (stream_socket_enable_crypto($stream, true, $methods) !== true) {
                throw new RuntimeException("TLS with $address could not be set up: " . implode("; ", $diagnostics));
            }
            $tls = true;
            $extensions = tarvel_smtp_hello($stream, $name);
        }
        if ($login["user"] !== "") {
            if (!$tls) {
                throw new RuntimeException("the server at $address offers no TLS, and the login is never sent without it");
            }
            $mechanisms = isset($extensions["AUTH"]) ? $extensions["AUTH"] : array();
            if (in_array("PLAIN", $mechanisms, true)) {
                tarvel_smtp_command($stream, "AUTH PLAIN " . base64_encode("\0" . $login["user"] . "\0" . $login["password"]),
                    array(235), "the login (AUTH PLAIN)");
            } elseif (in_array("LOGIN", $mechanisms, true)) {
                tarvel_smtp_command($stream, "AUTH LOGIN", array(334), "AUTH LOGIN");
                tarvel_smtp_command($stream, base64_encode($login["user"]), array(334), "the user name (AUTH LOGIN)");
                tarvel_smtp_command($stream, base64_encode($login["password"]), array(235), "the password (AUTH LOGIN)");
            } else {
                throw new RuntimeException("the server at $address offers neither AUTH PLAIN nor AUTH LOGIN");
            }
        }
        tarvel_smtp_command($stream, "MAIL FROM:<$from>", array(250), "MAIL FROM");
        foreach ($recipients as $recipient) {
            tarvel_smtp_command($stream, "RCPT TO:<$recipient>", array(250, 251), "the recipient $recipient");
        }
        tarvel_smtp_command($stream, "DATA", array(354), "DATA");
        $data = preg_replace('/\r\n|\r|\n/', "\r\n", rtrim($message, "\r\n") . "\n");
        tarvel_smtp_command($stream, preg_replace('/^\./m', "..", $data) . ".", array(250), "the message");
        try {
            tarvel_smtp_command($stream, "QUIT", array(221), "QUIT");
        } catch (RuntimeException $ignored) {
            // the message was taken; how the server says goodbye does not matter
        }
        return true;
    } finally {
        if ($stream !== false) {
            fclose($stream);
        }
        restore_error_handler();
    }
}

function tarvel_private_settings($dataFolder)
{
    $dataFolder = (string)$dataFolder;
    if ($dataFolder === "") {
        return array();
    }
    $file = rtrim($dataFolder, "/") . "/tarvel-private.php";
    list($exists) = tarvel_quietly(function () use ($file) {
        return is_file($file);
    });
    if ($exists !== true) {
        return array();
    }
    list($settings, $why) = tarvel_quietly(static function () use ($file) {
        return include $file;
    });
    if (!is_array($settings)) {
        error_log("Tarvel: $file was ignored: " . ($why !== "" ? $why : "it does not return an array"));
        return array();
    }
    return $settings;
}

function tarvel_private_setting(array $private, $key, $environmentName)
{
    $environment = getenv($environmentName);
    if ($environment !== false) {
        return $environment;
    }
    return isset($private[$key]) && is_scalar($private[$key]) ? (string)$private[$key] : null;
}

// The caption of the chosen one of several choices (radio buttons of one group), by the
// value it sends; "" when none was chosen.
function tarvel_chosen($value, array $captions)
{
    $value = is_scalar($value) ? (string)$value : "";
    return $value !== "" && isset($captions[$value]) ? $captions[$value] : "";
}

function tarvel_call_author($customFile, array $values)
{
    $customFile = (string)$customFile;
    list($exists) = tarvel_quietly(function () use ($customFile) {
        return $customFile !== "" && is_file($customFile);
    });
    if ($exists !== true) {
        return false;
    }
    // What the code prints would come before the redirect and stop it.
    $level = ob_get_level();
    ob_start();
    try {
        (static function ($file) {
            include_once $file;
        })($customFile);
        if (!function_exists("tarvel_on_accepted")) {
            return false;
        }
        tarvel_on_accepted($values);
        return true;
    } catch (Throwable $e) {
        error_log("Tarvel: the code in $customFile failed: " . get_class($e) . ": " . $e->getMessage()
            . " (" . $e->getFile() . ":" . $e->getLine() . ")");
        return false;
    } finally {
        $printed = "";
        while (ob_get_level() > $level) {
            $printed .= ob_get_clean();
        }
        if ($printed !== "") {
            error_log("Tarvel: the code in $customFile printed " . strlen($printed)
                . " bytes, which the page leaves out so that the visitor gets the thank-you view");
        }
    }
}

// ---- The inbox ------------------------------------------------------------------------
// tarvel_inbox($inbox) is the whole inbox page beside a modern page that keeps its
// submissions (NAME.inbox.php, which Tarvel writes). $inbox holds:
//   "title"    The form's name.  "page"  The page's file name ("contact.php").
//   "hash"     The password_hash() of the inbox password; the password itself is nowhere.
//   "storage"  Where the submissions are, as tarvel_store_submission() takes it, with the
//              folder of kept files ("uploads") for a form with File elements: deleting a
//              submission removes its files.
//   "captions" tag => the column's heading.
//   "choices"  tag => (value => caption) of a group of radio buttons: a stored value is
//              shown as its button's caption.
//   "language" The page's language tag, the inbox's lang.  "plural" The language whose
//              plural rule picks a count's form (tarvel_inbox_plural).  "decimalPoint"
//              The language's decimal mark, for the sizes of uploads.
//   "texts"    key => the inbox's texts in that language (the keys of TARVEL_INBOX_TEXTS,
//              and "yes" and "no"); a text with {count} may hold a form per plural form,
//              separated by |. A missing text is English.
// The inbox has a session of its own (the cookie TARVELINBOX, for the script's folder
// only): the form's session never logs into it. A login renews the session id; 30 minutes
// without a request log out. Every failed login is kept in the table tarvel_inbox_failures
// and logged with the address; after 10 failures within 15 minutes, from one address or
// from all, every login answers 429 until the window has passed, the right password too.
// Nothing is shown before a login: any other URL answers 303 to the login, a post 403.

const TARVEL_INBOX_IDLE = 1800;
const TARVEL_INBOX_WINDOW = 900;
const TARVEL_INBOX_FAILURES = 10;
const TARVEL_INBOX_PAGE_ROWS = 50;
const TARVEL_INBOX_LIST_FIELDS = 3;
const TARVEL_INBOX_TEXTS = array(
    "inboxTitle" => "Inbox: ",
    "inboxUnavailable" => "The inbox cannot be used right now. Please try again later.",
    "inboxUnreadable" => "The submissions cannot be read right now. Please try again later.",
    "inboxBack" => "Back to the inbox",
    "inboxPassword" => "Password",
    "inboxLogIn" => "Log in",
    "inboxLoginExpired" => "The login form had expired. Please log in again.",
    "inboxLocked" => "Too many failed logins. Please try again in {count} minutes.",
    "inboxWrongPassword" => "The password is not right.",
    "inboxLogInFirst" => "Please log in first.",
    "inboxRequestExpired" => "The request had expired. Please try again from the inbox.",
    "inboxLogOut" => "Log out",
    "inboxSubmittedColumn" => "Submitted (UTC)",
    "inboxNoSuchSubmission" => "There is no such submission.",
    "inboxAllSubmissions" => "All submissions",
    "inboxSubmittedAt" => "Submitted {time} UTC, {age}",
    "inboxDeleteQuestion" => "Delete this submission? This cannot be undone.",
    "inboxDelete" => "Delete",
    "inboxKeep" => "Keep it",
    "inboxDeleteLink" => "Delete this submission",
    "inboxCount" => "{count} submission, page {page} of {pages}.|{count} submissions, page {page} of {pages}.",
    "inboxCsv" => "Download all as CSV",
    "inboxEmpty" => "No submissions here.",
    "inboxNewer" => "Newer submissions",
    "inboxOlder" => "Older submissions",
    "inboxPages" => "Pages",
    "inboxHashed" => "(kept as a hash)",
    "inboxJustNow" => "just now",
    "inboxMinutesAgo" => "{count} minute ago|{count} minutes ago",
    "inboxHoursAgo" => "{count} hour ago|{count} hours ago",
    "inboxDaysAgo" => "{count} day ago|{count} days ago",
    "inboxMonthsAgo" => "{count} month ago|{count} months ago",
    "inboxYearsAgo" => "{count} year ago|{count} years ago",
    "yes" => "yes",
    "no" => "no",
);

// The position of a count's form among a text's |-separated forms, by the language's
// plural rule: one, few (2 to 4), many in Czech and Polish; one (French: also 0), other
// elsewhere.
function tarvel_inbox_plural($language, $n)
{
    $n = abs((int)$n);
    switch (strtolower((string)$language)) {
        case "cs":
            return $n === 1 ? 0 : ($n >= 2 && $n <= 4 ? 1 : 2);
        case "pl":
            return $n === 1 ? 0 : ($n % 10 >= 2 && $n % 10 <= 4 && ($n % 100 < 12 || $n % 100 > 14) ? 1 : 2);
        case "fr":
            return $n <= 1 ? 0 : 1;
        default:
            return $n === 1 ? 0 : 1;
    }
}

// The text of a key in the inbox's language with its placeholders ("{count}" => 3, ...)
// filled in; for a count, its form.
function tarvel_inbox_text(array $inbox, $key, array $values = array())
{
    $text = isset($inbox["texts"][$key]) && is_string($inbox["texts"][$key]) ? $inbox["texts"][$key] : TARVEL_INBOX_TEXTS[$key];
    if (isset($values["{count}"]) && strpos($text, "|") !== false) {
        $forms = explode("|", $text);
        $text = $forms[min(tarvel_inbox_plural($inbox["plural"] ?? "en", $values["{count}"]), count($forms) - 1)];
    }
    return strtr($text, array_map("strval", $values));
}

function tarvel_inbox_h($text)
{
    return htmlspecialchars((string)$text, ENT_QUOTES | ENT_SUBSTITUTE, "UTF-8");
}

function tarvel_inbox_headers($nonce, $status = 200)
{
    http_response_code($status);
    header("Content-Type: text/html; charset=utf-8");
    header("Cache-Control: no-store");
    header("X-Content-Type-Options: nosniff");
    header("Referrer-Policy: same-origin");
    header("Content-Security-Policy: default-src 'none'; style-src 'nonce-" . $nonce
        . "'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'");
}

// The database of the kept submissions: [PDO, driver, dialect, columns, table].
function tarvel_inbox_database(array $storage)
{
    list($driver, $dsn, $dialect, $columns, $table) = tarvel_storage_target($storage);
    $private = tarvel_private_settings(tarvel_data_folder_name(
        isset($storage["folder"]) ? $storage["folder"] : "", isset($storage["page"]) ? $storage["page"] : __DIR__));
    return array(tarvel_open_database($driver, $dsn, $private), $driver, $dialect, $columns, $table);
}

function tarvel_inbox_failures_table(PDO $db, array $dialect)
{
    $q = $dialect["quote"];
    $db->exec("CREATE TABLE IF NOT EXISTS {$q}tarvel_inbox_failures$q ({$q}failed_at$q {$dialect["time"]} NOT NULL,"
        . " {$q}address$q VARCHAR(64) NOT NULL)" . $dialect["table_options"]);
}

// The seconds until logins are allowed again, 0 when they are. The failures are counted
// from all addresses together, which counts those of any one address as well: ten from one
// address are ten in all.
function tarvel_inbox_locked(PDO $db, array $dialect)
{
    $q = $dialect["quote"];
    $query = $db->prepare("SELECT {$q}failed_at$q FROM {$q}tarvel_inbox_failures$q WHERE {$q}failed_at$q > ?"
        . " ORDER BY {$q}failed_at$q DESC");
    $query->execute(array(gmdate("Y-m-d H:i:s", time() - TARVEL_INBOX_WINDOW)));
    $times = $query->fetchAll(PDO::FETCH_COLUMN, 0);
    if (count($times) < TARVEL_INBOX_FAILURES) {
        return 0;
    }
    // Locked until the tenth latest failure leaves the window.
    $until = strtotime($times[TARVEL_INBOX_FAILURES - 1] . " UTC") + TARVEL_INBOX_WINDOW;
    return max($until - time(), 1);
}

function tarvel_inbox_record_failure(PDO $db, array $dialect, $address)
{
    $q = $dialect["quote"];
    $db->prepare("DELETE FROM {$q}tarvel_inbox_failures$q WHERE {$q}failed_at$q < ?")
        ->execute(array(gmdate("Y-m-d H:i:s", time() - 2 * TARVEL_INBOX_WINDOW)));
    $db->prepare("INSERT INTO {$q}tarvel_inbox_failures$q ({$q}failed_at$q, {$q}address$q) VALUES (?, ?)")
        ->execute(array(gmdate("Y-m-d H:i:s"), substr($address, 0, 64)));
}

// A stored value of the column for $tag as the inbox shows it.
function tarvel_inbox_value(array $inbox, $type, $value, $tag = "")
{
    if ($value === null) {
        return "";
    }
    if (is_scalar($value) && isset($inbox["choices"][$tag][(string)$value])) {
        return (string)$inbox["choices"][$tag][(string)$value];
    }
    if ($type === "password") {
        return tarvel_inbox_text($inbox, "inboxHashed");
    }
    if ($type === "boolean") {
        return tarvel_inbox_text($inbox, $value === true || $value === 1 || $value === "1" || $value === "t" ? "yes" : "no");
    }
    if ($type === "file") {
        // The upload's name and size; the file itself is never served.
        $upload = json_decode((string)$value, true);
        return is_array($upload) && isset($upload["name"], $upload["size"]) ? tarvel_upload_text($upload, (string)($inbox["decimalPoint"] ?? ".")) : (string)$value;
    }
    if ($type === "list") {
        $texts = json_decode((string)$value, true);
        return is_array($texts) ? implode("; ", array_map("strval", $texts)) : (string)$value;
    }
    return (string)$value;
}

// "3 hours ago": the age of a submission stored at $time (UTC), from now.
function tarvel_inbox_age(array $inbox, $time)
{
    $seconds = time() - (int)strtotime($time . " UTC");
    foreach (array(array(86400 * 365, "inboxYearsAgo"), array(86400 * 30, "inboxMonthsAgo"), array(86400, "inboxDaysAgo"),
                   array(3600, "inboxHoursAgo"), array(60, "inboxMinutesAgo")) as $unit) {
        if ($seconds >= $unit[0]) {
            return tarvel_inbox_text($inbox, $unit[1], array("{count}" => intdiv($seconds, $unit[0])));
        }
    }
    return tarvel_inbox_text($inbox, "inboxJustNow");
}

// One CSV cell (RFC 4180); a text that a spreadsheet would read as a formula gets a '.
function tarvel_inbox_csv_cell(array $inbox, $type, $value, $tag = "")
{
    $text = tarvel_inbox_value($inbox, $type, $value, $tag);
    if (in_array($type, array("text", "password", "file", "list"), true) && $text !== "" && strpos("=+-@\t\r", $text[0]) !== false) {
        $text = "'" . $text;
    }
    if (strpbrk($text, ",\"\r\n") !== false) {
        $text = '"' . str_replace('"', '""', $text) . '"';
    }
    return $text;
}

function tarvel_inbox_row_time($row)
{
    return substr((string)$row["tarvel_submitted_at"], 0, 19);
}

function tarvel_inbox(array $inbox)
{
    // What fails is logged; the page shows its own message, never PHP's.
    ini_set("display_errors", "0");
    $nonce = bin2hex(random_bytes(16));
    $self = tarvel_script_path();
    $t = function ($key, array $values = array()) use ($inbox) {
        return tarvel_inbox_text($inbox, $key, $values);
    };
    $title = $t("inboxTitle") . (string)$inbox["title"];
    $lang = tarvel_inbox_h(isset($inbox["language"]) ? (string)$inbox["language"] : "en");
    $view = isset($_GET["view"]) && is_string($_GET["view"]) ? $_GET["view"] : "";
    $post = ($_SERVER["REQUEST_METHOD"] ?? "GET") === "POST";
    $action = $post && isset($_POST["action"]) && is_string($_POST["action"]) ? $_POST["action"] : "";
    $address = (string)($_SERVER["REMOTE_ADDR"] ?? "");

    $answer = function ($status, $body) use ($nonce, $title, $lang) {
        tarvel_close_session();
        tarvel_inbox_headers($nonce, $status);
        echo "<!DOCTYPE html>\n<html lang=\"$lang\">\n<head>\n<meta charset=\"utf-8\">\n"
            . "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            . "<title>" . tarvel_inbox_h($title) . "</title>\n<style nonce=\"$nonce\">\n"
            . "body { font-family: sans-serif; margin: 1rem; color: #000; background: #fff; }\n"
            . "table { border-collapse: collapse; } th, td { border: 1px solid #666; padding: 0.3rem; text-align: left; vertical-align: top; }\n"
            . "td { white-space: pre-wrap; overflow-wrap: anywhere; } .wide { overflow-x: auto; }\n"
            . "a { color: #0645ad; } .problem { color: #a00000; font-weight: bold; }\n"
            . "form.inline { display: inline; } label { display: block; margin: 0.5rem 0; }\n"
            . "</style>\n</head>\n<body>\n<main>\n<h1>" . tarvel_inbox_h($title) . "</h1>\n" . $body . "</main>\n</body>\n</html>\n";
        return null;
    };
    $redirect = function ($to) {
        tarvel_close_session();
        header("Cache-Control: no-store");
        header("Location: " . $to, true, 303);
        return null;
    };
    $problem = function ($status, $text) use ($answer, $self, $t) {
        return $answer($status, "<p class=\"problem\">" . tarvel_inbox_h($text) . "</p>\n<p><a href=\""
            . tarvel_inbox_h($self) . "\">" . tarvel_inbox_h($t("inboxBack")) . "</a></p>\n");
    };

    // Its own session, for the inbox's folder only, that the form's session never opens.
    $fresh = array("token" => bin2hex(random_bytes(32)), "in" => false, "seen" => 0);
    $cookie = array("name" => "TARVELINBOX", "path" => rtrim(dirname(tarvel_script_path()), "/") . "/",
                    "samesite" => "Strict");
    if (!tarvel_start_session(tarvel_is_https(), $cookie, "tarvel_inbox", $fresh, true)) {
        return $problem(503, $t("inboxUnavailable"));
    }
    $state = &$_SESSION["tarvel_inbox"];
    if ($state["in"] && time() - (int)$state["seen"] > TARVEL_INBOX_IDLE) {
        $state = array("token" => bin2hex(random_bytes(32)), "in" => false, "seen" => 0);
        tarvel_renew_session();
    }
    $token = (string)$state["token"];
    $tokenOk = $post && isset($_POST["tarvel_token"]) && is_string($_POST["tarvel_token"])
        && hash_equals($token, $_POST["tarvel_token"]);
    $tokenField = "<input type=\"hidden\" name=\"tarvel_token\" value=\"" . tarvel_inbox_h($token) . "\">\n";

    try {
        list($db, $driver, $dialect, $columns, $table) = tarvel_inbox_database($inbox["storage"]);
    } catch (Throwable $e) {
        error_log("Tarvel: the inbox cannot open the submissions: " . $e->getMessage());
        return $problem(503, $t("inboxUnreadable"));
    }
    $q = $dialect["quote"];

    if (!$state["in"]) {
        $loginForm = function ($message) use ($self, $tokenField, $t) {
            return ($message !== "" ? "<p class=\"problem\">" . tarvel_inbox_h($message) . "</p>\n" : "")
                . "<form method=\"post\" action=\"" . tarvel_inbox_h($self) . "\">\n" . $tokenField
                . "<input type=\"hidden\" name=\"action\" value=\"login\">\n"
                . "<label for=\"password\">" . tarvel_inbox_h($t("inboxPassword")) . "</label>\n"
                . "<input type=\"password\" id=\"password\" name=\"password\" autocomplete=\"current-password\" required>\n"
                . "<p><button type=\"submit\">" . tarvel_inbox_h($t("inboxLogIn")) . "</button></p>\n</form>\n";
        };
        if ($action === "login") {
            if (!$tokenOk) {
                return $answer(403, $loginForm($t("inboxLoginExpired")));
            }
            try {
                tarvel_inbox_failures_table($db, $dialect);
                $wait = tarvel_inbox_locked($db, $dialect);
                if ($wait > 0) {
                    header("Retry-After: " . $wait);
                    return $answer(429, $loginForm($t("inboxLocked", array("{count}" => (int)ceil($wait / 60)))));
                }
                // A PHP without Argon2 (before 7.3, or built without it and without the sodium
                // extension) takes no password for such a hash: that is no wrong password.
                if (password_get_info((string)$inbox["hash"])["algoName"] === "unknown") {
                    error_log("Tarvel: this server's PHP cannot check the inbox password of " . $inbox["page"]
                              . ": its hash is " . strtok((string)$inbox["hash"], "$")
                              . ", which this PHP's password_verify() does not know");
                    return $problem(503, $t("inboxUnavailable"));
                }
                $password = isset($_POST["password"]) && is_string($_POST["password"]) ? $_POST["password"] : "";
                if (!password_verify($password, (string)$inbox["hash"])) {
                    tarvel_inbox_record_failure($db, $dialect, $address);
                    error_log("Tarvel: a failed login to the inbox of " . $inbox["page"] . " from " . $address);
                    return $answer(403, $loginForm($t("inboxWrongPassword")));
                }
            } catch (Throwable $e) {
                error_log("Tarvel: the inbox login failed: " . $e->getMessage());
                return $problem(503, $t("inboxUnavailable"));
            }
            $state = array("token" => bin2hex(random_bytes(32)), "in" => true, "seen" => time());
            if (!tarvel_renew_session()) {
                $state["in"] = false;
                return $problem(503, $t("inboxUnavailable"));
            }
            return $redirect($self);
        }
        if ($post) {
            return $problem(403, $t("inboxLogInFirst"));
        }
        if ($view !== "" || count($_GET) > 0) {
            return $redirect($self);
        }
        return $answer(200, $loginForm(""));
    }
    $state["seen"] = time();

    if ($post && !$tokenOk) {
        return $problem(403, $t("inboxRequestExpired"));
    }
    if ($action === "logout") {
        $_SESSION = array();
        tarvel_renew_session();
        return $redirect($self);
    }
    $source = $post ? $_POST : $_GET;
    $id = isset($source["id"]) && is_string($source["id"]) && ctype_digit($source["id"]) ? (int)$source["id"] : 0;
    $logout = "<form class=\"inline\" method=\"post\" action=\"" . tarvel_inbox_h($self) . "\">\n" . $tokenField
        . "<input type=\"hidden\" name=\"action\" value=\"logout\">\n<button type=\"submit\">"
        . tarvel_inbox_h($t("inboxLogOut")) . "</button>\n</form>\n";
    $link = function ($query) use ($self) {
        return tarvel_inbox_h($self . ($query !== "" ? "?" . $query : ""));
    };
    $caption = function ($column, $tag) use ($inbox) {
        return isset($inbox["captions"][$tag]) && (string)$inbox["captions"][$tag] !== "" ? (string)$inbox["captions"][$tag] : $tag;
    };
    $fetchRow = function ($id) use ($db, $q, $table) {
        $query = $db->prepare("SELECT * FROM $q$table$q WHERE {$q}tarvel_id$q = ?");
        $query->bindValue(1, $id, PDO::PARAM_INT);
        $query->execute();
        $row = $query->fetch(PDO::FETCH_ASSOC);
        return $row === false ? null : array_change_key_case($row);
    };

    try {
        if ($action === "delete") {
            $row = $fetchRow($id);
            $query = $db->prepare("DELETE FROM $q$table$q WHERE {$q}tarvel_id$q = ?");
            $query->bindValue(1, $id, PDO::PARAM_INT);
            $query->execute();
            if ($row !== null) {
                tarvel_remove_uploads($inbox["storage"], $columns, $row);
            }
            return $redirect($self);
        }
        if ($view === "csv") {
            $rows = $db->query("SELECT * FROM $q$table$q ORDER BY {$q}tarvel_id$q")->fetchAll(PDO::FETCH_ASSOC);
            $lines = array();
            $head = array(tarvel_inbox_csv_cell($inbox, "text", $t("inboxSubmittedColumn")));
            foreach ($columns as $column => $c) {
                $head[] = tarvel_inbox_csv_cell($inbox, "text", $caption($column, $c[0]));
            }
            $lines[] = implode(",", $head);
            foreach ($rows as $row) {
                $row = array_change_key_case($row);
                $cells = array(tarvel_inbox_row_time($row));
                foreach ($columns as $column => $c) {
                    $cells[] = tarvel_inbox_csv_cell($inbox, $c[1], array_key_exists($column, $row) ? $row[$column] : null, $c[0]);
                }
                $lines[] = implode(",", $cells);
            }
            tarvel_close_session();
            $name = preg_replace('/\.php\z/', "", basename((string)$inbox["page"]));
            $name = preg_replace('/[^A-Za-z0-9._-]/', "_", $name) . ".csv";
            header("Content-Type: text/csv; charset=utf-8");
            header("Cache-Control: no-store");
            header("X-Content-Type-Options: nosniff");
            header("Content-Security-Policy: default-src 'none'; frame-ancestors 'none'; form-action 'self'");
            header("Content-Disposition: attachment; filename=\"$name\"");
            echo implode("\r\n", $lines) . "\r\n";
            return null;
        }
        if ($view === "row" || $view === "delete") {
            $row = $fetchRow($id);
            if ($row === null) {
                return $problem(404, $t("inboxNoSuchSubmission"));
            }
            $body = "<p><a href=\"" . $link("") . "\">" . tarvel_inbox_h($t("inboxAllSubmissions")) . "</a></p>\n<h2>"
                . tarvel_inbox_h($t("inboxSubmittedAt", array("{time}" => tarvel_inbox_row_time($row),
                    "{age}" => tarvel_inbox_age($inbox, tarvel_inbox_row_time($row))))) . "</h2>\n"
                . "<table>\n<tbody>\n";
            foreach ($columns as $column => $c) {
                $body .= "<tr><th scope=\"row\">" . tarvel_inbox_h($caption($column, $c[0])) . "</th><td>"
                    . tarvel_inbox_h(tarvel_inbox_value($inbox, $c[1], array_key_exists($column, $row) ? $row[$column] : null, $c[0])) . "</td></tr>\n";
            }
            $body .= "</tbody>\n</table>\n";
            if ($view === "delete") {
                $body .= "<p>" . tarvel_inbox_h($t("inboxDeleteQuestion")) . "</p>\n<form method=\"post\" action=\""
                    . tarvel_inbox_h($self) . "\">\n" . $tokenField
                    . "<input type=\"hidden\" name=\"action\" value=\"delete\">\n"
                    . "<input type=\"hidden\" name=\"id\" value=\"" . (int)$row["tarvel_id"] . "\">\n"
                    . "<p><button type=\"submit\">" . tarvel_inbox_h($t("inboxDelete")) . "</button> <a href=\""
                    . $link("view=row&id=" . (int)$row["tarvel_id"]) . "\">" . tarvel_inbox_h($t("inboxKeep")) . "</a></p>\n</form>\n";
            } else {
                $body .= "<p><a href=\"" . $link("view=delete&id=" . (int)$row["tarvel_id"]) . "\">"
                    . tarvel_inbox_h($t("inboxDeleteLink")) . "</a></p>\n";
            }
            return $answer(200, $body . $logout);
        }

        // The list, newest first.
        $page = isset($_GET["page"]) && is_string($_GET["page"]) && ctype_digit($_GET["page"]) ? max(1, (int)$_GET["page"]) : 1;
        try {
            $total = (int)$db->query("SELECT COUNT(*) FROM $q$table$q")->fetchColumn();
            $query = $db->prepare("SELECT * FROM $q$table$q ORDER BY {$q}tarvel_id$q DESC LIMIT ? OFFSET ?");
            $query->bindValue(1, TARVEL_INBOX_PAGE_ROWS, PDO::PARAM_INT);
            $query->bindValue(2, ($page - 1) * TARVEL_INBOX_PAGE_ROWS, PDO::PARAM_INT);
            $query->execute();
            $rows = $query->fetchAll(PDO::FETCH_ASSOC);
        } catch (Throwable $e) {
            if (!tarvel_missing_table_or_column($e, $driver)) {
                throw $e;
            }
            $total = 0; // no submission was kept yet
            $rows = array();
        }
        $pages = max(1, (int)ceil($total / TARVEL_INBOX_PAGE_ROWS));
        $shown = array_slice($columns, 0, TARVEL_INBOX_LIST_FIELDS, true);
        $body = "<p>" . tarvel_inbox_h($t("inboxCount", array("{count}" => $total, "{page}" => $page, "{pages}" => $pages)))
            . " <a href=\"" . $link("view=csv") . "\">" . tarvel_inbox_h($t("inboxCsv")) . "</a></p>\n";
        if ($rows) {
            $body .= "<div class=\"wide\">\n<table>\n<thead>\n<tr><th scope=\"col\">" . tarvel_inbox_h($t("inboxSubmittedColumn")) . "</th>";
            foreach ($shown as $column => $c) {
                $body .= "<th scope=\"col\">" . tarvel_inbox_h($caption($column, $c[0])) . "</th>";
            }
            $body .= "</tr>\n</thead>\n<tbody>\n";
            foreach ($rows as $row) {
                $row = array_change_key_case($row);
                $time = tarvel_inbox_row_time($row);
                $body .= "<tr><td><a href=\"" . $link("view=row&id=" . (int)$row["tarvel_id"]) . "\">"
                    . tarvel_inbox_h($time) . "</a><br>" . tarvel_inbox_h(tarvel_inbox_age($inbox, $time)) . "</td>";
                foreach ($shown as $column => $c) {
                    $body .= "<td>" . tarvel_inbox_h(tarvel_inbox_value($inbox, $c[1], array_key_exists($column, $row) ? $row[$column] : null, $c[0])) . "</td>";
                }
                $body .= "</tr>\n";
            }
            $body .= "</tbody>\n</table>\n</div>\n";
        } else {
            $body .= "<p>" . tarvel_inbox_h($t("inboxEmpty")) . "</p>\n";
        }
        $links = array();
        if ($page > 1) {
            $links[] = "<a href=\"" . $link("page=" . ($page - 1)) . "\">" . tarvel_inbox_h($t("inboxNewer")) . "</a>";
        }
        if ($page < $pages) {
            $links[] = "<a href=\"" . $link("page=" . ($page + 1)) . "\">" . tarvel_inbox_h($t("inboxOlder")) . "</a>";
        }
        if ($links) {
            $body .= "<nav aria-label=\"" . tarvel_inbox_h($t("inboxPages")) . "\"><p>" . implode(" ", $links) . "</p></nav>\n";
        }
        return $answer(200, $body . $logout);
    } catch (Throwable $e) {
        error_log("Tarvel: the inbox cannot read the submissions: " . $e->getMessage());
        return $problem(503, $t("inboxUnreadable"));
    }
}

// ---- Uploads: the File element -------------------------------------------------------
// A File element's field is read by tarvel_upload($name) into a description of what
// arrived; tarvel_check_upload() checks it on the server, whatever the browser checked;
// tarvel_accepted_upload() is the accepted value, and tarvel_store_with_uploads() keeps the
// files with the row. What the visitor's browser says about a file (its type) is ignored,
// and its name is only ever text: no path is made of it.
//
// A kept file lies in the data folder (outside the document root), in the form's folder
// ("uploads", 0700), under 32 random hex digits without an extension, with mode 0600: no
// web server maps it to a handler, none serves it, and nothing runs it. The row's column
// holds {"name", "size", "type", "stored"}: the name as the visitor's browser gave it, the
// size in bytes, the content type finfo read from the content, and the stored file's name.
// A file is kept only for a submission that is accepted, and removed again when its row
// could not be stored.
//
// An empty file counts as no file: it carries nothing to keep, and its content has no type
// to check. A required field refuses it as it refuses a missing file, and a field that is
// not required accepts the submission without a file.

// The most characters of an uploaded file's name that are kept.
const TARVEL_UPLOAD_NAME_LENGTH = 1000;

// What arrived for a File field: "sent" (a file was chosen, whatever became of it), "name"
// (text), "size", "error" (PHP's UPLOAD_ERR_ code), "tmp" (PHP's temporary file) and
// "dropped" (no trace of the field, in a post that reached max_file_uploads).
function tarvel_upload($name)
{
    $file = isset($_FILES[$name]) && is_array($_FILES[$name]) ? $_FILES[$name] : array();
    $dropped = !isset($_FILES[$name]) && tarvel_uploads_dropped();
    $file += array("name" => "", "size" => 0, "error" => UPLOAD_ERR_NO_FILE, "tmp_name" => "");
    // One file per field: a field posted as NAME[] is no file.
    if (!is_string($file["name"]) || !is_string($file["tmp_name"]) || !is_int($file["error"])) {
        return array("sent" => false, "name" => "", "size" => 0, "error" => UPLOAD_ERR_NO_FILE, "tmp" => "",
                     "dropped" => false);
    }
    $text = preg_replace('/[\x00-\x1F\x7F]|\xC2[\x80-\x9F]/', "\u{FFFD}", tarvel_storable_text($file["name"]));
    if (preg_match_all('/./us', $text) > TARVEL_UPLOAD_NAME_LENGTH) {
        preg_match('/^.{' . TARVEL_UPLOAD_NAME_LENGTH . '}/us', $text, $cut);
        $text = $cut[0];
    }
    return array("sent" => $file["error"] !== UPLOAD_ERR_NO_FILE, "name" => $text, "size" => (int)$file["size"],
                 "error" => $file["error"], "tmp" => $file["tmp_name"], "dropped" => $dropped);
}

// PHP keeps at most max_file_uploads files of a post, counting those it refused for their
// size, and passes over every file field after them, chosen or empty, without a trace in
// $_FILES (with 0, every one). Once that many arrived, a field with no trace may have held
// a file.
function tarvel_uploads_dropped()
{
    $limit = (int)ini_get("max_file_uploads");
    $arrived = 0;
    foreach ($_FILES as $file) {
        $errors = is_array($file) && isset($file["error"]) ? (array)$file["error"] : array();
        array_walk_recursive($errors, function ($error) use (&$arrived) {
            $arrived += $error !== UPLOAD_ERR_NO_FILE ? 1 : 0;
        });
    }
    return $arrived >= $limit;
}

// The most bytes PHP takes of one file: upload_max_filesize, and post_max_size, which holds
// the whole submission; 0 for no limit.
function tarvel_upload_server_limit()
{
    $limits = array_filter(array(tarvel_ini_bytes(ini_get("upload_max_filesize")),
                                 tarvel_ini_bytes(ini_get("post_max_size"))), function ($limit) {
        return $limit > 0;
    });
    return $limits ? min($limits) : 0;
}

// A size as a visitor reads it: "5 MiB", "1.5 MiB", "200 KiB", "512 B"; $point is the
// page's language's decimal mark ("1,5 MiB" in German).
function tarvel_size_text($bytes, $point = ".")
{
    $bytes = (int)$bytes;
    foreach (array("GiB" => 1073741824, "MiB" => 1048576, "KiB" => 1024) as $unit => $size) {
        if ($bytes >= $size) {
            return rtrim(rtrim(number_format($bytes / $size, 1, $point, ""), "0"), $point) . " " . $unit;
        }
    }
    return "$bytes B"; // the unit's symbol, the same in every language
}

// What a File field takes, as its hint in the page's language: the extensions of $accept
// (".pdf,.png", "" for any) put for {types}, and the smaller of its own limit and the
// server's for {max}, written with the decimal mark $point.
function tarvel_upload_hint($maxSize, $accept, $hint, $any, $point = ".")
{
    $limit = tarvel_upload_server_limit();
    $limit = $limit > 0 ? min((int)$maxSize, $limit) : (int)$maxSize;
    $types = array_values(array_filter(explode(",", (string)$accept), "strlen"));
    return str_replace(array("{types}", "{max}"), array(implode(", ", $types), tarvel_size_text($limit, $point)),
                       $types ? $hint : $any);
}

// Whether the visitor had chosen a file for the field: when the form comes back, it has
// to be chosen again.
function tarvel_upload_sent($upload)
{
    return is_array($upload) && !empty($upload["sent"]);
}

// The attributes of a file input: its hint, the note to choose the file again and its error
// text describe it; an error marks it invalid.
function tarvel_upload_described(array $errors, $id, $again)
{
    $described = array();
    if (isset($errors[$id])) {
        $described[] = $id . "-error";
    }
    if ($again) {
        $described[] = $id . "-again";
    }
    $described[] = $id . "-hint";
    return (isset($errors[$id]) ? ' aria-invalid="true"' : "") . ' aria-describedby="' . implode(" ", $described) . '"';
}

// Checks an upload on the server and returns "" when it may be accepted, else the check it
// failed: "noFile" (none, or an empty file), "fileTooLarge" (over $maxSize),
// "fileTooLargeForServer" (over what PHP takes, when that is less than $maxSize), "fileType"
// (its extension is not a key of $types, or its content is not one of that key's
// blank-separated content types; no $types takes any file) or "notReceived" (it arrived in
// part, the server could not keep it, or dropped it: it takes no files, or no more in this
// post; logged). Sets the upload's "type" to the content type finfo reads, and turns an
// empty file into none.
function tarvel_check_upload(array &$upload, $maxSize, array $types)
{
    $upload += array("name" => "", "size" => 0, "error" => UPLOAD_ERR_NO_FILE, "tmp" => "");
    $upload["type"] = "";
    switch ($upload["error"]) {
        case UPLOAD_ERR_OK:
            break;
        case UPLOAD_ERR_NO_FILE:
            // With file_uploads off PHP drops every file of a post, and past max_file_uploads
            // the rest of them, so a chosen file would look like none and be lost without a
            // word: the field is not received, and the log says why, once a post.
            if (!filter_var(ini_get("file_uploads"), FILTER_VALIDATE_BOOLEAN)) {
                tarvel_log_once("Tarvel: this server takes no uploaded files: file_uploads is off in php.ini");
                return "notReceived";
            }
            if (!empty($upload["dropped"])) {
                tarvel_log_once("Tarvel: the files of a post past max_file_uploads (" . (int)ini_get("max_file_uploads")
                                . " in php.ini) were dropped: the form has more File fields than it takes");
                return "notReceived";
            }
            return "noFile";
        case UPLOAD_ERR_INI_SIZE:
        case UPLOAD_ERR_FORM_SIZE:
            // PHP did not take it: over the server's limit, and so over $maxSize too when
            // that is the smaller one.
            $server = tarvel_upload_server_limit();
            return $server > 0 && $server < (int)$maxSize ? "fileTooLargeForServer" : "fileTooLarge";
        case UPLOAD_ERR_PARTIAL:
            return "notReceived";
        default:
            error_log("Tarvel: an uploaded file could not be received: PHP's upload error " . (int)$upload["error"]);
            return "notReceived";
    }
    if ($upload["tmp"] === "" || !is_uploaded_file($upload["tmp"])) {
        return "notReceived";
    }
    clearstatcache(true, $upload["tmp"]);
    $size = filesize($upload["tmp"]);
    if ($size === false) {
        return "notReceived";
    }
    $upload["size"] = $size;
    if ($size === 0) {
        $upload["error"] = UPLOAD_ERR_NO_FILE;
        return "noFile";
    }
    if ($size > (int)$maxSize) {
        return "fileTooLarge";
    }
    if (!class_exists("finfo")) {
        error_log("Tarvel: an uploaded file was refused: PHP's fileinfo extension is missing");
        return "notReceived";
    }
    $type = (new finfo(FILEINFO_MIME_TYPE))->file($upload["tmp"]);
    $upload["type"] = is_string($type) ? $type : "application/octet-stream";
    if (!$types) {
        return "";
    }
    $dot = strrpos($upload["name"], ".");
    $extension = $dot === false ? "" : strtolower(substr($upload["name"], $dot));
    if (!isset($types[$extension]) || !in_array($upload["type"], explode(" ", $types[$extension]), true)) {
        return "fileType";
    }
    return "";
}

// The accepted value of a checked upload: null for none, else its "name", "size", "type",
// "stored" ("" until it is kept) and "path" (where the file is now: PHP's temporary file,
// removed after the request, or the kept one).
function tarvel_accepted_upload($upload)
{
    if (!is_array($upload) || ($upload["error"] ?? UPLOAD_ERR_NO_FILE) !== UPLOAD_ERR_OK) {
        return null;
    }
    return array("name" => (string)$upload["name"], "size" => (int)$upload["size"],
                 "type" => (string)($upload["type"] ?? ""), "stored" => "", "path" => (string)$upload["tmp"]);
}

// An accepted upload as the thank-you view and the mail list it: "cv.pdf (120 KiB)", or ""
// for none; $point is the decimal mark of its size.
function tarvel_upload_text($upload, $point = ".")
{
    if (!is_array($upload)) {
        return "";
    }
    return (string)$upload["name"] . " (" . tarvel_size_text($upload["size"], $point) . ")";
}

// The mail's attachments for the accepted uploads: the files that were sent.
function tarvel_upload_attachments(array $uploads)
{
    $attachments = array();
    foreach ($uploads as $upload) {
        if (is_array($upload)) {
            $attachments[] = array("name" => $upload["name"], "type" => $upload["type"], "path" => $upload["path"],
                                   "kept" => $upload["stored"] !== "");
        }
    }
    return $attachments;
}

// The row's text of an accepted upload: its description as a JSON object.
function tarvel_upload_json($upload)
{
    $upload = (array)$upload + array("name" => "", "size" => 0, "type" => "", "stored" => "");
    return json_encode(array("name" => tarvel_storable_text($upload["name"]), "size" => (int)$upload["size"],
                             "type" => (string)$upload["type"], "stored" => (string)$upload["stored"]),
        JSON_UNESCAPED_SLASHES | JSON_UNESCAPED_UNICODE | JSON_INVALID_UTF8_SUBSTITUTE);
}

// The form's folder of kept files, created (0700) when missing: its real path. Throws when
// it cannot be made.
function tarvel_upload_folder(array $storage)
{
    $name = (string)($storage["uploads"] ?? "");
    if (preg_match('/^[a-z0-9_]{1,60}-uploads\z/', $name) !== 1) {
        throw new InvalidArgumentException("the upload folder name is not one Tarvel writes");
    }
    $folder = tarvel_data_folder((string)($storage["folder"] ?? ""), $storage["page"] ?? __DIR__) . "/" . $name;
    if (!is_dir($folder) && !@mkdir($folder, 0700) && !is_dir($folder)) {
        $error = error_get_last();
        throw new RuntimeException("cannot create the folder $folder: " . ($error ? $error["message"] : "unknown reason"));
    }
    return $folder;
}

// Removes the kept files of a deleted submission's $row (column => stored value; $columns as
// tarvel_storage_target() gives them): a deleted submission leaves none of its files behind.
// Only a stored name Tarvel made (32 hex digits) is used, never a path; a file that cannot
// be removed is logged.
function tarvel_remove_uploads(array $storage, array $columns, array $row)
{
    $folder = null; // found at the first kept file
    foreach ($columns as $column => $c) {
        $upload = $c[1] === "file" && isset($row[$column]) ? json_decode((string)$row[$column], true) : null;
        $stored = is_array($upload) && is_string($upload["stored"] ?? null) ? $upload["stored"] : "";
        if (preg_match('/^[0-9a-f]{32}\z/', $stored) !== 1) {
            continue;
        }
        try {
            $folder = $folder ?? tarvel_upload_folder($storage);
        } catch (Throwable $e) {
            error_log("Tarvel: the files of a deleted submission were not removed: " . $e->getMessage());
            return;
        }
        $path = $folder . "/" . $stored;
        list($done, $why) = tarvel_quietly(function () use ($path) {
            return !file_exists($path) || unlink($path);
        });
        if ($done !== true) {
            error_log("Tarvel: the kept file $path of a deleted submission could not be removed"
                      . ($why !== "" ? ": $why" : ""));
        }
    }
}

// Keeps one uploaded file in $folder under a random name, mode 0600: that name. Throws when
// it cannot.
function tarvel_keep_upload($folder, $path)
{
    if (!is_uploaded_file($path)) {
        throw new RuntimeException("$path is not an uploaded file");
    }
    $stored = bin2hex(random_bytes(16));
    $target = "$folder/$stored";
    // Made new (never over another file) and private before a byte is written. It is a copy:
    // PHP's temporary file stays for the mail until the request ends.
    list($done, $why) = tarvel_quietly(function () use ($path, $target) {
        $out = fopen($target, "xb");
        if ($out === false) {
            return false;
        }
        $in = false;
        try {
            if (!chmod($target, 0600) || ($in = fopen($path, "rb")) === false) {
                return false;
            }
            $copied = stream_copy_to_stream($in, $out);
            return $copied !== false && $copied === filesize($path) && fflush($out);
        } finally {
            fclose($out);
            if ($in !== false) {
                fclose($in);
            }
        }
    });
    if ($done !== true) {
        @unlink($target);
        throw new RuntimeException("cannot keep an uploaded file in $folder" . ($why !== "" ? ": $why" : ""));
    }
    return $stored;
}

// tarvel_store_submission() for a form with File elements: keeps the file of each accepted
// upload of a "file" column in the form's folder of kept files ($storage["uploads"]), then
// stores the row; when anything fails, removes the files it kept and returns false. On
// success each kept upload in $values gets its "stored" name and its "path".
function tarvel_store_with_uploads(array $storage, array &$values)
{
    $kept = array();
    $withFiles = $values;
    try {
        foreach ((array)($storage["columns"] ?? array()) as $tag => $type) {
            if ($type !== "file" || !isset($withFiles[$tag]) || !is_array($withFiles[$tag])) {
                continue;
            }
            $folder = isset($folder) ? $folder : tarvel_upload_folder($storage);
            $name = tarvel_keep_upload($folder, (string)$withFiles[$tag]["path"]);
            $kept[] = "$folder/$name";
            $withFiles[$tag]["stored"] = $name;
            $withFiles[$tag]["path"] = "$folder/$name";
        }
        $stored = tarvel_store_submission($storage, $withFiles);
    } catch (Throwable $e) {
        error_log("Tarvel: a submission was not saved: " . $e->getMessage());
        $stored = false;
    }
    if (!$stored) {
        foreach ($kept as $path) {
            @unlink($path);
        }
        return false;
    }
    $values = $withFiles;
    return true;
}
