#!/usr/bin/python3
"""The companion script's mail (tarvel_send_mail and its SMTP client, tarvel_mail_body),
its private settings and the author's hook, on php-cli against real servers on loopback:
aiosmtpd with STARTTLS and AUTH on a throwaway certificate, a second listener with TLS from
the start, msmtp as PHP's sendmail program, and sockets that never answer. Every message is
read back with Python's email package.

usage: mail_test.py [FUNCTION_PHP]   (default: assets/function.php of this tree)
"""

import base64
import concurrent.futures
import contextlib
import email
import email.policy
import email.utils
import json
import logging
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from phptools import DIAGNOSTIC, TOOL_MISSING, Checks, free_port, silent_server  # noqa: E402

# aiosmtpd's own log (a refused handshake's traceback, its deprecation notes) is not the test's.
logging.getLogger("mail.log").setLevel(logging.CRITICAL)
try:
    from aiosmtpd.controller import Controller
    from aiosmtpd.smtp import AuthResult
except ImportError:
    print("aiosmtpd is not installed (python3-aiosmtpd)")
    sys.exit(TOOL_MISSING)

FUNCTION_PHP = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                               os.path.join(os.path.dirname(__file__), "..", "..", "assets", "function.php"))
USER = "owner-login"
PASSWORD = "pässword-Zq81x"
OWNERS = ["owner@example.org", "second.owner@example.net"]
SENDER = "form@site.example"
VISITOR = "visitor@example.com"
NOT_SENT_LOG = "Tarvel: the mail was not sent: "
# A subject of non-ASCII letters, an emoji and a length over one line.
SUBJECT = "Nová zpráva z formuláře „Kontakt“ — お問い合わせ 🙂 " + "and a long tail of words " * 4

# Run as a web server runs the page: every diagnostic shown, and each call on its own.
DRIVER = r"""<?php
require getenv("TARVEL_FUNCTION_PHP");
function decoded($value)
{
    if (is_array($value) && array_keys($value) === array("b64")) {
        return base64_decode($value["b64"]);
    }
    if (is_array($value) && array_keys($value) === array("not_sent")) {
        return TARVEL_NOT_SENT;
    }
    return is_array($value) ? array_map("decoded", $value) : $value;
}
$call = decoded(json_decode(file_get_contents("php://stdin"), true));
switch ($call["do"]) {
    case "send":
        $mail = $call["mail"];
        if (isset($call["listing"])) {
            $mail["body"] = tarvel_mail_body($call["listing"]);
        }
        $result = tarvel_send_mail($mail);
        break;
    case "smtp":
        try {
            $result = tarvel_smtp_send($call["url"], $call["login"], $call["from"], $call["to"], $call["message"]);
        } catch (RuntimeException $e) {
            $result = $e->getMessage();
        }
        break;
    case "private":
        $private = tarvel_private_settings($call["folder"]);
        $result = array("settings" => $private, "values" => array());
        foreach ($call["keys"] as $key => $environment) {
            $result["values"][$key] = tarvel_private_setting($private, $key, $environment);
        }
        break;
    case "store":
        $result = tarvel_store_submission($call["storage"], array());
        break;
    case "author":
        $result = tarvel_call_author($call["file"], $call["values"]);
        break;
}
echo "\n#RESULT#", json_encode($result);
"""


def b64(data):
    return {"b64": base64.b64encode(data if isinstance(data, bytes) else data.encode()).decode()}


