#!/usr/bin/python3
"""Select, Choices and Date elements, number and date bounds and a radio group's legend on
generated modern pages, on real PHP.

usage: choices_test.py checks|pgsql|mysql|browser TARVEL_GEN [NODE_MODULES]

checks   php-cgi: a table of submissions, each accepted or refused with the one field's
         error (every option, an unknown one, a list where one value belongs and one value
         where a list belongs, boundary dates and numbers, every bound); a refused form
         shows the choices, ticks and dates as sent; the thank-you view and the mail list
         the captions; the SQLite row holds a Choices' JSON array and a Date's text; the Nu
         HTML Checker finds nothing in the first display, a refused submission and the
         thank-you view (NODE_MODULES given).
pgsql    the rows on a throwaway PostgreSQL cluster: a Date in a date column, Choices as a
         JSON array in a text column, a Select as text.
mysql    the same on a throwaway MariaDB server.
browser  axe-core in headless Chromium at 390x844 and 1280x800 on the first display, a
         refused submission and the thank-you view: 0 violations.
"""

import contextlib
import email
import email.policy
import json
import os
import shutil
import sqlite3
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modernsite as s  # noqa: E402
from phptools import Checks, TOOL_MISSING, nu_findings, nu_text  # noqa: E402

TOPICS = ["Sales", 'Support & "help"', "Größe"]
ELEMENTS = [
    {"caption": "Topic", "tagName": "TOPIC", "kind": 5, "dataType": 0, "required": True, "options": TOPICS},
    {"caption": "Size", "tagName": "SIZE", "kind": 5, "dataType": 0, "required": False, "defaultValue": "M",
     "options": ["S", "M", "L"]},
    {"caption": "Extras", "tagName": "EXTRAS", "kind": 6, "dataType": 0, "required": True,
     "options": ["Tea", "Coffee", "Milk"]},
    {"caption": "Toppings", "tagName": "TOPPINGS", "kind": 6, "dataType": 0, "required": False,
     "defaultValue": "Cream", "options": ["Nuts", "Cream"]},
    {"caption": "Day", "tagName": "DAY", "kind": 7, "dataType": 0, "required": True,
     "min": "2026-01-01", "max": "2026-12-31"},
    {"caption": "Later", "tagName": "LATER", "kind": 7, "dataType": 0, "required": False},
    {"caption": "Age", "tagName": "AGE", "kind": 0, "dataType": 1, "required": False, "min": 18, "max": 120},
    {"caption": "Price", "tagName": "PRICE", "kind": 0, "dataType": 2, "required": True, "min": -0.5, "max": 99.5},
    {"caption": "By phone", "tagName": "CONTACT_BY", "kind": 4, "dataType": 6, "required": False,
     "defaultValue": "phone"},
    {"caption": "By mail", "tagName": "CONTACT_BY", "kind": 4, "dataType": 6, "required": False,
     "defaultValue": "mail", "legend": "How to reach you"},
]
# A submission: (field name, value) pairs, in the order a browser sends them.
BASE = [("TOPIC", "Sales"), ("EXTRAS[]", "Tea"), ("DAY", "2026-06-15"), ("PRICE", "10")]


def changed(*fields, drop=()):
    """BASE with the named fields replaced (a name given twice sends both values) and others left out."""
    names = {name.removesuffix("[]") for name, _ in fields} | set(drop)
    return [pair for pair in BASE if pair[0].removesuffix("[]") not in names] + list(fields)


def refusal(tag, check):
    """The error of the field TAG when CHECK fails, its bounds as the form gives them (one
    not set reads as an ellipsis)."""
    element = next(e for e in ELEMENTS if e["tagName"] == tag)
    return s.field_error(check, element["caption"], min=element.get("min", "…"), max=element.get("max", "…"))


