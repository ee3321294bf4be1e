#!/usr/bin/python3
"""Generated modern pages that mail every accepted submission to the form's owners, on
php-cgi against a real mail server on loopback (aiosmtpd with STARTTLS and AUTH on a
throwaway certificate, a TLS listener for smtps://, msmtp as PHP's sendmail program): the
message as it arrives, visitor values that try to become headers, servers that fail, and
the file for the author's own code beside the page.

usage: mailpage_test.py TARVEL_GEN
"""

import contextlib
import glob
import json
import os
import shutil
import socket
import sqlite3
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mail_test as mt  # noqa: E402  (the mail server, certificates and the message parser)
import modernsite as site  # noqa: E402
import phpmodel as m  # noqa: E402
from phptools import TOOL_MISSING, Checks, silent_server  # noqa: E402

NOT_SENT = b"Your submission could not be sent. Please try again."
OWNERS = "owner@example.org, second.owner@example.net"
SENDER = "form@site.example"

ELEMENTS = [
    m.Element("NAME", "Your name", m.KIND_TEXT, m.TYPE_STRING, "", True),
    m.Element("EMAIL", "E-mail", m.KIND_TEXT, m.TYPE_EMAIL, "", False),
    m.Element("SECRET", "Secret", m.KIND_PASSWORD, m.TYPE_STRING, "", False),
    m.Element("NOTE", "Note", m.KIND_TEXTAREA, m.TYPE_STRING, "", False),
    m.Element("AGREE", "Agree", m.KIND_CHECKBOX, m.TYPE_BOOLEAN, "", False),
    m.Element("SIZE", "Small", m.KIND_RADIO, m.TYPE_BOOLEAN, "s", False),
    m.Element("SIZE", "Large", m.KIND_RADIO, m.TYPE_BOOLEAN, "l", False),
]
FILLED = {"NAME": "Jan Novák".encode(), "EMAIL": b"visitor@example.com", "SECRET_A": b"pw-Zq81x",
          "SECRET_B": b"pw-Zq81x", "NOTE": b"first line\r\nsecond line", "AGREE": b"true", "SIZE": b"l"}
BODY = ("Your name: Jan Novák\nE-mail: visitor@example.com\nSecret: (not sent)\nNote: first line\n  second line\n"
        "Agree: yes\nSize: Large\n")


def Site(root, name, settings, form_name="Kontakt „web“"):
    return site.Site(PHP_CGI, TARVEL_GEN, os.path.join(root, name), "contact", ELEMENTS, settings, form_name)


def rows(s):
    """The names kept in the site's SQLite file."""
    files = glob.glob(os.path.join(s.data, "*.sqlite"))
    if not files:
        return []
    with contextlib.closing(sqlite3.connect(files[0])) as db:
        table = db.execute("SELECT name FROM sqlite_master WHERE name LIKE 'tarvel%' AND type = 'table'").fetchone()
        return db.execute(f'SELECT name FROM "{table[0]}"').fetchall() if table else []


def arrived(c, what, recorder, before, body=BODY, reply_to="visitor@example.com"):
    """The one message that arrived since `before`, checked; or None."""
    if not c.expect(len(recorder.messages) == before + 1, f"{what}: {len(recorder.messages) - before} messages"):
        return None
    record = recorder.messages[-1]
    message = mt.parse(record)
    c.expect(sorted(record["rcpt"]) == sorted(a.strip() for a in OWNERS.split(",")),
             f"{what}: recipients {record['rcpt']}")
    c.expect(message["From"] == SENDER and message["Reply-To"] == (reply_to or None),
             f"{what}: From {message['From']!r}, Reply-To {message['Reply-To']!r}")
    c.expect(str(message["Subject"]) == "Kontakt „web“: a new submission", f"{what}: subject {message['Subject']!r}")
    c.expect(message["Date"] and message["Message-ID"], f"{what}: no Date or Message-ID")
    c.expect(message.get_content_type() == "text/plain" and message.get_content_charset() == "utf-8",
             f"{what}: {message.get_content_type()} in {message.get_content_charset()}")
    content = message.get_content().replace("\r\n", "\n")
    c.expect(content == body, f"{what}: the body is {content!r}")
    c.expect(b"pw-Zq81x" not in record["data"] and mt.PASSWORD.encode() not in record["data"],
             f"{what}: a password is in the message")
    return message


