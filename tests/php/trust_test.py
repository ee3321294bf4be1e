#!/usr/bin/python3
"""What a site owner must be able to trust of a modern page that keeps its submissions, as
a table of cases on php-cgi, each run as a web server runs the page (every diagnostic
displayed): where the data goes, names that must not collide, the session and headers the
page sets itself whatever the host's settings, a post that is too large or has too many
fields, database servers that never answer, and author texts that must not reach the page
raw.

usage: trust_test.py TARVEL_GEN
"""

import contextlib
import glob
import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modernsite as site  # noqa: E402
import phpmodel as m  # noqa: E402
from phptools import TOOL_MISSING, Checks, silent_server  # noqa: E402

NOT_SAVED = b"Your submission could not be saved. Please try again."
UNAVAILABLE = b"This form cannot be used right now. Please try again later."
TOO_LARGE = b"Your entry was too large to be sent. Please shorten it and send the form again."

NAME = m.Element("NAME", "Name", m.KIND_TEXT, m.TYPE_STRING, "", True)
SECRET = m.Element("SECRET", "Secret", m.KIND_PASSWORD, m.TYPE_STRING, "", True)
FILLED = {"NAME": b"Jan", "SECRET_A": b"pw", "SECRET_B": b"pw"}


def Site(root, name="contact", elements=(NAME, SECRET), settings=None, form_name="contact"):
    """A site whose page in www/forms/ keeps its submissions (and what settings add)."""
    return site.Site(PHP_CGI, TARVEL_GEN, root, name, elements, dict({"keepSubmissions": True}, **(settings or {})),
                     form_name, folder="forms")


def cookie_of(response):
    return next((c for c in response.all("set-cookie") if c.startswith("PHPSESSID=")), "")


def session_id(cookie):
    return cookie.split(";")[0].partition("=")[2]


def no_diagnostics(checks, where, *responses):
    for response in responses:
        found = response.diagnostics()
        checks.expect(not found, f"{where}: PHP diagnostics in the page: {found[:2]}")


# ---- Where the data goes -------------------------------------------------------------------

def data_outside_document_root(checks):
    with tempfile.TemporaryDirectory(prefix="tarvel-trust-") as root:
        s = Site(root)
        _, first, response = s.submit(FILLED)
        no_diagnostics(checks, "default folder", first, response)
        checks.expect(response.status == 303, f"default folder: the submission answers {response.status}")
        kept = glob.glob(os.path.join(root, "tarvel-data", "*.sqlite"))
        checks.expect(len(kept) == 1, f"default folder: the data is not beside the document root: {s.files()}")
        checks.expect(not any(p.startswith("www/") and "tarvel-data" in p for p in s.files()),
                      f"default folder: something was kept inside the document root: {s.files()}")

    # A folder the author names, and one inside the document root, straight or by a link.
    with tempfile.TemporaryDirectory(prefix="tarvel-trust-") as root:
        outside = os.path.join(root, "private")
        s = Site(root, settings={"submissionsFolder": outside})
        _, _, response = s.submit(FILLED)
        checks.expect(response.status == 303 and glob.glob(os.path.join(outside, "*.sqlite")),
                      f"submissions folder: {response.status}, files {s.files()}")
    for case in ("inside", "the document root", "a link into it"):
        with tempfile.TemporaryDirectory(prefix="tarvel-trust-") as root:
            docroot = os.path.join(root, "www")
            folder = {"inside": os.path.join(docroot, "data"), "the document root": docroot,
                      "a link into it": os.path.join(root, "link")}[case]
            if case == "a link into it":
                os.makedirs(os.path.join(docroot, "target"))
                os.symlink(os.path.join(docroot, "target"), folder)
            s = Site(root, settings={"submissionsFolder": folder})
            before = s.files()
            _, _, response = s.submit(FILLED)
            checks.expect(response.status == 503 and NOT_SAVED in response.body,
                          f"submissions folder {case}: answers {response.status}")
            checks.expect(b"document root" in response.stderr,
                          f"submissions folder {case}: the log says {response.stderr[-300:]!r}")
            checks.expect(s.files() == before, f"submissions folder {case}: made {set(s.files()) - set(before)}")
    # An SQLite data source inside the document root is refused the same way.
    with tempfile.TemporaryDirectory(prefix="tarvel-trust-") as root:
        s = Site(root, settings={"submissionsDsn": "sqlite:" + os.path.join(root, "www", "kept.sqlite")})
        _, _, response = s.submit(FILLED)
        checks.expect(response.status == 503 and not os.path.exists(os.path.join(root, "www", "kept.sqlite")),
                      f"an SQLite data source in the document root: answers {response.status}")


