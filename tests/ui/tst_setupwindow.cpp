/*
 * Checks that a settings window, the live settings of its form document and the settings file stay
 * in step. A test builds an OpenedSetup, which loads the file into the document and opens the
 * window over it, then works the controls by object name or replaces the document's settings as an
 * opened form file would. Edits reach the document at once while the window writes the file on OK,
 * so the tests look at the document and the file separately. Before each test the settings file is
 * removed and the ScriptedDialogs are renewed; their modalAnswer plays the user inside a modal
 * dialog and has to be set before the click that opens it.
 */
#include "document/formdocument.h"
#include "document/formfile.h"
#include "generator/generator.h"
#include "scripteddialogs.h"
#include "settings/settingsstore.h"
#include "tabchain.h"
#include "ui/dialogservice.h"
#include "ui/picturebutton.h"
#include "ui/setupwindow.h"
#include "ui/windowframe.h"

#include "changedsettings.h"
#include "controls.h"
#include "filesizelimit.h"
#include "focusmarkcheck.h"
#include "phpverify.h"
#include "testfiles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace tarvel;
using tarvel::test::control;
using tarvel::test::namesOf;
using tarvel::test::readFileBytes;
using tarvel::test::pressButton;
using tarvel::test::tabChain;
using tarvel::test::tabChainProblem;
using tarvel::test::withSettings;
using tarvel::test::writeFileBytes;

namespace {

// The six controls the CSS switch governs.
const char *const styleControls[] = {"pageColorEdit", "pageColorLabel", "fontNameCombo",
                                     "fontNameLabel", "fontSizeSpin",   "fontSizeLabel"};
// Controls that stay enabled when the CSS switch goes off. The list holds for the classic page:
// the modern style disables alertModeCombo whatever the switch says.
const char *const alwaysEnabled[] = {"selectColorButton", "alignmentCombo", "alertModeCombo",
                                     "afterSubmitCombo", "useCssCheck"};

// A settings window as the program builds it: over a form document whose live settings
// were loaded from the settings file.
struct OpenedSetup
{
    // The document is filled while the window's arguments are evaluated, so the window's
    // constructor already finds the loaded settings in it.
    explicit OpenedSetup(const QString &path = settingsFilePath(), QWidget *parent = nullptr)
        : window(loaded(document, path), path, parent)
    {
    }
    // Hands back the same document it fills, so that loading fits into the initializer of the
    // window.
    static FormDocument &loaded(FormDocument &document, const QString &path)
    {
        // The loaded values are first brought to what the controls can show, so the document and
        // the window agree from the start: size=40 in the file becomes 16, and align=7 becomes -1.
        document.reset({{}, {}, asShownInControls(loadSettings(path))});
        return document;
    }
    // Reads the document and not the controls, so comparing it proves that an edit became live. It
    // returns a copy, which later edits leave alone.
    PageSettings currentSettings() const { return document.settings(); }

    // Must stay declared before the window: members are built in this order and destroyed in
    // reverse, so the document is there when the window is constructed over it and outlives it.
    FormDocument document;
    SetupWindow window;
};

} // namespace

// Qt Test runs the private slots as tests; a slot named with _data fills the rows for the slot of
// the same name without it. init and cleanup run around each row, so rows share no file and no
// scripted answers.
class TestSetupWindow : public QObject
{
    Q_OBJECT