# (what, fields, (the id refused, the check it fails) or None for accepted)
CASES = [(f"topic {t!r}", changed(("TOPIC", t)), None) for t in TOPICS] + [
    ("topic none chosen", changed(("TOPIC", "")), ("TOPIC", "notOption")),
    ("topic missing", changed(drop=["TOPIC"]), ("TOPIC", "notOption")),
    ("topic unknown", changed(("TOPIC", "Marketing")), ("TOPIC", "notOption")),
    ("topic in other case", changed(("TOPIC", "sales")), ("TOPIC", "notOption")),
    ("topic with a blank", changed(("TOPIC", "Sales ")), ("TOPIC", "notOption")),
    ("topic as a list", changed(("TOPIC[]", "Sales")), ("TOPIC", "notOption")),
    ("size none chosen", changed(("SIZE", "")), None),
    ("size L", changed(("SIZE", "L")), None),
    ("size unknown", changed(("SIZE", "XL")), ("SIZE", "notOption")),
    ("size as a list", changed(("SIZE[]", "S")), ("SIZE", "notOption")),
    ("extras coffee", changed(("EXTRAS[]", "Coffee")), None),
    ("extras all", changed(("EXTRAS[]", "Tea"), ("EXTRAS[]", "Coffee"), ("EXTRAS[]", "Milk")), None),
    ("extras none ticked", changed(drop=["EXTRAS"]), ("EXTRAS", "notOption")),
    ("extras unknown", changed(("EXTRAS[]", "Tea"), ("EXTRAS[]", "Juice")), ("EXTRAS", "notOption")),
    ("extras twice", changed(("EXTRAS[]", "Tea"), ("EXTRAS[]", "Tea")), ("EXTRAS", "notOption")),
    ("extras as one value", changed(("EXTRAS", "Tea")), ("EXTRAS", "notOption")),
    ("extras nested", changed(("EXTRAS[0][]", "Tea"), drop=["EXTRAS"]), ("EXTRAS", "notOption")),
    ("extras empty value", changed(("EXTRAS[]", "")), ("EXTRAS", "notOption")),
    ("toppings none ticked", changed(), None),
    ("toppings as one value", changed(("TOPPINGS", "Nuts")), ("TOPPINGS", "notOption")),
    ("day the least", changed(("DAY", "2026-01-01")), None),
    ("day the most", changed(("DAY", "2026-12-31")), None),
    ("day before the least", changed(("DAY", "2025-12-31")), ("DAY", "outOfRange")),
    ("day after the most", changed(("DAY", "2027-01-01")), ("DAY", "outOfRange")),
    ("day 30 February", changed(("DAY", "2026-02-30")), ("DAY", "notDate")),
    ("day 29 February of no leap year", changed(("DAY", "2026-02-29")), ("DAY", "notDate")),
    ("day month 13", changed(("DAY", "2026-13-01")), ("DAY", "notDate")),
    ("day without leading zeros", changed(("DAY", "2026-6-5")), ("DAY", "notDate")),
    ("day with a blank", changed(("DAY", " 2026-06-15")), ("DAY", "notDate")),
    ("day with a time", changed(("DAY", "2026-06-15T10:00")), ("DAY", "notDate")),
    ("day none", changed(("DAY", "")), ("DAY", "notDate")),
    ("day as a list", changed(("DAY[]", "2026-06-15")), ("DAY", "notDate")),
    ("later none", changed(("LATER", "")), None),
    ("later 29 February of a leap year", changed(("LATER", "2024-02-29")), None),
    ("later 31 April", changed(("LATER", "2026-04-31")), ("LATER", "notDate")),
    ("later as a list", changed(("LATER[]", "2026-06-15")), ("LATER", "notDate")),
    ("age the least", changed(("AGE", "18")), None),
    ("age the most", changed(("AGE", "120")), None),
    ("age as an exponent", changed(("AGE", "1.8e1")), None),
    ("age below", changed(("AGE", "17")), ("AGE", "outOfRange")),
    ("age above", changed(("AGE", "121")), ("AGE", "outOfRange")),
    ("age far below", changed(("AGE", "-9223372036854775808")), ("AGE", "outOfRange")),
    ("age none", changed(("AGE", "")), None),
    ("age not a number", changed(("AGE", "old")), ("AGE", "notWhole")),
    ("age a fraction above", changed(("AGE", "150.5")), ("AGE", "notWhole")),
    ("price the least", changed(("PRICE", "-0.5")), None),
    ("price the most", changed(("PRICE", "99.5")), None),
    ("price below", changed(("PRICE", "-0.51")), ("PRICE", "outOfRange")),
    ("price above", changed(("PRICE", "99.500001")), ("PRICE", "outOfRange")),
    ("price as an exponent above", changed(("PRICE", "1e2")), ("PRICE", "outOfRange")),
    ("contact by mail", changed(("CONTACT_BY", "mail")), None),
]


