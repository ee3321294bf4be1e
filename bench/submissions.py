#!/usr/bin/python3
"""Kept submissions per second: a generated modern page against a hand-written PHP script
doing the same work, on the same nginx with php-fpm, in one run, interleaved.

usage: submissions.py TARVEL_GEN [--posts N] [--rounds R] [--clients C] [--children K] [--smoke]

Each submission is what a visitor does: GET the form (session cookie and token), POST it,
follow the 303 to the thank-you view. The hand-written script does what a careful developer
writes for the same form and no more: a session with strict mode and an HttpOnly,
SameSite=Lax cookie; a 64-hex token checked with hash_equals; an empty honeypot; the
required fields (and the two password inputs equal); one password_hash() and one prepared
INSERT into an SQLite file in WAL mode (busy_timeout 5 s, the table made beforehand); a new
session id and token after the submission; a 303 to itself and the thank-you view once; the
headers Cache-Control: no-store, nosniff and a Content-Security-Policy. Both run once with
a password field and once without, each configuration's posts split into rounds that
alternate which side goes first. The ratio is the Tarvel page's throughput over the
hand-written one's. --smoke runs a few hundred posts to show that the benchmark works; it
checks nothing of the figures, only that every post was kept.
"""

import argparse
import concurrent.futures
import contextlib
import glob
import os
import re
import shutil
import sqlite3
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "php"))
import modernsite as site  # noqa: E402
import phpmodel as m  # noqa: E402
import webservers as web  # noqa: E402
from phptools import TOOL_MISSING, urlencode  # noqa: E402

NAME = m.Element("NAME", "Name", m.KIND_TEXT, m.TYPE_STRING, "", True)
NOTE = m.Element("NOTE", "Note", m.KIND_TEXTAREA, m.TYPE_STRING, "", False)
PASSWORD = m.Element("PASSWORD", "Password", m.KIND_PASSWORD, m.TYPE_STRING, "", True)

HAND_WRITTEN = r"""<?php
// The same form written by hand: what a careful developer writes, and no more.
ini_set("session.use_strict_mode", "1");
session_set_cookie_params(array("lifetime" => 0, "path" => "/", "httponly" => true, "samesite" => "Lax",
    "secure" => !empty($_SERVER["HTTPS"]) && $_SERVER["HTTPS"] !== "off"));
session_start();
header("Cache-Control: no-store");
header("Content-Type: text/html; charset=utf-8");
header("X-Content-Type-Options: nosniff");
header("Content-Security-Policy: default-src 'none'; form-action 'self'; frame-ancestors 'none'");
if (!isset($_SESSION["token"])) {
    $_SESSION["token"] = bin2hex(random_bytes(32));
}
function field($name) { return isset($_POST[$name]) && is_string($_POST[$name]) ? $_POST[$name] : ""; }
function h($text) { return htmlspecialchars($text, ENT_QUOTES | ENT_SUBSTITUTE, "UTF-8"); }
$problem = "";
if ($_SERVER["REQUEST_METHOD"] === "POST") {
    if (!hash_equals($_SESSION["token"], field("token"))) {
        http_response_code(403);
        $problem = "This form has expired.";
    } elseif (field("website") !== "" || field("NAME") === ""
            || (WITH_PASSWORD && (field("PASSWORD_A") === "" || field("PASSWORD_A") !== field("PASSWORD_B")))) {
        http_response_code(400);
        $problem = "Check your entries.";
    } else {
        $db = new PDO("sqlite:" . dirname(realpath($_SERVER["DOCUMENT_ROOT"])) . "/hand-data/" . TABLE . ".sqlite",
            null, null, array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
        $db->exec("PRAGMA busy_timeout = 5000");
        $db->query("PRAGMA journal_mode = WAL")->closeCursor();
        $hash = WITH_PASSWORD ? password_hash(field("PASSWORD_A"), PASSWORD_DEFAULT) : null;
        $insert = $db->prepare("INSERT INTO " . TABLE . " (submitted_at, name, note, password) VALUES (?, ?, ?, ?)");
        $insert->execute(array(gmdate("Y-m-d H:i:s"), field("NAME"), field("NOTE"), $hash));
        $_SESSION["thanks"] = array(field("NAME"), field("NOTE"));
        $_SESSION["token"] = bin2hex(random_bytes(32));
        session_regenerate_id(true);
        header("Location: " . str_replace("%2F", "/", rawurlencode($_SERVER["SCRIPT_NAME"])), true, 303);
        exit;
    }
} elseif (isset($_SESSION["thanks"])) {
    list($name, $note) = $_SESSION["thanks"];
    unset($_SESSION["thanks"]);
    echo "<!DOCTYPE html>\n<html lang=\"en\"><title>Thank you</title><main><h1>Thank you</h1><dl><dt>Name</dt><dd>",
        h($name), "</dd><dt>Note</dt><dd>", h($note), "</dd></dl></main></html>\n";
    exit;
}
?><!DOCTYPE html>
<html lang="en"><title>Contact</title><main><h1>Contact</h1>
<?php if ($problem !== "") echo "<p>", h($problem), "</p>\n"; ?>
<form method="post" action="">
<input type="hidden" name="token" value="<?php echo h($_SESSION["token"]); ?>">
<label for="NAME">Name (required)</label><input id="NAME" name="NAME" value="<?php echo h(field("NAME")); ?>" required>
<label for="NOTE">Note</label><textarea id="NOTE" name="NOTE"><?php echo h(field("NOTE")); ?></textarea>
<?php if (WITH_PASSWORD): ?><label for="PASSWORD">Password (required)</label><input type="password" id="PASSWORD" name="PASSWORD_A" required>
<label for="PASSWORD-2">Password again</label><input type="password" id="PASSWORD-2" name="PASSWORD_B" required>
<?php endif; ?><input name="website" value="" tabindex="-1" autocomplete="off" hidden>
<button type="submit">Send</button></form></main></html>
"""


