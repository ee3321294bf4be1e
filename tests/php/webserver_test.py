#!/usr/bin/python3
"""Generated modern pages on real web servers, through real HTTP requests (nothing followed
automatically).

usage: webserver_test.py apache|nginx|load|scaleout TARVEL_GEN

apache    Apache 2.4 with mod_php (prefork) and mod_ssl; nginx  nginx with php-fpm. On both:
          the kept submissions stay outside the document root and no URL reaches them; a
          submissions folder inside the document root is refused; the headers of every kind
          of response (also with session.cache_limiter=public); the session cookie's flags
          (Secure under HTTPS, on nginx through X-Forwarded-Proto from a proxy); a session
          that cannot start, session.auto_start=1 and a planted session id; the session id
          renewed by every accepted submission; two pages in one session; a page reached
          with a path after its name; a post larger than post_max_size.
load      nginx with 8 php-fpm workers and 16 clients: 2,000 submissions of a form with a
          password, each shown, sent and followed to its thank-you view, on the default
          SQLite file and on a throwaway PostgreSQL server: 2,000 rows, each once, no error.
scaleout  two php-fpm masters behind one nginx upstream (round robin), sharing a
          PostgreSQL database and a session folder: 1,000 submissions, none lost or doubled,
          both masters serving.
"""

import concurrent.futures
import contextlib
import glob
import os
import shutil
import sqlite3
import subprocess
import sys
import time
import traceback
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modernsite as site  # noqa: E402
import phpmodel as m  # noqa: E402
import webservers as web  # noqa: E402
import databases  # noqa: E402
from databases import throwaway_postgres  # noqa: E402
import phptools  # noqa: E402
from phptools import DIAGNOSTIC, TOOL_MISSING, password_verifies, urlencode  # noqa: E402

NOT_SAVED = b"Your submission could not be saved. Please try again."
CANNOT_USE = b"This form cannot be used right now. Please try again later."
TOO_LARGE = b"Your entry was too large to be sent. Please shorten it and send the form again."

ELEMENTS = [m.Element("NAME", "Name", m.KIND_TEXT, m.TYPE_STRING, "", True),
            m.Element("PASSWORD", "Password", m.KIND_PASSWORD, m.TYPE_STRING, "", True)]
KEEP = {"keepSubmissions": True}


def fields(name, password=b"pass-word"):
    return {"NAME": name, "PASSWORD_A": password, "PASSWORD_B": password}


class Checks(phptools.Checks):
    def case(self, name, function, *args):
        """Runs one case; an exception is one problem of that case, the others still run."""
        before = len(self.problems)
        try:
            function(self, *args)
        except Exception as e:  # noqa: BLE001 - any failure of a case is reported, not fatal
            self.problems.append(f"{name}: {type(e).__name__}: {e}\n{traceback.format_exc(limit=3)}")
        print(f"  {name}: {'ok' if len(self.problems) == before else 'FAILED'}", flush=True)

    def report(self, summary):
        return super().report(summary, shown=60)


def send(visitor, path, values, token=True, headers=None):
    """Shows the form at path and sends it with values and its token: (form, reply)."""
    form = visitor.get(path, headers)
    body = dict(values)
    if token:
        body[site.TOKEN_FIELD] = form.token or b""
    return form, visitor.post(path, urlencode(body), headers)


def target(path, reply):
    """The path a 303 leads to, resolved as a browser resolves it against the request's URL."""
    location = reply.header("location") or ""
    return urllib.parse.urlsplit(urllib.parse.urljoin("http://127.0.0.1" + path, location)).path


def is_thanks(reply):
    return reply.status == 200 and bool(site.PageReader(reply.body).listing)


def generate(checks, tarvel_gen, folder, name, settings, form_name, elements=ELEMENTS):
    """The page folder/NAME.php, or None (a problem) when tarvel-gen refuses the form."""
    try:
        return site.generate(tarvel_gen, folder, name, elements, settings, form_name=form_name)
    except subprocess.CalledProcessError as e:
        with contextlib.suppress(FileNotFoundError):
            os.remove(os.path.join(folder, name + ".json"))  # left behind by the refused run
        checks.expect(False, f"tarvel-gen refused {name} ({settings}): {e.stderr.decode(errors='replace').strip()}")
        return None


