#!/usr/bin/python3
"""The File element of generated modern pages, with real multipart/form-data requests.

usage: upload_test.py cgi|pgsql|apache|markup TARVEL_GEN [NODE_MODULES]

cgi     php-cgi with the default SQLite file: a table of uploads (accepted PDF and PNG, a PHP
        script renamed .png, a file over maxSize and over upload_max_filesize, the name
        with ../, with NUL, of 300 characters, an empty file, none, two files in one field, one
        PHP could not keep, one past max_file_uploads) each kept as the row and the folder say
        or refused with the error of the check it fails; a submission refused for another
        field keeps no file and asks for it again; a row that cannot be stored takes its
        file with it; the mail carries the file, or says it is kept.
pgsql   the same page on a throwaway PostgreSQL cluster: the File column is text, holding
        the JSON description, and the file is kept in the data folder.
apache  a throwaway Apache with mod_php: accepted uploads are kept outside the document
        root, mode 0600, and no URL reaches them.
markup  the Nu HTML Checker (0 errors, 0 warnings) and axe-core at 390x844 and 1280x800 (0
        violations) on a form with required and optional File elements, in its first
        display, a refused submission, a refused upload and the thank-you view.
"""

import contextlib
import json
import os
import re
import shutil
import sqlite3
import stat
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modernsite as site  # noqa: E402
from phptools import TOOL_MISSING, Checks, nu_findings, nu_text, password_hash  # noqa: E402

# A PDF and a PNG that finfo reads as what their extensions say, and a PHP script.
PDF = b"%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n"
PNG = bytes.fromhex("89504e470d0a1a0a0000000d4948445200000001000000010806000000"
                    "1f15c4890000000d49444154789c63f80f0000010100051bd84e0000000049454e44ae426082")
SCRIPT = b"<?php system($_GET['c']); ?>\n"
CV_LIMIT = 100000     # the CV's maxSize
SERVER_LIMIT = 200 * 1024  # upload_max_filesize of the cgi and apache runs


def padded(content, size):
    """The content made SIZE bytes long by a trailing comment, keeping its type."""
    return content + b"%" * (size - len(content))


# Every other kind of the modern style, required and optional, for the markup's checks: a
# form holding every new kind.
EVERY_KIND = [
    {"caption": "Topic", "tagName": "TOPIC", "kind": 5, "dataType": 0, "defaultValue": "", "required": True,
     "options": ["Question", "Order"]},
    {"caption": "Size", "tagName": "SIZE", "kind": 5, "dataType": 0, "defaultValue": "", "required": False,
     "options": ["S", "M"]},
    {"caption": "Days", "tagName": "DAYS", "kind": 6, "dataType": 0, "defaultValue": "", "required": True,
     "options": ["Monday", "Tuesday"]},
    {"caption": "Extras", "tagName": "EXTRAS", "kind": 6, "dataType": 0, "defaultValue": "", "required": False,
     "options": ["Tea", "Milk"]},
    {"caption": "Day", "tagName": "DAY", "kind": 7, "dataType": 0, "defaultValue": "", "required": True,
     "min": "2026-01-01", "max": "2026-12-31"},
    {"caption": "Later", "tagName": "LATER", "kind": 7, "dataType": 0, "defaultValue": "", "required": False},
]
EVERY_KIND_FIELDS = {"TOPIC": b"Order", "DAYS[]": b"Monday", "DAY": b"2026-05-01"}


def form(settings, extra=()):
    return {"formName": "contact", "settings": dict(settings, pageStyle="modern"), "elements": [
        {"caption": "Name", "tagName": "NAME", "kind": 0, "dataType": 0, "defaultValue": "", "required": True},
        {"caption": "Your CV", "tagName": "CV", "kind": 8, "dataType": 0, "defaultValue": "", "required": True,
         "accept": [".pdf"], "maxSize": CV_LIMIT},
        {"caption": "Photo", "tagName": "PHOTO", "kind": 8, "dataType": 0, "defaultValue": "", "required": False,
         "accept": [".png", ".jpg"]},
        {"caption": "Anything else", "tagName": "OTHER", "kind": 8, "dataType": 0, "defaultValue": "",
         "required": False, "maxSize": 16 * 1048576},
    ] + list(extra)}


