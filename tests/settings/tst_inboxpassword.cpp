/*
 * Checks password hashing against PHP itself, and the conditions under which settings have an
 * inbox. hashInboxPassword returns a result that converts to bool, with a hash on success and an
 * error text on refusal, and the tests read all three. The hasInbox test takes its settings from
 * the _data method of the same name.
 */
#include "settings/inboxpassword.h"
#include "settings/pagesettings.h"

#include "phpverify.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvel;

class TestInboxPassword : public QObject
{
    Q_OBJECT

private slots:
    // Salted: two hashes of one password differ, and PHP's password_verify takes both, and
    // neither for another password. Non-ASCII goes as UTF-8, as a browser posts it.
    void hashesVerifyInPhp()
    {
        const QString password = u"Tygr \u017elut\u00fd \U0001F405 ; $x"_s;
        const InboxPasswordHash first = hashInboxPassword(password);
        const InboxPasswordHash second = hashInboxPassword(password);
        // The two errors are joined so that the failure message shows whichever call failed.
        QVERIFY2(first && second, qPrintable(first.error + second.error));
        QVERIFY(first.error.isEmpty());
        for (const QString &hash : {first.hash, second.hash}) {
            QVERIFY2(hash.startsWith(u"$argon2id$v=19$"_s), qPrintable(hash));
            QVERIFY(!hash.contains(password));
        }
        QVERIFY(first.hash != second.hash);

        // The skip comes after the checks on format and salt, so those still run on a machine
        // without PHP.
        if (!test::havePhp())
            QSKIP("php is not installed");
        QVERIFY(test::phpVerifies(password, first.hash));
        QVERIFY(test::phpVerifies(password, second.hash));
        // Differs from the password only in the two accented letters, so it would verify if they
        // were reduced to plain ones on the way to PHP.
        QVERIFY(!test::phpVerifies(u"Tygr zluty \U0001F405 ; $x"_s, first.hash));
        QVERIFY(!test::phpVerifies(QString(), first.hash));
    }

    void emptyPasswordIsRefused()
    {
        const InboxPasswordHash hashed = hashInboxPassword(QString());
        QVERIFY(!hashed);
        QVERIFY(hashed.hash.isEmpty());
        QVERIFY(!hashed.error.isEmpty());
    }

    void inboxNeedsAModernPageThatKeepsAndAHash_data()
    {
        QTest::addColumn<PageSettings>("settings");
        QTest::addColumn<bool>("inbox");
        const auto with = [](int style, bool keep, const QString &hash) {
            PageSettings s;
            s.pageStyle = style;
            s.keepSubmissions = keep;
            s.inboxPasswordHash = hash;
            return s;
        };
        // The rows after the first each change one condition of the row that has an inbox, so a
        // failing row names the condition that was missed.
        const QString hash = u"$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA"_s;
        QTest::newRow("modern, keeping, hash") << with(modernPageStyle, true, hash) << true;
        QTest::newRow("no hash") << with(modernPageStyle, true, QString()) << false;
        QTest::newRow("not keeping") << with(modernPageStyle, false, hash) << false;
        QTest::newRow("classic") << with(classicPageStyle, true, hash) << false;
    }

    void inboxNeedsAModernPageThatKeepsAndAHash()
    {
        QFETCH(PageSettings, settings);
        QFETCH(bool, inbox);
        QCOMPARE(hasInbox(settings), inbox);
    }
};

QTEST_GUILESS_MAIN(TestInboxPassword)
#include "tst_inboxpassword.moc"