def kept_rows(database):
    """(table, rows as dicts) of the one tarvel_ table of an SQLite file."""
    with contextlib.closing(sqlite3.connect(database)) as db:
        db.row_factory = sqlite3.Row
        tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'"
                                           " AND name LIKE 'tarvel\\_%' ESCAPE '\\'")]
        if len(tables) != 1:
            raise AssertionError(f"{database} holds the tables {tables}")
        return tables[0], [dict(r) for r in db.execute(f'SELECT * FROM "{tables[0]}"')]


def files_below(folder, pattern):
    return [os.path.join(d, f) for d, _, names in os.walk(folder) for f in names + [d] if pattern(f)]


# --- what every response of the page sends ----------------------------------------------------

def check_headers(checks, where, reply, https=False, cookie_needed=False):
    directives = {d.strip().split("=")[0].lower() for v in reply.all("cache-control") for d in v.split(",")}
    checks.expect("no-store" in directives and "public" not in directives,
                  f"{where}: Cache-Control {reply.all('cache-control')}")
    checks.expect(reply.header("x-content-type-options") == "nosniff",
                  f"{where}: X-Content-Type-Options {reply.header('x-content-type-options')!r}")
    policy = " ".join(reply.all("content-security-policy"))
    checks.expect("frame-ancestors 'none'" in policy, f"{where}: Content-Security-Policy {policy!r}")
    cookies = reply.all("set-cookie")
    checks.expect(cookies or not cookie_needed, f"{where}: no session cookie")
    for cookie in cookies:
        _, _, attributes = web.cookie_attributes(cookie)
        checks.expect("httponly" in attributes and attributes.get("samesite", "").lower() == "lax"
                      and attributes.get("path") == "/" and ("secure" in attributes) == https,
                      f"{where}: the cookie {cookie!r} (HTTPS {'on' if https else 'off'})")


def case_headers(checks, server, https=False, port=None, extra=None):
    """GET, a refused POST, the 303 and the thank-you view; the id renewed by each submission."""
    label = "HTTPS " if https else ""
    v = web.Visitor(port or server.port, https=https and port is not None)
    form = v.get("/forms/contact.php", extra)
    checks.expect(form.status == 200 and form.token, f"{label}GET: {form.status}, token {form.token!r}")
    check_headers(checks, f"{label}GET", form, https, cookie_needed=True)
    forged = web.Visitor(v.port, https=v.https).post("/forms/contact.php",
                                                      urlencode(dict(fields(b"forged"), tarvel_token=b"0" * 64)), extra)
    checks.expect(400 <= forged.status < 500, f"{label}forged POST answered {forged.status}")
    check_headers(checks, f"{label}refused POST", forged, https)
    for round_ in (1, 2):
        before = dict(v.cookies)
        _, sent = send(v, "/forms/contact.php", fields(b"headers %d" % round_), headers=extra)
        checks.expect(sent.status == 303, f"{label}submission {round_}: {sent.status} {sent.body[:200]!r}")
        check_headers(checks, f"{label}303", sent, https, cookie_needed=True)
        checks.expect(v.cookies and v.cookies != before,
                      f"{label}submission {round_}: the session id stays {before} after the 303")
        thanks = v.get(target("/forms/contact.php", sent), extra)
        checks.expect(is_thanks(thanks), f"{label}after the 303: {thanks.status}, no thank-you view")
        check_headers(checks, f"{label}thank-you view", thanks, https)
        again = v.get("/forms/contact.php", extra)
        checks.expect(again.token and not site.PageReader(again.body).listing,
                      f"{label}the thank-you view shows a second time")


# --- where the kept submissions are, and who can reach them -----------------------------------

