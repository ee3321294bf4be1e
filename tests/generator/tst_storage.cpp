/*
 * Checks how a form becomes a storage plan: the key shared by its table, database file and upload
 * folder, the type of each column, and the PHP call written from the plan. Most tests build a Form
 * in memory and compare what storagePlan returns for it. The last one feeds the written call to a
 * real php process, where a stub function echoes its arguments as JSON, so that test is skipped
 * where php is not found.
 */
#include "generator/storage.h"

#include "elements.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvel;
using tarvel::test::makeElement;

class TestStorage : public QObject
{
    Q_OBJECT

private slots:
    // The readable part of a table's name; a form name that is not that part exactly gets
    // "__" and a hash after it.
    void names_data()
    {
        // Qt Test runs names() once per row below, pairing the two by the _data suffix. QFETCH
        // there must use these column names and types.
        QTest::addColumn<QString>("formName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hashed");
        QTest::newRow("exactly a storage name") << u"contact_us"_s << u"contact_us"_s << false;
        QTest::newRow("forty characters") << QString(40, u'a') << QString(40, u'a') << false;
        QTest::newRow("plain") << u"Contact"_s << u"contact"_s << true;
        // The blank, dash and blank before 2026 are one run and give one underscore, not three.
        QTest::newRow("accents and blanks")
            << u"Přihláška na kurz – 2026"_s << u"prihlaska_na_kurz_2026"_s << true;
        QTest::newRow("punctuation at the ends") << u"  «Order»!! "_s << u"order"_s << true;
        QTest::newRow("nothing left") << u"例え ?"_s << u"form"_s << true;
        // The 52 characters typed are cut to 36, which leaves room for the 18 that the hash part
        // adds: a key of 54.
        QTest::newRow("long") << QString(50, u'a') + u" b"_s << QString(36, u'a') << true;
        QTest::newRow("path and SQL characters") << u"../x\"; DROP"_s << u"x_drop"_s << true;
    }

    void names()
    {
        QFETCH(QString, formName);
        QFETCH(QString, name);
        QFETCH(bool, hashed);
        Form form;
        form.formName = formName;
        const StoragePlan plan = storagePlan(form);
        // Cuts the seven characters of ".sqlite" to get the key. For "contact_us" the file is
        // "contact_us.sqlite" and the table "tarvel_contact_us".
        const QString key = plan.fileName.chopped(7);
        QCOMPARE(plan.fileName, key + u".sqlite"_s);
        QCOMPARE(plan.table, u"tarvel_"_s + key);
        // The "long" row comes closest to the limit, with 7 for "tarvel_" and 54 for the key, 61
        // in all.
        QVERIFY(plan.table.size() <= 63);
        if (!hashed) {
            QCOMPARE(key, name);
            return;
        }
        QVERIFY2(key.startsWith(name + u"__"_s), qPrintable(key));
        // The 18 are two underscores and sixteen characters of hash, so the hash has a fixed
        // length whatever the name.
        QCOMPARE(key.size(), name.size() + 18);
    }

    // Names that reduce alike, or to nothing Latin, still keep their own table and file.
    void namesDoNotCollide()
    {
        const QStringList formNames = {
            u"Contact us"_s, u"contact-us"_s, u"contact_us"_s, u"CONTACT US"_s, u"Контакт"_s,
            u"Жалоба"_s,     u"問い合わせ"_s, u"form"_s,       u"Form"_s,       u""_s,
        };
        QSet<QString> tables;
        for (const QString &formName : formNames) {
            Form form;
            form.formName = formName;
            tables.insert(storagePlan(form).table);
        }
        // A set drops duplicates, so the sizes agree only if the ten names gave ten different
        // tables.
        QCOMPARE(tables.size(), formNames.size());
        // Composed and decomposed accents are one name.
        Form composed, decomposed;
        composed.formName = u"Přihláška"_s;
        // Decomposed, "ř" is "r" followed by a combining caron, so the two strings differ in their
        // units. Equal tables need the name brought to one form before it is hashed.
        decomposed.formName = composed.formName.normalized(QString::NormalizationForm_D);
        QCOMPARE(storagePlan(decomposed).table, storagePlan(composed).table);
    }

