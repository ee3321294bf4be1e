#!/usr/bin/python3
"""The inbox page beside a generated modern page that keeps its submissions, on real PHP.

usage: inbox_test.py sqlite|pgsql|mysql|apache|browser TARVEL_GEN [NODE_MODULES]

sqlite, pgsql, mysql  php-cgi with the default SQLite file, a throwaway PostgreSQL cluster or
        MariaDB server: submissions posted through the page shown after a login; a wrong
        password refused; paging at 120 rows; one submission; delete refused without the
        token and done with it; the CSV read back; no URL shows a row without a login; a
        planted session id and the form's session do not log in; after 10 failures within
        15 minutes (from one address, or from all) the login answers 429, the right
        password too.
apache  a throwaway Apache 2.4 with mod_php: a page in a subfolder and its inbox, through real
        HTTP: the cookie and headers as the server sends them, no row without a login, the
        form's session no login, the rows after one.
browser  php -S and headless Chromium: hostile values shown as text on every inbox page, no
        Content-Security-Policy report, axe-core 0 violations at 390x844 and 1280x800, and
        the Nu HTML Checker 0 errors and 0 warnings on every view.
"""

import csv
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modernsite as site  # noqa: E402
import phpmodel as m  # noqa: E402
from phptools import TOOL_MISSING, Checks, password_hash, urlencode  # noqa: E402
import databases  # noqa: E402
from databases import throwaway_postgres, throwaway_mariadb  # noqa: E402

PASSWORD = "correct horse 'battery' \"staple\""
ELEMENTS = [
    m.Element("NAME", "Your name", m.KIND_TEXT, m.TYPE_STRING, "", False),
    m.Element("AGE", "Age", m.KIND_TEXT, m.TYPE_INTEGER, "", False),
    m.Element("SIZE", "Small", m.KIND_RADIO, m.TYPE_STRING, "S", False),
    m.Element("SIZE", "Large", m.KIND_RADIO, m.TYPE_STRING, "L", False),
    m.Element("SECRET", "Secret", m.KIND_PASSWORD, m.TYPE_STRING, "", False),
    m.Element("NOTE", "Note", m.KIND_TEXTAREA, m.TYPE_STRING, "", False),
]
HOSTILE = ["<b>bold</b> & <i>x</i>", "<script>alert(1)</script>", "\"quoted\" 'single'", "=SUM(A1:A9)",
           "+1 call", "-2", "@here", "bad \ufffd byte", "</td></tr></table><p>out</p>"]
INSERT = r"""
$db = new PDO($argv[1], $argv[2] === "" ? null : $argv[2], $argv[3] === "" ? null : $argv[3],
    array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
foreach (json_decode(stream_get_contents(STDIN), true) as $sql) {
    $db->prepare($sql[0])->execute($sql[1]);
}
"""


class Client:
    """One browser of the inbox on php-cgi: its cookies by name, the last token shown."""

    def __init__(self, php_cgi, sessions, env=None):
        self.php_cgi, self.sessions, self.env = php_cgi, sessions, dict(env or {})
        self.cookies, self.token = {}, b""

    def request(self, page, query="", fields=None, address="127.0.0.1"):
        body = None if fields is None else urlencode(fields)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "REDIRECT_STATUS": "200", "GATEWAY_INTERFACE": "CGI/1.1",
               "SERVER_PROTOCOL": "HTTP/1.1", "SERVER_NAME": "localhost", "SCRIPT_FILENAME": page,
               "SCRIPT_NAME": "/" + os.path.basename(page), "QUERY_STRING": query, "REMOTE_ADDR": address,
               "REQUEST_URI": "/" + os.path.basename(page) + ("?" + query if query else ""),
               "HTTP_COOKIE": "; ".join(f"{k}={v}" for k, v in self.cookies.items()),
               "REQUEST_METHOD": "GET" if body is None else "POST", **self.env}
        if body is not None:
            env.update(CONTENT_TYPE="application/x-www-form-urlencoded", CONTENT_LENGTH=str(len(body)))
        run = subprocess.run([self.php_cgi, "-d", "error_reporting=-1", "-d", "display_errors=1", "-d", "html_errors=0",
                              "-d", "log_errors=1", "-d", "error_log=", "-d", "session.save_path=" + self.sessions],
                             input=body or b"", env=env, capture_output=True, cwd=os.path.dirname(page), timeout=60)
        head, _, content = run.stdout.partition(b"\r\n\r\n")
        response = site.Response(run.returncode, head, content, run.stderr)
        for cookie in response.all("set-cookie"):
            name, _, value = cookie.split(";")[0].partition("=")
            self.cookies[name] = value
        token = re.search(rb'name="tarvel_token" value="([0-9a-f]+)"', content)
        if token:
            self.token = token.group(1)
        return response

    def post(self, page, fields, token=True, address="127.0.0.1"):
        fields = dict(fields)
        if token is True:
            fields["tarvel_token"] = self.token
        return self.request(page, fields=fields, address=address)

    def login(self, inbox, password=PASSWORD, address="127.0.0.1"):
        self.request(inbox, address=address)
        return self.post(inbox, {"action": b"login", "password": password.encode()}, address=address)