def case_data_outside(checks, server, docroot):
    v = web.Visitor(server.port)
    _, sent = send(v, "/forms/contact.php", fields(b"outside", b"kept-secret"))
    checks.expect(sent.status == 303, f"submission: {sent.status} {sent.body[:200]!r}")
    data = os.path.join(os.path.dirname(docroot), "tarvel-data")
    found = glob.glob(os.path.join(data, "*.sqlite"))
    if checks.expect(len(found) == 1, f"{data} holds the SQLite files {found}"):
        table, rows = kept_rows(found[0])
        checks.expect([r["name"] for r in rows] == ["outside"], f"{table} holds {rows}")
        checks.expect(rows and rows[0]["password"] != "kept-secret" and password_verifies("kept-secret", rows[0]["password"]),
                      f"the password is kept as {rows[0]['password'] if rows else None!r}")
    inside = files_below(docroot, lambda f: f.endswith(".sqlite") or os.path.basename(f) == "tarvel-data")
    checks.expect(not inside, f"the data is inside the document root: {inside}")

    names = {os.path.basename(f) for f in found + inside if f.endswith(".sqlite")} | {"contact.sqlite"}
    urls = ["/tarvel-data/", "/forms/tarvel-data/", "/%74arvel-data/"]
    for name in sorted(names):
        urls += [f"/tarvel-data/{name}", f"/forms/tarvel-data/{name}", f"/../tarvel-data/{name}",
                 f"/forms/../../tarvel-data/{name}", f"/%2e%2e/tarvel-data/{name}", f"/%2E%2E%2Ftarvel-data%2F{name}",
                 f"/forms/%2e%2e/%2e%2e/tarvel-data/{name}", f"/..%2ftarvel-data/{name}", f"/tarvel%2Ddata/{name}",
                 f"/forms/contact.php/../../tarvel-data/{name}"]
    for url in urls:
        reply = web.Visitor(server.port).get(url)
        # 400: the server itself refuses a path that climbs above its root.
        leaked = b"SQLite format 3" in reply.body or any(n.encode() in reply.body for n in names)
        checks.expect(reply.status in (400, 403, 404) and not leaked,
                      f"GET {url}: {reply.status}, {len(reply.body)} bytes{', the data' if leaked else ''}")


def case_folder_setting(checks, server, tarvel_gen, root, docroot):
    """submissionsFolder: inside the document root (by its name or only by its real path)
    refused with a 503 and a logged reason, creating nothing; outside it, used."""
    forms = os.path.join(docroot, "forms")
    kept = os.path.join(docroot, "kept")  # reached through a link from outside
    os.mkdir(kept)
    web.give_to_workers(kept)
    alias = os.path.join(os.path.dirname(docroot), "alias")
    os.symlink(docroot, alias)
    before = set(files_below(docroot, lambda f: True))
    elsewhere = os.path.join(root, "elsewhere")
    os.mkdir(elsewhere)
    web.give_to_workers(elsewhere)
    for name, folder, allowed in [("inside", os.path.join(docroot, "private"), False),
                                  ("aliased", os.path.join(alias, "kept"), False),
                                  ("elsewhere", elsewhere, True)]:
        page = generate(checks, tarvel_gen, forms, name, dict(KEEP, submissionsFolder=folder), name.title())
        if page is None:
            continue
        logged = server.log_mark()
        _, sent = send(web.Visitor(server.port), f"/forms/{name}.php", fields(name.encode()))
        if allowed:
            checks.expect(sent.status == 303 and glob.glob(os.path.join(folder, "*.sqlite")),
                          f"{name}: {sent.status}, in {folder}: {os.listdir(folder)}")
            continue
        checks.expect(sent.status == 503 and NOT_SAVED in sent.body, f"{name}: {sent.status} {sent.body[:200]!r}")
        def says_why(text, folder=folder):
            return folder in text or os.path.realpath(folder) in text or "document root" in text.lower()
        reason = server.log_since(logged, says_why)
        checks.expect(says_why(reason), f"{name}: the log does not say why: {reason[-400:]!r}")
    # The pages and the files for the author's own code beside them are the generator's.
    made = set(files_below(docroot, lambda f: True)) - before - {os.path.join(forms, n + suffix)
                                                                  for n in ("inside", "aliased", "elsewhere")
                                                                  for suffix in (".php", ".custom.php")}
    checks.expect(not made, f"something was made inside the document root: {sorted(made)}")


# --- sessions --------------------------------------------------------------------------------