def hand_written(docroot, name, with_password):
    """Writes DOCROOT/NAME.php and its table in parent(DOCROOT)/hand-data/NAME.sqlite."""
    data = os.path.join(os.path.dirname(docroot), "hand-data")
    os.makedirs(data, exist_ok=True)
    web.give_to_workers(data)
    database = os.path.join(data, name + ".sqlite")
    with contextlib.closing(sqlite3.connect(database)) as db:
        db.execute("PRAGMA journal_mode = WAL")
        db.execute(f"CREATE TABLE {name} (id INTEGER PRIMARY KEY AUTOINCREMENT, submitted_at TEXT NOT NULL,"
                   " name TEXT, note TEXT, password TEXT)")
    for path in glob.glob(database + "*"):
        web.give_to_workers(path, 0o600)
    with open(os.path.join(docroot, name + ".php"), "w") as out:
        out.write(HAND_WRITTEN.replace("<?php\n", f"<?php\nconst WITH_PASSWORD = {'true' if with_password else 'false'};"
                                       f"\nconst TABLE = \"{name}\";\n", 1))
    return database


def one_client(job):
    """A client's share of a batch, run in a process of its own: the problems it met."""
    port, path, first, count, with_password, token_field = job
    problems = []
    for number in range(first, first + count):
        v = web.Visitor(port)
        form = v.get(path)
        token = form.token
        if token is None:  # the hand-written form's own token field
            found = re.search(rb'name="token" value="([0-9a-f]+)"', form.body)
            token = found.group(1) if found else b""
        values = {"NAME": f"visitor {number}".encode(), "NOTE": b"a note", "website": b"", token_field: token}
        if with_password:
            values.update(PASSWORD_A=f"pw-{number}".encode(), PASSWORD_B=f"pw-{number}".encode())
        sent = v.post(path, urlencode(values))
        if sent.status != 303:
            problems.append(f"{path} visitor {number}: {sent.status}")
            continue
        location = urllib.parse.urljoin("http://127.0.0.1" + path, sent.header("location") or "")
        thanks = v.get(urllib.parse.urlsplit(location).path)
        if thanks.status != 200 or b"<dd>" not in thanks.body:
            problems.append(f"{path} visitor {number}: thank-you view {thanks.status}")
    return problems