def make_site(tarvel_gen, root, dsn="", password=PASSWORD):
    folder = os.path.join(root, "www")
    os.makedirs(folder, exist_ok=True)
    os.makedirs(os.path.join(root, "sessions"), exist_ok=True)
    settings = {"keepSubmissions": True, "submissionsDsn": dsn, "inboxPasswordHash": password_hash(password)}
    page = site.generate(tarvel_gen, folder, "contact", ELEMENTS, settings)
    return page, os.path.join(folder, "contact.inbox.php")


def submit(php_cgi, root, page, name, env):
    visitor = site.Visitor(php_cgi, os.path.join(root, "sessions"), env=env)
    visitor.get(page)
    response = visitor.post(page, {"NAME": name.encode(), "AGE": b"42", "SIZE": b"L", "SECRET_A": b"pw",
                                   "SECRET_B": b"pw", "NOTE": b"line one\r\nline two"})
    if response.status != 303:
        raise AssertionError(f"a submission was not kept: {response.status} {response.body[:300]!r} {response.stderr!r}")
    return visitor


def run_sql(dsn, user, password, statements):
    subprocess.run(["php", "-r", INSERT, dsn, user, password], input=json.dumps(statements).encode(),
                   check=True, capture_output=True, timeout=60)


def fill_rows(dsn, user, password, count, start):
    """count more rows straight into the table, as the page would have kept them."""
    statements = [["INSERT INTO tarvel_contact (tarvel_submitted_at, name, age, size, secret, note)"
                   " VALUES (?, ?, ?, ?, ?, ?)",
                   [time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(time.time() - 7200)), f"row {i}", i, "S",
                    "$2y$10$hash", f"note {i}"]] for i in range(start, start + count)]
    run_sql(dsn, user, password, statements)


def names_in(response):
    return re.findall(rb"<td>(row \d+|[^<]*visitor[^<]*)</td>", response.body)