def case_two_pages(checks, server):
    v = web.Visitor(server.port)
    for order in (("a", "b"), ("b", "a")):
        forms = {name: v.get(f"/forms/{name}.php") for name in order}
        for name in order:
            sent = v.post(f"/forms/{name}.php", urlencode(dict(fields(f"{name} first {order[0]}".encode()),
                                                                tarvel_token=forms[name].token or b"")))
            checks.expect(sent.status == 303, f"{'/'.join(order)}: {name}.php answered {sent.status}")
            if sent.status == 303:
                checks.expect(is_thanks(v.get(target(f"/forms/{name}.php", sent))), f"{name}.php: no thank-you view")


def case_path_after_name(checks, server):
    v = web.Visitor(server.port)
    form, sent = send(v, "/forms/contact.php/extra", fields(b"path info"))
    checks.expect(form.status == 200 and form.token, f"GET /forms/contact.php/extra: {form.status}")
    checks.expect(sent.status == 303 and target("/forms/contact.php/extra", sent) == "/forms/contact.php",
                  f"POST /forms/contact.php/extra: {sent.status} to {sent.header('location')!r}")


def case_planted_id(checks, server, where):
    planted = "plantedbythevisitor0123456789ab"
    v = web.Visitor(server.port)
    v.cookies["PHPSESSID"] = planted
    reply = v.get("/forms/contact.php")
    ids = [web.cookie_attributes(c)[1] for c in reply.all("set-cookie")]
    checks.expect(ids and planted not in ids, f"{where}: the planted id is kept (cookies {reply.all('set-cookie')})")
    check_headers(checks, f"{where}, planted id", reply, cookie_needed=True)


def case_auto_start(checks, server):
    reply = web.Visitor(server.port).get("/forms/contact.php")
    checks.expect(reply.status == 200, f"auto_start GET: {reply.status}")
    check_headers(checks, "auto_start GET", reply, cookie_needed=True)
    case_planted_id(checks, server, "auto_start")


def case_broken_session(checks, server):
    for method in ("GET", "POST"):
        logged = server.log_mark()
        v = web.Visitor(server.port)
        reply = v.get("/forms/contact.php") if method == "GET" else \
            v.post("/forms/contact.php", urlencode(dict(fields(b"x"), tarvel_token=b"1" * 64)))
        checks.expect(reply.status == 503 and CANNOT_USE in reply.body, f"{method}: {reply.status} {reply.body[:300]!r}")
        diagnostics = [reply.body[h.start():h.start() + 150] for h in DIAGNOSTIC.finditer(reply.body)]
        checks.expect(not diagnostics, f"{method}: a PHP diagnostic in the page: {diagnostics[:2]}")
        check_headers(checks, f"unwritable session folder, {method}", reply)
        reason = server.log_since(logged, lambda text: "session" in text.lower())
        checks.expect("session" in reason.lower(), f"{method}: the log does not name the cause: {reason[-300:]!r}")


def case_too_large(checks, server):
    v = web.Visitor(server.port)
    _, sent = send(v, "/forms/contact.php", fields(b"x" * (2 << 20)))
    checks.expect(sent.status == 413 and TOO_LARGE in sent.body and sent.token,
                  f"2 MB post: {sent.status} {sent.body[:300]!r}")


def case_forwarded_https(checks, server):
    """Behind a TLS-terminating proxy: X-Forwarded-Proto turns HTTPS on (nginx's map,
    Apache's SetEnvIf, as README shows them)."""
    case_headers(checks, server, https=True, extra={"X-Forwarded-Proto": "https"})


# --- a server's run -------------------------------------------------------------------------

def start(kind, docroot, php_ini, env=None, https=False, **options):
    if kind == "apache":
        return web.apache(docroot, php_ini, env, https=https, **options)
    return web.nginx_php(docroot, php_ini, env, **options)


