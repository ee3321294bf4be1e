#!/usr/bin/python3
"""Generated pages on real PHP, run the way a web server runs them (php-cgi, a urlencoded
POST body on standard input, every diagnostic displayed).

Pages hold every element kind x every data type x required on/off x default empty/set
(plus elements outside the catalogues), in both alert modes, both after-submit modes and
with no mode selected. Each page is visited, submitted with nothing filled in, with
fields posted as arrays, with failing values, with a mix, and with accepted values
(hostile ones among them). Each response is checked against phpmodel: the exact error
lines, the exact listing, the form shown or hidden, each input's value and tick, and no
PHP diagnostic anywhere.

usage: page_matrix.py TARVEL_GEN BUILT_FUNCTION_PHP
"""

import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import phpmodel as m  # noqa: E402
from phptools import TOOL_MISSING, DIAGNOSTIC, urlencode  # noqa: E402

STORNO = b"../"

KIND_NAMES = ["Text", "Password", "TextArea", "Checkbox", "Radio"]
TYPE_NAMES = ["String", "Integer", "Float", "WWW", "E-mail", "Phone", "Boolean", "IP"]
DEFAULTS = ["Prague", "12", "2.5", "https://example.org/", "info@example.org", "+420 123 456 789", "yes", "192.0.2.1"]

LARGE = b"x" * 100_000
TEXT_VALUES = [
    "Jan Novák".encode(), b'"><script>alert(1)</script>', b"</script><script>alert(2)</script>",
    b"';alert(3);'", b"\\n", b"<img src=x onerror=alert(4)>", b"bad \xc3\x28 byte", b"0",
    b"O'Brien & \"Sons\" \\ $x", LARGE, "例え".encode(),
]
# value -> verdict of the companion check, for every value a companion-checked field gets
COMPANION_VALUES = {
    m.TYPE_WWW: {b"https://example.org/page?q=1&r=2": True, "https://例え.jp".encode(): True,
                 b"": False, b"javascript:alert(1)": False, b"ftp://host": False, b"www.example.org": False,
                 b'http://example.org/"><script>alert(1)</script>': False},
    m.TYPE_EMAIL: {b"first.last+tag@sub.example.org": True, b"o'hara@example.org": True,
                   b"": False, b"a@b": False, b"user@localhost": False},
    m.TYPE_PHONE: {b"+420 777 123 456": True, b"(0)20 7946 0018": True,
                   b"": False, b"(0) 12": False, b"12345678901234567": False},
    m.TYPE_IP: {b"192.0.2.1": True, b"::1": True, b"": False, b"999.1.1.1": False, b"fe80::1%eth0": False},
}


def companion_verdict(data_type, value):
    return COMPANION_VALUES[data_type][value]


def build_elements():
    elements = []
    for kind in range(5):
        for data_type in range(8):
            for required in (True, False):
                for with_default in (False, True):
                    tag = f"K{kind}_T{data_type}_{'R' if required else 'O'}_{'D' if with_default else 'E'}"
                    caption = f"{KIND_NAMES[kind]} {TYPE_NAMES[data_type]} {'required' if required else 'optional'}"
                    caption += " with default" if with_default else ""
                    elements.append(m.Element(tag, caption, kind, data_type,
                                              DEFAULTS[data_type] if with_default else "", required))
    elements += [
        # quotes, backslashes and dollars in captions and defaults stay the author's text
        m.Element("QUOTED", "Jim's \"quoted\" \\ $field", m.KIND_TEXT, m.TYPE_STRING, "it's \"a\" \\ $b", True),
        m.Element("QUOTED_BOX", "Box \"1\"", m.KIND_CHECKBOX, m.TYPE_BOOLEAN, "a \"b\" & <c>", True),
        m.Element("NUMBER_BOX", "Number box", m.KIND_CHECKBOX, m.TYPE_BOOLEAN, "1", True),
        m.Element("NUMBER_FLAG", "Number flag", m.KIND_TEXT, m.TYPE_BOOLEAN, "1", True),
        m.Element("PASSWORD_DEFAULT", "Password with default", m.KIND_PASSWORD, m.TYPE_STRING, "preset", True),
        # kinds and data types outside the catalogues
        m.Element("KIND_NINE", "Kind nine", 9, m.TYPE_STRING, "", True),
        m.Element("TYPE_EIGHT_R", "Type eight required", m.KIND_TEXT, 8, "", True),
        m.Element("TYPE_EIGHT_O", "Type eight optional", m.KIND_TEXT, 8, "", False),
    ]
    return elements


