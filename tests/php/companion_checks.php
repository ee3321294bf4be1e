<?php
// Accepted and refused values of the companion script's checks, what show_alert writes,
// and how the page's reads of $_POST behave once the companion script is included.
// Usage: php companion_checks.php path/to/function.php
// Prints one line per failed case and exits 1 when any failed. Every PHP diagnostic
// raised while the cases run counts as a failure.

$failures = array();
$diagnostics = array();
set_error_handler(function ($level, $message, $file, $line) use (&$diagnostics) {
    $diagnostics[] = "$message ($file:$line)";
    return true;
});

function describe($value)
{
    if (is_string($value)) {
        if (strlen($value) > 60) {
            return sprintf('"%s..." (%d bytes)', substr($value, 0, 20), strlen($value));
        }
        return json_encode($value, JSON_INVALID_UTF8_SUBSTITUTE | JSON_UNESCAPED_UNICODE);
    }
    return str_replace("\n", " ", var_export($value, true));
}

function expect($condition, $what)
{
    global $failures;
    if (!$condition) {
        $failures[] = $what;
    }
}

function expect_no_diagnostic($what)
{
    global $diagnostics, $failures;
    foreach ($diagnostics as $d) {
        $failures[] = "$what: diagnostic: $d";
    }
    $diagnostics = array();
}

require $argv[1];
expect($_POST instanceof TarvelSubmittedFields, 'including function.php puts the submitted fields in place of $_POST');

$long = str_repeat("1", 100000);
$invalid_utf8 = "\xC3\x28";

// value => true (accepted) or false (refused), one table per check.
$checks = array(
    'is_email' => array(
        array('first.last+tag@sub.example.org', true),
        array('user@example.org', true),
        array('a@b.c', true),
        array("o'hara@example.org", true),
        array('a@b', false),
        array('user@localhost', false),
        array('', false),
        array('user@example.org ', false),
        array(' user@example.org', false),
        array("user@example.org\n", false),
        array('user@@example.org', false),
        array('@example.org', false),
        array('user@', false),
        array('"><script>alert(1)</script>@example.org', false),
        array('user@例え.jp', false),
        array("user@exam\xC3\x28ple.org", false),
        array(str_repeat('a', 100000) . '@example.org', false),
    ),
    'is_www' => array(
        array('http://example.org', true),
        array('https://example.org/path/page.php?q=1&r=two#part', true),
        array('HTTPS://EXAMPLE.ORG/', true),
        array('https://例え.jp', true),
        array('https://例え.jp/ページ?語=値', true),
        array('http://localhost:8080/', true),
        array('http://192.0.2.1/', true),
        array('http://[::1]/', true),
        array('http://user:secret@example.org/', true),
        array('https://example.org/a%20b', true),
        array('javascript:alert(1)', false),
        array('javascript://example.org/%0aalert(1)', false),
        array('JavaScript:alert(1)', false),
        array('data:text/html,<script>alert(1)</script>', false),
        array('http://', false),
        array('https://', false),
        array('http:///path', false),
        array('ftp://host', false),
        array('ftp://example.org/file', false),
        array('//example.org', false),
        array('http:example.org', false),
        array('www.example.org', false),
        array('example.org', false),
        array('', false),
        array('http://example.org/"><script>alert(1)</script>', false),
        array('http://example.org/<img src=x onerror=alert(4)>', false),
        array('http://exa mple.org', false),
        array('http://example.org/a b', false),
        array("http://example.org\n", false),
        array(' http://example.org', false),
        array('http://a..b', false),
        array('http://-a.example.org', false),
        array('http://under_score.example.org', false),
        array("http://exa\xC3\x28mple.org", false),
        array("http://example.org/\xC3\x28", false),
        array('http://example.org/' . $long, true),
        array('http://' . $long . '.org', false),
    ),
    'is_tel' => array(
        array('+420 777 123 456', true),
        array('+420777123456', true),
        array('555-123-4567', true),
        array('555.123.4567', true),
        array('(0)20 7946 0018', true),
        array('+44 (0) 20 7946 0018', true),
        array('+1 (555) 123-4567', true),
        array('1234567', true),
        array('123456789012345', true),
        array('(0) 12', false),
        array('12345678901234567', false),
        array('1234567890123456', false),
        array('123456', false),
        array('', false),
        array('+', false),
        array('++420777123456', false),
        array('420+777123456', false),
        array(' 420777123456', false),
        array('420777123456 ', false),
        array('-420777123456', false),
        array("420777123456\n", false),
        array("420\t777\t123", false),
        array('(1)(2)3456789', false),
        array('(12345678', false),
        array('12345678)', false),
        array('() 1234567', false),
        array('(1(2)) 345678', false),
        array('12a4567', false),
        array('+420 777 123 456x', false),
        array('１２３４５６７', false),
        array("1234567\xC3\x28", false),
        array($long, false),
        array(str_repeat('1 ', 50000) . 'x', false),
    ),
    'is_ip' => array(
        array('192.0.2.1', true),
        array('0.0.0.0', true),
        array('255.255.255.255', true),
        array('::1', true),
        array('2001:db8::1', true),
        array('::ffff:192.0.2.1', true),
        array('999.1.1.1', false),
        array('fe80::1%eth0', false),
        array('1.2.3', false),
        array('1.2.3.4.5', false),
        array('01.2.3.4', false),
        array("1.2.3.4\n", false),
        array(' 1.2.3.4', false),
        array('localhost', false),
        array('', false),
        array('2001:db8:::1', false),
        array("1.2.3.4\xC3\x28", false),
        array($long, false),
    ),
);