    std::optional<ScriptedDialogs> m_dialogs;
    // The path OpenedSetup uses by default, so a file written here before an OpenedSetup is built
    // is the one its window loads.
    QString m_path;

private slots:
    void initTestCase()
    {
        substituteMissingFaces();
        m_path = settingsFilePath();
        // init deletes this file before each test and several tests overwrite it, hence the look
        // at where it lies.
        QVERIFY(m_path.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    }
    void init()
    {
        // A new object drops the answers, errors and dialog names recorded by the test before;
        // that is why tests can compare modalDialogs with a list of one name.
        m_dialogs.emplace();
        // The result is ignored: with no file to remove the call fails, and no file is just the
        // state wanted. A window opened now shows the defaults.
        QFile::remove(m_path);
    }
    // The answers are lambdas that hold references to a test's local variables, so they are
    // dropped as soon as the test is over.
    void cleanup() { m_dialogs.reset(); }

    // Takes the switch through classic and off, classic and on, then modern. The box mirrors
    // keepSubmissions in both styles, while storesSubmissions also takes the page style into
    // account.
    void storageSwitchIsForTheModernStyleOnly()
    {
        OpenedSetup setup;
        auto *keep = control<QCheckBox>(setup.window, "keepSubmissionsCheck");
        QVERIFY(!keep->isEnabled());
        QVERIFY2(keep->toolTip().contains(u"modern page style"_s) &&
                     keep->toolTip().contains(u"addslashes"_s),
                 qPrintable(keep->toolTip()));
        QVERIFY(!control<QLineEdit>(setup.window, "submissionsDsnEdit")->isEnabled());
        // A form file may hold the switch on; the classic page still keeps nothing.
        setup.document.setSettings(withSettings([](PageSettings &s) {
            s.keepSubmissions = true;
            s.submissionsDsn = u"pgsql:host=db;dbname=site"_s;
        }));
        // A disabled box still shows the value the document holds, so the choice is not lost while
        // the classic style is on.
        QVERIFY(keep->isChecked());
        QCOMPARE(control<QLineEdit>(setup.window, "submissionsDsnEdit")->text(),
                 u"pgsql:host=db;dbname=site"_s);
        // keepSubmissions is true here, yet the answer is no because of the classic style. Below,
        // changing the style alone turns it into yes.
        QVERIFY(!storesSubmissions(setup.currentSettings()));

        // With the modern style the switch and then the data source may be changed.
        control<QComboBox>(setup.window, "pageStyleCombo")->setCurrentIndex(modernPageStyle);
        QVERIFY(keep->isEnabled());
        QVERIFY(storesSubmissions(setup.currentSettings()));
        // The box came in checked with the document's settings, so the first click turns it off
        // and the second turns it on again.
        keep->click();
        QVERIFY(!setup.currentSettings().keepSubmissions);
        QVERIFY(!control<QLineEdit>(setup.window, "submissionsDsnEdit")->isEnabled());
        keep->click();
        auto *dsn = control<QLineEdit>(setup.window, "submissionsDsnEdit");
        QVERIFY(dsn->isEnabled());
        // The input still holds the pgsql source from the document; without clearing it the typed
        // text would be added to that.
        dsn->clear();
        QTest::keyClicks(dsn, u"mysql:host=db;dbname=site"_s);
        QCOMPARE(setup.currentSettings().submissionsDsn, u"mysql:host=db;dbname=site"_s);
        // The folder of the default file follows the same switch.
        auto *folder = control<QLineEdit>(setup.window, "submissionsFolderEdit");
        QVERIFY(folder->isEnabled());
        QTest::keyClicks(folder, u"/srv/forms"_s);
        QCOMPARE(setup.document.settings().submissionsFolder, u"/srv/forms"_s);
        // Off and on once more before saving: what was typed must survive the switch, since the
        // saved data source is compared with it below.
        keep->click();
        QVERIFY(!folder->isEnabled());
        keep->click();
        control<PictureButton>(setup.window, "okButton")->click();
        const PageSettings saved = loadSettings(m_path);
        QVERIFY(saved.keepSubmissions);
        QCOMPARE(saved.submissionsDsn, u"mysql:host=db;dbname=site"_s);
    }

    // Changes the style from the list and from the document, because the button has to follow both
    // ways.
    void mailButtonIsForTheModernStyleOnly()
    {
        OpenedSetup setup;
        auto *mail = control<QPushButton>(setup.window, "mailButton");
        auto *styles = control<QComboBox>(setup.window, "pageStyleCombo");
        QVERIFY(!mail->isEnabled());
        QVERIFY(mail->toolTip().contains(u"modern page style"_s));
        styles->setCurrentIndex(modernPageStyle);
        QVERIFY(mail->isEnabled());
        styles->setCurrentIndex(classicPageStyle);
        QVERIFY(!mail->isEnabled());
        // A form file that brings the modern style enables it too.
        setup.document.setSettings(
            withSettings([](PageSettings &s) { s.pageStyle = modernPageStyle; }));
        QVERIFY(mail->isEnabled());
    }

    // The Mail window shows the live mail settings; its OK makes what was typed live (the
    // Setup window's OK saves it), its Cancel changes nothing.
    void mailWindowEditsTheLiveSettings()
    {
        // The file brings the modern style (style=1), without which the Mail button would be
        // disabled and the click below would open nothing.
        QVERIFY(writeFileBytes(m_path, "[data]\nstyle=1\nmailTo=owner@example.org\n"));
        OpenedSetup setup;
        // The form's name goes into the suggested subject: "Contact" gives "Contact: a new
        // submission".
        setup.document.setFormName(u"Contact"_s);
        auto *mail = control<QPushButton>(setup.window, "mailButton");
        const auto input = [](QDialog &dialog, const char *name) {
            return control<QLineEdit>(dialog, name);
        };

        // Set before the click, because click() comes back only after the dialog is over; the
        // checks on the live settings can then follow it directly.
        m_dialogs->modalAnswer = [&](QDialog &dialog) {
            QCOMPARE(input(dialog, "mailToEdit")->text(), u"owner@example.org"_s);
            QCOMPARE(input(dialog, "mailSubjectEdit")->placeholderText(),
                     u"Contact: a new submission"_s);
            QCOMPARE(input(dialog, "mailViaEdit")->placeholderText(),
                     u"Empty: the server's sendmail; or smtp://host:587, smtps://host:465"_s);
            for (const char *name :
                 {"mailToEdit", "mailFromEdit", "mailSubjectEdit", "mailViaEdit"})
                QVERIFY2(!input(dialog, name)->toolTip().isEmpty(), name);
            QTest::keyClicks(input(dialog, "mailToEdit"), u", Office <office@example.org> "_s);
            QTest::keyClicks(input(dialog, "mailFromEdit"), u"forms@example.org"_s);
            input(dialog, "mailSubjectEdit")->insert(u"Nová zpráva"_s); // keyClicks is ASCII only
            QTest::keyClicks(input(dialog, "mailViaEdit"), u"smtps://mail.example.org:465"_s);
            pressButton(dialog, QDialogButtonBox::Ok);
        };
        mail->click();
        QCOMPARE(m_dialogs->modalDialogs, QStringList{u"MailDialog"_s});
        const PageSettings typed = withSettings([](PageSettings &s) {
            s.pageStyle = modernPageStyle;
            s.mailTo = u"owner@example.org, Office <office@example.org>"_s; // the blank dropped
            s.mailFrom = u"forms@example.org"_s;
            s.mailSubject = u"Nová zpráva"_s;
            s.mailVia = u"smtps://mail.example.org:465"_s;
        });
        // Comparing the whole settings shows that the four mail values changed and that nothing
        // else did.
        QCOMPARE(setup.currentSettings(), typed);
        QCOMPARE(loadSettings(m_path).mailFrom, QString()); // live, not saved yet

        // Cancel leaves the live settings as they were, whatever was typed.
        m_dialogs->modalAnswer = [&](QDialog &dialog) {
            // The second window is filled from the live settings, so it shows what the first one's
            // OK put there although no file has been written yet.
            QCOMPARE(input(dialog, "mailViaEdit")->text(), u"smtps://mail.example.org:465"_s);
            input(dialog, "mailToEdit")->clear();
            QTest::keyClicks(input(dialog, "mailSubjectEdit"), u" (changed)"_s);
            pressButton(dialog, QDialogButtonBox::Cancel);
        };
        mail->click();
        QCOMPARE(setup.currentSettings(), typed);

        control<PictureButton>(setup.window, "okButton")->click();
        QVERIFY(m_dialogs->errors.isEmpty());
        // The file is read afresh, so this also shows that the accented subject and the angle
        // brackets of the recipient survive writing and loading.
        QCOMPARE(loadSettings(m_path), typed);

        // A form opened with other mail settings: the next Mail window shows those.
        PageSettings opened = typed;
        opened.mailTo = u"new@example.org"_s;
        // An emptied subject is the telling case: a window that kept its earlier inputs would
        // still show the old subject.
        opened.mailSubject.clear();
        setup.document.setSettings(opened);
        m_dialogs->modalAnswer = [&](QDialog &dialog) {
            QCOMPARE(input(dialog, "mailToEdit")->text(), u"new@example.org"_s);
            QCOMPARE(input(dialog, "mailSubjectEdit")->text(), QString());
            pressButton(dialog, QDialogButtonBox::Ok);
        };
        mail->click();
        // OK without typing writes back what was shown, so the settings must come out exactly as
        // they were opened.
        QCOMPARE(setup.currentSettings(), opened);
    }

    // No input of the Mail window takes a line break or a control character, typed or
    // pasted: a line break in a recipient would add a header to the mail.
    // The inbox lists the kept submissions, so its password is asked for only when the page
    // keeps them: the modern style with "Keep accepted submissions" on.
    void inboxPasswordButtonNeedsKeptSubmissions()
    {
        // The button needs two conditions, so the test meets them one at a time and then takes
        // each away in turn.
        OpenedSetup setup;
        auto *inbox = control<QPushButton>(setup.window, "inboxPasswordButton");
        auto *styles = control<QComboBox>(setup.window, "pageStyleCombo");
        auto *keep = control<QCheckBox>(setup.window, "keepSubmissionsCheck");
        QVERIFY(!inbox->isEnabled());
        QVERIFY(inbox->toolTip().contains(u"modern page style"_s));
        styles->setCurrentIndex(modernPageStyle);
        QVERIFY(!inbox->isEnabled()); // not keeping yet
        keep->click();
        QVERIFY(inbox->isEnabled());
        // The tool tip changes with the state: disabled, it names the style that is needed;
        // enabled, it speaks of the hash that is kept.
        QVERIFY(inbox->toolTip().contains(u"hash"_s));
        // The keep box stays checked here; the style alone is enough to disable the button.
        styles->setCurrentIndex(classicPageStyle);
        QVERIFY(!inbox->isEnabled());
        styles->setCurrentIndex(modernPageStyle);
        // The box kept its check while the classic style was on, so this click turns it off and
        // the button goes with it.
        keep->click();
        QVERIFY(!inbox->isEnabled());
        // A form file that brings both enables it too.
        setup.document.setSettings(withSettings([](PageSettings &s) {
            s.pageStyle = modernPageStyle;
            s.keepSubmissions = true;
        }));
        QVERIFY(inbox->isEnabled());
    }

    // OK with the password typed twice makes its hash live, which PHP's password_verify
    // accepts; the inputs are wiped; neither the settings file
    // nor the form file holds the password. Another password replaces the hash.
    void inboxPasswordKeepsOnlyItsHash()
    {
        // Accented letters test that the password is hashed in the encoding PHP will see, and the
        // plain tail "42!" gives the search through the saved files something that no encoding of
        // the letters can hide.
        const QString password = u"Sněhová vločka 42!"_s;
        OpenedSetup setup;
        setup.document.setSettings(withSettings([](PageSettings &s) {
            s.pageStyle = modernPageStyle;
            s.keepSubmissions = true;
        }));
        auto *inbox = control<QPushButton>(setup.window, "inboxPasswordButton");
        m_dialogs->modalAnswer = [&](QDialog &dialog) {
            auto *entry = control<QLineEdit>(dialog, "passwordEdit");
            auto *again = control<QLineEdit>(dialog, "confirmationEdit");
            QCOMPARE(entry->echoMode(), QLineEdit::Password);
            QCOMPARE(again->echoMode(), QLineEdit::Password);
            QVERIFY(!control<QPushButton>(dialog, "removeButton")->isEnabled()); // none yet
            entry->insert(password); // keyClicks is ASCII only
            again->insert(password);
            pressButton(dialog, QDialogButtonBox::Ok);
            // The dialog object still exists while this answer runs, so the inputs can be looked
            // at after OK has been handled.
            QCOMPARE(entry->text(), QString());
            QCOMPARE(again->text(), QString());
        };
        inbox->click();
        QCOMPARE(m_dialogs->modalDialogs, QStringList{u"InboxPasswordDialog"_s});
        const QString hash = setup.currentSettings().inboxPasswordHash;
        // The prefix names the hashing method in the format that PHP's password_verify reads.
        QVERIFY2(hash.startsWith(u"$argon2id$"_s), qPrintable(hash));
        QVERIFY(!hash.contains(password));
        // Nothing else changed.
        PageSettings expected = setup.currentSettings();
        // With the hash blanked out, the live settings must equal those set at the start, so the
        // hash is the only thing OK changed.
        expected.inboxPasswordHash.clear();
        QCOMPARE(expected, withSettings([](PageSettings &s) {
                     s.pageStyle = modernPageStyle;
                     s.keepSubmissions = true;
                 }));

        control<PictureButton>(setup.window, "okButton")->click();
        QVERIFY(m_dialogs->errors.isEmpty());
        QCOMPARE(loadSettings(m_path).inboxPasswordHash, hash);
        Form form;
        form.formName = u"Contact"_s;
        // A form file carries the settings of its form, so the hash is expected in it as well as
        // in the settings file.
        form.settings = setup.currentSettings();
        const QByteArray formFile = writeFormFile(form);
        QVERIFY(formFile.contains(hash.toUtf8()));
        for (const QByteArray &bytes : {readFileBytes(m_path), formFile}) {
            QVERIFY(!bytes.contains(password.toUtf8()));
            // Searched for apart from the whole password: the tail would still show if the
            // accented letters had been written escaped or in another encoding.
            QVERIFY(!bytes.contains("42!"));
        }

        // The window says a password is set; a new one replaces the hash.
        m_dialogs->modalAnswer = [&](QDialog &dialog) {
            // Disabled in the first window, enabled now: the dialog learns from the live settings
            // that a hash exists.
            QVERIFY(control<QPushButton>(dialog, "removeButton")->isEnabled());
            control<QLineEdit>(dialog, "passwordEdit")->insert(u"another"_s);
            control<QLineEdit>(dialog, "confirmationEdit")->insert(u"another"_s);
            pressButton(dialog, QDialogButtonBox::Ok);
        };
        inbox->click();
        const QString replaced = setup.currentSettings().inboxPasswordHash;
        QVERIFY(replaced.startsWith(u"$argon2id$"_s) && replaced != hash);

        // Kept for the end because QSKIP leaves the test here; the checks above need no PHP and
        // have already run.
        if (!test::havePhp())
            QSKIP("php is not installed");
        QVERIFY(test::phpVerifies(password, hash));
        // The same password without its accents must fail. It would pass if the accents were
        // dropped before hashing.
        QVERIFY(!test::phpVerifies(u"Snehova vlocka 42!"_s, hash));
        QVERIFY(test::phpVerifies(u"another"_s, replaced));
    }

    // Cancel, or OK with entries that differ or are empty, changes nothing: the window says
    // why and stays open, and the hash set before stays.
    void inboxPasswordRefusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QDialogButtonBox::StandardButton>("button");
        // A part of the text expected in the dialog's message label. It is empty for Cancel, where
        // the checks that belong to a refused OK are passed over.
        QTest::addColumn<QString>("message");
        QTest::newRow("cancel") << u"secret"_s << u"secret"_s << QDialogButtonBox::Cancel
                                << QString();
        // The two entries differ only in the case of the last letter, so the comparison has to be
        // exact.
        QTest::newRow("entries differ")
            << u"secret"_s << u"secreT"_s << QDialogButtonBox::Ok << u"differ"_s;
        QTest::newRow("second entry empty")
            << u"secret"_s << QString() << QDialogButtonBox::Ok << u"differ"_s;
        // Two empty entries are equal, so comparing them alone would let them through; they need a
        // refusal and a message of their own.
        QTest::newRow("both empty")
            << QString() << QString() << QDialogButtonBox::Ok << u"both boxes"_s;
    }

