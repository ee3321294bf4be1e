/*
 * Checks how form files are read, refused, checked for completeness and written. Small helpers
 * build a valid JSON form and change one key of it, so a row usually holds one fault and names the
 * exact message expected. Most tests pass bytes to readFormFile() and compare both its errors and
 * its form, and a refused file must give an empty form. The writing tests go the other way, from a
 * form to bytes and back, and compare both ends. The last tests tie the written keys to the key
 * tables and the documentation, and check the size limit for writing.
 */
#include "document/formfile.h"
#include "document/formfilekeys.h"
#include "settings/pagetexts.h"

#include "elements.h"
#include "testfiles.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <QTest>

#include <climits>

using namespace Qt::StringLiterals;
using namespace tarvel;

namespace {

// Holds the five keys whose absence is an error or, for "defaultValue" and "maxLength", leaves
// those optional ones out. Tests insert into it or remove from it to make a single fault.
QJsonObject validElement()
{
    return QJsonObject{{u"caption"_s, u"Name"_s},
                       {u"tagName"_s, u"NAME"_s},
                       {u"kind"_s, 0},
                       {u"dataType"_s, 0},
                       {u"required"_s, 0}};
}

// Undefined, the default, leaves "settings" out of the file. Other values are inserted as they
// are, so an array or a null can be passed to test a wrong type.
QByteArray formFile(const QJsonArray &elements, const QJsonValue &settings = QJsonValue::Undefined)
{
    QJsonObject top{{u"formName"_s, u"Contact"_s}, {u"elements"_s, elements}};
    if (!settings.isUndefined())
        top.insert(u"settings"_s, settings);
    return QJsonDocument(top).toJson();
}

// A form whose second element has one field set to a value (Undefined removes it).
QByteArray withElementField(const QString &key, const QJsonValue &value)
{
    // The first element stays valid, so the messages in these rows must say "element 2". That also
    // checks that elements are counted from 1.
    QJsonObject second = validElement();
    second.insert(key, value);
    return formFile({validElement(), second});
}

// The one element is valid, so a problem found in such a file comes from its settings.
QByteArray withSettings(const QJsonObject &settings)
{
    return formFile({validElement()}, settings);
}

// A form whose top level has one key set to a value (Undefined removes it).
QByteArray withTopLevel(const QString &key, const QJsonValue &value)
{
    // Goes back through the parser to get an object that can be changed, since formFile() returns
    // finished text.
    QJsonObject top = QJsonDocument::fromJson(formFile({validElement()})).object();
    top.insert(key, value);
    return QJsonDocument(top).toJson();
}

// Takes the caption first, unlike makeElement(), which takes the tag name first. Only 1 makes the
// element required: a 2, as writesInKeyOrder() passes, gives false.
FormElement element(const QString &caption, const QString &tagName, int kind, int dataType,
                    const QString &defaultValue, int required)
{
    return tarvel::test::makeElement(tagName, caption, kind, dataType, defaultValue, required == 1);
}

} // namespace

namespace tarvel {
// Failed comparisons show the forms as form files.
char *toString(const Form &form)
{
    // Qt Test finds this overload through the namespace of Form, so it must stay in tarvel. The
    // result is a copy made by qstrdup() because Qt Test frees it with delete[].
    return qstrdup(writeFormFile(form).constData());
}
char *toString(const PageSettings &settings)
{
    // Wraps the settings in a form without name or elements so that the form's own overload can
    // print them.
    return toString(Form{{}, {}, settings});
}
} // namespace tarvel