foreach ($checks as $check => $cases) {
    foreach ($cases as $case) {
        list($value, $accepted) = $case;
        $result = $check === 'is_www' ? is_www($value, "r") : $check($value);
        expect($result === $accepted, sprintf('%s(%s) gave %s, expected %s', $check, describe($value),
            describe($result), describe($accepted)));
        expect_no_diagnostic(sprintf('%s(%s)', $check, describe($value)));
    }
}

// Any other mode of is_www also takes an address without its scheme, as http://.
$loose_www = array(
    array('www.example.org/page', true),
    array('example.org', true),
    array('https://example.org', true),
    array('javascript:alert(1)', false),
    array('ftp://host', false),
    array('mailto:user@example.org', false),
    array('example.org:8080/page', true),
    array('', false),
);
foreach ($loose_www as $case) {
    list($value, $accepted) = $case;
    $result = is_www($value, "");
    expect($result === $accepted, sprintf('is_www(%s, "") gave %s', describe($value), describe($result)));
    expect_no_diagnostic(sprintf('is_www(%s, "")', describe($value)));
}

// A value that is not a string is refused by every check, without an error.
$not_strings = array(null, 42, 4.2, true, false, array('x'), array('a' => array('b' => 'c')),
    new stdClass(), array('first.last@example.org'), array('192.0.2.1'));
foreach ($not_strings as $value) {
    foreach (array('is_email', 'is_tel', 'is_ip') as $check) {
        expect($check($value) === false, sprintf('%s(%s) did not refuse it', $check, describe($value)));
    }
    expect(is_www($value, "r") === false, sprintf('is_www(%s, "r") did not refuse it', describe($value)));
    expect_no_diagnostic('a check of ' . describe($value));
}