class Php:
    def __init__(self, folder):
        self.driver = os.path.join(folder, "driver.php")
        with open(self.driver, "w") as out:
            out.write(DRIVER)

    def run(self, call, env=None, ini=(), bare=True):
        """(result, stdout before it, error log, seconds); a PHP diagnostic is an error.
        bare: without php.ini, so without any extension but those built in (no mbstring,
        iconv or ctype), as on a bare host."""
        environment = {k: v for k, v in os.environ.items() if not k.startswith("TARVEL_")}
        environment.update(env or {}, TARVEL_FUNCTION_PHP=FUNCTION_PHP)
        command = ["php"] + (["-n"] if bare else []) + ["-d", "error_reporting=-1", "-d", "display_errors=1",
                                                         "-d", "log_errors=1"]
        for setting in ini:
            command += ["-d", setting]
        started = time.monotonic()
        done = subprocess.run(command + [self.driver], input=json.dumps(call).encode(), capture_output=True,
                              env=environment, timeout=60)
        seconds = time.monotonic() - started
        out, _, result = done.stdout.partition(b"\n#RESULT#")
        log = done.stderr.decode(errors="replace")
        if DIAGNOSTIC.search(out) or DIAGNOSTIC.search(done.stderr) or not result:
            raise AssertionError(f"PHP said: {done.stdout[:600]!r} {log[:600]!r}")
        return json.loads(result), out.decode(errors="replace"), log, seconds


def make_certificate(folder, name, common_name, names):
    key, cert = os.path.join(folder, name + ".key"), os.path.join(folder, name + ".pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-keyout", key,
                    "-out", cert, "-subj", "/CN=" + common_name, "-addext", "subjectAltName=" + ",".join(names)],
                   check=True, capture_output=True)
    return key, cert


def tls_context(key, cert):
    import ssl
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


def over_tls(server):
    """Whether the connection is TLS now: from the start or after STARTTLS."""
    return server.transport.get_extra_info("ssl_object") is not None


class Recorder:
    """Takes every message; refuses recipients named refused@."""

    def __init__(self):
        self.messages = []
        self.logins = []  # (mechanism, over TLS) of every login tried

    async def handle_RCPT(self, server, session, envelope, address, options):
        if address.startswith("refused@"):
            return "550 5.1.1 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.messages.append({"from": envelope.mail_from, "rcpt": list(envelope.rcpt_tos),
                              "data": envelope.content, "tls": over_tls(server),
                              "authenticated": bool(session.authenticated)})
        return "250 Message accepted"

    def authenticator(self, server, session, envelope, mechanism, auth_data):
        self.logins.append((mechanism, over_tls(server)))
        return AuthResult(success=auth_data.login == USER.encode() and auth_data.password == PASSWORD.encode(),
                          handled=False)


@contextlib.contextmanager
def smtp_server(recorder, **options):
    """aiosmtpd on a free loopback port: the port."""
    port = free_port()
    controller = Controller(recorder, hostname="127.0.0.1", port=port, authenticator=recorder.authenticator,
                            **options)
    controller.start()
    try:
        yield port
    finally:
        controller.stop()


def parse(record):
    return email.message_from_bytes(record["data"], policy=email.policy.default)


def check_message(c, what, record, mail, body, reply_to=True):
    """The headers, envelope and body of one delivered message."""
    message = parse(record)
    raw = record["data"]
    c.expect(record["from"] == mail["from"], f"{what}: envelope sender {record['from']!r}")
    c.expect(sorted(record["rcpt"]) == sorted(mail["to"]), f"{what}: envelope recipients {record['rcpt']}")
    c.expect(sorted(a.addr_spec for a in message["To"].addresses) == sorted(mail["to"]), f"{what}: To {message['To']}")
    c.expect(message["From"].addresses[0].addr_spec == mail["from"], f"{what}: From {message['From']}")
    c.expect(message["Subject"] == mail["subject"], f"{what}: subject read back as {message['Subject']!r}")
    if reply_to:
        c.expect(message["Reply-To"] is not None and message["Reply-To"].addresses[0].addr_spec == mail["reply_to"],
                 f"{what}: Reply-To {message['Reply-To']}")
    c.expect(message["Date"] is not None and message["Date"].datetime is not None
             and abs(time.time() - message["Date"].datetime.timestamp()) < 120, f"{what}: Date {message['Date']}")
    domain = mail["from"].rsplit("@", 1)[1]
    c.expect(re.fullmatch(r"<[0-9a-f]{32}@" + re.escape(domain) + ">", str(message["Message-ID"])) is not None,
             f"{what}: Message-ID {message['Message-ID']}")
    c.expect(message["MIME-Version"] == "1.0", f"{what}: MIME-Version {message['MIME-Version']}")
    text = message.get_body(("plain",))
    c.expect(text is not None and text.get_content_charset() == "utf-8", f"{what}: the text's charset")
    # The message's lines end in CR LF, which Python keeps in the decoded text.
    content = text.get_content().replace("\r\n", "\n") if text is not None else None
    c.expect(content == body, f"{what}: body read back as {content!r}, not {body!r}")
    head, _, rest = raw.partition(b"\r\n\r\n")
    c.expect(all(len(line) <= 78 for line in head.split(b"\r\n")), f"{what}: a header line over 78 characters")
    c.expect(all(len(line) <= 998 for line in raw.split(b"\r\n")), f"{what}: a line over 998 characters")
    c.expect(re.search(rb"[^\x09\x0a\x0d\x20-\x7e]", raw) is None, f"{what}: a byte that is not 7-bit text")
    # A sendmail program run without -i ends the message at a line of a lone ".".
    c.expect(re.search(rb"^\.", raw, re.M) is None, f"{what}: a line begins with a dot")
    for secret in (PASSWORD.encode(), base64.b64encode(PASSWORD.encode()),
                   base64.b64encode(b"\0" + USER.encode() + b"\0" + PASSWORD.encode())):
        c.expect(secret not in raw, f"{what}: the password is in the message")
    return message