def generate(tarvel_gen, folder, settings, name="contact", extra=()):
    return site.write_page(tarvel_gen, folder, name, form(settings, extra))


def size_text(size):
    for unit, bytes_ in (("MiB", 1048576), ("KiB", 1024)):
        if size >= bytes_:
            return f"{size / bytes_:.1f}".rstrip("0").rstrip(".") + " " + unit
    return f"{size} B"


CAPTIONS = {"CV": "Your CV", "PHOTO": "Photo", "OTHER": "Anything else"}


def refusal(tag, check):
    """{id: the error} of the field TAG failing CHECK; the CV's file too large names its limit."""
    limit = {"max": size_text(CV_LIMIT)} if tag == "CV" else {}
    return {tag: site.field_error(check, CAPTIONS[tag], **limit)}


# (what, files, refused {id: error} or None, what the row keeps {tag: name or None}). A case
# without CV sends a good one.
GOOD_CV = (b"cv.pdf", PDF)
CASES = [
    ("a PDF and a PNG", {"CV": GOOD_CV, "PHOTO": (b"me.png", PNG)}, None, {"CV": "cv.pdf", "PHOTO": "me.png"}),
    ("a PDF of maxSize exactly", {"CV": (b"big.pdf", padded(PDF, CV_LIMIT))}, None, {"CV": "big.pdf"}),
    ("a PDF one byte over maxSize", {"CV": (b"big.pdf", padded(PDF, CV_LIMIT + 1))}, refusal("CV", "fileTooLarge"), None),
    ("a PDF over maxSize and upload_max_filesize", {"CV": (b"huge.pdf", padded(PDF, SERVER_LIMIT + 1))},
     refusal("CV", "fileTooLarge"), None),
    ("a PNG over upload_max_filesize, under its maxSize", {"PHOTO": (b"me.png", padded(PNG, SERVER_LIMIT + 1))},
     refusal("PHOTO", "fileTooLargeForServer"), None),
    ("a PHP script renamed .png", {"PHOTO": (b"me.png", SCRIPT)}, refusal("PHOTO", "fileType"), None),
    ("a PNG named .pdf", {"CV": (b"cv.pdf", PNG)}, refusal("CV", "fileType"), None),
    ("a PDF without an extension", {"CV": (b"cv", PDF)}, refusal("CV", "fileType"), None),
    ("a PDF with a capital extension", {"CV": (b"CV.PDF", PDF)}, None, {"CV": "CV.PDF"}),
    ("a name with ../", {"CV": (b"../../../www/cv.pdf", PDF)}, None, {"CV": "cv.pdf"}),
    ("a name with NUL before .pdf", {"CV": (b"evil.php\x00.pdf", PDF)}, refusal("CV", "fileType"), None),
    ("a name of 300 characters", {"CV": (b"n" * 296 + b".pdf", PDF)}, None, {"CV": "n" * 296 + ".pdf"}),
    ("a name with markup", {"CV": ("<i>cv & 'x' 例.pdf".encode(), PDF)}, None, {"CV": "<i>cv & 'x' 例.pdf"}),
    ("an empty file for a required field", {"CV": (b"cv.pdf", b"")}, refusal("CV", "empty"), None),
    ("an empty file for an optional field", {"PHOTO": (b"me.png", b"")}, None, {"PHOTO": None}),
    ("no file for a required field", {"CV": (b"", b"")}, refusal("CV", "empty"), None),
    ("any file where nothing is listed", {"OTHER": (b"notes.php", SCRIPT)}, None, {"OTHER": "notes.php"}),
]


def kept_files(folder):
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


def check_kept(checks, where, folder, stored, content):
    path = os.path.join(folder, stored)
    checks.expect(re.fullmatch(r"[0-9a-f]{32}", stored) is not None, f"{where}: the stored name {stored!r}")
    if not checks.expect(os.path.isfile(path), f"{where}: {stored} is not kept"):
        return
    mode = stat.S_IMODE(os.stat(path).st_mode)
    checks.expect(mode == 0o600, f"{where}: the kept file has mode {mode:o}")
    with open(path, "rb") as read:
        checks.expect(read.read() == content, f"{where}: the kept file's content differs")