def test_server(kind, tarvel_gen):
    absent = web.missing(kind)
    if absent:
        print(f"not installed: {absent}")
        return TOOL_MISSING
    checks = Checks()
    started = time.monotonic()
    root, docroot, sessions = web.site_folders(f"tarvel-{kind}-")
    try:
        forms = os.path.join(docroot, "forms")
        os.mkdir(forms)
        web.give_to_workers(forms, 0o755)
        for name in ("contact", "a", "b"):
            generate(checks, tarvel_gen, forms, name, KEEP, {"contact": "Contact"}.get(name, "Page " + name.upper()))
        php_ini = {"session.save_path": sessions, "session.cache_limiter": "public", "post_max_size": "1M",
                   "display_errors": False, "log_errors": True, "error_reporting": "-1"}
        print(f"{kind}, the site's own settings:", flush=True)
        with start(kind, docroot, php_ini, https=True) as server:
            checks.case("data outside the document root", case_data_outside, server, docroot)
            checks.case("headers and session renewal", case_headers, server)
            if kind == "apache":
                checks.case("headers under HTTPS", case_headers, server, True, server.https_port)
            checks.case("HTTPS from a proxy", case_forwarded_https, server)
            checks.case("planted session id", case_planted_id, server, "planted")
            checks.case("two pages in one session", case_two_pages, server)
            checks.case("a path after the page's name", case_path_after_name, server)
            checks.case("a post beyond post_max_size", case_too_large, server)
            checks.case("submissionsFolder", case_folder_setting, server, tarvel_gen, root, docroot)

        locked = os.path.join(root, "locked")
        os.mkdir(locked, 0o555)
        print(f"{kind}, an unwritable session folder with every diagnostic displayed:", flush=True)
        with start(kind, docroot, dict(php_ini, **{"session.save_path": locked, "display_errors": True,
                                                   "display_startup_errors": True})) as server:
            checks.case("a session that cannot start", case_broken_session, server)
        print(f"{kind}, session.auto_start=1:", flush=True)
        with start(kind, docroot, dict(php_ini, **{"session.auto_start": True})) as server:
            checks.case("session.auto_start", case_auto_start, server)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return checks.report(f"{kind}: {time.monotonic() - started:.1f} s")


# --- many visitors --------------------------------------------------------------------------

def visit_and_send(port, number, path="/contact.php"):
    """One visitor's submission number: shown, sent, its thank-you view fetched; the problem or None."""
    v = web.Visitor(port)
    form, sent = send(v, path, fields(f"visitor {number}".encode(), f"pw-{number}".encode()))
    if form.status != 200 or not form.token:
        return f"visitor {number}: the form answered {form.status}"
    if sent.status != 303:
        return f"visitor {number}: the submission answered {sent.status} {sent.body[:200]!r}"
    thanks = v.get(target(path, sent))
    if not is_thanks(thanks):
        return f"visitor {number}: the thank-you view answered {thanks.status}"
    return None


def run_visitors(port, submissions, clients):
    """(problems, seconds) of `submissions` visitors, `clients` at a time."""
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=clients) as pool:
        problems = [p for p in pool.map(lambda n: visit_and_send(port, n), range(submissions)) if p]
    return problems, time.monotonic() - started


def pg_kept(port, password):
    """(name, password) of every row of the one tarvel_ table on the PostgreSQL server."""
    tables = databases.psql_json(port, password,
                                 "SELECT coalesce(json_agg(table_name), '[]') FROM information_schema.tables"
                                 " WHERE table_schema = current_schema() AND table_name LIKE 'tarvel\\_%'")
    if len(tables) != 1:
        raise AssertionError(f"the database holds the tables {tables}")
    rows = databases.psql_json(port, password, "SELECT coalesce(json_agg(json_build_array(name, password)), '[]')"
                                               f' FROM "{tables[0]}"')
    return [tuple(r) for r in rows]


def check_kept(checks, where, rows, submissions):
    names = [name for name, _ in rows]
    expected = {f"visitor {i}" for i in range(submissions)}
    checks.expect(len(names) == submissions and set(names) == expected,
                  f"{where}: {len(names)} rows, {len(set(names))} distinct, missing {sorted(expected - set(names))[:5]}")
    for name, digest in sorted(rows)[:3]:
        number = name.split()[-1]
        checks.expect(password_verifies(f"pw-{number}", digest), f"{where}: {name}'s password is kept as {digest!r}")


def check_quiet(checks, where, server):
    """Nothing but the servers' own notices in their logs."""
    noise = [line for line in server.log_text().splitlines()
             if "PHP" in line or "[error]" in line or "[crit]" in line or "WARNING" in line]
    checks.expect(not noise, f"{where}: the logs hold {noise[:3]}")