def names_never_shared(checks):
    """Forms whose names reduce alike each keep their own table and file."""
    names = ["Contact us", "contact-us", "Контакт", "Жалоба", "問い合わせ"]
    with tempfile.TemporaryDirectory(prefix="tarvel-trust-") as root:
        for number, form_name in enumerate(names):
            s = Site(root, name=f"page{number}", form_name=form_name)
            _, _, response = s.submit({"NAME": form_name.encode(), "SECRET_A": b"x", "SECRET_B": b"x"})
            checks.expect(response.status == 303, f"form {form_name!r}: answers {response.status}")
        files = sorted(glob.glob(os.path.join(root, "tarvel-data", "*.sqlite")))
        checks.expect(len(files) == len(names), f"{len(names)} form names share files: {files}")
        kept = []
        for path in files:
            with contextlib.closing(sqlite3.connect(path)) as db:
                tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'"
                                                   " AND name LIKE 'tarvel%'")]
                kept += [r[0] for table in tables for r in db.execute(f'SELECT name FROM "{table}"')]
        checks.expect(sorted(kept) == sorted(names), f"the rows of the forms are mixed: {kept}")


def generation_refused(checks):
    """Forms whose page could not keep what a visitor sent are not generated."""
    cases = [
        ("a text beside a password's confirmation field",
         [SECRET, m.Element("SECRET_A", "Other", m.KIND_TEXT, m.TYPE_STRING, "", False)], "sends its two inputs"),
        ("two texts of one tag", [NAME, m.Element("NAME", "Again", m.KIND_TEXT, m.TYPE_STRING, "", False)],
         "share the tag name NAME"),
        ("a tag kept submissions keep for themselves",
         [m.Element("TARVEL_ID", "Id", m.KIND_TEXT, m.TYPE_STRING, "", False)], "begins with TARVEL_"),
        ("a tag too long for a column", [m.Element("L" * 64, "Long", m.KIND_TEXT, m.TYPE_STRING, "", False)],
         "longer than 63"),
    ]
    for control in ("\0", "\v", "\f", "\x1b"):
        cases.append((f"U+{ord(control):04X} in a caption",
                      [m.Element("NAME", "Na" + control + "me", m.KIND_TEXT, m.TYPE_STRING, "", False)],
                      "must not hold a control character"))
    with tempfile.TemporaryDirectory(prefix="tarvel-trust-") as root:
        for where, elements, said in cases:
            form = os.path.join(root, "form.json")
            with open(form, "w", encoding="utf-8") as out:
                json.dump(site.form_json("Contact", elements, {"keepSubmissions": True}), out)
            run = subprocess.run([TARVEL_GEN, form, os.path.join(root, "page.php")], capture_output=True)
            checks.expect(run.returncode != 0 and said in run.stderr.decode(errors="replace")
                          and not os.path.exists(os.path.join(root, "page.php")),
                          f"{where}: tarvel-gen exits {run.returncode} saying {run.stderr[:300]!r}")
        # A form name with a control character, in either style.
        for style in ("classic", "modern"):
            form = os.path.join(root, "form.json")
            with open(form, "w", encoding="utf-8") as out:
                json.dump({"formName": "Con\x1btact", "settings": {"pageStyle": style},
                           "elements": [{"caption": "Name", "tagName": "NAME", "kind": 0, "dataType": 0,
                                         "required": False}]}, out)
            run = subprocess.run([TARVEL_GEN, form, os.path.join(root, "page.php")], capture_output=True)
            checks.expect(run.returncode != 0 and not os.path.exists(os.path.join(root, "page.php")),
                          f"ESC in the form name of a {style} page: tarvel-gen exits {run.returncode}")


