#!/usr/bin/python3
"""Accepted submissions kept by generated modern pages (tarvel_store_submission of the
companion script), on real PHP.

usage: storage_test.py sqlite|concurrency|pgsql|mysql TARVEL_GEN

sqlite       php-cgi with the default SQLite file: every column type, passwords hashed,
             hostile values byte for byte, refused submissions (checks, token, honeypot)
             store nothing, a failure that leaves nothing behind and gives the form back,
             an older table that gains a column, no PHP diagnostic.
concurrency  php -S with 8 workers on 127.0.0.1 and 16 clients posting 2,000 submissions:
             exactly 2,000 rows, each once, and no visitor sees an error.
pgsql        the same checks against a throwaway PostgreSQL cluster that the test makes
             (initdb), starts on a loopback port and stops again; the page's credentials
             come from the environment.
mysql        the same against a throwaway MariaDB server (mariadb-install-db).
"""

import concurrent.futures
import contextlib
import http.client
import os
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modernsite as site  # noqa: E402
import phpmodel as m  # noqa: E402
from phptools import TOOL_MISSING, Checks, free_port, password_verifies  # noqa: E402
import databases  # noqa: E402
from databases import wait_for_port, group_alive, throwaway_postgres, throwaway_mariadb  # noqa: E402

NOT_SAVED = b"Your submission could not be saved. Please try again."

HOSTILE = [
    b"'; DROP TABLE tarvel_contact; --", b"\" OR 1=1 --", b"Robert'); DELETE FROM x;--", b"\\'\\\"\\\\",
    b"<script>alert(1)</script>", "Jan Novák 例え 🙂".encode(), b"$x {$y} ?1 :name", b"line\r\nbreak\ttab",
    b"x" * 1000, b"",  # the longest a text line takes
]
# name text, age integer, price real, agree boolean, password hashed, note text
ELEMENTS = [
    m.Element("NAME", "Name", m.KIND_TEXT, m.TYPE_STRING, "", False),
    m.Element("AGE", "Age", m.KIND_TEXT, m.TYPE_INTEGER, "", True),
    m.Element("PRICE", "Price", m.KIND_TEXT, m.TYPE_FLOAT, "", True),
    m.Element("AGREE", "Agree", m.KIND_CHECKBOX, m.TYPE_BOOLEAN, "", False),
    m.Element("PASSWORD", "Password", m.KIND_PASSWORD, m.TYPE_STRING, "", True),
    m.Element("NOTE", "Note", m.KIND_TEXTAREA, m.TYPE_STRING, "", False),
]
PHONE = m.Element("PHONE", "Phone", m.KIND_TEXT, m.TYPE_STRING, "", False)
CITY = m.Element("CITY", "City", m.KIND_TEXT, m.TYPE_STRING, "", False)


def make_site(tarvel_gen, root, name, elements, dsn=""):
    """A generated modern page that keeps its submissions, in ROOT/NAME/www; its path."""
    folder = os.path.join(root, name, "www")
    os.makedirs(folder, exist_ok=True)
    sessions = os.path.join(root, name, "sessions")
    os.makedirs(sessions, exist_ok=True)
    return site.generate(tarvel_gen, folder, "page", elements, {"keepSubmissions": True, "submissionsDsn": dsn},
                         form_name="contact")


def visitor(php_cgi, page, env=None):
    return site.Visitor(php_cgi, os.path.join(os.path.dirname(os.path.dirname(page)), "sessions"), env=env)


def post(php_cgi, page, fields, env=None, token=True):
    """A visitor's first display and submission: (response, what went to the error log).
    Fails on any PHP diagnostic."""
    v = visitor(php_cgi, page, env)
    first = v.get(page)
    response = v.post(page, fields, token=token)
    for r in (first, response):
        if r.diagnostics() or site.DIAGNOSTIC.search(r.stderr):
            raise AssertionError(f"PHP diagnostic: {r.body[:300]!r} {r.stderr[:300]!r}")
    return response, response.stderr.decode(errors="replace")


def saved(response):
    """The page kept the submission and redirects to its thank-you view."""
    return response.status == 303 and NOT_SAVED not in response.body


def submission(i, name):
    password = f"secret-{i}-'\"".encode()
    fields = {"NAME": name, "AGE": str(i - 3).encode(), "PRICE": f"{i}.25".encode(),
              "PASSWORD_A": password, "PASSWORD_B": password, "NOTE": f"note {i}".encode()}
    if i % 2:
        fields["AGREE"] = b"true"
    return fields