def test_inbox(tarvel_gen, kind):
    php_cgi = shutil.which("php-cgi")
    if not php_cgi:
        print("php-cgi is not installed")
        return TOOL_MISSING
    if kind != "sqlite":
        absent = databases.missing(kind)
        if absent:
            print(absent, "is not installed")
            return TOOL_MISSING
    checks = Checks()
    db_password = "db-secret-" + os.urandom(4).hex()
    server = {"pgsql": throwaway_postgres, "mysql": throwaway_mariadb}.get(kind)
    started = time.monotonic()
    with (server(db_password) if server else _nothing()) as port, tempfile.TemporaryDirectory(prefix="tarvel-inbox-") as root:
        if kind == "sqlite":
            dsn, env, user, secret = "", {}, "", ""
        else:
            dsn = databases.dsn(kind, port)
            env, user, secret = {"TARVEL_DB_USER": "tarvel", "TARVEL_DB_PASSWORD": db_password}, "tarvel", db_password
        page, inbox = make_site(tarvel_gen, root, dsn)
        sessions = os.path.join(root, "sessions")
        checks.expect(os.path.isfile(inbox), "no inbox page beside the page")
        with open(inbox, encoding="utf-8") as read:
            checks.expect(PASSWORD not in read.read(), "the password is in the inbox page")
        direct = dsn or "sqlite:" + os.path.join(root, "tarvel-data", "contact.sqlite")

        # Submissions through the page; the form's own session then tries the inbox.
        visitor = None
        for i in range(3):
            visitor = submit(php_cgi, root, page, f"visitor {i} <b>", env)
        form_session = visitor.cookie.partition("=")[2]
        fill_rows(direct, user, secret, 117, 3)

        # Nothing without a login: every URL answers 303 to the login or 403, with no row.
        stranger = Client(php_cgi, sessions, env)
        for query, fields in [("", None), ("page=2", None), ("view=row&id=1", None), ("view=delete&id=1", None),
                              ("view=csv", None), ("", {"action": b"delete", "id": b"1"}),
                              ("", {"action": b"logout"})]:
            for cookies in ({}, {"TARVELINBOX": form_session}, {"PHPSESSID": form_session}):
                stranger.cookies = dict(cookies)
                r = stranger.request(inbox, query, fields)
                ok = (r.status == 303 and r.header("location") == "/contact.inbox.php") or r.status == 403 or \
                    (r.status == 200 and query == "" and fields is None and b'type="password"' in r.body)
                checks.expect(ok and b"visitor" not in r.body and b"row 1" not in r.body and not r.diagnostics(),
                              f"without a login {query or fields} with {list(cookies)}: {r.status} {r.body[:200]!r}")
                checks.expect(stranger.cookies.get("TARVELINBOX") != form_session,
                              "the form's session id was kept as the inbox's")

        # A wrong password is refused, and logged with the address.
        client = Client(php_cgi, sessions, env)
        r = client.login(inbox, "wrong", address="192.0.2.7")
        checks.expect(r.status == 403 and b"<table" not in r.body and b"192.0.2.7" in r.stderr,
                      f"a wrong password: {r.status} {r.stderr[:200]!r}")
        if kind == "sqlite":
            # A hash this PHP cannot check (as Argon2 on a PHP without it) is no wrong
            # password: the inbox is unavailable, and the log says why.
            with open(inbox, encoding="utf-8") as read:
                written = read.read()
            unknown = written.replace("\\$2y\\$", "\\$2q\\$")  # written as bcrypt, by password_hash
            with open(inbox, "w", encoding="utf-8") as out:
                out.write(unknown)
            r = Client(php_cgi, sessions, env).login(inbox)
            checks.expect(unknown != written and r.status == 503 and b"cannot be used right now" in r.body
                          and b"cannot check the inbox password" in r.stderr and b"hash is 2q," in r.stderr,
                          f"an unknown hash: {r.status} {r.body[:200]!r} {r.stderr[:300]!r}")
            with open(inbox, "w", encoding="utf-8") as out:
                out.write(written)

        # A planted id is not kept, and a login renews the id.
        client = Client(php_cgi, sessions, env)
        client.cookies["TARVELINBOX"] = "planted0123456789abcdef"
        client.request(inbox)
        before = client.cookies.get("TARVELINBOX")
        checks.expect(before not in (None, "planted0123456789abcdef"), f"a planted id was kept: {before}")
        r = client.post(inbox, {"action": b"login", "password": PASSWORD.encode()})
        checks.expect(r.status == 303 and client.cookies.get("TARVELINBOX") not in (before, None),
                      f"login: {r.status}, id renewed: {client.cookies.get('TARVELINBOX') != before}")
        cookie = next((c for c in r.all("set-cookie") if c.startswith("TARVELINBOX=")), "")
        checks.expect(all(flag in cookie.lower() for flag in ("httponly", "samesite=strict", "path=/")),
                      f"the inbox cookie: {cookie}")

        # The list: newest first, 50 a page.
        pages = [client.request(inbox, q) for q in ("", "page=2", "page=3")]
        counts = [len(names_in(p)) for p in pages]
        checks.expect(counts == [50, 50, 20], f"rows on the pages: {counts}")
        first = names_in(pages[0])[:2]
        checks.expect(first == [b"row 119", b"row 118"], f"the first rows: {first}")
        last = names_in(pages[2])[-3:]
        checks.expect(last == [b"visitor 2 &lt;b&gt;", b"visitor 1 &lt;b&gt;", b"visitor 0 &lt;b&gt;"],
                      f"the last rows: {last}")
        checks.expect(b"Older submissions" in pages[0].body and b"Newer submissions" in pages[2].body
                      and b"Older submissions" not in pages[2].body, "the links to the other pages")
        checks.expect(b"2 hours ago" in pages[0].body and re.search(rb"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d", pages[0].body),
                      "no time or age in the list")
        heads = re.findall(rb'<th scope="col">([^<]*)</th>', pages[0].body)
        checks.expect(heads == [b"Submitted (UTC)", b"Your name", b"Age", b"Size"], f"column headings {heads}")
        for p in pages:
            for name, value in (("cache-control", "no-store"), ("x-content-type-options", "nosniff")):
                checks.expect(p.header(name) == value, f"{name}: {p.header(name)}")
            csp = p.header("content-security-policy") or ""
            checks.expect(all(d in csp for d in ("default-src 'none'", "style-src 'nonce-", "frame-ancestors 'none'",
                                                 "form-action 'self'")) and "script" not in csp, f"CSP {csp}")
            checks.expect(not p.diagnostics() and b"<script" not in p.body, "a diagnostic or a script in the list")

        # One submission: every field by its caption, a chosen radio button by its caption,
        # a password as a hash.
        r = client.request(inbox, "view=row&id=1")
        fields = dict(re.findall(rb'<th scope="row">([^<]*)</th><td>([^<]*)</td>', r.body))
        checks.expect(fields == {b"Your name": b"visitor 0 &lt;b&gt;", b"Age": b"42", b"Size": b"Large",
                                 b"Secret": b"(kept as a hash)", b"Note": b"line one\r\nline two"},
                      f"one submission: {fields}")

        # Delete: refused without the token, done with it after the confirmation.
        r = client.request(inbox, "view=delete&id=2")
        checks.expect(r.status == 200 and b'value="delete"' in r.body, "no confirmation view")
        for token in (False, b"0" * 64):
            r = client.post(inbox, {"action": b"delete", "id": b"2"}, token=token)
            checks.expect(r.status == 403, f"delete with token {token}: {r.status}")
        checks.expect(client.request(inbox, "view=row&id=2").status == 200, "deleted without a token")
        client.request(inbox, "view=delete&id=2")
        r = client.post(inbox, {"action": b"delete", "id": b"2"})
        checks.expect(r.status == 303 and client.request(inbox, "view=row&id=2").status == 404,
                      f"delete with the token: {r.status}")

        # The CSV: every row, a formula neutralised.
        run_sql(direct, user, secret, [["UPDATE tarvel_contact SET note = ? WHERE tarvel_id = 1",
                                        ["=HYPERLINK(\"http://x\",\"y\"), \"quoted\""]]])
        r = client.request(inbox, "view=csv")
        checks.expect(r.header("content-disposition") == 'attachment; filename="contact.csv"',
                      f"CSV disposition {r.header('content-disposition')}")
        rows = list(csv.reader(io.StringIO(r.body.decode("utf-8"), newline="")))
        checks.expect(len(rows) == 120 and rows[0] == ["Submitted (UTC)", "Your name", "Age", "Size", "Secret", "Note"],
                      f"CSV: {len(rows)} lines, head {rows[:1]}")
        checks.expect(rows[1][1:] == ["visitor 0 <b>", "42", "Large", "(kept as a hash)",
                                      "'=HYPERLINK(\"http://x\",\"y\"), \"quoted\""], f"CSV row {rows[1:2]}")

        # Idle for more than 30 minutes: the login is gone (the session's last use set back).
        idle = Client(php_cgi, sessions, env)
        checks.expect(idle.login(inbox).status == 303 and b"<table" in idle.request(inbox).body, "no idle login")
        session_file = os.path.join(sessions, "sess_" + idle.cookies.get("TARVELINBOX", ""))
        if checks.expect(os.path.isfile(session_file), "the inbox session has no file"):
            with open(session_file, "rb") as read:
                kept = read.read()
            with open(session_file, "wb") as out:
                out.write(re.sub(rb's:4:"seen";i:\d+;', b's:4:"seen";i:' + str(int(time.time()) - 1801).encode() + b";",
                                 kept))
            r = idle.request(inbox)
            checks.expect(b"<table" not in r.body and (r.status == 303 or b'type="password"' in r.body),
                          f"after 30 minutes idle: {r.status} {r.body[:200]!r}")

        # Log out: the session shows nothing more.
        r = client.post(inbox, {"action": b"logout"})
        r = client.request(inbox, "page=2")
        checks.expect(r.status == 303 and b"row" not in r.body, f"after logging out: {r.status}")

        # 10 failures from one address, then from all: the 11th try answers 429.
        for scope in ("one address", "all"):
            run_sql(direct, user, secret, [["DELETE FROM tarvel_inbox_failures", []]])
            attacker = Client(php_cgi, sessions, env)
            statuses = [attacker.login(inbox, f"guess {i}", "198.51.100.1" if scope == "one address"
                                       else f"198.51.100.{i + 10}").status for i in range(10)]
            right = Client(php_cgi, sessions, env).login(inbox, address="198.51.100.1" if scope == "one address"
                                                        else "203.0.113.9")
            checks.expect(statuses == [403] * 10 and right.status == 429 and b"<table" not in right.body,
                          f"{scope}: {statuses} then {right.status}")
        run_sql(direct, user, secret, [["DELETE FROM tarvel_inbox_failures", []]])
        checks.expect(Client(php_cgi, sessions, env).login(inbox).status == 303, "no login after the window")
    return checks.report(f"{kind} inbox, {time.monotonic() - started:.1f} s")