def send(php, mail, listing=None, env=None, ini=()):
    call = {"do": "send", "mail": mail}
    if listing is not None:
        call["listing"] = listing
    return php.run(call, env=env, ini=ini)


def delivery_checks(c, php, folder, recorder, ports, cert):
    """STARTTLS with AUTH PLAIN, AUTH LOGIN, smtps://, and mail() through msmtp."""
    listing = [["Your name", "Jan Novák"], ["Password", {"not_sent": True}], ["Agree", True], ["Newsletter", False],
               ["Age", 42], ["Price", 12.5], ["Phone", None],
               ["Note", "first line\r\n.\r\nFrom here\r\n\r\ntrailing blank \r\n" + "long " * 30 + "end"]]
    body = ("Your name: Jan Novák\nPassword: (not sent)\nAgree: yes\nNewsletter: no\nAge: 42\nPrice: 12.5\n"
            "Phone: \nNote: first line\n  .\n  From here\n  \n  trailing blank \n  " + "long " * 30 + "end\n")
    small = os.path.join(folder, "small.bin")
    with open(small, "wb") as out:
        out.write(bytes(range(256)) * 3)
    large = os.path.join(folder, "large.bin")
    with open(large, "wb") as out:
        out.truncate(10 * 1024 * 1024 + 1)
    attachments = [{"name": "zpráva č. 1\r\nBcc: x@evil.example.bin", "type": "application/x-test", "path": small},
                   {"name": "large.bin", "type": "text/html\r\nBcc: x@evil.example", "path": large}]
    base = {"to": OWNERS, "from": SENDER, "reply_to": VISITOR, "subject": SUBJECT, "user": USER,
            "password": PASSWORD, "ca_file": cert}

    before = len(recorder.messages)
    mail = dict(base, via=f"smtp://127.0.0.1:{ports['starttls']}", attachments=attachments)
    sent, _, log, _ = send(php, mail, listing)
    c.expect(sent is True, f"STARTTLS: not sent: {log}")
    if c.expect(len(recorder.messages) == before + 1, "STARTTLS: no message arrived"):
        record = recorder.messages[-1]
        c.expect(record["tls"] and record["authenticated"], f"STARTTLS: tls {record['tls']}, login {record['authenticated']}")
        c.expect(recorder.logins[-1] == ("PLAIN", True), f"STARTTLS: login {recorder.logins[-1:]}")
        note = ("\nThe attachment \"large.bin\" (10485761 bytes) was left out: one mail carries at most 10 MiB "
                "of attachments.\n")
        message = check_message(c, "STARTTLS", record, mail, body + note)
        files = list(message.iter_attachments())
        c.expect(len(files) == 1, f"STARTTLS: {len(files)} attachments")
        if files:
            c.expect(files[0].get_filename() == "zpráva č. 1 Bcc: x@evil.example.bin",
                     f"STARTTLS: attachment name {files[0].get_filename()!r}")
            c.expect(files[0].get_content_type() == "application/x-test", "STARTTLS: attachment type")
            c.expect(files[0].get_content() == bytes(range(256)) * 3, "STARTTLS: attachment bytes")
        c.expect(message["Bcc"] is None, "STARTTLS: an attachment's name made a Bcc header")

    for what, port in (("AUTH LOGIN", ports["login_only"]), ("smtps", ports["smtps"])):
        scheme = "smtps" if what == "smtps" else "smtp"
        mail = dict(base, via=f"{scheme}://127.0.0.1:{port}")
        before = len(recorder.messages)
        sent, _, log, _ = send(php, mail, listing)
        c.expect(sent is True, f"{what}: not sent: {log}")
        if c.expect(len(recorder.messages) == before + 1, f"{what}: no message arrived"):
            record = recorder.messages[-1]
            c.expect(record["tls"] and record["authenticated"], f"{what}: tls {record['tls']}, login {record['authenticated']}")
            c.expect(recorder.logins[-1] == ("LOGIN" if what == "AUTH LOGIN" else "PLAIN", True),
                     f"{what}: login {recorder.logins[-1:]}")
            check_message(c, what, record, mail, body)

    # Without a login, a server that offers no STARTTLS gets the mail in the clear.
    mail = dict(base, via=f"smtp://127.0.0.1:{ports['plain']}", user="", password="")
    before = len(recorder.messages)
    sent, _, log, _ = send(php, mail, listing)
    if c.expect(sent is True and len(recorder.messages) == before + 1, f"no TLS, no login: not sent: {log}"):
        c.expect(not recorder.messages[-1]["tls"] and not recorder.messages[-1]["authenticated"], "no TLS, no login")
        check_message(c, "no TLS, no login", recorder.messages[-1], mail, body)

    # PHP's mail(), with msmtp as the sendmail program relaying to the STARTTLS server.
    rc = os.path.join(folder, "msmtprc")
    with open(rc, "w") as out:
        out.write(f"defaults\ntls on\ntls_starttls on\ntls_trust_file {cert}\n\naccount default\nhost 127.0.0.1\n"
                  f"port {ports['starttls']}\nauth on\nuser {USER}\npassword {PASSWORD}\n")
    os.chmod(rc, 0o600)
    mail = dict(base, via="", user="", password="", ca_file="")
    before = len(recorder.messages)
    sent, _, log, _ = send(php, mail, listing, ini=[f"sendmail_path=msmtp -C {rc} -t"])
    c.expect(sent is True, f"mail(): not sent: {log}")
    if c.expect(len(recorder.messages) == before + 1, "mail(): no message arrived"):
        check_message(c, "mail()", recorder.messages[-1], mail, body)
    # A body of the page's own with lines that begin with "." or "From ", one of them after a
    # soft line break: they arrive as they were, and no line of the message begins with ".".
    raw_body = ".\n.second\nFrom me\n" + "a" * 75 + ".after the break\nend \n"
    before = len(recorder.messages)
    sent, _, log, _ = send(php, dict(mail, body=raw_body), ini=[f"sendmail_path=msmtp -C {rc} -t"])
    c.expect(sent is True, f"mail() with dots: not sent: {log}")
    if c.expect(len(recorder.messages) == before + 1, "mail() with dots: no message arrived"):
        message = check_message(c, "mail() with dots", recorder.messages[-1], mail, raw_body)
        c.expect(b"\r\nFrom " not in recorder.messages[-1]["data"].partition(b"\r\n\r\n")[2],
                 "mail() with dots: a line begins with From")
    # A sendmail program that fails is a failure of mail().
    sent, _, log, _ = send(php, mail, listing, ini=["sendmail_path=/bin/false"])
    c.expect(sent is False and NOT_SENT_LOG + "PHP's mail() failed" in log, f"mail() with a failing sendmail: {sent} {log}")


