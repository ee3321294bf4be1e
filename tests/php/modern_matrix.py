#!/usr/bin/python3
"""Modern pages on real PHP, run the way a web server runs them (php-cgi, a session kept in
a cookie, every diagnostic displayed).

The pages hold every element kind x data type x required x default (the classic matrix's
elements), a radio group and a repeated tag name, under several page settings. A visitor
opens each page and submits it with nothing filled in, with fields posted as arrays, with
refused values, with a mix and with accepted values (hostile ones among them). Every
response is checked: no PHP diagnostic, the headers, the error summary and each field's
error text, each input refilled with exactly what was sent (passwords never, defaults only
on the first display), and for an accepted submission the 303 to the thank-you view with
the accepted values, shown once. Submissions without the token, with a wrong or a stale
one, and with the honeypot filled are refused and accept nothing.

usage: modern_matrix.py TARVEL_GEN
"""

import concurrent.futures
import os
import re
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modernsite as s  # noqa: E402
import page_matrix  # noqa: E402
import phpmodel as m  # noqa: E402

PAGES = {
    "styled": {"useCss": True, "pageColor": "#e8e8e8", "alignment": 0, "afterSubmit": 0},
    "dark": {"useCss": True, "pageColor": "#123", "fontName": "Times \"New\" </style>", "alignment": 1,
             "afterSubmit": 1},
    "plain": {"useCss": False, "alignment": 2, "afterSubmit": 0, "alertMode": 1},
    "unselected": {"useCss": True, "pageColor": "navy", "alignment": -1, "afterSubmit": -1, "alertMode": -1},
}
EXTRA_ELEMENTS = [
    # radio buttons that share a tag name form one group; a repeated tag gets ids of its own
    m.Element("SIZE", "Small", m.KIND_RADIO, m.TYPE_BOOLEAN, "S", False),
    m.Element("SIZE", "Large", m.KIND_RADIO, m.TYPE_BOOLEAN, "L", False),
]


def elements():
    return page_matrix.build_elements() + EXTRA_ELEMENTS


def check_headers(problems, where, response, https=False):
    expected = {"content-type": "text/html; charset=utf-8", "x-content-type-options": "nosniff",
                "referrer-policy": "same-origin"}
    for name, value in expected.items():
        if response.header(name) != value:
            problems.append(f"{where}: header {name} is {response.header(name)!r}")
    policy = response.header("content-security-policy") or ""
    nonce = re.fullmatch(r"default-src 'none'; style-src 'nonce-([A-Za-z0-9+/=]{24})'; form-action 'self'; "
                         r"base-uri 'none'; frame-ancestors 'none'", policy)
    if not nonce:
        problems.append(f"{where}: the Content-Security-Policy is {policy!r}")
    elif response.status != 303 and f'<style nonce="{nonce.group(1)}">'.encode() not in response.body:
        problems.append(f"{where}: the style block does not carry the policy's nonce")
    for cookie in response.all("set-cookie"):
        flags = [flag.strip().lower() for flag in cookie.split(";")[1:]]
        if "httponly" not in flags or "samesite=lax" not in flags or ("secure" in flags) != https:
            problems.append(f"{where}: the session cookie is {cookie!r}")


def check_page(problems, where, response, status=200, https=False):
    for diagnostic in response.diagnostics():
        problems.append(f"{where}: PHP diagnostic: {diagnostic!r}")
    if response.returncode != 0 or response.stderr or response.status != status:
        problems.append(f"{where}: php-cgi exited {response.returncode}, status {response.status} "
                        f"(expected {status}), standard error {response.stderr[:200]!r}")
        return False
    check_headers(problems, where, response, https)
    if status != 303 and not response.body.endswith(b"</main>\r\n</body>\r\n</html>\r\n"):
        problems.append(f"{where}: the page does not end whole: {response.body[-100:]!r}")
        return False
    return True