def submit(visitor, page, files, fields=None):
    visitor.get(page)
    sent = {"CV": GOOD_CV}
    sent.update(files)
    return visitor.post_files(page, dict({"NAME": b"Ann"}, **(fields or {})), sent)


def sqlite_rows(path):
    with contextlib.closing(sqlite3.connect(path)) as db:
        db.row_factory = sqlite3.Row
        return [dict(r) for r in db.execute("SELECT * FROM tarvel_contact ORDER BY tarvel_id")]


def run_cases(checks, visitor, page, folder, read_rows):
    """Every case of CASES against one page; each accepted row and file checked."""
    seen = 0
    for what, files, refused, kept in CASES:
        before = kept_files(folder)
        response = submit(visitor, page, files)
        diagnostics = response.diagnostics()
        checks.expect(not diagnostics, f"{what}: {diagnostics[:2]!r}")
        rows = read_rows()
        if refused:
            reader = site.PageReader(response.body)
            errors = {key.removesuffix("-error"): text.removeprefix("Error: ")
                      for key, text in reader.error_texts.items()}
            checks.expect(response.status == 200 and errors == refused, f"{what}: {response.status}, {errors}")
            checks.expect(len(rows) == seen and kept_files(folder) == before, f"{what}: refused, yet kept")
            continue
        location = response.header("location")
        if not checks.expect(response.status == 303, f"{what}: {response.status} {response.body[:300]!r}"):
            continue
        thanks = site.PageReader(visitor.get(page).body).listing
        seen += 1
        if not checks.expect(len(rows) == seen, f"{what}: {len(rows)} rows, expected {seen}"):
            continue
        row = rows[-1]
        sent = {"CV": GOOD_CV}
        sent.update(files)
        for tag, (file_name, content) in sent.items():
            expected = kept.get(tag, file_name.decode() if file_name else None)
            value = row[tag.lower()]
            if expected is None or not content:
                checks.expect(value is None, f"{what}: {tag} holds {value!r}")
                continue
            described = json.loads(value)
            checks.expect(set(described) == {"name", "size", "type", "stored"}
                          and described["name"] == expected and described["size"] == len(content),
                          f"{what}: {tag} holds {value[:200]!r}")
            check_kept(checks, f"{what}, {tag}", folder, described["stored"], content)
            checks.expect([CAPTIONS[tag], f"{expected} ({size_text(len(content))})"] in thanks,
                          f"{what}: the thank-you view lists {thanks}")
        checks.expect(location is not None, f"{what}: no redirect")
    return seen


def cgi_visitor(root, ini=()):
    sessions = os.path.join(root, "sessions")
    os.makedirs(sessions, exist_ok=True)
    return site.Visitor(shutil.which("php-cgi"), sessions, env={"DOCUMENT_ROOT": os.path.join(root, "www")},
                        ini=[f"upload_max_filesize={SERVER_LIMIT // 1024}K", "post_max_size=8M",
                             "upload_tmp_dir=" + os.path.join(root, "tmp"), *ini])


