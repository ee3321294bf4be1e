#!/usr/bin/python3
"""The Nu HTML Checker on modern pages as PHP renders them: 0 errors and 0 warnings.

Forms with every element kind x data type x required x default (the classic matrix's
elements), under several page settings, and a small contact form, each rendered by php-cgi
in every state a visitor meets: the first display, a refused submission, fields posted as
arrays, the thank-you view, and the refusals of a submission without a valid token and of
one with the honeypot filled. One Java run checks all of them.

usage: modern_markup.py TARVEL_GEN NODE_MODULES
"""

import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modern_matrix  # noqa: E402
import modernsite as s  # noqa: E402
import page_matrix  # noqa: E402
from phptools import nu_findings, nu_text  # noqa: E402
import phpmodel as m  # noqa: E402

CONTACT = [
    m.Element("NAME", "Name", m.KIND_TEXT, m.TYPE_STRING, "", True),
    m.Element("EMAIL", "E-mail", m.KIND_TEXT, m.TYPE_EMAIL, "", True),
    m.Element("NOTE", "Note", m.KIND_TEXTAREA, m.TYPE_STRING, "", False),
    m.Element("AGREE", "I agree", m.KIND_CHECKBOX, m.TYPE_BOOLEAN, "", True),
]


def render_states(visitor, page, elements):
    """name -> (expected status, body) of every state of one page."""
    scenarios = page_matrix.scenarios(elements)
    states = {"first display": (200, visitor.get(page))}
    states["refused"] = (200, visitor.post(page, scenarios["refused values 1"]))
    states["arrays"] = (200, visitor.post(page, scenarios["fields posted as arrays"]))
    states["no token"] = (403, visitor.post(page, scenarios["accepted values 0"], token=False))
    states["honeypot"] = (400, visitor.post(page, dict(scenarios["accepted values 0"], website=b"x")))
    redirect = visitor.post(page, scenarios["accepted values 1"])
    states["thank-you view"] = (200, visitor.get(page) if redirect.status == 303 else redirect)
    return states


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    tarvel_gen, node_modules = sys.argv[1:]
    vnu = os.path.join(node_modules, "vnu-jar", "build", "dist", "vnu.jar")
    missing = [name for name, found in (("php-cgi", shutil.which("php-cgi")), ("java", shutil.which("java")),
                                        ("vnu-jar (scripts/install-deps --tests)", os.path.isfile(vnu))) if not found]
    if missing:
        print("not installed:", ", ".join(missing))
        return s.TOOL_MISSING

    started = time.time()
    problems = []
    with tempfile.TemporaryDirectory(prefix="tarvel-modern-markup-") as folder:
        sessions, rendered = os.path.join(folder, "sessions"), os.path.join(folder, "rendered")
        os.mkdir(sessions)
        os.mkdir(rendered)
        forms = [(name, modern_matrix.elements(), settings) for name, settings in modern_matrix.PAGES.items()]
        forms.append(("contact", CONTACT, {"afterSubmit": 1}))
        files = []
        for name, elements, settings in forms:
            page = s.generate(tarvel_gen, folder, name, elements, settings)
            for state, (status, response) in render_states(s.Visitor(shutil.which("php-cgi"), sessions), page,
                                                           elements).items():
                if response.status != status or response.diagnostics():
                    problems.append(f"{name}, {state}: status {response.status}, {response.diagnostics()[:2]!r}")
                path = os.path.join(rendered, f"{name} - {state}.html")
                with open(path, "wb") as out:
                    out.write(response.body)
                files.append(path)
        errors, warnings = nu_findings(vnu, files)
        problems += [nu_text(msg) for msg in errors + warnings]

    for problem in problems[:40]:
        print("FAIL:", problem)
    print(f"Nu HTML Checker: {len(files)} rendered pages, {len(errors)} errors, {len(warnings)} warnings, "
          f"{time.time() - started:.1f} s")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
