// Drives the built tarvel-gen program in temporary folders.

#include "document/formfile.h"
#include "generator/generator.h"
#include "generator/run.h"
#include "testfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvel;
using tarvel::test::readFileBytes;
using tarvel::test::writeFileBytes;

namespace {

// Both paths are built into the test as string literals, so the build must define the two macros.
// The folder in binDir must hold the tarvel-gen program and function.php, which generates() reads
// there as the expected companion.
const QString binDir = QStringLiteral(TARVEL_BIN_DIR);
const QString testData = QStringLiteral(TARVEL_TEST_DATA);

// What one run left behind. The defaults describe a run that did not finish, and exitCode means
// something only once clean() holds, so the tests check clean() before they compare the status.
struct Run
{
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    // Ended by itself, and no sanitizer found anything.
    bool clean() const
    {
        // This says nothing about the exit status. Standard error is searched because a sanitizer
        // can print a "runtime error" line and let the program go on to end normally.
        return finished && !err.contains("Sanitizer") && !err.contains("runtime error");
    }
};

// Blocks until the program ends or a minute has passed. It makes no test checks of its own: a
// failed QVERIFY returns only from the function it stands in, so the outcome goes back to the test
// slot, which can then stop.
Run runProgram(const QString &program, const QStringList &arguments, const QString &workDir)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workDir);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A sanitizer's finding must not pass for one of the program's own exit statuses.
    for (const QString &name : {u"ASAN_OPTIONS"_s, u"UBSAN_OPTIONS"_s}) {
        // Options already set in the environment are kept. The new one goes last, where it
        // overrides an earlier exitcode: "detect_leaks=0" becomes "detect_leaks=0:exitcode=99".
        // The tests here expect statuses from 0 to 3, so 99 cannot be mistaken for one of them.
        const QString options = environment.value(name);
        environment.insert(name,
                           options.isEmpty() ? u"exitcode=99"_s : options + u":exitcode=99"_s);
    }
    process.setProcessEnvironment(environment);
    process.start();
    Run run;
    // A program that could not start, one that outlived the 60 seconds and one that crashed all
    // end up as not finished.
    run.finished = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
    // This matters for the timeout, where the program is still running. The exit code read below
    // then has no meaning.
    if (!run.finished)
        process.kill();
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The working folder is the test's temporary folder, so relative names such as "form.json" and
// "out/page.php" lead into it.
Run runGen(const QStringList &arguments, const QString &workDir)
{
    return runProgram(binDir + u"/tarvel-gen"_s, arguments, workDir);
}

// Hidden entries are listed too, so a temporary dot file left behind would fail the checks that
// nothing was written. Subfolders are named but not entered. The order by name lets callers
// compare with a sorted list.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

// A complete text element with the five keys the tests start from. Optional keys such as
// "defaultValue" are left out, and callers insert over a single key to make one fault.
QJsonObject element(const QString &caption, const QString &tagName)
{
    return {{u"caption"_s, caption},
            {u"tagName"_s, tagName},
            {u"kind"_s, 0},
            {u"dataType"_s, 0},
            {u"required"_s, 1}};
}

QByteArray form(const QJsonArray &elements, const QString &formName = u"Contact"_s)
{
    return QJsonDocument(QJsonObject{{u"formName"_s, formName}, {u"elements"_s, elements}})
        .toJson();
}

// Builds the one-element form, parses it back and sets one top-level key. A new key such as
// "title" is added beside the good ones, so it is the form's one problem.
QByteArray formWith(const QString &key, const QJsonValue &value)
{
    QJsonObject top = QJsonDocument::fromJson(form({element(u"Name"_s, u"NAME"_s)})).object();
    top.insert(key, value);
    return QJsonDocument(top).toJson();
}

// Replaces a key the element has or adds one it lacks. The form holds this element alone, so the
// messages in the rows that use it say "element 1".
QByteArray formWithElementField(const QString &key, const QJsonValue &value)
{
    QJsonObject e = element(u"Name"_s, u"NAME"_s);
    e.insert(key, value);
    return form({e});
}

} // namespace

