/*
 * Checks checkPageRules() by building a Form, running it through the rules and comparing the
 * returned messages. In most tests the complete list must match, so wording, number and order all
 * count, and an empty list means the form passes. Table-driven tests take their rows from the
 * function of the same name ending in _data; Qt Test runs the test once for each row, with a fresh
 * Form. The rules depend on the page style, so tests set it explicitly or rely on a new Form being
 * classic, and some run one form under both styles.
 */
#include "document/pagerules.h"
#include "settings/pagetexts.h"

#include "elements.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvel;
using tarvel::test::makeElement;

// Qt Test finds the tests through the meta-object: private slots run as tests, except those ending
// in _data, which supply rows. A new test therefore has to be declared in this section, and its
// data slot must carry exactly its name plus _data.
class TestPageRules : public QObject
{
    Q_OBJECT

private slots:
    // Rows for tag names and the submissions folder. Each row streams its values in the order the
    // columns are added, and the C++ types must match exactly: a plain literal in place of a
    // QString would fail at run time.
    void rules_data()
    {
        QTest::addColumn<ElementList>("elements");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("problems");
        // The arguments are tag, caption, kind, data type and, where given, a default value. The
        // captions matter because the messages quote them between « and ».
        const FormElement name = makeElement(u"NAME"_s, u"Name"_s, 0, 0);
        const FormElement password = makeElement(u"PW"_s, u"Password"_s, 1, 0);
        const auto text = [](const QString &tag) { return makeElement(tag, u"T"_s, 0, 0); };
        // The default is the caption in lower case, so buttons S and L of one group carry the
        // different values "s" and "l".
        const auto radio = [](const QString &tag, const QString &caption) {
            return makeElement(tag, caption, 4, 6, caption.toLower());
        };

        // PW_C is close to the two names that the password PW reserves, PW_A and PW_B, yet stays
        // allowed. This guards against a rule that would refuse every tag beginning with PW_.
        QTest::newRow("distinct tags") << ElementList{name, password, text(u"PW_C"_s)} << true
                                       << QString() << QStringList();
        // Radio buttons may share a tag because only one of a group is sent. The text field
        // between them shows that the buttons need not be neighbours.
        QTest::newRow("radio buttons of one group")
            << ElementList{radio(u"SIZE"_s, u"S"_s), name, radio(u"SIZE"_s, u"L"_s)} << false
            << QString() << QStringList();
        // Messages number the elements from 1, so index 0 is "element 1".
        QTest::newRow("two texts")
            << ElementList{name, text(u"NAME"_s)} << false << QString()
            << QStringList{u"element 1 («Name») and element 2 («T») share the tag name NAME: "
                           u"the page would keep only one of their values. Give one of them "
                           u"another tag name."_s};
        // Sharing is allowed only among radio buttons: one button in the pair does not excuse the
        // text field.
        QTest::newRow("a radio button and a text")
            << ElementList{radio(u"X"_s, u"A"_s), text(u"X"_s)} << false << QString()
            << QStringList{u"element 1 («A») and element 2 («T») share the tag name X: the "
                           u"page would keep only one of their values. Give one of them "
                           u"another tag name."_s};
        // The password at index 1 has one clashing field before it and one after it, so a check
        // that looked only at later elements would miss PW_A. Each clash gives its own message, in
        // element order.
        QTest::newRow("a password's confirmation field, either side")
            << ElementList{text(u"PW_A"_s), password, text(u"PW_B"_s)} << false << QString()
            << QStringList{u"element 1 («T») has the tag name PW_A, which the password of "
                           u"element 2 («Password») sends its two inputs under. Give it another "
                           u"tag name."_s,
                           u"element 3 («T») has the tag name PW_B, which the password of "
                           u"element 2 («Password») sends its two inputs under. Give it another "
                           u"tag name."_s};
        // One character over the limit of 63. The next row also holds a tag of exactly 63, which
        // must give no message, so both sides of the limit are covered.
        const QString long64 = QString(64, u'L');
        QTest::newRow("kept: reserved prefix and a long tag")
            << ElementList{text(u"TARVEL_ID"_s), text(long64), text(QString(63, u'L'))} << true
            << QString()
            << QStringList{u"element 1 («T»): the tag name TARVEL_ID begins with TARVEL_, which "
                           u"the kept submissions keep for their own columns."_s,
                           u"element 2 («T»): the tag name is longer than 63 characters, too "
                           u"long to name a column of the kept submissions."_s};
        // Both tag rules and the folder rule apply only while submissions are kept: the same tags
        // and the relative folder "x" pass here.
        QTest::newRow("not kept: the same tags are fine")
            << ElementList{text(u"TARVEL_ID"_s), text(long64)} << false << u"x"_s
            << QStringList();
        QTest::newRow("kept: a relative submissions folder")
            << ElementList{name} << true << u"data/forms"_s
            << QStringList{u"The submissions folder \"data/forms\" is not an absolute path "
                           u"(one that begins with /)."_s};
        // With the row "distinct tags", which keeps submissions with an empty folder, this shows
        // that both an empty and an absolute folder are accepted.
        QTest::newRow("kept: an absolute folder")
            << ElementList{name} << true << u"/srv/forms"_s << QStringList();
    }

