#!/usr/bin/python3
"""Modern pages in headless Chromium, served by PHP's built-in server on 127.0.0.1.

- axe-core at 390x844 (a phone) and 1280x800 (a desktop), with the tags wcag2a, wcag2aa,
  wcag21a, wcag21aa, wcag22aa and best-practice: 0 violations on the first display and
  after a refused submission, for a contact form and for one with every kind x data type.
  The label stands above its input on the phone and beside it on the desktop.
- One real session carries a submission through refusal (the error summary has the focus,
  the values stay), correction and success (the thank-you view after a 303); reloading the
  thank-you view posts nothing again. The session cookie is HttpOnly and SameSite=Lax.
- The project's hostile values in every field, refused and accepted: no dialog, no element
  added, every field refilled exactly and every accepted value listed exactly.
- No page runs a script, and the browser reports no Content-Security-Policy violation.

usage: modern_browser.py TARVEL_GEN NODE_MODULES [--screenshots FOLDER]
"""

import contextlib
import os
import shutil
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as b  # noqa: E402
import modern_matrix  # noqa: E402
import modernsite as s  # noqa: E402
import phpmodel as m  # noqa: E402

try:
    from selenium import webdriver
    from selenium.common.exceptions import NoAlertPresentException
    from selenium.webdriver.common.by import By
except ImportError:
    webdriver = None

AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"]
SIZES = {"phone": (390, 844), "desktop": (1280, 800)}
CONTACT = b.ELEMENTS + [
    m.Element("SIZE", "Small", m.KIND_RADIO, m.TYPE_BOOLEAN, "S", False),
    m.Element("SIZE", "Large", m.KIND_RADIO, m.TYPE_BOOLEAN, "L", False),
]


@contextlib.contextmanager
def browsing(php, chromium, docroot, sessions, axe_source, log_path):
    """php -S serving docroot on a free port of 127.0.0.1, its log in log_path, and headless
    Chromium keeping the console's messages: the Browser on them. Both stop at the end."""
    with open(log_path, "w+") as log:
        server, port = b.start_server(php, docroot, ("-d", "session.save_path=" + sessions), log)
        driver = None
        try:
            driver = b.start_browser(chromium, ("--hide-scrollbars",), {"goog:loggingPrefs": {"browser": "ALL"}})
            yield Browser(driver, f"http://127.0.0.1:{port}", axe_source, log)
        finally:
            if driver is not None:
                driver.quit()
            server.terminate()
            server.wait(10)


def axe_files(checks, chromium, axe_source, files, sizes=(None,), options=("--hide-scrollbars",)):
    """axe-core on each local file in headless Chromium started with options, at each of the
    named sizes (None: as the browser opens); each violation fails a check. The Browser, for
    its counts."""
    driver = b.start_browser(chromium, options)
    try:
        browser = Browser(driver, "file://", axe_source, None)
        for path in files:
            for size in sizes:
                if size is not None:
                    browser.size(size)
                driver.get("file://" + urllib.request.pathname2url(path))
                where = os.path.basename(path) + (f" at {size}" if size is not None else "")
                for violation in browser.axe():
                    checks.expect(False, f"axe, {where}: {violation!r}")
    finally:
        driver.quit()
    return browser