def candidate_values(e):
    """(accepted, refused): lists of submissions of one element, each a dict of fields."""
    def one(values):
        return [{e.tag: v} for v in values]
    if e.kind == m.KIND_PASSWORD:
        a, b = e.tag + "_A", e.tag + "_B"
        return ([{a: b"secret", b: b"secret"}, {a: "pässwörd".encode(), b: "pässwörd".encode()}, {a: b"1234567", b: b"1234567"},
                 {a: b"it's \\ \"q\"", b: b"it's \\ \"q\""}],
                [{}, {a: b"", b: b""}, {a: b"abc", b: b"abd"}, {a: b"abc"}])
    if e.kind in (m.KIND_CHECKBOX, m.KIND_RADIO):
        ticked = e.default_bytes if e.default else b"true"
        return one([ticked]), [{}, {e.tag: b"not the value"}] if e.default else [{}, {e.tag: b""}]
    if e.kind == m.KIND_TEXTAREA:
        return one([b"line one\r\nline two", *TEXT_VALUES]), one([b""])
    if e.kind != m.KIND_TEXT or e.data_type == m.TYPE_STRING or e.data_type > m.TYPE_IP:
        return one(TEXT_VALUES), one([b""])
    if e.data_type == m.TYPE_INTEGER:
        return one([b"42", b"-7", b"0", b"1e3", b" 42 "]), one([b"", b"abc", b"1.5", b"12abc", b"0x1A"])
    if e.data_type == m.TYPE_FLOAT:
        return one([b"3.5", b"-0.25", b"1e3", b"7", b".5"]), one([b"", b"abc", b"3,5", b"1.2.3"])
    if e.data_type == m.TYPE_BOOLEAN:
        if e.default:
            return one([e.default_bytes]), one([b"", b"no", b"0"])
        return one([b"true", b"on", b"yes"]), one([b"", b"0"])
    verdicts = COMPANION_VALUES[e.data_type]
    return one([v for v, ok in verdicts.items() if ok]), one([v for v, ok in verdicts.items() if not ok])


def scenarios(elements):
    """name -> the fields a submission sends (without Submit_form)."""
    choices = [candidate_values(e) for e in elements]

    def pick(kind_of_value, k):
        fields = {}
        for i, (accepted, refused) in enumerate(choices):
            values = accepted if kind_of_value(i) else refused
            fields.update(values[(k + i) % len(values)])
        return fields

    result = {"nothing filled in": {}}
    result["fields posted as arrays"] = {
        name + "[]": b"x" for e in elements for name in ((e.tag + "_A", e.tag + "_B") if e.kind == m.KIND_PASSWORD else (e.tag,))}
    for k in range(3):
        result[f"refused values {k}"] = pick(lambda i: False, k)
    result["every other value refused"] = pick(lambda i: i % 2 == 0, 1)
    for k in range(4):
        result[f"accepted values {k}"] = pick(lambda i: True, k)
    return result


def run_page(php_cgi, page, body):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "REDIRECT_STATUS": "200", "GATEWAY_INTERFACE": "CGI/1.1",
           "SERVER_PROTOCOL": "HTTP/1.1", "SERVER_NAME": "localhost", "SCRIPT_FILENAME": page,
           "SCRIPT_NAME": "/" + os.path.basename(page), "REQUEST_URI": "/" + os.path.basename(page), "QUERY_STRING": ""}
    if body is None:
        env["REQUEST_METHOD"] = "GET"
    else:
        env.update(REQUEST_METHOD="POST", CONTENT_TYPE="application/x-www-form-urlencoded", CONTENT_LENGTH=str(len(body)))
    run = subprocess.run([php_cgi, "-d", "error_reporting=-1", "-d", "display_errors=1", "-d", "display_startup_errors=1",
                          "-d", "html_errors=0", "-d", "log_errors=1", "-d", "error_log="],
                         input=body or b"", env=env, capture_output=True, cwd=os.path.dirname(page), timeout=60)
    head, _, content = run.stdout.partition(b"\r\n\r\n")
    return run.returncode, head, content, run.stderr


def timer_markup(redirect):
    if redirect:
        go = b"document.location='" + STORNO + b"'"
        timer = b'setTimeout("' + go + b'",3000);'
    else:
        go = b"window.close();"
        timer = b'setTimeout("window.close();",3000);'
    return (b'<script type="text/javascript" language="JavaScript">\r\n<!--\r\n' + timer + b"\r\n--> \r\n</script>\r\n"
            b'<input type="Button" value=" OK " onclick="javascript: ' + go + b'">')


ALERT = re.compile(rb'<script type="text/javascript">alert\(("[^"<>&\']*")\);</script>')