    void inboxPasswordRefusalsChangeNothing()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QDialogButtonBox::StandardButton, button);
        QFETCH(QString, message);
        const PageSettings before = withSettings([](PageSettings &s) {
            s.pageStyle = modernPageStyle;
            s.keepSubmissions = true;
            // A hash is in place beforehand, so that a refusal which cleared or replaced it would
            // show. Nothing verifies a password against it here.
            s.inboxPasswordHash = u"$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA"_s;
        });
        OpenedSetup setup;
        setup.document.setSettings(before);
        m_dialogs->modalAnswer = [&](QDialog &dialog) {
            control<QLineEdit>(dialog, "passwordEdit")->insert(first);
            control<QLineEdit>(dialog, "confirmationEdit")->insert(second);
            pressButton(dialog, button);
            QVERIFY2(control<QLabel>(dialog, "messageLabel")->text().contains(message),
                     qPrintable(control<QLabel>(dialog, "messageLabel")->text()));
            if (!message.isEmpty()) {
                // A refused OK must leave the dialog without the Accepted result, with the second
                // entry wiped so that it has to be typed again.
                QVERIFY(dialog.result() != QDialog::Accepted);
                QCOMPARE(control<QLineEdit>(dialog, "confirmationEdit")->text(), QString());
            }
        };
        control<QPushButton>(setup.window, "inboxPasswordButton")->click();
        QCOMPARE(m_dialogs->modalDialogs.size(), 1);
        // The settings must be untouched in each row, the hash included.
        QCOMPARE(setup.currentSettings(), before);
    }

    // "Remove the inbox" clears the hash, whatever was typed.
    void removingTheInboxClearsTheHash()
    {
        OpenedSetup setup;
        setup.document.setSettings(withSettings([](PageSettings &s) {
            s.pageStyle = modernPageStyle;
            s.keepSubmissions = true;
            s.inboxPasswordHash = u"$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA"_s;
        }));
        m_dialogs->modalAnswer = [&](QDialog &dialog) {
            // Only the first box is filled, which OK would refuse as entries that differ; removing
            // must not look at the boxes at all.
            control<QLineEdit>(dialog, "passwordEdit")->insert(u"typed"_s);
            control<QPushButton>(dialog, "removeButton")->click();
        };
        control<QPushButton>(setup.window, "inboxPasswordButton")->click();
        QCOMPARE(setup.currentSettings().inboxPasswordHash, QString());
        // Removing the inbox ends the password only; the page goes on keeping its submissions.
        QVERIFY(setup.currentSettings().keepSubmissions);
    }

    // One row for each input, named after its control, so a failure tells which input let
    // something in.
    void mailInputsRefuseLineBreaks_data()
    {
        // Bytes and not a QString, because control() looks a widget up by a plain C string.
        QTest::addColumn<QByteArray>("input");
        for (const char *name : {"mailToEdit", "mailFromEdit", "mailSubjectEdit", "mailViaEdit"})
            QTest::newRow(name) << QByteArray(name);
    }

    void mailInputsRefuseLineBreaks()
    {
        QFETCH(QByteArray, input);
        OpenedSetup setup;
        control<QComboBox>(setup.window, "pageStyleCombo")->setCurrentIndex(modernPageStyle);
        m_dialogs->modalAnswer = [&](QDialog &dialog) {
            auto *edit = control<QLineEdit>(dialog, input.constData());
            // A valid text goes in first, so that the test can tell a refused paste from an input
            // that takes nothing at all.
            QTest::keyClicks(edit, u"a@x.example"_s);
            for (const QString &pasted :
                 {u"\nBcc: b@y.example"_s, u"\r"_s, u"\u2028"_s, u"\u001b"_s, u"\u0085"_s}) {
                QGuiApplication::clipboard()->setText(pasted);
                edit->paste();
            }
            // insert() does not go through the clipboard, so this covers a second way into the
            // input, with the control characters U+0001 and U+007F.
            edit->insert(u"\u0001"_s);
            edit->insert(u"\u007f"_s);
            QCOMPARE(edit->text(), u"a@x.example"_s);
            pressButton(dialog, QDialogButtonBox::Ok);
        };
        control<QPushButton>(setup.window, "mailButton")->click();
        const PageSettings live = setup.currentSettings();
        // Only the input of this row was typed into; the other three stay empty, so both values
        // are right here.
        for (const QString &text : {live.mailTo, live.mailFrom, live.mailSubject, live.mailVia})
            QVERIFY(text.isEmpty() || text == u"a@x.example"_s);
        // What the inputs let through must also be something the settings file accepts.
        QVERIFY(saveSettings(m_path, live));
    }

    // Pins the look of the window: size, places, texts, fonts and list entries. A control that is
    // moved or renamed on purpose needs its row changed here too.
    void windowLayout()
    {
        OpenedSetup setup;
        SetupWindow &form = setup.window;
        QCOMPARE(form.windowTitle(), u"Setup  Tarvel"_s);
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(form.minimumSize(), QSize(375, 354));
        QCOMPARE(form.maximumSize(), QSize(375, 354));
        QCOMPARE(form.palette().color(QPalette::Window), QColor(0x99, 0x99, 0xCC));
        QVERIFY(!form.isModal());

        // Places count from a control's parent. The panel starts at x = -8, so okButton at 264 in
        // the panel stands at 256 in the window, in line with selectColorButton. The panel reaches
        // past the window on the right and at the bottom (-8 + 393 = 385 of 375, 248 + 109 = 357
        // of 354), so its frame is cut off there.
        const struct
        {
            const char *name;
            QRect geometry;
        } placed[] = {
            {"useCssCheck", {0, 16, 153, 25}},
            {"pageColorEdit", {144, 48, 105, 21}},
            {"selectColorButton", {256, 40, 48, 30}},
            {"fontNameCombo", {144, 80, 145, 21}},
            {"fontSizeSpin", {144, 112, 41, 22}},
            {"alignmentCombo", {144, 144, 105, 21}},
            {"alertModeCombo", {144, 176, 217, 22}},
            {"afterSubmitCombo", {144, 208, 217, 22}},
            // one row taller than it was, for the Inbox password button
            {"buttonPanel", {-8, 248, 393, 109}},
            {"okButton", {264, 19, 48, 30}},
            {"cancelButton", {320, 19, 48, 30}},
            // in the free corner below OK and Storno, beside the submissions folder
            {"mailButton", {264, 52, 104, 23}},
            {"inboxPasswordButton", {264, 80, 104, 23}},
            // the page style sits in the free corner beside the CSS switch
            {"pageStyleLabel", {184, 19, 66, 16}},
            {"pageStyleCombo", {256, 16, 105, 21}},
            // the page language beside the font size, its texts beside the alignment
            {"languageLabel", {192, 115, 60, 16}},
            {"languageCombo", {256, 112, 105, 21}},
            {"textsButton", {256, 143, 105, 23}},
        };
        for (const auto &[name, geometry] : placed)
            QVERIFY2(control<QWidget>(form, name)->geometry() == geometry, name);
        // Without the parent the places above would be ambiguous: the same numbers in the window
        // itself would be another spot.
        QCOMPARE(control<QWidget>(form, "okButton")->parentWidget()->objectName(),
                 u"buttonPanel"_s);
        QCOMPARE(control<QWidget>(form, "cancelButton")->parentWidget()->objectName(),
                 u"buttonPanel"_s);
        QCOMPARE(control<QWidget>(form, "mailButton")->parentWidget()->objectName(),
                 u"buttonPanel"_s);
        QCOMPARE(control<QPushButton>(form, "mailButton")->text(), u"Mail..."_s);
        QCOMPARE(control<QWidget>(form, "inboxPasswordButton")->parentWidget()->objectName(),
                 u"buttonPanel"_s);
        QCOMPARE(control<QPushButton>(form, "inboxPasswordButton")->text(), u"Inbox password..."_s);

        const struct
        {
            const char *name;
            QString text;
            QString family;
        } labels[] = {
            {"pageColorLabel", u"Page colors"_s, u"Tahoma"_s},
            {"fontNameLabel", u"Font name in the form"_s, u"Tahoma"_s},
            {"fontSizeLabel", u"Font size"_s, u"Tahoma"_s},
            {"alignmentLabel", u"Form alignment"_s, u"Tahoma"_s},
            {"alertModeLabel", u"Display alerts in form with:"_s, u"Arial"_s},
            {"afterSubmitLabel", u"After form is processed"_s, u"Arial"_s},
            {"pageStyleLabel", u"Page style"_s, u"Tahoma"_s},
        };
        for (const auto &[name, text, family] : labels) {
            const QLabel *label = control<QLabel>(form, name);
            QCOMPARE(label->text(), text);
            // family() gives the name the label asked for, not the face the system found for it,
            // so the check does not depend on the fonts installed.
            QCOMPARE(label->font().family(), family);
            QCOMPARE(label->font().pointSize(), 8);
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        }
        const QCheckBox *css = control<QCheckBox>(form, "useCssCheck");
        QCOMPARE(css->text(), u"Use simple graphics with CSS styles"_s);

        // Reads a list's entries in their order, for comparing a whole list at once.
        const auto entries = [&](const char *name) {
            QStringList texts;
            const QComboBox *list = control<QComboBox>(form, name);
            for (int i = 0; i < list->count(); ++i)
                texts << list->itemText(i);
            return texts;
        };
        QCOMPARE(entries("fontNameCombo"), QStringList({u"Arial"_s, u"Courier"_s, u"MS Serif"_s,
                                                        u"Times New Roman"_s, u"Verdana"_s}));
        // The order matters in this list and the next two: the settings hold the index of the
        // entry and not its text, so align=2 means Right. Reordering the entries would change what
        // saved files mean.
        QCOMPARE(entries("alignmentCombo"), QStringList({u"Left"_s, u"Center"_s, u"Right"_s}));
        QCOMPARE(entries("alertModeCombo"),
                 QStringList({u"HTML text"_s, u"JavaScript messages"_s}));
        QCOMPARE(entries("afterSubmitCombo"),
                 QStringList({u"Redirect to homepage"_s, u"Close page window"_s}));
        QCOMPARE(entries("pageStyleCombo"), QStringList({u"Classic"_s, u"Modern"_s}));
        QCOMPARE(control<QLabel>(form, "pageStyleLabel")->buddy(),
                 control<QWidget>(form, "pageStyleCombo"));
        QVERIFY(control<QComboBox>(form, "fontNameCombo")->isEditable());
        for (const char *name : {"alignmentCombo", "alertModeCombo", "afterSubmitCombo"})
            QVERIFY2(!control<QComboBox>(form, name)->isEditable(), name);
        for (const char *name : {"alertModeCombo", "afterSubmitCombo"}) {
            const QComboBox *list = control<QComboBox>(form, name);
            QStyleOptionViewItem option;
            // Asks the delegate for the height of the first row, so the row height is checked
            // without opening the list.
            QCOMPARE(list->itemDelegate()->sizeHint(option, list->model()->index(0, 0)).height(),
                     16);
        }
        const auto *size = control<QSpinBox>(form, "fontSizeSpin");
        // The same limits apply when a file is loaded: a size of 3 is shown as 8 and a size of 40
        // as 16.
        QCOMPARE(size->minimum(), 8);
        QCOMPARE(size->maximum(), 16);
    }

    // The size box's arrows stand out from the buttons they are drawn on: the window's white
    // label colour does not reach them.
    void sizeBoxArrowsStandOut()
    {
        // Paints the spin box, asks the style where its two buttons are and compares the shades
        // found inside each of them.
        OpenedSetup setup;
        SetupWindow &form = setup.window;
        form.showSetup();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *box = control<QSpinBox>(form, "fontSizeSpin");
        const QImage image = box->grab().toImage();
        QStyleOptionSpinBox option;
        option.initFrom(box);
        // The style leaves out buttons that are not among the sub-controls, so all are asked for
        // before their rectangles are looked up.
        option.subControls = QStyle::SC_All;
        for (const QStyle::SubControl button : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
            // Inside the button and inside the box's frame.
            const QRect area = box->style()
                                   ->subControlRect(QStyle::CC_SpinBox, &option, button, box)
                                   .adjusted(2, 2, -2, -2) &
                               image.rect().adjusted(2, 2, -2, -2);
            // Also protects the search below, which starts from the first counted colour and needs
            // at least one.
            QVERIFY(!area.isEmpty());
            // The face is the commonest colour of the button; the arrow, what differs most.
            QHash<QRgb, int> counts;
            // Counts how often each colour occurs; a QHash starts a new colour at 0.
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    ++counts[image.pixel(x, y)];
            QRgb face = counts.constBegin().key();
            for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
                if (it.value() > counts.value(face))
                    face = it.key();
            // The widest distance in grey, from 0 to 255, between the face and another colour. On
            // a face of 240 a black arrow gives 240, while a white one gives 15 and would fail.
            int contrast = 0;
            for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
                contrast = std::max(contrast, std::abs(qGray(it.key()) - qGray(face)));
            QVERIFY2(contrast > 100, qPrintable(QString::number(contrast)));
        }
    }

    // Every control shows the focus plainly, the lists and the spin box included.
    void focusIsMarkedOnEveryControl()
    {
        OpenedSetup setup;
        SetupWindow &form = setup.window;
        // Keyboard focus needs an active window, so the test waits for that and not just for the
        // window to be painted.
        form.showSetup();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const char *const controls[] = {"pageColorEdit",  "fontSizeSpin",     "fontNameCombo",
                                        "alignmentCombo", "afterSubmitCombo", "alertModeCombo",
                                        "useCssCheck"};
        for (const char *name : controls) {
            // The focus needs another control to go to, so this must not be the one under test:
            // the first control is paired with the second, the others with the first. Comparing
            // the pointers is enough, as name comes from the same array.
            QWidget *elsewhere =
                control<QWidget>(form, name == controls[0] ? controls[1] : controls[0]);
            const int contrast = focusMarkContrast(&form, control<QWidget>(form, name), elsewhere);
            QVERIFY2(contrast > 80,
                     qPrintable(u"%1: %2"_s.arg(QLatin1StringView(name)).arg(contrast)));
        }
    }

    // Tab follows the controls as they stand, row by row; the controls of the kept
    // submissions, enabled here, come after the page's.
    void keyboardOrderFollowsTheScreen()
    {
        // Tab passes over disabled controls, so the modern style and the keep switch are set first
        // to bring the page's later controls into the order.
        OpenedSetup setup;
        SetupWindow &form = setup.window;
        control<QComboBox>(form, "pageStyleCombo")->setCurrentIndex(1); // modern: all enabled
        control<QCheckBox>(form, "keepSubmissionsCheck")->setChecked(true);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The first ten names are compared outright, the whole chain by tabChainProblem. The order
        // follows the places in windowLayout: y = 16, 48, 80, 112 and about 144, from left to
        // right in a row. The colour button is missing because picture buttons take no focus.
        const QList<QWidget *> chain = tabChain(control<QWidget>(form, "useCssCheck"));
        // The modern page has no alert mode: its list is passed over.
        QCOMPARE(namesOf(chain).mid(0, 10),
                 (QStringList{u"useCssCheck"_s, u"pageStyleCombo"_s, u"pageColorEdit"_s,
                              u"fontNameCombo"_s, u"fontSizeSpin"_s, u"languageCombo"_s,
                              u"alignmentCombo"_s, u"textsButton"_s, u"afterSubmitCombo"_s,
                              u"keepSubmissionsCheck"_s}));
        const QString problem = tabChainProblem(&form, chain);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void pictureButtons()
    {
        OpenedSetup setup;
        SetupWindow &form = setup.window;
        for (const char *name : {"cancelButton", "okButton", "selectColorButton"}) {
            auto *button = control<PictureButton>(form, name);
            // A click on such a button leaves the focus where it was, so a box being edited does
            // not get a focus change when OK is clicked.
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
            QVERIFY2(QFile::exists(button->property("picture").toString()), name);
            // The artwork is drawn: the picture is not one flat colour.
            const QImage picture = button->grab().toImage();
            // The three buttons are 48 by 30. A point near the left edge is compared with the
            // centre, and the centre with a point above it; one difference is enough.
            QVERIFY2(picture.pixelColor(2, 15) != picture.pixelColor(24, 15) ||
                         picture.pixelColor(24, 15) != picture.pixelColor(24, 5),
                     name);
        }
        // One click, one action.
        PictureButton button;
        // A button without a picture or a window around it, so the count comes from the button's
        // own handling of the mouse.
        button.resize(48, 30);
        QSignalSpy clicks(&button, &PictureButton::clicked);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks.size(), 1);
    }

    void noFileShowsTheDefaults()
    {
        OpenedSetup setup;
        SetupWindow &form = setup.window;
        QVERIFY(control<QCheckBox>(form, "useCssCheck")->isChecked());
        QCOMPARE(control<QLineEdit>(form, "pageColorEdit")->text(), u"#e8e8e8"_s);
        QCOMPARE(control<QComboBox>(form, "fontNameCombo")->currentText(), u"Arial"_s);
        QCOMPARE(control<QSpinBox>(form, "fontSizeSpin")->text(), u"12"_s);
        QCOMPARE(control<QComboBox>(form, "alignmentCombo")->currentText(), u"Left"_s);
        QCOMPARE(control<QComboBox>(form, "alertModeCombo")->currentText(), u"HTML text"_s);
        QCOMPARE(control<QComboBox>(form, "afterSubmitCombo")->currentText(),
                 u"Redirect to homepage"_s);
        // The controls above are checked one by one against written-out values; this checks that
        // the document holds the default settings as a whole.
        QCOMPARE(setup.currentSettings(), PageSettings());
        for (const char *name : styleControls)
            QVERIFY2(control<QWidget>(form, name)->isEnabled(), name);
        QVERIFY(!QFile::exists(m_path)); // creating the window writes nothing
        QVERIFY(m_dialogs->errors.isEmpty());
    }

    // Each row gives the bytes of a file and the settings that must be live after loading, written
    // as changes to the defaults.
    void loadGoesThroughTheControls_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<PageSettings>("shown");
        QTest::newRow("size 40 becomes 16")
            << QByteArray("[data]\nsize=40\n")
            << withSettings([](PageSettings &s) { s.fontSize = 16; });
        QTest::newRow("size 3 becomes 8") << QByteArray("[data]\nsize=3\n")
                                          << withSettings([](PageSettings &s) { s.fontSize = 8; });
        // Text that is no number gives the default of 12, not the nearest limit.
        QTest::newRow("size abc is 12") << QByteArray("[data]\nsize=abc\n") << PageSettings();
        // The alignment list has three entries and the other two lists have two each, so 7, -1 and
        // 2 all miss. They become -1, no selection, and are not moved to the nearest entry.
        QTest::newRow("indexes outside the lists select nothing")
            << QByteArray("[data]\nalign=7\nalert=-1\nzavreni=2\n")
            << withSettings([](PageSettings &s) {
                   s.alignment = -1;
                   s.alertMode = -1;
                   s.afterSubmit = -1;
               });
        QTest::newRow("last entries") << QByteArray("[data]\nalign=2\nalert=1\nzavreni=1\n")
                                      << withSettings([](PageSettings &s) {
                                             s.alignment = 2;
                                             s.alertMode = 1;
                                             s.afterSubmit = 1;
                                         });
        // The colour and the font name are free texts: they are loaded even when they name no
        // colour or no entry of the list.
        QTest::newRow("texts unchecked") << QByteArray("[data]\ncolor=navy blue\nfont=Comic Sans\n")
                                         << withSettings([](PageSettings &s) {
                                                s.pageColor = u"navy blue"_s;
                                                s.fontName = u"Comic Sans"_s;
                                            });
        // CR LF line ends, a comment, and section and key names in another case must all be read.
        // size=9 stands in another section and does not count; $0A is hexadecimal and gives 10.
        QTest::newRow("Windows file")
            << QByteArray("; written on Windows\r\n[Other]\r\nsize=9\r\n[DATA]\r\nGrafika=0\r\n"
                          "Font=Verdana\r\nSIZE=$0A\r\n")
            << withSettings([](PageSettings &s) {
                   s.useCss = false;
                   s.fontName = u"Verdana"_s;
                   s.fontSize = 10;
               });
    }

    void loadGoesThroughTheControls()
    {
        QFETCH(QByteArray, file);
        QFETCH(PageSettings, shown);
        QVERIFY(writeFileBytes(m_path, file));
        OpenedSetup setup;
        SetupWindow &form = setup.window;
        QCOMPARE(setup.currentSettings(), shown);
        QCOMPARE(control<QSpinBox>(form, "fontSizeSpin")->text(), QString::number(shown.fontSize));
        const auto *fonts = control<QComboBox>(form, "fontNameCombo");
        // For a font outside the list, such as Comic Sans, findText gives -1, so the box must show
        // the name as text with no entry selected.
        QCOMPARE(fonts->currentIndex(), fonts->findText(shown.fontName));
        for (const char *name : styleControls)
            QCOMPARE(control<QWidget>(form, name)->isEnabled(), shown.useCss);
        // Opening the window must not write the corrected values back: a file with size=40 keeps
        // it until the user saves.
        QCOMPARE(readFileBytes(m_path), file);
    }

    // Settings with no alignment and no alert mode selected go from the file through the window
    // into a generated page.
    void unselectedAlignAndAlertInTheNextGeneration()
    {
        QVERIFY(writeFileBytes(m_path, "[data]\nalign=7\nalert=-1\n"));
        OpenedSetup setup;
        SetupWindow &form = setup.window;
        ElementList elements;
        FormElement name;
        name.caption = u"Name"_s;
        name.tagName = u"NAME"_s;
        elements.append(name);
        const PageScript page = generatePage(Form{u"Contact"_s, elements, setup.currentSettings()});
        // An alignment of -1 gives an empty align attribute, while a missing alert mode is
        // replaced by a default and reported in alertModeDefaulted.
        QVERIFY(page.lines().contains(u"<div align=\"\">"_s));
        QVERIFY(page.alertModeDefaulted);
        // What a run does then: the window shows the mode the page was built with.
        PageSettings htmlText = setup.document.settings();
        htmlText.alertMode = 0;
        // Setting the document must update the list too, so the user sees the mode that was really
        // used.
        setup.document.setSettings(htmlText);
        QCOMPARE(control<QComboBox>(form, "alertModeCombo")->currentText(), u"HTML text"_s);
        QCOMPARE(setup.currentSettings().alertMode, 0);
    }

    void savingNoAlignmentWritesMinusOne()
    {
        {
            // The inner block ends the first window before the second one loads the file, so -1
            // can reach the second only through the file.
            OpenedSetup setup;
            SetupWindow &form = setup.window;
            control<QComboBox>(form, "alignmentCombo")->setCurrentIndex(-1);
            QTest::mouseClick(control<QWidget>(form, "okButton"), Qt::LeftButton);
            // Split into lines so that align=-1 must be a line of its own, not a part of a longer
            // one.
            QVERIFY(readFileBytes(m_path).split('\n').contains("align=-1"));
        }
        OpenedSetup nextSetup;
        SetupWindow &next = nextSetup.window;
        QCOMPARE(control<QComboBox>(next, "alignmentCombo")->currentIndex(), -1);
    }

    void cssSwitchDisablesButKeepsAndSaves()
    {
        OpenedSetup setup;
        SetupWindow &form = setup.window;
        // The three values are changed while their controls are enabled; switching CSS off
        // afterwards must disable the controls without resetting them.
        control<QLineEdit>(form, "pageColorEdit")->setText(u"#123456"_s);
        control<QComboBox>(form, "fontNameCombo")->setEditText(u"Verdana"_s);
        control<QSpinBox>(form, "fontSizeSpin")->setValue(14);
        QTest::mouseClick(control<QCheckBox>(form, "useCssCheck"), Qt::LeftButton);
        QVERIFY(!control<QCheckBox>(form, "useCssCheck")->isChecked());
        for (const char *name : styleControls)
            QVERIFY2(!control<QWidget>(form, name)->isEnabled(), name);
        for (const char *name : alwaysEnabled)
            QVERIFY2(control<QWidget>(form, name)->isEnabled(), name);

        const PageSettings expected = withSettings([](PageSettings &s) {
            s.useCss = false;
            s.pageColor = u"#123456"_s;
            s.fontName = u"Verdana"_s;
            s.fontSize = 14;
        });
        // Checked before and after saving: first the live settings, then the file, must still hold
        // the three values of the disabled controls.
        QCOMPARE(setup.currentSettings(), expected);
        QTest::mouseClick(control<QWidget>(form, "okButton"), Qt::LeftButton);
        QCOMPARE(loadSettings(m_path), expected);

        QTest::mouseClick(control<QCheckBox>(form, "useCssCheck"), Qt::LeftButton);
        for (const char *name : styleControls)
            QVERIFY2(control<QWidget>(form, name)->isEnabled(), name);
    }

    void modernStyleDisablesTheAlertListAndKeepsItsChoice()
    {
        // The key is spelled Style on purpose: saving has to find it whatever its case and keep
        // the spelling, which is checked after OK.
        QVERIFY(writeFileBytes(m_path, "[data]\nalert=1\nStyle=1\n"));
        OpenedSetup setup;
        SetupWindow &form = setup.window;
        auto *styles = control<QComboBox>(form, "pageStyleCombo");
        auto *alerts = control<QComboBox>(form, "alertModeCombo");
        QCOMPARE(styles->currentText(), u"Modern"_s);
        QVERIFY(!alerts->isEnabled());
        QVERIFY(!control<QWidget>(form, "alertModeLabel")->isEnabled());
        QCOMPARE(alerts->currentIndex(), 1); // kept for the classic page

        // The modern page can keep its submissions; the classic one cannot.
        QVERIFY(control<QWidget>(form, "keepSubmissionsCheck")->isEnabled());
        styles->setCurrentIndex(classicPageStyle);
        QVERIFY(alerts->isEnabled());
        QVERIFY(!control<QWidget>(form, "keepSubmissionsCheck")->isEnabled());
        QCOMPARE(setup.currentSettings().pageStyle, classicPageStyle);
        styles->setCurrentIndex(modernPageStyle);
        QVERIFY(!alerts->isEnabled());
        // The modern style leaves the colour, font name and size usable; those depend on the CSS
        // switch.
        for (const char *name : styleControls)
            QVERIFY2(control<QWidget>(form, name)->isEnabled(), name);
        QTest::mouseClick(control<QWidget>(form, "okButton"), Qt::LeftButton);
        QCOMPARE(loadSettings(m_path), withSettings([](PageSettings &s) {
                     s.alertMode = 1;
                     s.pageStyle = modernPageStyle;
                 }));
        // The line ends on both sides make sure that this is the whole line and that the value was
        // not added a second time in another form.
        QVERIFY(readFileBytes(m_path).contains("\nStyle=1\n")); // in the file's own spelling

        // A document whose settings change (a form file opened) shows its style.
        PageSettings classic = setup.currentSettings();
        classic.pageStyle = classicPageStyle;
        setup.document.setSettings(classic);
        QCOMPARE(styles->currentText(), u"Classic"_s);
        QVERIFY(alerts->isEnabled());
    }

    // The language list and the Texts window edit the modern page's language and the
    // author's own texts; the settings file keeps the language, the form file the texts.
    void languageAndTexts()
    {
        // Starts in German so that the change to Czech below is a real one.
        QVERIFY(writeFileBytes(m_path, "[data]\nstyle=1\nlanguage=de\n"));
        OpenedSetup setup;
        SetupWindow &form = setup.window;
        auto *languages = control<QComboBox>(form, "languageCombo");
        auto *texts = control<QPushButton>(form, "textsButton");
        QCOMPARE(languages->currentText(), u"de"_s);
        QCOMPARE(languages->count(), 6);
        QVERIFY(languages->isEnabled() && texts->isEnabled());
        QCOMPARE(control<QLabel>(form, "languageLabel")->text(), u"Language"_s);
        // Chosen by its text, so the test does not depend on the order of the languages.
        languages->setCurrentIndex(languages->findText(u"cs"_s));
        QCOMPARE(setup.currentSettings().language, u"cs"_s);

        const auto input = [](QDialog &dialog, const char *name) {
            return control<QLineEdit>(dialog, name);
        };
        m_dialogs->modalAnswer = [&](QDialog &dialog) {
            // Each input shows the page language's own text where the author has none.
            QCOMPARE(input(dialog, "submitEdit")->placeholderText(), u"Odeslat"_s);
            QCOMPARE(input(dialog, "emptyEdit")->placeholderText(), u"Vyplňte pole „{caption}“."_s);
            // Only asks that this input exists; nothing is typed into it.
            QVERIFY(input(dialog, "notSentInMailEdit"));
            QTest::keyClicks(input(dialog, "submitEdit"), u"Poslat"_s);
            input(dialog, "emptyEdit")->insert(u"Vyplňte {caption}!"_s);
            pressButton(dialog, QDialogButtonBox::Ok);
        };
        texts->click();
        QCOMPARE(m_dialogs->modalDialogs, QStringList{u"TextsDialog"_s});
        // The map holds only what the author typed, under the input's name without "Edit". Inputs
        // left at their placeholder add no entry.
        const QMap<QString, QString> typed{{u"submit"_s, u"Poslat"_s},
                                           {u"empty"_s, u"Vyplňte {caption}!"_s}};
        QCOMPARE(setup.currentSettings().texts, typed);

        // Cancel changes nothing; an input emptied with OK takes the language's text again.
        m_dialogs->modalAnswer = [&](QDialog &dialog) {
            QCOMPARE(input(dialog, "submitEdit")->text(), u"Poslat"_s);
            input(dialog, "submitEdit")->clear();
            pressButton(dialog, QDialogButtonBox::Cancel);
        };
        texts->click();
        QCOMPARE(setup.currentSettings().texts, typed);
        m_dialogs->modalAnswer = [&](QDialog &dialog) {
            // Emptying an input takes its key out of the map. An empty text left in the map would
            // make the comparison below fail.
            input(dialog, "submitEdit")->clear();
            pressButton(dialog, QDialogButtonBox::Ok);
        };
        texts->click();
        QCOMPARE(setup.currentSettings().texts,
                 (QMap<QString, QString>{{u"empty"_s, u"Vyplňte {caption}!"_s}}));

        // Any tag may be typed.
        languages->setEditText(u"pt-BR"_s);
        QCOMPARE(setup.currentSettings().language, u"pt-BR"_s);
        control<PictureButton>(form, "okButton")->click();
        QVERIFY(m_dialogs->errors.isEmpty());
        QCOMPARE(loadSettings(m_path).language, u"pt-BR"_s);
        // The texts are live in the document but not in the settings file, so loading the file
        // gives none.
        QCOMPARE(loadSettings(m_path).texts, (QMap<QString, QString>()));

        // The classic page keeps its English.
        control<QComboBox>(form, "pageStyleCombo")->setCurrentIndex(classicPageStyle);
        QVERIFY(!languages->isEnabled() && !texts->isEnabled());
    }

    // Answers the chooser from a script and follows the colour into the input, the live settings
    // and the next chooser.
    void colorChooser()
    {
        OpenedSetup setup;
        SetupWindow &form = setup.window;
        auto *color = control<QLineEdit>(form, "pageColorEdit");
        const auto pick = [&](std::optional<QColor> answer) {
            // The answer is set before the click; no value stands for a cancelled chooser.
            m_dialogs->colorAnswer = answer;
            QTest::mouseClick(control<QWidget>(form, "selectColorButton"), Qt::LeftButton);
        };
        pick(QColor(Qt::red));
        QCOMPARE(color->text(), u"#FF0000"_s);
        pick(std::nullopt); // cancelled: nothing changes
        QCOMPARE(color->text(), u"#FF0000"_s);
        pick(QColor(0x0a, 0xbc, 0xde));
        QCOMPARE(color->text(), u"#0ABCDE"_s);
        // Hue 120 at full saturation and value is pure green, hence #00FF00.
        pick(QColor::fromHsv(120, 255, 255)); // any colour model comes out as RGB
        QCOMPARE(color->text(), u"#00FF00"_s);
        // Four openings are expected. The third is on red again because the second was cancelled;
        // the last is on #0ABCDE, as the colour it returned came only afterwards.
        QCOMPARE(setup.currentSettings().pageColor, u"#00FF00"_s);
        // It opens on the colour in the input: the default at first, then each one chosen.
        QCOMPARE(
            m_dialogs->colorChooserOpenedOn,
            QList<QColor>({QColor(0xe8, 0xe8, 0xe8), Qt::red, Qt::red, QColor(0x0a, 0xbc, 0xde)}));
    }

    void colorChooserOpensOnTheInput_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QColor>("openedOn");
        QTest::newRow("typed code") << u"#123456"_s << QColor(0x12, 0x34, 0x56);
        // Each digit of a short code counts twice: f, 8, 0 become ff, 88, 00.
        QTest::newRow("short code") << u"#f80"_s << QColor(0xff, 0x88, 0x00);
        QTest::newRow("colour name") << u"navy"_s << QColor(0, 0, 0x80);
        // A text that gives no colour opens the chooser on the default e8e8e8, just as an empty
        // input does.
        QTest::newRow("not a colour") << u"navy blue"_s << QColor(0xe8, 0xe8, 0xe8);
        QTest::newRow("empty") << QString() << QColor(0xe8, 0xe8, 0xe8);
    }

    void colorChooserOpensOnTheInput()
    {
        QFETCH(QString, typed);
        QFETCH(QColor, openedOn);
        OpenedSetup setup;
        control<QLineEdit>(setup.window, "pageColorEdit")->setText(typed);
        QTest::mouseClick(control<QWidget>(setup.window, "selectColorButton"), Qt::LeftButton);
        QCOMPARE(m_dialogs->colorChooserOpenedOn, QList<QColor>{openedOn});
        // No answer was scripted, so the chooser counts as cancelled, and even a text that is no
        // colour must stay in the input as typed.
        QCOMPARE(control<QLineEdit>(setup.window, "pageColorEdit")->text(), typed); // cancelled
    }

    void typedSizeIsSavedAsTyped()
    {
        OpenedSetup setup;
        SetupWindow &form = setup.window;
        // The box needs real focus here, so the window is shown and must be active before keys are
        // sent.
        form.showSetup();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto *size = control<QSpinBox>(form, "fontSizeSpin");
        size->setFocus();
        size->selectAll();
        QTest::keyClicks(size, u"4x0"_s); // only digits go in
        QCOMPARE(size->text(), u"40"_s);
        // While the box has the focus a size above 16 is let through and is live as typed; it is
        // corrected on leaving the box.
        QCOMPARE(setup.currentSettings().fontSize, 40);
        // OK takes no focus, so the box is not left and 40 goes into the file uncorrected.
        QTest::mouseClick(control<QWidget>(form, "okButton"), Qt::LeftButton);
        QVERIFY(readFileBytes(m_path).split('\n').contains("size=40"));
        QVERIFY(!form.isVisible());

        OpenedSetup nextSetup;
        // Loading applies the limits, so the 40 in the file comes up as 16 in the next window.
        QCOMPARE(nextSetup.currentSettings().fontSize, 16);
    }

    // The arrows (keys or clicks) change the live size at once: OK saves it, though the box
    // keeps the focus.
    void arrowsChangeTheLiveSize()
    {
        OpenedSetup setup;
        SetupWindow &form = setup.window;
        form.showSetup();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto *size = control<QSpinBox>(form, "fontSizeSpin");
        size->setFocus();
        QTest::keyClick(size, Qt::Key_Up);
        // One step up from the default of 12; the two clicks on the lower arrow below then give
        // 11.
        QCOMPARE(setup.currentSettings().fontSize, 13);
        QStyleOptionSpinBox option;
        option.initFrom(size);
        option.subControls = QStyle::SC_All;
        // The style tells where the lower arrow is, so the click hits it whatever style draws the
        // box.
        const QRect down = size->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                         QStyle::SC_SpinBoxDown, size);
        QTest::mouseClick(size, Qt::LeftButton, {}, down.center());
        QTest::mouseClick(size, Qt::LeftButton, {}, down.center());
        QCOMPARE(size->text(), u"11"_s);
        QCOMPARE(setup.currentSettings().fontSize, 11);
        QTest::mouseClick(control<QWidget>(form, "okButton"), Qt::LeftButton);
        QCOMPARE(loadSettings(m_path).fontSize, 11);
    }

    void leavingTheSizeBoxBringsItIntoRange_data()
    {
        QTest::addColumn<QString>("typed");
        // The live size while the box is still being edited, as against the text the box shows
        // once it is left.
        QTest::addColumn<int>("whileTyped");
        QTest::addColumn<QString>("afterLeaving");
        QTest::newRow("above") << u"40"_s << 40 << u"16"_s;
        QTest::newRow("below") << u"5"_s << 5 << u"8"_s;
        // An empty box has no number to offer; the live size is then the minimum of 8, which also
        // appears in the box on leaving.
        QTest::newRow("empty") << QString() << 8 << u"8"_s;
        QTest::newRow("in range") << u"9"_s << 9 << u"9"_s;
    }

    void leavingTheSizeBoxBringsItIntoRange()
    {
        QFETCH(QString, typed);
        QFETCH(int, whileTyped);
        QFETCH(QString, afterLeaving);
        OpenedSetup setup;
        SetupWindow &form = setup.window;
        auto *size = control<QSpinBox>(form, "fontSizeSpin");
        size->selectAll();
        // The selected default has to be deleted first: in the empty row no key follows that would
        // replace it.
        QTest::keyClick(size, Qt::Key_Delete);
        QTest::keyClicks(size, typed);
        QCOMPARE(setup.currentSettings().fontSize, whileTyped);
        // The window is not shown in this test, so the loss of focus is sent as an event and not
        // brought about by moving the focus.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(size, &leave);
        QCOMPARE(size->text(), afterLeaving);
        QCOMPARE(setup.currentSettings().fontSize, afterLeaving.toInt());
    }

    void typedFontNameIsUsedAsTyped()
    {
        OpenedSetup setup;
        SetupWindow &form = setup.window;
        form.showSetup();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto *fonts = control<QComboBox>(form, "fontNameCombo");
        fonts->setFocus();
        fonts->lineEdit()->selectAll();
        // With completion the box would hold "Courier" after these four keys, and a font of that
        // shorter name could not be entered.
        QTest::keyClicks(fonts, u"Cour"_s); // a beginning of "Courier" is not completed
        QCOMPARE(setup.currentSettings().fontName, u"Cour"_s);
        fonts->lineEdit()->selectAll();
        QTest::keyClicks(fonts, u"Gill Sans"_s);
        // An editable combo box adds its text to the list on Return by default; the count of 5
        // shows that this one does not.
        QTest::keyClick(fonts, Qt::Key_Return); // adds no entry to the list
        QCOMPARE(fonts->count(), 5);
        QCOMPARE(setup.currentSettings().fontName, u"Gill Sans"_s);
    }

    // A pasted line break is refused in the colour and the font name: the text stays as it
    // was, so nothing such as alert=1 can reach a line of the settings file.
    void pastedLineBreakIsRefused_data()
    {
        // Names the control to paste into: "font" is the edit line inside the font list, "color"
        // the page colour input.
        QTest::addColumn<QByteArray>("box");
        QTest::addColumn<QString>("pasted");
        QTest::newRow("font with an injected key") << "font"_ba << u"Arial\n[data]\nalert=1"_s;
        QTest::newRow("font with CR") << "font"_ba << u"Verdana\r"_s;
        QTest::newRow("color with U+2029") << "color"_ba << u"#fff\u2029x"_s;
        QTest::newRow("color with LF") << "color"_ba << u"#fff\nalert=1"_s;
    }

    void pastedLineBreakIsRefused()
    {
        QFETCH(QByteArray, box);
        QFETCH(QString, pasted);
        OpenedSetup setup;
        SetupWindow &form = setup.window;
        form.showSetup();
        QLineEdit *edit = box == "font" ? control<QComboBox>(form, "fontNameCombo")->lineEdit()
                                        : control<QLineEdit>(form, "pageColorEdit");
        // Everything is selected, so an accepted paste would replace the text. A refused one must
        // not delete the selection either.
        edit->selectAll();
        QGuiApplication::clipboard()->setText(pasted);
        edit->paste();
        QCOMPARE(setup.currentSettings(), PageSettings()); // as it was
        QTest::mouseClick(control<QWidget>(form, "okButton"), Qt::LeftButton);
        QVERIFY(m_dialogs->errors.isEmpty());
        QCOMPARE(loadSettings(m_path), PageSettings());
        // The default alert mode is 0, so alert=1 could come into the file only from the pasted
        // text.
        QVERIFY(!readFileBytes(m_path).contains("alert=1"));
        // The same paste without the break is taken.
        QGuiApplication::clipboard()->setText(u"Plain"_s);
        // Shows that the line break was the reason for the refusal: the same input, filled the
        // same way, takes a plain text.
        edit->selectAll();
        edit->paste();
        QCOMPARE(box == "font" ? setup.currentSettings().fontName
                               : setup.currentSettings().pageColor,
                 u"Plain"_s);
    }

    // Storno closes the window without saving, but it does not undo: edits were live from the
    // moment they were made and stay so.
    void stornoHidesAndKeepsTheChanges()
    {
        OpenedSetup setup;
        SetupWindow &form = setup.window;
        form.showSetup();
        control<QLineEdit>(form, "pageColorEdit")->setText(u"#ABCDEF"_s);
        QTest::mouseClick(control<QWidget>(form, "cancelButton"), Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QVERIFY(!QFile::exists(m_path)); // nothing saved
        QCOMPARE(setup.currentSettings().pageColor, u"#ABCDEF"_s);
        form.showSetup(); // shown again as it was left
        QCOMPARE(control<QLineEdit>(form, "pageColorEdit")->text(), u"#ABCDEF"_s);
    }

    void showSetupIsNotModalAndOnlyRaises()
    {
        // Declared before the setup so that it is destroyed after it. A parent deletes the
        // children it still has, and this child is a member of OpenedSetup that must not be
        // deleted that way.
        QWidget mainWindow;
        mainWindow.show();
        OpenedSetup setup(settingsFilePath(), &mainWindow);
        SetupWindow &form = setup.window;
        form.showSetup();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Taken once the window is on screen; a second showSetup must not move it back to a
        // starting place.
        const QPoint placed = form.pos();
        // An unsaved edit, which would vanish if showing the window again reloaded the settings.
        control<QLineEdit>(form, "pageColorEdit")->setText(u"changed"_s);
        form.showSetup();
        QVERIFY(form.isVisible());
        QVERIFY(!form.isModal());
        QCOMPARE(form.windowModality(), Qt::NonModal);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(form.pos(), placed);
        QCOMPARE(control<QLineEdit>(form, "pageColorEdit")->text(), u"changed"_s); // not reloaded
        QVERIFY(m_dialogs->errors.isEmpty());
    }

    // Three ways for saving to fail, each at another point: before the file, during the write, and
    // because of the file already there.
    void failedSaveReportsAndKeepsTheWindowOpen_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("the folder cannot be made") << u"folder"_s;
        QTest::newRow("the write fails part way") << u"write"_s;
        QTest::newRow("a file too large to keep") << u"large"_s;
    }

    void failedSaveReportsAndKeepsTheWindowOpen()
    {
        QFETCH(QString, failure);
        // The 200 filler characters make the file longer than the 64 bytes allowed in the "write"
        // row, so that write has to stop part way.
        QByteArray old = "; mine\n[other]\nx=1\n[data]\nsize=9\n" + QByteArray(200, '#') + '\n';
        if (failure == u"large")
            old += QByteArray(maxSettingsFileSize, ';');
        QVERIFY(writeFileBytes(m_path, old));
        // With "folder" the settings file's folder would have to be where that file is.
        const QString path = failure == u"folder" ? m_path + u"/tarvel.ini"_s : m_path;
        OpenedSetup setup(path);
        SetupWindow &form = setup.window;
        form.showSetup();
        control<QLineEdit>(form, "pageColorEdit")->setText(u"#000000"_s);
        {
            // Only the "write" row sets a limit, and the block ends it right after the click so
            // that the checks below run without it.
            std::optional<FileSizeLimit> limit;
            if (failure == u"write")
                limit.emplace(64);
            QTest::mouseClick(control<QWidget>(form, "okButton"), Qt::LeftButton);
        }
        // The sentence, then the whole path on a line of its own, then why.
        QCOMPARE(m_dialogs->errors.size(), 1);
        const QStringList lines = m_dialogs->errors.constFirst().split(u'\n');
        QCOMPARE(lines.mid(0, 2), (QStringList{u"Unable to write to tarvel.ini."_s, path}));
        QCOMPARE(lines.size(), 3);
        // The reason can come from the system and differ between platforms, so only its form is
        // checked: some text with a full stop. The reason for a large file is fixed and compared
        // in full.
        QVERIFY2(lines[2].endsWith(u'.') && lines[2].size() > 1, qPrintable(lines[2]));
        if (failure == u"large")
            QCOMPARE(lines[2], u"It was left as it is: it is larger than 1048576 bytes."_s);
        QVERIFY(form.isVisible());
        // The old file must be whole in all three rows, even after a write that broke off. In the
        // "folder" row it is the file standing where the folder should be.
        QCOMPARE(readFileBytes(m_path), old);
        // The edit stays live after the failure, so with the window still open the user can try OK
        // again.
        QCOMPARE(setup.currentSettings().pageColor, u"#000000"_s);
    }
};

// Supplies main() with an application object, which the widgets need. The moc include after it is
// needed because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestSetupWindow)
#include "tst_setupwindow.moc"