// Qt Test calls each slot once for every row of the slot with the same name and "_data". Each call
// makes its own temporary folder, so rows share no files and can run in any order. The statuses
// checked are 0 for success, 1 for an incomplete form or a page that cannot be created, 2 for
// arguments or a form file that cannot be used, and 3 for a page written without its function.php.
class TestTarvelGen : public QObject
{
    Q_OBJECT

private slots:
    // Every refusal: its message, its exit status, and nothing written.
    void errors_data()
    {
        QTest::addColumn<QByteArray>("formFile"); // written as form.json unless null
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The folder "out" does not exist beforehand. If a refused run had already created it, the
        // listing in errors() would show it.
        const QStringList usual{u"form.json"_s, u"out/page.php"_s};
        const QByteArray fine = form({element(u"Name"_s, u"NAME"_s)});

        // In the second line the two spaces, the quoted key, the colon and a space take 14
        // columns, so the x stands at 15. The expected text stops after the position and leaves
        // the parser's wording open.
        QTest::newRow("malformed JSON") << "{\n  \"formName\": x\n}"_ba << usual << 2
                                        << u"tarvel-gen: form.json: line 2, column 15: "_s;
        QTest::newRow("invalid UTF-8")
            << "{\"formName\": \"\xFF\"}"_ba << usual << 2
            << u"tarvel-gen: form.json: line 1, column 15: the text is not valid UTF-8"_s;
        QTest::newRow("wrong type")
            << formWithElementField(u"kind"_s, u"1"_s) << usual << 2
            << u"tarvel-gen: form.json: element 1: \"kind\" must be a whole number from 0 to 255"_s;
        QTest::newRow("unknown key") << formWith(u"title"_s, u"x"_s) << usual << 2
                                     << u"tarvel-gen: form.json: unknown key \"title\""_s;
        QTest::newRow("line break")
            << formWithElementField(u"caption"_s, u"Your\nname"_s) << usual << 2
            << u"tarvel-gen: form.json: element 1: \"caption\" must be a single line"_s;
        // A null byte array means that errors() writes no form.json, so the folder must still be
        // empty after the run.
        QTest::newRow("missing form file")
            << QByteArray() << QStringList{u"missing.json"_s, u"page.php"_s} << 2
            << u"tarvel-gen: Cannot read file \"missing.json\". No such file or directory"_s;
        QTest::newRow("form file is a folder")
            << QByteArray() << QStringList{u"."_s, u"page.php"_s} << 2
            << u"tarvel-gen: Cannot read file \".\". Is a directory"_s;
        QTest::newRow("endless form file")
            << QByteArray() << QStringList{u"/dev/zero"_s, u"page.php"_s} << 2
            << u"tarvel-gen: Cannot read file \"/dev/zero\". It is larger than the form file "
               u"limit of 64 MiB."_s;

        const QString notFilled =
            u"tarvel-gen: form.json: Form name or form elements are not filled out !"_s;
        // From here the form file can be read but the form is not complete, which ends with 1
        // where an unreadable file ends with 2.
        QTest::newRow("no elements") << form({}) << usual << 1 << notFilled;
        QTest::newRow("empty form name")
            << form({element(u"Name"_s, u"NAME"_s)}, u""_s) << usual << 1 << notFilled;
        // The name "--" is not empty in the file, but nothing of it is left once tag names are
        // normalised, so it counts as not filled out.
        QTest::newRow("element 3 has no tag name")
            << form({element(u"A"_s, u"A"_s), element(u"B"_s, u"B"_s), element(u"C"_s, u"--"_s)})
            << usual << 1
            << u"tarvel-gen: form.json: element 3: Form tag name is not filled out !"_s;
        QTest::newRow("every line of the check")
            << form({element(u"A"_s, u"A"_s), element(u""_s, u""_s)}) << usual << 1
            << u"tarvel-gen: form.json: element 2: Name of form imput box is not complete !\n"
               u"tarvel-gen: form.json: element 2: Form tag name is not filled out !\n"_s;

        // The page is the form file under another spelling, so comparing the two arguments as
        // plain text would not catch it.
        QTest::newRow("page over the form file")
            << fine << QStringList{u"form.json"_s, u"./form.json"_s} << 2
            << u"would overwrite the form file"_s;
        QTest::newRow("empty form file name") << fine << QStringList{u""_s, u"page.php"_s} << 2
                                              << u"tarvel-gen: the form file's name is empty"_s;
        QTest::newRow("empty page name") << fine << QStringList{u"form.json"_s, u""_s} << 2
                                         << u"tarvel-gen: the page \"\" must name a file"_s;
        QTest::newRow("page name ends with a slash")
            << fine << QStringList{u"form.json"_s, u"out/"_s} << 2
            << u"tarvel-gen: the page \"out/\" must name a file"_s;
        QTest::newRow("no arguments")
            << fine << QStringList() << 2 << u"tarvel-gen: expected a form file and a page file"_s;
        QTest::newRow("one argument") << fine << QStringList{u"form.json"_s} << 2
                                      << u"tarvel-gen: expected a form file and a page file"_s;
        QTest::newRow("three arguments")
            << fine << QStringList{u"form.json"_s, u"a.php"_s, u"b.php"_s} << 2
            << u"tarvel-gen: expected a form file and a page file"_s;
        QTest::newRow("--serve with a page")
            << fine << QStringList{u"--serve"_s, u"form.json"_s, u"page.php"_s} << 2
            << u"tarvel-gen: --serve expects one form file, got 2 argument(s)"_s;
        // The form is checked before serving starts. A program that served it anyway would run
        // into the 60 seconds of runProgram() and fail clean().
        QTest::newRow("--serve of a form without elements")
            << form({}) << QStringList{u"--serve"_s, u"form.json"_s} << 1 << notFilled;
        QTest::newRow("unknown option")
            << fine << QStringList{u"--frobnicate"_s, u"form.json"_s, u"page.php"_s} << 2
            << u"tarvel-gen: Unknown option 'frobnicate'."_s;
    }

