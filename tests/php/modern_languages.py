#!/usr/bin/python3
"""The modern page in every built-in language, and with the author's own texts.

- For en, cs, de, fr, es and pl: the same form rendered by php-cgi on its first display,
  after a refused submission, when its token has expired, and in the thank-you view. Each
  has the language as its <html lang>; no text the English page shows (a text node, an
  aria-* or title attribute) is left in another language's page unless the language says
  the same word; the Nu HTML Checker reports 0 errors and 0 warnings, and axe-core (one
  Chromium session for all) 0 violations.
- The inbox beside each language's page (its login, a wrong password, the list, one
  submission, its deletion, one that is not there): the same checks.
- A page where the author overrides every text the page shows, each with markup and <? in
  it: each override is shown in its state, as text, with {caption} filled in; the field
  errors of a page that sets only fieldError are that text.

usage: modern_languages.py TARVEL_GEN NODE_MODULES
"""

import html.parser
import os
import re
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import inbox_test  # noqa: E402
import modernsite as s  # noqa: E402
import phpmodel as m  # noqa: E402
from phptools import Checks, nu_findings, nu_text, password_hash  # noqa: E402

try:
    import browser_test as b
    import modern_browser as mb
    from selenium import webdriver
except ImportError:
    webdriver = None

LANGUAGES = ["en", "cs", "de", "fr", "es", "pl"]
# Words a language shares with English, which its page may well show.
SAME_WORDS = {"es": {"no", "Error:", "Error: Kontakt"}, "fr": {"Pages"}}

E = m.Element
FORM = [
    E("NAME", "Jméno", m.KIND_TEXT, m.TYPE_STRING, "", True),
    E("AGE", "Věk", m.KIND_TEXT, m.TYPE_INTEGER, "", True),
    E("PRICE", "Cena", m.KIND_TEXT, m.TYPE_FLOAT, "", False),
    E("EMAIL", "Adresa", m.KIND_TEXT, m.TYPE_EMAIL, "", True),
    E("WEB", "Stránka", m.KIND_TEXT, m.TYPE_WWW, "", False),
    E("PHONE", "Telefon", m.KIND_TEXT, m.TYPE_PHONE, "", False),
    E("IP", "Adresa IP", m.KIND_TEXT, m.TYPE_IP, "", False),
    E("FLAG", "Kód", m.KIND_TEXT, m.TYPE_BOOLEAN, "1", True),
    E("PW", "Heslo", m.KIND_PASSWORD, m.TYPE_STRING, "", True),
    E("NOTE", "Poznámka", m.KIND_TEXTAREA, m.TYPE_STRING, "", False, max_length=5),
    E("AGREE", "Souhlas", m.KIND_CHECKBOX, m.TYPE_BOOLEAN, "", True),
    E("NEWS", "Novinky", m.KIND_CHECKBOX, m.TYPE_BOOLEAN, "", False),
]
# The modern style's own kinds, on the language pages (a file needs its submissions kept).
KINDS = [
    E("TOPIC", "Téma", 5, m.TYPE_STRING, "", True, own={"options": ["Dotaz", "Objednávka"]}),
    E("DAYS", "Dny", 6, m.TYPE_STRING, "", False, own={"options": ["Pondělí", "Úterý"]}),
    E("WHEN", "Datum", 7, m.TYPE_STRING, "", False, own={"min": "2026-01-01", "max": "2026-12-31"}),
    E("CV", "Životopis", 8, m.TYPE_STRING, "", False, own={"accept": [".pdf"]}),
]
KIND_REFUSED = {"TOPIC": "Jiné".encode(), "DAYS[]": "Neděle".encode(), "WHEN": b"2026-02-30"}
KIND_ACCEPTED = {"TOPIC": b"Dotaz", "WHEN": b"2026-03-01"}
REFUSED = {"NAME": b"", "AGE": b"x", "PRICE": b"x", "EMAIL": b"x", "WEB": b"x", "PHONE": b"x!", "IP": b"999",
           "FLAG": b"0", "PW_A": b"a", "PW_B": b"b", "NOTE": b"too long"}
ACCEPTED = {"NAME": b"Jana", "AGE": b"30", "PRICE": b"", "EMAIL": b"jana@example.org", "WEB": b"", "PHONE": b"",
            "IP": b"", "FLAG": b"1", "PW_A": b"tajne", "PW_B": b"tajne", "NOTE": b"", "AGREE": b"true"}
# The check each refused field fails, and its caption.
REFUSED_CHECKS = {"NAME": "empty", "AGE": "notWhole", "PRICE": "notNumber", "EMAIL": "notEmail", "WEB": "notWww",
                  "PHONE": "notPhone", "IP": "notIp", "FLAG": "notDefault", "PW": "passwordsDiffer",
                  "NOTE": "tooLong", "AGREE": "notTicked"}
