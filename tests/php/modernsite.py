"""What the modern-page tests share: generating modern pages, running them as a web server
runs them (php-cgi with a session kept in a cookie, every diagnostic displayed), reading
the HTML they print, and what a page must do with a submission (from phpmodel, with the
modern page's differences: nothing escaped with backslashes, no default refilled after a
submission, errors tied to the element that failed).
"""

import html.parser
import json
import math
import os
import re
import subprocess
import urllib.parse

import phpmodel as m
from phptools import TOOL_MISSING, DIAGNOSTIC, urlencode

TOKEN_FIELD = "tarvel_token"
HONEYPOT_FIELD = "website"


def element_ids(elements):
    """The id of every element's input: the tag, then TAG-2, TAG-3 for later ones."""
    seen, ids = {}, []
    for e in elements:
        seen[e.tag] = seen.get(e.tag, 0) + 1
        ids.append(e.tag if seen[e.tag] == 1 else f"{e.tag}-{seen[e.tag]}")
    return ids


def form_json(name, elements, settings):
    return {"formName": name, "settings": dict(settings, pageStyle="modern"),
            "elements": [dict({"caption": e.caption, "tagName": e.tag, "kind": e.kind, "dataType": e.data_type,
                               "defaultValue": e.default, "required": e.required},
                              **({"maxLength": e.max_length} if e.max_length else {}), **e.own)
                         for e in elements]}


def generate(tarvel_gen, folder, name, elements, settings, form_name=None):
    """Writes folder/NAME.php (and function.php beside it) from a modern form; its path."""
    return write_page(tarvel_gen, folder, name, form_json(form_name or name, elements, settings))


def write_page(tarvel_gen, folder, name, form):
    """Writes folder/NAME.php (and function.php beside it) from a form file's JSON; its path."""
    os.makedirs(folder, exist_ok=True)
    form_path = os.path.join(folder, name + ".json")
    with open(form_path, "w", encoding="utf-8") as out:
        json.dump(form, out, ensure_ascii=False)
    page = os.path.join(folder, name + ".php")
    subprocess.run([tarvel_gen, form_path, page], check=True, capture_output=True)
    os.remove(form_path)
    return page


class Response:
    def __init__(self, returncode, head, body, stderr):
        self.returncode, self.body, self.stderr = returncode, body, stderr
        self.headers = []
        for line in head.decode("latin-1").split("\r\n"):
            name, _, value = line.partition(":")
            if name:
                self.headers.append((name.strip().lower(), value.strip()))
        status = self.header("status")
        self.status = int(status.split()[0]) if status else 200

    def header(self, name):
        return next((value for key, value in self.headers if key == name), None)

    def all(self, name):
        return [value for key, value in self.headers if key == name]

    def diagnostics(self):
        return [text[hit.start():hit.start() + 200] for text in (self.body, self.stderr) for hit in DIAGNOSTIC.finditer(text)]


class Visitor:
    """One browser's session with a page: its cookie and the token the last form held."""

    def __init__(self, php_cgi, session_folder, https=False, env=None, ini=(), path=None):
        self.php_cgi, self.session_folder, self.https = php_cgi, session_folder, https
        self.env = env or {}  # more of the server's environment
        self.ini = list(ini)  # more php.ini settings, "name=value"
        self.path = path      # the page's URL path, when not /<its file name>
        self.cookie = ""
        self.token = b""

    def request(self, page, body=None, content_type="application/x-www-form-urlencoded"):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "REDIRECT_STATUS": "200",
               "GATEWAY_INTERFACE": "CGI/1.1", "SERVER_PROTOCOL": "HTTP/1.1", "SERVER_NAME": "localhost",
               "SCRIPT_FILENAME": page, "SCRIPT_NAME": self.path or "/" + os.path.basename(page),
               "REQUEST_URI": self.path or "/" + os.path.basename(page), "QUERY_STRING": "",
               "HTTP_COOKIE": self.cookie}
        env.update(self.env)
        if self.https:
            env["HTTPS"] = "on"
        if body is None:
            env["REQUEST_METHOD"] = "GET"
        else:
            env.update(REQUEST_METHOD="POST", CONTENT_TYPE=content_type, CONTENT_LENGTH=str(len(body)))
        run = subprocess.run([self.php_cgi, "-d", "error_reporting=-1", "-d", "display_errors=1",
                              "-d", "display_startup_errors=1", "-d", "html_errors=0", "-d", "log_errors=1",
                              "-d", "error_log=", "-d", "session.save_path=" + self.session_folder]
                             + [option for setting in self.ini for option in ("-d", setting)],
                             input=body or b"", env=env, capture_output=True, cwd=os.path.dirname(page), timeout=60)
        head, _, content = run.stdout.partition(b"\r\n\r\n")
        response = Response(run.returncode, head, content, run.stderr)
        for cookie in response.all("set-cookie"):
            self.cookie = cookie.split(";")[0]
        token = re.search(rb'name="' + TOKEN_FIELD.encode() + rb'" value="([0-9a-f]+)"', content)
        if token:
            self.token = token.group(1)
        return response

    def get(self, page):
        return self.request(page)

    def post(self, page, fields, token=True):
        """Posts the fields with the token of the last form shown (token=True), none
        (False) or the given bytes."""
        fields = dict(fields)
        if token is True:
            fields[TOKEN_FIELD] = self.token
        elif token is not False:
            fields[TOKEN_FIELD] = token
        return self.request(page, urlencode(fields))

    def post_files(self, page, fields, files, token=True):
        """Posts the fields and files {name: (file name bytes, content)} as a browser sends a
        form with a file input: multipart/form-data."""
        fields = dict(fields)
        if token is True:
            fields[TOKEN_FIELD] = self.token
        body, content_type = multipart(fields, files)
        return self.request(page, body, content_type)