def test_cgi(tarvel_gen):
    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="tarvel-upload-") as root:
        os.mkdir(os.path.join(root, "tmp"))
        page = generate(tarvel_gen, os.path.join(root, "www"), {"keepSubmissions": True})
        folder = os.path.join(root, "tarvel-data", "contact-uploads")
        database = os.path.join(root, "tarvel-data", "contact.sqlite")
        visitor = cgi_visitor(root)
        # The hint names the smaller of the field's limit and the server's.
        hints = re.findall(rb'<p class="hint" id="([A-Z]+)-hint">([^<]*)</p>', visitor.get(page).body)
        checks.expect(hints == [(b"CV", b"A file of the type .pdf, of at most 97.7 KiB."),
                                (b"PHOTO", b"A file of the type .png, .jpg, of at most 200 KiB."),
                                (b"OTHER", b"Any file of at most 200 KiB.")], f"the hints: {hints}")
        seen = run_cases(checks, visitor, page, folder,
                         lambda: sqlite_rows(database) if os.path.exists(database) else [])
        with contextlib.closing(sqlite3.connect(database)) as db:
            types = {r[1]: r[2] for r in db.execute('PRAGMA table_info("tarvel_contact")')}
        checks.expect(types["cv"] == "TEXT" and types["photo"] == "TEXT", f"column types {types}")
        checks.expect(stat.S_IMODE(os.stat(folder).st_mode) == 0o700, "the upload folder is not 0700")
        checks.expect(not any(os.stat(os.path.join(folder, f)).st_mode & 0o111 for f in kept_files(folder)),
                      "a kept file is executable")
        checks.expect(os.listdir(os.path.join(root, "tmp")) == [], "PHP's temporary files stayed")

        # Refused for another field: no file kept, and each file has to be chosen again.
        before = kept_files(folder)
        response = submit(visitor, page, {"PHOTO": (b"me.png", PNG)}, {"NAME": b""})
        reader = site.PageReader(response.body)
        again = {i["id"]: i.get("aria-describedby") for i in reader.inputs if i.get("type") == "file"}
        checks.expect(kept_files(folder) == before and len(sqlite_rows(database)) == seen,
                      "a refused submission kept a file")
        checks.expect(again == {"CV": "CV-again CV-hint", "PHOTO": "PHOTO-again PHOTO-hint", "OTHER": "OTHER-hint"},
                      f"the notes to choose the files again: {again}")
        notes = [tag for tag, caption in CAPTIONS.items()
                 if site.field_error("chooseFileAgain", caption).encode() in response.body]
        checks.expect(notes == ["CV", "PHOTO"], f"the notes to choose a file again are beside {notes}")

        # A row that cannot be stored takes its file with it.
        os.rename(database, database + ".away")
        os.mkdir(database)
        response = submit(visitor, page, {})
        checks.expect(b"could not be saved" in response.body and kept_files(folder) == before,
                      f"a failed row left {set(kept_files(folder)) - set(before)}")
        os.rmdir(database)
        os.rename(database + ".away", database)

        # Over post_max_size PHP keeps no field and no file: the whole submission is refused.
        small = cgi_visitor(root, ini=["post_max_size=150K"])
        small.get(page)
        response = small.post_files(page, {"NAME": b"Ann"}, {"CV": GOOD_CV, "PHOTO": (b"me.png", padded(PNG, 160000))})
        checks.expect(response.status == 413 and b"Your entry was too large to be sent." in response.body
                      and all(b"POST Content-Length of" in d for d in response.diagnostics()),  # PHP's own
                      f"over post_max_size: {response.status} {response.diagnostics()[:1]}")

        # A field posted as CV[] is no file, which a required field refuses.
        visitor.get(page)
        body, content_type = site.multipart({"NAME": b"Ann", "tarvel_token": visitor.token}, {"CV[]": GOOD_CV})
        errors = site.PageReader(visitor.request(page, body, content_type).body).error_texts
        checks.expect(errors.get("CV-error") == "Error: " + refusal("CV", "empty")["CV"], f"CV[]: {errors}")

        # A file PHP could not keep (no temporary folder it can write) is not received: the
        # visitor is asked to check the field, and the reason is logged.
        nowhere = os.path.join(root, "no such folder")
        lost = cgi_visitor(root, ini=["upload_tmp_dir=" + nowhere, "sys_temp_dir=" + nowhere])
        response = submit(lost, page, {})
        errors = site.PageReader(response.body).error_texts
        checks.expect(response.status == 200 and errors == {"CV-error": "Error: " + refusal("CV", "fieldError")["CV"]}
                      and b"PHP's upload error 6" in response.stderr, f"not received: {response.status}, {errors}")

        # A server that takes no files (file_uploads off) drops them all: every File field is
        # not received, rather than empty, and the log names the setting.
        closed = cgi_visitor(root, ini=["file_uploads=0"])
        before = kept_files(folder), len(sqlite_rows(database))
        response = submit(closed, page, {})
        errors = site.PageReader(response.body).error_texts
        not_received = {f"{tag}-error": "Error: " + refusal(tag, "fieldError")[tag] for tag in CAPTIONS}
        checks.expect(response.status == 200 and errors == not_received
                      and response.stderr.count(b"file_uploads is off") == 1
                      and (kept_files(folder), len(sqlite_rows(database))) == before,
                      f"file_uploads off: {response.status}, {errors}, {response.stderr[-200:]!r}")
        # Past max_file_uploads PHP drops the post's further files without a trace (with 0,
        # all of them): a field after the limit is not received, rather than empty, and the
        # log names the setting; under the limit the same post is taken.
        for limit, dropped in ((0, CAPTIONS), (2, ["OTHER"]), (3, [])):
            expected = {f"{tag}-error": not_received[f"{tag}-error"] for tag in dropped}
            capped = cgi_visitor(root, ini=[f"max_file_uploads={limit}"])
            before = kept_files(folder), len(sqlite_rows(database))
            response = submit(capped, page, {"PHOTO": (b"me.png", PNG), "OTHER": (b"notes.txt", b"Notes\n")})
            errors = site.PageReader(response.body).error_texts if response.status == 200 else {}
            stored = (kept_files(folder), len(sqlite_rows(database))) != before
            checks.expect(errors == expected and stored == (not expected)
                          and response.stderr.count(b"max_file_uploads") == (1 if expected else 0),
                          f"max_file_uploads={limit}: {response.status}, {errors}, stored {stored}, "
                          f"{response.stderr[-200:]!r}")
        # A size in the page's language: German writes a decimal comma, in the hint and in
        # the thank-you view's listing of the accepted file.
        german = generate(tarvel_gen, os.path.join(root, "www"), {"keepSubmissions": True, "language": "de"},
                          name="kontakt")
        hint = dict(re.findall(rb'<p class="hint" id="([A-Z]+)-hint">([^<]*)</p>', visitor.get(german).body))
        response = submit(visitor, german, {"CV": (b"cv.pdf", padded(PDF, 1536))})
        listing = site.PageReader(visitor.get(german).body).listing if response.status == 303 else []
        checks.expect(b"97,7 KiB" in hint.get(b"CV", b"") and ["Your CV", "cv.pdf (1,5 KiB)"] in listing,
                      f"German sizes: the hint {hint.get(b'CV')!r}, {response.status}, the listing {listing}")
        test_mail(checks, tarvel_gen, root)
        test_inbox(checks, tarvel_gen, root)
    return checks.report(f"uploads on php-cgi: {len(CASES)} cases")


