#!/usr/bin/python3
"""Generated pages in a real browser: PHP's built-in server on 127.0.0.1 serves them,
headless Chromium fills them in through WebDriver.

- HTML mode: an incomplete submission shows the error lines and the form again with the
  values kept; a complete one shows the listing, hides the form, and the OK button and
  the 3-second timer go where the after-submit mode says (home page or window closed).
- JavaScript mode: one alert, one line per error or per accepted value.
- Hostile values in every kind of field, in both modes: no dialog but the page's own
  alert with the expected text, no element added, every input refilled exactly.

usage: browser_test.py TARVEL_GEN
"""

import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import phpmodel as m  # noqa: E402
from phptools import TOOL_MISSING, free_port  # noqa: E402

CHROMEDRIVER = "/usr/bin/chromedriver"

try:
    from selenium import webdriver
    from selenium.common.exceptions import (NoAlertPresentException, StaleElementReferenceException,
                                            UnexpectedAlertPresentException, NoSuchWindowException)
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
except ImportError:
    webdriver = None

ELEMENTS = [
    m.Element("NAME", "Name", m.KIND_TEXT, m.TYPE_STRING, "", True),
    m.Element("AGE", "Age", m.KIND_TEXT, m.TYPE_INTEGER, "", True),
    m.Element("EMAIL", "E-mail", m.KIND_TEXT, m.TYPE_EMAIL, "", True),
    m.Element("WEB", "Web", m.KIND_TEXT, m.TYPE_WWW, "https://example.org/", False),
    m.Element("PRICE", "Price", m.KIND_TEXT, m.TYPE_FLOAT, "", False),
    m.Element("SECRET", "Secret", m.KIND_PASSWORD, m.TYPE_STRING, "", True),
    m.Element("NOTES", "Notes", m.KIND_TEXTAREA, m.TYPE_STRING, "", False),
    m.Element("AGREE", "I agree", m.KIND_CHECKBOX, m.TYPE_BOOLEAN, "", True),
    m.Element("CHOICE", "Choice", m.KIND_RADIO, m.TYPE_BOOLEAN, "yes", False),
]
VALID_EMAIL = b"jan@example.org"
HOSTILE = [
    '"><script>alert(1)</script>',
    "</script><script>alert(2)</script>",
    "';alert(3);'",
    "\\n",
    "<img src=x onerror=alert(4)>",
    "bad \u00c3( byte",  # sent as windows-1252: the bytes C3 28, not valid UTF-8
    "y" * 100_000,
]
INVALID_UTF8 = "bad \u00c3( byte"
# Chromium shows at most this many characters of a dialog's message.
ALERT_LIMIT = 10240


def companion_verdict(data_type, value):
    if data_type == m.TYPE_WWW:
        return False  # none of the texts these tests type is a web address
    assert data_type == m.TYPE_EMAIL
    return value == VALID_EMAIL


class Problems(list):
    def expect(self, condition, what):
        if not condition:
            self.append(what)
        return condition


def start_server(php, root, php_options=(), stderr=subprocess.DEVNULL):
    """php -S on a free port of 127.0.0.1 serving root, once it answers: (process, port)."""
    for _ in range(5):
        port = free_port()
        server = subprocess.Popen([php, "-d", "error_reporting=-1", "-d", "display_errors=1", "-d", "html_errors=0",
                                   *php_options, "-S", f"127.0.0.1:{port}", "-t", root],
                                  stdout=subprocess.DEVNULL, stderr=stderr)
        deadline = time.time() + 10
        while time.time() < deadline and server.poll() is None:
            try:
                socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
                return server, port
            except OSError:
                time.sleep(0.05)
        server.kill()
        server.wait()
    raise RuntimeError("php -S did not start")