def body(fields, token):
    return "&".join(urllib.parse.quote(name, safe="[]") + "=" + urllib.parse.quote(value, safe="")
                    for name, value in fields + [(s.TOKEN_FIELD, token)]).encode()


def generate(tarvel_gen, folder, name, settings):
    return s.write_page(tarvel_gen, folder, name,
                        {"formName": "order", "settings": dict(settings, pageStyle="modern"), "elements": ELEMENTS})


def submit(visitor, page, fields):
    visitor.get(page)
    return visitor.request(page, body(fields, visitor.token.decode()))


def values_of(fields, name):
    return [value for key, value in fields if key == name + "[]"]


def shown_state(reader, page_text):
    """What the refilled form shows: the chosen option of each list, the ticked boxes and
    the dates."""
    state = {"EXTRAS[]": [], "TOPPINGS[]": []}
    for i in reader.inputs:
        if i.get("type") == "checkbox" and "checked" in i:
            state.setdefault(i["name"], []).append(i["value"])
        elif i.get("type") == "date":
            state[i["name"]] = i.get("value")
    for name in ("TOPIC", "SIZE"):
        chosen = [o for o in reader.options.get(name, []) if o[1]]
        state[name] = chosen[0][0] if chosen else None
    return state


class Reader(s.PageReader):
    """The page reader, with the options of each list: name -> [(value, selected)]."""

    def __init__(self, text):
        self.options, self._select = {}, None
        super().__init__(text)

    def handle_starttag(self, tag, attributes):
        if tag == "select":
            self._select = dict(attributes).get("name")
        elif tag == "option" and self._select:
            a = dict(attributes)
            self.options.setdefault(self._select, []).append((a.get("value"), "selected" in a))
        super().handle_starttag(tag, attributes)

    def handle_endtag(self, tag):
        if tag == "select":
            self._select = None
        super().handle_endtag(tag)


def expected_refill(fields):
    """The form after a refused submission shows what was sent, as a browser could show it."""
    single = {key: value for key, value in fields}
    date = lambda v: v if len(v) == 10 and v != "2026-02-30" and v != "2026-02-29" and v != "2026-13-01" \
        and v != "2026-04-31" and v[4] == "-" else ""  # noqa: E731
    return {
        "TOPIC": single.get("TOPIC") if single.get("TOPIC") in TOPICS else None,
        "SIZE": single.get("SIZE") if single.get("SIZE") in ("S", "M", "L") else None,
        "EXTRAS[]": [v for v in ("Tea", "Coffee", "Milk") if v in values_of(fields, "EXTRAS")],
        "TOPPINGS[]": [v for v in ("Nuts", "Cream") if v in values_of(fields, "TOPPINGS")],
        "DAY": date(single.get("DAY", "")),
        "LATER": date(single.get("LATER", "")),
    }


def expected_listing(fields):
    single = {key: value for key, value in fields}
    return [
        ("Topic", single.get("TOPIC", "")), ("Size", single.get("SIZE", "")),
        ("Extras", "; ".join(values_of(fields, "EXTRAS"))), ("Toppings", "; ".join(values_of(fields, "TOPPINGS"))),
        ("Day", single.get("DAY", "")), ("Later", single.get("LATER", "")),
        ("Age", str(int(float(single["AGE"]))) if single.get("AGE") else ""), ("Price", single.get("PRICE", "")),
        ("How to reach you", {"phone": "By phone", "mail": "By mail"}.get(single.get("CONTACT_BY", ""), "")),
    ]