class Browser:
    def __init__(self, driver, base, axe_source, server_log):
        self.driver, self.base, self.axe_source, self.server_log = driver, base, axe_source, server_log
        self.console = []
        self.axe_runs = 0
        self.axe_violations = 0

    def policy_reports(self):
        """The console's messages so far that report content the page's policy refused."""
        self.console += self.driver.get_log("browser")
        return [entry["message"] for entry in self.console
                if "Content Security Policy" in entry["message"] or "Refused to" in entry["message"]]

    def size(self, name):
        width, height = SIZES[name]
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": name == "phone"})

    def open(self, path):
        self.driver.get(self.base + path)
        return self.settle()

    def settle(self):
        """Waits for the page; the texts of any dialog that opened (none should)."""
        texts = []
        deadline = time.time() + 20
        while time.time() < deadline:
            try:
                alert = self.driver.switch_to.alert
                texts.append(alert.text)
                alert.accept()
                continue
            except NoAlertPresentException:
                pass
            if self.driver.execute_script("return document.readyState") == "complete":
                break
            time.sleep(0.05)
        self.console += self.driver.get_log("browser")
        return texts

    def fill(self, values, no_validation=False):
        b.Visitor.fill(self, values)
        if no_validation:
            self.driver.execute_script("document.forms[0].noValidate = true")

    def submit(self):
        old = self.driver.find_element(By.TAG_NAME, "html")
        self.driver.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
        deadline = time.time() + 20
        while time.time() < deadline:
            try:
                old.tag_name
                time.sleep(0.05)
            except Exception:  # the old page is gone
                break
        return self.settle()

    def axe(self):
        self.driver.execute_script(self.axe_source)
        self.axe_runs += 1
        violations = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            axe.run(document, {runOnly: {type: 'tag', values: arguments[0]}}).then(
                r => done(r.violations.map(v => [v.id, v.impact, v.nodes.map(n => n.target.join(' ')).slice(0, 3)])),
                e => done([['axe failed', String(e), []]]));""", AXE_TAGS)
        self.axe_violations += len(violations)
        return violations

    def snapshot(self):
        return self.driver.execute_script("""
            const fields = {};
            const form = document.forms[0];
            if (form) for (const field of form.elements) {
                if (!field.name || field.type === 'submit' || field.type === 'hidden') continue;
                fields[field.name + (field.type === 'radio' ? '=' + field.value : '')] =
                    (field.type === 'checkbox' || field.type === 'radio') ? field.checked : field.value;
            }
            return {
                title: document.title,
                focused: document.activeElement && document.activeElement.id,
                summary: Array.from(document.querySelectorAll('.problem a')).map(a => [a.getAttribute('href'), a.textContent]),
                listing: Array.from(document.querySelectorAll('dt')).map(dt => [dt.textContent, dt.nextElementSibling.textContent]),
                form: !!form,
                fields: fields,
                scripts: document.scripts.length,
                links: Array.from(document.querySelectorAll('a')).map(a => [a.textContent, a.getAttribute('href')]),
                structure: Array.from(document.querySelectorAll('*')).map(e =>
                    e.tagName + '[' + Array.from(e.attributes).map(a => a.name).sort().join(',') + ']'),
                diagnostics: (document.documentElement.outerHTML.match(
                    /(Warning|Notice|Deprecated|Fatal error|Parse error|Uncaught)(<\\/b>)?:.{0,120}/g) || []),
            };""")

    def posts(self, path):
        self.server_log.flush()
        with open(self.server_log.name, encoding="utf-8", errors="replace") as log:
            return log.read().count(f"POST {path}")


def layout(browser):
    """Whether the first text input's label stands above it or beside it."""
    return browser.driver.execute_script("""
        const input = document.querySelector('input[type=text]');
        const label = document.querySelector('label[for="' + input.id + '"]').getBoundingClientRect();
        const box = input.getBoundingClientRect();
        return label.bottom <= box.top ? 'above' : (label.right <= box.left && label.top < box.bottom ? 'beside' : 'other');""")


def test_accessibility(problems, browser, pages, screenshots):
    refused = {"NAME": "Jan", "AGE": "abc", "EMAIL": "a@b", "SECRET_A": "x", "SECRET_B": "y"}
    for size in SIZES:
        browser.size(size)
        for name in ("contact", "every kind"):
            where = f"{name}, {size}"
            browser.open(pages[name])
            for violation in browser.axe():
                problems.append(f"{where}, first display: axe: {violation!r}")
            expected_layout = "above" if size == "phone" else "beside"
            problems.expect(layout(browser) == expected_layout, f"{where}: the label is not {expected_layout} its input")
            # The README's pictures: the phone's first display, the desktop's refusal.
            if screenshots and name == "contact" and size == "phone":
                browser.driver.save_screenshot(os.path.join(screenshots, "modern-phone.png"))
            browser.fill(refused if name == "contact" else {}, no_validation=True)
            browser.submit()
            shot = browser.snapshot()
            problems.expect(shot["summary"] and shot["focused"] == "problem" and shot["title"].startswith("Error: "),
                            f"{where}: after a refused submission the summary has no focus: {shot['focused']!r}")
            for violation in browser.axe():
                problems.append(f"{where}, refused submission: axe: {violation!r}")
            if screenshots and name == "contact" and size == "desktop":
                browser.driver.save_screenshot(os.path.join(screenshots, "modern-desktop.png"))
    browser.size("desktop")


