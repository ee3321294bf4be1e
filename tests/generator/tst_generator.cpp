#include "tst_generator.h"
#include "elements.h"
#include "generator/escape.h"
#include "generator/generator.h"
#include "generator/modern.h"
#include "goldenforms.h"
#include "model/inputrules.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvel;
using tarvel::test::readFileBytes;
using tarvel::test::writeFileBytes;

Q_DECLARE_METATYPE(tarvel::FormElement)

namespace {

// Set TARVEL_REGENERATE_GOLDEN=1 to write the generated pages over the golden files
// instead of comparing them. Every regenerated line must then be reviewed against the
// page templates before it is committed: the golden files are the proof of the output.
bool regenerateGolden()
{
    return qEnvironmentVariableIntValue("TARVEL_REGENERATE_GOLDEN") == 1;
}

QString goldenPath(const QString &name)
{
    return QStringLiteral(TARVEL_TEST_DATA "/generator/") + name + u".php"_s;
}

// A unified diff of two texts, for failure messages.
QString unifiedDiff(const QByteArray &expected, const QByteArray &actual)
{
    QTemporaryDir dir;
    const QString expectedPath = dir.filePath(u"expected"_s);
    const QString actualPath = dir.filePath(u"actual"_s);
    writeFileBytes(expectedPath, expected);
    writeFileBytes(actualPath, actual);
    QProcess diff;
    diff.start(u"diff"_s, {u"-u"_s, u"-a"_s, expectedPath, actualPath});
    if (!diff.waitForFinished())
        return u"(diff did not run: %1)"_s.arg(diff.errorString());
    // CR is shown so that line-end faults are visible.
    return QString::fromUtf8(diff.readAllStandardOutput()).replace(u'\r', u"\\r"_s);
}

QString findProgram(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

// The lines between the first line equal to `after` and the next line equal to `before`.
QStringList linesBetween(const QStringList &lines, const QString &after, const QString &before)
{
    const qsizetype start = lines.indexOf(after);
    const qsizetype end = lines.indexOf(before, start + 1);
    if (start < 0 || end < 0)
        return {u"(section not found)"_s};
    return lines.mid(start + 1, end - start - 1);
}

FormElement makeElement(int kind, int dataType, int required, const QString &defaultValue = {})
{
    return tarvel::test::makeElement(u"TAG"_s, u"Caption"_s, kind, dataType, defaultValue,
                                     required == 1);
}

QStringList checkLines(const FormElement &element)
{
    const QStringList lines = generatePage(Form{u"F"_s, {element}, {}}).lines();
    return linesBetween(lines, uR"($_ERROR="";)"_s, uR"(if($_ERROR==""){)"_s);
}

} // namespace

void TestGenerator::goldenPages_data()
{
    QTest::addColumn<int>("index");
    const QList<goldenforms::GoldenForm> forms = goldenforms::all();
    for (int i = 0; i < forms.size(); ++i)
        QTest::newRow(forms[i].name.toUtf8().constData()) << i;
}

void TestGenerator::goldenPages()
{
    QFETCH(int, index);
    const goldenforms::GoldenForm form = goldenforms::all().at(index);
    const PageScript page = generatePage(Form{form.formName, form.elements, form.settings});
    QCOMPARE(page.alertModeDefaulted, form.alertModeDefaulted);

    const QString path = goldenPath(form.name);
    if (regenerateGolden()) {
        QVERIFY(writeFileBytes(path, page.text));
        QSKIP("Golden page regenerated; review it before committing");
    }
    const QByteArray golden = readFileBytes(path);
    QVERIFY2(!golden.isEmpty(), qPrintable(u"missing golden page "_s + path));
    if (page.text != golden)
        QFAIL(qPrintable(
            u"The page differs from %1:\n%2"_s.arg(path, unifiedDiff(golden, page.text))));
}

void TestGenerator::goldenPagesPassPhpLint_data()
{
    goldenPages_data();
}

void TestGenerator::goldenPagesPassPhpLint()
{
    QFETCH(int, index);
    const QString php = findProgram(u"php"_s);
    if (php.isEmpty())
        QSKIP("php is not installed");
    const QString path = goldenPath(goldenforms::all().at(index).name);
    QProcess lint;
    lint.start(php, {u"-l"_s, path});
    QVERIFY(lint.waitForFinished());
    QVERIFY2(lint.exitCode() == 0, lint.readAllStandardOutput().constData());
}

// Bytes: UTF-8 without BOM, CR LF after every line and nowhere else, and the same bytes
// on every run.
void TestGenerator::lineEndsAndRepeatability()
{
    for (const goldenforms::GoldenForm &form : goldenforms::all()) {
        const PageScript page = generatePage(Form{form.formName, form.elements, form.settings});
        const QByteArray &text = page.text;
        QCOMPARE(page.lineCount, text.count("\r\n"));
        QVERIFY(!text.startsWith("\xEF\xBB\xBF"));
        QVERIFY(text.endsWith("\r\n"));
        QCOMPARE(text.count('\r'), text.count("\r\n"));
        QCOMPARE(text.count('\n'), text.count("\r\n"));
        QCOMPARE(QString::fromUtf8(text).toUtf8(), text);
        QCOMPARE(generatePage(Form{form.formName, form.elements, form.settings}).text, text);
    }
}

// The lines after the banner, by required flag, kind, data type and default value.
void TestGenerator::checkGroups_data()
{
    QTest::addColumn<FormElement>("element");
    QTest::addColumn<QStringList>("expected");
    const QString banner = uR"(//-------- Name -- > $_POST["NAME"])"_s;
    FormElement name = tarvel::test::makeElement(u"NAME"_s, u"Name"_s, 0, 0, {}, true);
    QTest::newRow("required text string: three lines")
        << name
        << QStringList{banner, uR"(if($_POST["NAME"]=="") $_ERROR.="\n Field Name incorrect.";)"_s,
                       uR"($_POST["NAME"]=addslashes($_POST["NAME"]);)"_s};
    FormElement password = name;
    password.kind = ElementKind::Password;
    password.required = false;
    QTest::newRow("optional password: slashes under the plain tag")
        << password << QStringList{banner, uR"($_POST["NAME"]=addslashes($_POST["NAME"]);)"_s};
    FormElement checkbox = name;
    checkbox.kind = ElementKind::Checkbox;
    checkbox.dataType = DataType::Boolean;
    checkbox.defaultValue = u"1"_s;
    QTest::newRow("required checkbox, default 1: bare number")
        << checkbox
        << QStringList{banner, uR"(if($_POST["NAME"]!=1) $_ERROR.="\n Field Name incorrect.";)"_s,
                       uR"($_POST["NAME"]=addslashes($_POST["NAME"]);)"_s};
    checkbox.defaultValue = u"yes"_s;
    QTest::newRow("required checkbox, default yes: a quoted text")
        << checkbox
        << QStringList{banner,
                       uR"(if($_POST["NAME"]!="yes") $_ERROR.="\n Field Name incorrect.";)"_s,
                       uR"($_POST["NAME"]=addslashes($_POST["NAME"]);)"_s};
    FormElement outside = name;
    outside.kind = ElementKind(9);
    QTest::newRow("required, kind outside the catalogue: banner only")
        << outside << QStringList{banner};
    outside = name;
    outside.dataType = DataType(8);
    QTest::newRow("required text, data type outside: banner only")
        << outside << QStringList{banner};
    outside.required = false;
    outside.dataType = DataType(255);
    QTest::newRow("optional, data type outside: banner only") << outside << QStringList{banner};
}

void TestGenerator::checkGroups()
{
    QFETCH(FormElement, element);
    QFETCH(QStringList, expected);
    QCOMPARE(checkLines(element), expected);
}

// A required Password, TextArea, Checkbox or Radio never consults its data type; an
// optional element never consults its kind (but the modern style's own kinds, which are
// checked by their kind).
void TestGenerator::checksIgnoreWhatTheyShould()
{
    for (int kind = 1; kind <= 4; ++kind) {
        for (const QString &defaultValue : {QString(), u"v"_s}) {
            const QStringList first = checkLines(makeElement(kind, 0, 1, defaultValue));
            for (int dataType = 1; dataType <= 9; ++dataType)
                QCOMPARE(checkLines(makeElement(kind, dataType, 1, defaultValue)), first);
        }
    }
    for (int dataType = 0; dataType <= 9; ++dataType) {
        for (const QString &defaultValue : {QString(), u"v"_s}) {
            const QStringList first = checkLines(makeElement(0, dataType, 0, defaultValue));
            for (int kind : {1, 2, 3, 4, 9, 10})
                QCOMPARE(checkLines(makeElement(kind, dataType, 0, defaultValue)), first);
        }
    }
}

void TestGenerator::alertModeDefault_data()
{
    QTest::addColumn<int>("alertMode");
    QTest::addColumn<bool>("defaulted");
    QTest::addColumn<bool>("javascript");
    QTest::newRow("HTML text") << 0 << false << false;
    QTest::newRow("JavaScript messages") << 1 << false << true;
    QTest::newRow("none selected") << -1 << true << false;
    QTest::newRow("past the list") << 2 << true << false;
}

void TestGenerator::alertModeDefault()
{
    QFETCH(int, alertMode);
    QFETCH(bool, defaulted);
    QFETCH(bool, javascript);
    PageSettings settings;
    settings.alertMode = alertMode;
    const PageScript page = generatePage(Form{u"F"_s, {makeElement(0, 0, 1)}, settings});
    QCOMPARE(page.alertModeDefaulted, defaulted);
    QCOMPARE(page.text.contains("show_alert(str_replace(\"\\n\",'\\n',$_ERROR)); }"), javascript);
    QCOMPARE(page.text.contains("echo \"<b class=error>\".nl2br($_ERROR).\"</b>\"; }"),
             !javascript);
}

// The modern page's background is the author's colour in #RGB or #RRGGBB form, else the
// default one; its text is black where black keeps AA contrast, else white.
void TestGenerator::modernPageColors_data()
{
    QTest::addColumn<QString>("pageColor");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("ink");
    QTest::newRow("default") << u"#e8e8e8"_s << u"#e8e8e8"_s << u"#000000"_s;
    QTest::newRow("white") << u"#FFFFFF"_s << u"#ffffff"_s << u"#000000"_s;
    QTest::newRow("short form, blanks") << u" #1aF "_s << u"#11aaff"_s << u"#000000"_s;
    QTest::newRow("navy") << u"#000080"_s << u"#000080"_s << u"#ffffff"_s;
    QTest::newRow("mid grey, black still passes") << u"#777777"_s << u"#777777"_s << u"#000000"_s;
    QTest::newRow("red, white fails") << u"#ff0000"_s << u"#ff0000"_s << u"#000000"_s;
    QTest::newRow("a name") << u"navy"_s << u"#e8e8e8"_s << u"#000000"_s;
    QTest::newRow("not hexadecimal") << u"#12345g"_s << u"#e8e8e8"_s << u"#000000"_s;
    QTest::newRow("empty") << QString() << u"#e8e8e8"_s << u"#000000"_s;
}

void TestGenerator::modernPageColors()
{
    QFETCH(QString, pageColor);
    QFETCH(QString, background);
    QFETCH(QString, ink);
    const page::modern::PageColors colors = page::modern::pageColors(pageColor);
    QCOMPARE(colors.background, background);
    QCOMPARE(colors.ink, ink);
    QVERIFY(page::modern::contrastRatio(colors.background, colors.ink) >= 4.5);
}

void TestGenerator::modernTextKeepsItsContrastOnEveryGrey()
{
    QCOMPARE(page::modern::contrastRatio(u"#000000", u"#ffffff"), 21.0);
    for (int level = 0; level < 256; ++level) {
        const QString grey = QString::asprintf("#%02x%02x%02x", level, level, level);
        const page::modern::PageColors colors = page::modern::pageColors(grey);
        QVERIFY2(page::modern::contrastRatio(colors.background, colors.ink) >= 4.5,
                 qPrintable(grey));
    }
}

void TestGenerator::modernPageHasNoAlertModeAndStreamsTheSameBytes()
{
    const goldenforms::GoldenForm golden = goldenforms::all().constLast();
    QCOMPARE(golden.name, u"modern"_s);
    Form form{golden.formName, golden.elements, golden.settings};
    form.settings.alertMode = 5;
    const PageScript page = generatePage(form);
    QVERIFY(!page.alertModeDefaulted);
    QVERIFY(!page.text.contains("<script") && !page.text.contains("show_alert"));
    QByteArray streamed;
    QVERIFY(writePage(form, [&](QByteArrayView chunk) {
        streamed += chunk;
        return true;
    }));
    QCOMPARE(streamed, page.text);
}

// A radio group's legend is the first one a button of it gives, else its tag as words;
// a date bound is written as an attribute only when it is a date (the form file refuses
// anything else, but a page is never written from what it did not check).
void TestGenerator::radioLegendsAndDateBounds()
{
    Form form{u"F"_s, {}, {}};
    form.settings.pageStyle = modernPageStyle;
    form.elements = {
        test::makeElement(u"WAY"_s, u"Phone"_s, 4, 6, u"phone"_s, 0),
        test::makeElement(u"WAY"_s, u"Mail"_s, 4, 6, u"mail"_s, 0),
        test::makeElement(u"WAY"_s, u"Fax"_s, 4, 6, u"fax"_s, 0),
        test::makeElement(u"PAY_BY"_s, u"Card"_s, 4, 6, u"card"_s, 0),
        test::makeElement(u"PAY_BY"_s, u"Cash"_s, 4, 6, u"cash"_s, 0),
        test::makeElement(u"DAY"_s, u"Day"_s, 7, 0, {}, 0),
    };
    form.elements[1].editOwn().legend = u"Second"_s;
    form.elements[2].editOwn().legend = u"Third"_s;
    form.elements[5].editOwn().minimum = {uR"(2026-01-01" autofocus x=")"_s, false};
    form.elements[5].editOwn().maximum = {u"2026-12-31"_s, false};
    const QStringList lines = generatePage(form).lines();
    QVERIFY(lines.contains(u"<legend>Second</legend>"_s));
    QVERIFY(lines.contains(u"<legend>Pay by</legend>"_s));
    QVERIFY(!lines.join(u'\n').contains(u"Third"_s));
    const QString day = lines.filter(u"type=\"date\""_s).value(0);
    QVERIFY2(day.contains(uR"(" max="2026-12-31"<?php)"_s) && !day.contains(u"min="_s) &&
                 !day.contains(u"autofocus"_s),
             qPrintable(day));
}

// The page, its thank-you view and the mail speak the page's language; the classic page
// keeps its bytes whatever the language and the texts.
void TestGenerator::languageReachesTheModernPageAndItsMailOnly()
{
    Form form{u"Kontakt"_s,
              {tarvel::test::makeElement(u"NAME"_s, u"Jméno"_s, 0, 0, {}, true),
               tarvel::test::makeElement(u"AGREE"_s, u"Souhlas"_s, 3, 6, {}, false)},
              {}};
    const QByteArray classic = generatePage(form).text;
    form.settings.language = u"cs"_s;
    form.settings.texts.insert(u"submit"_s, u"Poslat"_s);
    QCOMPARE(generatePage(form).text, classic);

    form.settings.pageStyle = modernPageStyle;
    form.settings.mailTo = u"owner@example.org"_s;
    form.settings.mailFrom = u"forms@example.org"_s;
    const QByteArray modern = generatePage(form).text;
    for (const char *expected :
         {"<html lang=\"cs\">", ">Poslat</button>", "<h2>Děkujeme</h2>",
          R"($errors["NAME"] = "Vyplňte pole „Jméno“.";)",
          R"("subject" => "Kontakt: nový vyplněný formulář",)",
          R"x(array("yes" => "ano", "no" => "ne", "not sent" => "(neodesláno)")),)x"})
        QVERIFY2(modern.contains(expected), expected);
    for (const char *english : {"Submit", "Thank you", "Fill in", "a new submission", "(not sent)"})
        QVERIFY2(!modern.contains(english), english);
}

// The font size enters in decimal as given, and a blank form name as it stands.
void TestGenerator::pageValuesAsGiven_data()
{
    QTest::addColumn<QString>("formName");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<QString>("titleLine");
    QTest::addColumn<QString>("sizeLine");
    QTest::newRow("blank name, negative size")
        << u"   "_s << -3 << uR"($_PAGE["title"]="   ";)"_s << uR"($_PAGE["font_size"]="-3";)"_s;
    QTest::newRow("size beyond the spin box")
        << u"F"_s << 100 << uR"($_PAGE["title"]="F";)"_s << uR"($_PAGE["font_size"]="100";)"_s;
}

void TestGenerator::pageValuesAsGiven()
{
    QFETCH(QString, formName);
    QFETCH(int, fontSize);
    QFETCH(QString, titleLine);
    QFETCH(QString, sizeLine);
    PageSettings settings;
    settings.fontSize = fontSize;
    const QStringList lines =
        generatePage(Form{formName, {makeElement(0, 0, 0)}, settings}).lines();
    QCOMPARE(lines.at(2), titleLine);
    QCOMPARE(lines.at(5), sizeLine);
}

// Each escaping context: special characters changed, everything else byte-identical.
void TestGenerator::escapeContexts_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("expected");
    const auto row = [](const char *context, const char *name, const QByteArray &value,
                        const QByteArray &expected) {
        QTest::addRow("%s: %s", context, name) << QString::fromLatin1(context) << value << expected;
    };
    row("php double", "plain stays", "Name ünd <b>'x'</b> ?>", "Name ünd <b>'x'</b> ?>");
    row("php double", "quote", R"(say "hi")", R"(say \"hi\")");
    row("php double", "dollar", "$x {$y}", R"(\$x {\$y})");
    row("php double", "backslash", R"(C:\n\)", R"(C:\\n\\)");
    row("php single", "plain stays", R"(say "hi" $x)", R"(say "hi" $x)");
    row("php single", "quote", "it's", R"(it\'s)");
    row("php single", "backslash before quote", R"(a\'b\)", R"(a\\\'b\\)");
    row("html attribute", "plain stays", "a'b $x \\", "a'b $x \\");
    row("html attribute", "all four", R"(<a href="x">&</a>)",
        "&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;");
    row("html attribute", "an entity is escaped again", "&amp;", "&amp;amp;");
    row("value check", "0", "0", "0");
    row("value check", "1", "1", "1");
    row("value check", "42", "42", "42");
    row("value check", "3.5", "3.5", "3.5");
    row("value check", "0.25", "0.25", "0.25");
    row("value check", "yes", "yes", R"("yes")");
    row("value check", "true", "true", R"("true")");
    row("value check", "1e3", "1e3", R"("1e3")");
    row("value check", "-1", "-1", R"("-1")");
    row("value check", "01", "01", R"("01")");
    row("value check", "00", "00", R"("00")");
    row("value check", "1.", "1.", R"("1.")");
    row("value check", ".5", ".5", R"(".5")");
    row("value check", "1.2.3", "1.2.3", R"("1.2.3")");
    row("value check", "+1", "+1", R"("+1")");
    row("value check", "blank after", "1 ", R"("1 ")");
    row("value check", "0x1A", "0x1A", R"("0x1A")");
    row("value check", "escaped inside", R"(a"$\)", R"("a\"\$\\")");
    row("value check", "code", "1);system('x');(1", R"("1);system('x');(1")");
    row("line comment", "plain stays", R"(a "b" ? > $c)", R"(a "b" ? > $c)");
    row("line comment", "closing tag", "x?>y", "x? >y");
    row("css string", "plain stays", "Times New Roman, 'x' & ü", "Times New Roman, 'x' & ü");
    row("css string", "quote, backslash, end of the style element", R"(a"b\c</style>)",
        R"(a\22 b\5c c\3c /style>)");
    row("css string", "control characters", "a\tb\x7f", R"(a\9 b\7f )");
    row("line comment", "two closing tags", "?>?>", "? >? >");
    row("line comment", "doubled question mark", R"(??>>)", R"(?? >>)");
    // No value can end the comment: every line break becomes a blank.
    row("line comment", "LF then code", "x\nphpinfo();//", "x phpinfo();//");
    row("line comment", "CR LF", "a\r\nb", "a  b");
    row("line comment", "lone CR", "a\rb", "a b");
    row("line comment", "U+0085, U+2028, U+2029", "a\u0085b\u2028c\u2029d", "a b c d");
    row("line comment", "other non-ASCII stays", "Příjmení\u2027", "Příjmení\u2027");
    row("line comment", "opening", "a<?php <b>", "a< ?php <b>");
    // In HTML a value keeps its markup; only <? (PHP's opening) is written &lt;?.
    row("markup", "plain stays", "Name <b>x</b> ?> & \"'$", "Name <b>x</b> ?> & \"'$");
    row("markup", "<?php", "Name <?php echo 6*7; ?>", "Name &lt;?php echo 6*7; ?>");
    row("markup", "<?=", "<?=$x?>", "&lt;?=$x?>");
    row("markup", "short tag at the end", "Why<?", "Why&lt;?");
    row("markup", "doubled <", "<<??", "<&lt;??");
    row("markup", "< alone at the end", "a<", "a<");
    row("php markup", "escaped, and <? guarded", "\"<?php $x", "\\\"&lt;?php \\$x");
    row("php markup", "plain stays", "<b>Ok</b>", "<b>Ok</b>");
    row("php double", "<? stays in code", "<?php", "<?php");
}