def test_mail(checks, tarvel_gen, root):
    """The mail carries an accepted file; one over 10 MiB is named as kept instead."""
    import email
    import email.policy
    import mail_test as mt
    if mt.Controller is None:
        print("aiosmtpd is not installed: the mail's attachments are not checked")
        return
    recorder = mt.Recorder()
    with mt.smtp_server(recorder, auth_require_tls=False) as port:
        mailed = os.path.join(root, "mailed")
        settings = {"keepSubmissions": True, "mailTo": "owner@example.org", "mailFrom": "form@example.org",
                    "mailVia": f"smtp://127.0.0.1:{port}"}
        page = generate(tarvel_gen, os.path.join(mailed, "www"), settings)
        os.makedirs(os.path.join(mailed, "tmp"))
        visitor = cgi_visitor(mailed)
        response = submit(visitor, page, {"PHOTO": (b"me.png", PNG)})
        checks.expect(response.status == 303, f"mail: {response.status} {response.body[:300]!r}")
        message = email.message_from_bytes(recorder.messages[-1]["data"], policy=email.policy.default) \
            if recorder.messages else None
        if checks.expect(message is not None, "no mail arrived"):
            files = {part.get_filename(): part.get_content() for part in message.iter_attachments()}
            checks.expect(files == {"cv.pdf": PDF, "me.png": PNG}, f"the mail's attachments: {list(files)}")
            checks.expect("Your CV: cv.pdf (" in message.get_body(("plain",)).get_content(), "the mail's listing")

        # Mailed only: attached from PHP's temporary file, and kept nowhere.
        only = os.path.join(root, "mail-only")
        os.makedirs(os.path.join(only, "tmp"))
        settings_only = dict(settings, keepSubmissions=False)
        visitor = cgi_visitor(only)
        response = submit(visitor, generate(tarvel_gen, os.path.join(only, "www"), settings_only), {})
        message = email.message_from_bytes(recorder.messages[-1]["data"], policy=email.policy.default)
        checks.expect(response.status == 303 and len(recorder.messages) == 2
                      and [p.get_content() for p in message.iter_attachments()] == [PDF],
                      f"mail only: {response.status}, {len(recorder.messages)} mails")
        checks.expect(not os.path.exists(os.path.join(only, "tarvel-data")) and os.listdir(os.path.join(only, "tmp")) == [],
                      "mail only: a file was kept")

        # Over 10 MiB in all: the mail says the file is kept.
        visitor = cgi_visitor(mailed, ini=["upload_max_filesize=20M", "post_max_size=30M"])
        big = padded(PNG, 10 * 1048576 + 1)
        response = submit(visitor, page, {"OTHER": (b"big.png", big)})
        checks.expect(response.status == 303, f"mail, 10 MiB: {response.status} {response.body[:300]!r}")
        message = email.message_from_bytes(recorder.messages[-1]["data"], policy=email.policy.default)
        text = message.get_body(("plain",)).get_content()
        checks.expect('"big.png"' in text and "It is kept with the submission." in text
                      and [p.get_filename() for p in message.iter_attachments()] == ["cv.pdf"],
                      f"mail over 10 MiB: {text[-300:]!r}")