def client_checks(c, php, recorder, port, cert):
    """The SMTP client on its own: any line ends become CR LF, a line that begins with "."
    arrives as it was (dot-stuffed on the way), and the message ends where it ends."""
    message = "Subject: raw\n\n.\n..two\r\n.three\rlast line without its end"
    before = len(recorder.messages)
    sent, _, log, _ = php.run({"do": "smtp", "url": f"smtp://127.0.0.1:{port}", "from": SENDER, "to": [OWNERS[0]],
                               "login": {"ca_file": cert}, "message": message})
    c.expect(sent is True, f"client: not sent: {sent} {log}")
    if c.expect(len(recorder.messages) == before + 1, "client: no message arrived"):
        data = recorder.messages[-1]["data"]
        c.expect(data == b"Subject: raw\r\n\r\n.\r\n..two\r\n.three\r\nlast line without its end\r\n",
                 f"client: the server read {data!r}")


# What a visitor may type to try to add a header or a recipient.
HOSTILE = [
    ("CR", "\r"), ("LF", "\n"), ("CR LF", "\r\n"), ("%0d%0a", "%0d%0a"),
    ("CR LF Bcc", "\r\nBcc: x@evil.example"), ("LF Bcc", "\nBcc: x@evil.example"),
    ("Content-Type", "Content-Type: text/html"), ("LF Content-Type", "\nContent-Type: text/html\n\n<b>x</b>"),
    ("U+2028 Bcc", "\u2028Bcc: x@evil.example"), ("NEL Bcc", "\u0085Bcc: x@evil.example"),
    ("CR LF CR LF body", "\r\n\r\nTo: x@evil.example"), ("NUL", "\0Bcc: x@evil.example"),
    ("invalid UTF-8", b"\xc3(\r\nBcc: x@evil.example"),
]
EXPECTED_HEADERS = {"date", "from", "to", "subject", "message-id", "mime-version", "content-type",
                    "content-transfer-encoding"}