void TestGenerator::escapeContexts()
{
    QFETCH(QString, context);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, expected);
    using escape::Escaping;
    const Escaping escaping = context == u"php double"_s       ? Escaping::PhpDoubleQuoted
                              : context == u"php single"_s     ? Escaping::PhpSingleQuoted
                              : context == u"html attribute"_s ? Escaping::HtmlAttribute
                              : context == u"value check"_s    ? Escaping::ValueCheckOperand
                              : context == u"markup"_s         ? Escaping::Markup
                              : context == u"php markup"_s     ? Escaping::PhpMarkup
                              : context == u"css string"_s     ? Escaping::CssString
                                                               : Escaping::PhpLineComment;
    QCOMPARE(escape::escaped(QString::fromUtf8(value), escaping), expected);
}

// Values are converted to UTF-8 while they are escaped, as QString::toUtf8 converts them,
// unpaired surrogates included; only ASCII characters are escaped.
void TestGenerator::escapingConvertsToUtf8_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("accents") << u"Příjmení"_s;
    QTest::newRow("pair") << u"a\U0001F600b"_s;
    QTest::newRow("high surrogate last") << (u"x"_s + QChar(0xD83D));
    QTest::newRow("low surrogate first") << (QChar(0xDE00) + u"x"_s);
    QTest::newRow("surrogates swapped") << (u"&"_s + QChar(0xDE00) + QChar(0xD83D) + u"\""_s);
}