CAPTIONS = {e.tag: e.caption for e in FORM}
# The texts a check takes {caption} in.
WITH_CAPTION = set(REFUSED_CHECKS.values()) | {"fieldError", "confirm"}


class Shown(html.parser.HTMLParser):
    """What a visitor meets in a page: its lang, its text nodes (the title's too), the
    texts of its aria-* and title attributes, and the elements it holds."""

    def __init__(self, body):
        super().__init__(convert_charrefs=True)
        self.lang, self.texts, self.attributes, self.tags, self._skip = None, [], [], set(), 0
        self.feed(body.decode("utf-8"))
        self.close()

    def handle_starttag(self, tag, attributes):
        self.tags.add(tag)
        if tag in ("style", "script"):
            self._skip += 1
        for name, value in attributes:
            if tag == "html" and name == "lang":
                self.lang = value
            # aria-describedby names ids, aria-invalid is true: neither is a text
            elif (name == "title" or name.startswith("aria-")) and name not in ("aria-describedby", "aria-invalid"):
                self.attributes.append(value or "")

    def handle_endtag(self, tag):
        if tag in ("style", "script"):
            self._skip -= 1

    def handle_data(self, data):
        if not self._skip and data.strip():
            self.texts.append(data.strip())

    def all_text(self):
        return "\n".join(self.texts + self.attributes)


def states(site, ini=(), refused=REFUSED, accepted=ACCEPTED):
    """name -> response of the four states a visitor meets."""
    visitor = site.visitor(ini=ini)
    result = {"first display": visitor.get(site.page)}
    result["refused"] = visitor.post(site.page, refused)
    result["expired"] = visitor.post(site.page, accepted, token=b"0" * 64)
    visitor.get(site.page)
    sent = visitor.post(site.page, accepted)
    result["thank-you view"] = visitor.get(site.page) if sent.status == 303 else sent
    return result


EXPECTED_STATUS = {"first display": 200, "refused": 200, "expired": 403, "thank-you view": 200}


def keep_states(checks, language, responses, statuses, shown, rendered):
    """Checks each state's response of one language (its status, no PHP diagnostic, its
    lang), keeps what it shows in shown, and writes it for the checkers: the files."""
    files = []
    for state, response in responses.items():
        where = f"{language}, {state}"
        checks.expect(response.status == statuses[state] and not response.diagnostics(),
                      f"{where}: status {response.status}, {response.diagnostics()[:2]!r}")
        page = Shown(response.body)
        checks.expect(page.lang == language, f"{where}: lang is {page.lang!r}")
        shown[language, state] = page
        path = os.path.join(rendered, f"{language} - {state}.html")
        with open(path, "wb") as out:
            out.write(response.body)
        files.append(path)
    return files


def check_no_english_left(checks, shown, states, authors):
    """In every state, the English page's own texts (what it shows that authors(text) does
    not say the form brought) are shown by no other language."""
    for state in states:
        english = shown["en", state]
        own = {text for text in english.texts + english.attributes if not authors(text)}
        checks.expect(len(own) >= 3, f"en, {state}: the page shows almost nothing of its own: {own!r}")
        for language in LANGUAGES[1:]:
            page = shown[language, state]
            left = sorted(text for text in own & set(page.texts + page.attributes)
                          if text not in SAME_WORDS.get(language, ()))
            checks.expect(not left, f"{language}, {state}: English left: {left!r}")


def check_languages(checks, php_cgi, tarvel_gen, root, rendered):
    """The pages of every language; the files written for the checkers."""
    shown, files = {}, []
    for language in LANGUAGES:
        site = s.Site(php_cgi, tarvel_gen, os.path.join(root, language), "kontakt", FORM + KINDS,
                      {"language": language, "keepSubmissions": True}, form_name="Kontakt")
        responses = states(site, refused=dict(REFUSED, **KIND_REFUSED), accepted=dict(ACCEPTED, **KIND_ACCEPTED))
        files += keep_states(checks, language, responses, EXPECTED_STATUS, shown, rendered)
    author = {"Kontakt", "Jana", "30", "1", "jana@example.org", "*****", "too long", *CAPTIONS.values(),
              *(e.caption for e in KINDS), "Dotaz", "Objednávka", "Pondělí", "Úterý", "2026-03-01"}
    check_no_english_left(checks, shown, EXPECTED_STATUS, author.__contains__)
    return files