def mail_lines(path):
    """The "caption: value" lines of the last mail PHP handed to its sendmail program."""
    with open(path, "rb") as read:
        messages = read.read().split(b"\n\x00\n")
    message = email.message_from_bytes(messages[-2] if len(messages) > 1 else messages[-1],
                                       policy=email.policy.default)
    return [line for line in message.get_content().splitlines() if ": " in line]


def sqlite_rows(path):
    with contextlib.closing(sqlite3.connect(path)) as db:
        db.row_factory = sqlite3.Row
        types = {r["name"]: r["type"] for r in db.execute("PRAGMA table_info(tarvel_order)")}
        return [dict(r) for r in db.execute("SELECT * FROM tarvel_order ORDER BY tarvel_id")], types


def expected_row(fields):
    single = {key: value for key, value in fields}
    return {"topic": single.get("TOPIC"), "size": single.get("SIZE", ""),
            "extras": json.dumps(values_of(fields, "EXTRAS"), ensure_ascii=False, separators=(",", ":")),
            "toppings": json.dumps(values_of(fields, "TOPPINGS"), ensure_ascii=False, separators=(",", ":")),
            "day": single.get("DAY"), "later": single.get("LATER") or None}


def test_checks(tarvel_gen, node_modules):
    php_cgi = shutil.which("php-cgi")
    if not php_cgi:
        print("php-cgi is not installed")
        return TOOL_MISSING
    vnu = node_modules and os.path.join(node_modules, "vnu-jar", "build", "dist", "vnu.jar")
    if vnu and not (shutil.which("java") and os.path.isfile(vnu)):
        print("not installed: java or vnu-jar (scripts/install-deps --tests)")
        return TOOL_MISSING
    checks = Checks()
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="tarvel-choices-") as root:
        docroot, sessions, rendered = (os.path.join(root, name) for name in ("www", "sessions", "rendered"))
        for folder in (docroot, sessions, rendered):
            os.mkdir(folder)
        mailbox = os.path.join(root, "mails")
        # Each mail ends with a NUL line, so that the last one can be told apart.
        sendmail = f"sh -c 'cat >> {mailbox}; printf \"\\n\\000\\n\" >> {mailbox}'"
        page = generate(tarvel_gen, docroot, "order", {"keepSubmissions": True, "mailTo": "owner@example.org",
                                                       "mailFrom": "form@example.org", "afterSubmit": 1})
        visitor = lambda: s.Visitor(php_cgi, sessions, env={"DOCUMENT_ROOT": docroot},  # noqa: E731
                                    ini=[f"sendmail_path={sendmail}"])
        pages = []

        first = visitor().get(page)
        reader = Reader(first.body)
        checks.expect(first.status == 200 and not first.diagnostics(), f"first display: {first.diagnostics()[:2]}")
        checks.expect(shown_state(reader, first.body) == {"TOPIC": None, "SIZE": "M", "EXTRAS[]": [],
                                                          "TOPPINGS[]": ["Cream"], "DAY": "", "LATER": ""},
                      f"first display shows {shown_state(reader, first.body)}")
        checks.expect(reader.legends == ["Extras (required)", "Toppings", "How to reach you"],
                      f"legends {reader.legends}")
        checks.expect(reader.options["TOPIC"][0] == ("", False) and len(reader.options["TOPIC"]) == 4,
                      f"the topic's options {reader.options.get('TOPIC')}")
        day = next(i for i in reader.inputs if i.get("name") == "DAY")
        checks.expect(day.get("min") == "2026-01-01" and day.get("max") == "2026-12-31" and "required" in day,
                      f"the day's input {day}")
        pages.append(("first display", first.body))

        accepted = []
        for what, fields, refused in CASES:
            v = visitor()
            response = submit(v, page, fields)
            if response.diagnostics() or response.returncode != 0:
                checks.expect(False, f"{what}: PHP says {response.diagnostics()[:2]} {response.stderr[:200]!r}")
                continue
            if refused:
                reader = Reader(response.body)
                want = [(f"#{refused[0]}", refusal(*refused))]
                checks.expect(response.status == 200 and reader.summary_links == want,
                              f"{what}: refused {reader.summary_links} with status {response.status}, expected {want}")
                shown = shown_state(reader, response.body)
                want = expected_refill(fields)
                checks.expect(shown == want, f"{what}: the form shows {shown}, expected {want}")
                if what in ("extras unknown", "day after the most"):
                    pages.append((f"refused {what}", response.body))
                continue
            if not checks.expect(response.status == 303, f"{what}: not accepted: {Reader(response.body).summary_links}"):
                continue
            accepted.append(fields)
            response = v.get(page)
            listing = [tuple(row) for row in Reader(response.body).listing]
            checks.expect(listing == expected_listing(fields), f"{what}: the thank-you view lists {listing}")
            lines = mail_lines(mailbox)
            want = [f"{caption}: {value}" for caption, value in expected_listing(fields)]
            checks.expect(lines == want, f"{what}: the mail lists {lines}, expected {want}")
            if what == "extras all":
                pages.append(("thank-you view", response.body))

        rows, types = sqlite_rows(os.path.join(root, "tarvel-data", "order.sqlite"))
        checks.expect(len(rows) == len(accepted), f"{len(rows)} rows for {len(accepted)} accepted submissions")
        for row, fields in zip(rows, accepted):
            want = expected_row(fields)
            got = {key: row[key] for key in want}
            checks.expect(got == want, f"stored {got}, expected {want}")
        checks.expect((types["extras"], types["day"], types["topic"]) == ("TEXT", "TEXT", "TEXT"),
                      f"SQLite column types {types}")

        if vnu:
            files = []
            for name, text in pages:
                path = os.path.join(rendered, name + ".html")
                with open(path, "wb") as out:
                    out.write(text)
                files.append(path)
            errors, warnings = nu_findings(vnu, files)
            checks.problems += [nu_text(msg) for msg in errors + warnings]
            print(f"Nu HTML Checker: {len(files)} rendered pages, {len(errors)} errors, {len(warnings)} warnings")
    return checks.report(f"{len(CASES)} submissions, {len(accepted)} accepted, {time.monotonic() - started:.1f} s")