def check_form_shown(problems, where, elements, response, shown, failed, refusal=None):
    reader = s.PageReader(response.body)
    if not reader.input_named(s.TOKEN_FIELD):
        problems.append(f"{where}: the form is not shown")
        return
    s.check_fields(problems, where, elements, reader, shown, failed)
    if refusal:
        if reader.problem_heading != "The form was not sent":
            problems.append(f"{where}: the refusal says {reader.problem_heading!r}")
    else:
        s.check_summary(problems, where, elements, reader, failed)
    honeypot = reader.input_named(s.HONEYPOT_FIELD)
    if len(honeypot) != 1 or honeypot[0].get("value") not in (None, ""):
        problems.append(f"{where}: the honeypot field is {honeypot!r}")
    if len(set(reader.ids)) != len(reader.ids):
        problems.append(f"{where}: ids repeat: {sorted(i for i in reader.ids if reader.ids.count(i) > 1)[:5]!r}")


def submission(page, settings, elements, name, fields, php_cgi, sessions):
    """A visitor opens the page and sends the fields; for an accepted submission, follows
    the redirect to the thank-you view and opens the page once more."""
    problems = []
    where = f"{os.path.basename(page)}, {name}"
    visitor = s.Visitor(php_cgi, sessions)
    first = visitor.get(page)
    if name == "nothing filled in" and check_page(problems, f"{where}, first display", first):
        check_form_shown(problems, f"{where}, first display", elements, first, s.shown_values(elements, None), {})
    sent = {k: v for k, v in fields.items() if not k.endswith("[]")}
    expected = s.Expected(elements, sent, page_matrix.companion_verdict)
    response = visitor.post(page, fields)
    requests = 2
    if not expected.success:
        if check_page(problems, where, response):
            check_form_shown(problems, where, elements, response, s.shown_values(elements, sent), expected.failed)
        return problems, requests
    if name.startswith("refused") or name == "nothing filled in":
        problems.append(f"{where}: a submission meant to be refused is accepted by the model")
    if not check_page(problems, where, response, 303):
        return problems, requests
    if response.header("location") != "/" + os.path.basename(page) or response.body:
        problems.append(f"{where}: the redirect goes to {response.header('location')!r} with {response.body[:100]!r}")
    thanks = visitor.get(page)
    again = visitor.get(page)
    requests += 2
    if check_page(problems, f"{where}, thank-you view", thanks):
        reader = s.PageReader(thanks.body)
        listing = [tuple(row) for row in reader.listing]
        expected_listing = expected.listing()
        # Radio buttons of one group are listed once, under the group's name, by the
        # caption of the chosen one.
        captions = {e.default_bytes: e.caption for e in elements if e.tag == "SIZE"}
        expected_listing = expected_listing[:-2] + [("Size", captions.get(sent.get("SIZE", b""), ""))]
        if listing != expected_listing:
            difference = next(((a, b) for a, b in zip(listing, expected_listing) if a != b), (listing, expected_listing))
            problems.append(f"{where}: the thank-you view lists {str(difference[0])[:300]} instead of {str(difference[1])[:300]}")
        if reader.input_named(s.TOKEN_FIELD) or not reader.title.startswith("Thank you: "):
            problems.append(f"{where}: the thank-you view shows the form, or is titled {reader.title!r}")
        continue_links = re.findall(rb'<a href="/">Continue</a>', thanks.body)
        if len(continue_links) != (1 if settings.get("afterSubmit", 0) == 0 else 0):
            problems.append(f"{where}: the thank-you view has {len(continue_links)} links to the cancel address")
    if check_page(problems, f"{where}, opened again", again):
        check_form_shown(problems, f"{where}, opened again", elements, again, s.shown_values(elements, None), [])
    return problems, requests


