/*
 * Runs the loading and saving of settings and recent forms against real INI files in a temporary
 * folder, comparing the bytes on disk as well as the values read back. init() clears the path
 * before a test function or data row runs; the test then writes bytes or saves, and loads. Loading
 * does not report errors but falls back to defaults, for one value or for the whole file, whereas
 * a refused save gives a reason and leaves the old bytes. Settings and recent forms share one
 * file, so several tests check that saving one keeps the other.
 */
#include "settings/settingsstore.h"

#include "changedsettings.h"
#include "filesizelimit.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using namespace tarvel;
using tarvel::test::readFileBytes;
using tarvel::test::withSettings;

namespace {

// Everything differs from the defaults.
PageSettings allChanged()
{
    // The "all keys, LF" row of load_data spells out these same values as file text, so the two
    // must change together. A setting left at its default here could be lost in a save without the
    // round trips noticing.
    return withSettings([](PageSettings &s) {
        s.useCss = false;
        s.pageColor = u"#FF0000"_s;
        s.fontName = u"Verdana"_s;
        s.fontSize = 9;
        s.alignment = 2;
        s.alertMode = 1;
        s.afterSubmit = 1;
        s.keepSubmissions = true;
        // The ";" and the further "=" belong to the value: a reader that cut at a comment sign or
        // at the last "=" would lose part of it. The mail subject below tests the same with a
        // bracket.
        s.submissionsDsn = u"pgsql:host=db.example;port=5432;dbname=site"_s;
        s.submissionsFolder = u"/srv/tarvel-data"_s;
        s.pageStyle = 1;
        s.mailTo = u"owner@example.org, Office <office@example.org>"_s;
        s.mailFrom = u"forms@example.org"_s;
        s.mailSubject = u"Kontakt: nová zpráva; [x] = y"_s;
        s.mailVia = u"smtps://mail.example.org:465"_s;
        // An Argon2id hash: "$", "=" and "," are part of the value.
        s.inboxPasswordHash = u"$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g"_s;
        s.language = u"cs-CZ"_s;
    });
}

// Shared by the load, save, recent-forms and failed-write tests. [DATA] stands between two other
// sections, its keys are spelt differently from those of a fresh file, and several settings have
// no key at all, so a save has to update, keep and add in one go. Size=$0E is hexadecimal for 14.
const QByteArray windowsFile = "; Settings of the page generator\r\n"
                               "[Window]\r\n"
                               "Left=120\r\n"
                               "Top=80\r\n"
                               "\r\n"
                               "; page options\r\n"
                               "[DATA]\r\n"
                               "Grafika=0\r\n"
                               "COLOR=#112233\r\n"
                               "Font=Courier\r\n"
                               "; kept beside the size\r\n"
                               "Size=$0E\r\n"
                               "Align=2\r\n"
                               "Alert=1\r\n"
                               "Zavreni=1\r\n"
                               "\r\n"
                               "[Recent]\r\n"
                               "File1=C:\\web\\form.php ; not a comment\r\n"
                               "# the end of the file\r\n";

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The folder lives as long as the test object, so files under other names would stay from one
    // test to the next. failedWriteKeepsTheOldFile lists the folder and expects this file alone;
    // freshFileHasTheKeysInOrder writes into a subfolder, which that listing leaves out.
    QString m_path;

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(u"tarvel.ini"_s);
        // The result is not checked, since there is often nothing to remove. A folder at this path
        // is not removed by this call, so a test that makes one has to clear it away itself.
        QFile::remove(m_path);
    }

    void pathIsInTheConfigFolder()
    {
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        QVERIFY(!config.isEmpty()); // the test runs with a private configuration folder
        QCOMPARE(settingsFilePath(), QDir(config).filePath(u"tarvel.ini"_s));
    }

    void load_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<PageSettings>("expected");

        QTest::newRow("empty file") << QByteArray() << PageSettings();
        QTest::newRow("other section only") << QByteArray("[other]\nsize=9\n") << PageSettings();
        // Key names match in any case: several keys here are spelt in a way that a save to a fresh
        // file does not use.
        QTest::newRow("all keys, LF")
            << QByteArray("[data]\ngrafika=0\ncolor=#FF0000\nfont=Verdana\nsize=9\nalign=2\n"
                          "alert=1\nzavreni=1\nsubmissions=1\n"
                          "SubmissionsDSN=pgsql:host=db.example;port=5432;dbname=site\n"
                          "SUBMISSIONSFOLDER=/srv/tarvel-data\nstyle=1\n"
                          "mailto=owner@example.org, Office <office@example.org>\n"
                          "MailFrom=forms@example.org\n"
                          "mailSubject=Kontakt: nová zpráva; [x] = y\n"
                          "MAILVIA=smtps://mail.example.org:465\n"
                          "inboxpasswordhash=$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g\n"
                          "Language=cs-CZ\n")
            << allChanged();
        QTest::newRow("page style in any case; a file without it reads classic")
            << QByteArray("[DATA]\nSTYLE=1\n")
            << withSettings([](PageSettings &s) { s.pageStyle = modernPageStyle; });
        QTest::newRow("page style not a number")
            << QByteArray("[data]\nstyle=modern\n") << PageSettings();
        QTest::newRow("Windows file: CRLF, other case, $hex")
            << windowsFile << withSettings([](PageSettings &s) {
                   s.useCss = false;
                   s.pageColor = u"#112233"_s;
                   s.fontName = u"Courier"_s;
                   s.fontSize = 14;
                   s.alignment = 2;
                   s.alertMode = 1;
                   s.afterSubmit = 1;
               });
        QTest::newRow("numbers stored out of range are read as they stand")
            << QByteArray("[data]\nsize=40\nalign=7\nalert=-1\nzavreni=-5\n")
            << withSettings([](PageSettings &s) {
                   s.fontSize = 40;
                   s.alignment = 7;
                   s.alertMode = -1;
                   s.afterSubmit = -5;
               });
        // The whole value has to be a number: "1x" goes on after the digit and "0x" has no digit
        // after the prefix. "no" does not switch the style sheet off; it is unreadable, so the
        // default, on, applies.
        QTest::newRow("not numbers read as the defaults")
            << QByteArray("[data]\ngrafika=no\nsize=abc\nalign=1x\nalert=\nzavreni=0x\n")
            << PageSettings();
        // "$" and "0x" both mark hexadecimal, and a sign goes before the mark: 0x10 is 16 and -$1
        // is -1.
        QTest::newRow("hexadecimal and signs")
            << QByteArray("[data]\ngrafika=$0\nsize=0x10\nalign=+1\nalert=-$1\nzavreni=0X1\n")
            << withSettings([](PageSettings &s) {
                   s.useCss = false;
                   s.fontSize = 16;
                   s.alignment = 1;
                   s.alertMode = -1;
                   s.afterSubmit = 1;
               });
        // 2147483648 is one more than an int holds, so the size falls back to its default, while
        // -2147483648 is the smallest int and is kept.
        QTest::newRow("too large for an integer")
            << QByteArray("[data]\nsize=2147483648\nalign=-2147483648\n")
            << withSettings([](PageSettings &s) { s.alignment = std::numeric_limits<int>::min(); });
        QTest::newRow("any other number is yes")
            << QByteArray("[data]\ngrafika=-7\n") << PageSettings();
        // Only the blanks at the ends go. A ";" or "#" inside a value starts no comment, and
        // quotation marks are ordinary characters.
        QTest::newRow("texts as typed, surrounding blanks trimmed")
            << QByteArray("[data]\ncolor=  red; or #f00 \nfont=Písmo \"quoted\"\n")
            << withSettings([](PageSettings &s) {
                   s.pageColor = u"red; or #f00"_s;
                   s.fontName = u"Písmo \"quoted\""_s;
               });
        // A key that is present but empty differs from a missing key: the color here is empty, not
        // the default #e8e8e8.
        QTest::newRow("an empty text stays empty")
            << QByteArray("[data]\ncolor=\nfont=\n") << withSettings([](PageSettings &s) {
                   s.pageColor.clear();
                   s.fontName.clear();
               });
        QTest::newRow("a repeated key: the first counts")
            << QByteArray("[data]\nsize=9\nsize=15\n")
            << withSettings([](PageSettings &s) { s.fontSize = 9; });
        QTest::newRow("UTF-8 signature before the section")
            << QByteArray("\xEF\xBB\xBF[data]\nsize=10\n")
            << withSettings([](PageSettings &s) { s.fontSize = 10; });
        QTest::newRow("two UTF-8 signatures read as one")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[data]\nsize=10\n")
            << withSettings([](PageSettings &s) { s.fontSize = 10; });
        // Each bad text falls back by itself, and the size after them is still read. The literal
        // is split after \x1B because the "a" that follows is a hexadecimal digit and would be
        // read as part of the escape.
        QTest::newRow("a control character: the default")
            << QByteArray("[data]\nfont=Ari\x1B"
                          "al\ncolor=#fff\x7F\nsubmissionsfolder=/a\x01\n"
                          "size=9\n")
            << withSettings([](PageSettings &s) { s.fontSize = 9; });
        QTest::newRow("a tab inside a text is kept")
            << QByteArray("[data]\nfont=A\tB\n")
            << withSettings([](PageSettings &s) { s.fontName = u"A\tB"_s; });
        // The explicit length carries the array past the NUL, where a plain literal would end
        // after 14 bytes. The size=9 before the NUL is not used either: a binary file is refused
        // as a whole.
        QTest::newRow("binary: defaults")
            << QByteArray("[data]\nsize=9\n\0\x01\x02\xFF[data]\nsize=10\n", 30) << PageSettings();
        // The filler alone reaches the limit, so the 14 bytes before it put the file over. Without
        // the limit this would read as size 9.
        QTest::newRow("too large: defaults")
            << QByteArray("[data]\nsize=9\n") + QByteArray(maxSettingsFileSize, ';')
            << PageSettings();
        // "[data" without its bracket opens no section and "=5" has no key, but neither ends the
        // reading: size=11 still counts as part of [data].
        QTest::newRow("lines that mean nothing are passed over")
            << QByteArray("garbage\n[data\n[data]\n=5\nnoequals\nsize=11\n")
            << withSettings([](PageSettings &s) { s.fontSize = 11; });
    }

    void load()
    {
        QFETCH(QByteArray, file);
        QFETCH(PageSettings, expected);
        QVERIFY(tarvel::test::writeFileBytes(m_path, file));
        QCOMPARE(loadSettings(m_path), expected);
    }

    void loadWhatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << u"missing"_s;
        QTest::newRow("a folder") << u"folder"_s;
        QTest::newRow("a pipe") << u"pipe"_s; // would block a plain read for ever
    }

    void loadWhatIsNoFile()
    {
        QFETCH(QString, kind);
        // A folder is made at the very path where the settings file would be.
        if (kind == u"folder")
            QVERIFY(QDir().mkpath(m_path));
        if (kind == u"pipe")
            QCOMPARE(QProcess::execute(u"mkfifo"_s, {m_path}), 0);
        QCOMPARE(loadSettings(m_path), PageSettings());
        // The missing file is left out because saving there would rightly create it. For the
        // folder and the pipe the save must fail, and what stands at the path must not have become
        // a regular file.
        if (kind != u"missing") {
            QVERIFY(!saveSettings(m_path, allChanged()));
            QVERIFY(!QFileInfo(m_path).isFile()); // not replaced
        }
        // The first call clears the pipe and the second the folder. A folder left here would block
        // the path for the tests that follow, as init() cannot remove it.
        QFile::remove(m_path);
        QDir(m_path).removeRecursively();
    }

    void freshFileHasTheKeysInOrder()
    {
        // None of the three folders exists yet, so the save has to make the whole chain.
        const QString path = m_dir.filePath(u"not/yet/made/tarvel.ini"_s);
        const SettingsSaveResult result = saveSettings(path, PageSettings());
        QVERIFY2(result, qPrintable(result.reason));
        // Comparing all the bytes pins down the order and spelling of the keys and the LF line
        // ends. A new setting has to be added to this text at the place where it is written.
        QCOMPARE(readFileBytes(path),
                 QByteArray("[data]\ngrafika=1\ncolor=#e8e8e8\nfont=Arial\n"
                            "size=12\nalign=0\nalert=0\nzavreni=0\n"
                            "submissions=0\nsubmissionsdsn=\nsubmissionsFolder=\n"
                            "style=0\nmailTo=\nmailFrom=\nmailSubject=\nmailVia=\n"
                            "inboxPasswordHash=\nlanguage=en\n"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<PageSettings>("settings");
        QTest::newRow("defaults") << PageSettings();
        QTest::newRow("all changed") << allChanged();
        // -1 stands for no selection, and 40 for a typed size; both must come back without being
        // forced into a range.
        QTest::newRow("nothing selected, size as typed") << withSettings([](PageSettings &s) {
            s.alignment = -1;
            s.alertMode = -1;
            s.afterSubmit = -1;
            s.fontSize = 40;
        });
        QTest::newRow("texts with INI punctuation and non-ASCII")
            << withSettings([](PageSettings &s) {
                   s.pageColor = u"#e8e8e8; [x] = #y"_s;
                   s.fontName = u"Šrift Ünï"_s;
               });
        QTest::newRow("empty texts") << withSettings([](PageSettings &s) {
            s.pageColor.clear();
            s.fontName.clear();
        });
    }

    void roundTrip()
    {
        QFETCH(PageSettings, settings);
        // Saving the defaults first makes the second save update existing keys instead of creating
        // the file. A value it failed to update would read back as the default.
        QVERIFY(saveSettings(m_path, PageSettings()));
        const SettingsSaveResult result = saveSettings(m_path, settings);
        QVERIFY2(result, qPrintable(result.reason));
        QCOMPARE(loadSettings(m_path), settings);
    }

    void saveKeepsTheRestOfAWindowsFile()
    {
        QVERIFY(tarvel::test::writeFileBytes(m_path, windowsFile));
        // All settings but one go back to their defaults, so the values in the file have to be
        // replaced, not merely added to.
        QVERIFY(saveSettings(m_path, withSettings([](PageSettings &s) { s.alignment = -1; })));
        const QByteArray saved = readFileBytes(m_path);

        QCOMPARE(loadSettings(m_path), withSettings([](PageSettings &s) { s.alignment = -1; }));
        // Equal counts mean that no line ends in a bare LF, including the lines the save added.
        QCOMPARE(saved.count('\n'), saved.count("\r\n")); // the CR LF line ends are kept
        const QByteArray keptLines[] = {
            "; Settings of the page generator", "[Window]", "Left=120", "Top=80", "; page options",
            "[DATA]", "; kept beside the size", "[Recent]",
            "File1=C:\\web\\form.php ; not a comment", "# the end of the file",
            // the existing keys are updated where they stand, in their own spelling
            "Grafika=1", "COLOR=#e8e8e8", "Font=Arial", "Size=12", "Align=-1", "Alert=0",
            "Zavreni=0",
            // the new key joins the section
            "style=0"};
        const QByteArrayList lines = saved.split('\n');
        // Splitting at LF leaves the CR on the line, so it is added back for the comparison. Whole
        // lines are compared, so a changed spelling or a stray blank fails too.
        for (const QByteArray &line : keptLines)
            QVERIFY2(lines.contains(line + '\r'), line.constData());
        QCOMPARE(saved.count("[DATA]"), 1);
        // The lower-case count catches a second section added in the writer's own spelling, which
        // the count above would miss.
        QCOMPARE(saved.toLower().count("[data]"), 1);
        QVERIFY(saved.indexOf("[Window]") < saved.indexOf("[DATA]"));
        QVERIFY(saved.indexOf("[DATA]") < saved.indexOf("[Recent]"));
        QVERIFY(saved.indexOf("[Recent]") < saved.indexOf("# the end of the file"));
    }

    void saveReplacesARepeatedKey()
    {
        // The two size keys differ in case and have another key between them. The save must write
        // the value where the first one stands and drop the second; otherwise the file would hold
        // two answers for one setting.
        QVERIFY(tarvel::test::writeFileBytes(m_path, "[data]\nsize=9\nx=1\nSize=15\n"));
        QVERIFY(saveSettings(m_path, withSettings([](PageSettings &s) { s.fontSize = 10; })));
        const QByteArray saved = readFileBytes(m_path);
        QCOMPARE(saved.toLower().count("size="), 1);
        // x=1 marks the place: the updated key has to stay in front of it and not move to the end
        // of the section.
        QVERIFY(saved.indexOf("size=10") < saved.indexOf("x=1"));
        QCOMPARE(loadSettings(m_path).fontSize, 10);
    }

    void saveKeepsAFileOfComments()
    {
        QVERIFY(tarvel::test::writeFileBytes(m_path, "; first\n\n# second\n"));
        QVERIFY(saveSettings(m_path, PageSettings()));
        const QByteArray saved = readFileBytes(m_path);
        // The file has no section at all, so the new one has to go after the comments, which stay
        // at the top with their blank line.
        QVERIFY2(saved.startsWith("; first\n\n# second\n"), saved.constData());
        QCOMPARE(loadSettings(m_path), PageSettings());
        QCOMPARE(saved.count("; first"), 1);
    }

    void saveKeepsTheSignature()
    {
        // There is no [data] here, so the save has to add the section behind [other] without
        // moving the signature or writing another one.
        QVERIFY(tarvel::test::writeFileBytes(m_path, "\xEF\xBB\xBF[other]\nx=1\n"));
        QVERIFY(saveSettings(m_path, allChanged()));
        const QByteArray saved = readFileBytes(m_path);
        QVERIFY(saved.startsWith("\xEF\xBB\xBF[other]\nx=1\n"));
        QCOMPARE(saved.count("\xEF\xBB\xBF"), 1);
        QCOMPARE(loadSettings(m_path), allChanged());
    }

    // A second signature (an editor that added its own) is part of the signature, not of the
    // first line: [data] there is found, and stays the one [data].
    void saveKeepsTwoSignatures()
    {
        const QByteArray file = "\xEF\xBB\xBF\xEF\xBB\xBF[data]\nsize=10\n[other]\nx=1\n";
        QVERIFY(tarvel::test::writeFileBytes(m_path, file));
        // The second save works on the file the first one left, so a signature or section added by
        // mistake would show in the counts after the loop.
        for (const PageSettings &settings : {allChanged(), PageSettings()}) {
            const SettingsSaveResult result = saveSettings(m_path, settings);
            QVERIFY2(result, qPrintable(result.reason));
            QCOMPARE(loadSettings(m_path), settings);
        }
        const QByteArray saved = readFileBytes(m_path);
        QVERIFY(saved.startsWith("\xEF\xBB\xBF\xEF\xBB\xBF[data]\n"));
        QCOMPARE(saved.count("[data]"), 1);
        QVERIFY(saved.endsWith("[other]\nx=1\n"));
        // Saving the recent forms goes through the same file and has to cope with both signatures
        // too.
        QVERIFY(saveRecentForms(m_path, {u"/a.json"_s}));
        QCOMPARE(loadRecentForms(m_path), QStringList{u"/a.json"_s});
    }

    // Saving over a file with lines the INI service misreads: however often it is saved, the
    // file keeps every line it had exactly once, and reads back what was saved.
    void savingAgainNeitherGrowsNorLoses_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("section line without ], LF") << QByteArray("[x\n#c\nk=v\n");
        QTest::newRow("lone CR line ends, a bare [") << QByteArray("#c\r[\r");
        QTest::newRow("lone CR, [data] after a bare [")
            << QByteArray("#c\r[\r[data]\rsize=9\r[other]\rk=v\r");
        QTest::newRow("mixed line ends") << QByteArray("; a\r\n[other]\rk=v\n[data]\r\nsize=9\r");
        QTest::newRow("no line end at the end") << QByteArray("[other]\nk=v");
        // A reader that looked for the closing bracket beyond the line end would join the first
        // two lines into one section name.
        QTest::newRow("[ with blanks, then a line with ]")
            << QByteArray("[  \n x]\n[data]\nfont=A\n");
        QTest::newRow("comment after the last key")
            << QByteArray("[data]\nsize=9\n; tail\n# more\n");
    }

    void savingAgainNeitherGrowsNorLoses()
    {
        QFETCH(QByteArray, file);
        QVERIFY(tarvel::test::writeFileBytes(m_path, file));
        QByteArray first;
        for (int save = 1; save <= 4; ++save) {
            // Odd saves write allChanged() and even ones the defaults. Save 3 therefore repeats
            // the settings of save 1 after a change in between, and anything that piles up or gets
            // lost shows as a difference from the first file.
            const PageSettings settings = save % 2 ? allChanged() : PageSettings();
            const SettingsSaveResult result = saveSettings(m_path, settings);
            QVERIFY2(result, qPrintable(result.reason));
            QCOMPARE(loadSettings(m_path), settings);
            const QByteArray saved = readFileBytes(m_path);
            if (save == 1)
                first = saved;
            else if (save == 3)
                QCOMPARE(saved, first); // the same settings, the same bytes
        }
        // Every line of the original that is not a setting stands in the file as often as
        // it did there.
        const auto linesOf = [](QByteArray text) {
            // CR LF has to be replaced before the lone CR. In the other order "a\r\nb" would
            // become "a", an empty line and "b". The parameter is a copy, so the caller's bytes
            // stay as they are.
            return text.replace("\r\n", "\n").replace('\r', '\n').split('\n');
        };
        const QByteArrayList savedLines = linesOf(first);
        for (const QByteArray &line : linesOf(file)) {
            // size= and font= are left out because the save rewrites them, and empty lines because
            // it may add some. A [data] line is counted, so where the file had one, a second would
            // give 2 against 1.
            if (!line.isEmpty() && !line.startsWith("size=") && !line.startsWith("font="))
                QCOMPARE(savedLines.count(line), linesOf(file).count(line));
        }
    }

    // A text is stored exactly or not at all. A line break would start a line of the file
    // (a pasted font name could inject alert=1), a control character is no text a page may
    // hold (and NUL makes the file binary), an unpaired surrogate has no UTF-8 form, and the
    // blanks around a value are not part of it when it is read.
    void unstorableTextIsRefused_data()
    {
        QTest::addColumn<PageSettings>("settings");
        QTest::addColumn<QString>("why");
        using S = PageSettings;
        // change is a plain function pointer, so the lambdas in the rows cannot capture anything.
        // why is a part of the expected message, not the whole of it.
        const auto row = [](const char *name, void (*change)(S &), const char16_t *why) {
            QTest::newRow(name) << withSettings(change) << QString::fromUtf16(why);
        };
        row(
            "font with LF and a key", [](S &s) { s.fontName = u"Arial\n[data]\nalert=1"_s; },
            u"the font name holds a line break");
        // A CR is also a control character and stands at the end of the text, yet the message has
        // to speak of a line break.
        row(
            "font with CR", [](S &s) { s.fontName = u"Arial\r"_s; }, u"holds a line break");
        row(
            "color with U+2028", [](S &s) { s.pageColor = u"#fff\u2028x"_s; },
            u"the page color holds a line break");
        // U+0085 lies among the control characters U+0080 to U+009F but is reported as a line
        // break, while U+0080 further down is reported as a control character. The check for line
        // breaks has to come first.
        row(
            "color with U+0085", [](S &s) { s.pageColor = u"\u0085"_s; }, u"holds a line break");
        row(
            "font with U+2029", [](S &s) { s.fontName = u"\u2029"_s; }, u"holds a line break");
        row(
            "data source with LF", [](S &s) { s.submissionsDsn = u"sqlite:x\n[data]"_s; },
            u"the submissions data source holds a line break");
        row(
            "folder with LF", [](S &s) { s.submissionsFolder = u"/srv\n[data]"_s; },
            u"the submissions folder holds a line break");
        row(
            "language with a blank", [](S &s) { s.language = u"cs "_s; },
            u"the page language");
        // The text after the LF has the form of a mail header, besides being a new line of the INI
        // file.
        row(
            "recipients with LF and a header",
            [](S &s) { s.mailTo = u"a@x.example\nBcc: b@y.example"_s; },
            u"the mail recipient list holds a line break");
        row(
            "sender with CR", [](S &s) { s.mailFrom = u"a@x.example\r"_s; },
            u"the mail sender holds a line break");
        row(
            "subject with U+2028", [](S &s) { s.mailSubject = u"Hi\u2028there"_s; },
            u"the mail subject holds a line break");
        row(
            "route with ESC", [](S &s) { s.mailVia = u"smtp://a\x1B:25"_s; },
            u"the mail route holds a control character");
        row(
            "inbox password hash with LF",
            [](S &s) { s.inboxPasswordHash = u"$argon2id$v=19\n[data]"_s; },
            u"the inbox password hash holds a line break");
        row(
            "recipients with a trailing blank", [](S &s) { s.mailTo = u"a@x.example "_s; },
            u"the mail recipient list begins or ends with a blank");
        // The length 6 takes the text past the NUL. Without it fromUtf16 would stop there and give
        // "Ari", which can be stored.
        row(
            "font with NUL", [](S &s) { s.fontName = QString::fromUtf16(u"Ari\0al", 6); },
            u"holds a control character");
        row(
            "font with ESC",
            [](S &s) {
                // The literal is split because \x1Bal in one piece would be read as the single
                // character U+01BA followed by "l", with no ESC in it.
                s.fontName = u"Ari\x1B"
                             "al"_s;
            },
            u"the font name holds a control character");
        row(
            "color with DEL", [](S &s) { s.pageColor = u"#fff\x7F"_s; },
            u"holds a control character");
        row(
            "folder with U+0080", [](S &s) { s.submissionsFolder = u"/srv\u0080"_s; },
            u"holds a control character");
        row(
            "font with a lone high surrogate", [](S &s) { s.fontName = QString(QChar(0xD83D)); },
            u"the font name holds an unpaired surrogate");
        row(
            "color with a lone low surrogate", [](S &s) { s.pageColor = u"#f"_s + QChar(0xDE00); },
            u"holds an unpaired surrogate");
        // Both halves of a pair are there but in the wrong order, low before high, so neither has
        // a partner.
        row(
            "data source with reversed surrogates",
            [](S &s) { s.submissionsDsn = QString(QChar(0xDE00)) + QChar(0xD83D); },
            u"holds an unpaired surrogate");
        row(
            "font with a leading blank", [](S &s) { s.fontName = u" Arial"_s; },
            u"the font name begins or ends with a blank");
        // A tab is allowed inside a text but not at its ends, where loading would trim it and give
        // back something else.
        row(
            "color with a trailing tab", [](S &s) { s.pageColor = u"#fff\t"_s; },
            u"begins or ends with a blank");
    }

    void unstorableTextIsRefused()
    {
        QFETCH(PageSettings, settings);
        QFETCH(QString, why);
        // A good file is there first, so the test shows that one bad text stops the whole save and
        // not just its own key.
        QVERIFY(tarvel::test::writeFileBytes(m_path, "[data]\nsize=9\n"));
        const SettingsSaveResult result = saveSettings(m_path, settings);
        QVERIFY(!result);
        // reason starts with the path of the file, and cause holds the explanation.
        QVERIFY2(result.reason.startsWith(m_path) && result.cause.contains(why),
                 qPrintable(result.reason));
        QCOMPARE(readFileBytes(m_path), QByteArray("[data]\nsize=9\n"));
    }

    void storableTextsRoundTrip()
    {
        // A pair of surrogates, a tab inside and U+FEFF at the start are all kept.
        const PageSettings settings = withSettings([](PageSettings &s) {
            // U+1F600 is stored in the string as 0xD83D 0xDE00, the same two units that are
            // refused when they stand alone or reversed.
            s.fontName = u"\U0001F600 A\tB"_s;
            s.submissionsFolder = u"\uFEFF/srv/data"_s;
        });
        QVERIFY(saveSettings(m_path, settings));
        QCOMPARE(loadSettings(m_path), settings);
    }

    // The same texts written into the file by hand (only U+0085, U+2028 and U+2029 can
    // stand inside a line) read as the defaults.
    void textWithALineBreakReadsAsTheDefault()
    {
        // E2 80 A8 is U+2028 and C2 85 is U+0085 in UTF-8. If U+2028 ended the line, alert=1 would
        // be read as a setting; the expected result leaves the alert at its default. The literal
        // is split because the "a" of alert would otherwise join the escape.
        QVERIFY(tarvel::test::writeFileBytes(m_path, "[data]\nfont=Arial\xE2\x80\xA8"
                                                     "alert=1\ncolor=#fff\xC2\x85\nsize=9\n"));
        QCOMPARE(loadSettings(m_path), withSettings([](PageSettings &s) { s.fontSize = 9; }));
    }

    void leadingByteOrderMarkKept()
    {
        const PageSettings settings = withSettings([](PageSettings &s) {
            s.fontName = u"\uFEFFArial"_s;
            // The text is nothing but U+FEFF. It must not be trimmed away as a blank or taken for
            // a signature.
            s.pageColor = u"\uFEFF"_s;
        });
        QVERIFY(saveSettings(m_path, settings));
        QCOMPARE(loadSettings(m_path), settings);
        // A signature before the file's first line is still not part of the first value.
        QVERIFY(tarvel::test::writeFileBytes(m_path, "\xEF\xBB\xBF[data]\nfont=\xEF\xBB\xBF"
                                                     "X\n"));
        // The three signature bytes are dropped at the start of the file only; the same bytes at
        // the start of a value are part of the text.
        QCOMPARE(loadSettings(m_path).fontName, u"\uFEFFX"_s);
    }

    void refusedFileIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("file");
        // The length is given so that the array goes on past the NUL; a plain literal would end
        // before it and be an ordinary, readable file.
        QTest::newRow("binary") << QByteArray("[data]\nsize=9\n\0[x]\ny=1\n", 22);
        QTest::newRow("too large")
            << QByteArray("[data]\nsize=9\n") + QByteArray(maxSettingsFileSize, '#');
    }

    void refusedFileIsLeftAlone()
    {
        QFETCH(QByteArray, file);
        QVERIFY(tarvel::test::writeFileBytes(m_path, file));
        // The braced list is built before the loop starts, so both saves have run, in this order,
        // when the first result is checked. Each byte comparison therefore covers both.
        for (const SettingsSaveResult &result :
             {saveSettings(m_path, allChanged()), saveRecentForms(m_path, {u"/a.json"_s})}) {
            QVERIFY(!result);
            QVERIFY(result.reason.contains(m_path));
            QCOMPARE(readFileBytes(m_path), file);
        }
        QVERIFY(loadRecentForms(m_path).isEmpty());
    }

    // A save whose file would pass the size limit is refused before anything is written: the
    // file would be one that no load reads and no save replaces.
    void saveStaysWithinTheSizeLimit_data()
    {
        QTest::addColumn<int>("growth"); // how far the saved file would pass the limit
        QTest::newRow("exactly at the limit") << 0;
        QTest::newRow("one byte over") << 1;
        QTest::newRow("far over") << 5000;
    }

    void saveStaysWithinTheSizeLimit()
    {
        QFETCH(int, growth);
        // The settings part of the file, then comments before it that fill up to the limit.
        QVERIFY(saveSettings(m_path, PageSettings()));
        const QByteArray settingsPart = readFileBytes(m_path);
        // The 3 stands for the two characters of "; " and the line end, so the comment, its line
        // end and the settings add up to exactly the limit.
        const QByteArray file = "; " +
                                QByteArray(maxSettingsFileSize - settingsPart.size() - 3, 'x') +
                                '\n' + settingsPart;
        QCOMPARE(file.size(), maxSettingsFileSize);
        QVERIFY(tarvel::test::writeFileBytes(m_path, file));

        // The font name only changes the size: "Arial" becomes five characters more or less.
        const PageSettings settings =
            withSettings([](PageSettings &s) { s.fontName = u"Arial"_s; });
        // The font set above is the default one, so saving these settings would leave the size as
        // it is. Each "n" added to the name takes one byte, so growth is exactly the number of
        // bytes over the limit.
        PageSettings longer = settings;
        longer.fontName += QString(growth, u'n');
        const SettingsSaveResult result = saveSettings(m_path, longer);
        if (growth == 0) {
            QVERIFY2(result, qPrintable(result.reason));
            QCOMPARE(loadSettings(m_path), longer);
            // With no growth the save succeeds and changes nothing in size. The checks below are
            // for the refused saves.
            return;
        }
        QVERIFY(!result);
        QVERIFY2(result.reason.startsWith(m_path) &&
                     result.cause.contains(u"larger than %1 bytes"_s.arg(maxSettingsFileSize)),
                 qPrintable(result.reason));
        QCOMPARE(readFileBytes(m_path), file);
        // The recent forms are kept in the same file, under the same limit.
        QVERIFY(!saveRecentForms(m_path, {u"/form.json"_s}));
        QCOMPARE(readFileBytes(m_path), file);
        // A file exactly at the limit can still be loaded; it is refused from one byte more.
        QCOMPARE(loadSettings(m_path), settings);
    }

    void recentFormsKeepEverythingElse()
    {
        QVERIFY(tarvel::test::writeFileBytes(m_path, windowsFile));
        // The paths hold INI punctuation, non-ASCII letters and backslashes, none of which may be
        // escaped or cut in a way that reads back differently.
        const QStringList forms = {u"/home/a/contact.json"_s, u"/srv/Přihláška; [x] = #1.json"_s,
                                   u"C:\\forms\\order.json"_s};
        QVERIFY(saveRecentForms(m_path, forms));
        QCOMPARE(loadRecentForms(m_path), forms);
        // Only the section is new: every other line stands as it stood, in order.
        QByteArrayList lines = readFileBytes(m_path).split('\n');
        // The header carries a CR because the new section follows the line ends of the file.
        const qsizetype section = lines.indexOf("[recentforms]\r");
        QVERIFY(section >= 0);
        // Takes out the header and one line for each form, four lines here, to leave what was
        // there before.
        lines.remove(section, 1 + forms.size());
        // Blank lines are ignored, since the save may put some around the new section.
        const auto substance = [](QByteArrayList list) {
            list.removeIf([](const QByteArray &line) { return line.trimmed().isEmpty(); });
            return list;
        };
        QCOMPARE(substance(lines), substance(windowsFile.split('\n')));

        // Saving the settings keeps the list, and a shorter list leaves no old entry behind.
        QVERIFY(saveSettings(m_path, allChanged()));
        QCOMPARE(loadRecentForms(m_path), forms);
        // The list shrinks from three entries to one. Writing just the first key over the old
        // section would leave the other two to be read back.
        QVERIFY(saveRecentForms(m_path, {forms.at(2)}));
        QCOMPARE(loadRecentForms(m_path), QStringList{forms.at(2)});
        QCOMPARE(loadSettings(m_path), allChanged());
        QVERIFY(saveRecentForms(m_path, {}));
        QVERIFY(loadRecentForms(m_path).isEmpty());
    }

    void recentFormsAreShortAndSingleLine()
    {
        QStringList forms = {u"/broken\nline.json"_s};
        for (int i = 0; i < maxRecentForms + 3; ++i)
            forms.append(u"/f%1.json"_s.arg(i));
        QVERIFY(saveRecentForms(m_path, forms));
        // The path with the line break is skipped without using up a place: the list starts at
        // /f0.json and still has maxRecentForms entries, with the three surplus ones dropped from
        // the end.
        QCOMPARE(loadRecentForms(m_path), forms.mid(1, maxRecentForms));
        // A hand-edited section: repeats, gaps and empty values are passed over.
        QVERIFY(tarvel::test::writeFileBytes(
            m_path, "[RecentForms]\nform1=/a.json\nform2=\nform3=/a.json\nform4=/b.json\n"
                    "form12=/c.json\n"));
        // /a.json appears once although form3 repeats it, the empty form2 does not end the list,
        // and form12 is not among the entries read. The section name matches in any case.
        QCOMPARE(loadRecentForms(m_path), (QStringList{u"/a.json"_s, u"/b.json"_s}));
    }

    // A recent form's path is kept exactly, or left out when it could not be.
    void recentFormPathKeptAsItIs_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("kept");
        QTest::newRow("U+FEFF at its start") << u"\uFEFF/a.json"_s << true;
        QTest::newRow("a pair of surrogates") << u"/\U0001F600.json"_s << true;
        QTest::newRow("an unpaired surrogate") << QString(QChar(0xD83D)) + u".json"_s << false;
        QTest::newRow("a control character") << u"/esc\x1B.json"_s << false;
        QTest::newRow("a line separator") << u"/a\u2028.json"_s << false;
        QTest::newRow("a blank at its end") << u"/blank.json "_s << false;
    }

    void recentFormPathKeptAsItIs()
    {
        QFETCH(QString, form);
        QFETCH(bool, kept);
        // /b.json can be stored in each row. It shows that a path left out neither fails the save
        // nor takes its neighbour with it, unlike a bad text in the settings, which stops the
        // save.
        QVERIFY(saveRecentForms(m_path, {form, u"/b.json"_s}));
        const QStringList expected =
            kept ? QStringList{form, u"/b.json"_s} : QStringList{u"/b.json"_s};
        QCOMPARE(loadRecentForms(m_path), expected);
    }

    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("folderIsAFile");
        QTest::newRow("the folder cannot be made") << true;
        QTest::newRow("the write fails part way") << false;
    }

    void failedWriteKeepsTheOldFile()
    {
        QFETCH(bool, folderIsAFile);
        // The padding makes the old file longer still. It is written before the limit below is
        // set, as it would not fit under it.
        const QByteArray old = windowsFile + QByteArray(200, ';') + "\r\n";
        QVERIFY(tarvel::test::writeFileBytes(m_path, old));
        SettingsSaveResult result;
        if (folderIsAFile) {
            // A regular file stands where the folder would have to be, so the folder cannot be
            // made and the save fails before there is a file to write.
            const QString path = m_path + u"/tarvel.ini"_s; // its folder is the old file
            result = saveSettings(path, allChanged());
            QVERIFY(result.reason.contains(path));
        } else {
            // The limit object lives in this block alone, so it is gone before the checks.
            // isActive() is tested first because without a limit the save would simply succeed.
            FileSizeLimit limit(64);
            QVERIFY(limit.isActive());
            result = saveSettings(m_path, allChanged());
        }
        QVERIFY(!result);
        QVERIFY(!result.reason.isEmpty());
        QCOMPARE(readFileBytes(m_path), old);
        // Hidden files are listed too, so a temporary file whose name starts with a dot would be
        // noticed.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{u"tarvel.ini"_s}); // no half-written file left beside it
    }
};

// Creates a QCoreApplication but no GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
