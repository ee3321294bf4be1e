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

#include <memory>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace tarvel;
using tarvel::test::readFileBytes;
using tarvel::test::writeFileBytes;

namespace {

// The companion is opaque bytes to the program: NUL, CR LF and bytes that are not UTF-8.
constexpr char companionText[] = "<?php\r\n// companion\0\xff\xfe\n?>";
const QByteArray companionBytes(companionText, sizeof companionText - 1);

ino_t inodeOf(const QString &path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

ElementList someElements()
{
    return {tarvel::test::makeElement(u"NAME"_s, u"Name"_s, 0, 0, {}, true),
            tarvel::test::makeElement(u"PIN"_s, u"Pin"_s, 1, 0, {}, true)};
}

RunResult run(const QString &target, const QString &programFolder,
              const PageSettings &settings = {})
{
    return runGeneration(Form{u"Form"_s, someElements(), settings}, target, programFolder);
}

QByteArray expectedPage(const PageSettings &settings = {})
{
    return generatePage(Form{u"Form"_s, someElements(), settings}).text;
}

// A form whose page takes several of the chunks the page is written in (about 3 MB).
Form formOfSeveralChunks()
{
    ElementList elements;
    for (int i = 0; i < 6000; ++i)
        elements.append(tarvel::test::makeElement(u"F"_s + QString::number(i),
                                                  u"Field \"%1\" ü"_s.arg(i), i % 5, i % 8,
                                                  i % 3 ? u"x$"_s : QString(), i % 2));
    return Form{u"Form"_s, elements, {}};
}

} // namespace

class TestRun : public QObject
{
    Q_OBJECT

    // A fresh folder for every test function.
    std::unique_ptr<QTemporaryDir> root;
    QString path(const QString &relative) const { return root->filePath(relative); }

private slots:
    void init()
    {
        root = std::make_unique<QTemporaryDir>();
        QVERIFY(root->isValid());
    }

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
        QTest::newRow("a folder of that name is no companion")
            << QStringList{u"share/tarvel/function.php"_s} << QStringList{u"bin/function.php"_s}
            << u"share/tarvel/function.php"_s;
    }

    void findCompanion()
    {
        QFETCH(QStringList, companions);
        QFETCH(QStringList, folders);
        QFETCH(QString, expected);
        for (const QString &companion : companions)
            QVERIFY(writeFileBytes(path(companion), companionBytes));
        for (const QString &folder : folders)
            QVERIFY(QDir().mkpath(path(folder)));
        const QString found = findCompanionScript(path(u"bin"_s));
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
        QCOMPARE(QDir(path(u"site"_s)).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void installedCompanionPlaced()
    {
        QVERIFY(writeFileBytes(path(u"share/tarvel/function.php"_s), companionBytes));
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
        QTest::newRow("spelled another way") << u"bin/function.php"_s << u"bin/../bin/./page.php"_s;
    }

    void targetInCompanionFolder()
    {
        QFETCH(QString, companion);
        QFETCH(QString, target);
        QVERIFY(writeFileBytes(path(companion), companionBytes));
        QVERIFY(QDir().mkpath(path(u"bin"_s)));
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
        const QString prefix = u"Cannot create file \"%1\". "_s.arg(path(target));
        QVERIFY2(result.message.startsWith(prefix), qPrintable(result.message));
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
        QCOMPARE(readFileBytes(path(u"site/function.php"_s)), expectedPage());
        QCOMPARE(readFileBytes(path(u"bin/function.php"_s)), companionBytes);
    }

    void targetCannotBeCreated_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("parent is a regular file") << u"site/notes.txt/page.php"_s;
        QTest::newRow("folder does not exist") << u"missing/page.php"_s;
    }

    void targetCannotBeCreated()
    {
        QFETCH(QString, target);
        QVERIFY(writeFileBytes(path(u"bin/function.php"_s), companionBytes));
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
        QTest::newRow("after two chunks") << true << (5 << 19);
    }

    void failedWriteKeepsEarlierFiles()
    {
        QFETCH(bool, severalChunks);
        QFETCH(int, limit);
        const Form form =
            severalChunks ? formOfSeveralChunks() : Form{u"Form"_s, someElements(), {}};
        QVERIFY(writeFileBytes(path(u"bin/function.php"_s), QByteArray(4000, 'c')));
        QVERIFY(writeFileBytes(path(u"site/page.php"_s), "earlier page"));
        QVERIFY(writeFileBytes(path(u"site/function.php"_s), "earlier companion"));
        RunResult result;
        {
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
        if (!severalChunks)
            QCOMPARE(readFileBytes(path(u"site/function.php"_s)), QByteArray("earlier companion"));
        QCOMPARE(QDir(path(u"site"_s)).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // Without a companion the page is still written, and the author is told plainly.
    void companionMissing()
    {
        QVERIFY(QDir().mkpath(path(u"bin"_s)));
        const RunResult result =
            run(path(u"site/page.php"_s).replace(u"site/"_s, u""_s), path(u"bin"_s));
        QCOMPARE(int(result.status), int(RunResult::Status::CompanionMissing));
        QCOMPARE(readFileBytes(path(u"page.php"_s)), expectedPage());
        QVERIFY2(result.message.startsWith(u"function.php is not beside the page"_s),
                 qPrintable(result.message));
        // Each folder stands on a line of its own, so that a message box never breaks it.
        const QStringList lines = result.message.split(u'\n');
        QVERIFY2(lines.contains(path(u"bin"_s)), qPrintable(result.message));
        QVERIFY2(lines.contains(path(u"share/tarvel"_s)), qPrintable(result.message));
    }

    void companionCannotBeCopied()
    {
        QVERIFY(writeFileBytes(path(u"bin/function.php"_s), companionBytes));
        QVERIFY(QDir().mkpath(path(u"site/function.php"_s))); // a folder in its place
        const RunResult result = run(path(u"site/page.php"_s), path(u"bin"_s));
        QCOMPARE(int(result.status), int(RunResult::Status::CompanionMissing));
        QCOMPARE(readFileBytes(path(u"site/page.php"_s)), expectedPage());
        QVERIFY2(result.message.startsWith(u"function.php is not beside the page"_s),
                 qPrintable(result.message));
        const QStringList lines = result.message.split(u'\n');
        QVERIFY2(lines.contains(path(u"bin/function.php"_s)), qPrintable(result.message));
        QVERIFY2(lines.contains(path(u"site/function.php"_s)), qPrintable(result.message));
    }

    void alertModeDefaultReported()
    {
        QVERIFY(writeFileBytes(path(u"bin/function.php"_s), companionBytes));
        PageSettings settings;
        QVERIFY(!run(path(u"a.php"_s), path(u"bin"_s), settings).alertModeDefaulted);
        settings.alertMode = -1;
        QVERIFY(run(path(u"b.php"_s), path(u"bin"_s), settings).alertModeDefaulted);
        QCOMPARE(readFileBytes(path(u"b.php"_s)), expectedPage(settings));
    }
};

QTEST_GUILESS_MAIN(TestRun)
#include "tst_run.moc"