def injection_checks(c, php, recorder, port, cert):
    """A hostile value in the body and in the reply address adds no header and no recipient;
    the invalid reply address is left out (and logged) and the mail still goes."""
    def one(case):
        label, value = case
        raw = value if isinstance(value, bytes) else value.encode()
        mail = {"to": [OWNERS[0]], "from": SENDER, "reply_to": b64(VISITOR.encode() + raw), "subject": "Contact",
                "via": f"smtp://127.0.0.1:{port}", "ca_file": cert}
        listing = [["Name", b64(raw)], ["Note", b64(b"a" + raw + b"b")], [b64(b"Caption" + raw), "x"]]
        return label, send(php, mail, listing)

    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        outcomes = list(pool.map(one, HOSTILE))
    by_subject = {}
    for record in recorder.messages:
        by_subject.setdefault(parse(record)["Subject"], []).append(record)
    records = by_subject.get("Contact", [])
    c.expect(len(records) == len(HOSTILE), f"injection: {len(records)} messages for {len(HOSTILE)} cases")
    for label, (sent, _, log, _) in outcomes:
        c.expect(sent is True, f"injection {label}: not sent: {log}")
        c.expect("Tarvel: the reply address" in log and "was left out of the mail" in log,
                 f"injection {label}: the dropped reply address is not logged: {log!r}")
    for record in records:
        message = parse(record)
        c.expect(record["rcpt"] == [OWNERS[0]], f"injection: envelope recipients {record['rcpt']}")
        names = {name.lower() for name in message.keys()}
        c.expect(names == EXPECTED_HEADERS, f"injection: headers {sorted(names)}")
        c.expect(message.get_content_type() == "text/plain", f"injection: content type {message.get_content_type()}")
        text = message.get_content().replace("\r\n", "\n")
        # A visitor's line break only continues the value: every line is a caption's or indented.
        for line in text.splitlines():  # every line break a reader may show, U+2028 too
            c.expect(re.match(r"(Name|Note|Caption.*): |  ", line) is not None, f"injection: a line of its own {line!r}")
        c.expect("x@evil.example" not in str(message["To"]) and message["Bcc"] is None, "injection: a Bcc got through")


