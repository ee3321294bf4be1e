"""What a generated page does with a submission, computed independently of PHP.

The page's own lines use PHP's loose comparisons, numeric strings and casts; this module
gives those rules for the values a form submission holds (strings as bytes, and the ints,
floats and bools the page's casts make of them), and from them the outcome a visitor
must see: the error lines, the accepted values, the values and ticks the form shows.
The companion checks (is_www, is_email, is_tel, is_ip) are not modelled: the caller
knows each value's verdict from the companion's own table.
"""

import re
from dataclasses import dataclass, field

KIND_TEXT, KIND_PASSWORD, KIND_TEXTAREA, KIND_CHECKBOX, KIND_RADIO = range(5)
TYPE_STRING, TYPE_INTEGER, TYPE_FLOAT, TYPE_WWW, TYPE_EMAIL, TYPE_PHONE, TYPE_BOOLEAN, TYPE_IP = range(8)
COMPANION_TYPES = (TYPE_WWW, TYPE_EMAIL, TYPE_PHONE, TYPE_IP)

_WHITESPACE = b" \t\n\r\v\f"
_NUMERIC = re.compile(rb"[ \t\n\r\v\f]*[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?[ \t\n\r\v\f]*\Z")
_LEADING_NUMBER = re.compile(rb"[ \t\n\r\v\f]*([+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?)")
_PLAIN_DECIMAL = re.compile(r"(0|[1-9][0-9]*)(\.[0-9]+)?\Z")


@dataclass
class Element:
    tag: str
    caption: str
    kind: int
    data_type: int
    default: str = ""
    required: bool = False
    max_length: int = 0  # the modern page's most characters; 0: the kind's default
    own: dict = field(default_factory=dict)  # the kind's own settings: "options", "min", ...

    @property
    def default_bytes(self):
        return self.default.encode()


@dataclass
class Outcome:
    errors: bytes                 # $_ERROR: one "\n Field ... incorrect." per failed check
    fields: dict                  # $_POST after the checks
    listing: list = field(default_factory=list)  # accepted values as the page prints them
    # What the inputs hold when the form comes back: the fields, except that a value the
    # checks escaped with addslashes is refilled as typed.
    shown: dict = field(default_factory=dict)
    failed: list = field(default_factory=list)   # the positions of the elements whose check failed


def is_numeric(value):
    if isinstance(value, bool):
        return False
    if isinstance(value, (int, float)):
        return True
    return _NUMERIC.match(value) is not None


def _number_of_numeric_string(value):
    text = value.strip(_WHITESPACE).decode()
    if re.fullmatch(r"[+-]?\d+", text):
        number = int(text)
        if -2**63 <= number < 2**63:
            return number
    return float(text)


def to_float(value):
    if isinstance(value, (bool, int, float)):
        return float(value)
    match = _LEADING_NUMBER.match(value)
    return float(match.group(1).decode()) if match else 0.0


def to_int(value):
    if isinstance(value, (bool, int)):
        return int(value)
    if isinstance(value, float):
        return int(value)
    match = _LEADING_NUMBER.match(value)
    if not match:
        return 0
    text = match.group(1).decode()
    return int(text) if re.fullmatch(r"[+-]?\d+", text) else int(float(text))


def truthy(value):
    if isinstance(value, bytes):
        return value not in (b"", b"0")
    return bool(value)


def to_string(value):
    """PHP's string conversion, as echo and . do it (precision 14 for floats)."""
    if value is None:
        return b""
    if isinstance(value, bool):
        return b"1" if value else b""
    if isinstance(value, int):
        return str(value).encode()
    if isinstance(value, float):
        text = f"{value:.14G}"
        assert "E" not in text, f"no PHP float format modelled for {value!r}"
        return text.encode()
    return value


def loose_equal(a, b):
    """PHP 8's ==."""
    if isinstance(a, bool) or isinstance(b, bool):
        return truthy(a) == truthy(b)
    a_number = isinstance(a, (int, float))
    b_number = isinstance(b, (int, float))
    if a_number and b_number:
        return a == b
    if a_number or b_number:
        number, text = (a, b) if a_number else (b, a)
        if is_numeric(text):
            return number == _number_of_numeric_string(text)
        return to_string(number) == text
    if is_numeric(a) and is_numeric(b):
        return _number_of_numeric_string(a) == _number_of_numeric_string(b)
    return a == b


def addslashes(value):
    out = bytearray()
    for byte in value:
        if byte in b"'\"\\\0":
            out += b"\\"
        out.append(byte)
    return bytes(out)


def htmlspecialchars(value):
    text = to_string(value).decode("utf-8", "replace")
    for plain, entity in (("&", "&amp;"), ('"', "&quot;"), ("'", "&#039;"), ("<", "&lt;"), (">", "&gt;")):
        text = text.replace(plain, entity)
    return text.encode()


def nl2br(value):
    return re.sub(rb"(\r\n|\n\r|\n|\r)", rb"<br />\1", value)