# ---- The session and the headers -----------------------------------------------------------

def headers_and_session(checks):
    with tempfile.TemporaryDirectory(prefix="tarvel-trust-") as root:
        s = Site(root)
        # Caching as the host would have it: the page says no-store on every response.
        v = s.visitor(ini=["session.cache_limiter=public"])
        first = v.get(s.page)
        refused = v.post(s.page, {"NAME": b""})
        before = v.cookie
        accepted = v.post(s.page, FILLED)
        thanks = v.get(s.page)
        for where, response in (("first display", first), ("refused", refused), ("redirect", accepted),
                                ("thank-you view", thanks)):
            checks.expect(response.all("cache-control") == ["no-store"],
                          f"{where}: Cache-Control is {response.all('cache-control')}")
            checks.expect(not response.header("expires"), f"{where}: Expires is {response.header('expires')}")
            checks.expect("frame-ancestors 'none'" in (response.header("content-security-policy") or ""),
                          f"{where}: no Content-Security-Policy")
        no_diagnostics(checks, "cache limiter", first, refused, accepted, thanks)
        checks.expect(accepted.status == 303 and session_id(v.cookie) != session_id(before),
                      "the session id is not renewed when a submission is accepted")
        checks.expect(b"Thank you" in thanks.body, "the thank-you view does not follow the renewed id")

        # A session id planted by somebody else is not kept, with or without auto_start.
        for ini in ([], ["session.auto_start=1", "session.use_strict_mode=0"]):
            v = s.visitor(ini=ini)
            v.cookie = "PHPSESSID=planted0123456789abcdef"
            first = v.get(s.page)
            cookie = cookie_of(first)
            where = "auto_start" if ini else "strict mode"
            sent = [c for c in first.all("set-cookie") if c.startswith("PHPSESSID=")]
            checks.expect(cookie and all(session_id(c) != "planted0123456789abcdef" for c in sent),
                          f"{where}: a planted id is kept ({sent!r})")
            flags = [flag.strip().lower() for flag in cookie.split(";")[1:]]
            checks.expect("httponly" in flags and "samesite=lax" in flags and "secure" not in flags,
                          f"{where}: the cookie is {cookie!r}")
            checks.expect(first.all("cache-control") == ["no-store"] and not first.header("expires"),
                          f"{where}: caching headers {first.all('cache-control')}, {first.header('expires')}")
            response = v.post(s.page, FILLED)
            checks.expect(response.status == 303, f"{where}: the submission answers {response.status}")
            no_diagnostics(checks, where, first, response)
        https = s.visitor(ini=["session.auto_start=1"], env={"HTTPS": "on"})
        checks.expect("secure" in cookie_of(https.get(s.page)).lower(),
                      "auto_start over HTTPS: the cookie is not Secure")

        # Two forms open in one session can both be sent, in either order.
        other = site.generate(TARVEL_GEN, os.path.join(s.docroot, "forms"), "other", [NAME, SECRET],
                              {"keepSubmissions": True}, form_name="other")
        v = s.visitor()
        v.get(s.page)
        token_a = v.token
        v.path = "/forms/other.php"
        v.get(other)
        token_b = v.token
        v.path = s.path
        checks.expect(v.post(s.page, FILLED, token=token_a).status == 303, "form A refused beside form B")
        v.path = "/forms/other.php"
        checks.expect(v.post(other, FILLED, token=token_b).status == 303,
                      "form B refused after form A was sent in the same session")

        # The script's own path, whatever extra path the request carried.
        v = s.visitor(env={"PATH_INFO": "/extra", "REQUEST_URI": s.path + "/extra"})
        form = v.get(s.page)
        checks.expect(f'action="{s.path}"'.encode() in form.body, "page.php/extra: the form posts elsewhere")
        checks.expect(b'href="/">Cancel' in form.body, "page.php/extra: Cancel leads elsewhere")
        response = v.post(s.page, FILLED)
        checks.expect(response.status == 303 and response.header("location") == s.path,
                      f"page.php/extra: redirects to {response.header('location')!r}")