SERVER_TYPES = {
    "pgsql": {"tarvel_id": "bigint", "tarvel_submitted_at": "timestamp without time zone", "topic": "text",
              "size": "text", "extras": "text", "toppings": "text", "day": "date", "later": "date",
              "age": "bigint", "price": "double precision", "contact_by": "text"},
    "mysql": {"tarvel_id": "bigint", "tarvel_submitted_at": "datetime", "topic": "longtext", "size": "longtext",
              "extras": "longtext", "toppings": "longtext", "day": "date", "later": "date", "age": "bigint",
              "price": "double", "contact_by": "longtext"},
}


def test_server(tarvel_gen, kind):
    import databases
    from databases import throwaway_postgres, throwaway_mariadb
    php_cgi = shutil.which("php-cgi")
    absent = "php-cgi" if not php_cgi else databases.missing(kind)
    if absent:
        print(absent, "is not installed")
        return TOOL_MISSING
    checks = Checks()
    password = "db-secret-" + os.urandom(4).hex()
    accepted = [fields for _, fields, refused in CASES if refused is None]
    server = throwaway_postgres(password) if kind == "pgsql" else throwaway_mariadb(password)
    with server as port, tempfile.TemporaryDirectory(prefix=f"tarvel-choices-{kind}-") as root:
        dsn = databases.dsn(kind, port)
        docroot, sessions = os.path.join(root, "www"), os.path.join(root, "sessions")
        os.mkdir(docroot)
        os.mkdir(sessions)
        page = generate(tarvel_gen, docroot, "order", {"keepSubmissions": True, "submissionsDsn": dsn})
        env = {"DOCUMENT_ROOT": docroot, "TARVEL_DB_USER": "tarvel", "TARVEL_DB_PASSWORD": password}
        for fields in accepted:
            response = submit(s.Visitor(php_cgi, sessions, env=env), page, fields)
            checks.expect(response.status == 303 and not response.diagnostics(),
                          f"{fields}: {response.status} {response.diagnostics()[:2]} {response.stderr[:300]!r}")
        try:
            rows, types = databases.pdo_read_back(dsn, password, "tarvel_order")
        except RuntimeError as error:
            rows, types = [], str(error)
        checks.expect(types == SERVER_TYPES[kind], f"column types {types}")
        checks.expect(len(rows) == len(accepted), f"{len(rows)} rows for {len(accepted)} submissions")
        for row, fields in zip(rows, accepted):
            want = expected_row(fields)
            got = {key: row[key] for key in want}
            checks.expect(got == want, f"stored {got}, expected {want}")
    return checks.report(f"{kind}: {len(accepted)} submissions")