    // Runs each row under the modern style first, against its expected messages, then under the
    // classic style. A failing QCOMPARE returns at once, so the classic check runs only when the
    // modern one has passed.
    void rules()
    {
        QFETCH(ElementList, elements);
        QFETCH(bool, keep);
        QFETCH(QString, folder);
        QFETCH(QStringList, problems);
        Form form;
        form.formName = u"Contact"_s;
        form.elements = elements;
        form.settings.pageStyle = modernPageStyle;
        form.settings.keepSubmissions = keep;
        form.settings.submissionsFolder = folder;
        QCOMPARE(checkPageRules(form), problems);
        // The classic page has always allowed all of it.
        form.settings.pageStyle = classicPageStyle;
        QCOMPARE(checkPageRules(form), QStringList());
    }

    // The modern style's own kinds: the classic style refuses each, naming it; an upload
    // must reach the owner, kept or mailed.
    void kindsOfTheModernStyle()
    {
        // No page style is set at first, so the first check relies on a new Form having the
        // classic style. Kind 9 lies past the known kinds and must give no message under either
        // style.
        Form form;
        form.formName = u"Contact"_s;
        form.elements = {makeElement(u"NAME"_s, u"Name"_s, 0, 0),
                         makeElement(u"TOPIC"_s, u"Topic"_s, 5, 0),
                         makeElement(u"DAYS"_s, u"Days"_s, 6, 0),
                         makeElement(u"WHEN"_s, u"When"_s, 7, 0),
                         makeElement(u"CV"_s, u"CV"_s, 8, 0),
                         makeElement(u"ODD"_s, u"Odd"_s, 9, 0)};
        // The parentheses around the list are needed: the preprocessor does not treat braces as
        // grouping, so the commas between the strings would otherwise split the arguments of
        // QCOMPARE.
        QCOMPARE(checkPageRules(form),
                 (QStringList{u"element 2 («Topic»): The classic page style has no «Select» "
                              u"element; choose the modern style"_s,
                              u"element 3 («Days»): The classic page style has no «Choices» "
                              u"element; choose the modern style"_s,
                              u"element 4 («When»): The classic page style has no «Date» "
                              u"element; choose the modern style"_s,
                              u"element 5 («CV»): The classic page style has no «File» "
                              u"element; choose the modern style"_s}));
        // The same elements now pass as kinds, leaving only the File element, because neither
        // keeping nor mail is set yet.
        form.settings.pageStyle = modernPageStyle;
        QCOMPARE(checkPageRules(form),
                 QStringList{u"element 5 («CV») is a File element, which needs kept "
                             u"submissions or a mail to the owner: turn on keeping the "
                             u"submissions, or set the mail."_s});
        // A sender is needed along with the recipient, since a recipient alone brings the message
        // about a missing sender.
        form.settings.mailTo = u"owner@example.org"_s;
        form.settings.mailFrom = u"form@example.org"_s;
        QCOMPARE(checkPageRules(form), QStringList());
        // Only the recipient is cleared, so the mail is off again and keeping alone must satisfy
        // the File element. The sender left behind must not cause a message.
        form.settings.mailTo.clear();
        form.settings.keepSubmissions = true;
        QCOMPARE(checkPageRules(form), QStringList());
    }