def unwritable_sessions(checks):
    with tempfile.TemporaryDirectory(prefix="tarvel-trust-") as root:
        s = Site(root)
        for method in ("GET", "POST"):
            v = s.visitor(ini=["session.save_path=" + os.path.join(root, "no", "such", "folder")])
            response = v.get(s.page) if method == "GET" else v.post(s.page, FILLED, token=b"x")
            where = f"an unwritable session folder, {method}"
            checks.expect(response.status == 503 and UNAVAILABLE in response.body,
                          f"{where}: answers {response.status} {response.body[:200]!r}")
            no_diagnostics(checks, where, response)
            checks.expect(response.header("x-content-type-options") == "nosniff"
                          and response.header("cache-control") == "no-store", f"{where}: headers lost")
            checks.expect(b"session could not start" in response.stderr, f"{where}: the log says {response.stderr!r}")


def too_large(checks):
    with tempfile.TemporaryDirectory(prefix="tarvel-trust-") as root:
        s = Site(root)
        v = s.visitor(ini=["post_max_size=1K", "display_startup_errors=0", "display_errors=0"])
        v.get(s.page)
        response = v.post(s.page, dict(FILLED, NAME=b"x" * 4096))
        checks.expect(response.status == 413 and TOO_LARGE in response.body and b'name="NAME"' in response.body,
                      f"a post over post_max_size: answers {response.status} {response.body[:200]!r}")
        checks.expect(not glob.glob(os.path.join(root, "tarvel-data", "*.sqlite")),
                      "a post over post_max_size was kept")
        # Past max_input_vars PHP keeps only the first fields, in the order a browser sends
        # them: the token first, an optional note last, which would be lost. The post is
        # refused as too large, and the log names the setting; under the limit it is kept.
        note = m.Element("NOTE", "Note", m.KIND_TEXTAREA, m.TYPE_STRING, "", False)
        for most, refused in ((3, True), (6, False)):
            with tempfile.TemporaryDirectory(prefix="tarvel-trust-") as capped_root:
                capped = Site(capped_root, elements=(NAME, SECRET, note))
                v = capped.visitor(ini=[f"max_input_vars={most}", "display_startup_errors=0", "display_errors=0"])
                v.get(capped.page)
                response = v.post(capped.page, {site.TOKEN_FIELD: v.token, **FILLED, "NOTE": b"keep me"}, token=False)
                kept = glob.glob(os.path.join(capped_root, "tarvel-data", "*.sqlite"))
                checks.expect((response.status, TOO_LARGE in response.body, bool(kept))
                              == ((413, True, False) if refused else (303, False, True))
                              and (b"Tarvel: a post reached max_input_vars (%d in" % most in response.stderr) == refused,
                              f"max_input_vars={most}: answers {response.status}, kept {kept}, "
                              f"{response.stderr[-200:]!r}")


# ---- What was typed is checked and kept as typed ------------------------------------------