def test_browser(tarvel_gen, node_modules):
    import browser_test as b
    import modern_browser as mb
    axe_path = os.path.join(node_modules or "", "axe-core", "axe.min.js")
    php, chromium = shutil.which("php"), shutil.which("chromium")
    missing = [name for name, found in (("php", php), ("chromium", chromium),
                                        ("chromedriver", os.path.exists(b.CHROMEDRIVER)),
                                        ("python3-selenium", mb.webdriver is not None),
                                        ("axe-core", os.path.isfile(axe_path))) if not found]
    if missing:
        print("not installed:", ", ".join(missing))
        return TOOL_MISSING
    with open(axe_path, encoding="utf-8") as source:
        axe_source = source.read()
    checks = Checks()
    # Filled as a visitor fills them; a date input takes its value as YYYY-MM-DD from script.
    filled = """
        document.getElementById('TOPIC').value = 'Größe';
        document.getElementById('EXTRAS-2').checked = true;
        document.getElementById('DAY').value = '2026-06-15';
        document.getElementById('PRICE').value = '9.5';
        document.getElementById('CONTACT_BY-2').checked = true;"""
    with tempfile.TemporaryDirectory(prefix="tarvel-choices-browser-") as root:
        sessions = os.path.join(root, "sessions")
        os.mkdir(sessions)
        generate(tarvel_gen, root, "order", {})
        with mb.browsing(php, chromium, root, sessions, axe_source, os.path.join(root, "server.log")) as browser:
            driver = browser.driver
            for size in mb.SIZES:
                browser.size(size)
                for state in ("first display", "refused submission", "thank-you view"):
                    browser.open("/order.php")
                    if state != "first display":
                        driver.execute_script("document.forms[0].noValidate = true;"
                                              + (filled if state == "thank-you view" else ""))
                        browser.submit()
                    shot = browser.snapshot()
                    expected = {"first display": "", "refused submission": "Error: ", "thank-you view": "Thank you: "}
                    checks.expect(shot["title"].startswith(expected[state]) and not shot["diagnostics"],
                                  f"{size}, {state}: the page is {shot['title']!r} {shot['diagnostics'][:1]}")
                    if state == "thank-you view":
                        listing = dict(shot["listing"])
                        checks.expect((listing.get("Topic"), listing.get("Extras"), listing.get("How to reach you"))
                                      == ("Größe", "Coffee", "By mail"), f"{size}: the thank-you view lists {listing}")
                    for violation in browser.axe():
                        checks.expect(False, f"{size}, {state}: axe: {violation!r}")
            runs, violations = browser.axe_runs, browser.axe_violations
    return checks.report(f"axe-core: {runs} runs, {violations} violations")


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[1] not in ("checks", "pgsql", "mysql", "browser"):
        sys.exit(__doc__)
    mode, tarvel_gen = sys.argv[1:3]
    node_modules = sys.argv[3] if len(sys.argv) == 4 else None
    if mode == "checks":
        return test_checks(tarvel_gen, node_modules)
    if mode in ("pgsql", "mysql"):
        return test_server(tarvel_gen, mode)
    return test_browser(tarvel_gen, node_modules)


if __name__ == "__main__":
    sys.exit(main())