void TestGenerator::escapingConvertsToUtf8()
{
    QFETCH(QString, value);
    QCOMPARE(escape::escaped(value, escape::Escaping::Markup), value.toUtf8());
    QByteArray html = value.toUtf8();
    html.replace("&", "&amp;").replace("\"", "&quot;");
    QCOMPARE(escape::escaped(value, escape::Escaping::HtmlAttribute), html);
}

// A character is escaped the same wherever it sits in a long value, which is copied many
// units at a time: every ASCII character, the ones past it and the pairs that depend on their
// neighbour, at every place of a value of 17 units, in every escaping.
void TestGenerator::escapingIsTheSameAtEveryPlace()
{
    using escape::Escaping;
    QStringList pieces;
    for (char16_t c = 0; c < 0x80; ++c)
        pieces.append(QString(QChar(c)));
    pieces << u"é"_s << u"\u0085"_s << u"\u2028"_s << u"\U0001F600"_s << QString(QChar(0xD83D))
           << u"<?"_s << u"?>"_s;
    for (int e = 0; e <= int(Escaping::PhpAscii); ++e) {
        const auto escaping = Escaping(e);
        // A value of x's is never a plain number, so a value check quotes it whole.
        const bool quoted = escaping == Escaping::ValueCheckOperand;
        const Escaping inner = quoted ? Escaping::PhpDoubleQuoted : escaping;
        for (const QString &piece : pieces) {
            for (qsizetype at = 0; at + piece.size() <= 17; ++at) {
                const QString value =
                    QString(at, u'x') + piece + QString(17 - at - piece.size(), u'x');
                QByteArray expected = QByteArray(at, 'x') + escape::escaped(piece, inner) +
                                      QByteArray(17 - at - piece.size(), 'x');
                if (quoted)
                    expected = '"' + expected + '"';
                QVERIFY2(escape::escaped(value, escaping) == expected,
                         qPrintable(u"escaping %1, U+%2 at %3"_s.arg(e)
                                        .arg(int(piece.at(0).unicode()), 4, 16, QChar(u'0'))
                                        .arg(at)));
            }
        }
    }
}