// show_alert: the text it is given => the text the alert shows.
$alerts = array(
    array('\n Field Name incorrect.\n Field E-mail incorrect.', "\n Field Name incorrect.\n Field E-mail incorrect."),
    array('Jan\nO\\\'Brien\n', "Jan\nO\\'Brien\n"),
    array('</script><script>alert(2)</script>\n', "</script><script>alert(2)</script>\n"),
    array('"><script>alert(1)</script>', '"><script>alert(1)</script>'),
    array("';alert(3);'", "';alert(3);'"),
    array('<!-- <script>', '<!-- <script>'),
    array('a & b', 'a & b'),
    // a visitor's own backslash-n, which the page escaped to \\n, is no line break
    array('\\\\n\n', "\\\\n\n"),
    array('C:\\\\\\\\new', 'C:\\\\\\\\new'),
    array("line\xE2\x80\xA8separator", "line\u{2028}separator"),
    array("bad \xC3\x28 byte", "bad \u{FFFD}( byte"),
    array('Příjmení 例え', 'Příjmení 例え'),
    array('', ''),
    array(42, '42'),
    array(array('x'), ''),
    array(str_repeat('x', 100000), str_repeat('x', 100000)),
);
foreach ($alerts as $case) {
    list($text, $shown) = $case;
    ob_start();
    show_alert($text);
    $written = ob_get_clean();
    $what = 'show_alert(' . describe($text) . ')';
    expect_no_diagnostic($what);
    if (preg_match('~^<script type="text/javascript">alert\(("[^"]*")\);</script>\z~', $written, $m) !== 1) {
        $failures[] = "$what wrote " . describe($written);
        continue;
    }
    $literal = $m[1];
    expect(preg_match('~^"[\x20-\x7E]*"\z~', $literal) === 1 && strpbrk(substr($literal, 1, -1), "<>&'") === false,
        "$what: the string holds a character that could end it or the script: $literal");
    expect(json_decode($literal) === $shown, "$what shows " . describe(json_decode($literal)) . ', expected ' . describe($shown));
}

// The checks of the modern page's own kinds refuse what is not a text (or a list of texts)
// quietly; the fields that hold one value or a list tell them apart.
foreach ($not_strings as $value) {
    expect(!tarvel_is_option($value, array("x", "42"), false), sprintf('tarvel_is_option(%s) took it', describe($value)));
    expect(!tarvel_is_date_within($value, "", "", false), sprintf('tarvel_is_date_within(%s) took it', describe($value)));
    expect(tarvel_shown_date($value) === "", sprintf('tarvel_shown_date(%s) shows it', describe($value)));
}
foreach (array(null, "x", array(array("x")), array(42), array("x", "x")) as $value) {
    expect(!tarvel_are_options($value, array("x", "42"), false), sprintf('tarvel_are_options(%s) took it', describe($value)));
}
expect_no_diagnostic('the checks of Select, Choices and Date');
$_POST = new TarvelSubmittedFields(array('ONE' => 'x', 'LIST' => array('a', 'b'), 'NESTED' => array(array('a'))));
expect(tarvel_single_field('ONE') === 'x' && tarvel_single_field('ABSENT') === '' && tarvel_single_field('LIST') === null,
    'tarvel_single_field: a text, "" when not sent, null for a list');
expect(tarvel_list_field('LIST') === array('a', 'b') && tarvel_list_field('ABSENT') === array()
    && tarvel_list_field('ONE') === null && tarvel_list_field('NESTED') === null,
    'tarvel_list_field: the texts, none when not sent, null for one text or a nested list');
$inbox = array("plural" => "en");
expect(tarvel_inbox_value($inbox, "list", '["a","b, c"]') === "a; b, c" && tarvel_inbox_value($inbox, "list", "[1") === "[1",
    'the inbox shows a list as "a; b"');
expect_no_diagnostic('the fields of Select, Choices and Date');

// The page's reads and writes of $_POST, on a submission that lacks some fields and
// carries others as arrays.
$_POST = new TarvelSubmittedFields(array('Submit_form' => 'Submit', 'NAME' => "O'Brien", 'EMPTY' => '',
    'LIST' => array('x', 'y'), 'NESTED' => array('a' => array('b' => 'c')), 'ZERO' => '0'));