def refusal_checks(c, php, recorder, port, cert):
    """A header value that fails its check stops the mail before it is built."""
    base = {"to": [OWNERS[0]], "from": SENDER, "reply_to": "", "subject": "Refused", "body": "x\n",
            "via": f"smtp://127.0.0.1:{port}", "ca_file": cert}
    cases = [
        ("recipient with Bcc", {"to": [OWNERS[0] + "\r\nBcc: x@evil.example"]}, "the recipient"),
        ("no recipient", {"to": []}, "no recipient"),
        ("sender with a line break", {"from": SENDER + "\n"}, "the sender"),
        ("subject with CR LF", {"subject": "Hello\r\nBcc: x@evil.example"}, "the subject"),
        ("subject with NUL", {"subject": "Hello\0"}, "the subject"),
        ("subject of invalid UTF-8", {"subject": b64(b"\xc3(")}, "the subject"),
        ("not an SMTP URL", {"via": "http://127.0.0.1/"}, "smtp://HOST:PORT"),
        ("a password in the URL", {"via": f"smtp://u:{PASSWORD}@127.0.0.1:{port}"}, "smtp://HOST:PORT"),
        ("a path in the URL", {"via": f"smtp://127.0.0.1:{port}/x"}, "smtp://HOST:PORT"),
    ]
    for label, change, reason in cases:
        sent, _, log, _ = send(php, dict(base, **change))
        c.expect(sent is False and NOT_SENT_LOG in log and reason in log, f"refused {label}: {sent} {log!r}")
        c.expect(PASSWORD not in log, f"refused {label}: the password is in the log")
    c.expect(not any(parse(r)["Subject"] == "Refused" for r in recorder.messages), "refused: a message went out")


def failure_checks(c, php, folder, recorder, ports, cert, other_cert):
    """Each a logged false within 15 s, with no message delivered and no password sent where
    it should not go."""
    mail = {"to": [OWNERS[0]], "from": SENDER, "reply_to": "", "subject": "Failure", "body": "x\n",
            "user": USER, "password": PASSWORD, "ca_file": cert}
    with silent_server() as silent, contextlib.closing(socket.socket()) as unused:
        unused.bind(("127.0.0.1", 0))  # bound, never listening: nothing answers on it
        cases = [
            ("AUTH refused", {"via": f"smtp://127.0.0.1:{ports['starttls']}", "password": "wrong"}, "535"),
            ("RCPT 550", {"via": f"smtp://127.0.0.1:{ports['starttls']}", "to": [OWNERS[0], "refused@example.org"]},
             "550"),
            ("no server", {"via": f"smtp://127.0.0.1:{unused.getsockname()[1]}"}, "cannot connect"),
            ("silent server", {"via": f"smtp://127.0.0.1:{silent}"}, "no complete answer"),
            ("silent server, smtps", {"via": f"smtps://127.0.0.1:{silent}"}, "cannot connect"),
            ("untrusted certificate, STARTTLS", {"via": f"smtp://127.0.0.1:{ports['starttls']}", "ca_file": ""},
             "TLS with"),
            ("untrusted certificate, smtps", {"via": f"smtps://127.0.0.1:{ports['smtps']}", "ca_file": ""},
             "cannot connect"),
            ("certificate of another host", {"via": f"smtps://127.0.0.1:{ports['other_name']}", "ca_file": other_cert},
             "cannot connect"),
            ("AUTH without TLS", {"via": f"smtp://127.0.0.1:{ports['plain']}"}, "offers no TLS"),
        ]
        logins = len(recorder.logins)
        before = len(recorder.messages)
        with concurrent.futures.ThreadPoolExecutor(len(cases)) as pool:
            outcomes = list(pool.map(lambda case: (case, send(php, dict(mail, **case[1]))), cases))
    for (label, _, reason), (sent, _, log, seconds) in outcomes:
        print(f"  {label}: {seconds:.1f} s: {log.strip()[:160]}")
        c.expect(sent is False, f"failure {label}: sent")
        c.expect(NOT_SENT_LOG in log and reason in log and log.count("\n") == 1, f"failure {label}: log {log!r}")
        c.expect(PASSWORD not in log, f"failure {label}: the password is in the log")
        c.expect(seconds < 15, f"failure {label}: {seconds:.1f} s")
    c.expect(len(recorder.messages) == before, "failure: a message was delivered")
    # Logins reached only the servers that refused the login and the recipient, over TLS.
    c.expect(recorder.logins[logins:] == [("PLAIN", True)] * 2, f"failure: logins tried {recorder.logins[logins:]}")