def start_browser(chromium, arguments=("--window-size=1024,768",), capabilities=None):
    """Headless Chromium with the machine's network quiet; alerts stay open until read."""
    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    for argument in ("--headless=new", "--disable-gpu", "--disable-dev-shm-usage", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--no-first-run", *arguments):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("unhandledPromptBehavior", "ignore")
    for name, value in (capabilities or {}).items():
        options.set_capability(name, value)
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


def generate_pages(tarvel_gen, root):
    forms = os.path.join(root, "forms")
    os.mkdir(forms)
    with open(os.path.join(root, "index.html"), "w") as home:
        home.write("<html><head><title>Home</title></head><body>Home page</body></html>")
    pages = {}
    for name, alert_mode, after_submit in (("html_redirect", 0, 0), ("html_close", 0, 1),
                                           ("js_redirect", 1, 0), ("js_close", 1, 1)):
        form = {"formName": f"Browser {name}", "settings": {"alertMode": alert_mode, "afterSubmit": after_submit},
                "elements": [{"caption": e.caption, "tagName": e.tag, "kind": e.kind, "dataType": e.data_type,
                              "defaultValue": e.default, "required": e.required} for e in ELEMENTS]}
        form_path = os.path.join(root, name + ".json")
        with open(form_path, "w", encoding="utf-8") as out:
            json.dump(form, out)
        subprocess.run([tarvel_gen, form_path, os.path.join(forms, name + ".php")], check=True, capture_output=True)
        os.remove(form_path)
        pages[name] = {"path": f"/forms/{name}.php", "javascript": alert_mode == 1, "redirect": after_submit == 0}
    return pages


class Visitor:
    def __init__(self, driver, base):
        self.driver = driver
        self.base = base

    def open(self, path):
        self.driver.get(self.base + path)
        return self.alerts_until_loaded(None)

    def alerts_until_loaded(self, old_page, settle=0.1, timeout=20):
        """Accepts every alert until the new page has loaded and stayed quiet; their texts.
        A page has loaded when its load event is over, which waits for its images and so
        for their error handlers; only the page's own 3-second timer runs later."""
        texts, quiet_since, deadline = [], None, time.time() + timeout
        while time.time() < deadline:
            try:
                alert = self.driver.switch_to.alert
                texts.append(alert.text)
                alert.accept()
                quiet_since = None
                continue
            except NoAlertPresentException:
                pass
            try:
                loaded = self.driver.execute_script("return document.readyState") == "complete"
                if loaded and old_page is not None:
                    try:
                        old_page.tag_name
                        loaded = False
                    except StaleElementReferenceException:
                        pass
            except UnexpectedAlertPresentException:
                continue
            if loaded:
                quiet_since = quiet_since or time.time()
                if time.time() - quiet_since >= settle:
                    return texts
            time.sleep(0.05)
        raise TimeoutError("the page did not load")

    def fill(self, submission, charset=None):
        """Fills the form with exactly these fields, the others left empty or unticked:
        name -> text for text inputs, password inputs and text areas; for a box, True
        ticks it and a text becomes its value and ticks it."""
        self.driver.execute_script("""
            const form = document.forms[0], values = arguments[0];
            if (arguments[1]) form.acceptCharset = arguments[1];
            for (const field of form.elements) {
                if (field.type === 'checkbox' || field.type === 'radio') field.checked = false;
                else if (['text', 'password', 'textarea'].includes(field.type)) field.value = '';
            }
            for (const [name, value] of Object.entries(values)) {
                const field = form.elements[name];
                if (field.type === 'checkbox' || field.type === 'radio') {
                    if (value !== true) field.value = value;
                    field.checked = true;
                } else {
                    field.value = value;
                }
            }""", submission, charset)

    def submit(self):
        page, button = self.driver.execute_script(
            "return [document.documentElement, document.getElementsByName('Submit_form')[0]]")
        button.click()
        return self.alerts_until_loaded(page)

    def snapshot(self):
        """What the visitor sees, read in one go (the success page leaves after 3 s).
        "said" is the text the page writes after the heading's rule, up to its form, a
        script or the closing rule; it begins with the line break that follows the rule."""
        return self.driver.execute_script("""
            const div = document.querySelector('body > div');
            let said = '', afterRule = false;
            for (const node of div.childNodes) {
                if (!afterRule) { afterRule = node.nodeName === 'HR'; continue; }
                if (['HR', 'FORM', 'SCRIPT'].includes(node.nodeName)) break;
                said += node.textContent;
            }
            const form = document.forms[0];
            const fields = {};
            if (form) for (const field of form.elements) {
                if (!field.name || field.type === 'submit' || field.type === 'reset' || field.type === 'button') continue;
                fields[field.name] = (field.type === 'checkbox' || field.type === 'radio')
                    ? {checked: field.checked, value: field.value} : field.value;
            }
            const ok = Array.from(document.querySelectorAll('input[type=button]')).filter(b => b.value === ' OK ');
            return {
                said: said,
                structure: Array.from(document.querySelectorAll('*')).map(e =>
                    e.tagName + '[' + Array.from(e.attributes).map(a => a.name).sort().join(',') + ']'),
                scripts: document.scripts.length,
                form: !!form,
                fields: fields,
                ok: ok.map(b => b.getAttribute('onclick')),
                diagnostics: (document.documentElement.outerHTML.match(
                    /(Warning|Notice|Deprecated|Fatal error|Parse error|Uncaught)(<\/b>)?:.{0,120}/g) || []),
                whole: document.body.lastElementChild && document.body.lastElementChild.tagName === 'DIV'
                    && div.lastElementChild.tagName === 'HR',
            };""")


def wire(value):
    """The bytes the browser sends for a value, UTF-8 or, for the invalid-UTF-8 case, windows-1252."""
    if value is True:
        return True
    return value.encode("cp1252") if value == INVALID_UTF8 else value.encode()


def expected_outcome(submission):
    """The model's outcome for the fields a visitor set (names as in the form)."""
    sent = {}
    for name, value in submission.items():
        element = next(e for e in ELEMENTS if name in (e.tag, e.tag + "_A", e.tag + "_B"))
        if value is True:
            value = (element.default or "true")
        sent[name] = wire(value)
    return m.submit(ELEMENTS, sent, companion_verdict)


def shown(value):
    return m.to_string(value).decode("utf-8", "replace")


def check_form_fields(problems, where, snapshot, outcome):
    values, fields = m.form_shown(ELEMENTS, outcome)
    for e in ELEMENTS:
        if e.kind in (m.KIND_CHECKBOX, m.KIND_RADIO):
            box = snapshot["fields"].get(e.tag, {})
            problems.expect(box.get("checked") == m.ticked(e, fields),
                            f"{where}: {e.tag} is {'not ' if not box.get('checked') else ''}ticked")
            continue
        names = [e.tag + "_A"] + ([e.tag + "_B"] if e.required else []) if e.kind == m.KIND_PASSWORD else [e.tag]
        for name in names:
            expected = shown(values.get(e.tag, b"")).replace("\r\n", "\n")
            actual = snapshot["fields"].get(name)
            problems.expect(actual == expected, f"{where}: {name} holds {str(actual)[:200]!r}, expected {expected[:200]!r}")


def check_listing(problems, where, page, snapshot, alerts, outcome):
    problems.expect(not snapshot["diagnostics"], f"{where}: PHP diagnostics: {snapshot['diagnostics']!r}")
    values = [value for _, value in outcome.listing]
    if page["javascript"]:
        expected = shown(m.alert_text(b"".join(v + b"\n" for v in values).replace(b"\n", b"\\n")))[:ALERT_LIMIT]
        if not problems.expect(alerts == [expected], f"{where}: the alerts differ from one with {expected[:300]!r}"):
            problems.append(f"{where}: the alerts: {[a[:300] for a in alerts]!r}")
    else:
        problems.expect(alerts == [], f"{where}: a dialog appeared: {[a[:200] for a in alerts]!r}")
        expected = "".join(shown(v) + ("" if kind == "password" else "\n") for kind, v in outcome.listing)
        problems.expect(snapshot["said"] == "\n" + expected, f"{where}: the page lists {snapshot['said'][:300]!r}, "
                                                             f"expected {expected[:300]!r}")
    problems.expect(not snapshot["form"], f"{where}: the form is still shown")
    go = "javascript: document.location='../'" if page["redirect"] else "javascript: window.close();"
    problems.expect(snapshot["ok"] == [go], f"{where}: the OK buttons are {snapshot['ok']!r}, expected [{go!r}]")


def check_errors(problems, where, page, snapshot, alerts, outcome):
    problems.expect(not snapshot["diagnostics"], f"{where}: PHP diagnostics: {snapshot['diagnostics']!r}")
    errors = shown(outcome.errors)
    if page["javascript"]:
        problems.expect(alerts == [errors], f"{where}: the alerts are {alerts!r}, expected [{errors!r}]")
        problems.expect(snapshot["said"] == "\n", f"{where}: the page says {snapshot['said'][:200]!r}")
    else:
        problems.expect(alerts == [], f"{where}: a dialog appeared: {alerts!r}")
        problems.expect(snapshot["said"] == "\n" + errors + " ", f"{where}: the page says {snapshot['said']!r}, "
                                                                 f"expected {errors!r}")
    problems.expect(snapshot["form"], f"{where}: the form is not shown again")
    check_form_fields(problems, where, snapshot, outcome)


def wait_for(condition, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if condition():
            return True
        time.sleep(0.1)
    return False


def test_html_mode(problems, visitor, pages):
    driver = visitor.driver
    page = pages["html_redirect"]
    where = "HTML mode, first visit"
    problems.expect(visitor.open(page["path"]) == [], f"{where}: a dialog appeared")
    first = visitor.snapshot()
    problems.expect(not first["diagnostics"], f"{where}: PHP diagnostics: {first['diagnostics']!r}")
    problems.expect(first["said"] == "\n " and first["form"], f"{where}: {first['said']!r}, form shown: {first['form']}")
    check_form_fields(problems, where, first, None)

    # A visitor types, and leaves some fields wrong.
    typed = {"NAME": "Jan Novák", "AGE": "abc", "EMAIL": VALID_EMAIL.decode(), "SECRET_A": "abc", "SECRET_B": "abd"}
    for name, text in typed.items():
        driver.find_element(By.NAME, name).send_keys(text)
    where = "HTML mode, incomplete submission"
    alerts = visitor.submit()
    check_errors(problems, where, page, visitor.snapshot(), alerts, expected_outcome(dict(typed, WEB="https://example.org/", CHOICE=True)))

    # ... corrects them and submits again.
    complete = {"NAME": "Jan Novák", "AGE": "42", "EMAIL": VALID_EMAIL.decode(), "WEB": "https://example.org/",
                "SECRET_A": "s3cret", "SECRET_B": "s3cret", "NOTES": "first line\nsecond line", "AGREE": True}
    visitor.fill(complete)
    where = "HTML mode, complete submission"
    alerts = visitor.submit()
    submitted_at = time.time()
    check_listing(problems, where, page, visitor.snapshot(), alerts, expected_outcome(complete))
    home = visitor.base + "/"
    problems.expect(driver.current_url != home, f"{where}: the page left before its timer")
    problems.expect(wait_for(lambda: driver.current_url == home, 10), f"{where}: the timer did not go to the home page")
    waited = time.time() - submitted_at
    problems.expect(2.5 <= waited <= 8, f"{where}: the timer went after {waited:.1f} s, not 3 s")

    # The OK button goes at once, and so does Storno on the form.
    visitor.open(page["path"])
    visitor.fill(complete)
    visitor.submit()
    driver.find_element(By.CSS_SELECTOR, "input[value=' OK ']").click()
    clicked_at = time.time()
    problems.expect(wait_for(lambda: driver.current_url == home, 5) and time.time() - clicked_at < 2.8,
                    "HTML mode: the OK button does not go to the home page at once")
    visitor.open(page["path"])
    driver.find_element(By.CSS_SELECTOR, "input[value=Storno]").click()
    problems.expect(wait_for(lambda: driver.current_url == home, 5), "HTML mode: Storno does not go to the home page")


def test_closing_window(problems, visitor, pages):
    """After-submit mode 1: the timer and the OK button close the window. A script may close
    only a window that a script opened, so the form is opened with window.open."""
    driver = visitor.driver
    complete = {"NAME": "Eva", "AGE": "7", "EMAIL": VALID_EMAIL.decode(), "SECRET_A": "pw", "SECRET_B": "pw", "AGREE": True}
    for name in ("html_close", "js_close"):
        page = pages[name]
        for use_ok_button in (False, True):
            where = f"{name}, {'OK button' if use_ok_button else 'timer'}"
            visitor.open("/")
            home = driver.current_window_handle
            driver.execute_script("window.open(arguments[0], 'form')", visitor.base + page["path"])
            wait_for(lambda: len(driver.window_handles) == 2, 5)
            form_window = next(h for h in driver.window_handles if h != home)
            driver.switch_to.window(form_window)
            visitor.alerts_until_loaded(None)
            visitor.fill(complete)
            alerts = visitor.submit()
            check_listing(problems, where, page, visitor.snapshot(), alerts, expected_outcome(complete))
            started = time.time()
            if use_ok_button:
                driver.find_element(By.CSS_SELECTOR, "input[value=' OK ']").click()
            else:
                problems.expect(len(driver.window_handles) == 2, f"{where}: the window closed before its timer")
            closed = wait_for(lambda: len(driver.window_handles) == 1, 10)
            waited = time.time() - started
            problems.expect(closed, f"{where}: the window was not closed")
            if closed:
                limits = (0, 2.8) if use_ok_button else (2, 8)
                problems.expect(limits[0] <= waited <= limits[1], f"{where}: the window closed after {waited:.1f} s")
            for handle in driver.window_handles:
                if handle != home:
                    driver.switch_to.window(handle)
                    driver.close()
            driver.switch_to.window(home)


def test_javascript_mode(problems, visitor, pages):
    page = pages["js_redirect"]
    where = "JavaScript mode, first visit"
    problems.expect(visitor.open(page["path"]) == [], f"{where}: a dialog appeared")
    incomplete = {"NAME": "Jan", "AGE": "4.5", "EMAIL": "a@b", "SECRET_A": "x", "SECRET_B": ""}
    visitor.fill(incomplete)
    alerts = visitor.submit()
    check_errors(problems, "JavaScript mode, incomplete submission", page, visitor.snapshot(), alerts,
                 expected_outcome(incomplete))
    complete = {"NAME": "Jan", "AGE": "45", "EMAIL": VALID_EMAIL.decode(), "PRICE": "2.50",
                "SECRET_A": "pässwörd", "SECRET_B": "pässwörd", "NOTES": "two\nlines", "AGREE": True, "CHOICE": True}
    visitor.fill(complete)
    alerts = visitor.submit()
    check_listing(problems, "JavaScript mode, complete submission", page, visitor.snapshot(), alerts,
                  expected_outcome(complete))


def test_hostile_input(problems, visitor, pages):
    """Hostile values in every field. A failing submission puts them everywhere; an accepted
    one everywhere a value is accepted. Each page's element structure must equal that of
    the same submission made of harmless text."""
    def everywhere(value):
        return {"NAME": value, "AGE": value, "EMAIL": value, "WEB": value, "PRICE": value, "SECRET_A": value,
                "SECRET_B": value, "NOTES": value, "AGREE": value, "CHOICE": value}

    def accepted(value):
        return dict(everywhere(value), AGE="42", EMAIL=VALID_EMAIL.decode())

    for name in ("html_redirect", "js_redirect"):
        page = pages[name]
        references = {}
        for payload in ["harmless text"] + HOSTILE:
            visitor.open(page["path"])
            # the refused submission shows the form again, for the accepted one
            for outcome_name, make in (("refused", everywhere), ("accepted", accepted)):
                where = f"{name}, {outcome_name}, {payload[:40]!r}"
                submission = make(payload)
                visitor.fill(submission, "windows-1252" if payload == INVALID_UTF8 else None)
                alerts = visitor.submit()
                snapshot = visitor.snapshot()
                outcome = expected_outcome(submission)
                if outcome_name == "accepted":
                    check_listing(problems, where, page, snapshot, alerts, outcome)
                else:
                    check_errors(problems, where, page, snapshot, alerts, outcome)
                problems.expect(snapshot["whole"], f"{where}: the page does not end with its rule and division")
                reference = references.setdefault(outcome_name, snapshot["structure"])
                if not problems.expect(snapshot["structure"] == reference, f"{where}: the page's elements differ"):
                    added = [t for t in snapshot["structure"] if t not in reference]
                    problems.append(f"{where}: elements not in the harmless page: {added[:10]!r}")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    tarvel_gen = sys.argv[1]
    php, chromium = shutil.which("php"), shutil.which("chromium")
    missing = [name for name, found in (("php", php), ("chromium", chromium), ("chromedriver", os.path.exists(CHROMEDRIVER)),
                                        ("python3-selenium", webdriver is not None)) if not found]
    if missing:
        print("not installed:", ", ".join(missing))
        return TOOL_MISSING

    problems = Problems()
    started = time.time()
    with tempfile.TemporaryDirectory(prefix="tarvel-browser-") as root:
        pages = generate_pages(tarvel_gen, root)
        server, port = start_server(php, root)
        driver = None
        try:
            driver = start_browser(chromium)
            visitor = Visitor(driver, f"http://127.0.0.1:{port}")
            for test in (test_html_mode, test_closing_window, test_javascript_mode, test_hostile_input):
                before = len(problems)
                try:
                    test(problems, visitor, pages)
                except Exception as error:  # one broken part must not hide the others
                    problems.append(f"{test.__name__}: {type(error).__name__}: {error}".splitlines()[0])
                    for handle in driver.window_handles[1:]:
                        try:
                            driver.switch_to.window(handle)
                            driver.close()
                        except NoSuchWindowException:
                            pass
                    driver.switch_to.window(driver.window_handles[0])
                print(f"{test.__name__}: {'passed' if len(problems) == before else 'FAILED'}")
        finally:
            if driver is not None:
                driver.quit()
            server.terminate()
            server.wait(10)

    for problem in problems:
        print("FAIL:", problem)
    print(f"browser test: {len(problems)} problems, {time.time() - started:.1f} s")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