def test_session_flow(problems, browser, pages):
    path = pages["contact"]
    browser.open(path)
    shot = browser.snapshot()
    problems.expect(shot["fields"].get("WEB") == "https://example.org/" and shot["fields"].get("SIZE=S"),
                    f"first display: the defaults are not shown: {shot['fields']!r}")
    # What the browser lets through but the page refuses: its hints never replace its checks.
    typed = {"NAME": "Jan Novák", "AGE": "4.5", "EMAIL": b.VALID_EMAIL.decode(), "SECRET_A": "abc", "SECRET_B": "abd",
             "NOTES": "\nfirst line\nsecond", "WEB": "", "AGREE": True}
    browser.fill(typed)
    problems.expect(browser.submit() == [], "refused submission: a dialog appeared")
    shot = browser.snapshot()
    sent = {name: b"true" if value is True else b.wire(value) for name, value in typed.items()}
    expected = s.Expected(CONTACT, sent, b.companion_verdict)
    ids = s.element_ids(CONTACT)
    problems.expect(shot["summary"] == [["#" + ids[i], expected.failed[i]] for i in expected.failed],
                    f"refused submission: the summary is {shot['summary']!r}")
    problems.expect(shot["focused"] == "problem", f"refused submission: the focus is on {shot['focused']!r}")
    for name, value in typed.items():
        shown = "" if name.startswith("SECRET") else value
        problems.expect(shot["fields"].get(name) == shown, f"refused submission: {name} holds {shot['fields'].get(name)!r}")
    problems.expect(shot["fields"].get("SIZE=S") is False, "refused submission: the unticked default is ticked again")

    corrected = dict(typed, AGE="45", SECRET_A="s3cret", SECRET_B="s3cret")
    browser.fill(corrected)
    posts = browser.posts(path)
    problems.expect(browser.submit() == [], "accepted submission: a dialog appeared")
    shot = browser.snapshot()
    expected = s.Expected(CONTACT, {name: b.wire(value) if value is not True else b"true"
                                    for name, value in corrected.items()}, b.companion_verdict)
    listing = expected.listing()[:-2] + [("Size", "")]
    problems.expect(shot["listing"] == [list(row) for row in listing],
                    f"thank-you view: lists {shot['listing']!r}, expected {listing!r}")
    problems.expect(browser.driver.current_url == browser.base + path, f"thank-you view at {browser.driver.current_url}")
    problems.expect(["Continue", "/"] in shot["links"], f"thank-you view: the links are {shot['links']!r}")
    problems.expect(browser.posts(path) == posts + 1, "the accepted submission was not one POST")
    browser.driver.refresh()
    browser.settle()
    shot = browser.snapshot()
    problems.expect(browser.posts(path) == posts + 1, "reloading the thank-you view posted again")
    problems.expect(shot["form"] and not shot["listing"], "reloading the thank-you view does not show the form")
    cookie = next((c for c in browser.driver.get_cookies() if c["name"] == "PHPSESSID"), {})
    problems.expect(cookie.get("httpOnly") and cookie.get("sameSite") == "Lax", f"the session cookie is {cookie!r}")
    problems.expect(["Cancel", "/"] in shot["links"], f"the form's links are {shot['links']!r}")

    # After-submit mode 1 thanks without a link onward, and closes no window.
    browser.open(pages["contact, no redirect"])
    browser.fill(corrected)
    browser.submit()
    shot = browser.snapshot()
    problems.expect(shot["listing"] and not any(text == "Continue" for text, _ in shot["links"]),
                    f"after-submit mode 1: the thank-you view has {shot['links']!r}")