def test_inbox(checks, tarvel_gen, root):
    """The inbox lists a kept upload by its name and size, in the list and the CSV, and
    never as a link to the file."""
    import csv
    import io
    import inbox_test as it
    folder = os.path.join(root, "inbox")
    page = generate(tarvel_gen, os.path.join(folder, "www"),
                    {"keepSubmissions": True, "inboxPasswordHash": password_hash(it.PASSWORD)})
    os.makedirs(os.path.join(folder, "tmp"))
    visitor = cgi_visitor(folder)
    response = submit(visitor, page, {"OTHER": (b"=HYPERLINK(1).txt", b"plain text\n")})
    checks.expect(response.status == 303, f"inbox: {response.status} {response.body[:300]!r}")
    client = it.Client(shutil.which("php-cgi"), os.path.join(folder, "sessions"),
                       env={"DOCUMENT_ROOT": os.path.join(folder, "www")})
    inbox = os.path.join(folder, "www", "contact.inbox.php")
    client.login(inbox)
    listed = client.request(inbox).body
    checks.expect(b"<td>cv.pdf (77 B)</td>" in listed and b"stored" not in listed,
                  f"the inbox lists {re.findall(rb'<td>[^<]*</td>', listed)[:6]}")
    rows = list(csv.reader(io.StringIO(client.request(inbox, "view=csv").body.decode(), newline="")))
    # A name that a spreadsheet would read as a formula is quoted, as a text is.
    checks.expect(rows[-1][2:] == ["cv.pdf (77 B)", "", "'=HYPERLINK(1).txt (11 B)"],
                  f"the inbox's CSV: {rows[-1]}")

    # A submission deleted in the inbox takes its kept files along, and only its own.
    kept = os.path.join(folder, "tarvel-data", "contact-uploads")
    first = set(kept_files(kept))
    visitor.get(page)  # the thank-you view
    checks.expect(submit(visitor, page, {}).status == 303, "inbox: the second submission was refused")
    second = set(kept_files(kept)) - first
    client.request(inbox, "view=delete&id=1")
    response = client.post(inbox, {"action": b"delete", "id": b"1"})
    checks.expect(response.status == 303 and client.request(inbox, "view=row&id=1").status == 404
                  and len(first) == 2 and len(second) == 1 and set(kept_files(kept)) == second,
                  f"delete: {response.status}; kept {sorted(first)}, then {sorted(second)}, left {kept_files(kept)}")