class _nothing:
    def __enter__(self):
        return None

    def __exit__(self, *_):
        return False


def test_apache(tarvel_gen):
    import webservers as web
    if web.missing("apache"):
        print("Apache with mod_php is not installed")
        return TOOL_MISSING
    c = Checks()
    root, docroot, sessions = web.site_folders("tarvel-inbox-apache-")
    token = re.compile(rb'name="tarvel_token" value="([0-9a-f]+)"')
    try:
        forms = os.path.join(docroot, "forms")
        os.makedirs(forms)
        settings = {"keepSubmissions": True, "inboxPasswordHash": password_hash(PASSWORD)}
        site.generate(tarvel_gen, forms, "contact", ELEMENTS, settings)
        web.give_to_workers(forms, 0o755)
        with web.apache(docroot, {"session.save_path": sessions}) as server:
            # A visitor's submission, through the form.
            visitor = web.Visitor(server.port)
            form = visitor.get("/forms/contact.php")
            fields = {"NAME": "Jan <b>Novák</b>".encode(), "AGE": b"42", "SIZE": b"L", "SECRET_A": b"pw",
                      "SECRET_B": b"pw", "tarvel_token": token.search(form.body).group(1)}
            c.expect(visitor.post("/forms/contact.php", urlencode(fields)).status == 303, "the submission was refused")
            # Without a login, and with the form's own session: no row.
            for who, cookies in (("nobody", {}), ("the form's session", dict(visitor.cookies))):
                stranger = web.Visitor(server.port)
                stranger.cookies = cookies
                for query in ("", "?page=2", "?view=1", "?csv=1"):
                    reply = stranger.get("/forms/contact.inbox.php" + query)
                    login_form = reply.status == 200 and b'type="password"' in reply.body
                    c.expect((reply.status in (303, 403) or login_form) and b"Jan" not in reply.body,
                             f"{who}, {query or 'the list'}: {reply.status} {reply.body[:200]!r}")
            # The login, and the cookie as Apache sends it.
            owner = web.Visitor(server.port)
            login = owner.get("/forms/contact.inbox.php")
            found = token.search(login.body)
            c.expect(found is not None, f"no login form: {login.status} {login.body[:300]!r}")
            reply = owner.post("/forms/contact.inbox.php", urlencode(
                {"action": b"login", "password": PASSWORD.encode(), "tarvel_token": found.group(1) if found else b""}))
            cookies = [web.cookie_attributes(v) for v in reply.all("set-cookie")]
            inbox_cookie = next((a for n, _, a in cookies if n == "TARVELINBOX"), None)
            c.expect(reply.status == 303 and inbox_cookie is not None and "httponly" in inbox_cookie
                     and inbox_cookie.get("samesite", "").lower() == "strict"
                     and inbox_cookie.get("path") in ("/forms", "/forms/"), f"login: {reply.status} {reply.all('set-cookie')}")
            listing = owner.get("/forms/contact.inbox.php")
            c.expect(listing.status == 200 and "Jan &lt;b&gt;Novák&lt;/b&gt;".encode() in listing.body,
                     f"the list after the login: {listing.status} {listing.body[:300]!r}")
            for name, value in (("cache-control", "no-store"), ("x-content-type-options", "nosniff")):
                c.expect(listing.header(name) == value, f"the list's {name} is {listing.header(name)!r}")
            c.expect("frame-ancestors 'none'" in (listing.header("content-security-policy") or "")
                     and "script-src" not in (listing.header("content-security-policy") or ""),
                     f"the list's CSP is {listing.header('content-security-policy')!r}")
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return c.report("inbox on Apache")


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("sqlite", "pgsql", "mysql", "apache", "browser"):
        sys.exit(__doc__)
    if sys.argv[1] == "browser":
        import inbox_browser
        return inbox_browser.main(sys.argv[2:])
    if sys.argv[1] == "apache":
        return test_apache(sys.argv[2])
    return test_inbox(sys.argv[2], sys.argv[1])


if __name__ == "__main__":
    sys.exit(main())