    void errors()
    {
        QFETCH(QByteArray, formFile);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // isNull() and not isEmpty(): a null array stands for "no form file", while an empty one
        // would be written as an empty file.
        if (!formFile.isNull())
            QVERIFY(writeFileBytes(dir.filePath(u"form.json"_s), formFile));

        const Run run = runGen(arguments, dir.path());
        QVERIFY2(run.clean(), run.err.constData());
        QCOMPARE(run.exitCode, status);
        QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
        // On success the page's path is printed here, so a refused run must leave standard output
        // empty.
        QCOMPARE(run.out, QByteArray());
        // Nothing written: no page, no function.php, no folder, the form file as it was.
        QCOMPARE(entriesOf(dir.path()),
                 formFile.isNull() ? QStringList() : QStringList{u"form.json"_s});
        if (!formFile.isNull())
            QCOMPARE(readFileBytes(dir.filePath(u"form.json"_s)), formFile);
    }

    // A form file is read with a limit, whatever it is: a device that never ends and a huge
    // file are refused at once, and a pipe reads like a file.
    void readsWithALimit_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString tooLarge = u"It is larger than the form file limit of 64 MiB."_s;
        QTest::newRow("/dev/zero")
            << u"/dev/zero"_s << 2 << u"tarvel-gen: Cannot read file \"/dev/zero\". "_s + tooLarge;
        QTest::newRow("2 GB sparse file")
            << u"sparse.json"_s << 2
            << u"tarvel-gen: Cannot read file \"sparse.json\". "_s + tooLarge;
        QTest::newRow("pipe from process substitution") << u"<(cat form.json)"_s << 0 << QString();
    }

    // The source goes unquoted into the bash command so that bash expands <(...), while the
    // program's path arrives as $0 and stays in quotes, so spaces in it do no harm. With exec the
    // program takes the place of the shell, and the status seen is its own.
    void readsWithALimit()
    {
        QFETCH(QString, source);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(
            writeFileBytes(dir.filePath(u"form.json"_s), form({element(u"Name"_s, u"NAME"_s)})));
        QFile sparse(dir.filePath(u"sparse.json"_s));
        // Resizing gives the file its length of 2,000,000,000 bytes without writing them, far past
        // the limit of 64 MiB. It is made for each row, though one row reads it.
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(2LL * 1000 * 1000 * 1000));
        sparse.close();

        QElapsedTimer clock;
        clock.start();
        // Through bash, which makes <(...) a /dev/fd path to a pipe.
        const Run run = runProgram(
            u"bash"_s,
            {u"-c"_s, u"exec \"$0\" "_s + source + u" page.php"_s, binDir + u"/tarvel-gen"_s},
            dir.path());
        QVERIFY2(run.clean(), run.err.constData());
        // Ten seconds is well below the minute runProgram() allows, so a run that reads far past
        // the limit before refusing fails here even if it ends by itself.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(run.exitCode, status);
        if (status == 0) {
            QVERIFY(readFileBytes(dir.filePath(u"page.php"_s)).startsWith("<?php"));
            QVERIFY(QFileInfo::exists(dir.filePath(u"function.php"_s)));
        } else {
            // The whole of standard error is compared, so the refusal must be this one line and
            // nothing else.
            QCOMPARE(QString::fromUtf8(run.err), message + u'\n');
            QVERIFY(!QFileInfo::exists(dir.filePath(u"page.php"_s)));
        }
    }

    void writeFails_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("the page is a folder") << u"page.php"_s;
        // form.json exists as a file, so no folder of that name can be made to hold the page.
        QTest::newRow("a file where the folder should be") << u"form.json/page.php"_s;
    }

    void writeFails()
    {
        QFETCH(QString, page);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray formFile = form({element(u"Name"_s, u"NAME"_s)});
        QVERIFY(writeFileBytes(dir.filePath(u"form.json"_s), formFile));
        // The folder is made for both rows. In the first it stands where the page should go, and
        // in both it must still be a folder at the end.
        QVERIFY(QDir(dir.path()).mkdir(u"page.php"_s));

        const Run run = runGen({u"form.json"_s, page}, dir.path());
        QVERIFY2(run.clean(), run.err.constData());
        QCOMPARE(run.exitCode, 1);
        // The argument is relative, but the message must give the full path. The system's reason
        // follows it and is left unchecked.
        const QString expected =
            u"tarvel-gen: Cannot create file \"%1\". "_s.arg(dir.filePath(page));
        QVERIFY2(run.err.startsWith(expected.toUtf8()), run.err.constData());
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(readFileBytes(dir.filePath(u"form.json"_s)), formFile);
        QVERIFY(QFileInfo(dir.filePath(u"page.php"_s)).isDir());
    }

    void generates_data()
    {
        QTest::addColumn<QString>("formFile");
        QTest::addColumn<QString>("page"); // relative to the working folder
        QTest::addColumn<QByteArray>("note");
        QTest::newRow("the example contact form")
            << testData + u"/../../examples/contact.json"_s << u"contact.php"_s << QByteArray();
        QTest::newRow("every kind, into new folders")
            << testData + u"/cli/every-kind.json"_s << u"out/deeper/page.php"_s
            << "tarvel-gen: note: no alert mode was selected; the page shows its messages as "
               "HTML text\n"_ba;
    }

    // The expected page comes from calling generatePage() on the same form file, so this compares
    // the program with the library. It does not judge the page's content.
    void generates()
    {
        QFETCH(QString, formFile);
        QFETCH(QString, page);
        QFETCH(QByteArray, note);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const FormFileReading reading = readFormFileAt(formFile);
        QCOMPARE(reading.errors, QStringList());
        const Form &f = reading.form;
        const QByteArray expectedPage = generatePage(Form{f.formName, f.elements, f.settings}).text;
        const QByteArray companion = readFileBytes(binDir + u"/function.php"_s);
        // An empty companion would make the comparison below prove little.
        QVERIFY(!companion.isEmpty());
        const QString pagePath = dir.filePath(page);
        const QString pageFolder = QFileInfo(pagePath).absolutePath();

        // The second run writes over the first run's files.
        for (int round = 1; round <= 2; ++round) {
            const Run run = runGen({formFile, page}, dir.path());
            QVERIFY2(run.clean(), run.err.constData());
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.out, pagePath.toUtf8() + '\n');
            QCOMPARE(run.err, note);
            QCOMPARE(readFileBytes(pagePath), expectedPage);
            QCOMPARE(readFileBytes(QDir(pageFolder).filePath(u"function.php"_s)), companion);
            QStringList expectedEntries{u"function.php"_s, QFileInfo(pagePath).fileName()};
            // The modern style puts a third file beside the page. The list is sorted afterwards
            // because entriesOf() returns names in order.
            if (f.settings.pageStyle == modernPageStyle) // and the author's own code, once
                expectedEntries.append(QFileInfo(besidePage(pagePath, u".custom.php")).fileName());
            expectedEntries.sort();
            QCOMPARE(entriesOf(pageFolder), expectedEntries);
        }
    }

    // A copy of the program in a folder of its own finds function.php only in the installed
    // layout, ../share/tarvel/; without it the page is written and the run ends with 3.
    void companionBesideTheProgram_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("nowhere") << false;
        QTest::newRow("in ../share/tarvel") << true;
    }

    void companionBesideTheProgram()
    {
        QFETCH(bool, installed);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(u"bin"_s));
        const QString program = dir.filePath(u"bin/tarvel-gen"_s);
        QVERIFY(QFile::copy(binDir + u"/tarvel-gen"_s, program));
        // This text differs from the real companion, so finding it beside the page proves that the
        // installed copy was the one used.
        const QByteArray companion = "<?php // the installed companion\n"_ba;
        if (installed) {
            QVERIFY(QDir(dir.path()).mkpath(u"share/tarvel"_s));
            QVERIFY(writeFileBytes(dir.filePath(u"share/tarvel/function.php"_s), companion));
        }
        const QString formFile = testData + u"/cli/every-kind.json"_s;
        const Form f = readFormFileAt(formFile).form;

        const Run run = runProgram(program, {formFile, u"site/page.php"_s}, dir.path());
        QVERIFY2(run.clean(), run.err.constData());
        const QString pagePath = dir.filePath(u"site/page.php"_s);
        QCOMPARE(run.out, pagePath.toUtf8() + '\n');
        // Checked for both rows: the page must be complete even when the run ends with 3.
        QCOMPARE(readFileBytes(pagePath),
                 generatePage(Form{f.formName, f.elements, f.settings}).text);
        const QString placed = dir.filePath(u"site/function.php"_s);
        if (installed) {
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(readFileBytes(placed), companion);
        } else {
            QCOMPARE(run.exitCode, 3);
            // The line break at the front asks for an earlier line on standard error. This form
            // selects no alert mode, so the note about that comes first.
            QVERIFY2(run.err.contains("\ntarvel-gen: function.php is not beside the page"),
                     run.err.constData());
            QVERIFY(!QFileInfo::exists(placed));
        }
    }

    void helpAndVersion_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("output"); // the start of standard output
        QTest::newRow("--help") << u"--help"_s << "Usage: "_ba;
        QTest::newRow("-h") << u"-h"_s << "Usage: "_ba;
        // The adjacent literals join into one before the suffix applies, so TARVEL_VERSION must be
        // a macro holding a string literal.
        QTest::newRow("--version") << u"--version"_s << "tarvel-gen " TARVEL_VERSION "\n"_ba;
        QTest::newRow("-v") << u"-v"_s << "tarvel-gen " TARVEL_VERSION "\n"_ba;
    }

    void helpAndVersion()
    {
        QFETCH(QString, option);
        QFETCH(QByteArray, output);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const Run run = runGen({option}, dir.path());
        QVERIFY2(run.clean(), run.err.constData());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith(output), run.out.constData());
        // An h occurs in "--help" and "-h" but not in "--version" or "-v", so this picks the two
        // help rows.
        if (option.contains(u'h'))
            QVERIFY(run.out.contains("FORM.json") && run.out.contains("PAGE.php") &&
                    run.out.contains("--serve") && run.out.contains("4 (--serve)"));
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(entriesOf(dir.path()), QStringList());
    }
};

// Runs the slots without a graphical application, so no display is needed. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTarvelGen)
#include "tst_tarvelgen.moc"