    void columnsFollowTheAcceptedValues()
    {
        Form form;
        form.formName = u"Sign-up"_s;
        // Thirteen elements give eleven columns, as each pair of radio buttons shares a tag. AGREE
        // and NEWS are both checkboxes of data type 6, but the default value "1" of NEWS makes its
        // column Text instead of Boolean.
        form.elements = {
            makeElement(u"NAME"_s, u"Name"_s, 0, 0, {}, true),
            makeElement(u"AGE"_s, u"Age"_s, 0, 1),
            makeElement(u"PRICE"_s, u"Price"_s, 0, 2),
            makeElement(u"PASSWORD"_s, u"Password"_s, 1, 0, {}, true),
            makeElement(u"NOTE"_s, u"Note"_s, 2, 1), // a text area's data type is its own
            makeElement(u"AGREE"_s, u"Agree"_s, 3, 6, {}, true),
            makeElement(u"NEWS"_s, u"News"_s, 3, 6, u"1"_s, true),
            // radio buttons of one tag: one column, text when their values differ in type
            makeElement(u"GENDER"_s, u"Male"_s, 4, 6, u"M"_s, true),
            makeElement(u"GENDER"_s, u"Female"_s, 4, 6, u"F"_s, true),
            makeElement(u"SINGLE"_s, u"Single"_s, 4, 6, {}, false),
            makeElement(u"SINGLE"_s, u"Married"_s, 4, 6, u"no"_s, false),
            // an upload, required or not, whatever its data type
            makeElement(u"CV"_s, u"CV"_s, 8, 0, {}, true),
            makeElement(u"PHOTO"_s, u"Photo"_s, 8, 1, {}, false),
        };
        const QList<StorageColumn> expected = {
            {u"NAME"_s, ColumnType::Text},    {u"AGE"_s, ColumnType::Integer},
            {u"PRICE"_s, ColumnType::Real},   {u"PASSWORD"_s, ColumnType::Password},
            {u"NOTE"_s, ColumnType::Integer}, {u"AGREE"_s, ColumnType::Boolean},
            {u"NEWS"_s, ColumnType::Text},    {u"GENDER"_s, ColumnType::Text},
            {u"SINGLE"_s, ColumnType::Text},  {u"CV"_s, ColumnType::File},
            {u"PHOTO"_s, ColumnType::File},
        };
        const StoragePlan plan = storagePlan(form);
        QCOMPARE(plan.columns, expected);
        // The kept files' folder is named after the form's key, as its table and file are.
        QCOMPARE(plan.uploadFolder, plan.table.mid(7) + u"-uploads"_s);
        // Drops CV and PHOTO, the only uploads. With no File column left, the plan must name no
        // upload folder.
        form.elements.resize(form.elements.size() - 2);
        QCOMPARE(storagePlan(form).uploadFolder, QString());
    }

    // The call is PHP that reads back the data source exactly, whatever the author typed.
    void callReadsBackOnPhp()
    {
        if (QStandardPaths::findExecutable(u"php"_s).isEmpty())
            QSKIP("php is not installed");
        Form form;
        form.formName = u"Contact"_s;
        form.elements = {makeElement(u"NAME"_s, u"Name"_s, 0, 0)};
        // Holds what PHP would read specially in a quoted string (both quotes, a backslash, a
        // dollar sign) as well as a tab, accented letters and a character outside the BMP.
        const QString dataSource = u"pgsql:host=db;dbname=ü\"$x\\'«y» ⇥\t😀"_s;
        const QString dataFolder = u"/srv/data \"$x\" ü"_s;
        page::Writer out;
        writeStorageCall(out, storagePlan(form), dataSource, dataFolder);
        out.finish();
        const QByteArray call = out.takeText();
        // The cast matters: where char is signed, a byte above 0x7F is negative and would pass the
        // comparison without it.
        for (const char c : call)
            QVERIFY2(uchar(c) < 0x80, "the call is not ASCII");
        QVERIFY(call.startsWith("            $stored = tarvel_store_submission(array(\r\n"));
        // The stub drops two entries that are not compared, prints the rest with the accepted
        // values and returns true. The var_export after the call then adds "true", which shows
        // that the result reached $stored.
        const QByteArray script = "<?php\nfunction tarvel_store_submission($s, $v) {\n"
                                  "    unset($s[\"page\"], $s[\"private\"]);\n"
                                  "    echo json_encode(array($s, $v)); return true;\n}\n"
                                  "$accepted = array(\"NAME\" => \"Jan\");\n$private = array();\n" +
                                  call + "var_export($stored);\n";
        QProcess php;
        php.start(u"php"_s, {u"-d"_s, u"display_errors=1"_s, u"-d"_s, u"error_reporting=-1"_s});
        php.write(script);
        // php reads the script from its standard input and starts on it at the end of input, so
        // without this the wait below would run out.
        php.closeWriteChannel();
        QVERIFY(php.waitForFinished(30000));
        QByteArray output = php.readAllStandardOutput();
        QVERIFY2(output.endsWith("]true"), output.constData());
        // Removes the "true" of var_export to leave plain JSON. A PHP warning printed ahead of it
        // would spoil the parse, and the comparisons below would fail on empty values.
        output.chop(4);
        const QJsonArray read = QJsonDocument::fromJson(output).array();
        const QJsonObject storage = read.at(0).toObject();
        QCOMPARE(storage.value(u"dsn"_s).toString(), dataSource);
        QCOMPARE(storage.value(u"folder"_s).toString(), dataFolder);
        QCOMPARE(storage.value(u"file"_s).toString(), storagePlan(form).fileName);
        QCOMPARE(storage.value(u"table"_s).toString(), storagePlan(form).table);
        QCOMPARE(storage.value(u"columns"_s).toObject(), QJsonObject({{u"NAME"_s, u"text"_s}}));
        QCOMPARE(read.at(1).toObject(), QJsonObject({{u"NAME"_s, u"Jan"_s}}));
    }
};

// The guiless main creates a QCoreApplication, so the tests need no display. The moc output is
// included after it because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