def typed_values(checks):
    phone = m.Element("PHONE", "Phone", m.KIND_TEXT, m.TYPE_PHONE, "", False)
    count = m.Element("COUNT", "Count", m.KIND_TEXT, m.TYPE_INTEGER, "", False)
    price = m.Element("PRICE", "Price", m.KIND_TEXT, m.TYPE_FLOAT, "", False)
    note = m.Element("NOTE", "Note", m.KIND_TEXTAREA, m.TYPE_STRING, "", False)
    short = m.Element("CODE", "Code", m.KIND_TEXT, m.TYPE_STRING, "", False, max_length=5)
    elements = [NAME, phone, count, price, note, short]
    # (what, fields, the inputs refused: none when the submission is accepted)
    cases = [
        ("a phone number that is none", {"PHONE": b"call me maybe"}, ["PHONE"]),
        ("an integer in words", {"COUNT": b"twelve"}, ["COUNT"]),
        ("a decimal comma", {"PRICE": b"12,5"}, ["PRICE"]),
        ("one past the largest integer", {"COUNT": b"9223372036854775808"}, ["COUNT"]),
        ("the smallest integer", {"COUNT": b"-9223372036854775808"}, []),
        ("a 6 MB message", {"NOTE": b"x" * 6_000_000}, ["NOTE"]),
        ("a text area at its most length, line breaks counted once",
         {"NOTE": b"\r\n" * 10 + "é".encode() * 19_990}, []),
        ("a field's own most length passed", {"CODE": "ěščřž!".encode()}, ["CODE"]),
        ("a field at its own most length", {"CODE": "ěščřž".encode()}, []),
        ("numbers left blank", {"COUNT": b"", "PRICE": b""}, []),
    ]
    with tempfile.TemporaryDirectory(prefix="tarvel-trust-") as root:
        s = Site(root, elements=elements)
        for where, fields, refused in cases:
            v = s.visitor()
            v.get(s.page)
            response = v.post(s.page, dict({"NAME": b"Jan"}, **fields))
            no_diagnostics(checks, where, response)
            marked = sorted(set(re.findall(rb'<(?:input|textarea)[^>]* name="(\w+)"[^>]*aria-invalid="true"',
                                           response.body)))
            marked = [name.decode() for name in marked]
            if refused:
                checks.expect(response.status == 200 and marked == sorted(refused),
                              f"{where}: answers {response.status}, marks {marked}")
            else:
                checks.expect(response.status == 303, f"{where}: answers {response.status}, marks {marked}")
        sessions = sum(os.path.getsize(os.path.join(s.sessions, f)) for f in os.listdir(s.sessions))
        checks.expect(sessions < 100_000, f"the sessions hold {sessions} bytes after a 6 MB message")
        with contextlib.closing(sqlite3.connect(glob.glob(os.path.join(root, "tarvel-data", "*.sqlite"))[0])) as db:
            rows = db.execute("SELECT count, price, length(note) FROM tarvel_contact ORDER BY tarvel_id").fetchall()
        # A blank number is NULL; a text as typed, its CR LF kept.
        checks.expect(rows == [(-9223372036854775808, None, 0), (None, None, 20_010), (None, None, 0),
                               (None, None, 0)], f"kept: {rows}")
        # The inputs say how much they take.
        first = s.visitor().get(s.page)
        lengths = {name.decode(): value.decode() for name, value in
                   re.findall(rb'<(?:input|textarea)[^>]* name="(\w+)"[^>]* maxlength="(\d+)"', first.body)}
        checks.expect(lengths.get("NAME") == "1000" and lengths.get("NOTE") == "20000" and lengths.get("CODE") == "5",
                      f"the inputs' maxlength: {lengths}")


# ---- Database servers that never answer ----------------------------------------------------

def silent_databases(checks):
    with tempfile.TemporaryDirectory(prefix="tarvel-trust-") as root, silent_server() as port:
        for driver in ("pgsql", "mysql"):
            s = Site(root, name=driver, settings={"submissionsDsn": f"{driver}:host=127.0.0.1;port={port};dbname=x"})
            started = time.monotonic()
            _, _, response = s.submit(FILLED)
            seconds = time.monotonic() - started
            checks.expect(response.status == 503 and NOT_SAVED in response.body and seconds < 10,
                          f"{driver} that never answers: {response.status} after {seconds:.1f} s")
            no_diagnostics(checks, driver, response)


CASES = [data_outside_document_root, names_never_shared, generation_refused, headers_and_session,
         unwritable_sessions, too_large, typed_values, silent_databases]


def main():
    global TARVEL_GEN, PHP_CGI
    TARVEL_GEN = sys.argv[1]
    PHP_CGI = shutil.which("php-cgi")
    if not PHP_CGI:
        print("php-cgi is not installed")
        return TOOL_MISSING
    checks = Checks()
    for case in CASES:
        started = time.monotonic()
        before = len(checks.problems)
        case(checks)
        print(f"{case.__name__}: {'passed' if len(checks.problems) == before else 'FAILED'},"
              f" {time.monotonic() - started:.1f} s")
    for problem in checks.problems:
        print("FAIL:", problem)
    return 1 if checks.problems else 0


if __name__ == "__main__":
    sys.exit(main())
