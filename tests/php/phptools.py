"""What every PHP test script needs: the skip status, how PHP's diagnostics look, a free
loopback port and a form body as a browser encodes it."""

import contextlib
import json
import os
import re
import socket
import subprocess
import threading
import urllib.parse

# The exit status CTest reads as "skipped": a tool the test needs is not installed.
TOOL_MISSING = 77
# A diagnostic PHP printed into a page, as text or as HTML.
DIAGNOSTIC = re.compile(rb"(Warning|Notice|Deprecated|Fatal error|Parse error|Uncaught|Strict Standards)(</b>)?:")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def urlencode(fields):
    """application/x-www-form-urlencoded bytes of {name: bytes}; [] stays as typed in names."""
    return "&".join(urllib.parse.quote(name, safe="[]") + "=" + urllib.parse.quote_from_bytes(value, safe="")
                    for name, value in fields.items()).encode()


def nu_findings(vnu, files):
    """What the Nu HTML Checker (vnu.jar) reports on the files: (errors, warnings), each a
    list of its messages, as the checker words them in JSON."""
    check = subprocess.run(["java", "-jar", vnu, "--format", "json", "--stdout", *files],
                           capture_output=True, text=True, timeout=300)
    messages = json.loads(check.stdout)["messages"]
    errors = [msg for msg in messages if msg["type"] in ("error", "non-document-error")]
    warnings = [msg for msg in messages if msg.get("subType") == "warning"]
    return errors, warnings


def nu_text(msg):
    """One Nu message as a line: the file, the kind, the text and where it stands."""
    return (f"{os.path.basename(msg.get('url', ''))}: {msg.get('subType', msg['type'])}: {msg['message']}"
            f" (line {msg.get('lastLine')}: {msg.get('extract', '')!r})")


class Checks:
    """The problems a test found, each a line; expect() returns whether the condition held."""

    def __init__(self):
        self.problems = []

    def expect(self, condition, what):
        if not condition:
            self.problems.append(what)
        return condition

    def report(self, summary, shown=40):
        for problem in self.problems[:shown]:
            print("FAIL:", problem)
        print(summary + (": all as expected" if not self.problems else f": {len(self.problems)} problems"))
        return 1 if self.problems else 0


# ---- PHP's password hashes, and a server that never answers ---------------------------------

def password_hash(password):
    return subprocess.run(["php", "-r", "echo password_hash($argv[1], PASSWORD_DEFAULT);", password],
                          capture_output=True, text=True, check=True).stdout


def password_verifies(password, digest):
    return subprocess.run(["php", "-r", "exit(password_verify($argv[1], $argv[2]) ? 0 : 1);", password, digest],
                          capture_output=True).returncode == 0


@contextlib.contextmanager
def silent_server():
    """A port on 127.0.0.1 that takes connections and never says a word."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(64)
    held, done = [], threading.Event()

    def accept():
        listener.settimeout(0.2)
        while not done.is_set():
            with contextlib.suppress(OSError):
                held.append(listener.accept()[0])

    thread = threading.Thread(target=accept, daemon=True)
    thread.start()
    try:
        yield listener.getsockname()[1]
    finally:
        done.set()
        thread.join()
        for connection in held:
            connection.close()
        listener.close()