// Each value lands in its literal escaped for that literal, and stays as typed in HTML.
void TestGenerator::valuesEscapedWhereTheyLand()
{
    PageSettings settings;
    settings.pageColor = uR"(#"$\)"_s;
    settings.fontName = uR"(A"rial)"_s;
    const FormElement checkbox = tarvel::test::makeElement(u"CB"_s, uR"(<i>"Yes"</i> $1?>)"_s, 3, 6,
                                                           u"it's \"<me>\""_s, true);
    const QStringList lines = generatePage(Form{uR"(My "form")"_s, {checkbox}, settings}).lines();
    const auto has = [&lines](const QString &line) { return lines.contains(line); };
    QVERIFY(has(uR"($_PAGE["title"]="My \"form\"";)"_s));
    QVERIFY(has(uR"($_PAGE["name_of_script"]="My \"form\"";)"_s));
    QVERIFY(has(uR"($_PAGE["bgcolor"]="#\"\$\\";)"_s));
    QVERIFY(has(uR"($_PAGE["font_face"]="A\"rial";)"_s));
    QVERIFY(has(uR"(//-------- <i>"Yes"</i> $1? > -- > $_POST["CB"])"_s));
    QVERIFY(has(
        uR"(if($_POST["CB"]!="it's \"<me>\"") $_ERROR.="\n Field <i>\"Yes\"</i> \$1?> incorrect.";)"_s));
    QVERIFY(
        has(uR"(if(!isset($_POST["Submit_form"])&&!$_POST["CB"])$_POST["CB"]='it\'s "<me>"';)"_s));
    QVERIFY(has(uR"(    <td align="right"><i>"Yes"</i> $1?></td>)"_s));
    QVERIFY(has(
        uR"(     <td><input <?php if($_POST["CB"]=="it's \"<me>\"")echo " checked ";?>  value="it's &quot;&lt;me&gt;&quot;" name=CB type=Checkbox>)"_s));
}

// Author text that would open PHP (<?php, <?=, a short <?) stands where the visitor reads
// it as &lt;?, in HTML and in every literal the page prints as HTML; a JavaScript alert
// shows it as typed; a line break cannot end the banner comment. The lines the text lands
// on, for a form whose caption, form name, colour and font all hold it.
void TestGenerator::authorTextCannotOpenPhp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alertMode");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("<?php, HTML messages")
        << u"N <?php echo 6*7; ?>"_s << 0
        << QStringList{
               uR"($_PAGE["title"]="N &lt;?php echo 6*7; ?>";)"_s,
               uR"($_PAGE["bgcolor"]="N &lt;?php echo 6*7; ?>";)"_s,
               uR"($_PAGE["font_face"]="N &lt;?php echo 6*7; ?>";)"_s,
               uR"($_PAGE["name_of_script"]="N &lt;?php echo 6*7; ?>";)"_s,
               uR"(//-------- N < ?php echo 6*7; ? > -- > $_POST["T"])"_s,
               uR"(if($_POST["T"]=="") $_ERROR.="\n Field N &lt;?php echo 6*7; ?> incorrect.";)"_s,
               uR"(    <td align="right">N &lt;?php echo 6*7; ?></td>)"_s};
    QTest::newRow("<?=, JavaScript alerts")
        << u"<?=$x?>"_s << 1
        << QStringList{uR"($_PAGE["title"]="&lt;?=\$x?>";)"_s,
                       uR"(if($_POST["T"]=="") $_ERROR.="\n Field <?=\$x?> incorrect.";)"_s,
                       uR"(    <td align="right">&lt;?=$x?></td>)"_s};
    QTest::newRow("short tag at the end")
        << u"Why<?"_s << 0
        << QStringList{uR"(if($_POST["T"]=="") $_ERROR.="\n Field Why&lt;? incorrect.";)"_s,
                       uR"(    <td align="right">Why&lt;?</td>)"_s};
    QTest::newRow("markup stays")
        << u"<b>Name</b>"_s << 0
        << QStringList{uR"(//-------- <b>Name</b> -- > $_POST["T"])"_s,
                       uR"(if($_POST["T"]=="") $_ERROR.="\n Field <b>Name</b> incorrect.";)"_s,
                       uR"(    <td align="right"><b>Name</b></td>)"_s};
    // The input checks refuse line breaks; were one to reach the page, it cannot end the
    // comment and turn what follows into code.
    QTest::newRow("line breaks in the banner")
        << u"x\nphpinfo();//\r\u2028"_s << 0
        << QStringList{uR"(//-------- x phpinfo();//   -- > $_POST["T"])"_s};
}

void TestGenerator::authorTextCannotOpenPhp()
{
    QFETCH(QString, text);
    QFETCH(int, alertMode);
    QFETCH(QStringList, expected);
    PageSettings settings;
    settings.pageColor = text;
    settings.fontName = text;
    settings.alertMode = alertMode;
    const FormElement element = tarvel::test::makeElement(u"T"_s, text, 0, 0, {}, true);
    const QStringList lines = generatePage(Form{text, {element}, settings}).lines();
    for (const QString &line : expected)
        QVERIFY2(lines.contains(line), qPrintable(line));
}

// The page checks an upload's content against the types of the model's one table: every
// extension a File element accepts comes with exactly that row's content types.
void TestGenerator::uploadTypesComeFromTheModel()
{
    FormElement file = tarvel::test::makeElement(u"CV"_s, u"CV"_s, 8, 0, {}, true);
    for (const UploadType &type : uploadTypes)
        file.editOwn().accept.append(type.extension.toString());
    PageSettings settings;
    settings.pageStyle = modernPageStyle;
    settings.keepSubmissions = true;
    const QStringList lines = generatePage(Form{u"F"_s, {file}, settings}).lines();
    const auto opening = lines.indexOf(uR"(        $upload = tarvel_check_upload($submitted["CV"], 5242880, array()"_s);
    QVERIFY(opening >= 0);
    constexpr auto types = qsizetype(std::size(uploadTypes));
    for (qsizetype i = 0; i < types; ++i) {
        const QString expected = uR"(            "%1" => "%2",)"_s.arg(uploadTypes[i].extension,
                                                                     uploadTypes[i].contentTypes);
        QCOMPARE(lines.value(opening + 1 + i), expected);
    }
    QCOMPARE(lines.value(opening + 1 + types), u"        ));"_s);
    const QString accept = file.own().accept.join(u',');
    QVERIFY(lines.contains(uR"(<input type="file" id="CV" name="CV" accept="%1" required<?php echo tarvel_upload_described($errors, "CV", $again); ?>>)"_s.arg(accept)));
}

QTEST_GUILESS_MAIN(TestGenerator)
