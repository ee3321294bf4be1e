/*
 * Runs page generation against real files in a temporary folder and checks what is left on disk:
 * the page, its companion function.php, the author's file and the inbox. A test lays out bin/,
 * share/tarvel/ and site/ below that folder, calls run() or runGeneration(), then compares status,
 * message and file contents. The expected page comes from generatePage() on an equal form, so
 * these tests judge where and how files are placed, not the page's text. The folder is shared
 * through root, which init() renews, so no test depends on another having run.
 */
#include "filesizelimit.h"
#include "generator/generator.h"
#include "generator/run.h"

#include "elements.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace tarvel;
using tarvel::test::readFileBytes;
using tarvel::test::writeFileBytes;

namespace {

// The companion is opaque bytes to the program: NUL, CR LF and bytes that are not UTF-8.
constexpr char companionText[] = "<?php\r\n// companion\0\xff\xfe\n?>";
// The length is passed explicitly because the text holds a NUL: a constructor that measured the
// string would stop there and lose the bytes after it. The 1 taken off is the literal's own
// terminator.
const QByteArray companionBytes(companionText, sizeof companionText - 1);

// Tells whether a file was replaced or left in place: a file renamed over another brings its own
// inode number. Symbolic links are followed. A failed stat gives 0, so two failed lookups would
// compare equal; callers check the file's contents as well.
ino_t inodeOf(const QString &path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// The structure starts zeroed and the result of stat is ignored, so a file that cannot be read
// shows up as mode 0 and group 0 instead of random values.
struct stat statOf(const QString &path)
{
    struct stat info
    {
    };
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

// A group that is not this process's own: the web server's where there is one.
gid_t otherGroup()
{
    // The entry may lie in static storage that the next lookup overwrites, so the number is taken
    // from it at once. This group is returned even if it is the process's own; the caller tests
    // for that.
    if (const group *web = ::getgrnam("www-data"))
        return web->gr_gid;
    for (const char *name : {"daemon", "adm", "nogroup"}) {
        if (const group *g = ::getgrnam(name); g && g->gr_gid != ::getegid())
            return g->gr_gid;
    }
    // Returning the process's own group means that no other was found. The caller treats it as a
    // reason to skip.
    return ::getegid();
}

// Builds the same two fields at each call, so that run() and expectedPage() work from equal forms
// and their bytes can be compared.
ElementList someElements()
{
    return {tarvel::test::makeElement(u"NAME"_s, u"Name"_s, 0, 0, {}, true),
            tarvel::test::makeElement(u"PIN"_s, u"Pin"_s, 1, 0, {}, true)};
}

// The default settings have to stay the same as those of expectedPage(), or tests that pass none
// to either would compare pages of different forms.
RunResult run(const QString &target, const QString &programFolder,
              const PageSettings &settings = {})
{
    return runGeneration(Form{u"Form"_s, someElements(), settings}, target, programFolder);
}

// Calls the generator directly and writes no file. A test that gives run() settings of its own
// must pass the same ones here.
QByteArray expectedPage(const PageSettings &settings = {})
{
    return generatePage(Form{u"Form"_s, someElements(), settings}).text;
}

// A form whose page takes several of the chunks the page is written in (about 3 MB).
Form formOfSeveralChunks()
{
    ElementList elements;
    // The remainders vary the fields while keeping the form identical at each call. Field 4, for
    // example, gets 4 and 4 as its numbers, "x$" as its text and a false flag; field 6 gets 1, 6,
    // an empty text and false. Quotes, a dollar sign and a non-ASCII letter are thus spread over
    // the whole page.
    for (int i = 0; i < 6000; ++i)
        elements.append(tarvel::test::makeElement(u"F"_s + QString::number(i),
                                                  u"Field \"%1\" ü"_s.arg(i), i % 5, i % 8,
                                                  i % 3 ? u"x$"_s : QString(), i % 2));
    return Form{u"Form"_s, elements, {}};
}

} // namespace

// Qt Test runs the private slots as tests, except init() and those ending in _data. A _data slot
// fills the table for the slot it is named after, which then runs once per row; the names and
// types given to QFETCH must match the columns added there.
class TestRun : public QObject
{
    Q_OBJECT

    // A fresh folder for every test function.
    std::unique_ptr<QTemporaryDir> root;
    // Only joins names: nothing is created, and dots such as "bin/../bin" are kept, which the rows
    // "spelled another way" depend on.
    QString path(const QString &relative) const { return root->filePath(relative); }

private slots:
    // Qt Test calls this before each row of a table too, not just once per function. Assigning the
    // new folder destroys the earlier QTemporaryDir, which removes its folder with all contents,
    // so files of one row cannot leak into the next.
    void init()
    {
        root = std::make_unique<QTemporaryDir>();
        QVERIFY(root->isValid());
    }

    // Paths are relative to the root. An empty expected path means that the search must find
    // nothing.
    void findCompanion_data()
    {
        QTest::addColumn<QStringList>("companions");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("expected");
        QTest::newRow("in the program folder")
            << QStringList{u"bin/function.php"_s} << QStringList{} << u"bin/function.php"_s;
        QTest::newRow("installed layout")
            << QStringList{u"share/tarvel/function.php"_s} << QStringList{u"bin"_s}
            << u"share/tarvel/function.php"_s;
        QTest::newRow("both: the program folder first")
            << QStringList{u"bin/function.php"_s, u"share/tarvel/function.php"_s} << QStringList{}
            << u"bin/function.php"_s;
        QTest::newRow("neither") << QStringList{} << QStringList{u"bin"_s} << QString();
        // A folder occupies bin/function.php, so a search that only asked whether the name exists
        // would stop there instead of going on to the installed file.
        QTest::newRow("a folder of that name is no companion")
            << QStringList{u"share/tarvel/function.php"_s} << QStringList{u"bin/function.php"_s}
            << u"share/tarvel/function.php"_s;
    }

    void findCompanion()
    {
        QFETCH(QStringList, companions);
        QFETCH(QStringList, folders);
        QFETCH(QString, expected);
        // Rows list no folder for their companions: the tests rely on writeFileBytes to make the
        // parent folder.
        for (const QString &companion : companions)
            QVERIFY(writeFileBytes(path(companion), companionBytes));
        for (const QString &folder : folders)
            QVERIFY(QDir().mkpath(path(folder)));
        const QString found = findCompanionScript(path(u"bin"_s));
        // The empty case needs its own comparison, because path() of an empty name is the root
        // folder and not an empty string. Otherwise canonical paths are compared, so the search
        // may return a spelling such as bin/../share/tarvel/function.php.
        if (expected.isEmpty())
            QCOMPARE(found, QString());
        else
            QCOMPARE(QFileInfo(found).canonicalFilePath(),
                     QFileInfo(path(expected)).canonicalFilePath());
    }

    // The page goes to the target, the companion beside it byte for byte, replacing an
    // older copy.
    void pageAndCompanionPlaced()
    {
        QVERIFY(writeFileBytes(path(u"bin/function.php"_s), companionBytes));
        QVERIFY(writeFileBytes(path(u"site/function.php"_s), "older copy"));
        const RunResult result = run(path(u"site/page.php"_s), path(u"bin"_s));
        QCOMPARE(int(result.status), int(RunResult::Status::Done));
        QCOMPARE(result.message, QString());
        QCOMPARE(readFileBytes(path(u"site/page.php"_s)), expectedPage());
        QCOMPARE(readFileBytes(path(u"site/function.php"_s)), companionBytes);
        // Hidden files are counted too, so a temporary file left behind would make this more than
        // the page and the companion.
        QCOMPARE(QDir(path(u"site"_s)).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // Beside a modern page the author's own file is made once; what the author wrote there
    // is never changed by generating again, and the classic page gets none.
    void authorFileMadeOnce()
    {
        QVERIFY(writeFileBytes(path(u"bin/function.php"_s), companionBytes));
        QVERIFY(QDir().mkpath(path(u"site"_s)));
        PageSettings modern;
        modern.pageStyle = modernPageStyle;
        const QString custom = path(u"site/contact.custom.php"_s);
        QCOMPARE(int(run(path(u"site/contact.php"_s), path(u"bin"_s), modern).status),
                 int(RunResult::Status::Done));
        // Kept only to check the example: it has to open as PHP, mention the hook and name the
        // page it belongs to.
        const QByteArray example = readFileBytes(custom);
        QVERIFY2(example.startsWith("<?php\n") && example.contains("tarvel_on_accepted") &&
                     example.contains("contact.php"),
                 example.constData());
        // The text differs from the generated example, so a second run that wrote the file again
        // would be noticed.
        QVERIFY(writeFileBytes(custom, "<?php // mine\n"));
        QCOMPARE(int(run(path(u"site/contact.php"_s), path(u"bin"_s), modern).status),
                 int(RunResult::Status::Done));
        QCOMPARE(readFileBytes(custom), QByteArray("<?php // mine\n"));

        QCOMPARE(int(run(path(u"site/classic.php"_s), path(u"bin"_s)).status),
                 int(RunResult::Status::Done));
        QVERIFY(!QFileInfo::exists(path(u"site/classic.custom.php"_s)));
    }

    // The inbox beside a modern page that keeps submissions is written with the page every
    // time; without a password an earlier one goes, but a file Tarvel did not write stays.
    void inboxWrittenAndRemoved()
    {
        QVERIFY(writeFileBytes(path(u"bin/function.php"_s), companionBytes));
        QVERIFY(QDir().mkpath(path(u"site"_s)));
        PageSettings inbox;
        inbox.pageStyle = modernPageStyle;
        inbox.keepSubmissions = true;
        inbox.inboxPasswordHash = u"$2y$10$abcdefghijklmnopqrstuuC3Mg6oQYbBz4m4Q5Bfd1v9F4i1Xn/9y"_s;
        const QString page = path(u"site/contact.php"_s);
        const QString inboxPage = path(u"site/contact.inbox.php"_s);
        QCOMPARE(int(run(page, path(u"bin"_s), inbox).status), int(RunResult::Status::Done));
        const QByteArray written = readFileBytes(inboxPage);
        // Only the part after the last dollar sign is looked for, so the check does not depend on
        // how the generated PHP spells the dollar signs.
        QVERIFY(written.contains("abcdefghijklmnopqrstuuC3Mg6oQYbBz4m4Q5Bfd1v9F4i1Xn/9y"));
        // With a password set, the inbox is written whatever it held before, even text that Tarvel
        // did not write. The protection of foreign files tested below applies only to removal.
        QVERIFY(writeFileBytes(inboxPage, "stale"));
        QCOMPARE(int(run(page, path(u"bin"_s), inbox).status), int(RunResult::Status::Done));
        QCOMPARE(readFileBytes(inboxPage), written); // regenerated with the page

        PageSettings without = inbox;
        // keepSubmissions stays true: clearing the password alone is enough to make the earlier
        // inbox go.
        without.inboxPasswordHash.clear();
        QCOMPARE(int(run(page, path(u"bin"_s), without).status), int(RunResult::Status::Done));
        QVERIFY(!QFileInfo::exists(inboxPage));

        // The previous run removed the inbox, so this file is new and has nothing in it from a
        // generated one. The same settings that deleted the generated inbox must now leave it
        // alone.
        QVERIFY(writeFileBytes(inboxPage, "<?php // the author's own\n"));
        QCOMPARE(int(run(page, path(u"bin"_s), without).status), int(RunResult::Status::Done));
        QCOMPARE(readFileBytes(inboxPage), QByteArray("<?php // the author's own\n"));
    }

    void installedCompanionPlaced()
    {
        QVERIFY(writeFileBytes(path(u"share/tarvel/function.php"_s), companionBytes));
        // The program folder exists but is empty, which sends the search on to share/tarvel beside
        // it.
        QVERIFY(QDir().mkpath(path(u"bin"_s)));
        QVERIFY(QDir().mkpath(path(u"site"_s)));
        const RunResult result = run(path(u"site/page.php"_s), path(u"bin"_s));
        QCOMPARE(int(result.status), int(RunResult::Status::Done));
        QCOMPARE(readFileBytes(path(u"site/function.php"_s)), companionBytes);
    }

    // A page written into the companion's own folder leaves the companion file alone: same
    // bytes, same file.
    void targetInCompanionFolder_data()
    {
        QTest::addColumn<QString>("companion");
        QTest::addColumn<QString>("target");
        QTest::newRow("program folder") << u"bin/function.php"_s << u"bin/page.php"_s;
        QTest::newRow("installed folder")
            << u"share/tarvel/function.php"_s << u"share/tarvel/page.php"_s;
        // The dots reach runGeneration unchanged. Comparing the paths as plain text would take
        // these for two different folders and copy the companion onto itself.
        QTest::newRow("spelled another way") << u"bin/function.php"_s << u"bin/../bin/./page.php"_s;
    }

    void targetInCompanionFolder()
    {
        QFETCH(QString, companion);
        QFETCH(QString, target);
        QVERIFY(writeFileBytes(path(companion), companionBytes));
        QVERIFY(QDir().mkpath(path(u"bin"_s)));
        // Read before the run, since equal bytes alone would not reveal that the companion had
        // been replaced by a copy of itself.
        const ino_t before = inodeOf(path(companion));
        const RunResult result = run(path(target), path(u"bin"_s));
        QCOMPARE(int(result.status), int(RunResult::Status::Done));
        QCOMPARE(readFileBytes(path(companion)), companionBytes);
        QCOMPARE(inodeOf(path(companion)), before);
        QCOMPARE(readFileBytes(path(target)), expectedPage());
    }

    // The program's own companion is never overwritten by a page.
    void targetIsTheCompanion_data()
    {
        QTest::addColumn<QString>("companion");
        QTest::addColumn<QString>("target");
        QTest::newRow("program folder") << u"bin/function.php"_s << u"bin/function.php"_s;
        QTest::newRow("installed folder")
            << u"share/tarvel/function.php"_s << u"share/tarvel/function.php"_s;
        QTest::newRow("spelled another way")
            << u"bin/function.php"_s << u"bin/../bin/function.php"_s;
    }

    void targetIsTheCompanion()
    {
        QFETCH(QString, companion);
        QFETCH(QString, target);
        QVERIFY(writeFileBytes(path(companion), companionBytes));
        QVERIFY(QDir().mkpath(path(u"bin"_s)));
        const RunResult result = run(path(target), path(u"bin"_s));
        QCOMPARE(int(result.status), int(RunResult::Status::WriteFailed));
        // The message must repeat the path as the caller spelled it, dots included, not a
        // cleaned-up form.
        const QString prefix = u"Cannot create file \"%1\". "_s.arg(path(target));
        QVERIFY2(result.message.startsWith(prefix), qPrintable(result.message));
        // More than ten characters have to follow the prefix, so the refusal carries an
        // explanation and not just the fixed sentence.
        QVERIFY(result.message.size() > prefix.size() + 10);
        QCOMPARE(readFileBytes(path(companion)), companionBytes);
    }

    // A target named function.php first receives the companion, then the page.
    void targetNamedLikeTheCompanion()
    {
        QVERIFY(writeFileBytes(path(u"bin/function.php"_s), companionBytes));
        QVERIFY(QDir().mkpath(path(u"site"_s)));
        const RunResult result = run(path(u"site/function.php"_s), path(u"bin"_s));
        QCOMPARE(int(result.status), int(RunResult::Status::Done));
        // This holds only if the companion is copied before the page is put in place; in the other
        // order the page would be overwritten by the companion. The status is still Done although
        // no companion is left beside the page.
        QCOMPARE(readFileBytes(path(u"site/function.php"_s)), expectedPage());
        QCOMPARE(readFileBytes(path(u"bin/function.php"_s)), companionBytes);
    }

    void targetCannotBeCreated_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("parent is a regular file") << u"site/notes.txt/page.php"_s;
        // Nothing creates missing/, and generation is expected to fail rather than make the folder
        // itself.
        QTest::newRow("folder does not exist") << u"missing/page.php"_s;
    }

    void targetCannotBeCreated()
    {
        QFETCH(QString, target);
        QVERIFY(writeFileBytes(path(u"bin/function.php"_s), companionBytes));
        // Serves both rows: it creates site/ and puts a regular file where the first row's path
        // needs a folder.
        QVERIFY(writeFileBytes(path(u"site/notes.txt"_s), "notes"));
        const RunResult result = run(path(target), path(u"bin"_s));
        QCOMPARE(int(result.status), int(RunResult::Status::WriteFailed));
        const QString prefix = u"Cannot create file \"%1\". "_s.arg(path(target));
        QVERIFY2(result.message.startsWith(prefix), qPrintable(result.message));
        QVERIFY2(result.message.size() > prefix.size(), "the system's reason is missing");
        QVERIFY(!QFileInfo::exists(path(target)));
        QCOMPARE(readFileBytes(path(u"site/notes.txt"_s)), QByteArray("notes"));
    }

    // A page of several chunks is written as generatePage builds it.
    void pageOfSeveralChunks()
    {
        QVERIFY(writeFileBytes(path(u"bin/function.php"_s), companionBytes));
        QVERIFY(QDir().mkpath(path(u"site"_s)));
        const Form form = formOfSeveralChunks();
        const QByteArray expected = generatePage(form).text;
        // The shift binds tighter than the comparison, so this asks for more than 2 097 152 bytes.
        // It guards the test: were the form to shrink, the page might fit into fewer chunks and
        // prove nothing.
        QVERIFY(expected.size() > 2 << 20);
        const RunResult result = runGeneration(form, path(u"site/page.php"_s), path(u"bin"_s));
        QCOMPARE(int(result.status), int(RunResult::Status::Done));
        QVERIFY(readFileBytes(path(u"site/page.php"_s)) == expected);
    }

    // A write that fails half-way, in the first chunk of the page or after a few, keeps the
    // earlier page and leaves no temporary file behind; a companion copy that fails too
    // keeps the earlier one.
    void failedWriteKeepsEarlierFiles_data()
    {
        QTest::addColumn<bool>("severalChunks");
        QTest::addColumn<int>("limit");
        QTest::newRow("in the first chunk") << false << 1000;
        // 5 << 19 is 2 621 440 bytes, or 2.5 MiB, which is less than the page of about 3 MB, so
        // the write breaks off well after its start. The other row stops it at 1000 bytes.
        QTest::newRow("after two chunks") << true << (5 << 19);
    }

    void failedWriteKeepsEarlierFiles()
    {
        QFETCH(bool, severalChunks);
        QFETCH(int, limit);
        const Form form =
            severalChunks ? formOfSeveralChunks() : Form{u"Form"_s, someElements(), {}};
        // The 4000 bytes are chosen against the two limits: over 1000, so that the copy fails in
        // the first row, and far below 2.5 MiB, so that it can succeed in the second.
        QVERIFY(writeFileBytes(path(u"bin/function.php"_s), QByteArray(4000, 'c')));
        QVERIFY(writeFileBytes(path(u"site/page.php"_s), "earlier page"));
        QVERIFY(writeFileBytes(path(u"site/function.php"_s), "earlier companion"));
        RunResult result;
        {
            // The limit lives only in this inner block, so it ends before the checks; result is
            // declared outside to outlast it. Without an active limit the write would succeed and
            // the test would fail for the wrong reason, hence the skip.
            const FileSizeLimit sizeLimit{rlim_t(limit)};
            if (!sizeLimit.isActive())
                QSKIP("cannot limit the file size");
            result = runGeneration(form, path(u"site/page.php"_s), path(u"bin"_s));
        }
        QCOMPARE(int(result.status), int(RunResult::Status::WriteFailed));
        QVERIFY2(result.message.startsWith(
                     u"Cannot create file \"%1\". "_s.arg(path(u"site/page.php"_s))),
                 qPrintable(result.message));
        QCOMPARE(readFileBytes(path(u"site/page.php"_s)), QByteArray("earlier page"));
        // With the higher limit the companion fits and may already have been replaced when the
        // page fails, so its earlier text is only demanded in the first row.
        if (!severalChunks)
            QCOMPARE(readFileBytes(path(u"site/function.php"_s)), QByteArray("earlier companion"));
        QCOMPARE(QDir(path(u"site"_s)).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // Without a companion the page is still written, and the author is told plainly.
    void companionMissing()
    {
        QVERIFY(QDir().mkpath(path(u"bin"_s)));
        // Removing "site/" turns <root>/site/page.php into <root>/page.php. The page goes straight
        // into the root, which exists, as this test makes no site/ folder.
        const RunResult result =
            run(path(u"site/page.php"_s).replace(u"site/"_s, u""_s), path(u"bin"_s));
        QCOMPARE(int(result.status), int(RunResult::Status::CompanionMissing));
        QCOMPARE(readFileBytes(path(u"page.php"_s)), expectedPage());
        QVERIFY2(result.message.startsWith(u"function.php is not beside the page"_s),
                 qPrintable(result.message));
        // Each folder stands on a line of its own, so that a message box never breaks it.
        const QStringList lines = result.message.split(u'\n');
        // The message is split at line ends and a whole line has to equal the path, so extra words
        // or a spelling with dots on that line would fail. share/tarvel must be named although it
        // does not exist here.
        QVERIFY2(lines.contains(path(u"bin"_s)), qPrintable(result.message));
        QVERIFY2(lines.contains(path(u"share/tarvel"_s)), qPrintable(result.message));
    }

    void companionCannotBeCopied()
    {
        QVERIFY(writeFileBytes(path(u"bin/function.php"_s), companionBytes));
        QVERIFY(QDir().mkpath(path(u"site/function.php"_s))); // a folder in its place
        const RunResult result = run(path(u"site/page.php"_s), path(u"bin"_s));
        // The same status as for a companion that was not found: the page is complete, but its
        // companion is not beside it. The message differs, naming the source and the destination
        // of the copy.
        QCOMPARE(int(result.status), int(RunResult::Status::CompanionMissing));
        QCOMPARE(readFileBytes(path(u"site/page.php"_s)), expectedPage());
        QVERIFY2(result.message.startsWith(u"function.php is not beside the page"_s),
                 qPrintable(result.message));
        const QStringList lines = result.message.split(u'\n');
        QVERIFY2(lines.contains(path(u"bin/function.php"_s)), qPrintable(result.message));
        QVERIFY2(lines.contains(path(u"site/function.php"_s)), qPrintable(result.message));
    }

    // Regenerating a page, or copying the companion over an older copy, keeps the file's
    // mode and group, so the web server can still read it.
    void replacedFileKeepsModeAndGroup_data()
    {
        // Names which of the two files is prepared with a mode and group. The run itself always
        // writes page.php, and the companion is replaced along with it.
        QTest::addColumn<QString>("file"); // in site/
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("otherGroup");
        QTest::newRow("page 640, web server's group") << u"page.php"_s << 0640 << true;
        QTest::newRow("read-only page 444") << u"page.php"_s << 0444 << false;
        QTest::newRow("page 604") << u"page.php"_s << 0604 << false;
        QTest::newRow("companion 640, web server's group") << u"function.php"_s << 0640 << true;
        QTest::newRow("companion 755") << u"function.php"_s << 0755 << false;
    }

    void replacedFileKeepsModeAndGroup()
    {
        QFETCH(QString, file);
        QFETCH(int, mode);
        QFETCH(bool, otherGroup);
        QVERIFY(writeFileBytes(path(u"bin/function.php"_s), companionBytes));
        const QString target = path(u"site/"_s + file);
        QVERIFY(writeFileBytes(target, "earlier"));
        // The leading :: is needed because the local bool of the same name hides the function.
        const gid_t group = otherGroup ? ::otherGroup() : ::getegid();
        // An owner of -1 leaves the owner as it is. An ordinary user can only give a file to a
        // group they belong to, so a refusal here says nothing about generation and skips the row.
        if (otherGroup &&
            (group == ::getegid() || ::chown(QFile::encodeName(target), uid_t(-1), group) != 0))
            QSKIP("no other group this user may give a file");
        // The mode is set last, after the contents: a file already at 0444 could not be written by
        // an ordinary user. chmod also ignores the umask, so the file starts with exactly the mode
        // of the row.
        QCOMPARE(::chmod(QFile::encodeName(target), mode_t(mode)), 0);
        const ino_t before = inodeOf(target);

        const RunResult result = run(path(u"site/page.php"_s), path(u"bin"_s));
        QCOMPARE(int(result.status), int(RunResult::Status::Done));
        QVERIFY(inodeOf(target) != before); // replaced in one step, not written in place
        QCOMPARE(readFileBytes(target), file == u"page.php" ? expectedPage() : companionBytes);
        const struct stat after = statOf(target);
        // The mask drops the file type and keeps the permission, set-id and sticky bits: a regular
        // file's 0100640 becomes 0640.
        QCOMPARE(int(after.st_mode & 07777), mode);
        QCOMPARE(after.st_gid, group);
        QCOMPARE(QDir(path(u"site"_s)).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // A target that is a symbolic link is followed first: the page replaces the file the
    // link points to, the link stays a link, and the companion lands beside the real page.
    void symlinkedTarget_data()
    {
        QTest::addColumn<QStringList>("links"); // "name=target" pairs, in order
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("realPage");
        QTest::newRow("link to a page in another folder")
            << QStringList{u"links/page.php=../site/page.php"_s} << u"links/page.php"_s
            << u"site/page.php"_s;
        // Only the file is lacking at the far end: site/ exists, because the test writes
        // site/page.php for each row.
        QTest::newRow("dangling link: the page is made where it points")
            << QStringList{u"links/new.php=../site/new.php"_s} << u"links/new.php"_s
            << u"site/new.php"_s;
        // A relative link is resolved from the folder it lies in: links/a.php leads to
        // links/b.php, and that through ../site/page.php to site/page.php. Following just one step
        // would replace b.php and break the chain.
        QTest::newRow("chain of two links")
            << QStringList{u"links/b.php=../site/page.php"_s, u"links/a.php=b.php"_s}
            << u"links/a.php"_s << u"site/page.php"_s;
        // Here the page's own name is no link, only the folder above it, so looking at the last
        // part of the path alone would find nothing to follow.
        QTest::newRow("link to the folder holding the page")
            << QStringList{u"www=site"_s} << u"www/page.php"_s << u"site/page.php"_s;
    }

    void symlinkedTarget()
    {
        QFETCH(QStringList, links);
        QFETCH(QString, target);
        QFETCH(QString, realPage);
        QVERIFY(writeFileBytes(path(u"bin/function.php"_s), companionBytes));
        QVERIFY(writeFileBytes(path(u"site/page.php"_s), "earlier"));
        QVERIFY(QDir().mkpath(path(u"links"_s)));
        for (const QString &link : links) {
            const QStringList parts = link.split(u'=');
            // The right-hand part is stored in the link as it stands, still relative; only the
            // link's own name is placed below the root.
            QCOMPARE(::symlink(QFile::encodeName(parts[1]), QFile::encodeName(path(parts[0]))), 0);
        }

        const RunResult result = run(path(target), path(u"bin"_s));
        QCOMPARE(int(result.status), int(RunResult::Status::Done));
        QCOMPARE(readFileBytes(path(realPage)), expectedPage());
        QCOMPARE(readFileBytes(QFileInfo(path(realPage)).dir().filePath(u"function.php"_s)),
                 companionBytes);
        for (const QString &link : links)
            QVERIFY(QFileInfo(path(link.section(u'=', 0, 0))).isSymLink());
        // A companion here would mean that its folder was taken from the link instead of from the
        // file it leads to.
        QVERIFY(!QFileInfo::exists(path(u"links/function.php"_s)));
    }

    void alertModeDefaultReported()
    {
        QVERIFY(writeFileBytes(path(u"bin/function.php"_s), companionBytes));
        PageSettings settings;
        QVERIFY(!run(path(u"a.php"_s), path(u"bin"_s), settings).alertModeDefaulted);
        // An alert mode of -1 raises the flag, while untouched settings do not. The page is still
        // written, and it matches what generatePage() makes of the same settings.
        settings.alertMode = -1;
        QVERIFY(run(path(u"b.php"_s), path(u"bin"_s), settings).alertModeDefaulted);
        QCOMPARE(readFileBytes(path(u"b.php"_s)), expectedPage(settings));
    }
};

// Starts a core application without a GUI, so the tests need no display. The include below it is
// required because the Q_OBJECT class is defined in a .cpp file, and its generated code has to be
// compiled where the class is visible.
QTEST_GUILESS_MAIN(TestRun)
#include "tst_run.moc"