def multipart(fields, files):
    """(body, content type) of a multipart/form-data request: the fields {name: bytes} and
    the files {name: (file name bytes, content bytes)}; a file name is sent as it is, "" for
    a file input left empty."""
    boundary = "----tarvel" + os.urandom(12).hex()
    parts = []
    for name, value in fields.items():
        parts.append(b'Content-Disposition: form-data; name="%s"\r\n\r\n%s' % (name.encode(), value))
    for name, (file_name, content) in files.items():
        parts.append(b'Content-Disposition: form-data; name="%s"; filename="%s"\r\n'
                     b"Content-Type: application/octet-stream\r\n\r\n%s" % (name.encode(), file_name, content))
    body = b"".join(b"--" + boundary.encode() + b"\r\n" + part + b"\r\n" for part in parts)
    return body + b"--" + boundary.encode() + b"--\r\n", "multipart/form-data; boundary=" + boundary


class Site:
    """A web site of one generated page on php-cgi: the document root ROOT/www, the page in
    its folder `folder` (none: at the top), PHP's sessions in ROOT/sessions, and the default
    data folder ROOT/tarvel-data beside the document root."""

    def __init__(self, php_cgi, tarvel_gen, root, name, elements, settings, form_name=None, folder=""):
        self.php_cgi, self.root = php_cgi, root
        self.docroot = os.path.join(root, "www")
        self.sessions = os.path.join(root, "sessions")
        self.data = os.path.join(root, "tarvel-data")
        os.makedirs(os.path.join(self.docroot, folder), exist_ok=True)
        os.makedirs(self.sessions, exist_ok=True)
        self.page = generate(tarvel_gen, os.path.join(self.docroot, folder), name, list(elements), settings,
                             form_name=form_name)
        self.path = "/" + (folder + "/" if folder else "") + os.path.basename(self.page)

    def visitor(self, ini=(), env=None, path=None):
        """A browser of the page, run as a web server runs it (DOCUMENT_ROOT set)."""
        env = dict({"DOCUMENT_ROOT": self.docroot}, **(env or {}))
        return Visitor(self.php_cgi, self.sessions, env=env, ini=ini, path=path or self.path)

    def submit(self, fields, **options):
        """A visitor's first display and submission: (visitor, first, response)."""
        v = self.visitor(**options)
        first = v.get(self.page)
        return v, first, v.post(self.page, fields)

    def private(self, settings):
        """Writes tarvel-private.php, returning these settings, into the data folder."""
        os.makedirs(self.data, mode=0o700, exist_ok=True)
        with open(os.path.join(self.data, "tarvel-private.php"), "w") as out:
            text = json.dumps(settings).replace("\\", "\\\\").replace("'", "\\'")
            out.write(f"<?php\nreturn json_decode('{text}', true);\n")

    def files(self):
        """Every file and folder under the root but the sessions, relative to it."""
        found = []
        for folder, folders, files in os.walk(self.root):
            for name in folders + files:
                path = os.path.relpath(os.path.join(folder, name), self.root)
                if not path.startswith("sessions"):
                    found.append(path)
        return sorted(found)