def check_rows(checks, rows, submitted, where):
    """rows: dicts of the stored columns in id order; submitted: the fields posted, in order."""
    checks.expect(len(rows) == len(submitted), f"{where}: {len(rows)} rows for {len(submitted)} submissions")
    for i, (row, fields) in enumerate(zip(rows, submitted), 1):
        checks.expect(row["tarvel_id"] == i, f"{where}: row {i} has id {row['tarvel_id']}")
        checks.expect(re.fullmatch(r"\d{4}-\d\d-\d\d[ T]\d\d:\d\d:\d\d", str(row["tarvel_submitted_at"])) is not None,
                      f"{where}: row {i} time {row['tarvel_submitted_at']!r}")
        name = row["name"].encode() if isinstance(row["name"], str) else row["name"]
        checks.expect(name == fields["NAME"], f"{where}: row {i} name {name[:60]!r} is not {fields['NAME'][:60]!r}")
        checks.expect(row["age"] == int(fields["AGE"]) and type(row["age"]) is int, f"{where}: row {i} age {row['age']!r}")
        checks.expect(row["price"] == float(fields["PRICE"]) and type(row["price"]) is float,
                      f"{where}: row {i} price {row['price']!r}")
        checks.expect(bool(row["agree"]) == ("AGREE" in fields) and row["agree"] in (0, 1),
                      f"{where}: row {i} agree {row['agree']!r}")
        password = fields["PASSWORD_A"].decode()
        checks.expect(row["password"] != password and password_verifies(password, row["password"]),
                      f"{where}: row {i} password {row['password']!r} is not a hash of {password!r}")


def sqlite_rows(path):
    with contextlib.closing(sqlite3.connect(path)) as db:
        db.row_factory = sqlite3.Row
        db.text_factory = bytes
        rows = [dict(r) for r in db.execute("SELECT * FROM tarvel_contact ORDER BY tarvel_id")]
    for row in rows:
        for key, value in row.items():
            if isinstance(value, bytes) and key != "name":
                row[key] = value.decode()
    return rows