def check_alert(problems, where, markup, expected_text):
    match = ALERT.fullmatch(markup)
    if not match:
        problems.append(f"{where}: expected one alert script, got {markup[:300]!r}")
        return
    shown = json.loads(match.group(1))
    expected = m.alert_text(expected_text.replace(b"\n", b"\\n")).decode("utf-8", "replace")
    if shown != expected:
        problems.append(f"{where}: the alert shows {shown[:400]!r}, expected {expected[:400]!r}")


def first_difference(actual, expected):
    i = next((i for i, (a, b) in enumerate(zip(actual, expected)) if a != b), min(len(actual), len(expected)))
    return f"first difference at byte {i}: got {actual[max(0, i - 80):i + 120]!r}, expected {expected[max(0, i - 80):i + 120]!r}"


def check_form(problems, where, elements, outcome, redirect, form):
    values, fields = m.form_shown(elements, outcome)
    def value_of(name, kind):
        found = re.findall(rb'<input (?:value="([^"]*)" )?name=' + name.encode() + rb" type=" + kind + rb">", form)
        return found
    for e in elements:
        shown = m.htmlspecialchars(values.get(e.tag, b""))
        label = f"{where}, {e.tag}"
        if e.kind == m.KIND_TEXT:
            found = value_of(e.tag, b"Text")
            if found != [shown]:
                problems.append(f"{label}: the input holds {found!r:.300}, expected [{shown!r:.300}]")
        elif e.kind == m.KIND_PASSWORD:
            for suffix in ("_A", "_B") if e.required else ("_A",):
                found = value_of(e.tag + suffix, b"Password")
                if found != [shown]:
                    problems.append(f"{label}{suffix}: the input holds {found!r:.300}, expected [{shown!r:.300}]")
        elif e.kind == m.KIND_TEXTAREA:
            found = re.findall(rb'<textarea  cols="40" rows="4" name=' + e.tag.encode() + rb">(.*?)</textarea>", form, re.S)
            if found != [shown]:
                problems.append(f"{label}: the text area holds {found!r:.300}, expected [{shown!r:.300}]")
        elif e.kind in (m.KIND_CHECKBOX, m.KIND_RADIO):
            kind = b"Checkbox" if e.kind == m.KIND_CHECKBOX else b"Radio"
            found = re.findall(rb"<input ([^>]*?) value=\"([^\"]*)\" name=" + e.tag.encode() + rb" type=" + kind + rb">", form)
            value = m.htmlspecialchars(e.default_bytes) if e.default else b"true"
            ticked = m.ticked(e, fields)
            if len(found) != 1 or found[0][1] != value or (b"checked" in found[0][0]) != ticked:
                problems.append(f"{label}: the box is {found!r}, expected value {value!r} {'ticked' if ticked else 'not ticked'}")
        elif re.search(rb"name=" + e.tag.encode() + rb"[ >]", form):
            problems.append(f"{label}: an element of kind {e.kind} has an input")
    storno = (b"javascript: document.location='" + STORNO + b"'") if redirect else b"javascript: window.close();"
    if b'<input type="Button" value="Storno" onclick="' + storno + b'">' not in form:
        problems.append(f"{where}: the Storno button does not do {storno!r}")