def test_hostile_values(problems, browser, pages):
    path = pages["contact"]
    references = {}
    for payload in ["harmless text"] + b.HOSTILE:
        for outcome in ("refused", "accepted"):
            where = f"{outcome}, {payload[:40]!r}"
            # A long payload as long as each field takes (the page refuses a longer one).
            values = {name: payload[:20000 if name == "NOTES" else 1000]
                      for name in ("NAME", "AGE", "EMAIL", "WEB", "PRICE", "SECRET_A", "SECRET_B", "NOTES", "AGREE",
                                   "SIZE")}
            if outcome == "accepted":
                values.update(AGE="42", EMAIL=b.VALID_EMAIL.decode(), WEB="", PRICE="")
            browser.open(path)
            browser.fill(values, no_validation=True)
            browser.driver.execute_script("if (arguments[0]) document.forms[0].acceptCharset = 'windows-1252'",
                                          payload == b.INVALID_UTF8)
            dialogs = browser.submit()
            shot = browser.snapshot()
            problems.expect(dialogs == [] and shot["scripts"] == 0, f"{where}: a dialog {dialogs!r} or a script")
            problems.expect(not shot["diagnostics"], f"{where}: PHP diagnostics {shot['diagnostics']!r}")
            # No radio button holds the payload as its value, so none is ticked and sent.
            sent = {name: b.wire(value) for name, value in values.items() if name != "SIZE"}
            expected = s.Expected(CONTACT, sent, b.companion_verdict)
            if outcome == "accepted":
                if problems.expect(expected.success and shot["listing"], f"{where}: not accepted: {shot['summary'][:3]!r}"):
                    listing = [list(row) for row in expected.listing()[:-2]]
                    got = shot["listing"][:-1]
                    problems.expect(got == listing, f"{where}: the listing differs: {str(got)[:300]} / {str(listing)[:300]}")
            else:
                for name, value in values.items():
                    if name in ("AGREE", "SIZE"):
                        continue
                    shown = "" if name.startswith("SECRET") else s.typed(sent[name]).replace("\r\n", "\n")
                    problems.expect(shot["fields"].get(name) == shown,
                                    f"{where}: {name} holds {str(shot['fields'].get(name))[:100]!r}")
            reference = references.setdefault(outcome, shot["structure"])
            problems.expect(shot["structure"] == reference, f"{where}: the page's elements differ from the harmless page's")


def main():
    arguments = sys.argv[1:]
    screenshots = None
    if "--screenshots" in arguments:
        at = arguments.index("--screenshots")
        screenshots = arguments[at + 1]
        del arguments[at:at + 2]
    if len(arguments) != 2:
        sys.exit(__doc__)
    tarvel_gen, node_modules = arguments
    axe_path = os.path.join(node_modules, "axe-core", "axe.min.js")
    php, chromium = shutil.which("php"), shutil.which("chromium")
    missing = [name for name, found in (("php", php), ("chromium", chromium), ("chromedriver", os.path.exists(b.CHROMEDRIVER)),
                                        ("python3-selenium", webdriver is not None),
                                        ("axe-core (scripts/install-deps --tests)", os.path.isfile(axe_path))) if not found]
    if missing:
        print("not installed:", ", ".join(missing))
        return s.TOOL_MISSING
    with open(axe_path, encoding="utf-8") as source:
        axe_source = source.read()

    problems = b.Problems()
    started = time.time()
    with tempfile.TemporaryDirectory(prefix="tarvel-modern-browser-") as root:
        forms, sessions = os.path.join(root, "forms"), os.path.join(root, "sessions")
        os.mkdir(forms)
        os.mkdir(sessions)
        pages = {}
        for name, title, elements, settings in (
                ("contact", "Contact us", CONTACT, {"afterSubmit": 0}),
                ("contact, no redirect", "Contact us", CONTACT, {"afterSubmit": 1, "pageColor": "#1f3a5f"}),
                ("every kind", "Every kind", modern_matrix.elements(), {"pageColor": "#ffcc00"})):
            file_name = name.replace(", ", "_").replace(" ", "_")
            s.generate(tarvel_gen, forms, file_name, elements, settings, title)
            pages[name] = f"/forms/{file_name}.php"
        with browsing(php, chromium, root, sessions, axe_source, os.path.join(root, "server.log")) as browser:
            for test in (test_accessibility, test_session_flow, test_hostile_values):
                before = len(problems)
                try:
                    test(problems, browser, pages, screenshots) if test is test_accessibility else test(problems, browser, pages)
                except Exception as error:  # one broken part must not hide the others
                    problems.append(f"{test.__name__}: {type(error).__name__}: {error}".splitlines()[0])
                print(f"{test.__name__}: {'passed' if len(problems) == before else 'FAILED'}, {time.time() - started:.1f} s")
            reports = browser.policy_reports()
            print(f"axe-core: {browser.axe_runs} runs, {browser.axe_violations} violations")
            problems += [f"the browser reports: {report[:300]}" for report in reports]

    for problem in problems:
        print("FAIL:", problem)
    print(f"modern browser test: {len(problems)} problems, {time.time() - started:.1f} s")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