def batch(pool, port, path, first, posts, clients, with_password, token_field):
    """(seconds, problems) of `posts` submissions from `clients` parallel clients."""
    shares = [posts // clients + (1 if i < posts % clients else 0) for i in range(clients)]
    jobs, start = [], first
    for share in shares:
        jobs.append((port, path, start, share, with_password, token_field))
        start += share
    started = time.monotonic()
    problems = [p for found in pool.map(one_client, jobs) for p in found]
    return time.monotonic() - started, problems


def kept(database, table=None):
    """(distinct names, whether there is a password column) of the file's table, by
    default its one tarvel_ table."""
    with contextlib.closing(sqlite3.connect(database)) as db:
        if table is None:
            table = db.execute("SELECT name FROM sqlite_master WHERE type = 'table'"
                               " AND name LIKE 'tarvel\\_%' ESCAPE '\\'").fetchone()[0]
        columns = {r[1] for r in db.execute(f'PRAGMA table_info("{table}")')}
        return db.execute(f'SELECT count(DISTINCT name) FROM "{table}"').fetchone()[0], "password" in columns


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("tarvel_gen")
    parser.add_argument("--posts", type=int, default=1000, help="submissions per page and configuration")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--clients", type=int, default=8)
    parser.add_argument("--children", type=int, default=8, help="php-fpm workers")
    parser.add_argument("--smoke", action="store_true", help="a few hundred posts: that it runs")
    options = parser.parse_args()
    if options.smoke:
        options.posts, options.rounds, options.clients = 100, 2, 4
    absent = web.missing("nginx")
    if absent or not shutil.which("php"):
        print(f"not installed: {absent or 'php'}")
        return TOOL_MISSING

    root, docroot, sessions = web.site_folders("tarvel-bench-submissions-")
    try:
        configurations = []
        for with_password in (True, False):
            suffix = "password" if with_password else "plain"
            elements = [NAME, NOTE] + ([PASSWORD] if with_password else [])
            site.generate(options.tarvel_gen, docroot, "tarvel_" + suffix, elements, {"keepSubmissions": True},
                          form_name="Bench " + suffix)
            hand = hand_written(docroot, "hand_" + suffix, with_password)
            configurations.append((with_password, suffix, hand))
        per_round = max(1, options.posts // options.rounds)
        seconds = {}
        problems = []
        with web.nginx_php(docroot, {"session.save_path": sessions}, children=options.children) as server, \
                concurrent.futures.ProcessPoolExecutor(max_workers=options.clients) as pool:
            print(f"nginx with {options.children} php-fpm workers, {options.clients} clients, "
                  f"{per_round * options.rounds} posts per page in {options.rounds} interleaved rounds", flush=True)
            for round_ in range(options.rounds):
                for with_password, suffix, _ in configurations:
                    sides = [("tarvel", site.TOKEN_FIELD), ("hand", "token")]
                    for side, token_field in sides if round_ % 2 == 0 else reversed(sides):
                        took, found = batch(pool, server.port, f"/{side}_{suffix}.php", round_ * per_round,
                                            per_round, options.clients, with_password, token_field)
                        seconds[side, suffix] = seconds.get((side, suffix), 0) + took
                        problems += found
            logged = [line for line in server.log_text().splitlines() if "PHP" in line or "[error]" in line]
        posts = per_round * options.rounds
        for with_password, suffix, hand in configurations:
            tarvel_rate = posts / seconds["tarvel", suffix]
            hand_rate = posts / seconds["hand", suffix]
            label = "with a password field:   " if with_password else "without a password field:"
            print(f"{label} Tarvel {tarvel_rate:7.1f}/s, hand-written {hand_rate:7.1f}/s, "
                  f"ratio {tarvel_rate / hand_rate:.2f}")
            tarvel_rows = [rows for rows, password in map(kept, glob.glob(os.path.join(
                os.path.dirname(docroot), "tarvel-data", "*.sqlite"))) if password == with_password]
            hand_rows = kept(hand, "hand_" + suffix)[0]
            if tarvel_rows != [posts] or hand_rows != posts:
                problems.append(f"{suffix}: {tarvel_rows} Tarvel rows and {hand_rows} hand-written rows for {posts} posts")
        for problem in problems[:10] + logged[:5]:
            print("problem:", problem)
        if problems or logged:
            print(f"{len(problems)} posts went wrong, {len(logged)} log lines")
            return 1
        return 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
