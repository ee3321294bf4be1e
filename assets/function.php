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
// Including this file also makes the page read a field the browser did not send (an
// unticked check box, a first visit) as the empty text, quietly, as a browser sends an
// empty field; and a field posted as an array reads as the empty text too.

// The submitted fields, in place of the $_POST array: reading a field that was not
// submitted gives "" instead of a warning. isset(), ??, assignment, foreach and count()
// work as on the array.
final class TarvelSubmittedFields implements ArrayAccess, IteratorAggregate, Countable
{
    private $fields = array();

    public function __construct(array $submitted)
    {
        foreach ($submitted as $name => $value) {
            $this->fields[$name] = is_string($value) ? $value : "";
        }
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

function show_alert($text)
{
    $text = is_scalar($text) ? (string)$text : "";
    $text = strtr($text, array('\\\\' => '\\\\', '\n' => "\n"));
    $literal = json_encode($text, JSON_HEX_TAG | JSON_HEX_AMP | JSON_HEX_APOS | JSON_HEX_QUOT
        | JSON_INVALID_UTF8_SUBSTITUTE);
    echo '<script type="text/javascript">alert(' . $literal . ');</script>';
}