def delivery(c, root, recorder, ports, cert):
    kept = {"keepSubmissions": True, "mailTo": OWNERS, "mailFrom": SENDER}
    # STARTTLS with the login from the private settings file beside the data.
    s = Site(root, "starttls", dict(kept, mailVia=f"smtp://127.0.0.1:{ports['starttls']}"))
    s.private({"smtp_user": mt.USER, "smtp_password": mt.PASSWORD, "smtp_ca_file": cert})
    before = len(recorder.messages)
    v, _, response = s.submit(FILLED)
    c.expect(response.status == 303, f"smtp://: answers {response.status} {response.stderr[-300:]!r}")
    if arrived(c, "smtp://", recorder, before):
        c.expect(recorder.messages[-1]["tls"] and recorder.messages[-1]["authenticated"], "smtp://: no TLS or login")
    c.expect(len(rows(s)) == 1, "smtp://: the submission was not kept")
    c.expect(mt.PASSWORD.encode() not in open(s.page, "rb").read(), "the page holds the password")
    # TLS from the start, the login from the environment, the sender's own CA file.
    s = Site(root, "smtps", {"mailTo": OWNERS, "mailFrom": SENDER, "mailVia": f"smtps://127.0.0.1:{ports['smtps']}"})
    before = len(recorder.messages)
    _, _, response = s.submit(dict(FILLED, EMAIL=b""), env={"TARVEL_SMTP_USER": mt.USER,
                                                          "TARVEL_SMTP_PASSWORD": mt.PASSWORD,
                                                          "TARVEL_SMTP_CA_FILE": cert})
    c.expect(response.status == 303, f"smtps://: answers {response.status} {response.stderr[-300:]!r}")
    arrived(c, "smtps://", recorder, before, body=BODY.replace("visitor@example.com", ""), reply_to="")
    # PHP's mail(), through msmtp relaying to the STARTTLS server.
    rc = os.path.join(root, "msmtprc")
    with open(rc, "w") as out:
        out.write(f"defaults\ntls on\ntls_starttls on\ntls_trust_file {cert}\n\naccount default\nhost 127.0.0.1\n"
                  f"port {ports['starttls']}\nauth on\nuser {mt.USER}\npassword {mt.PASSWORD}\n")
    os.chmod(rc, 0o600)
    s = Site(root, "sendmail", {"mailTo": OWNERS, "mailFrom": SENDER})
    before = len(recorder.messages)
    _, _, response = s.submit(FILLED, ini=[f"sendmail_path=msmtp -C {rc} -t"])
    c.expect(response.status == 303, f"mail(): answers {response.status} {response.stderr[-300:]!r}")
    arrived(c, "mail()", recorder, before)


def injection(c, root, recorder, ports, cert):
    """Line breaks and headers in every visitor value add no header and no recipient; in the
    e-mail field they are refused by its check."""
    s = Site(root, "injection", {"mailTo": OWNERS, "mailFrom": SENDER, "mailVia": f"smtp://127.0.0.1:{ports['plain']}"})
    payloads = [b"x\rBcc: evil@attacker.example", b"x\nBcc: evil@attacker.example", b"x%0d%0aBcc: evil@attacker.example",
                b"x\r\nBcc: evil@attacker.example\r\nContent-Type: text/html", b"Content-Type: text/html; charset=x"]
    for payload in payloads:
        fields = dict(FILLED, NAME=payload, NOTE=payload, EMAIL=b"visitor@example.com")
        before = len(recorder.messages)
        _, _, response = s.submit(fields)
        where = f"injection {payload[:30]!r}"
        if c.expect(response.status == 303 and len(recorder.messages) == before + 1, f"{where}: {response.status}"):
            record = recorder.messages[-1]
            message = mt.parse(record)
            c.expect(sorted(record["rcpt"]) == sorted(a.strip() for a in OWNERS.split(",")),
                     f"{where}: recipients {record['rcpt']}")
            c.expect(message["Bcc"] is None and message.get_content_type() == "text/plain"
                     and "evil" not in str(message["To"]), f"{where}: headers {message.items()}")
        # In the e-mail field, the same is no address.
        before = len(recorder.messages)
        _, _, response = s.submit(dict(FILLED, EMAIL=b"visitor@example.com" + payload))
        c.expect(response.status == 200 and b'aria-invalid="true"' in response.body and len(recorder.messages) == before,
                 f"{where} in the e-mail field: {response.status}, {len(recorder.messages) - before} messages")