def test_sqlite(tarvel_gen):
    php_cgi = shutil.which("php-cgi")
    if not php_cgi:
        print("php-cgi is not installed")
        return TOOL_MISSING
    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="tarvel-storage-") as root:
        page = make_site(tarvel_gen, root, "site", ELEMENTS)
        data = os.path.join(root, "site", "tarvel-data")
        database = os.path.join(data, "contact.sqlite")

        # Refused submissions: a failed check, no token, a wrong token, a filled honeypot.
        wrong = dict(submission(1, b"refused"), PASSWORD_B=b"other")
        for name, fields, token in [("failed check", wrong, True), ("no token", submission(1, b"x"), False),
                                    ("wrong token", submission(1, b"x"), b"0" * 64),
                                    ("honeypot", dict(submission(1, b"x"), website=b"http://spam"), True)]:
            response, _ = post(php_cgi, page, fields, token=token)
            checks.expect(not saved(response), f"{name}: the page accepted it")
        checks.expect(not os.path.exists(database), "a refused submission made the database")

        submitted = [submission(i, name) for i, name in enumerate(HOSTILE, 1)]
        for fields in submitted:
            response, logged = post(php_cgi, page, fields)
            checks.expect(saved(response), f"submission {fields['NAME'][:40]!r}: {response.status} {logged}")
        checks.expect(os.stat(data).st_mode & 0o777 == 0o700, f"{data} has mode {os.stat(data).st_mode & 0o777:o}")
        with contextlib.closing(sqlite3.connect(database)) as db:
            checks.expect(db.execute("PRAGMA journal_mode").fetchone()[0] == "wal", "the database is not in WAL mode")
            types = {r[1]: r[2] for r in db.execute("PRAGMA table_info(tarvel_contact)")}
            checks.expect(types == {"tarvel_id": "INTEGER", "tarvel_submitted_at": "TEXT", "name": "TEXT",
                                    "age": "INTEGER", "price": "REAL", "agree": "BOOLEAN", "password": "TEXT",
                                    "note": "TEXT"}, f"column types {types}")
        check_rows(checks, sqlite_rows(database), submitted, "sqlite")

        # Text that no text column holds as it is: an invalid UTF-8 byte and a NUL.
        response, _ = post(php_cgi, page, submission(99, b"bad \xc3\x28 byte\x00end"))
        checks.expect(saved(response), f"invalid UTF-8: {response.status}")
        last = sqlite_rows(database)[-1]["name"]
        checks.expect(last == "bad \ufffd( byte\ufffdend".encode(), f"invalid UTF-8 stored as {last!r}")

        # A newer form: a tag more. The old rows stay and read NULL in the new column.
        make_site(tarvel_gen, root, "site", ELEMENTS + [PHONE])
        response, _ = post(php_cgi, page, dict(submission(100, b"newer"), PHONE=b"+420 777"))
        checks.expect(saved(response), f"newer form: {response.status}")
        rows = sqlite_rows(database)
        checks.expect(len(rows) == len(HOSTILE) + 2, f"after the new column: {len(rows)} rows")
        checks.expect([r["phone"] for r in rows] == [None] * (len(HOSTILE) + 1) + ["+420 777"],
                      f"phone column {[r['phone'] for r in rows][-3:]}")

        # A row the database refuses after the table was changed: neither the row nor the
        # column added for it stays, and the visitor gets the form back as typed.
        with contextlib.closing(sqlite3.connect(database)) as db:
            db.execute("CREATE TRIGGER refuse BEFORE INSERT ON tarvel_contact WHEN NEW.name = 'refuse me'"
                       " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
            db.commit()
        make_site(tarvel_gen, root, "site", ELEMENTS + [PHONE, CITY])
        response, logged = post(php_cgi, page, dict(submission(101, b"refuse me"), PHONE=b"1", CITY=b"Brno"))
        checks.expect(response.status == 503 and NOT_SAVED in response.body and b"refused by the test"
                      not in response.body, f"refused row: {response.status} {response.body[:200]!r}")
        shown = site.PageReader(response.body)
        checks.expect([i.get("value") for i in shown.input_named("CITY")] == ["Brno"]
                      and [i.get("value") for i in shown.input_named("NAME")] == ["refuse me"],
                      "refused row: the form does not come back as typed")
        checks.expect("refused by the test" in logged, f"refused row: error log holds {logged!r}")
        rows = sqlite_rows(database)
        checks.expect(len(rows) == len(HOSTILE) + 2 and "city" not in rows[0], "refused row: something stayed")

        # No folder for the data: the visitor sees the message, the log the reason.
        blocked = make_site(tarvel_gen, root, "blocked", ELEMENTS)
        open(os.path.join(root, "blocked", "tarvel-data"), "w").close()  # a file where the folder goes
        response, logged = post(php_cgi, blocked, submission(1, b"x"))
        checks.expect(NOT_SAVED in response.body and "tarvel-data" in logged,
                      f"blocked folder: {response.body[:200]!r} {logged!r}")

    return checks.report("sqlite storage")


def test_concurrency(tarvel_gen, clients=16, submissions=2000):
    php = shutil.which("php")
    if not php:
        print("php is not installed")
        return TOOL_MISSING
    checks = Checks()
    elements = [m.Element("NAME", "Name", m.KIND_TEXT, m.TYPE_STRING, "", True),
                m.Element("AGE", "Age", m.KIND_TEXT, m.TYPE_INTEGER, "", True),
                m.Element("AGREE", "Agree", m.KIND_CHECKBOX, m.TYPE_BOOLEAN, "", True),
                # A password is hashed with bcrypt: the costly step must not hold the write lock.
                m.Element("PASSWORD", "Password", m.KIND_PASSWORD, m.TYPE_STRING, "", True)]
    token_pattern = re.compile(rb'name="' + site.TOKEN_FIELD.encode() + rb'" value="([0-9a-f]+)"')
    with tempfile.TemporaryDirectory(prefix="tarvel-storage-load-") as root:
        page = make_site(tarvel_gen, root, "site", elements)
        port = free_port()
        log = os.path.join(root, "server.log")
        server = subprocess.Popen([php, "-d", "error_reporting=-1", "-d", "display_errors=1", "-d", "log_errors=1",
                                   "-d", "error_log=" + log, "-d", "session.save_path=" + os.path.join(root, "site",
                                                                                                        "sessions"),
                                   "-S", f"127.0.0.1:{port}", "-t", os.path.dirname(page)],
                                  env=dict(os.environ, PHP_CLI_SERVER_WORKERS="8"),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  # its own process group, so that its workers end with it
                                  start_new_session=True)

        def request(method, cookie, body=None):
            connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
            headers = {"Cookie": cookie} if cookie else {}
            if body is not None:
                headers["Content-Type"] = "application/x-www-form-urlencoded"
            connection.request(method, "/page.php", body, headers)
            response = connection.getresponse()
            content = response.read()
            connection.close()  # php -S closes after each response
            return response.status, response.getheader("Set-Cookie"), content

        def client(number):
            errors, cookie = [], ""
            for i in range(number, submissions, clients):
                # The form with this visitor's token (the view after a submission thanks first).
                token = None
                for _ in range(3):
                    status, set_cookie, content = request("GET", cookie)
                    cookie = set_cookie.split(";")[0] if set_cookie else cookie
                    token = token_pattern.search(content)
                    if token:
                        break
                if not token:
                    errors.append(f"visitor {i}: no form")
                    continue
                body = site.urlencode({"NAME": f"visitor {i}".encode(), "AGE": str(i).encode(), "AGREE": b"true",
                                       "PASSWORD_A": b"pw", "PASSWORD_B": b"pw", site.TOKEN_FIELD: token.group(1)})
                status, _, content = request("POST", cookie, body)
                if status != 303 or NOT_SAVED in content:
                    errors.append(f"visitor {i}: {status} {content[:200]!r}")
            return errors

        try:
            wait_for_port(port, server)
            started = time.monotonic()
            with concurrent.futures.ThreadPoolExecutor(max_workers=clients) as pool:
                errors = [e for found in pool.map(client, range(clients)) for e in found]
            seconds = time.monotonic() - started
        finally:
            # The workers outlive a parent that is ended alone: end the whole group.
            with contextlib.suppress(ProcessLookupError):
                os.killpg(server.pid, signal.SIGTERM)
            server.wait(10)
        checks.expect(not group_alive(server.pid), "server workers were left running")
        logged = ""
        with contextlib.suppress(FileNotFoundError), open(log, errors="replace") as read:
            logged = read.read()
        checks.expect(logged == "", "the server logged: " + logged[:500])
        with contextlib.closing(sqlite3.connect(os.path.join(root, "site", "tarvel-data", "contact.sqlite"))) as db:
            names = [r[0] for r in db.execute("SELECT name FROM tarvel_contact")]
        checks.expect(not errors, f"{len(errors)} visitors saw an error, the first: {errors[:3]}")
        checks.expect(len(names) == submissions, f"{len(names)} rows for {submissions} submissions")
        checks.expect(sorted(names) == sorted(f"visitor {i}" for i in range(submissions)),
                      "rows lost or doubled: " + str(sorted(set(f"visitor {i}" for i in range(submissions))
                                                          ^ set(names))[:5]))
    return checks.report(f"{submissions} submissions from {clients} clients on 8 workers: {len(names)} rows, "
                         f"{len(errors)} visitor errors, {seconds:.1f} s")


def pg_rows(port, password):
    rows = databases.psql_json(port, password,
                               "SELECT coalesce(json_agg(t ORDER BY tarvel_id), '[]') FROM tarvel_contact t")
    for row in rows:
        row["name"] = row["name"].encode()
        row["agree"] = int(row["agree"]) if isinstance(row["agree"], bool) else row["agree"]
    return rows


def pg_column_types(port, password):
    return databases.psql_json(port, password,
                               "SELECT json_object_agg(column_name, data_type) FROM information_schema.columns"
                               " WHERE table_name = 'tarvel_contact'")


def php_read_back(dsn, password):
    """(rows, column types) of tarvel_contact through PHP's PDO."""
    rows, types = databases.pdo_read_back(dsn, password, "tarvel_contact")
    for row in rows:
        row["name"] = row["name"].encode()
    return rows, types


def test_server(tarvel_gen, kind):
    """The checks of a database server: pgsql or mysql (MariaDB)."""
    php_cgi = shutil.which("php-cgi")
    absent = "php-cgi" if not php_cgi else databases.missing(kind)
    if absent:
        print(absent, "is not installed")
        return TOOL_MISSING
    checks = Checks()
    password = "db-secret-" + os.urandom(4).hex()
    started = time.monotonic()
    server = throwaway_postgres(password) if kind == "pgsql" else throwaway_mariadb(password)
    with server as port, tempfile.TemporaryDirectory(prefix=f"tarvel-storage-{kind}-") as root:
        dsn = databases.dsn(kind, port)
        if kind == "pgsql":
            read_rows = lambda: pg_rows(port, password)  # noqa: E731
            read_types = lambda: pg_column_types(port, password)  # noqa: E731
            expected_types = {"tarvel_id": "bigint", "tarvel_submitted_at": "timestamp without time zone",
                              "name": "text", "age": "bigint", "price": "double precision", "agree": "boolean",
                              "password": "text", "note": "text"}
        else:
            read_rows = lambda: php_read_back(dsn, password)[0]  # noqa: E731
            read_types = lambda: php_read_back(dsn, password)[1]  # noqa: E731
            expected_types = {"tarvel_id": "bigint", "tarvel_submitted_at": "datetime", "name": "longtext",
                              "age": "bigint", "price": "double", "agree": "tinyint", "password": "longtext",
                              "note": "longtext"}
        server_ready = time.monotonic()
        credentials = {"TARVEL_DB_USER": "tarvel", "TARVEL_DB_PASSWORD": password}
        page = make_site(tarvel_gen, root, "site", ELEMENTS, dsn)
        with open(page, encoding="utf-8") as read:
            checks.expect(password not in read.read(), "the password is in the page")

        # Without the credentials in the environment the server refuses, and nothing leaks.
        response, logged = post(php_cgi, page, submission(1, b"no credentials"))
        checks.expect(NOT_SAVED in response.body and "tarvel" in logged and password.encode() not in response.body,
                      f"without credentials: {response.body[:200]!r} {logged!r}")
        wrong = dict(submission(1, b"refused"), PASSWORD_B=b"other")
        response, _ = post(php_cgi, page, wrong, credentials)
        checks.expect(not saved(response), "a refused submission was accepted")

        submitted = [submission(i, name) for i, name in enumerate(HOSTILE, 1)]
        for fields in submitted:
            response, logged = post(php_cgi, page, fields, credentials)
            checks.expect(saved(response), f"submission {fields['NAME'][:40]!r}: {response.status} {logged}")
        types = read_types()
        checks.expect(types == expected_types, f"column types {types}")
        check_rows(checks, read_rows(), submitted, kind)

        response, _ = post(php_cgi, page, submission(99, b"bad \xc3\x28 byte\x00end"), credentials)
        checks.expect(saved(response), f"invalid UTF-8: {response.status}")
        checks.expect(read_rows()[-1]["name"] == "bad \ufffd( byte\ufffdend".encode(),
                      "invalid UTF-8 not stored as U+FFFD")

        make_site(tarvel_gen, root, "site", ELEMENTS + [PHONE], dsn)
        response, _ = post(php_cgi, page, dict(submission(100, b"newer"), PHONE=b"+420 777"), credentials)
        checks.expect(saved(response), f"newer form: {response.status}")
        rows = read_rows()
        checks.expect([r["phone"] for r in rows] == [None] * (len(HOSTILE) + 1) + ["+420 777"],
                      f"after the new column: {len(rows)} rows, phone {[r['phone'] for r in rows][-3:]}")

        # Parallel first submissions to a new form's table: it is made once, each row kept.
        fresh = site.generate(tarvel_gen, os.path.dirname(page), "fresh", ELEMENTS[:3],
                              {"keepSubmissions": True, "submissionsDsn": dsn}, form_name="Parallel")
        with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
            results = list(pool.map(lambda i: saved(post(php_cgi, fresh, {"NAME": b"p%d" % i, "AGE": b"%d" % i,
                                                                          "PRICE": b"1"}, credentials)[0]),
                                    range(16)))
        checks.expect(results == [True] * 16, f"parallel first submissions: {results}")
        checks_done = time.monotonic()
    return checks.report(f"{kind} storage: server ready in {server_ready - started:.1f} s, checks "
                         f"{checks_done - server_ready:.1f} s, {time.monotonic() - started:.1f} s in all")


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("sqlite", "concurrency", "pgsql", "mysql"):
        sys.exit(__doc__)
    mode, tarvel_gen = sys.argv[1:]
    if mode in ("pgsql", "mysql"):
        return test_server(tarvel_gen, mode)
    return {"sqlite": test_sqlite, "concurrency": test_concurrency}[mode](tarvel_gen)


if __name__ == "__main__":
    sys.exit(main())
