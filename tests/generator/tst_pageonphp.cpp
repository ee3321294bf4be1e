// Generated pages run on the PHP that serves them: the author's values with quotes,
// dollars and backslashes come back exactly as typed, and nothing breaks the script.

#include "tst_pageonphp.h"

#include "elements.h"
#include "generator/generator.h"
#include "goldenforms.h"
#include "testfiles.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using namespace tarvel;
using tarvel::test::writeFileBytes;

namespace {

// A companion script that accepts every non-empty value: these tests are about the page.
constexpr char stubCompanion[] = R"(<?php
function is_www($value, $mode) { return $value != ""; }
function is_email($value) { return $value != ""; }
function is_tel($value) { return $value != ""; }
function is_ip($value) { return $value != ""; }
function show_alert($text) { echo "<script>alert(" . json_encode($text) . ");</script>"; }
)";

goldenforms::GoldenForm goldenForm(const QString &name)
{
    for (const goldenforms::GoldenForm &form : goldenforms::all()) {
        if (form.name == name)
            return form;
    }
    qFatal("no golden form %s", qPrintable(name));
}

struct Response
{
    QString output; // standard output and standard error together
    int exitCode = -1;
};

// Runs a page the way a web server runs it, with every error shown.
Response runPage(const QString &phpCgi, const QString &scriptPath,
                 const QList<std::pair<QString, QString>> &post)
{
    QUrlQuery query;
    for (const auto &[name, value] : post)
        query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(name)),
                           QString::fromLatin1(QUrl::toPercentEncoding(value)));
    const QByteArray body = query.query(QUrl::FullyEncoded).toLatin1();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"REDIRECT_STATUS"_s, u"200"_s);
    environment.insert(u"SCRIPT_FILENAME"_s, scriptPath);
    environment.insert(u"REQUEST_METHOD"_s, post.isEmpty() ? u"GET"_s : u"POST"_s);
    environment.insert(u"CONTENT_TYPE"_s, u"application/x-www-form-urlencoded"_s);
    environment.insert(u"CONTENT_LENGTH"_s, QString::number(body.size()));

    QProcess php;
    php.setProcessEnvironment(environment);
    php.setProcessChannelMode(QProcess::MergedChannels);
    php.start(phpCgi, {u"-d"_s, u"display_errors=1"_s, u"-d"_s, u"error_reporting=-1"_s});
    php.write(body);
    php.closeWriteChannel();
    if (!php.waitForFinished(30000))
        return {u"php-cgi did not finish: "_s + php.errorString(), -1};
    return {QString::fromUtf8(php.readAll()), php.exitCode()};
}

// Writes the page of a golden form into the site folder and returns its path.
QString placePage(const QTemporaryDir &site, const QString &name)
{
    const goldenforms::GoldenForm form = goldenForm(name);
    const QString path = site.filePath(name + u".php"_s);
    if (!writeFileBytes(path, generatePage(Form{form.formName, form.elements, form.settings}).text))
        return {};
    return path;
}

void verifyRanCleanly(const Response &response)
{
    QCOMPARE(response.exitCode, 0);
    QVERIFY2(!response.output.contains(u"Fatal error"_s), qPrintable(response.output));
    QVERIFY2(!response.output.contains(u"Parse error"_s), qPrintable(response.output));
}

const QList<std::pair<QString, QString>> acceptedEscapes = {
    {u"Q"_s, u"x"_s},
    {u"CB"_s, uR"(a"b<c>&d)"_s},
    {u"NUM"_s, u"3.5"_s},
    {u"EXP"_s, u"1e3"_s},
    {u"NEG"_s, u"-1"_s},
    {u"ZERO"_s, u"01"_s},
    {u"PW_A"_s, u"Příliš"_s},
    {u"PW_B"_s, u"Příliš"_s},
    {u"BACK"_s, u""_s},
    {u"NOUGHT"_s, u"0"_s},
    {u"Submit_form"_s, u"Submit"_s},
};

} // namespace

void TestPageOnPhp::initTestCase()
{
    phpCgi = QStandardPaths::findExecutable(u"php-cgi"_s);
    if (phpCgi.isEmpty())
        QSKIP("php-cgi is not installed");
    QVERIFY(site.isValid());
    QVERIFY(writeFileBytes(site.filePath(u"function.php"_s), stubCompanion));
}