class PageReader(html.parser.HTMLParser):
    """The parts of a modern page the tests look at."""

    VOID = {"input", "br", "meta", "link", "hr", "img"}

    def __init__(self, text):
        super().__init__(convert_charrefs=True)
        self.inputs = []         # attribute dicts, in page order
        self.textareas = {}      # name -> (attributes, content)
        self.labels = {}         # for -> label text, blanks collapsed
        self.ids = []
        self.summary_links = []  # (href, text) in the error summary
        self.error_texts = {}    # id -> text of the error beside a field
        self.listing = []        # [dt, dd] of the thank-you view
        self.legends = []
        self.title = ""
        self.problem_heading = ""
        self._open = []          # (tag, attributes, text pieces, inside the summary)
        self.feed(text.decode("utf-8"))
        self.close()

    def handle_starttag(self, tag, attributes):
        attributes = {name: "" if value is None else value for name, value in attributes}
        if "id" in attributes:
            self.ids.append(attributes["id"])
        if tag == "input":
            self.inputs.append(attributes)
        if tag in self.VOID:
            return
        in_problem = attributes.get("class") == "problem" or bool(self._open and self._open[-1][3])
        self._open.append((tag, attributes, [], in_problem))

    def handle_endtag(self, tag):
        if not self._open or self._open[-1][0] != tag:
            return
        _, attributes, pieces, in_problem = self._open.pop()
        text = "".join(pieces)
        if tag == "textarea":
            content = text[2:] if text.startswith("\r\n") else text[1:] if text.startswith("\n") else text
            self.textareas[attributes.get("name")] = (attributes, content)
        elif tag == "label":
            self.labels[attributes.get("for")] = " ".join(text.split())
        elif tag == "a" and in_problem:
            self.summary_links.append((attributes.get("href"), text))
        elif tag == "p" and attributes.get("class") == "error":
            self.error_texts[attributes.get("id")] = text
        elif tag == "dt":
            self.listing.append([text, None])
        elif tag == "dd" and self.listing:
            self.listing[-1][1] = text
        elif tag == "legend":
            self.legends.append(text)
        elif tag == "title":
            self.title = text
        elif tag == "h2" and in_problem:
            self.problem_heading = text

    def handle_data(self, data):
        for _, _, pieces, _ in self._open:
            pieces.append(data)

    def input_named(self, name):
        return [i for i in self.inputs if i.get("name") == name]


def typed(value):
    """What a page shows of a submitted text: htmlspecialchars with ENT_SUBSTITUTE, read back."""
    return m.to_string(value).decode("utf-8", "replace")


def is_whole(value):
    """The companion's is_whole: a whole number in PHP's integer range."""
    if not m.is_numeric(value):
        return False
    text = value.strip(b" \t\n\r\v\f")
    digits = re.fullmatch(rb"([+-]?)0*([0-9]+)", text)
    if digits:
        limit = b"9223372036854775808" if digits.group(1) == b"-" else b"9223372036854775807"
        number = digits.group(2)
        return len(number) < len(limit) or (len(number) == len(limit) and number <= limit)
    real = m.to_float(value)
    return math.isfinite(real) and real == math.floor(real) and -2.0 ** 63 <= real < 2.0 ** 63


def field_length(value):
    """A submitted text's length as the page counts it: characters, CR LF once."""
    return m.character_count(value) - value.count(b"\r\n")


def max_length(e):
    return e.max_length or (20000 if e.kind == m.KIND_TEXTAREA else 1000)


# The English page's field errors, by the check that failed, with the page's placeholders.
FIELD_ERRORS = {
    "empty": "Fill in «{caption}».",
    "notWhole": "Enter a whole number in «{caption}».",
    "notNumber": "Enter a number in «{caption}».",
    "notWww": "Enter a web address in «{caption}».",
    "notEmail": "Enter an e-mail address in «{caption}».",
    "notPhone": "Enter a phone number in «{caption}».",
    "notIp": "Enter an IP address in «{caption}».",
    "notDefault": "Enter the expected value in «{caption}».",
    "notTicked": "Tick «{caption}».",
    "passwordsDiffer": "Enter a password in «{caption}» and the same again to confirm it.",
    "tooLong": "Shorten the entry in «{caption}».",
    "notOption": "Choose one of the options in «{caption}».",
    "notDate": "Enter a real date in «{caption}».",
    "outOfRange": "Enter a value from {min} to {max} in «{caption}».",
    "fileTooLarge": "The file in «{caption}» is too large. Choose one of at most {max}.",
    "fileTooLargeForServer": "The file in «{caption}» is too large for this server. Choose a smaller one.",
    "fileType": "The file in «{caption}» is not of a type this form accepts. Choose another one.",
    "chooseFileAgain": "Choose the file for «{caption}» again.",
    "fieldError": "Check the entry in «{caption}».",
}