def inbox_states(php_cgi, site, password):
    """name -> response of the inbox beside a page that has kept one submission."""
    visitor = site.visitor()
    visitor.get(site.page)
    visitor.post(site.page, ACCEPTED)
    inbox = os.path.join(os.path.dirname(site.page), "kontakt.inbox.php")
    client = inbox_test.Client(php_cgi, site.sessions, {"DOCUMENT_ROOT": site.docroot})
    result = {"inbox login": client.request(inbox)}
    result["inbox wrong password"] = client.post(inbox, {"action": b"login", "password": b"wrong"})
    client.login(inbox, password)
    result["inbox list"] = client.request(inbox)
    result["inbox submission"] = client.request(inbox, "view=row&id=1")
    result["inbox delete"] = client.request(inbox, "view=delete&id=1")
    result["inbox no such submission"] = client.request(inbox, "view=row&id=9")
    return result


INBOX_STATUS = {"inbox login": 200, "inbox wrong password": 403, "inbox list": 200, "inbox submission": 200,
                "inbox delete": 200, "inbox no such submission": 404}
# A submission's time, as the inbox shows it: the same in every language.
TIME = re.compile(r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$")


def check_inboxes(checks, php_cgi, tarvel_gen, root, rendered):
    """The inbox of every language; the files written for the checkers."""
    password = "heslo 1"
    shown, files = {}, []
    for language in LANGUAGES:
        site = s.Site(php_cgi, tarvel_gen, os.path.join(root, "inbox-" + language), "kontakt", FORM,
                      {"language": language, "keepSubmissions": True,
                       "inboxPasswordHash": password_hash(password)}, form_name="Kontakt")
        files += keep_states(checks, language, inbox_states(php_cgi, site, password), INBOX_STATUS, shown, rendered)
    author = {"Kontakt", "Jana", "30", "1", "jana@example.org", *CAPTIONS.values()}
    check_no_english_left(checks, shown, INBOX_STATUS, lambda text: text in author or TIME.match(text))
    return files


def override(key):
    """The author's text for a key: its name in markup, an opening of PHP, and the
    placeholder the key takes."""
    text = f"<i>{key}</i><?php &amp;"
    if key in WITH_CAPTION:
        text += " {caption}"
    if key == "newSubmission":
        text += " {form}"
    return text


def shown_override(key, caption=""):
    """The override as a visitor reads it."""
    return override(key).replace("{caption}", caption)


PAGE_KEYS = ["submit", "cancel", "required", "errorSummary", "thankYou", "expired", "tooLarge", "notSaved",
             "empty", "notWhole", "notNumber", "notWww", "notEmail", "notPhone", "notIp", "notDefault", "notTicked",
             "passwordsDiffer", "tooLong", "thankYouTitle", "errorTitle", "errorMark", "refusalHeading",
             "notAccepted", "unavailable", "received", "yes", "no", "continue", "confirm", "honeypot"]


OWN_STATUS = dict(EXPECTED_STATUS, **{"honeypot": 400, "too large": 413, "unavailable": 503, "not saved": 503})


def check_overrides(checks, php_cgi, tarvel_gen, root):
    texts = {key: override(key) for key in PAGE_KEYS}
    settings = {"language": "cs", "texts": texts, "keepSubmissions": True}
    site = s.Site(php_cgi, tarvel_gen, os.path.join(root, "own"), "own", FORM, settings, form_name="Kontakt")
    responses = states(site)
    visitor = site.visitor()
    visitor.get(site.page)
    responses["honeypot"] = visitor.post(site.page, dict(ACCEPTED, website=b"x"))
    visitor.get(site.page)
    responses["too large"] = site.visitor(ini=("post_max_size=1K", "display_startup_errors=0", "display_errors=0")).post(site.page, dict(ACCEPTED, NOTE=b"x" * 4000))
    responses["unavailable"] = site.visitor(ini=("session.save_path=" + os.path.join(root, "no such folder"),)).get(
        site.page)
    # A data folder that cannot be made: the submission is not kept.
    with open(os.path.join(root, "a file"), "w"):
        pass
    unsaved = s.Site(php_cgi, tarvel_gen, os.path.join(root, "unsaved"), "own", FORM,
                     dict(settings, submissionsFolder=os.path.join(root, "a file", "data")), form_name="Kontakt")
    visitor = unsaved.visitor()
    visitor.get(unsaved.page)
    responses["not saved"] = visitor.post(unsaved.page, ACCEPTED)

    expected = {
        "first display": ["submit", "cancel", "required", "confirm", "honeypot"],
        "refused": ["errorSummary", "errorTitle", "errorMark"] + sorted(set(REFUSED_CHECKS.values())),
        "expired": ["refusalHeading", "expired", "errorTitle"],
        "thank-you view": ["thankYou", "thankYouTitle", "received", "yes", "no", "continue"],
        "honeypot": ["notAccepted"],
        "too large": ["tooLarge"],
        "unavailable": ["unavailable"],
        "not saved": ["notSaved"],
    }
    captions = {check: CAPTIONS[tag] for tag, check in REFUSED_CHECKS.items()}
    captions["confirm"] = CAPTIONS["PW"]
    for state, keys in expected.items():
        response = responses[state]
        page = Shown(response.body)
        text = page.all_text()
        # PHP itself warns of a post past post_max_size.
        diagnostics = [] if state == "too large" else response.diagnostics()
        checks.expect(response.status == OWN_STATUS[state] and not diagnostics,
                      f"own texts, {state}: status {response.status}, {diagnostics[:2]!r}")
        checks.expect("i" not in page.tags, f"own texts, {state}: an override's markup became an element")
        checks.expect(b"<?php" not in response.body, f"own texts, {state}: PHP's opening is in the page")
        for key in keys:
            checks.expect(shown_override(key, captions.get(key, "")) in text,
                          f"own texts, {state}: {key} is not shown as {shown_override(key, captions.get(key, ''))!r}")

    # The mail's subject and words are the author's too (the page's source holds them).
    mailing = s.Site(php_cgi, tarvel_gen, os.path.join(root, "mail"), "own", FORM,
                     {"language": "cs", "mailTo": "owner@example.org", "mailFrom": "forms@example.org",
                      "texts": {"newSubmission": override("newSubmission"), "notSentInMail": override("notSentInMail"),
                                "yes": "ANO", "no": "NE"}}, form_name="Kontakt")
    with open(mailing.page, encoding="utf-8") as source:
        script = source.read()
    checks.expect('"subject" => "<i>newSubmission</i><?php &amp; Kontakt"' in script,
                  "the mail's subject is not the author's newSubmission")
    checks.expect('array("yes" => "ANO", "no" => "NE", "not sent" => "<i>notSentInMail</i><?php &amp;")' in script,
                  "the mail's words are not the author's")

    # Only fieldError: every check's error is that text.
    general = s.Site(php_cgi, tarvel_gen, os.path.join(root, "general"), "own", FORM,
                     {"language": "de", "texts": {"fieldError": "Falsch: {caption}"}}, form_name="Kontakt")
    visitor = general.visitor()
    visitor.get(general.page)
    reader = s.PageReader(visitor.post(general.page, REFUSED).body)
    listed = [text for _, text in reader.summary_links]
    checks.expect(listed == [f"Falsch: {CAPTIONS[tag]}" for tag in REFUSED_CHECKS],
                  f"fieldError alone: the errors are {listed!r}")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    tarvel_gen, node_modules = sys.argv[1:]
    vnu = os.path.join(node_modules, "vnu-jar", "build", "dist", "vnu.jar")
    axe_path = os.path.join(node_modules, "axe-core", "axe.min.js")
    php_cgi, chromium = shutil.which("php-cgi"), shutil.which("chromium")
    missing = [name for name, found in (("php-cgi", php_cgi), ("java", shutil.which("java")), ("chromium", chromium),
                                        ("python3-selenium", webdriver is not None),
                                        ("chromedriver", webdriver is not None and os.path.exists(b.CHROMEDRIVER)),
                                        ("vnu-jar and axe-core (scripts/install-deps --tests)",
                                         os.path.isfile(vnu) and os.path.isfile(axe_path))) if not found]
    if missing:
        print("not installed:", ", ".join(missing))
        return s.TOOL_MISSING
    with open(axe_path, encoding="utf-8") as source:
        axe_source = source.read()

    started = time.time()
    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="tarvel-modern-languages-") as root:
        rendered = os.path.join(root, "rendered")
        os.mkdir(rendered)
        files = check_languages(checks, php_cgi, tarvel_gen, root, rendered)
        files += check_inboxes(checks, php_cgi, tarvel_gen, root, rendered)
        check_overrides(checks, php_cgi, tarvel_gen, root)
        errors, warnings = nu_findings(vnu, files)
        for msg in errors + warnings:
            checks.expect(False, nu_text(msg))
        violations = mb.axe_files(checks, chromium, axe_source, files,
                                  options=("--window-size=1280,800",)).axe_violations
        print(f"{len(files)} pages: Nu {len(errors)} errors, {len(warnings)} warnings; "
              f"axe-core {violations} violations; {time.time() - started:.1f} s")
    return checks.report("the modern page's languages and the author's texts")


if __name__ == "__main__":
    sys.exit(main())