// The form name, colour and font in the setup block, and the defaults in the single-quoted
// and double-quoted literals, reach the page exactly as the author typed them.
void TestPageOnPhp::valuesWithQuotesSurviveTheRoundTrip()
{
    const QString page = placePage(site, u"escapes"_s);
    const Response response = runPage(phpCgi, page, {});
    verifyRanCleanly(response);
    const QString &out = response.output;
    QVERIFY2(out.contains(uR"(<title>Say "hi" to $you \ me</title>)"_s), qPrintable(out));
    QVERIFY(out.contains(uR"(<b>Say "hi" to $you \ me</b>)"_s));
    QVERIFY(out.contains(uR"(background-color: red"; echo "x;)"_s));
    QVERIFY(out.contains(uR"(font-family: Times \ "New" $Roman;)"_s));
    QVERIFY(out.contains(u"font-size: 40px;"_s));
    // The single-quoted default equals the double-quoted one, so the box shows ticked.
    QVERIFY(out.contains(
        uR"(<input  checked   value="a&quot;b&lt;c&gt;&amp;d" name=CB type=Checkbox>)"_s));
    QVERIFY(out.contains(uR"(<input value="it&#039;s" name=Q type=Text>)"_s));
    QVERIFY(out.contains(uR"(<input value="C:\dir\" name=BACK type=Text>)"_s));
}

void TestPageOnPhp::acceptedSubmissionListsValuesAndMasksPassword()
{
    const QString page = placePage(site, u"escapes"_s);
    const Response response = runPage(phpCgi, page, acceptedEscapes);
    verifyRanCleanly(response);
    QVERIFY2(!response.output.contains(u"incorrect."_s), qPrintable(response.output));
    // Six characters, eight bytes: one asterisk per character.
    QVERIFY2(response.output.contains(u"\n******<br>"_s), qPrintable(response.output));
    QVERIFY(response.output.contains(u"javascript: window.close();"_s));
    QVERIFY(!response.output.contains(u"name=Submit_form"_s)); // the form is hidden
}

void TestPageOnPhp::refusedSubmissionNamesEachFieldAsTyped()
{
    const QString page = placePage(site, u"escapes"_s);
    QList<std::pair<QString, QString>> post = acceptedEscapes;
    for (auto &[name, value] : post) {
        if (name == u"Q"_s)
            value.clear();
        else if (name == u"CB"_s)
            value = u"a"_s;
        else if (name == u"NUM"_s)
            value = u"3.6"_s;
        else if (name == u"PW_B"_s)
            value = u"other"_s;
    }
    const Response response = runPage(phpCgi, page, post);
    verifyRanCleanly(response);
    const QString &out = response.output;
    QVERIFY2(out.contains(u"<b class=error><br />\n Field Question?> end incorrect.<br />\n "
                          u"Field Choice \"$\\ incorrect.<br />\n Field Num incorrect.<br />\n "
                          u"Field Heslo  incorrect.</b>"_s),
             qPrintable(out));
    QVERIFY(out.contains(u"name=Submit_form"_s)); // the form is shown again
}

// A required text whose default is the word yes: compared as a text, not read as a constant
// (a fatal error on PHP 8).
void TestPageOnPhp::wordDefaultIsComparedAsText()
{
    const QString page = placePage(site, u"required"_s);
    QList<std::pair<QString, QString>> post = {
        {u"NAME"_s, u"Jan"_s},
        {u"AGE"_s, u"30"_s},
        {u"PRICE"_s, u"1.5"_s},
        {u"WEB"_s, u"http://a.b"_s},
        {u"EMAIL"_s, u"a@b.cz"_s},
        {u"PHONE"_s, u"123"_s},
        {u"AGREE"_s, u"1"_s},
        {u"CONFIRM"_s, u"no"_s},
        {u"IP"_s, u"1.2.3.4"_s},
        {u"PASSWORD_A"_s, u"pw"_s},
        {u"PASSWORD_B"_s, u"pw"_s},
        {u"NOTE"_s, u"n"_s},
        {u"NEWS"_s, u"1"_s},
        {u"TERMS"_s, u"true"_s},
        {u"GENDER"_s, u"M"_s},
        {u"SINGLE"_s, u"true"_s},
        {u"Submit_form"_s, u"Submit"_s},
    };
    Response response = runPage(phpCgi, page, post);
    verifyRanCleanly(response);
    QVERIFY2(response.output.contains(u"<b class=error><br />\n Field Confirm incorrect.</b>"_s),
             qPrintable(response.output));

    post[7].second = u"yes"_s;
    response = runPage(phpCgi, page, post);
    verifyRanCleanly(response);
    QVERIFY2(!response.output.contains(u"incorrect."_s), qPrintable(response.output));
    QVERIFY(response.output.contains(u"\n**<br>"_s));
}

// After a failed submission the form comes back as the visitor left it, on the real
// companion script: a text refilled exactly as typed (no backslashes from addslashes, also
// after a second failed round), and a default that the visitor removed stays removed.
void TestPageOnPhp::failedSubmissionKeepsWhatTheVisitorLeft_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");      // what the visitor leaves in the field
    QTest::addColumn<QString>("refill");     // the input's markup after the failed round
    QTest::addColumn<QString>("firstVisit"); // and on the first visit
    QTest::newRow("O'Brien in a text") << u"SURNAME"_s << u"O'Brien"_s
                                       << u"<input value=\"O&#039;Brien\" name=SURNAME type=Text>"_s
                                       << u"<input value=\"\" name=SURNAME type=Text>"_s;
    QTest::newRow("quotes and backslashes in a text area")
        << u"NOTE"_s << uR"(C:\dir\ "x" 'y' \0)"_s
        << uR"(name=NOTE>C:\dir\ &quot;x&quot; &#039;y&#039; \0</textarea>)"_s
        << u"name=NOTE></textarea>"_s;
    QTest::newRow("unticked box with a default")
        << u"NEWS"_s << QString() << u"<input   value=\"1\" name=NEWS type=Checkbox>"_s
        << uR"(<input  checked   value="1" name=NEWS type=Checkbox>)"_s;
    QTest::newRow("cleared text with a default")
        << u"CITY"_s << QString() << u"<input value=\"\" name=CITY type=Text>"_s
        << u"<input value=\"Prague\" name=CITY type=Text>"_s;
    QTest::newRow("default replaced by the visitor")
        << u"CITY"_s << u"Brno"_s << u"<input value=\"Brno\" name=CITY type=Text>"_s
        << u"<input value=\"Prague\" name=CITY type=Text>"_s;
}

void TestPageOnPhp::failedSubmissionKeepsWhatTheVisitorLeft()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, refill);
    QFETCH(QString, firstVisit);
    QTemporaryDir realSite;
    QVERIFY(realSite.isValid());
    QVERIFY(QFile::copy(TARVEL_BIN_DIR "/function.php"_L1, realSite.filePath(u"function.php"_s)));
    const ElementList elements = {
        tarvel::test::makeElement(u"NAME"_s, u"Name"_s, 0, 0, {}, true), // left empty: fails
        tarvel::test::makeElement(u"SURNAME"_s, u"Surname"_s, 0, 0),
        tarvel::test::makeElement(u"NOTE"_s, u"Note"_s, 2, 0, {}, true),
        tarvel::test::makeElement(u"NEWS"_s, u"Send me the newsletter"_s, 3, 6, u"1"_s),
        tarvel::test::makeElement(u"CITY"_s, u"City"_s, 0, 0, u"Prague"_s),
    };
    const QString page = realSite.filePath(u"page.php"_s);
    QVERIFY(writeFileBytes(page, generatePage(Form{u"Contact"_s, elements, {}}).text));
    const auto verifyClean = [](const Response &response) {
        verifyRanCleanly(response);
        for (const QString &diagnostic : {u"Warning"_s, u"Notice"_s, u"Deprecated"_s})
            QVERIFY2(!response.output.contains(diagnostic), qPrintable(response.output));
    };

    const Response visit = runPage(phpCgi, page, {});
    verifyClean(visit);
    QVERIFY2(visit.output.contains(firstVisit), qPrintable(visit.output));

    // Two failed rounds: the second sends back what the first refilled.
    QList<std::pair<QString, QString>> post = {{u"NAME"_s, QString()},
                                               {u"Submit_form"_s, u"Submit"_s}};
    if (!typed.isNull())
        post.append({field, typed});
    for (int round = 1; round <= 2; ++round) {
        const Response response = runPage(phpCgi, page, post);
        verifyClean(response);
        QVERIFY2(response.output.contains(u"Field Name incorrect."_s), qPrintable(response.output));
        QVERIFY2(response.output.contains(refill),
                 qPrintable(u"round %1: %2"_s.arg(round).arg(response.output)));
    }
}

QTEST_GUILESS_MAIN(TestPageOnPhp)