def field_error(check, caption, **values):
    """The English page's error for CHECK in the field CAPTION; VALUES fill in {min} and
    {max} (a text that takes one and is not given it is a mistake of the test)."""
    return FIELD_ERRORS[check].format(caption=caption, **values)


TYPE_CHECKS = {m.TYPE_STRING: "empty", m.TYPE_INTEGER: "notWhole", m.TYPE_FLOAT: "notNumber",
               m.TYPE_WWW: "notWww", m.TYPE_EMAIL: "notEmail", m.TYPE_PHONE: "notPhone", m.TYPE_IP: "notIp"}


def check_of(e):
    """The check whose error an element shows when its value is refused: a box or radio
    button must be ticked, a password given twice, a yes/no line hold its default (or
    anything true), every other text its data type."""
    if e.kind in (m.KIND_CHECKBOX, m.KIND_RADIO):
        return "notTicked"
    if e.kind == m.KIND_PASSWORD:
        return "passwordsDiffer"
    if e.kind == m.KIND_TEXTAREA:
        return "empty"
    if e.data_type == m.TYPE_BOOLEAN:
        return "notDefault" if e.default else "empty"
    return TYPE_CHECKS.get(e.data_type, "empty")


def modern_failures(elements, submitted, companion_verdict, failed):
    """The positions the modern page refuses (see failure_texts)."""
    return set(failure_texts(elements, submitted, companion_verdict, failed))


def failure_texts(elements, submitted, companion_verdict, failed):
    """The positions the modern page refuses, from those the classic checks refuse, each
    with its error text: every field within its most length, a required integer in PHP's
    range, and a typed value that need not be filled in checked once it is. A failed check
    says so; a value that passes it but is too long is to be shortened."""
    failed = set(failed)
    too_long, fields_read = set(), set()
    for position, e in enumerate(elements):
        names = [e.tag + "_A", e.tag + "_B"] if e.kind == m.KIND_PASSWORD else [e.tag]
        if tuple(names) not in fields_read:
            fields_read.add(tuple(names))
            if any(field_length(submitted.get(name, b"")) > max_length(e) for name in names):
                too_long.add(position)
        value = submitted.get(e.tag, b"")
        if e.kind != m.KIND_TEXT:
            continue
        if e.required and e.kind == m.KIND_TEXT and e.data_type == m.TYPE_INTEGER:
            (failed.discard if is_whole(value) else failed.add)(position)
        elif not e.required and value != b"":
            verdict = {m.TYPE_INTEGER: is_whole, m.TYPE_FLOAT: m.is_numeric}.get(
                e.data_type, lambda v: e.data_type not in m.COMPANION_TYPES or companion_verdict(e.data_type, v))
            if not verdict(value):
                failed.add(position)
    texts = {position: field_error("tooLong", elements[position].caption) for position in too_long}
    texts.update((position, field_error(check_of(elements[position]), elements[position].caption))
                 for position in failed)
    return dict(sorted(texts.items()))


class Expected:
    """What a modern page must do with a submission (fields as the browser sends them)."""

    def __init__(self, elements, submitted, companion_verdict):
        self.elements = elements
        self.submitted = submitted
        outcome = m.submit(elements, submitted, companion_verdict)
        # position -> error text, in page order
        self.failed = failure_texts(elements, submitted, companion_verdict, outcome.failed)
        self.success = not self.failed
        self.accepted = []
        for e in elements:
            if e.kind == m.KIND_PASSWORD:
                self.accepted.append(submitted.get(e.tag + "_A", b""))
                continue
            converted = outcome.fields.get(e.tag, b"")
            # A number left blank is none.
            if type(converted) in (int, float) and submitted.get(e.tag, b"") == b"":
                converted = None
            # The classic page's backslashes are not there: a text stays as typed.
            self.accepted.append(submitted.get(e.tag, b"") if isinstance(converted, bytes) else converted)

    def listing(self):
        """(caption, shown value) of the thank-you view."""
        rows = []
        for e, value in zip(self.elements, self.accepted):
            if e.kind == m.KIND_PASSWORD:
                shown = "*" * m.character_count(value)
            elif isinstance(value, bool):
                shown = "yes" if value else "no"
            else:
                shown = typed(value)
            rows.append((e.caption, shown))
        return rows


