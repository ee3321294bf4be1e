#!/usr/bin/python3
"""Hostile forms, drawn at random with a fixed seed, on real PHP.

Several hundred forms whose form name, captions, defaults, colour and font hold PHP openings
(<?php, <?=, a short <?), closings, quotes, backslashes, markup and line breaks as an
author might paste them. tarvel-gen refuses every form with a line break (exit 2) and
writes a page for every other one. Each page passes `php -l`, with short open tags on; each
is then visited, submitted with nothing filled in, and submitted with hostile values in
every field, on php-cgi with every diagnostic displayed and short open tags on. No response
may hold a diagnostic, any sign that author or visitor text ran as PHP (a canary that
prints RAN_... only when run), or a <? at all: every opening of PHP in the page is the
page's own, and none of the author's or the visitor's text reaches the visitor raw.

usage: hostile_forms.py TARVEL_GEN
"""

import concurrent.futures
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from phptools import TOOL_MISSING, DIAGNOSTIC  # noqa: E402

SEED = 20261222
FORMS = 400
PHP = ["-d", "short_open_tag=1"]

# Each prints RAN_... only when PHP runs it; the page's source never holds that text.
AUTHOR_CODE = ['<?php echo "RAN"."_AUTHOR_".(6*7); ?>', '<?= "RAN"."_ECHO" ?>', '<? echo "RAN"."_SHORT"; ?>',
               "a <?php b", "Why<?", "<?", "<?php", "<?=", "?>", "<?xml version=\"1.0\"?>", "<<??>>"]
AUTHOR_TEXT = ["Name", "E-mail", "Příjmení", "<b>Bold</b>", "</td></tr></table>", '"quoted"', "it's", "$x {$y}",
               "C:\\dir\\", "\\", "%s %d", "<script>alert(1)</script>", "&amp;", "' . phpinfo() . '", "*/ /*",
               "// x", "# y", "?", "<", "&lt;?", "😀"]
LINE_BREAKS = ["\n", "\r\n", "\r", "\u2028", "\u2029", "\u0085"]
VISITOR = ['<?php echo "RAN"."_VISITOR"; ?>', '<?= "RAN"."_VECHO" ?>', "<? echo 1; ?>", "O'Brien", "\\\"'",
           '"><script>alert(1)</script>', "</textarea><?php", "$_POST", "{$x}", "a\r\nb", "12", "yes", "1"]
LINE_BREAK = re.compile("[\n\r\u0085\u2028\u2029]")


def hostile_text(rng, allow_breaks):
    parts = [rng.choice(AUTHOR_TEXT)]
    for _ in range(rng.randint(0, 3)):
        parts.append(rng.choice(AUTHOR_CODE if rng.random() < 0.6 else AUTHOR_TEXT))
    if allow_breaks and rng.random() < 0.08:
        parts.insert(rng.randint(0, len(parts)), rng.choice(LINE_BREAKS) + "phpinfo();//")
    return rng.choice(["", " "]).join(parts)


def draw_form(rng, number):
    elements = []
    for i in range(rng.randint(1, 6)):
        kind = rng.choice([0, 0, 1, 2, 3, 4])
        data_type = rng.randrange(8)
        default = hostile_text(rng, True) if rng.random() < 0.4 else ""
        elements.append({"caption": hostile_text(rng, True), "tagName": f"F{i}_{rng.randrange(1000)}",
                         "kind": kind, "dataType": data_type, "defaultValue": default,
                         "required": rng.random() < 0.5})
    settings = {"useCss": rng.random() < 0.7, "pageColor": hostile_text(rng, False),
                "fontName": hostile_text(rng, False), "fontSize": rng.choice([8, 12, 16]),
                "alignment": rng.choice([-1, 0, 1, 2]), "alertMode": rng.choice([-1, 0, 1]),
                "afterSubmit": rng.choice([-1, 0, 1]),
                "pageStyle": rng.choice(["classic", "classic", "modern"])}
    return {"formName": hostile_text(rng, True) or f"Form {number}", "elements": elements, "settings": settings}


def has_line_break(form):
    texts = [form["formName"]] + [e[k] for e in form["elements"] for k in ("caption", "defaultValue")]
    return any(LINE_BREAK.search(t) for t in texts)


def run_page(php_cgi, page, body, cookie=None):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "REDIRECT_STATUS": "200", "GATEWAY_INTERFACE": "CGI/1.1",
           "SERVER_PROTOCOL": "HTTP/1.1", "SERVER_NAME": "localhost", "SCRIPT_FILENAME": page,
           "SCRIPT_NAME": "/page.php", "REQUEST_URI": "/page.php", "QUERY_STRING": ""}
    if body is None:
        env["REQUEST_METHOD"] = "GET"
    else:
        env.update(REQUEST_METHOD="POST", CONTENT_TYPE="application/x-www-form-urlencoded",
                   CONTENT_LENGTH=str(len(body)))
    if cookie:
        env["HTTP_COOKIE"] = cookie
    sessions = os.path.join(os.path.dirname(page), "sessions")
    os.makedirs(sessions, exist_ok=True)
    run = subprocess.run([php_cgi, "-d", "error_reporting=-1", "-d", "display_errors=1", "-d", "html_errors=0",
                          "-d", "display_startup_errors=1", "-d", "session.save_path=" + sessions, *PHP],
                         input=body or b"", env=env, capture_output=True, cwd=os.path.dirname(page), timeout=60)
    head, _, content = run.stdout.partition(b"\r\n\r\n")
    return run.returncode, head, content, run.stderr