def check_response(page, elements, settings, scenario, submitted, response):
    problems = []
    where = f"{os.path.basename(page)}, {scenario}"
    status, head, content, stderr = response
    for text, stream in ((content, "page"), (stderr, "standard error")):
        for hit in DIAGNOSTIC.finditer(text):
            problems.append(f"{where}: PHP diagnostic in the {stream}: {text[hit.start():hit.start() + 200]!r}")
    if status != 0 or b"Status:" in head or stderr:
        problems.append(f"{where}: php-cgi exited {status}, headers {head!r}, standard error {stderr[:300]!r}")
    if not content.endswith(b"<hr>\r\n</div>\r\n</body>\r\n</html>\r\n"):
        problems.append(f"{where}: the page does not end whole: {content[-200:]!r}")
        return problems
    javascript = settings["alertMode"] == 1
    redirect = settings["afterSubmit"] == 0
    opened = content.index(b"<hr>\r\n") + len(b"<hr>\r\n")
    form_at = content.find(b' <form action="" method="post">\r\n')
    outcome_end = form_at if form_at >= 0 else len(content) - len(b"<hr>\r\n</div>\r\n</body>\r\n</html>\r\n")
    outcome_markup = content[opened:outcome_end]

    outcome = None
    if submitted is None:
        success = False
    else:
        outcome = m.submit(elements, submitted, companion_verdict)
        success = outcome.errors == b""
        if success:
            timer = timer_markup(redirect)
            listing_markup = outcome_markup[:-len(timer)]
            if not outcome_markup.endswith(timer):
                problems.append(f"{where}: the OK button and timer are not {timer!r}: {outcome_markup[-300:]!r}")
            elif javascript:
                check_alert(problems, where, listing_markup, b"".join(value + b"\n" for _, value in outcome.listing))
            else:
                expected_listing = b"".join(value + b"<br>" if kind == "password" else m.htmlspecialchars(value) + b"\n"
                                            for kind, value in outcome.listing)
                if listing_markup != expected_listing:
                    problems.append(f"{where}: the listing differs, {first_difference(listing_markup, expected_listing)}")
        elif javascript:
            check_alert(problems, where, outcome_markup, outcome.errors)
        else:
            expected = b"<b class=error>" + m.nl2br(outcome.errors) + b"</b>"
            if outcome_markup != expected:
                problems.append(f"{where}: the error lines differ, {first_difference(outcome_markup, expected)}")
        if scenario.startswith("accepted") and not success:
            problems.append(f"{where}: the scenario meant to be accepted has errors {outcome.errors[:300]!r}")
    if submitted is None and outcome_markup:
        problems.append(f"{where}: the first visit says {outcome_markup[:300]!r}")

    if success:
        if form_at >= 0:
            problems.append(f"{where}: the form is still shown after a successful submission")
    elif form_at < 0:
        problems.append(f"{where}: the form is not shown")
    else:
        check_form(problems, where, elements, outcome, redirect, content[form_at:])
    return problems


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    tarvel_gen, companion = sys.argv[1:]
    php_cgi = shutil.which("php-cgi")
    if not php_cgi:
        print("php-cgi is not installed")
        return TOOL_MISSING

    elements = build_elements()
    pages = [
        {"useCss": True, "alertMode": 0, "afterSubmit": 0, "alignment": 0},
        {"useCss": False, "alertMode": 0, "afterSubmit": 1, "alignment": 1},
        {"useCss": False, "alertMode": 1, "afterSubmit": 0, "alignment": 2},
        {"useCss": True, "alertMode": 1, "afterSubmit": 1, "alignment": -1},
        {"useCss": True, "alertMode": -1, "afterSubmit": -1, "alignment": 0},
    ]
    submissions = scenarios(elements)
    problems = []
    with tempfile.TemporaryDirectory(prefix="tarvel-page-matrix-") as folder:
        jobs = []
        for number, settings in enumerate(pages, 1):
            form = {"formName": f"Matrix {number}", "settings": settings,
                    "elements": [{"caption": e.caption, "tagName": e.tag, "kind": e.kind, "dataType": e.data_type,
                                  "defaultValue": e.default, "required": e.required} for e in elements]}
            form_path = os.path.join(folder, f"form{number}.json")
            with open(form_path, "w", encoding="utf-8") as out:
                json.dump(form, out, ensure_ascii=False)
            page_folder = os.path.join(folder, f"site{number}")
            os.mkdir(page_folder)
            page = os.path.join(page_folder, "page.php")
            gen = subprocess.run([tarvel_gen, form_path, page], capture_output=True, text=True)
            if gen.returncode != 0:
                problems.append(f"tarvel-gen {form_path} gave {gen.returncode}: {gen.stdout}{gen.stderr}")
                continue
            with open(companion, "rb") as built, open(os.path.join(page_folder, "function.php"), "rb") as placed:
                if built.read() != placed.read():
                    problems.append(f"{page_folder}: function.php beside the page is not the built one")
            effective = dict(settings, alertMode=max(settings["alertMode"], 0))
            jobs.append((page, effective, "first visit", None))
            for name, fields in submissions.items():
                jobs.append((page, effective, name, dict(fields, Submit_form=b"Submit")))

        with concurrent.futures.ThreadPoolExecutor(max_workers=max(2, os.cpu_count() or 2)) as pool:
            responses = pool.map(lambda job: run_page(php_cgi, job[0], None if job[3] is None else urlencode(job[3])), jobs)
            for (page, settings, name, submitted), response in zip(jobs, responses):
                if submitted is not None:
                    submitted = {k: v for k, v in submitted.items() if not k.endswith("[]")}
                problems += check_response(page, elements, settings, name, submitted, response)

    for problem in problems[:60]:
        print("FAIL:", problem)
    if len(problems) > 60:
        print(f"... and {len(problems) - 60} more")
    print(f"{len(jobs)} responses of {len(pages)} pages with {len(elements)} elements each: "
          + ("all as expected" if not problems else f"{len(problems)} problems"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