def shown_values(elements, submitted):
    """The values the form shows: after a submission exactly what was sent; on the first
    display the defaults, as the classic default lines set them."""
    if submitted is not None:
        return dict(submitted)
    shown = {}
    for e in elements:
        if e.default and e.kind != m.KIND_PASSWORD and not m.truthy(shown.get(e.tag, b"")):
            shown[e.tag] = e.default_bytes
    return shown


def check_fields(problems, where, elements, reader, shown, failed):
    """Every input shows what it must, ticks what it must, and is tied to its label and,
    when its check failed, to its error text (failed: position -> error text)."""
    ids = element_ids(elements)
    for position, (e, id_) in enumerate(zip(elements, ids)):
        label = f"{where}, {e.tag}"
        wrong = position in failed
        if e.kind in (m.KIND_TEXT, m.KIND_PASSWORD, m.KIND_TEXTAREA, m.KIND_CHECKBOX, m.KIND_RADIO):
            if id_ not in reader.labels or e.caption not in reader.labels[id_]:
                problems.append(f"{label}: no label for #{id_} with its caption: {reader.labels.get(id_)!r}")
            elif e.required and "(required)" not in reader.labels[id_]:
                problems.append(f"{label}: the label has no required marker: {reader.labels[id_]!r}")
        if e.kind == m.KIND_TEXTAREA:
            attributes, content = reader.textareas.get(e.tag, ({}, None))
            if content != typed(shown.get(e.tag, b"")):
                problems.append(f"{label}: the text area holds {content!r:.200}, expected {typed(shown.get(e.tag, b''))!r:.200}")
        elif e.kind in (m.KIND_TEXT, m.KIND_PASSWORD, m.KIND_CHECKBOX, m.KIND_RADIO):
            name = e.tag + "_A" if e.kind == m.KIND_PASSWORD else e.tag
            found = [i for i in reader.input_named(name) if i.get("id") == id_]
            if len(found) != 1:
                problems.append(f"{label}: {len(found)} inputs #{id_} named {name}")
                continue
            attributes = found[0]
            if e.kind == m.KIND_TEXT:
                if attributes.get("value") != typed(shown.get(e.tag, b"")):
                    problems.append(f"{label}: the input holds {attributes.get('value')!r:.200}, "
                                    f"expected {typed(shown.get(e.tag, b''))!r:.200}")
            elif e.kind == m.KIND_PASSWORD:
                if "value" in attributes or any("value" in i for i in reader.input_named(e.tag + "_B")):
                    problems.append(f"{label}: a password is refilled")
            else:
                value = e.default if e.default else "true"
                ticked = m.ticked(e, shown)
                if attributes.get("value") != value or ("checked" in attributes) != ticked:
                    problems.append(f"{label}: the box is {attributes!r}, expected value {value!r} "
                                    f"{'ticked' if ticked else 'not ticked'}")
        else:
            attributes = None
            if reader.input_named(e.tag) or e.tag in reader.textareas:
                problems.append(f"{label}: an element of kind {e.kind} has an input")
        if attributes is None:
            continue
        if wrong:
            if attributes.get("aria-invalid") != "true" or attributes.get("aria-describedby") != id_ + "-error":
                problems.append(f"{label}: the refused input is not marked: {attributes!r:.300}")
            if reader.error_texts.get(id_ + "-error", "").removeprefix("Error: ") != failed[position]:
                problems.append(f"{label}: the error beside it says {reader.error_texts.get(id_ + '-error')!r}")
        elif "aria-invalid" in attributes or id_ + "-error" in reader.error_texts:
            problems.append(f"{label}: an accepted input is marked as refused")


def check_summary(problems, where, elements, reader, failed):
    ids = element_ids(elements)
    expected = [("#" + ids[i], failed[i]) for i in failed]
    if reader.summary_links != expected:
        problems.append(f"{where}: the error summary lists {reader.summary_links[:5]!r}, expected {expected[:5]!r}")
    if failed and (not reader.title.startswith("Error: ") or reader.problem_heading != "There is a problem"):
        problems.append(f"{where}: the title {reader.title!r} or the summary heading {reader.problem_heading!r}")