expect(isset($_POST["Submit_form"]), 'isset() sees a submitted field');
expect(!isset($_POST["ABSENT"]), 'isset() does not see a field that was not sent');
expect(isset($_POST["EMPTY"]) && isset($_POST["ZERO"]), 'isset() sees fields submitted empty and as 0');
expect(empty($_POST["ABSENT"]) && empty($_POST["ZERO"]) && !empty($_POST["NAME"]), 'empty() as on the array');
expect($_POST["ABSENT"] === '', 'a field that was not sent reads as ""');
expect($_POST["LIST"] === '' && $_POST["NESTED"] === '', 'a field sent as an array reads as ""');
expect(($_POST["ABSENT"] ?? 'fallback') === 'fallback', '?? falls back for a field that was not sent');
expect(($_POST["NAME"] ?? 'fallback') === "O'Brien" && ($_POST["EMPTY"] ?? 'x') === '', '?? gives a submitted field');
expect(htmlspecialchars($_POST["NAME"] ?? "") === 'O&#039;Brien', 'the escaped echo of a submitted field');
$_POST["NAME"] = addslashes($_POST["NAME"]);
$_POST["ABSENT_A"] = addslashes($_POST["ABSENT_A"]);
expect($_POST["NAME"] === "O\\'Brien" && $_POST["ABSENT_A"] === '', 'assignment replaces a field');
$_POST["ABSENT_INT"] = (integer)$_POST["ABSENT_INT"];
$_POST["ABSENT_BOOL"] = (bool)$_POST["ABSENT_BOOL"];
expect($_POST["ABSENT_INT"] === 0 && $_POST["ABSENT_BOOL"] === false && isset($_POST["ABSENT_BOOL"]),
    'casts of a field that was not sent');
expect(!($_POST["ABSENT"] == true) && $_POST["ABSENT"] == '' && !is_numeric($_POST["ABSENT"]),
    'comparisons of a field that was not sent');
$_POST["ABSENT_PLAIN"];
if (!$_POST["ABSENT_DEFAULT"]) $_POST["ABSENT_DEFAULT"] = 'preset';
if (!$_POST["NAME"]) $_POST["NAME"] = 'preset';
expect($_POST["ABSENT_DEFAULT"] === 'preset' && $_POST["NAME"] === "O\\'Brien", 'a default fills only an empty field');
expect(strlen($_POST["ABSENT_B"]) === 0 && $_POST["ABSENT_A"] == $_POST["ABSENT_B"], 'the password pair when neither was sent');
unset($_POST["ZERO"]);
expect(!isset($_POST["ZERO"]) && $_POST["ZERO"] === '', 'unset() removes a field');
$_POST[] = 'appended';
expect(count($_POST) === 10 && in_array('appended', iterator_to_array($_POST), true), 'count() and foreach see every field');
expect_no_diagnostic('the page reading $_POST');

// Only reads of $_POST are quiet: every other diagnostic still reaches the error handler.
$plain = array();
$plain["ABSENT"];
addslashes(null);
expect(count($diagnostics) === 2, 'other diagnostics still reach the error handler: ' . count($diagnostics) . ' seen');
$diagnostics = array();

// The inbox's counts take the form their language's plural rule picks; one form serves all.
$inbox = array("plural" => "", "texts" => array("inboxMinutesAgo" => "{count} a|{count} b|{count} c"));
foreach (array(array("cs", 1, "1 a"), array("cs", 4, "4 b"), array("cs", 5, "5 c"), array("cs", 0, "0 c"),
               array("pl", 22, "22 b"), array("pl", 12, "12 c"), array("pl", 25, "25 c"), array("pl", 1, "1 a"),
               array("fr", 0, "0 a"), array("fr", 2, "2 b"), array("de", 1, "1 a"), array("de", 0, "0 b"),
               array("en", 7, "7 b")) as $case) {
    $inbox["plural"] = $case[0];
    $text = tarvel_inbox_text($inbox, "inboxMinutesAgo", array("{count}" => $case[1]));
    expect($text === $case[2], "the $case[0] form of $case[1]: " . describe($text));
}
$inbox = array("plural" => "cs", "texts" => array("inboxLocked" => "{count} one|{count} more"));
expect(tarvel_inbox_text($inbox, "inboxLocked", array("{count}" => 5)) === "5 more",
       'a text of two forms in a language of three takes its last for the third');
expect(tarvel_inbox_text(array("plural" => "en"), "inboxLocked", array("{count}" => 3))
       === "Too many failed logins. Please try again in 3 minutes.", 'a text the inbox does not give is English');
expect_no_diagnostic('the inbox texts');

foreach ($failures as $failure) {
    echo "FAIL: $failure\n";
}
$total = count($failures);
echo $total === 0 ? "companion checks: all passed\n" : "companion checks: $total failed\n";
exit($total === 0 ? 0 : 1);