def failures(c, root, recorder, ports, cert):
    """A failed mail leaves a log line; a kept submission still thanks, one that was not kept
    is refused with the form refilled. A server that never answers is given up within 15 s."""
    with silent_server() as silent, contextlib.closing(socket.socket()) as unused:
        unused.bind(("127.0.0.1", 0))
        cases = [
            ("AUTH refused", f"smtp://127.0.0.1:{ports['starttls']}", {"smtp_password": "wrong"}, OWNERS),
            ("recipient refused", f"smtp://127.0.0.1:{ports['starttls']}", {}, OWNERS + ", refused@example.org"),
            ("no server", f"smtp://127.0.0.1:{unused.getsockname()[1]}", {}, OWNERS),
            ("a server that never answers", f"smtp://127.0.0.1:{silent}", {}, OWNERS),
            ("an untrusted certificate", f"smtps://127.0.0.1:{ports['smtps']}", {"smtp_ca_file": ""}, OWNERS),
        ]
        for number, (what, via, private, owners) in enumerate(cases):
            for keep in (True, False):
                settings = {"keepSubmissions": keep, "mailTo": owners, "mailFrom": SENDER, "mailVia": via}
                s = Site(root, f"failure{number}{'kept' if keep else ''}", settings)
                s.private(dict({"smtp_user": mt.USER, "smtp_password": mt.PASSWORD, "smtp_ca_file": cert}, **private))
                before = len(recorder.messages)
                started = time.monotonic()
                _, _, response = s.submit(FILLED)
                seconds = time.monotonic() - started
                where = f"{what}, {'kept' if keep else 'not kept'}"
                c.expect(b"Tarvel: the mail was not sent" in response.stderr, f"{where}: the log says {response.stderr!r}")
                c.expect(seconds < 15, f"{where}: {seconds:.1f} s")
                c.expect(len(recorder.messages) == before, f"{where}: a message arrived")
                if keep:
                    c.expect(response.status == 303 and len(rows(s)) == 1, f"{where}: {response.status}, {rows(s)}")
                else:
                    c.expect(response.status == 503 and NOT_SENT in response.body and "Jan Novák".encode() in response.body,
                             f"{where}: {response.status} {response.body[:200]!r}")


def author_file(c, root):
    """Made once beside the page, never changed by generating again, called with the values;
    a page without it runs."""
    s = Site(root, "author", {"keepSubmissions": True})
    custom = os.path.join(s.docroot, "contact.custom.php")
    c.expect(os.path.isfile(custom) and b"tarvel_on_accepted" in open(custom, "rb").read(), "no file for own code")
    mine = ("<?php\nfunction tarvel_on_accepted(array $values)\n{\n    file_put_contents(__DIR__ . '/../called.json',"
            " json_encode($values));\n    echo 'printed';\n}\n").encode()
    with open(custom, "wb") as out:
        out.write(mine)
    site.generate(TARVEL_GEN, s.docroot, "contact", ELEMENTS, {"keepSubmissions": True}, form_name="Kontakt „web“")
    c.expect(open(custom, "rb").read() == mine, "generating again changed the author's file")
    _, _, response = s.submit(FILLED)
    called = os.path.join(s.root, "called.json")
    c.expect(response.status == 303 and os.path.exists(called), f"the author's code was not called: {response.status}")
    if os.path.exists(called):
        values = json.load(open(called))
        c.expect(values.get("NAME") == "Jan Novák" and values.get("AGREE") is True, f"called with {values}")
    os.remove(custom)
    _, _, response = s.submit(FILLED)
    c.expect(response.status == 303 and not response.diagnostics(), "a page without the author's file fails")


def main():
    global TARVEL_GEN, PHP_CGI
    TARVEL_GEN = sys.argv[1]
    PHP_CGI = shutil.which("php-cgi")
    for tool in ("php-cgi", "openssl", "msmtp"):
        if not shutil.which(tool):
            print(f"{tool} is not installed")
            return TOOL_MISSING
    c = Checks()
    with tempfile.TemporaryDirectory(prefix="tarvel-mailpage-") as root:
        key, cert = mt.make_certificate(root, "server", "localhost", ["DNS:localhost", "IP:127.0.0.1"])
        recorder = mt.Recorder()
        with contextlib.ExitStack() as servers:
            ports = {
                "starttls": servers.enter_context(mt.smtp_server(recorder, tls_context=mt.tls_context(key, cert),
                                                                 auth_require_tls=True)),
                "smtps": servers.enter_context(mt.smtp_server(recorder, ssl_context=mt.tls_context(key, cert),
                                                              auth_require_tls=False)),
                "plain": servers.enter_context(mt.smtp_server(recorder, auth_require_tls=False)),
            }
            for run in (delivery, injection, failures):
                started = time.monotonic()
                run(c, root, recorder, ports, cert)
                print(f"{run.__name__}: {time.monotonic() - started:.1f} s")
        author_file(c, root)
    for problem in c.problems[:60]:
        print("FAIL:", problem)
    print("mail pages: all as expected" if not c.problems else f"mail pages: {len(c.problems)} problems")
    return 1 if c.problems else 0


if __name__ == "__main__":
    sys.exit(main())