// Slots whose names end in "_data" fill a table, and the slot of the same name without the ending
// runs once per row. No state is kept in the class, so the tests do not depend on their order.
class TestFormFile : public QObject
{
    Q_OBJECT

private slots:
    // One file that uses both spellings of a flag, numbers at the edge of their range and text
    // beyond ASCII. The kind 255 is the largest allowed, and a data type written as 200.0 counts
    // as the whole number 200.
    void readsEveryField()
    {
        // "\/" is JSON's escaped slash: moc takes a "//" inside a raw string for a comment.
        const QByteArray bytes = R"({
  "formName": "Kontakt – Příjmení",
  "elements": [
    {"caption": "E-mail", "tagName": "e-mail address", "kind": 0, "dataType": 4,
     "defaultValue": "a@b.example", "required": true},
    {"caption": "Note", "tagName": "Příjmení", "kind": 2, "dataType": 0, "required": 0},
    {"caption": "Odd", "tagName": "my_field 2", "kind": 255, "dataType": 200.0,
     "defaultValue": "", "required": 1},
    {"caption": "Off", "tagName": "OFF", "kind": 3, "dataType": 6, "required": false,
     "maxLength": 1000000}
  ],
  "settings": {"useCss": false, "pageColor": "red", "fontName": "Verdana", "fontSize": 40,
               "alignment": 2, "alertMode": 1, "afterSubmit": 1, "keepSubmissions": true,
               "submissionsDsn": "pgsql:host=db;dbname=site", "pageStyle": "modern",
               "submissionsFolder": "/srv/tarvel-data", "mailTo": "owner@example.org, b@x.example",
               "mailFrom": "forms@example.org", "mailSubject": "Nová zpráva – Kontakt",
               "mailVia": "smtps:\/\/mail.example.org:465",
               "inboxPasswordHash": "$2y$10$abcdefghijklmnopqrstuuC3Mg6oQYbBz4m4Q5Bfd1v9F4i1Xn/9y",
               "language": "cs-CZ", "texts": {"thankYou": "Díky", "empty": "Vyplňte {caption}!"}}
})"_ba;
        const FormFileReading reading = readFormFile(bytes);
        QCOMPARE(reading.errors, QStringList());
        // In tag names the hyphen and the letters beyond ASCII are dropped, a space becomes an
        // underscore and letters become capitals: "e-mail address" gives EMAIL_ADDRESS, and
        // "Příjmení" gives PJMEN.
        Form expected;
        expected.formName = u"Kontakt – Příjmení"_s;
        // Tag names come out as the tag-name input leaves them.
        expected.elements = {element(u"E-mail"_s, u"EMAIL_ADDRESS"_s, 0, 4, u"a@b.example"_s, 1),
                             element(u"Note"_s, u"PJMEN"_s, 2, 0, {}, 0),
                             element(u"Odd"_s, u"MY_FIELD_2"_s, 255, 200, {}, 1),
                             element(u"Off"_s, u"OFF"_s, 3, 6, {}, 0)};
        // The file says 1000000, which is the largest length accepted. rejects_data() has the row
        // for one more.
        expected.elements[3].maxLength = largestMaxLength;
        // The values are matched to the members of PageSettings by position. A member added or
        // moved in that struct shifts the ones after it, so this list and the one in roundTrip()
        // must follow.
        expected.settings = {false,
                             u"red"_s,
                             u"Verdana"_s,
                             40,
                             2,
                             1,
                             1,
                             true,
                             u"pgsql:host=db;dbname=site"_s,
                             modernPageStyle,
                             u"/srv/tarvel-data"_s,
                             u"owner@example.org, b@x.example"_s,
                             u"forms@example.org"_s,
                             u"Nová zpráva – Kontakt"_s,
                             u"smtps://mail.example.org:465"_s,
                             u"$2y$10$abcdefghijklmnopqrstuuC3Mg6oQYbBz4m4Q5Bfd1v9F4i1Xn/9y"_s,
                             u"cs-CZ"_s,
                             {{u"thankYou"_s, u"Díky"_s}, {u"empty"_s, u"Vyplňte {caption}!"_s}}};
        QCOMPARE(reading.form, expected);
    }

    // Each row pairs a file with the complete settings expected from it, built by changing a
    // default PageSettings. Keys that are left out must keep their defaults.
    void settingsTakeDefaults_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<PageSettings>("settings");
        const PageSettings defaults;
        QTest::newRow("no settings") << formFile({validElement()}) << defaults;
        QTest::newRow("empty settings") << withSettings({}) << defaults;
        PageSettings some = defaults;
        some.useCss = false;
        some.fontSize = -3;
        // 0 stands for false, as in the elements' flags. A negative font size is accepted: the
        // reader checks that it is a whole number in the range of int, not that it makes sense as
        // a size.
        QTest::newRow("some keys") << withSettings({{u"useCss"_s, 0}, {u"fontSize"_s, -3}}) << some;
        PageSettings classic = defaults;
        // Naming the classic style gives the same settings as leaving the key out, so classic is
        // the default.
        QTest::newRow("classic page style")
            << withSettings({{u"pageStyle"_s, u"classic"_s}}) << classic;
        PageSettings noneSelected = defaults;
        // -1 is a value of its own for these three keys, the lowest one accepted, and must come
        // through unchanged.
        noneSelected.alignment = noneSelected.alertMode = noneSelected.afterSubmit = -1;
        QTest::newRow("-1 is none selected")
            << withSettings({{u"alignment"_s, -1}, {u"alertMode"_s, -1}, {u"afterSubmit"_s, -1}})
            << noneSelected;
        PageSettings extremes = defaults;
        // The lowest int is given as a double, which holds it exactly. The null QString in the
        // next line equals the empty text read from the file, since Qt compares the two as equal.
        extremes.fontSize = INT_MIN;
        extremes.pageColor = QString();
        QTest::newRow("int range, empty text")
            << withSettings({{u"fontSize"_s, double(INT_MIN)}, {u"pageColor"_s, u""_s}})
            << extremes;
    }

    void settingsTakeDefaults()
    {
        QFETCH(QByteArray, file);
        QFETCH(PageSettings, settings);
        const FormFileReading reading = readFormFile(file);
        QCOMPARE(reading.errors, QStringList());
        // Comparing the whole struct also catches a key that changes a setting other than its own.
        QCOMPARE(reading.form.settings, settings);
    }

    // The three bytes in front are the UTF-8 byte order mark. They must be skipped before parsing,
    // because JSON itself does not allow them there.
    void acceptsByteOrderMark()
    {
        const FormFileReading reading = readFormFile("\xEF\xBB\xBF" + formFile({validElement()}));
        QCOMPARE(reading.errors, QStringList());
        QCOMPARE(reading.form.elements.size(), 1);
    }

    // Each row lists the complete errors in order, so a second message caused by the same fault
    // would fail the row too.
    void rejects_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("errors");
        const auto one = [](const QString &e) { return QStringList{e}; };
        const QString kindBounds = u"element 2: \"kind\" must be a whole number from 0 to 255"_s;

        // The list of keys comes from the code under test, so this message follows when a page
        // text is added.
        const QString textKeys = u"; the keys are "_s + pageTextNameList();
        QTest::newRow("texts not an object")
            << withSettings({{u"texts"_s, u"submit"_s}})
            << one(u"settings: \"texts\" must be an object from a text's key to its text"_s);
        // Keys are matched by case: "submit" is known and "Submit" is not. The unknown ones of an
        // object share a single message.
        QTest::newRow("unknown text keys")
            << withSettings({{u"texts"_s, QJsonObject{{u"Submit"_s, u"x"_s},
                                                      {u"submit"_s, u"Go"_s},
                                                      {u"title"_s, u"y"_s}}}})
            << one(u"settings: \"texts\": unknown text keys \"Submit\", \"title\""_s + textKeys);
        QTest::newRow("empty text")
            << withSettings({{u"texts"_s, QJsonObject{{u"cancel"_s, u""_s}}}})
            << one(u"settings: \"texts\": \"cancel\" must not be empty: leave the key out for "
                   u"the language's own text"_s);
        // Both entries are wrong and both are reported. The first problem does not end the check
        // of the texts.
        QTest::newRow("text a number and a text of two lines")
            << withSettings({{u"texts"_s, QJsonObject{{u"cancel"_s, 1}, {u"empty"_s, u"a\nb"_s}}}})
            << QStringList{u"settings: \"texts\": \"cancel\" must be a string"_s,
                           u"settings: \"texts\": \"empty\" must be a single line"_s};
        QTest::newRow("language not a string")
            << withSettings({{u"language"_s, 5}})
            << one(u"settings: \"language\" must be a string"_s);

        // The range is tried just outside both ends, with 256 and -1, then with a fraction, a text
        // and a null. All of them give the same message, so the wording covers a wrong type as
        // well as a wrong value.
        QTest::newRow("kind 256") << withElementField(u"kind"_s, 256) << one(kindBounds);
        QTest::newRow("kind -1") << withElementField(u"kind"_s, -1) << one(kindBounds);
        QTest::newRow("kind 1.5") << withElementField(u"kind"_s, 1.5) << one(kindBounds);
        QTest::newRow("kind as text") << withElementField(u"kind"_s, u"1"_s) << one(kindBounds);
        QTest::newRow("kind null")
            << withElementField(u"kind"_s, QJsonValue::Null) << one(kindBounds);
        QTest::newRow("dataType 300")
            << withElementField(u"dataType"_s, 300)
            << one(u"element 2: \"dataType\" must be a whole number from 0 to 255"_s);
        const QString requiredValues = u"element 2: \"required\" must be 0, 1, false or true"_s;
        QTest::newRow("required 2") << withElementField(u"required"_s, 2) << one(requiredValues);
        QTest::newRow("required yes")
            << withElementField(u"required"_s, u"yes"_s) << one(requiredValues);
        QTest::newRow("caption a number") << withElementField(u"caption"_s, 7)
                                          << one(u"element 2: \"caption\" must be a string"_s);

        const QString captionLine = u"element 2: \"caption\" must be a single line"_s;
        // A line feed, a carriage return and U+2028 each count as a line break. The text is
        // refused and not shortened or joined.
        QTest::newRow("LF in caption")
            << withElementField(u"caption"_s, u"a\nb"_s) << one(captionLine);
        QTest::newRow("CR in caption")
            << withElementField(u"caption"_s, u"a\rb"_s) << one(captionLine);
        QTest::newRow("U+2028 in caption")
            << withElementField(u"caption"_s, u"a\u2028b"_s) << one(captionLine);
        QTest::newRow("LF in tag name") << withElementField(u"tagName"_s, u"A\nB"_s)
                                        << one(u"element 2: \"tagName\" must be a single line"_s);
        QTest::newRow("LF in default")
            << withElementField(u"defaultValue"_s, u"\n"_s)
            << one(u"element 2: \"defaultValue\" must be a single line"_s);
        QTest::newRow("LF in form name") << withTopLevel(u"formName"_s, u"A\nB"_s)
                                         << one(u"\"formName\" must be a single line"_s);
        // A break at the end of a value, or at its start as in the next row, is not trimmed away.
        QTest::newRow("LF in colour") << withSettings({{u"pageColor"_s, u"#fff\n"_s}})
                                      << one(u"settings: \"pageColor\" must be a single line"_s);
        QTest::newRow("CR in font") << withSettings({{u"fontName"_s, u"\rArial"_s}})
                                    << one(u"settings: \"fontName\" must be a single line"_s);
        // Control characters other than line breaks get a message of their own. A line feed is
        // reported as a line break, as the folder rows below show with ESC and LF in the same
        // setting.
        const QString captionControl = u"element 2: \"caption\" must not hold a control character"_s;
        QTest::newRow("U+0001 in caption")
            << withElementField(u"caption"_s, u"a\u0001b"_s) << one(captionControl);
        // The text holds one character with the code 0. It must be treated as part of the text and
        // not as its end.
        QTest::newRow("NUL in caption")
            << withElementField(u"caption"_s, QString(QChar(0))) << one(captionControl);
        QTest::newRow("DEL in caption")
            << withElementField(u"caption"_s, u"\u007f"_s) << one(captionControl);
        QTest::newRow("ESC in folder")
            << withSettings({{u"submissionsFolder"_s, u"/srv/\u001b"_s}})
            << one(u"settings: \"submissionsFolder\" must not hold a control character"_s);
        QTest::newRow("LF in folder")
            << withSettings({{u"submissionsFolder"_s, u"/srv\n"_s}})
            << one(u"settings: \"submissionsFolder\" must be a single line"_s);
        // In a mail a line break ends a header field, so what follows it would become a field of
        // its own. The recipients must therefore stay on one line.
        QTest::newRow("LF in mail recipients")
            << withSettings({{u"mailTo"_s, u"a@x.example\nBcc: b@y.example"_s}})
            << one(u"settings: \"mailTo\" must be a single line"_s);
        QTest::newRow("CR in mail sender")
            << withSettings({{u"mailFrom"_s, u"a@x.example\r"_s}})
            << one(u"settings: \"mailFrom\" must be a single line"_s);
        QTest::newRow("U+2028 in mail subject")
            << withSettings({{u"mailSubject"_s, u"Hi\u2028there"_s}})
            << one(u"settings: \"mailSubject\" must be a single line"_s);
        QTest::newRow("ESC in mail way out")
            << withSettings({{u"mailVia"_s, u"smtp://a\u001b:25"_s}})
            << one(u"settings: \"mailVia\" must not hold a control character"_s);
        QTest::newRow("mail way out not text")
            << withSettings({{u"mailVia"_s, QJsonValue::Null}})
            << one(u"settings: \"mailVia\" must be a string"_s);
        QTest::newRow("folder not text")
            << withSettings({{u"submissionsFolder"_s, false}})
            << one(u"settings: \"submissionsFolder\" must be a string"_s);
        const QString lengthBounds =
            u"element 2: \"maxLength\" must be a whole number from 1 to 1000000"_s;
        QTest::newRow("max length 0") << withElementField(u"maxLength"_s, 0) << one(lengthBounds);
        // The constant plus one gives 1000001, so the row moves with the limit, while the number
        // in the message is fixed text and must be edited by hand.
        QTest::newRow("max length past the largest")
            << withElementField(u"maxLength"_s, largestMaxLength + 1) << one(lengthBounds);
        QTest::newRow("max length 2.5")
            << withElementField(u"maxLength"_s, 2.5) << one(lengthBounds);
        QTest::newRow("max length as text")
            << withElementField(u"maxLength"_s, u"80"_s) << one(lengthBounds);

        QTest::newRow("unknown top-level key")
            << withTopLevel(u"title"_s, u"x"_s) << one(u"unknown key \"title\""_s);
        // Starts from a file whose second element is already wrong and then adds faults at the top
        // level and in the settings, so one file has problems at all three levels.
        QJsonObject topWithBadElement =
            QJsonDocument::fromJson(withElementField(u"kind"_s, u"x"_s)).object();
        topWithBadElement.insert(u"title"_s, u"x"_s);
        topWithBadElement.insert(u"settings"_s,
                                 QJsonObject{{u"colour"_s, 1}, {u"fontSize"_s, 1.5}});
        // Each object's unknown keys are named first among its problems, as the file runs.
        QTest::newRow("unknown keys with other problems")
            << QJsonDocument(topWithBadElement).toJson()
            << QStringList{
                   u"unknown key \"title\""_s,
                   u"element 2: \"kind\" must be a whole number from 0 to 255"_s,
                   u"settings: unknown key \"colour\""_s,
                   u"settings: \"fontSize\" must be a whole number from -2147483648 to 2147483647"_s};
        // A misspelt key is reported twice over: "tag" is unknown and "tagName" is missing. With
        // two unknown keys the message uses the plural and lists both.
        QJsonObject misspelt = validElement();
        misspelt.remove(u"tagName"_s);
        misspelt.insert(u"tag"_s, u"NAME"_s);
        misspelt.insert(u"type"_s, 1);
        QTest::newRow("unknown element keys")
            << formFile({misspelt, validElement()})
            << QStringList{u"element 1: unknown keys \"tag\", \"type\""_s,
                           u"element 1: \"tagName\" is missing"_s};
        QTest::newRow("unknown settings key") << withSettings({{u"colour"_s, u"red"_s}})
                                              << one(u"settings: unknown key \"colour\""_s);
        // Undefined removes the key, so this and the next rows test a missing key. A null would
        // instead be a value of the wrong type.
        QTest::newRow("no form name") << withTopLevel(u"formName"_s, QJsonValue::Undefined)
                                      << one(u"\"formName\" is missing"_s);
        QTest::newRow("no elements") << withTopLevel(u"elements"_s, QJsonValue::Undefined)
                                     << one(u"\"elements\" is missing"_s);
        QTest::newRow("no required flag") << withElementField(u"required"_s, QJsonValue::Undefined)
                                          << one(u"element 2: \"required\" is missing"_s);
        QTest::newRow("elements an object") << withTopLevel(u"elements"_s, QJsonObject())
                                            << one(u"\"elements\" must be an array"_s);
        // An entry that is no object is named by its place alone, and the valid elements around it
        // add no messages.
        QTest::newRow("element a text") << formFile({validElement(), u"x"_s, validElement()})
                                        << one(u"element 2 must be an object"_s);
        QTest::newRow("settings an array") << withTopLevel(u"settings"_s, QJsonArray())
                                           << one(u"\"settings\" must be an object"_s);
        QTest::newRow("top level an array")
            << "[]"_ba << one(u"the form file must hold a JSON object"_s);

        QTest::newRow("font size 12.5")
            << withSettings({{u"fontSize"_s, 12.5}})
            << one(u"settings: \"fontSize\" must be a whole number from -2147483648 to 2147483647"_s);
        // 2147483648 is one more than the largest int. It must be refused while it is still a
        // double, since converting it to int first would not give a usable value.
        QTest::newRow("font size past int")
            << withSettings({{u"fontSize"_s, 2147483648.0}})
            << one(u"settings: \"fontSize\" must be a whole number from -2147483648 to 2147483647"_s);
        // -1 to 2 is the accepted range, so -2 and 3 are the nearest values outside it.
        QTest::newRow("alignment -2")
            << withSettings({{u"alignment"_s, -2}})
            << one(u"settings: \"alignment\" must be a whole number from -1 to 2"_s);
        QTest::newRow("alignment 3")
            << withSettings({{u"alignment"_s, 3}})
            << one(u"settings: \"alignment\" must be a whole number from -1 to 2"_s);
        QTest::newRow("alert mode 2")
            << withSettings({{u"alertMode"_s, 2}})
            << one(u"settings: \"alertMode\" must be a whole number from -1 to 1"_s);
        QTest::newRow("after submit 2")
            << withSettings({{u"afterSubmit"_s, 2}})
            << one(u"settings: \"afterSubmit\" must be a whole number from -1 to 1"_s);
        // The names are matched by case, so "Modern" is refused. The last value is a JSON null and
        // not Undefined, so the key stays in the file.
        for (const QJsonValue &style : {QJsonValue(u"Modern"_s), QJsonValue(1), QJsonValue()})
            QTest::newRow("page style not a name")
                << withSettings({{u"pageStyle"_s, style}})
                << one(u"settings: \"pageStyle\" must be \"classic\" or \"modern\""_s);
        QTest::newRow("css yes") << withSettings({{u"useCss"_s, u"yes"_s}})
                                 << one(u"settings: \"useCss\" must be 0, 1, false or true"_s);
        QTest::newRow("keep submissions yes")
            << withSettings({{u"keepSubmissions"_s, u"yes"_s}})
            << one(u"settings: \"keepSubmissions\" must be 0, 1, false or true"_s);
        QTest::newRow("data source not text")
            << withSettings({{u"submissionsDsn"_s, 5}})
            << one(u"settings: \"submissionsDsn\" must be a string"_s);

        // The same broken element stands first and third with a valid one between them. The four
        // messages run element by element, and the valid one adds nothing.
        QJsonObject bad = validElement();
        bad.insert(u"kind"_s, 5.5);
        bad.insert(u"caption"_s, QJsonValue::Null);
        QTest::newRow("every problem is reported")
            << formFile({bad, validElement(), bad})
            << QStringList{u"element 1: \"caption\" must be a string"_s,
                           u"element 1: \"kind\" must be a whole number from 0 to 255"_s,
                           u"element 3: \"caption\" must be a string"_s,
                           u"element 3: \"kind\" must be a whole number from 0 to 255"_s};
    }

    void rejects()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, errors);
        const FormFileReading reading = readFormFile(file);
        QCOMPARE(reading.errors, errors);
        // A refused file must not hand over a partly filled form, not even the elements that were
        // fine.
        QCOMPARE(reading.form, Form());
    }

    // A text is read eight bytes at a time: a break, a control character or a character past
    // ASCII is found wherever it sits in a long text, escaped or as it stands in the file.
    void textsAreCheckedWhereverTheCharacterSits()
    {
        // The captions are 20 UTF-16 units long, which makes two groups of eight and a rest of
        // four. The piece is moved through each position, so both the grouped and the single steps
        // meet it.
        const QString line = u"element 2: \"caption\" must be a single line"_s;
        const QString control = u"element 2: \"caption\" must not hold a control character"_s;
        // Pieces without an error must be accepted. A tab passes although it is a control
        // character, and U+0085 counts as a line break while its neighbour U+0080 counts as a
        // control character.
        const struct
        {
            QString piece;
            QString error; // none: the text is read as it is
        } cases[] = {
            {u"\n"_s, line},        {u"\u2028"_s, line},    {u"\u0085"_s, line},
            {u"\u0001"_s, control}, {u"\u007f"_s, control}, {u"\u0080"_s, control},
            {u"\t"_s, {}},          {u"\u00e9"_s, {}},      {u"\U0001F600"_s, {}},
        };
        for (const auto &c : cases) {
            // The bound depends on the piece's length in UTF-16 units. A single unit has 20
            // places, 0 to 19, while the emoji takes two units and has 19.
            for (qsizetype at = 0; at + c.piece.size() <= 20; ++at) {
                const QString caption =
                    QString(at, u'a') + c.piece + QString(20 - at - c.piece.size(), u'a');
                const FormFileReading reading =
                    readFormFile(withElementField(u"caption"_s, caption));
                // Names the case in a failure, for example "U+000a at 7". For the emoji it shows
                // the first half of the surrogate pair, U+d83d. The variable keeps the bytes alive
                // while QVERIFY2 uses the pointer.
                const QByteArray place =
                    u"U+%1 at %2"_s.arg(int(c.piece.at(0).unicode()), 4, 16, QChar(u'0'))
                        .arg(at)
                        .toLatin1();
                if (c.error.isEmpty()) {
                    QVERIFY2(reading.ok(), place.constData());
                    QVERIFY2(reading.form.elements.at(1).caption == caption, place.constData());
                } else {
                    QVERIFY2(reading.errors == QStringList{c.error}, place.constData());
                }
            }
        }
    }

    // Where the file cannot be parsed, the message begins with the line and the column.
    void malformedAt_data()
    {
        // The expected text is the start of the message. Most rows give only the position, and the
        // ones on invalid UTF-8 give the whole message.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("position");
        QTest::newRow("empty file") << ""_ba << u"line 1, column 1: "_s;
        // Two spaces, the quoted key of ten characters, the colon and a space fill 14 columns,
        // which puts the x at 15.
        QTest::newRow("bare word on line 3")
            << "{\n  \"formName\": \"A\",\n  \"elements\": x\n}"_ba << u"line 3, column 15: "_s;
        // At the x; counting bytes instead would give column 28.
        QTest::newRow("columns count characters")
            << "{\"formName\": \"Příjmení\" x}"_ba << u"line 1, column 25: "_s;
        QTest::newRow("garbage after the object") << "{}\n\n  }"_ba << u"line 3, column 3: "_s;
        // The second line has 15 characters, and the error is placed just after the last one,
        // where the text ends too early.
        QTest::newRow("unterminated") << "{\n\"formName\": \"A\""_ba << u"line 2, column 16: "_s;
        // Invalid UTF-8 is reported where it stands, wherever it is.
        QTest::newRow("invalid byte in a string")
            << "{\n \"formName\": \"P\xC5\x99\xFF\"}"_ba
            << u"line 2, column 17: the text is not valid UTF-8"_s;
        // C0 AF is a slash spelled in two bytes where one is enough, which UTF-8 forbids. The
        // error points to the first of the two bytes, after the brace, the quote and the a.
        QTest::newRow("overlong slash")
            << "{\"a\xC0\xAF\": 1}"_ba << u"line 1, column 4: the text is not valid UTF-8"_s;
        // These three bytes would spell U+D800, half of a surrogate pair, which UTF-8 does not
        // allow on its own.
        QTest::newRow("encoded surrogate")
            << "{\"\xED\xA0\x80\": 1}"_ba << u"line 1, column 3: the text is not valid UTF-8"_s;
        // The last character lacks its third byte. The position is where that character begins,
        // column 15, and not the end of the file.
        QTest::newRow("cut off at the end") << "{\"formName\": \"\xE2\x82"_ba
                                            << u"line 1, column 15: the text is not valid UTF-8"_s;
    }

    void malformedAt()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, position);
        const FormFileReading reading = readFormFile(file);
        // Parsing stops at the first fault, so a malformed file gives exactly one message.
        QCOMPARE(reading.errors.size(), 1);
        QVERIFY2(reading.errors.constFirst().startsWith(position),
                 qPrintable(reading.errors.constFirst()));
    }

    // Covers the messages that need a path. A file that cannot be read has the path inside the
    // message, while problems in the content get the path and a colon in front.
    void readsFromPath()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString missing = dir.filePath(u"missing.json"_s);
        QCOMPARE(readFormFileAt(missing).errors,
                 QStringList(u"Cannot read file \"%1\". No such file or directory"_s.arg(missing)));
        QCOMPARE(readFormFileAt(dir.path()).errors,
                 QStringList(u"Cannot read file \"%1\". Is a directory"_s.arg(dir.path())));

        // At the limit the content is read; one byte more and it is not.
        const QString large = dir.filePath(u"large.json"_s);
        QFile largeFile(large);
        QVERIFY(largeFile.open(QIODevice::WriteOnly));
        // The resized file is full of zero bytes, which are not JSON. An error that gives a line
        // therefore proves that the content was parsed and not refused for its size.
        QVERIFY(largeFile.resize(maxFormFileSize));
        largeFile.close();
        QCOMPARE(readFormFileAt(large).errors.size(), 1);
        QVERIFY(readFormFileAt(large).errors.constFirst().startsWith(large + u": line 1"_s));
        // The file object is closed but still knows its name, so it can resize the file by one
        // byte, just past the limit.
        QVERIFY(largeFile.resize(maxFormFileSize + 1));
        QCOMPARE(readFormFileAt(large).errors,
                 QStringList(u"Cannot read file \"%1\". It is larger than the form file limit "
                             u"of 64 MiB."_s.arg(large)));

        const QString bad = dir.filePath(u"bad.json"_s);
        QVERIFY(tarvel::test::writeFileBytes(bad, withTopLevel(u"title"_s, 1)));
        QCOMPARE(readFormFileAt(bad).errors, QStringList(bad + u": unknown key \"title\""_s));
    }

    // Compares with a stored file byte for byte, so a change to the writer's layout, key order or
    // escapes needs a matching change in written.json.
    void writesInKeyOrder()
    {
        Form form;
        form.formName = u"Contact"_s;
        // The quotes, the backslash and the tab need escapes in JSON, so this element also checks
        // how the writer escapes text.
        form.elements = {element(u"Say \"hi\"\\"_s, u"HI"_s, 0, 4, u"x\ty"_s, 1),
                         element(u"B"_s, u"B"_s, 3, 6, {}, 2)};
        form.elements[0].maxLength = 80;
        form.settings.alertMode = -1;
        // Written in the order of the page's texts.
        form.settings.language = u"de"_s;
        // The texts are given with "thankYou" before "submit". The order in the file must not
        // depend on the order used here.
        form.settings.texts = {{u"thankYou"_s, u"Danke"_s}, {u"submit"_s, u"Senden"_s}};
        QCOMPARE(writeFormFile(form),
                 tarvel::test::readFileBytes(TARVEL_TEST_DATA "/generator/written.json"_L1));

        // A form without name or elements can still be written and read back. Its empty list stays
        // on one line.
        const QByteArray empty = writeFormFile(Form());
        QVERIFY(empty.contains("\n    \"elements\": [],\n"));
        QCOMPARE(readFormFile(empty).form, Form());
    }

    // Reads back what was written, using texts that quoting, escaping or trimming could damage,
    // and numbers at the ends of their ranges.
    void roundTrip()
    {
        Form form;
        form.formName = u"Ünïcode 😀 \"form\" \\ $x <b>"_s;
        // The no-break space at the start of the second default value and the tab inside the first
        // caption must survive, so the reader may not trim or tidy texts.
        form.elements = {element(u"Tab\there, ü end"_s, u"A_1"_s, 1, 0, u"'"_s, 1),
                         element(u"😀"_s, u"Z"_s, 255, 255, u"\u00a0~"_s, 0)};
        // Given by position like the settings in readsEveryField(). INT_MAX and the -1 values lie
        // at the ends of what the reader accepts, so each must be allowed back in.
        form.settings = {false,
                         u"\"#fff\""_s,
                         u"Times New Roman"_s,
                         INT_MAX,
                         -1,
                         -1,
                         1,
                         true,
                         u"mysql:host=\"db\";dbname=ü \\ $x"_s,
                         modernPageStyle,
                         u"/srv/ü \"data\""_s,
                         u"a@x.example,\tb+tag@y.example"_s,
                         u"Forms <forms@example.org>"_s,
                         u"😀 \\ \"new\" $x"_s,
                         u"smtp://[::1]:587"_s,
                         u"$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA"_s,
                         u"x-Klingon"_s,
                         {{u"submit"_s, u"<b>\"Go\"</b> \\ $x <?php"_s},
                          {u"fieldError"_s, u"\t{caption} 😀 \u00a0"_s}}};
        form.elements[1].maxLength = 1;
        const QByteArray written = writeFormFile(form);
        const FormFileReading reading = readFormFile(written);
        QCOMPARE(reading.errors, QStringList());
        QCOMPARE(reading.form, form);
        // Writing the form a second time must give the same bytes, so opening and saving a file
        // without edits does not change it.
        QCOMPARE(writeFormFile(reading.form), written);
    }

    // The settings of the modern style's own kinds read as written, and write back the
    // same bytes; where one does not fit its element the file is refused, naming it.
    void kindSettings_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("error"); // empty: reads and writes back byte for byte
        // Each single quote becomes a double quote, so an element's text must not contain an
        // apostrophe of its own. Rows without a third argument are expected to be accepted.
        const auto row = [](const char *name, const char *element, const QString &error = {}) {
            // Written with ' for ", for the reading's sake.
            QTest::newRow(name) << QByteArray(element).replace('\'', '"') << error;
        };
        // The default value has to be one of the options, as "B" is here. The last option holds
        // characters beyond ASCII and a space.
        row("select", "{'caption': 'Topic', 'tagName': 'TOPIC', 'kind': 5, 'dataType': 0, 'defaultValue': 'B', 'required': true, 'options': ['A', 'B', '«C» d']}");
        row("choices", "{'caption': 'Days', 'tagName': 'DAYS', 'kind': 6, 'dataType': 0, 'defaultValue': '', 'required': false, 'options': ['Mon']}");
        row("date with bounds", "{'caption': 'When', 'tagName': 'WHEN', 'kind': 7, 'dataType': 0, 'defaultValue': '2026-02-28', 'required': false, 'min': '2026-01-01', 'max': '2026-12-31'}");
        // 9007199254740993 is 2 to the power of 53 plus 1, which a double cannot hold: it would
        // come back as ...992. The bound must be carried through without that rounding.
        row("integer bounds", "{'caption': 'Age', 'tagName': 'AGE', 'kind': 0, 'dataType': 1, 'defaultValue': '', 'required': false, 'min': -5, 'max': 9007199254740993}");
        row("float bounds", "{'caption': 'Weight', 'tagName': 'W', 'kind': 0, 'dataType': 2, 'defaultValue': '', 'required': false, 'min': 0.5, 'max': 1e+21}");
        row("file", "{'caption': 'CV', 'tagName': 'CV', 'kind': 8, 'dataType': 0, 'defaultValue': '', 'required': true, 'accept': ['.pdf', '.png'], 'maxSize': 1048576}");
        row("radio legend", "{'caption': 'Phone', 'tagName': 'BY', 'kind': 4, 'dataType': 6, 'defaultValue': 'phone', 'required': false, 'legend': 'Contact by'}");
        row("select without options", "{'caption': 'T', 'tagName': 'T', 'kind': 5, 'dataType': 0, 'required': false}",
            u"element 1: a Select element needs at least one entry in \"options\""_s);
        // The options are compared over the whole list and not just with their neighbour: the two
        // equal entries stand first and third.
        row("options twice", "{'caption': 'T', 'tagName': 'T', 'kind': 6, 'dataType': 0, 'required': false, 'options': ['a', 'b', 'a']}",
            u"element 1: \"options\" holds «a» twice"_s);
        row("an empty option", "{'caption': 'T', 'tagName': 'T', 'kind': 5, 'dataType': 0, 'required': false, 'options': ['']}",
            u"element 1: \"options\" must not hold an empty text"_s);
        row("an option that is not text", "{'caption': 'T', 'tagName': 'T', 'kind': 5, 'dataType': 0, 'required': false, 'options': ['a', 1]}",
            u"element 1: \"options\" must be an array of strings"_s);
        // The doubled backslash leaves \n as an escape in the JSON text. The file itself is valid
        // JSON, and the fault is in the decoded option.
        row("an option with a line break", "{'caption': 'T', 'tagName': 'T', 'kind': 5, 'dataType': 0, 'required': false, 'options': ['a\\nb']}",
            u"element 1: \"options\": every entry must be a single line"_s);
        row("a default that is no option", "{'caption': 'T', 'tagName': 'T', 'kind': 5, 'dataType': 0, 'defaultValue': 'x', 'required': false, 'options': ['a']}",
            u"element 1: the default value «x» is not one of the options"_s);
        row("options on a text", "{'caption': 'T', 'tagName': 'T', 'kind': 0, 'dataType': 0, 'required': false, 'options': ['a']}",
            u"element 1: \"options\" are only for a Select or Choices element"_s);
        // A Text element takes bounds only with the Integer or Float data type. This one has data
        // type 0, so a bound that is a proper number is still refused.
        row("bounds on a string", "{'caption': 'T', 'tagName': 'T', 'kind': 0, 'dataType': 0, 'required': false, 'min': 1}",
            u"element 1: \"min\" and \"max\" are only for a Date element or a Text element of the Integer or Float data type"_s);
        row("a date for a number", "{'caption': 'T', 'tagName': 'T', 'kind': 0, 'dataType': 1, 'required': false, 'max': '2026-01-01'}",
            u"element 1: \"max\" must be a number"_s);
        row("a fraction for an integer", "{'caption': 'T', 'tagName': 'T', 'kind': 0, 'dataType': 1, 'required': false, 'min': 1.5}",
            u"element 1: \"min\" must be a whole number for the Integer data type"_s);
        // The shape is right, but February has no 30th day, so the check must go through the
        // calendar and not just the pattern.
        row("no such date", "{'caption': 'T', 'tagName': 'T', 'kind': 7, 'dataType': 0, 'required': false, 'min': '2026-02-30'}",
            u"element 1: \"min\" must be a date written YYYY-MM-DD"_s);
        row("a number for a date", "{'caption': 'T', 'tagName': 'T', 'kind': 7, 'dataType': 0, 'required': false, 'max': 20260101}",
            u"element 1: \"max\" must be a date written YYYY-MM-DD"_s);
        // The bounds must be compared as numbers. As texts "10" sorts before "9.5", and the wrong
        // order would pass.
        row("min past max", "{'caption': 'T', 'tagName': 'T', 'kind': 0, 'dataType': 2, 'required': false, 'min': 10, 'max': 9.5}",
            u"element 1: \"min\" must not be greater than \"max\""_s);
        // A value that is neither number nor text gets a message of its own, without regard to the
        // element's kind.
        row("a bound that is neither", "{'caption': 'T', 'tagName': 'T', 'kind': 7, 'dataType': 0, 'required': false, 'min': true}",
            u"element 1: \"min\" must be a number or a date"_s);
        row("a date default that is no date", "{'caption': 'T', 'tagName': 'T', 'kind': 7, 'dataType': 0, 'defaultValue': 'soon', 'required': false}",
            u"element 1: the default value of a Date element must be a date written YYYY-MM-DD"_s);
        // The message lists the accepted endings in a fixed order, so adding one changes this
        // expected text as well.
        row("an unknown file type", "{'caption': 'T', 'tagName': 'T', 'kind': 8, 'dataType': 0, 'required': false, 'accept': ['.php']}",
            u"element 1: \"accept\" holds «.php», which is not one of .pdf, .png, .jpg, .jpeg, .gif, .webp, .txt, .csv, .odt, .ods, .docx, .xlsx, .zip"_s);
        row("a file default", "{'caption': 'T', 'tagName': 'T', 'kind': 8, 'dataType': 0, 'defaultValue': 'a.pdf', 'required': false}",
            u"element 1: a File element has no default value"_s);
        row("file settings on a text", "{'caption': 'T', 'tagName': 'T', 'kind': 0, 'dataType': 0, 'required': false, 'accept': ['.pdf']}",
            u"element 1: \"accept\" is only for a File element"_s);
        // The smallest size is 1. To set no size the key is left out, as the rows without
        // "maxSize" do.
        row("a size of 0", "{'caption': 'T', 'tagName': 'T', 'kind': 8, 'dataType': 0, 'required': false, 'maxSize': 0}",
            u"element 1: \"maxSize\" must be a whole number from 1 to 2147483647"_s);
        row("a legend on a checkbox", "{'caption': 'T', 'tagName': 'T', 'kind': 3, 'dataType': 6, 'required': false, 'legend': 'L'}",
            u"element 1: \"legend\" is only for a Radio element"_s);
    }

    void kindSettings()
    {
        QFETCH(QByteArray, element);
        QFETCH(QString, error);
        // The row's text is pasted into the file as it stands, so the reader sees the numbers
        // exactly as written in the row.
        const QByteArray file = "{\"formName\": \"F\", \"elements\": [" + element + "]}";
        const FormFileReading reading = readFormFile(file);
        if (!error.isEmpty()) {
            QCOMPARE(reading.errors, QStringList{error});
            // Rows that expect an error end here, since there is no form to write back.
            return;
        }
        QCOMPARE(reading.errors, QStringList());
        const QByteArray written = writeFormFile(reading.form);
        const FormFileReading again = readFormFile(written);
        QCOMPARE(again.errors, QStringList());
        QCOMPARE(again.form, reading.form);
        // The text of the row is laid out differently from the writer's, so the bytes compared are
        // those of the first and the second writing.
        QCOMPARE(writeFormFile(again.form), written);
        // Each key written is one the element was read with, and with the same JSON value.
        const QJsonObject original = QJsonDocument::fromJson(element).object();
        const QJsonObject back =
            QJsonDocument::fromJson(written).object().value(u"elements"_s).toArray().at(0).toObject();
        // A key that is absent gives Undefined on both sides, which counts as equal. A key the
        // writer added on its own, or dropped, would therefore show up here.
        for (const QString &key : {u"options"_s, u"min"_s, u"max"_s, u"accept"_s, u"maxSize"_s, u"legend"_s})
            QCOMPARE(back.value(key), original.value(key));
    }

    // A text that begins with U+FEFF keeps it: the writer escapes it, since some readers'
    // UTF-8 decoding takes it for a byte order mark and drops it.
    void keepsALeadingByteOrderMark()
    {
        // The mark occurs five times: once each in the form name, the caption and the font name,
        // and twice in the default value.
        Form form;
        form.formName = u"\uFEFFContact"_s;
        form.elements = {element(u"\uFEFF"_s, u"A"_s, 0, 0, u"\uFEFFx\uFEFF"_s, 0)};
        form.settings.fontName = u"\uFEFFArial"_s;
        const QByteArray written = writeFormFile(form);
        // The count includes the mark at the end of the default value, so it is escaped wherever
        // it stands and not just at the start of a text.
        QCOMPARE(written.count("\\ufeff"), 5);
        QVERIFY(!written.contains("\xEF\xBB\xBF"));
        const FormFileReading reading = readFormFile(written);
        QCOMPARE(reading.errors, QStringList());
        QCOMPARE(reading.form, form);
    }

    // The rows are files that read without errors. They show which forms are well formed but still
    // incomplete, which is left to checkForm() and not to the reader.
    void checkForm_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("problems");
        const QString notFilled = u"Form name or form elements are not filled out !"_s;
        QTest::newRow("fine") << formFile({validElement(), validElement()}) << QStringList();
        // Two spaces count as a name: the check asks whether the text is empty and does not trim
        // it.
        QTest::newRow("blank form name passes")
            << withTopLevel(u"formName"_s, u"  "_s) << QStringList();
        QTest::newRow("empty form name")
            << withTopLevel(u"formName"_s, u""_s) << QStringList(notFilled);
        QTest::newRow("no elements") << formFile({}) << QStringList(notFilled);

        QJsonObject punctuationTag = validElement();
        // Nothing of "-!?" survives the normalising of tag names, so the check finds an empty name
        // although the file holds three characters.
        punctuationTag.insert(u"tagName"_s, u"-!?"_s);
        QTest::newRow("tag name normalised to empty")
            << formFile({validElement(), validElement(), punctuationTag})
            << QStringList(u"element 3: Form tag name is not filled out !"_s);
        QJsonObject empty = validElement();
        empty.insert(u"tagName"_s, u""_s);
        empty.insert(u"caption"_s, u""_s);
        // Combines an empty form name with two empty elements around a valid one. The form's line
        // comes first, then for each bad element the caption's line before the tag name's.
        QJsonObject top =
            QJsonDocument::fromJson(formFile({empty, validElement(), empty})).object();
        top.insert(u"formName"_s, u""_s);
        QTest::newRow("every line of every element")
            << QJsonDocument(top).toJson()
            << QStringList{notFilled, u"element 1: Name of form imput box is not complete !"_s,
                           u"element 1: Form tag name is not filled out !"_s,
                           u"element 3: Name of form imput box is not complete !"_s,
                           u"element 3: Form tag name is not filled out !"_s};
    }

    void checkForm()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, problems);
        const FormFileReading reading = readFormFile(file);
        QCOMPARE(reading.errors, QStringList());
        // The namespace is needed: inside this class the plain name means the test slot, which
        // takes no arguments.
        QCOMPARE(tarvel::checkForm(reading.form), problems);
    }

    // Strict JSON only, each key once in an object: what a lenient parser would take is
    // refused, a problem of the JSON text with its place in the file.
    void refusesWhatIsNotStrictJson_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("errors");
        // A one-element form whose caption is written as given; it starts at column 44.
        const auto withCaption = [](const QByteArray &caption) {
            // The text before the caption has 43 characters, so a quoted caption has its opening
            // quote at column 44 and its first character at 45. The columns in the rows below
            // follow from this.
            return R"({"formName": "F", "elements": [{"caption": )" + caption +
                   R"(, "tagName": "T", "kind": 0, "dataType": 0, "required": 0}]})";
        };
        const auto at = [](int column, const QString &what) {
            return QStringList(u"line 1, column %1: "_s.arg(column) + what);
        };
        const QString escape = u"invalid escape sequence"_s;
        QTest::newRow("unknown escape \\q") << withCaption(R"("\q")") << at(45, escape);
        // The quote is at 44 and the a at 45, so the backslash that starts the escape is at 46.
        // The position is the start of the escape and not the character that makes it wrong.
        QTest::newRow("unknown escape \\x41") << withCaption(R"("a\x41")") << at(46, escape);
        QTest::newRow("backslash, byte FF") << withCaption("\"\\\xFF\"") << at(45, escape);
        QTest::newRow("short \\u") << withCaption(R"("\u00e")") << at(45, escape);
        const QString control = u"a control character in a text must be written as an escape"_s;
        // The tab is accepted when written as \t, as readsStrictJson_data() shows. Only the raw
        // byte inside the quotes is refused.
        QTest::newRow("raw tab") << withCaption("\"a\tb\"") << at(46, control);
        QTest::newRow("raw U+0001") << withCaption("\"a\x01\"") << at(46, control);
        QTest::newRow("raw line feed")
            << withCaption("\"a\nb\"") << at(46, control);
        const QString captionUnicode = u"\"caption\" must be valid Unicode text"_s;
        QTest::newRow("unpaired high surrogate") << withCaption(R"("\ud83d")")
                                                 << at(45, captionUnicode);
        // The high half must be followed by a low half. A valid escape for another character does
        // not complete the pair, and the error points to the high half.
        QTest::newRow("high surrogate, then a letter")
            << withCaption(R"("\ud83d\u0041")") << at(45, captionUnicode);
        QTest::newRow("unpaired low surrogate") << withCaption(R"("x\ude00")")
                                                << at(46, captionUnicode);
        QTest::newRow("unpaired surrogate in the form name")
            << "{\"formName\": \"\\ud800\", \"elements\": []}"_ba
            << at(15, u"\"formName\" must be valid Unicode text"_s);
        const QString number = u"illegal number"_s;
        // Each of these starts like a number, so the error stands at its first character, column
        // 44, however far the reading got.
        QTest::newRow("1.") << withCaption("1.") << at(44, number);
        QTest::newRow("-.0") << withCaption("-.0") << at(44, number);
        QTest::newRow("1e") << withCaption("1e") << at(44, number);
        // Well formed, but larger than a double can hold, which ends near 1.8e308. The next row is
        // 2 to the power of 64, one more than 64 bits can count. Both are refused and not rounded.
        QTest::newRow("past a double") << withCaption("1e400") << at(44, number);
        QTest::newRow("past 64 bits") << withCaption("18446744073709551616") << at(44, number);
        // The 0 is a complete number by itself. The 1 after it at column 45 is neither a comma nor
        // a closing brace, which explains a message about the object and not about the number.
        QTest::newRow("leading zero") << withCaption("01") << at(45, u"unterminated object"_s);
        QTest::newRow("plus sign") << withCaption("+1") << at(44, u"illegal value"_s);
        QTest::newRow("single quotes") << withCaption("'C'") << at(44, u"illegal value"_s);
        QTest::newRow("comma before the end")
            << R"({"formName": "F", "elements": [],})"_ba
            << at(34, u"object is missing after a comma"_s);
        const QByteArray deep = R"({"formName": "F", "elements": [], "x": )";
        // The object is the first level, so the 1023rd bracket opens the 1024th. The text before
        // the brackets has 39 characters, which puts that bracket at column 39 + 1023 = 1062.
        QTest::newRow("nested too deeply")
            << deep + QByteArray(1100, '[') + QByteArray(1100, ']') + '}'
            << at(deep.size() + 1023, u"too deeply nested document"_s); // the 1024th level

        // Duplicates, also through an escape: the reader would have to pick one.
        QTest::newRow("form name twice")
            << R"({"formName": "F", "formName": "G", "elements": []})"_ba
            << QStringList(u"\"formName\" appears more than once"_s);
        QTest::newRow("kind twice, once escaped")
            << R"({"formName": "F", "elements": [{"caption": "C", "tagName": "T", "kind": 0,
                   "dataType": 0, "required": 0, "k\u0069nd": 4, "kind": 2}]})"_ba
            << QStringList(u"element 1: \"kind\" appears more than once"_s);
        QTest::newRow("page style twice")
            << R"({"formName": "F", "elements": [],
                   "settings": {"pageStyle": "modern", "pageStyle": "classic"}})"_ba
            << QStringList(u"settings: \"pageStyle\" appears more than once"_s);
        // An unknown key that is also repeated has two problems, and both are named, the unknown
        // key first.
        QTest::newRow("unknown key twice")
            << R"({"formName": "F", "elements": [], "title": 1, "title": 2})"_ba
            << QStringList{u"unknown key \"title\""_s, u"\"title\" appears more than once"_s};
        // The value contains both names, so the reader must compare the whole text and not look
        // for a name within it.
        QTest::newRow("page style run together")
            << R"({"formName": "F", "elements": [], "settings": {"pageStyle": "classicmodern"}})"_ba
            << QStringList(u"settings: \"pageStyle\" must be \"classic\" or \"modern\""_s);
    }

    void refusesWhatIsNotStrictJson()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, errors);
        const FormFileReading reading = readFormFile(file);
        QCOMPARE(reading.errors, errors);
        QCOMPARE(reading.form, Form());
    }

    // What strict JSON allows reads as it means.
    void readsStrictJson_data()
    {
        QTest::addColumn<QByteArray>("caption");
        QTest::addColumn<QString>("read");
        // Covers the escaped quote, backslash, slash and tab, and a letter given once with small
        // and once with capital hex digits. Both spellings mean the same letter.
        QTest::newRow("escapes") << "\"\\\"\\\\\\/\\t\\u00e9\\u00E9\""_ba << u"\"\\/\té\u00e9"_s;
        QTest::newRow("surrogate pair") << "\"\\ud83d\\ude00\""_ba << u"😀"_s;
        // A byte order mark is skipped only in front of the file. Inside a text both marks are
        // characters and must stay.
        QTest::newRow("raw UTF-8, U+FEFF first")
            << "\"\xEF\xBB\xBF\xEF\xBB\xBF\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""_ba
            << u"\uFEFF\uFEFFé€😀"_s;
        // U+FFFF is not assigned to a character but is valid in UTF-8, so it must not be refused
        // as an encoding fault.
        QTest::newRow("a noncharacter") << "\"\xEF\xBF\xBF\""_ba << u"\uFFFF"_s;
    }

    void readsStrictJson()
    {
        QFETCH(QByteArray, caption);
        QFETCH(QString, read);
        // An escaped key, and numbers written the ways JSON allows.
        const QByteArray file = "\xEF\xBB\xBF\t{\"formName\" : \"F\",\r\n\"elem\\u0065nts\":[{"
                                "\"caption\":" +
                                caption +
                                R"(,"tagName":"T","kind":-0,"dataType":1e0,"required":1.0,)"
                                R"("maxLength":8E1}],"settings":{"fontSize":12.00}})";
        const FormFileReading reading = readFormFile(file);
        QCOMPARE(reading.errors, QStringList());
        // The number forms read as plain values: -0 is kind 0, 1e0 is data type 1, 1.0 is a set
        // flag, 8E1 is the length 80 and 12.00 is the font size 12.
        FormElement expected = element(read, u"T"_s, 0, 1, {}, 1);
        expected.maxLength = 80;
        QCOMPARE(reading.form.elements, ElementList{expected});
        QCOMPARE(reading.form.settings.fontSize, 12);
    }

    // The keys are listed once: the writer writes exactly those, and the comment in formfile.h
    // and README.md's section on the form file name each of them.
    void keysAreListedOnce()
    {
        // Builds one element with nothing optional set and one with everything set, so that
        // comparing their written keys with the tables shows both which keys exist and which are
        // left out when unset.
        Form form;
        form.elements = {element(u"A"_s, u"A"_s, 0, 0, {}, 0),
                         element(u"B"_s, u"B"_s, 0, 0, {}, 0)};
        // The second sets every key that is left out when unset.
        FormElement &full = form.elements[1];
        // These settings do not fit together on one element, and the reader would refuse them. The
        // writer does not check that, which lets a single element show every key. The result is
        // parsed as plain JSON for the same reason.
        full.maxLength = 5;
        full.editOwn().options = {u"o"_s};
        full.editOwn().minimum = {u"1"_s, true};
        full.editOwn().maximum = {u"2026-01-01"_s, false};
        full.editOwn().accept = {u".pdf"_s};
        full.editOwn().maxSize = 7;
        full.editOwn().legend = u"L"_s;
        form.settings.language = u"cs"_s;
        form.settings.texts.insert(u"submit"_s, u"Poslat"_s);
        const QJsonObject top = QJsonDocument::fromJson(writeFormFile(form)).object();
        // Takes the key table as a generic parameter because it is used with three different ones.
        // It relies on each entry having a name.
        const auto names = [](const auto &keys) {
            QStringList list;
            for (const auto &key : keys)
                list.append(key.name);
            return list;
        };
        // QJsonObject returns its keys sorted, so the table's names must be sorted too. The
        // comparison therefore says nothing about the order in the file, which writesInKeyOrder()
        // covers.
        const auto sorted = [](QStringList list) {
            list.sort();
            return list;
        };
        QCOMPARE(top.keys(), sorted(names(topKeys)));
        QCOMPARE(top.value(u"settings"_s).toObject().keys(), sorted(names(settingsKeys)));
        const QJsonArray elements = top.value(u"elements"_s).toArray();
        QStringList whenUnset;
        // Keys marked OptionalNonDefault are written only when they differ from their default. The
        // others must appear even for the plain element.
        for (const auto &key : elementKeys)
            if (key.presence != Presence::OptionalNonDefault)
                whenUnset.append(key.name);
        QCOMPARE(elements.at(0).toObject().keys(), sorted(whenUnset));
        QCOMPARE(elements.at(1).toObject().keys(), sorted(names(elementKeys)));

        // The header and the README are read from the source tree, found relative to the test
        // data, so this test needs the sources at hand when it runs.
        const QString header = QString::fromUtf8(tarvel::test::readFileBytes(
            TARVEL_TEST_DATA "/../../src/document/formfile.h"_L1));
        const QString readme = QString::fromUtf8(
            tarvel::test::readFileBytes(TARVEL_TEST_DATA "/../../README.md"_L1));
        const qsizetype from = readme.indexOf(u"\n## The form file\n"_s);
        QVERIFY(from >= 0);
        // The search for the next heading starts one character later, since starting at the same
        // place would find this section's own heading again and give an empty text.
        const QString section = readme.mid(from, readme.indexOf(u"\n## "_s, from + 1) - from);
        const QString comment = header.left(header.indexOf(u"struct FormFileReading"_s));
        for (const QStringList &keys : {names(topKeys), names(elementKeys), names(settingsKeys)}) {
            for (const QString &key : keys) {
                // The quotes around the key keep a short key from being found inside a longer
                // word. The header must use double quotes, while the README may use double quotes
                // or backticks.
                QVERIFY2(comment.contains(u'"' + key + u'"'), qPrintable(key));
                QVERIFY2(section.contains(u'"' + key + u'"') || section.contains(u'`' + key + u'`'),
                         qPrintable(key));
            }
        }
    }

    void refusesToWriteWhatWouldNotOpen()
    {
        // A size exactly at the limit is no problem, matching the reader, which still opens such a
        // file.
        QCOMPARE(formFileSizeProblem(maxFormFileSize), QString());
        // One byte too many is shown as 65 MiB: the size is rounded up, since "64 MiB, more than
        // 64 MiB" would make no sense to the user.
        QCOMPARE(formFileSizeProblem(maxFormFileSize + 1),
                 u"It would take 65 MiB, more than the form file limit of 64 MiB, and would not "
                 u"open again."_s);
    }
};

// Supplies main() with an application object that needs no display. The moc file is included after
// it because the test class is declared in this source file.
QTEST_GUILESS_MAIN(TestFormFile)
#include "tst_formfile.moc"
