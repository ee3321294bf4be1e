#pragma once

// The forms behind the golden pages in tests/data/generator/. Together they hold every
// kind and data type, required and optional elements, empty and non-empty defaults, both
// CSS states, every alignment, every alert and after-submit mode, and values that need
// escaping.

#include "model/formelement.h"
#include "settings/pagesettings.h"

#include "elements.h"

#include <QList>
#include <QString>

namespace goldenforms {

struct GoldenForm
{
    QString name; // the golden file's base name
    QString formName;
    tarvel::ElementList elements;
    tarvel::PageSettings settings;
    bool alertModeDefaulted = false;
};

inline tarvel::FormElement element(const char *tag, const QString &caption, int kind, int dataType,
                                   const QString &defaultValue, int required)
{
    return tarvel::test::makeElement(QString::fromLatin1(tag), caption, kind, dataType,
                                     defaultValue, required == 1);
}

inline QList<GoldenForm> all()
{
    using namespace Qt::StringLiterals;
    QList<GoldenForm> forms;

    // Every check of a required element; CSS on, Left, HTML text, redirect.
    GoldenForm required{u"required"_s, u"Contact"_s, {}, {}, false};
    required.elements = {
        element("NAME", u"Name"_s, 0, 0, {}, 1),
        element("AGE", u"Age"_s, 0, 1, u"30"_s, 1),
        element("PRICE", u"Price"_s, 0, 2, {}, 1),
        element("WEB", u"Web"_s, 0, 3, u"http://"_s, 1),
        element("EMAIL", u"E-mail"_s, 0, 4, {}, 1),
        element("PHONE", u"Phone"_s, 0, 5, {}, 1),
        element("AGREE", u"Agree"_s, 0, 6, {}, 1),
        element("CONFIRM", u"Confirm"_s, 0, 6, u"yes"_s, 1),
        element("IP", u"IP"_s, 0, 7, {}, 1),
        element("PASSWORD", u"Password"_s, 1, 0, {}, 1),
        element("NOTE", u"Poznámka"_s, 2, 0, u"Hello"_s, 1),
        element("NEWS", u"News"_s, 3, 6, u"1"_s, 1),
        element("TERMS", u"Terms"_s, 3, 6, {}, 1),
        element("GENDER", u"Male"_s, 4, 6, u"M"_s, 1),
        element("SINGLE", u"Single"_s, 4, 6, {}, 1),
    };
    forms.append(required);

    // Every conversion of an optional element, and values outside the catalogues; CSS off,
    // Center, JavaScript messages, close the window.
    GoldenForm optional{u"optional"_s, u"Survey"_s, {}, {}, false};
    optional.settings.useCss = false;
    optional.settings.fontSize = 9;
    optional.settings.alignment = 1;
    optional.settings.alertMode = 1;
    optional.settings.afterSubmit = 1;
    optional.elements = {
        element("CITY", u"City"_s, 0, 0, u"Prague"_s, 0),
        element("COUNT", u"Count"_s, 0, 1, {}, 0),
        element("RATE", u"Rate"_s, 0, 2, u"2.5"_s, 0),
        element("HOME", u"Home page"_s, 0, 3, {}, 0),
        element("MAIL", u"Mail"_s, 2, 4, {}, 0),
        element("TEL", u"Phone"_s, 0, 5, {}, 0),
        element("FLAG", u"Flag"_s, 3, 6, {}, 0),
        element("OPT", u"Option"_s, 4, 6, u"on"_s, 0),
        element("ADDR", u"Address"_s, 0, 7, {}, 0),
        element("PIN", u"PIN"_s, 1, 0, {}, 0),
        element("ODD", u"Odd kind"_s, 9, 0, {}, 1),
        element("WIDE", u"Wide type"_s, 0, 8, {}, 1),
        element("LOOSE", u"Loose type"_s, 2, 9, u"x"_s, 0),
    };
    forms.append(optional);

    // Values that need escaping in every literal; CSS on, Right, no alert mode and no
    // after-submit mode selected.
    GoldenForm escapes{u"escapes"_s, uR"(Say "hi" to $you \ me)"_s, {}, {}, true};
    escapes.settings.pageColor = uR"(red"; echo "x)"_s;
    escapes.settings.fontName = uR"(Times \ "New" $Roman)"_s;
    escapes.settings.fontSize = 40;
    escapes.settings.alignment = 2;
    escapes.settings.alertMode = -1;
    escapes.settings.afterSubmit = -1;
    escapes.elements = {
        element("Q", u"Question?> end"_s, 0, 0, u"it's"_s, 1),
        element("CB", uR"(Choice "$\)"_s, 3, 6, uR"(a"b<c>&d)"_s, 1),
        element("NUM", u"Num"_s, 3, 6, u"3.5"_s, 1),
        element("EXP", u"Exp"_s, 4, 6, u"1e3"_s, 1),
        element("NEG", u"Neg"_s, 0, 6, u"-1"_s, 1),
        element("ZERO", u"Zero"_s, 4, 6, u"01"_s, 1),
        element("PW", u"Heslo"_s, 1, 0, {}, 1),
        element("BACK", uR"(Back\slash)"_s, 0, 0, uR"(C:\dir\)"_s, 0),
        element("NOUGHT", u"Nought"_s, 3, 6, u"0"_s, 1),
    };
    forms.append(escapes);

    // The smallest page: CSS off, no alignment, HTML text, redirect.
    GoldenForm plain{u"plain"_s, u"Feedback"_s, {}, {}, false};
    plain.settings.useCss = false;
    plain.settings.alignment = -1;
    plain.elements = {
        element("MSG", u"Message"_s, 2, 0, {}, 1),
        element("NICK", u"Nickname"_s, 0, 0, {}, 0),
    };
    forms.append(plain);

    // The modern page's uploads, kept and mailed: a required File of two types and a size of
    // its own beside an optional one that takes any file; the form is sent as multipart.
    GoldenForm upload{u"upload"_s, u"Job application"_s, {}, {}, false};
    upload.settings.pageStyle = tarvel::modernPageStyle;
    upload.settings.keepSubmissions = true;
    upload.settings.mailTo = u"jobs@example.org"_s;
    upload.settings.mailFrom = u"form@example.org"_s;
    upload.elements = {
        element("NAME", u"Name"_s, 0, 0, {}, 1),
        element("CV", uR"(Your "CV" <?php $x ?>)"_s, 8, 0, {}, 1),
        element("MORE", u"Anything else"_s, 8, 0, {}, 0),
    };
    upload.elements[1].editOwn().accept = {u".pdf"_s, u".png"_s};
    upload.elements[1].editOwn().maxSize = 2000000;
    forms.append(upload);

    // The modern page: every kind, a radio group, a repeated tag name, a kind past the
    // catalogue, values that need escaping, bounds, options; a dark colour, centred, no
    // link after success.
    GoldenForm modern{u"modern"_s, uR"(Contact <us> & "you")"_s, {}, {}, false};
    modern.settings.pageStyle = tarvel::modernPageStyle;
    modern.settings.pageColor = u"#1F3A5F"_s;
    modern.settings.fontName = uR"(Times "New" \ Roman)"_s;
    modern.settings.fontSize = 14;
    modern.settings.alignment = 1;
    modern.settings.alertMode = -1;
    modern.settings.afterSubmit = 1;
    modern.elements = {
        element("NAME", uR"(Name <?php "$x" \ ?>)"_s, 0, 0, uR"(it's "a" \ $b)"_s, 1),
        element("AGE", u"Age"_s, 0, 1, {}, 1),
        element("PRICE", u"Price"_s, 0, 2, u"2.5"_s, 0),
        element("WEB", u"Web"_s, 0, 3, {}, 0),
        element("EMAIL", u"E-mail"_s, 0, 4, {}, 1),
        element("PHONE", u"Phone"_s, 0, 5, {}, 0),
        element("FLAG", u"Flag"_s, 0, 6, u"1"_s, 1),
        element("IP", u"IP"_s, 0, 7, {}, 0),
        element("PW", u"Password"_s, 1, 0, u"preset"_s, 1),
        element("NOTE", u"Note"_s, 2, 0, {}, 0),
        element("AGREE", u"I agree"_s, 3, 6, {}, 1),
        element("NEWS", u"News"_s, 3, 6, u"weekly"_s, 0),
        element("PAY_BY", u"Card"_s, 4, 6, u"card"_s, 0),
        element("PAY_BY", u"Cash"_s, 4, 6, u"cash"_s, 0),
        element("NAME", u"Second name"_s, 0, 0, {}, 0),
        element("TOPIC", u"Topic"_s, 5, 0, {}, 1),
        element("EXTRAS", u"Extras"_s, 6, 0, u"Tea"_s, 0),
        element("DAY", u"Day"_s, 7, 0, {}, 1),
        element("BACKUP_DAY", u"Backup day"_s, 7, 0, u"2026-06-01"_s, 0),
        element("ODD", u"Odd"_s, 9, 0, {}, 1),
    };
    // Bounds of a number and of dates, options that need escaping, and the legend of a
    // radio group given by a button after its first.
    modern.elements[1].editOwn().minimum = {u"18"_s, true};
    modern.elements[1].editOwn().maximum = {u"120"_s, true};
    modern.elements[2].editOwn().minimum = {u"-0.5"_s, true};
    modern.elements[13].editOwn().legend = uR"(Pay <by> "how")"_s;
    modern.elements[15].editOwn().options = {uR"(Sales & "more")"_s, uR"(<?php $x ?>)"_s, u"Größe"_s};
    modern.elements[16].editOwn().options = {u"Tea"_s, u"Coffee"_s};
    modern.elements[17].editOwn().minimum = {u"2026-01-01"_s, false};
    modern.elements[17].editOwn().maximum = {u"2026-12-31"_s, false};
    modern.elements[18].editOwn().maximum = {u"2027-12-31"_s, false};
    forms.append(modern);

    return forms;
}

} // namespace goldenforms