def refusals(page, elements, php_cgi, sessions):
    """Submissions that must be refused whatever their values: each shows the form again
    with what was typed, and accepts nothing."""
    problems, requests = [], 0
    accepted = modern_scenarios(elements)["accepted values 0"]
    shown = s.shown_values(elements, accepted)

    def refused(where, response, status):
        if check_page(problems, where, response, status):
            check_form_shown(problems, where, elements, response, shown, [], refusal=True)

    where = f"{os.path.basename(page)}"
    visitor = s.Visitor(php_cgi, sessions)
    visitor.get(page)
    refused(f"{where}, no token", visitor.post(page, accepted, token=False), 403)
    refused(f"{where}, wrong token", visitor.post(page, accepted, token=b"0" * 64), 403)
    refused(f"{where}, token as an array", visitor.request(page, s.urlencode(dict(accepted, **{s.TOKEN_FIELD + "[]": visitor.token}))), 403)
    refused(f"{where}, honeypot filled", visitor.post(page, dict(accepted, **{s.HONEYPOT_FIELD: b"http://spam.example/"})), 400)
    # A token from another session, and the token of a submission already accepted.
    other = s.Visitor(php_cgi, sessions)
    other.get(page)
    refused(f"{where}, another session's token", visitor.post(page, accepted, token=other.token), 403)
    stale = visitor.token
    if visitor.post(page, accepted).status != 303:
        problems.append(f"{where}: the accepted submission before the stale token is refused")
    refused(f"{where}, stale token", visitor.post(page, accepted, token=stale), 403)
    requests += 9
    # Under HTTPS the session cookie is Secure.
    secure = s.Visitor(php_cgi, sessions, https=True)
    response = secure.get(page)
    requests += 1
    if check_page(problems, f"{where}, HTTPS", response, https=True):
        if not response.all("set-cookie"):
            problems.append(f"{where}, HTTPS: no session cookie")
    return problems, requests


def modern_scenarios(elements):
    """The classic matrix's submissions, with its very large text cut to each field's most
    length (so that the accepted ones stay accepted here), and that length passed by one
    character in a field of each kind."""
    scenarios = page_matrix.scenarios(elements)
    limits = {}
    for e in elements:
        for name in (e.tag + "_A", e.tag + "_B") if e.kind == m.KIND_PASSWORD else (e.tag,):
            limits.setdefault(name, s.max_length(e))
    for fields in scenarios.values():
        for name, value in fields.items():
            if value == page_matrix.LARGE and name in limits:
                fields[name] = b"x" * limits[name]
    accepted = scenarios["accepted values 0"]
    for kind in (m.KIND_TEXT, m.KIND_PASSWORD, m.KIND_TEXTAREA, m.KIND_RADIO):
        e = next(e for e in elements if e.kind == kind)
        names = (e.tag + "_A", e.tag + "_B") if kind == m.KIND_PASSWORD else (e.tag,)
        long = "é" * (s.max_length(e) + 1)  # characters, not bytes, are counted
        scenarios[f"one character too long, kind {kind}"] = dict(accepted, **{n: long.encode() for n in names})
    return scenarios


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    tarvel_gen = sys.argv[1]
    php_cgi = shutil.which("php-cgi")
    if not php_cgi:
        print("php-cgi is not installed")
        return s.TOOL_MISSING

    started = time.time()
    all_elements = elements()
    scenarios = modern_scenarios(all_elements)
    problems, requests = [], 0
    with tempfile.TemporaryDirectory(prefix="tarvel-modern-matrix-") as folder:
        sessions = os.path.join(folder, "sessions")
        os.mkdir(sessions)
        jobs = []
        for name, settings in PAGES.items():
            page = s.generate(tarvel_gen, folder, name, all_elements, settings)
            jobs += [(submission, page, settings, all_elements, scenario, fields)
                     for scenario, fields in scenarios.items()]
            jobs.append((refusals, page, all_elements))
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(2, os.cpu_count() or 2)) as pool:
            results = pool.map(lambda job: job[0](*job[1:], php_cgi, sessions), jobs)
            for found, count in results:
                problems += found
                requests += count

    for problem in problems[:60]:
        print("FAIL:", problem)
    if len(problems) > 60:
        print(f"... and {len(problems) - 60} more")
    print(f"{requests} requests to {len(PAGES)} modern pages with {len(all_elements)} elements each, "
          f"{time.time() - started:.1f} s: " + ("all as expected" if not problems else f"{len(problems)} problems"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
