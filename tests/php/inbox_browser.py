"""The inbox in headless Chromium on php -S: hostile stored values shown as text on every
view, no Content-Security-Policy report, axe-core 0 violations at both sizes, and the Nu HTML
Checker 0 errors and 0 warnings on every view as php-cgi renders it."""

import os
import shutil
import tempfile

import browser_test as b
import inbox_test as t
import modern_browser as mb
from phptools import Checks, TOOL_MISSING, nu_findings, nu_text

try:
    from selenium.webdriver.common.by import By
except ImportError:
    By = None

VIEWS = ["", "page=2", "view=row&id=1", "view=delete&id=1", "view=row&id=999"]


def main(arguments):
    tarvel_gen, node_modules = arguments
    axe_path = os.path.join(node_modules, "axe-core", "axe.min.js")
    vnu = os.path.join(node_modules, "vnu-jar", "build", "dist", "vnu.jar")
    php, php_cgi, chromium = shutil.which("php"), shutil.which("php-cgi"), shutil.which("chromium")
    if not (php and php_cgi and chromium and By and os.path.isfile(axe_path) and os.path.isfile(vnu)
            and shutil.which("java") and os.path.exists(b.CHROMEDRIVER)):
        print("php, php-cgi, chromium, selenium, java, axe-core or vnu-jar is not installed")
        return TOOL_MISSING
    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="tarvel-inbox-browser-") as root:
        page, inbox = t.make_site(tarvel_gen, root)
        sessions = os.path.join(root, "sessions")
        t.submit(php_cgi, root, page, "first", {})
        direct = "sqlite:" + os.path.join(root, "tarvel-data", "contact.sqlite")
        t.run_sql(direct, "", "", [["UPDATE tarvel_contact SET name = ?, note = ? WHERE tarvel_id = 1",
                                    [t.HOSTILE[0], "\n".join(t.HOSTILE)]]])
        t.run_sql(direct, "", "", [["INSERT INTO tarvel_contact (tarvel_submitted_at, name, age, size, note)"
                                    " VALUES ('2026-01-01 00:00:00', ?, 1, ?, ?)", [v, v, v]] for v in t.HOSTILE * 6])

        # Nu on every view as php-cgi renders it, logged out and in.
        client = t.Client(php_cgi, sessions)
        rendered = {"login": client.request(inbox), "wrong password": client.post(
            inbox, {"action": b"login", "password": b"wrong"})}
        client.post(inbox, {"action": b"login", "password": t.PASSWORD.encode()})
        for view in VIEWS:
            rendered[view or "list"] = client.request(inbox, view)
        rendered["no token"] = client.post(inbox, {"action": b"delete", "id": b"1"}, token=False)
        files = []
        for name, response in rendered.items():
            checks.expect(not response.diagnostics(), f"{name}: a diagnostic")
            files.append(os.path.join(root, name.replace("=", "-").replace("&", "-") + ".html"))
            with open(files[-1], "wb") as out:
                out.write(response.body)
        errors, warnings = nu_findings(vnu, files)
        for msg in errors + warnings:
            checks.expect(False, "Nu: " + nu_text(msg))

        with open(axe_path, encoding="utf-8") as read:
            axe_source = read.read()
        with mb.browsing(php, chromium, os.path.join(root, "www"), sessions, axe_source,
                         os.path.join(root, "server.log")) as browser:
            driver = browser.driver
            base = "/contact.inbox.php"
            checks.expect(not browser.open(base), "a dialog on the login")
            driver.find_element(By.ID, "password").send_keys(t.PASSWORD)
            checks.expect(not browser.submit(), "a dialog after the login")
            for view in VIEWS[:4]:
                for size in mb.SIZES:
                    browser.size(size)
                    checks.expect(not browser.open(base + ("?" + view if view else "")), f"{view}: a dialog")
                    violations = browser.axe()
                    checks.expect(not violations, f"axe {view or 'list'} at {size}: {violations}")
                state = driver.execute_script("""return {scripts: document.scripts.length,
                    bold: document.querySelectorAll('main b, main i, main p.out').length,
                    cells: Array.from(document.querySelectorAll('td')).map(td => td.textContent)};""")
                checks.expect(state["scripts"] == 0 and state["bold"] == 0, f"{view}: markup ran: {state}")
                if view in ("", "view=row&id=1"):
                    shown = "\n".join(state["cells"])
                    missing = [v for v in t.HOSTILE if v not in shown]
                    checks.expect(not missing, f"{view or 'list'}: not shown as text: {missing}")
            for report in browser.policy_reports():
                checks.expect(False, f"the browser reports: {report[:200]}")
    return checks.report(f"inbox in Chromium: {len(files)} views checked by Nu, {browser.axe_runs} axe runs")