    void mail_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("via");
        QTest::addColumn<QStringList>("problems");
        // An empty recipient means no mail, so the sender and the way of sending are not checked
        // even though both are unusable here.
        QTest::newRow("no mail") << QString() << u"not an address"_s << u"ftp://x"_s
                                 << QStringList();
        // Spaces around each address are ignored, and a plus sign and a subdomain are valid. An
        // empty way of sending stands for the server's sendmail.
        QTest::newRow("two owners, sendmail")
            << u" owner@example.org , office+forms@mail.example.org"_s << u"form@example.org"_s
            << QString() << QStringList();
        // The host is an IPv6 address in brackets, so its own colons must not be taken for the one
        // before the port.
        QTest::newRow("STARTTLS and TLS servers")
            << u"owner@example.org"_s << u"form@example.org"_s << u"smtps://[::1]:465"_s
            << QStringList();
        // The empty piece after the last comma is ignored. Only owner@localhost is reported,
        // having no dot in its domain, and the valid first address is not named.
        QTest::newRow("a recipient that is none, and a comma at the end")
            << u"owner@example.org, owner@localhost,"_s << u"form@example.org"_s
            << u"smtp://mail.example.org:587"_s
            << QStringList{u"The mail recipient \"owner@localhost\" is not an e-mail address: "
                           u"write one or more addresses separated by commas, such as "
                           u"owner@example.org, office@example.org."_s};
        QTest::newRow("no sender") << u"owner@example.org"_s << QString() << QString()
                                   << QStringList{u"The mail needs a sender: write its address "
                                                  u"as the sender."_s};
        // The tab and the text after it would reach the mail's header, so the whole sender is
        // refused and quoted as it stands. Both problems are reported, sender first, so one does
        // not hide the other.
        QTest::newRow("a header in the sender, a server without a port")
            << u"owner@example.org"_s << u"a@example.org\tBcc: x@example.org"_s
            << u"smtp://mail.example.org"_s
            << QStringList{u"The mail sender \"a@example.org\tBcc: x@example.org\" is not an "
                           u"e-mail address."_s,
                           u"The way the mail goes, \"smtp://mail.example.org\", is neither "
                           u"empty (the server's sendmail) nor smtp://HOST:PORT or "
                           u"smtps://HOST:PORT."_s};
        // A port is at most 65535, so 70000 must fail although it is written as a number of the
        // right form.
        QTest::newRow("port out of range")
            << u"owner@example.org"_s << u"form@example.org"_s << u"smtp://h.example:70000"_s
            << QStringList{u"The way the mail goes, \"smtp://h.example:70000\", is neither "
                           u"empty (the server's sendmail) nor smtp://HOST:PORT or "
                           u"smtps://HOST:PORT."_s};
    }

    void mail()
    {
        QFETCH(QString, to);
        QFETCH(QString, from);
        QFETCH(QString, via);
        QFETCH(QStringList, problems);
        Form form;
        form.formName = u"Contact"_s;
        form.elements = {makeElement(u"NAME"_s, u"Name"_s, 0, 0)};
        form.settings.pageStyle = modernPageStyle;
        form.settings.mailTo = to;
        form.settings.mailFrom = from;
        form.settings.mailVia = via;
        QCOMPARE(checkPageRules(form), problems);
    }

    // Rows for the inbox password's hash. Most refused ones differ from an accepted hash in a
    // single detail, so a failing row points at the part of the pattern that slipped.
    void inboxHash_data()
    {
        QTest::addColumn<QString>("hash");
        QTest::addColumn<bool>("accepted");
        const QString bcrypt = u"$2y$10$MgicCXVhlMttEDDsyD5YM.tXz3jQKoIt8cl5XbbdB8scfMJIZRNeq"_s;
        QTest::newRow("no inbox") << QString() << true;
        QTest::newRow("bcrypt $2y$") << bcrypt << true;
        // replace() changes its string in place, so it works on a copy. Index 2 is the letter
        // after "$2", turning $2y$ into $2b$ and leaving the base value for the later rows.
        QTest::newRow("bcrypt $2b$") << QString(bcrypt).replace(2, 1, u'b') << true;
        QTest::newRow("argon2id")
            << u"$argon2id$v=19$m=65536,t=4,p=1$d3k0c000QXVIcHVXUGpGSw$kYP7FJehS0Zek+3g1KW+j9jgvfXUX5GdqRJtiVP1aaw"_s
            << true;
        QTest::newRow("argon2i")
            << u"$argon2i$v=19$m=65536,t=4,p=1$ZHo3aWdNcE5obUQ4SE9OSQ$GqScH3WhRdFBoRVbKjBa11wfHhbw1NGlNCaawv6bJJI"_s
            << true;
        QTest::newRow("the password itself") << u"secret"_s << false;
        QTest::newRow("bcrypt one character short") << bcrypt.chopped(1) << false;
        // Indexes 4 and 5 hold the cost, so 10 becomes 32. The highest cost bcrypt allows is 31,
        // and a check for just two digits would let this through.
        QTest::newRow("bcrypt cost 32") << QString(bcrypt).replace(4, 2, u"32"_s) << false;
        // In many regular expression engines $ also matches before a final line break, so a
        // pattern ending in a plain $ would accept this value.
        QTest::newRow("bcrypt with a line break") << bcrypt + u"\n"_s << false;
        QTest::newRow("an unknown scheme $2x$") << QString(bcrypt).replace(2, 1, u'x') << false;
        QTest::newRow("argon2 of another version")
            << u"$argon2id$v=16$m=65536,t=4,p=1$d3k0c000QXVIcHVXUGpGSw$kYP7FJehS0Zek+3g1KW+j9jgvfXUX5GdqRJtiVP1aaw"_s
            << false;
        QTest::newRow("sha-512 crypt") << u"$6$salt$abcdefghijklmnop"_s << false;
    }

    // Compares whether there is a problem rather than the full text. A refused hash must give
    // exactly one message, and that message must mention password_verify, which ties the refusal
    // to the hash.
    void inboxHash()
    {
        QFETCH(QString, hash);
        QFETCH(bool, accepted);
        Form form;
        form.formName = u"Contact"_s;
        form.elements = {makeElement(u"NAME"_s, u"Name"_s, 0, 0)};
        form.settings.pageStyle = modernPageStyle;
        form.settings.keepSubmissions = true;
        form.settings.inboxPasswordHash = hash;
        const QStringList problems = checkPageRules(form);
        QCOMPARE(problems.isEmpty(), accepted);
        if (!accepted) {
            QCOMPARE(problems.size(), 1);
            QVERIFY(problems.first().contains(u"password_verify"_s));
        }
    }

    // Rows for the page's language and its replaced texts.
    void languageAndTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts"); // key, text, key, text, ...
        QTest::addColumn<QStringList>("problems");
        // A well-formed tag is enough, even without texts for that language. Each placeholder used
        // is one its text can fill in, and {x}, which is no placeholder, counts as ordinary text.
        QTest::newRow("a tag without a catalogue, texts with their placeholders")
            << u"tlh-Latn"_s
            << QStringList{u"empty"_s, u"{caption}?"_s, u"outOfRange"_s, u"{min}..{max}"_s,
                           u"confirm"_s, u"{caption} again"_s, u"submit"_s, u"{x} braces"_s}
            << QStringList();
        // The underscore makes it invalid: the parts of a language tag are joined by hyphens.
        QTest::newRow("not a tag") << u"en_GB"_s << QStringList()
                                   << QStringList{u"The page language \"en_GB\" is not a language "
                                                  u"tag: write one such as en, cs or de-AT."_s};
        // Keys are case-sensitive, so "Submit" is unknown although "submit" exists. The messages
        // come in key order, not in the order of insertion: fileTooLarge is reported before
        // thankYou, and the capital S sorts first. The list of names comes from
        // pageTextNameList(), so a new text does not break this row.
        QTest::newRow("unknown key, empty text, misplaced placeholder")
            << u"cs"_s
            << QStringList{u"Submit"_s, u"x"_s, u"cancel"_s, QString(), u"thankYou"_s,
                           u"{caption} {form}"_s, u"fileTooLarge"_s, u"{min}"_s}
            << QStringList{
                   u"There is no page text \"Submit\": the texts are "_s + pageTextNameList() + u'.',
                   u"The page text \"cancel\" is empty: remove it for the language's own text."_s,
                   u"The page text \"fileTooLarge\" holds {min}, which it cannot fill in: it "
                   u"takes only {caption}, {max}."_s,
                   u"The page text \"thankYou\" holds {caption}, {form}, which it cannot fill in: "
                   u"it takes no placeholder."_s};
    }
    void languageAndTexts()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, problems);
        Form form;
        form.formName = u"Contact"_s;
        form.elements = {makeElement(u"NAME"_s, u"Name"_s, 0, 0)};
        form.settings.pageStyle = modernPageStyle;
        form.settings.language = language;
        // Takes the flat list two strings at a time: eight strings give pairs at 0, 2, 4 and 6.
        // The bound i + 1 keeps texts[i + 1] inside the list, and an empty list inserts nothing.
        for (qsizetype i = 0; i + 1 < texts.size(); i += 2)
            form.settings.texts.insert(texts[i], texts[i + 1]);
        QCOMPARE(checkPageRules(form), problems);
        // The classic page has neither.
        form.settings.pageStyle = classicPageStyle;
        QCOMPARE(checkPageRules(form), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestPageRules)
#include "tst_pagerules.moc"