def value_check_operand(default):
    """The right side of the page's value check: a plain decimal number stays a number."""
    if _PLAIN_DECIMAL.match(default):
        return _number_of_numeric_string(default.encode())
    return default.encode()


def character_count(value):
    return sum(1 for byte in value if not 0x80 <= byte <= 0xBF)


def submit(elements, submitted, companion_verdict):
    """The submission checks and conversions.

    submitted: the fields the browser sent (name -> bytes); a field it did not send reads
    as "". companion_verdict(data_type, value) -> bool for the companion checks.
    """
    fields = dict(submitted)
    get = lambda name: fields.get(name, b"")
    errors = bytearray()
    slashed = set()

    def slash(tag, value):
        fields[tag] = addslashes(value)
        slashed.add(tag)
    failed = []
    current = [0]

    def fail(caption, form="\n Field {} incorrect."):
        errors.extend(form.format(caption).encode())
        failed.append(current[0])

    def value_check(e, radio):
        if e.default:
            if not loose_equal(get(e.tag), value_check_operand(e.default)):
                fail(e.caption)
            slash(e.tag, to_string(get(e.tag)))
        else:
            if not loose_equal(get(e.tag), True):
                fail(e.caption, "\n Field  {} incorrect." if radio else "\n Field {} incorrect.")
            fields[e.tag] = truthy(get(e.tag))

    for position, e in enumerate(elements):
        current[0] = position
        tag, value = e.tag, get(e.tag)
        if e.required:
            if e.kind == KIND_TEXT:
                if e.data_type == TYPE_STRING:
                    if loose_equal(value, b""):
                        fail(e.caption)
                    slash(tag, value)
                elif e.data_type == TYPE_INTEGER:
                    if not is_numeric(value) or not loose_equal(to_int(value), value):
                        fail(e.caption)
                    fields[tag] = to_int(value)
                elif e.data_type == TYPE_FLOAT:
                    if not is_numeric(value):
                        fail(e.caption)
                    fields[tag] = to_float(value)
                elif e.data_type in COMPANION_TYPES:
                    if not companion_verdict(e.data_type, value):
                        fail(e.caption)
                    slash(tag, value)
                elif e.data_type == TYPE_BOOLEAN:
                    value_check(e, radio=False)
            elif e.kind == KIND_PASSWORD:
                first, second = get(tag + "_A"), get(tag + "_B")
                if loose_equal(first, b"") or not loose_equal(first, second):
                    fail(e.caption, "\n Field {}  incorrect.")
                fields[tag + "_A"] = addslashes(first)
            elif e.kind == KIND_TEXTAREA:
                if loose_equal(value, b""):
                    fail(e.caption)
                slash(tag, value)
            elif e.kind in (KIND_CHECKBOX, KIND_RADIO):
                value_check(e, radio=e.kind == KIND_RADIO)
        else:
            if e.data_type == TYPE_INTEGER:
                fields[tag] = to_int(value)
            elif e.data_type == TYPE_FLOAT:
                fields[tag] = to_float(value)
            elif e.data_type == TYPE_BOOLEAN and not e.default:
                fields[tag] = truthy(value)
            elif e.data_type <= TYPE_IP:
                slash(tag, to_string(value))

    outcome = Outcome(bytes(errors), fields, failed=failed)
    outcome.shown = dict(fields)
    for tag in slashed:
        outcome.shown[tag] = to_string(submitted.get(tag, b""))
    for e in elements:
        if e.kind == KIND_PASSWORD:
            # One asterisk per character of the password as typed, before any escaping.
            typed = to_string(submitted.get(e.tag + "_A", b""))
            outcome.listing.append(("password", b"*" * character_count(typed)))
        else:
            outcome.listing.append(("value", to_string(fields.get(e.tag, b""))))
    return outcome


def fill_defaults(elements, fields):
    """The default-values section: it fills empty fields only before a submission."""
    fields = dict(fields)
    for e in elements:
        if e.default and not truthy(fields.get(e.tag, b"")):
            fields[e.tag] = e.default_bytes
    return fields


def form_shown(elements, outcome):
    """The form as the page shows it: (what each input holds, the fields the boxes are
    ticked by). On the first visit (outcome None) the defaults fill the fields; after a
    failed submission they stay as the visitor left them."""
    if outcome is None:
        fields = fill_defaults(elements, {})
        return fields, fields
    return outcome.shown, outcome.fields


def ticked(e, fields):
    value = fields.get(e.tag, b"")
    return loose_equal(value, e.default_bytes) if e.default else loose_equal(value, True)


def alert_text(page_text):
    """What show_alert shows for the text a page passes it: the page turned each line
    break into backslash-n; a backslash-n becomes a line break again, an escaped
    backslash (two of them) stays."""
    return re.sub(rb"\\[\\n]", lambda m: b"\n" if m.group(0) == b"\\n" else m.group(0), page_text)