def test_pgsql(tarvel_gen):
    import databases
    from databases import throwaway_postgres
    import storage_test
    absent = "php-cgi" if not shutil.which("php-cgi") else databases.missing("pgsql")
    if absent:
        print(absent, "is not installed")
        return TOOL_MISSING
    checks = Checks()
    password = "db-secret-" + os.urandom(4).hex()
    with throwaway_postgres(password) as port, tempfile.TemporaryDirectory(prefix="tarvel-upload-pg-") as root:
        os.mkdir(os.path.join(root, "tmp"))
        dsn = databases.dsn("pgsql", port)
        page = generate(tarvel_gen, os.path.join(root, "www"), {"keepSubmissions": True, "submissionsDsn": dsn})
        visitor = cgi_visitor(root)
        visitor.env.update(TARVEL_DB_USER="tarvel", TARVEL_DB_PASSWORD=password)

        def rows():
            try:
                return databases.psql_json(
                    port, password, "SELECT coalesce(json_agg(t ORDER BY tarvel_id), '[]') FROM tarvel_contact t")
            except RuntimeError:
                return []
        run_cases(checks, visitor, page, os.path.join(root, "tarvel-data", "contact-uploads"), rows)
        types = storage_test.pg_column_types(port, password)
        checks.expect(types["cv"] == "text" and types["photo"] == "text" and types["other"] == "text",
                      f"column types {types}")
    return checks.report(f"uploads on PostgreSQL: {len(CASES)} cases")


def test_apache(tarvel_gen):
    import webservers as ws
    absent = ws.missing("apache")
    if absent:
        print("not installed:", absent)
        return TOOL_MISSING
    checks = Checks()
    root, docroot, sessions = ws.site_folders("tarvel-upload-apache-")
    try:
        page = generate(tarvel_gen, docroot, {"keepSubmissions": True})
        ini = {"session.save_path": sessions, "upload_max_filesize": f"{SERVER_LIMIT // 1024}K",
               "post_max_size": "8M", "display_errors": True, "error_reporting": -1}
        with ws.apache(docroot, php_ini=ini) as server:
            visitor = ws.Visitor(server.port)
            kept = []
            for what, files in (("a PDF and a PNG", {"CV": GOOD_CV, "PHOTO": (b"me.png", PNG)}),
                                ("a script for any file", {"CV": GOOD_CV, "OTHER": (b"run.php", SCRIPT)}),
                                ("a PHP script renamed .png", {"CV": GOOD_CV, "PHOTO": (b"x.png", SCRIPT)}),
                                ("a PNG over upload_max_filesize",
                                 {"CV": GOOD_CV, "PHOTO": (b"me.png", padded(PNG, SERVER_LIMIT + 1))})):
                first = visitor.get("/contact.php")
                body, content_type = site.multipart({"NAME": b"Ann", "tarvel_token": first.token or b""}, files)
                reply = visitor.post("/contact.php", body, {"Content-Type": content_type})
                refused = "PHOTO" in files and files["PHOTO"][1] != PNG
                expected = 200 if refused else 303
                checks.expect(reply.status == expected and b"Warning" not in reply.body,
                              f"{what}: {reply.status} {reply.body[:300]!r}")
                if reply.status == 303:
                    visitor.get("/contact.php")  # the thank-you view
                if refused:
                    check = "fileTooLargeForServer" if len(files["PHOTO"][1]) > SERVER_LIMIT else "fileType"
                    text = refusal("PHOTO", check)["PHOTO"]
                    checks.expect(text.encode() in reply.body, f"{what}: not refused with {text!r}")
            folder = os.path.join(os.path.dirname(docroot), "tarvel-data", "contact-uploads")
            kept = kept_files(folder)
            checks.expect(len(kept) == 4, f"{len(kept)} files kept, expected 4")
            for name in kept:
                info = os.stat(os.path.join(folder, name))
                checks.expect(stat.S_IMODE(info.st_mode) == 0o600, f"{name} has mode {info.st_mode:o}")
            # No URL reaches a kept file: not by its name, not by any path to the data folder.
            for name in kept:
                for path in (f"/{name}", f"/contact-uploads/{name}", f"/tarvel-data/contact-uploads/{name}",
                             f"/../tarvel-data/contact-uploads/{name}", f"/%2e%2e/tarvel-data/contact-uploads/{name}",
                             f"/contact.php/../../tarvel-data/contact-uploads/{name}"):
                    reply = visitor.get(path)
                    checks.expect(reply.status in (400, 403, 404) and PDF not in reply.body,
                                  f"GET {path}: {reply.status}")
            served = [os.path.relpath(os.path.join(d, f), docroot) for d, _, fs in os.walk(docroot) for f in fs]
            checks.expect(all(name.endswith(".php") for name in served), f"the document root holds {served}")
            listing = visitor.get("/")
            checks.expect(not any(name.encode() in listing.body for name in kept), "the folder listing names a file")
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return checks.report("uploads on Apache")