def private_checks(c, php, folder):
    data = os.path.join(folder, "data")
    os.makedirs(data)
    private = os.path.join(data, "tarvel-private.php")
    keys = {"db_user": "TARVEL_DB_USER", "db_password": "TARVEL_DB_PASSWORD", "smtp_user": "TARVEL_SMTP_USER",
            "smtp_password": "TARVEL_SMTP_PASSWORD", "smtp_ca_file": "TARVEL_SMTP_CA_FILE"}
    good = "<?php\nreturn array('db_user' => 'file-db', 'smtp_user' => 'file-smtp', 'smtp_password' => 'file-pw');\n"
    cases = [
        # file text (None: no file), environment, expected values, expected log text
        ("from the file", good, {}, {"db_user": "file-db", "smtp_user": "file-smtp", "smtp_password": "file-pw"}, ""),
        ("the environment wins", good, {"TARVEL_SMTP_PASSWORD": "env-pw", "TARVEL_DB_USER": ""},
         {"db_user": "", "smtp_user": "file-smtp", "smtp_password": "env-pw"}, ""),
        ("no file", None, {"TARVEL_SMTP_CA_FILE": "/ca.pem"}, {"smtp_ca_file": "/ca.pem"}, ""),
        ("a file that returns no array", "<?php\nreturn 42;\n", {}, {}, "tarvel-private.php was ignored"),
        ("a file that does not parse", "<?php\nreturn array(;\n", {}, {}, "tarvel-private.php was ignored"),
    ]
    for label, text, env, expected, logged in cases:
        if text is None:
            with contextlib.suppress(FileNotFoundError):
                os.remove(private)
        else:
            with open(private, "w") as out:
                out.write(text)
        result, _, log, _ = php.run({"do": "private", "folder": data, "keys": keys}, env=env)
        want = {key: expected.get(key) for key in keys}
        c.expect(result["values"] == want, f"private {label}: {result['values']} instead of {want}")
        c.expect((logged in log) if logged else log.strip() == "", f"private {label}: log {log!r}")
        c.expect(not logged or result["settings"] == [], f"private {label}: settings {result['settings']}")

    # The database login reaches the server: a socket that reads PostgreSQL's startup message.
    modules = subprocess.run(["php", "-m"], capture_output=True, text=True).stdout.split()
    if "pdo_pgsql" not in modules:
        print("  (pdo_pgsql is not installed: the database login is not checked)")
        return
    for label, storage_private, env, user in (("file", {"db_user": "file-db"}, {}, "file-db"),
                                               ("environment", {"db_user": "file-db"}, {"TARVEL_DB_USER": "env-db"},
                                                "env-db")):
        with socket.socket() as listener:
            listener.bind(("127.0.0.1", 0))
            listener.listen(1)
            listener.settimeout(10)
            seen = []

            def read_startup():
                with contextlib.suppress(OSError), listener.accept()[0] as connection:
                    length = struct.unpack("!I", connection.recv(4))[0]
                    packet = b""
                    while len(packet) < length - 4:
                        packet += connection.recv(length - 4 - len(packet))
                    fields = packet[4:].split(b"\0")
                    seen.append(dict(zip(fields[0::2], fields[1::2])).get(b"user", b"").decode())

            reader = threading.Thread(target=read_startup)
            reader.start()
            port = listener.getsockname()[1]
            storage = {"dsn": f"pgsql:host=127.0.0.1;port={port};dbname=x;sslmode=disable;gssencmode=disable",
                       "table": "t", "columns": {}, "private": storage_private}
            stored, _, log, _ = php.run({"do": "store", "storage": storage}, env=env, bare=False)
            reader.join()
        c.expect(seen == [user], f"database login from the {label}: the server saw {seen}")
        c.expect(stored is False and "was not saved" in log, f"database login from the {label}: {stored} {log!r}")