def test_load(tarvel_gen, submissions=2000, clients=16, children=8, backends=("sqlite", "pgsql")):
    absent = web.missing("nginx") or databases.missing("pgsql")
    if absent:
        print(f"not installed: {absent}")
        return TOOL_MISSING
    checks = Checks()
    figures = []
    for backend in backends:
        root, docroot, sessions = web.site_folders(f"tarvel-load-{backend}-")
        try:
            with contextlib.ExitStack() as stack:
                env, settings = {}, dict(KEEP)
                if backend == "pgsql":
                    password = "load-" + os.urandom(6).hex()
                    db_port = stack.enter_context(throwaway_postgres(password))
                    settings["submissionsDsn"] = databases.dsn("pgsql", db_port)
                    env = {"TARVEL_DB_USER": "tarvel", "TARVEL_DB_PASSWORD": password}
                site.generate(tarvel_gen, docroot, "contact", ELEMENTS, settings, form_name="Contact")
                server = stack.enter_context(web.nginx_php(docroot, {"session.save_path": sessions}, env,
                                                           children=children))
                problems, seconds = run_visitors(server.port, submissions, clients)
                checks.expect(not problems, f"{backend}: {len(problems)} visitors saw an error: {problems[:3]}")
                if backend == "sqlite":
                    found = glob.glob(os.path.join(os.path.dirname(docroot), "tarvel-data", "*.sqlite"))
                    rows = [(r["name"], r["password"]) for r in kept_rows(found[0])[1]] if len(found) == 1 else []
                    checks.expect(len(found) == 1, f"sqlite: the SQLite files {found}")
                else:
                    rows = pg_kept(db_port, password)
                check_kept(checks, backend, rows, submissions)
                check_quiet(checks, backend, server)
                figures.append(f"{backend} {seconds:.1f} s ({submissions / seconds:.0f}/s)")
                print(f"  {backend}: {submissions} submissions in {seconds:.1f} s, {len(problems)} errors", flush=True)
        finally:
            shutil.rmtree(root, ignore_errors=True)
    return checks.report(f"{submissions} submissions from {clients} clients on {children} php-fpm workers: "
                         + ", ".join(figures))


def test_scaleout(tarvel_gen, submissions=1000, clients=16, children=4):
    absent = web.missing("nginx") or databases.missing("pgsql")
    if absent:
        print(f"not installed: {absent}")
        return TOOL_MISSING
    checks = Checks()
    password = "scale-" + os.urandom(6).hex()
    root, docroot, sessions = web.site_folders("tarvel-scaleout-")
    try:
        with throwaway_postgres(password) as db_port:
            site.generate(tarvel_gen, docroot, "contact", ELEMENTS,
                          dict(KEEP, submissionsDsn=databases.dsn("pgsql", db_port)),
                          form_name="Contact")
            env = {"TARVEL_DB_USER": "tarvel", "TARVEL_DB_PASSWORD": password}
            with web.nginx_php(docroot, {"session.save_path": sessions}, env, masters=2, children=children) as server:
                problems, seconds = run_visitors(server.port, submissions, clients)
                served = []
                for log in server.access_logs:
                    with open(log, errors="replace") as read:
                        served.append(sum(1 for line in read if "/contact.php" in line))
                check_quiet(checks, "scale-out", server)
            checks.expect(not problems, f"{len(problems)} visitors saw an error: {problems[:3]}")
            check_kept(checks, "scale-out", pg_kept(db_port, password), submissions)
            # Round robin: each master serves about half of the 3 requests of every visitor.
            checks.expect(all(count >= submissions * 3 // 4 for count in served),
                          f"requests served by the two masters: {served}")
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return checks.report(f"{submissions} submissions through 2 php-fpm masters of {children} workers "
                         f"in {seconds:.1f} s, requests served {served}")


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("apache", "nginx", "load", "scaleout"):
        sys.exit(__doc__)
    mode, tarvel_gen = sys.argv[1:]
    if not shutil.which("php"):
        print("php is not installed")
        return TOOL_MISSING
    if mode in ("apache", "nginx"):
        return test_server(mode, tarvel_gen)
    return {"load": test_load, "scaleout": test_scaleout}[mode](tarvel_gen)


if __name__ == "__main__":
    sys.exit(main())