def field_names(form):
    names = []
    for e in form["elements"]:
        names += [e["tagName"] + "_A", e["tagName"] + "_B"] if e["kind"] == 1 else [e["tagName"]]
    return names


def check_page(job):
    """All the checks of one form; returns (problems, requests made)."""
    number, form, folder, tarvel_gen, php, php_cgi, rng_seed = job
    rng = random.Random(rng_seed)
    where = f"form {number}"
    problems = []
    form_path = os.path.join(folder, "form.json")
    page = os.path.join(folder, "page.php")
    with open(form_path, "w", encoding="utf-8") as f:
        json.dump(form, f, ensure_ascii=False)
    gen = subprocess.run([tarvel_gen, form_path, page], capture_output=True, timeout=60)
    if has_line_break(form):
        if gen.returncode != 2 or b"must be a single line" not in gen.stderr or os.path.exists(page):
            problems.append(f"{where}: a form with a line break was not refused: {gen.returncode} {gen.stderr[:300]!r}")
        return problems, 0
    if gen.returncode != 0:
        return [f"{where}: tarvel-gen failed ({gen.returncode}): {gen.stderr[:400]!r}"], 0

    lint = subprocess.run([php, *PHP, "-l", page], capture_output=True, timeout=60)
    if lint.returncode != 0:
        problems.append(f"{where}: php -l: {lint.stdout[:300]!r} {lint.stderr[:300]!r}")
        return problems, 0

    names = field_names(form)
    hostile = {name: rng.choice(VISITOR) for name in names}
    requests = [("first visit", None), ("nothing filled in", {"Submit_form": "Submit"}),
                ("hostile values", dict(hostile, Submit_form="Submit"))]
    # A modern page accepts a post only with the form token of the visitor's session.
    cookie, token = None, None
    modern = form["settings"]["pageStyle"] == "modern"
    for scenario, fields in requests:
        if modern and fields is not None and token is None:
            # The thank-you view holds no form: the visitor comes back for a new one.
            requests_made = run_page(php_cgi, page, None, cookie)
            shown_token = re.search(rb'name="tarvel_token" value="([0-9a-f]+)"', requests_made[2])
            token = shown_token.group(1).decode() if shown_token else None
        body = None
        if fields is not None:
            if token is not None:
                fields = dict(fields, tarvel_token=token)
            body = urllib.parse.urlencode(fields).encode()
        status, head, content, stderr = run_page(php_cgi, page, body, cookie)
        session = re.search(rb"Set-Cookie: (PHPSESSID=[^;]+)", head)
        if session:
            cookie = session.group(1).decode()
        if body is not None and head.startswith(b"Status: 303 See Other") and not content:
            # An accepted submission on a modern page: the thank-you view comes from the
            # redirect, so that a reload does not post again.
            scenario += ", after the redirect"
            status, head, content, stderr = run_page(php_cgi, page, None, cookie)
        shown_token = re.search(rb'name="tarvel_token" value="([0-9a-f]+)"', content)
        token = shown_token.group(1).decode() if shown_token else None
        at = f"{where} ({form['settings']['pageStyle']}), {scenario}"
        for text, stream in ((content, "page"), (stderr, "standard error")):
            hit = DIAGNOSTIC.search(text)
            if hit:
                problems.append(f"{at}: PHP diagnostic in the {stream}: {text[hit.start():hit.start() + 300]!r}")
        if status != 0 or b"Status:" in head:
            problems.append(f"{at}: php-cgi exited {status}, headers {head[:200]!r}")
        if b"RAN_" in content:
            i = content.index(b"RAN_")
            problems.append(f"{at}: author or visitor text ran as PHP: {content[max(0, i - 200):i + 100]!r}")
        if b"<?" in content:
            i = content.index(b"<?")
            problems.append(f"{at}: a <? reached the visitor raw: {content[max(0, i - 200):i + 100]!r}")
        if not content.rstrip().endswith(b"</html>"):
            problems.append(f"{at}: the page does not end whole: {content[-200:]!r}")
    return problems, len(requests)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    tarvel_gen = sys.argv[1]
    php, php_cgi = shutil.which("php"), shutil.which("php-cgi")
    if not php or not php_cgi:
        print("php or php-cgi is not installed")
        return TOOL_MISSING

    started = time.monotonic()
    rng = random.Random(SEED)
    forms = [draw_form(rng, n) for n in range(1, FORMS + 1)]
    problems, requests, refused = [], 0, 0
    with tempfile.TemporaryDirectory(prefix="tarvel-hostile-forms-") as root:
        jobs = []
        for n, form in enumerate(forms, 1):
            folder = os.path.join(root, str(n))
            os.mkdir(folder)
            jobs.append((n, form, folder, tarvel_gen, php, php_cgi, rng.randrange(1 << 30)))
            refused += has_line_break(form)
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
            for found, made in pool.map(check_page, jobs):
                problems += found
                requests += made
    for problem in problems:
        print("FAIL:", problem)
    print(f"{FORMS} hostile forms (seed {SEED}): {refused} refused for a line break, {FORMS - refused} pages "
          f"linted and run, {requests} php-cgi requests, {len(problems)} problems, "
          f"{time.monotonic() - started:.1f} s")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