def author_checks(c, php, folder):
    out_file = os.path.join(folder, "hook-values.json")
    hooks = {
        "called": "<?php\nfunction tarvel_on_accepted(array $values)\n{\n"
                  f"    file_put_contents({json.dumps(out_file)}, json_encode($values));\n    echo 'printed';\n}}\n",
        "throws": "<?php\nfunction tarvel_on_accepted(array $values)\n{\n    throw new RuntimeException('boom');\n}\n",
        "no hook": "<?php\n$x = 1;\n",
    }
    values = {"NAME": "Jan", "AGE": 42, "AGREE": True}
    cases = [
        # hook, result, values written, log text (None: no log at all)
        ("called", True, values, "printed 7 bytes"),
        ("throws", False, None, "failed: RuntimeException: boom"),
        ("no hook", False, None, None),
        ("missing", False, None, None),
    ]
    for label, result, written, logged in cases:
        with contextlib.suppress(FileNotFoundError):
            os.remove(out_file)
        file = os.path.join(folder, f"custom-{label.replace(' ', '-')}.php")
        if label in hooks:
            with open(file, "w") as out:
                out.write(hooks[label])
        got, printed, log, _ = php.run({"do": "author", "file": file, "values": values})
        c.expect(got is result, f"author {label}: returned {got}")
        c.expect("printed" not in printed, f"author {label}: the hook's output reached the page: {printed!r}")
        if written is None:
            c.expect(not os.path.exists(out_file), f"author {label}: the hook ran")
        else:
            c.expect(os.path.exists(out_file) and json.load(open(out_file)) == written, f"author {label}: values")
        c.expect((logged in log) if logged else log.strip() == "", f"author {label}: log {log!r}")


def main():
    for tool in ("php", "openssl", "msmtp"):
        if not shutil.which(tool):
            print(f"{tool} is not installed")
            return TOOL_MISSING
    c = Checks()
    with tempfile.TemporaryDirectory() as folder:
        php = Php(folder)
        key, cert = make_certificate(folder, "server", "localhost", ["DNS:localhost", "IP:127.0.0.1"])
        other_key, other_cert = make_certificate(folder, "other", "mail.other.example", ["DNS:mail.other.example"])
        recorder = Recorder()
        starttls = {"tls_context": tls_context(key, cert), "auth_require_tls": True}
        with contextlib.ExitStack() as servers:
            ports = {
                "starttls": servers.enter_context(smtp_server(recorder, **starttls)),
                "login_only": servers.enter_context(smtp_server(recorder, auth_exclude_mechanism=["PLAIN"], **starttls)),
                # aiosmtpd counts only STARTTLS as TLS for auth_require_tls.
                "smtps": servers.enter_context(smtp_server(recorder, ssl_context=tls_context(key, cert),
                                                           auth_require_tls=False)),
                "other_name": servers.enter_context(smtp_server(recorder, ssl_context=tls_context(other_key, other_cert),
                                                                auth_require_tls=False)),
                "plain": servers.enter_context(smtp_server(recorder, auth_require_tls=False)),
            }
            for name, run in (("delivery", lambda: delivery_checks(c, php, folder, recorder, ports, cert)),
                              ("client", lambda: client_checks(c, php, recorder, ports["starttls"], cert)),
                              ("injection", lambda: injection_checks(c, php, recorder, ports["starttls"], cert)),
                              ("refusal", lambda: refusal_checks(c, php, recorder, ports["starttls"], cert)),
                              ("failures", lambda: failure_checks(c, php, folder, recorder, ports, cert, other_cert))):
                started = time.monotonic()
                run()
                print(f"{name}: {time.monotonic() - started:.1f} s")
        private_checks(c, php, folder)
        author_checks(c, php, folder)
    for problem in c.problems[:60]:
        print("FAIL:", problem)
    print("mail: all as expected" if not c.problems else f"mail: {len(c.problems)} problems")
    return 1 if c.problems else 0


if __name__ == "__main__":
    sys.exit(main())