def test_markup(tarvel_gen, node_modules):
    vnu = os.path.join(node_modules, "vnu-jar", "build", "dist", "vnu.jar")
    axe_path = os.path.join(node_modules, "axe-core", "axe.min.js")
    import browser_test as b
    missing = [name for name, found in (("php-cgi", shutil.which("php-cgi")), ("java", shutil.which("java")),
                                        ("chromium", shutil.which("chromium")),
                                        ("python3-selenium", b.webdriver is not None),
                                        ("vnu-jar and axe-core", os.path.isfile(vnu) and os.path.isfile(axe_path)))
               if not found]
    if missing:
        print("not installed:", ", ".join(missing))
        return TOOL_MISSING
    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="tarvel-upload-markup-") as root:
        os.mkdir(os.path.join(root, "tmp"))
        page = generate(tarvel_gen, os.path.join(root, "www"), {"keepSubmissions": True, "pageColor": "#1f3a5f"},
                        extra=EVERY_KIND)
        visitor = cgi_visitor(root)
        kinds = EVERY_KIND_FIELDS
        states = {"first display": visitor.get(page)}
        states["refused submission"] = submit(visitor, page, {"PHOTO": (b"me.png", PNG)},
                                              {"NAME": b"", "TOPIC": b"Other", "DAY": b"2026-02-30"})
        states["refused upload"] = submit(visitor, page, {"CV": (b"cv.pdf", PNG), "PHOTO": (b"me.png", SCRIPT)},
                                          kinds)
        states["missing file"] = submit(visitor, page, {"CV": (b"", b"")}, kinds)
        accepted = submit(visitor, page, {"PHOTO": (b"me.png", PNG)}, kinds)
        states["thank-you view"] = visitor.get(page) if accepted.status == 303 else accepted
        files = []
        for state, response in states.items():
            checks.expect(not response.diagnostics(), f"{state}: {response.diagnostics()[:2]!r}")
            path = os.path.join(root, state.replace(" ", "-") + ".html")
            with open(path, "wb") as out:
                out.write(response.body)
            files.append(path)
        checks.expect(b"<dt>Your CV</dt>" in states["thank-you view"].body, "no thank-you view")
        refused = site.PageReader(states["refused submission"].body).summary_links
        checks.expect([target for target, _ in refused] == ["#NAME", "#TOPIC", "#DAYS", "#DAY"],
                      f"the refused submission's errors: {refused!r}")
        errors, warnings = nu_findings(vnu, files)
        for msg in errors + warnings:
            checks.expect(False, "Nu: " + nu_text(msg))

        with open(axe_path, encoding="utf-8") as source:
            axe_source = source.read()
        import modern_browser as mb
        browser = mb.axe_files(checks, shutil.which("chromium"), axe_source, files, sizes=mb.SIZES)
    return checks.report(f"upload markup: {len(files)} pages, Nu {len(errors)} errors {len(warnings)} warnings, "
                         f"axe {browser.axe_runs} runs {browser.axe_violations} violations")


def main():
    modes = {"cgi": test_cgi, "pgsql": test_pgsql, "apache": test_apache, "markup": test_markup}
    if len(sys.argv) < 3 or sys.argv[1] not in modes:
        sys.exit(__doc__)
    if not shutil.which("php-cgi"):
        print("php-cgi is not installed")
        return TOOL_MISSING
    started = time.monotonic()
    result = modes[sys.argv[1]](*sys.argv[2:])
    print(f"{time.monotonic() - started:.1f} s")
    return result


if __name__ == "__main__":
    sys.exit(main())
