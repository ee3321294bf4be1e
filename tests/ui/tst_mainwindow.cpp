// The main window driven through its real widgets, offscreen, with scripted dialogs.

#include "controls.h"
#include "scripteddialogs.h"
#include "tabchain.h"

#include "document/formfile.h"
#include "elements.h"
#include "filesizelimit.h"
#include "focusmarkcheck.h"
#include "generator/generator.h"
#include "generator/weblinks.h"
#include "loopbackhttp.h"
#include "processes.h"
#include "settings/settingsstore.h"
#include "testfiles.h"
#include "ui/aboutwindow.h"
#include "ui/mainwindow.h"
#include "ui/picturebutton.h"
#include "ui/setupwindow.h"
#include "ui/submissionswindow.h"
#include "ui/windowframe.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QUndoStack>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;
using namespace tarvel;
using namespace tarvel::test;
using Answer = tarvel::DialogService::UnsavedChanges;

// Works the main window as an author would, with keys, clicks, drags and pastes, then compares the
// document, the list's lines, the files written and the recorded dialogs with what is expected.
// Before each test init() removes the settings file, installs fresh scripted dialogs and shows a
// new window; cleanup() takes the window down before the dialogs. A test queues its answers in the
// dialogs first and triggers the command afterwards, because the answers are taken from the queues
// while the command runs. Forms come from add() and addLetters(), or from a form file written by
// the test and opened.
Q_DECLARE_METATYPE(tarvel::DialogService::UnsavedChanges)

namespace {

// What the author enters for one element; a kind or data type of -1 is not picked.
struct Input
{
    // The defaults let a test leave out trailing values, as in {u"Secret"_s, u"secret"_s,
    // int(ElementKind::Password)}, which gives a data type of -1, not required and no default
    // value. The constructor is not explicit, so that such a braced list can be passed straight to
    // add() and enter().
    Input(QString caption = {}, QString tag = {}, int kind = -1, int dataType = -1,
          bool required = false, QString defaultValue = {})
        : caption(std::move(caption)), tag(std::move(tag)), kind(kind), dataType(dataType),
          required(required), defaultValue(std::move(defaultValue))
    {
    }
    QString caption;
    QString tag;
    // An ElementKind cast to int, used as the row in the kind list. With -1 enter() leaves the
    // list as it stands and does not empty it, so a kind picked earlier still counts for the next
    // Add.
    int kind;
    int dataType;
    // The state the box must end in, not a click to make: enter() compares it with the box first.
    bool required;
    QString defaultValue;
};

} // namespace

// Fixture and tests in one class. The scripted dialogs are held by a plain pointer that init()
// fills and cleanup() deletes, and the window by a unique_ptr that some tests replace midway. The
// helpers ahead of the slots look controls up afresh on each call, so they follow such a
// replacement; a control pointer kept by a test does not, and dangles once its window is gone.
class TestMainWindow : public QObject
{
    Q_OBJECT

    ScriptedDialogs *dialogs = nullptr;
    // Assigning a new window builds it before the old one is destroyed, so for a moment both
    // exist. Settings that the new window should read must therefore be on disk before the
    // assignment begins.
    std::unique_ptr<MainWindow> mainWindow;

    // Searches the main window; controls of the settings window are reached through
    // setupControl(). The pointer belongs to the window that is current now and must not be used
    // after restart() or mainWindow.reset().
    template <typename T> T *child(const char *name) const
    {
        return tarvel::test::control<T>(*mainWindow, name);
    }
    QLineEdit *edit(const char *name) const { return child<QLineEdit>(name); }
    QComboBox *combo(const char *name) const { return child<QComboBox>(name); }
    QListView *list() const { return child<QListView>("elementList"); }
    // The list has one column, hence column 0. A row outside the model gives an invalid index,
    // whose text is empty.
    QModelIndex listIndex(int row) const { return list()->model()->index(row, 0); }
    void click(const char *pictureButton) const
    {
        QTest::mouseClick(child<PictureButton>(pictureButton), Qt::LeftButton);
    }

    // The author's pick in a drop-down list, with the keyboard.
    void pick(QComboBox *box, int index) const
    {
        // End followed by Home makes the current entry change even if the box already stands on
        // the first one, so that picking entry 0 again still counts as a pick. From there each
        // Down goes one entry further: for index 2 the box passes 0 and 1 and stops at 2. The
        // entries passed over are current for a moment too, so whatever a pick sets off must bear
        // being run through them.
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(box, Qt::Key_Down);
    }

    // Replaces the text as the author types it, one key per character.
    void type(QLineEdit *box, const QString &text) const
    {
        // Selecting and deleting first empties the box even when the new text is empty, which the
        // loop below would not do, since it then sends no key at all.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        // The character travels as the text of the key event, with no key code, because letters
        // such as ř have no key of their own to name. Handlers of the input run after each
        // character, as they do when an author types.
        for (const QChar character : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
    }

    // The order matters: picking a kind also sets, clears or disables the data type, so a data
    // type picked before the kind would be lost. Picking Text, for one, puts the data type list
    // back to nothing picked, after which the wanted type can be chosen.
    void enter(const Input &input) const
    {
        type(edit("captionEdit"), input.caption);
        type(edit("tagNameEdit"), input.tag);
        if (input.kind >= 0)
            pick(combo("kindCombo"), input.kind);
        if (input.dataType >= 0)
            pick(combo("dataTypeCombo"), input.dataType);
        // A click toggles the box, so it is made only when the state differs from the one wanted.
        // After an element was loaded into the inputs, the box may well be ticked already.
        if (child<QCheckBox>("requiredCheck")->isChecked() != input.required)
            QTest::mouseClick(child<QCheckBox>("requiredCheck"), Qt::LeftButton);
        type(edit("defaultValueEdit"), input.defaultValue);
    }

    // Does not look at whether Add took the inputs, so it serves for refused elements too; the
    // caller compares the document, the lines or the messages afterwards.
    void add(const Input &input) const
    {
        enter(input);
        click("addButton");
    }

    // Adds text elements named A, B, C, ... with tag names TA, TB, ...
    void addLetters(int count) const
    {
        // Letters start again from A on each call: addLetters(3) and then addLetters(1) give A, B,
        // C, A. The tag is typed as tA and stored as TA, since the tag input turns letters into
        // capitals.
        for (int i = 0; i < count; ++i) {
            const QString letter(QChar(u'A' + i));
            add({letter, u"t"_s + letter, int(ElementKind::Text), int(DataType::String)});
        }
    }

    // The view draws its lines in the viewport and takes the mouse there, so the click goes to the
    // viewport and not to the list itself. The centre of the line's rectangle is used, which means
    // the row has to be scrolled into view.
    void clickLine(int row) const
    {
        QListView *box = list();
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {},
                          box->visualRect(listIndex(row)).center());
    }

    // Read through the model, as the view reads it, so the texts hold the tab that separates
    // caption and codes, as in "Email\tT - E". A caption shortened on screen is still whole here.
    QStringList lines() const
    {
        QStringList texts;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            texts.append(listIndex(row).data().toString());
        return texts;
    }

    // Taken from the document and not from the list, so that comparing it beside lines() shows
    // whether the two still agree.
    QStringList captions() const
    {
        QStringList texts;
        for (const FormElement &element : mainWindow->document().elements())
            texts.append(element.caption);
        return texts;
    }

    // Looks at the selection and not at the current index, which a view may keep after the
    // selection is cleared. With nothing selected the result is -1, which is what the tests expect
    // after Add, Update and Delete.
    int selectedRow() const
    {
        const QModelIndexList selected = list()->selectionModel()->selectedIndexes();
        return selected.isEmpty() ? -1 : selected.constFirst().row();
    }

    // Actions are found by object name like the widgets. Triggering one goes past focus and
    // shortcut handling, which is why the shortcuts have tests of their own.
    QAction *command(const char *name) const { return child<QAction>(name); }

    // Drags line from and drops it at point (in the list's viewport), as the mouse does.
    // What the drop did is seen in the list: a move a view does itself reports no accepted drop.
    void dropLine(int from, QWidget *target, QPoint point) const
    {
        // The model makes the data, so it carries the very format that the list looks for in a
        // drop. The caller owns what mimeData() returns, and the three events below keep a bare
        // pointer to it, so it has to outlive them.
        const std::unique_ptr<QMimeData> data(list()->model()->mimeData({listIndex(from)}));
        // Enter, move and drop come in the order a real drag delivers them, but are sent straight
        // to the target, so no drag loop has to run. The left button is given as held, and the
        // proposed action is a move.
        QDragEnterEvent enter(point, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(point, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(point), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
    // The point just inside the top of a line: a drop there puts the line before it.
    QPoint aboveLine(int row) const
    {
        return list()->visualRect(listIndex(row)).topLeft() + QPoint(4, 1);
    }
    // The counterpart of aboveLine(): one pixel above the bottom edge, so the point is still
    // within this line and a drop puts the dragged line after it. With four lines, belowLine(3) is
    // the end of the list, which aboveLine() cannot express.
    QPoint belowLine(int row) const
    {
        return list()->visualRect(listIndex(row)).bottomLeft() + QPoint(4, -1);
    }

    // The key on the list, where no input takes Ctrl+Z for itself.
    void pressOnList(const QKeySequence &keys) const
    {
        list()->setFocus();
        QTest::keySequence(list(), keys);
    }

    // The title as the window system shows it: "[*]" becomes "*" while the form is modified.
    QString shownTitle() const { return mainWindow->windowHandle()->title(); }

    // Shortcuts and QApplication::focusWidget() work only in the active window, so tests using
    // them call this first. The check returns from this helper alone: on a failure the test is
    // marked failed, yet its remaining lines still run.
    void activate() const
    {
        mainWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow.get()));
    }

    // A window made the way the program makes it, replacing the one init() made.
    void restart()
    {
        // Unlike init(), this leaves the settings file and the scripted dialogs in place, so the
        // new window reads what the old one stored and the recorded lists carry on from before.
        mainWindow = std::make_unique<MainWindow>();
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow.get()));
    }

    // Reaches into the settings window whether or not it has been shown, so a test can read how
    // its controls follow the document without opening it.
    template <typename T> T *setupControl(const char *name) const
    {
        return tarvel::test::control<T>(*mainWindow->setupWindow(), name);
    }

    // A form of three elements, with page settings that differ from the defaults.
    static Form sampleForm(const QString &name = u"Contact"_s)
    {
        Form form;
        form.formName = name;
        // The values stand in the order tag name, caption, default value, kind, data type,
        // required. Tag and caption are the other way round from Input, which takes the caption
        // first; swapping them would still compile.
        form.elements = {
            {u"NAME"_s, u"Your name"_s, {}, ElementKind::Text, DataType::String, true},
            {u"EMAIL"_s, u"E-mail & more"_s, u"a@b.example"_s, ElementKind::Text, DataType::Email,
             false},
            {u"AGREE"_s, u"Agree"_s, u"yes"_s, ElementKind::Checkbox, DataType::Boolean, false}};
        form.settings.alignment = 2;
        form.settings.pageColor = u"#123456"_s;
        form.settings.fontSize = 14;
        return form;
    }

    // What every message shown so far says, message boxes and errors alike.
    QStringList everythingShown() const { return dialogs->messages + dialogs->errors; }

    // What the author does in the Options or Limits window, then OK; the window's message
    // (empty when OK took the inputs) goes to shownMessage.
    void answerModal(std::function<void(QDialog &)> fill, QString *shownMessage = nullptr) const
    {
        // The script stays installed until another one replaces it, and runs for whichever modal
        // dialog opens next. It holds shownMessage as a pointer, so that string must live for as
        // long as the script may still be run; a test that opens a further dialog sets a new
        // answer first.
        dialogs->modalAnswer = [fill = std::move(fill), shownMessage](QDialog &dialog) {
            fill(dialog);
            // OK is pressed after the inputs are filled and before the label is read, because the
            // label's text is the outcome of pressing OK.
            tarvel::test::pressButton(dialog, QDialogButtonBox::Ok);
            if (shownMessage)
                *shownMessage = tarvel::test::control<QLabel>(dialog, "messageLabel")->text();
        };
    }
    // Options… and Limits… are ordinary push buttons, so click(), which looks for a PictureButton,
    // cannot find them.
    QPushButton *settingButton(const char *name) const { return child<QPushButton>(name); }
    // Opens Options… with the lines typed into its box, and presses OK.
    QString editOptions(const QString &lines) const
    {
        QString message;
        answerModal(
            [lines](QDialog &dialog) {
                auto *box = tarvel::test::control<QPlainTextEdit>(dialog, "optionsEdit");
                box->selectAll();
                QTest::keyClick(box, Qt::Key_Delete);
                // A line feed is sent as the Return key, since that is how a new line comes about
                // in a box of several lines; the other characters go in as text, as in type().
                for (const QChar c : lines) {
                    if (c == u'\n')
                        QTest::keyClick(box, Qt::Key_Return);
                    else
                        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c),
                                            Qt::NoModifier);
                }
            },
            &message);
        // The script runs inside this click: the scripted runModal() calls it directly, without an
        // event loop. So message is already set when the click returns, and an empty one means
        // that OK took the options.
        QTest::mouseClick(settingButton("optionsButton"), Qt::LeftButton);
        return message;
    }
    // Opens Limits… with the named line inputs set as typed, and presses OK.
    QString editLimits(const QList<std::pair<const char *, QString>> &typed,
                       const QList<std::pair<const char *, int>> &spun = {}) const
    {
        QString message;
        answerModal(
            [typed, spun](QDialog &dialog) {
                // insert() replaces the selected text in one go, so what a handler sees is the
                // whole value and not its beginnings. Inputs that are not named in typed or spun
                // stay as the window showed them.
                for (const auto &[name, text] : typed) {
                    auto *box = tarvel::test::control<QLineEdit>(dialog, name);
                    // A failed check leaves the script's filling step, not the test: the inputs
                    // after this one stay unfilled, and answerModal() still goes on to press OK.
                    QVERIFY2(box->isEnabled(), name);
                    box->selectAll();
                    box->insert(text);
                }
                for (const auto &[name, value] : spun) {
                    auto *spin = tarvel::test::control<QSpinBox>(dialog, name);
                    QVERIFY2(spin->isEnabled(), name);
                    // A spin box pulls a value outside its range to the nearest end, so the
                    // numbers passed here have to lie within the range for the stored value to
                    // equal them.
                    spin->setValue(value);
                }
            },
            &message);
        QTest::mouseClick(settingButton("limitsButton"), Qt::LeftButton);
        return message;
    }

private slots:
    void initTestCase()
    {
        substituteMissingFaces();
        // The choosers' start folders are checked against a home folder of the test's own.
        QVERIFY2(QDir::homePath().endsWith(u"tst_mainwindow.home"_s),
                 "run the test through ctest, which gives it its own home folder");
        // Several tests expect the first chooser to open in the home folder itself, as in
        // home/contact.php. With a Documents folder there it would open in that one instead, so a
        // leftover folder is reported here once, and not as a puzzling path later.
        QVERIFY(!QFileInfo::exists(QDir::homePath() + u"/Documents"_s));
    }

    // The window reads the settings while it is being made, so the file has to go before that.
    void init()
    {
        // Each test starts without a settings file: defaults, and no recent forms.
        QFile::remove(settingsFilePath());
        // Installed ahead of the window, so that nothing the window does from its construction on
        // can reach a real dialog, which would wait for an answer nobody gives.
        dialogs = new ScriptedDialogs;
        mainWindow = std::make_unique<MainWindow>();
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow.get()));
    }

    void cleanup()
    {
        // The window goes first, while the dialogs it might call are still installed. Deleting the
        // dialogs then takes them out of use, as their destructor does.
        mainWindow.reset();
        delete dialogs;
        dialogs = nullptr;
    }

    void windowAndControls()
    {
        QCOMPARE(shownTitle(), u"Untitled \u2013 Tarvel"_s);
        QVERIFY(!mainWindow->isWindowModified());
        QCOMPARE(mainWindow->size(), QSize(537, 513));
        QCOMPARE(mainWindow->minimumSize(), mainWindow->maximumSize());
        // The five kinds of both styles come first, then the modern style's own.
        const QStringList kinds{u"T - Text"_s,     u"P - Password"_s, u"A - TextArea"_s,
                                u"C - Checkbox"_s, u"R - Radio"_s,    u"S - Select"_s,
                                u"M - Choices"_s,  u"D - Date"_s,     u"F - File"_s};
        // The number of entries is compared before their texts, so that an extra entry at the end
        // of the list cannot go unnoticed by the loops below.
        QCOMPARE(combo("kindCombo")->count(), kinds.size());
        QCOMPARE(combo("dataTypeCombo")->count(), 8);
        // pick() and enter() use an ElementKind or DataType value as the row in these lists, so
        // the order checked here is what the other tests stand on. An entry moved in the list but
        // not in the enumeration would make them pick something else.
        for (int i = 0; i < kinds.size(); ++i)
            QCOMPARE(combo("kindCombo")->itemText(i), kinds.at(i));
        for (int i = 0; i < 8; ++i)
            QCOMPARE(combo("dataTypeCombo")->itemText(i), dataTypeTexts().at(i));
        QCOMPARE(combo("kindCombo")->currentIndex(), -1);
        QCOMPARE(combo("dataTypeCombo")->currentIndex(), -1);
        QVERIFY(!combo("kindCombo")->isEditable());
        QCOMPARE(list()->font().pointSize(), 8);
        QCOMPARE(list()->geometry(), QRect(316, 16, 210, 260));
        QCOMPARE(child<PictureButton>("makerLinkButton")->toolTip(),
                 QStringView(weblinks::productPage).toString() + u" (Alt+M)"_s);
        // Without a focus policy a click on a picture leaves the focus in the input the author was
        // using, and Tab does not stop on the pictures. Their commands are reached from the
        // keyboard through shortcuts instead.
        for (const char *name :
             {"moveUpButton", "moveDownButton", "generateButton", "addButton", "updateButton",
              "deleteButton", "makerLinkButton", "closeButton", "setupButton", "websiteButton",
              "aboutButton", "previewButton", "openButton", "saveButton"}) {
            const PictureButton *button = child<PictureButton>(name);
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        }
        // The bottom panel: Open and Save between ABOUT and the banner link, which keep
        // their places.
        const struct
        {
            const char *name;
            // Places are relative to the panel that holds the buttons. They are 48 wide and follow
            // one another every 56 pixels: 8, 64, 120, 176, 232, and the banner link at 288. A gap
            // of 8 thus remains between neighbours.
            QRect geometry;
        } bottom[] = {{"closeButton", {8, 40, 48, 30}},   {"websiteButton", {64, 40, 48, 30}},
                      {"aboutButton", {120, 40, 48, 30}}, {"openButton", {176, 40, 48, 30}},
                      {"saveButton", {232, 40, 48, 30}},  {"makerLinkButton", {288, 64, 250, 19}}};
        for (const auto &[name, geometry] : bottom) {
            QVERIFY2(child<QWidget>(name)->geometry() == geometry, name);
            QCOMPARE(child<QWidget>(name)->parentWidget()->objectName(), u"bottomPanel"_s);
        }
        // The new pictures are drawn like the others: the same face, their own lettering.
        const QImage about = child<QWidget>("aboutButton")->grab().toImage();
        for (const char *name : {"openButton", "saveButton"}) {
            const QImage picture = child<QWidget>(name)->grab().toImage();
            QCOMPARE(picture.size(), about.size());
            QCOMPARE(picture.pixel(3, 3), about.pixel(3, 3));
            QCOMPARE(picture.pixel(3, 26), about.pixel(3, 26));
            QVERIFY2(picture != about, name);
        }
    }

    // Tab goes down the element inputs as they stand, then to the list; a disabled data
    // type list is passed over to the list, not round to the form name.
    void keyboardOrderFollowsTheScreen()
    {
        activate();
        // No kind is picked yet, so Options… and Limits… are disabled and have no place in this
        // chain. The names are compared first; tabChainProblem() then gives a text saying what is
        // wrong, and an empty one when nothing is.
        const QList<QWidget *> chain = tabChain(edit("formNameEdit"));
        QCOMPARE(namesOf(chain),
                 (QStringList{u"formNameEdit"_s, u"captionEdit"_s, u"tagNameEdit"_s, u"kindCombo"_s,
                              u"defaultValueEdit"_s, u"requiredCheck"_s, u"dataTypeCombo"_s,
                              u"elementList"_s}));
        const QString problem = tabChainProblem(mainWindow.get(), chain);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        // A text area has a fixed data type, which disables that list, and it takes a length
        // limit, which enables Limits…. The Tab order below therefore differs from the one just
        // checked in both respects.
        pick(combo("kindCombo"), int(ElementKind::TextArea));
        QVERIFY(!combo("dataTypeCombo")->isEnabled());
        child<QWidget>("requiredCheck")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(child<QWidget>("requiredCheck"), Qt::Key_Tab);
        // Limits…, beside the box, then the list past the disabled data type list.
        QCOMPARE(QApplication::focusWidget(), settingButton("limitsButton"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list());
        // A Space meant for the box goes to the box.
        QVERIFY(!child<QCheckBox>("requiredCheck")->isChecked());
        // Options… is disabled for a text area, so Tab goes from the default value straight to the
        // required box. The Space must then tick the box and leave no blank in the default value.
        child<QWidget>("defaultValueEdit")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(child<QWidget>("defaultValueEdit"), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(child<QCheckBox>("requiredCheck")->isChecked());
        QVERIFY(edit("defaultValueEdit")->text().isEmpty());
    }

    void addAppendsAndSelectsNothing()
    {
        type(edit("formNameEdit"), u"Contact"_s);
        add({u"Name"_s, u"name"_s, int(ElementKind::Text), int(DataType::String)});
        add({u"Email"_s, u"email"_s, int(ElementKind::Text), int(DataType::Email), true,
             u"a@b.example"_s});
        // A line is the caption, a tab, and the letters of kind and data type; a required element
        // has "! - " in front. So the required e-mail input reads "! - Email\tT - E".
        QCOMPARE(lines(), (QStringList{u"Name\tT - S"_s, u"! - Email\tT - E"_s}));
        const FormElement email = mainWindow->document().elements().at(1);
        // The tag was typed as email and is stored in capitals, while caption and default value
        // are kept as typed.
        QCOMPARE(email, (FormElement{u"EMAIL"_s, u"Email"_s, u"a@b.example"_s, ElementKind::Text,
                                     DataType::Email, true}));
        QCOMPARE(selectedRow(), -1);
        // The inputs are cleared; the form name is not.
        QVERIFY(edit("captionEdit")->text().isEmpty());
        QVERIFY(edit("tagNameEdit")->text().isEmpty());
        QVERIFY(edit("defaultValueEdit")->text().isEmpty());
        QVERIFY(!child<QCheckBox>("requiredCheck")->isChecked());
        QCOMPARE(combo("kindCombo")->currentIndex(), -1);
        QCOMPARE(combo("dataTypeCombo")->currentIndex(), -1);
        QCOMPARE(edit("formNameEdit")->text(), u"Contact"_s);
        QVERIFY(dialogs->messages.isEmpty());
    }

    void sameTagNameTwice()
    {
        // The tag is not made unique and the second Add is not refused. Whether two elements may
        // share a tag is decided when a page is generated, depending on the page style.
        add({u"First"_s, u"same"_s, int(ElementKind::Text), int(DataType::String)});
        add({u"Second"_s, u"same"_s, int(ElementKind::Text), int(DataType::String)});
        QCOMPARE(mainWindow->document().elements().size(), 2);
        QCOMPARE(mainWindow->document().elements().at(0).tagName, u"SAME"_s);
        QCOMPARE(mainWindow->document().elements().at(1).tagName, u"SAME"_s);
    }

    void incompleteInputsShowTheWholeCheck_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        // With nothing entered, the four complaints come together in one message, one per line and
        // in this order, so the author sees at once what is missing.
        QTest::newRow("all four") << QString() << QString() << -1
                                  << u"Name of form imput box is not complete !\n"
                                     u"Form tag name is not filled out !\n"
                                     u"Form element is not filled out !\n"
                                     u"Data type variety is not filled out !"_s;
        // Typing this tag leaves its input empty, since the characters are dropped as they arrive.
        // A checkbox brings its data type with it, so the tag name is the one thing left to
        // complain about.
        QTest::newRow("tag name of punctuation only")
            << u"Name"_s << u"-.,!"_s << int(ElementKind::Checkbox)
            << u"Form tag name is not filled out !"_s;
    }

    void incompleteInputsShowTheWholeCheck()
    {
        QFETCH(QString, caption);
        QFETCH(QString, tag);
        QFETCH(int, kind);
        QFETCH(QString, message);
        enter({caption, tag, kind});
        click("addButton");
        // One message for one press, however many inputs are missing.
        QCOMPARE(dialogs->messages, QStringList{message});
        QVERIFY(mainWindow->document().elements().isEmpty());
        QCOMPARE(edit("captionEdit")->text(), caption); // nothing cleared
        // Update of a selected line runs the same check and changes nothing.
        add({u"Kept"_s, u"kept"_s, int(ElementKind::Text), int(DataType::String)});
        // Selecting the line loads its complete values, so enter() has to undo them before the
        // check can fail again.
        clickLine(0);
        enter({caption, tag, kind});
        // enter() skips a kind of -1, and the keyboard cannot bring a list back to nothing picked,
        // so the lists are set from the program. In the checkbox row the data type is now missing
        // as well, which makes the message longer than the one in the table; that is why its
        // number and not its text is compared below.
        combo("dataTypeCombo")->setCurrentIndex(-1);
        combo("kindCombo")->setCurrentIndex(kind);
        dialogs->messages.clear();
        click("updateButton");
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(captions(), QStringList{u"Kept"_s});
    }

    // A line break pasted into a text is refused by the input check with the field's name,
    // for Add and for Update; a pasted form name holding one stops the generation.
    void pastedLineBreakIsRefused_data()
    {
        QTest::addColumn<QByteArray>("box");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("message");
        // Each row names the input by its object name, so that one test body serves for caption
        // and default value. The breaks covered are a line feed, a carriage return with line feed,
        // and U+2028, which Unicode defines as a line separator.
        QTest::newRow("caption ending in LF")
            << "captionEdit"_ba << u"Your name\n"_s
            << u"Name of form imput box must not hold a line break !"_s;
        QTest::newRow("caption with code after CR LF")
            << "captionEdit"_ba << u"x\r\nphpinfo();//"_s
            << u"Name of form imput box must not hold a line break !"_s;
        QTest::newRow("default value with code after LF")
            << "defaultValueEdit"_ba << u"x\nphpinfo();//"_s
            << u"Default value must not hold a line break !"_s;
        QTest::newRow("default value with U+2028")
            << "defaultValueEdit"_ba << u"a\u2028b"_s
            << u"Default value must not hold a line break !"_s;
    }

    void pastedLineBreakIsRefused()
    {
        QFETCH(QByteArray, box);
        QFETCH(QString, pasted);
        QFETCH(QString, message);
        // The clipboard is used because a paste is how a line break gets into an input of one
        // line; pressing Return there adds no character.
        const auto paste = [&] {
            QLineEdit *target = edit(box.constData());
            target->selectAll();
            QGuiApplication::clipboard()->setText(pasted);
            target->paste();
            // Makes sure that the text arrived at all. For the first row the last two characters
            // are "e" and the line feed, so an input that dropped the break would fail here, and
            // not leave the refusal below to be misread.
            QVERIFY(target->text().contains(pasted.right(2)));
        };
        enter({u"Name"_s, u"NAME"_s, int(ElementKind::Text), int(DataType::String)});
        paste();
        click("addButton");
        QCOMPARE(dialogs->messages, QStringList{message});
        QVERIFY(mainWindow->document().elements().isEmpty());

        add({u"Kept"_s, u"kept"_s, int(ElementKind::Text), int(DataType::String)});
        // The line is loaded first, so that all inputs but the pasted one are in order and Update
        // has just the line break to refuse. The document must then still hold the caption and the
        // empty default value from before.
        clickLine(0);
        paste();
        dialogs->messages.clear();
        click("updateButton");
        QCOMPARE(dialogs->messages, QStringList{message});
        QCOMPARE(captions(), QStringList{u"Kept"_s});
        QCOMPARE(mainWindow->document().elements().constFirst().defaultValue, QString());
    }

    // Nor saved: the form file would not read again.
    void formNameWithALineBreakIsNeitherGeneratedNorSaved()
    {
        add({u"Name"_s, u"name"_s, int(ElementKind::Text), int(DataType::String)});
        edit("formNameEdit")->selectAll();
        QGuiApplication::clipboard()->setText(u"Contact\n<?php phpinfo(); ?>"_s);
        edit("formNameEdit")->paste();
        click("generateButton");
        QCOMPARE(dialogs->messages, QStringList(u"Form name must not hold a line break !"_s));
        QVERIFY(dialogs->chooserStartPaths.isEmpty()); // no file chosen, nothing written

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // A path is queued although the chooser should not be reached: had the save gone past the
        // check, the file would be written there and the test for its absence would catch it.
        dialogs->chosenPaths = {folder.filePath(u"form.json"_s)};
        mainWindow->findChild<QAction *>(u"saveAsAction"_s)->trigger();
        // Generate and Save As refuse in the same words, so the list now holds the sentence twice.
        // The form stays modified, as nothing was saved.
        QCOMPARE(dialogs->messages, QStringList(2, u"Form name must not hold a line break !"_s));
        QVERIFY(!QFileInfo::exists(folder.filePath(u"form.json"_s)));
        QVERIFY(mainWindow->document().isModified());
    }

    void tagNameNormalisedAsTyped()
    {
        QLineEdit *tag = edit("tagNameEdit");
        type(tag, u"e-mail address"_s);
        // The hyphen is dropped, the blank becomes an underscore and the letters become capitals.
        QCOMPARE(tag->text(), u"EMAIL_ADDRESS"_s);
        QCOMPARE(tag->cursorPosition(), tag->text().size());
        // Typed in the middle, the caret still goes after the last character.
        tag->setCursorPosition(0);
        QTest::keyClick(tag, Qt::Key_M);
        QCOMPARE(tag->text(), u"MEMAIL_ADDRESS"_s);
        QCOMPARE(tag->cursorPosition(), tag->text().size());
        // Letters outside A to Z are dropped, not replaced by a plain relative: without ř and the
        // two í, P, j, m, e, n remain, which gives PJMEN.
        type(tag, u"Příjmení"_s);
        QCOMPARE(tag->text(), u"PJMEN"_s);
    }

    void updateReplacesTheClickedLineInPlace()
    {
        addLetters(3);
        // The click loads the line into all inputs. Typing a new caption alone is then enough for
        // Update, and the tag name must come through as TB.
        clickLine(1);
        QCOMPARE(edit("captionEdit")->text(), u"B"_s);
        QCOMPARE(edit("tagNameEdit")->text(), u"TB"_s);
        QCOMPARE(combo("kindCombo")->currentIndex(), int(ElementKind::Text));
        QCOMPARE(combo("dataTypeCombo")->currentIndex(), int(DataType::String));
        type(edit("captionEdit"), u"Bee"_s);
        click("updateButton");
        QCOMPARE(captions(), (QStringList{u"A"_s, u"Bee"_s, u"C"_s}));
        QCOMPARE(mainWindow->document().elements().at(1).tagName, u"TB"_s);
        QCOMPARE(lines().at(1), u"Bee\tT - S"_s);
        // After an update the selection is cleared and the inputs are emptied, just as after Add,
        // so the next element starts from a blank set of inputs.
        QCOMPARE(selectedRow(), -1);
        QVERIFY(edit("captionEdit")->text().isEmpty());
        QVERIFY(dialogs->messages.isEmpty());
    }

    void deleteRemovesTheSelectedLine()
    {
        addLetters(3);
        clickLine(1);
        click("deleteButton");
        QCOMPARE(captions(), (QStringList{u"A"_s, u"C"_s}));
        QCOMPARE(lines(), (QStringList{u"A\tT - S"_s, u"C\tT - S"_s}));
        // The line that moves up into the gap is neither selected nor loaded; the inputs are
        // emptied instead. A second press of Delete would thus do nothing.
        QVERIFY(edit("captionEdit")->text().isEmpty());
        QCOMPARE(selectedRow(), -1);
    }

    void upAndDownWrapByExchange_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("selected");
        // Moving past an end exchanges the first and the last line and leaves the middle alone: A,
        // B, C, D becomes D, B, C, A. Pushing the lines round by one place would give B, C, D, A
        // instead. Up on the first and Down on the last line therefore have the same outcome, with
        // the selection at opposite ends.
        const QStringList ends = {u"D"_s, u"B"_s, u"C"_s, u"A"_s};
        QTest::newRow("Up on the first") << u"moveUpButton"_s << 0 << ends << 3;
        QTest::newRow("Down on the last") << u"moveDownButton"_s << 3 << ends << 0;
        QTest::newRow("Up on the third")
            << u"moveUpButton"_s << 2 << QStringList{u"A"_s, u"C"_s, u"B"_s, u"D"_s} << 1;
        QTest::newRow("Down on the second")
            << u"moveDownButton"_s << 1 << QStringList{u"A"_s, u"C"_s, u"B"_s, u"D"_s} << 2;
    }

    void upAndDownWrapByExchange()
    {
        QFETCH(QString, button);
        QFETCH(int, row);
        QFETCH(QStringList, order);
        QFETCH(int, selected);
        addLetters(4);
        clickLine(row);
        // A selection the program sets does not load the line into the inputs.
        type(edit("captionEdit"), u"typed"_s);
        click(button.toLatin1().constData());
        QCOMPARE(captions(), order);
        QCOMPARE(selectedRow(), selected);
        QCOMPARE(edit("captionEdit")->text(), u"typed"_s);
        // Pressed again, the selected element moves on.
        click(button.toLatin1().constData());
        // The moved element stays selected, so a second press takes it further. After Up on the
        // first line, A stands in row 3 of D, B, C, A; pressed again it goes to row 2, and the
        // caption there must still be A.
        QCOMPARE(captions().at(selectedRow()), order.at(selected));
    }

    // A line dragged to another place ends there, selected, the others keeping their order.
    void dragMovesALine_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("below"); // dropped on the lower half of the line
        QTest::addColumn<int>("onto");
        QTest::addColumn<QString>("order");
        // The row is where the line is dropped, counted before the move. A dropped above row 3
        // lands before D and ends in row 2, giving BCAD: taking A out shifts the others up by one.
        QTest::newRow("first down to before the last") << 0 << false << 3 << u"BCAD"_s;
        QTest::newRow("first to the end") << 0 << true << 3 << u"BCDA"_s;
        QTest::newRow("last to the top") << 3 << false << 0 << u"DABC"_s;
        QTest::newRow("third up by one") << 2 << false << 1 << u"ACBD"_s;
        // Dropped just above or just below itself a line would end where it was, so the order
        // stays, and the test also expects no undo step for it.
        QTest::newRow("onto itself") << 1 << false << 1 << u"ABCD"_s;
        QTest::newRow("just below itself") << 1 << true << 1 << u"ABCD"_s;
    }

    void dragMovesALine()
    {
        QFETCH(int, from);
        QFETCH(bool, below);
        QFETCH(int, onto);
        QFETCH(QString, order);
        addLetters(4);
        clickLine(from);
        dropLine(from, list()->viewport(), below ? belowLine(onto) : aboveLine(onto));
        QCOMPARE(captions().join(QString()), order);
        // The new row follows from the expected order: with A dragged and BCAD expected, A is
        // found at place 2. The dragged line has to be the selected one there.
        const int moved = int(order.indexOf(QChar(u'A' + from)));
        QCOMPARE(selectedRow(), moved);
        // The four lines added are four steps on the undo stack. A drag that moves something adds
        // a fifth; one that leaves ABCD as it was must add none, or Ctrl+Z would seem to do
        // nothing.
        QCOMPARE(mainWindow->undoStack().count(), order == u"ABCD"_s ? 4 : 5);

        // Dropped on an input, or coming from another list, the line changes nothing.
        dropLine(moved, edit("captionEdit"), QPoint(3, 3));
        QMimeData foreign;
        foreign.setData(u"application/x-tarvel-element-line"_s, "1:1 0");
        QDropEvent drop(QPointF(aboveLine(0)), Qt::MoveAction, &foreign, Qt::LeftButton,
                        Qt::NoModifier);
        // Sent on its own, without the enter and move events before it, so that handling the drop
        // must itself recognise the line as not its own.
        QApplication::sendEvent(list()->viewport(), &drop);
        QCOMPARE(captions().join(QString()), order);
    }

    // Each change is one step: Ctrl+Z takes it back, Ctrl+Shift+Z and Ctrl+Y do it again,
    // and Undo names it.
    void everyChangeIsUndoneAndRedone_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("step");
        // The second column is the wording that follows "Undo " and "Redo " in the tooltips, with
        // the element's caption in angle quotes.
        QTest::newRow("add") << u"add"_s << u"Add \u00abE\u00bb"_s;
        // The step is named after the caption the element had before the update: B, although the
        // test changes it to Bee.
        QTest::newRow("update") << u"update"_s << u"Update \u00abB\u00bb"_s;
        QTest::newRow("delete") << u"delete"_s << u"Delete \u00abB\u00bb"_s;
        QTest::newRow("up") << u"up"_s << u"Move Up \u00abA\u00bb"_s;
        QTest::newRow("down") << u"down"_s << u"Move Down \u00abD\u00bb"_s;
        QTest::newRow("drag") << u"drag"_s << u"Move \u00abA\u00bb"_s;
        QTest::newRow("form name") << u"form name"_s << u"Form name"_s;
        QTest::newRow("live setting") << u"live setting"_s << u"Page settings"_s;
    }

    void everyChangeIsUndoneAndRedone()
    {
        QFETCH(QString, change);
        QFETCH(QString, step);
        activate();
        type(edit("formNameEdit"), u"Contact"_s);
        addLetters(4);
        // A copy of the whole form, settings included, taken after the setup so that one undo must
        // lead back to exactly this state and no further.
        const Form before = mainWindow->document().form();

        if (change == u"add") {
            add({u"E"_s, u"te"_s, int(ElementKind::Text), int(DataType::String)});
        } else if (change == u"update") {
            clickLine(1);
            // Typing in the caption is not a step by itself; the document changes when Update is
            // clicked, so one Ctrl+Z takes the update back.
            type(edit("captionEdit"), u"Bee"_s);
            click("updateButton");
        } else if (change == u"delete") {
            clickLine(1);
            click("deleteButton");
        } else if (change == u"up") {
            clickLine(0);
            click("moveUpButton");
        } else if (change == u"down") {
            clickLine(3);
            click("moveDownButton");
        } else if (change == u"drag") {
            clickLine(0);
            dropLine(0, list()->viewport(), aboveLine(3));
        } else if (change == u"form name") {
            edit("formNameEdit")->setFocus();
            type(edit("formNameEdit"), u"Orders"_s); // one step for all its keys
        } else {
            // Two settings are changed one after the other, yet a single Ctrl+Z below has to give
            // back the form as it was before both. They must therefore end up in one step, named
            // "Page settings" in the table.
            click("setupButton");
            setupControl<QComboBox>("alignmentCombo")->setCurrentIndex(2);
            setupControl<QComboBox>("afterSubmitCombo")->setCurrentIndex(1);
            mainWindow->setupWindow()->hide();
        }
        const Form after = mainWindow->document().form();
        // Without this check a change that did nothing would pass the comparisons with before and
        // prove nothing about undoing.
        QVERIFY(after != before);
        QCOMPARE(command("undoAction")->toolTip(), u"Undo "_s + step);

        pressOnList(QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(mainWindow->document().form(), before);
        QCOMPARE(command("redoAction")->toolTip(), u"Redo "_s + step);
        // Undo has to reach the controls and not the document alone: the form name input and the
        // settings window, although the latter may not have been opened in this row, must show the
        // restored values.
        QCOMPARE(edit("formNameEdit")->text(), before.formName);
        QCOMPARE(setupControl<QComboBox>("alignmentCombo")->currentIndex(),
                 before.settings.alignment);
        pressOnList(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        QCOMPARE(mainWindow->document().form(), after);
        // Goes back once more, so that the second key for Redo has something to do again.
        pressOnList(QKeySequence(Qt::CTRL | Qt::Key_Z));
        pressOnList(QKeySequence(Qt::CTRL | Qt::Key_Y));
        QCOMPARE(mainWindow->document().form(), after);
        // The list shows what the document holds.
        QCOMPARE(lines().size(), after.elements.size());
        for (int row = 0; row < lines().size(); ++row)
            QCOMPARE(lines().at(row), listLine(after.elements.at(row)));
        QVERIFY(everythingShown().isEmpty());
    }

    // Undone back to the saved form, the title loses its marker; New and Open leave
    // nothing to undo.
    void undoToTheSavedStateIsUnmodified()
    {
        activate();
        QTemporaryDir folder;
        const QString file = folder.filePath(u"contact.json"_s);
        QVERIFY(writeFileBytes(file, writeFormFile(sampleForm())));
        QVERIFY(mainWindow->openFormFile(file));
        // Opening a file is not a step: undo starts from the opened form and cannot go back to
        // what the window held before.
        QVERIFY(!command("undoAction")->isEnabled());

        clickLine(0);
        click("deleteButton");
        QVERIFY(mainWindow->isWindowModified());
        pressOnList(QKeySequence(Qt::CTRL | Qt::Key_Z));
        QVERIFY(!mainWindow->isWindowModified());
        // The marker has to vanish from the title as well, since the title is what the author
        // sees; it is read from the window system's window, with the placeholder already replaced.
        QCOMPARE(shownTitle(), u"contact.json \u2013 Tarvel"_s);
        QCOMPARE(selectedRow(), 0); // the restored line, loaded into the inputs
        QCOMPARE(edit("captionEdit")->text(), u"Your name"_s);
        pressOnList(QKeySequence(Qt::CTRL | Qt::Key_Y));
        QVERIFY(mainWindow->isWindowModified());

        // Saved after the change, the form is modified when the change is undone.
        command("saveAction")->trigger();
        QVERIFY(!mainWindow->isWindowModified());
        pressOnList(QKeySequence(Qt::CTRL | Qt::Key_Z));
        QVERIFY(mainWindow->isWindowModified());
        QCOMPARE(mainWindow->document().elements().size(), 3);

        // The form is modified here, so New asks. With no answer queued the scripted dialogs would
        // say Cancel, and the form would stay as it is.
        dialogs->unsavedAnswers = {Answer::Discard};
        command("newAction")->trigger();
        QVERIFY(!command("undoAction")->isEnabled());
        QCOMPARE(mainWindow->undoStack().count(), 0);
        add({u"E"_s, u"te"_s, int(ElementKind::Text), int(DataType::String)});
        dialogs->unsavedAnswers = {Answer::Discard};
        QVERIFY(mainWindow->openFormFile(file));
        QCOMPARE(mainWindow->undoStack().count(), 0);
    }

    // Ctrl+O goes to the chooser at once; OPEN and Ctrl+Shift+O offer the recent forms.
    void openKeyGoesToTheChooser()
    {
        activate();
        QTemporaryDir folder;
        const QString file = folder.filePath(u"a.json"_s);
        QVERIFY(writeFileBytes(file, writeFormFile(sampleForm(u"A"_s))));
        // Opening the file puts it among the recent forms, without which there would be no menu to
        // tell the two keys apart.
        QVERIFY(mainWindow->openFormFile(file));
        QCOMPARE(mainWindow->recentForms(), QStringList{file});

        edit("captionEdit")->setFocus();
        // No path is queued, so the chooser counts as cancelled and the open form stays. What
        // matters is that the chooser was reached with no menu before it, starting at the file now
        // open.
        QTest::keySequence(edit("captionEdit"), QKeySequence::Open);
        QVERIFY(dialogs->menus.isEmpty());
        QCOMPARE(dialogs->openChooserStartPaths, QStringList{file});
        QTest::keySequence(edit("captionEdit"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
        click("openButton");
        QCOMPARE(dialogs->menus.size(), 2);
        // Entry 0 of the menu leads to the chooser, so the recent forms begin at entry 1. The
        // ampersand makes the digit the entry's key.
        QCOMPARE(dialogs->menus.constLast().value(1), u"&1 "_s + file);
        // Both menus were dismissed, as no menu answer is queued, so the chooser was not opened a
        // second time.
        QCOMPARE(dialogs->openChooserStartPaths.size(), 1);
    }

    // Every command changes the list's lines where the document changed, without rebuilding
    // the list.
    void listChangesByRow()
    {
        addLetters(3);
        QAbstractItemModel *model = list()->model();
        // The spies are set up after the first three lines, so they count just what the commands
        // below do to the model.
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        // Gives the first row of each reported range and empties the spy, so that the next call
        // sees only later changes. The rows are sorted, since it does not matter which of two
        // exchanged lines is reported first.
        const auto changedRows = [&changed] {
            QList<int> rows;
            for (const QList<QVariant> &arguments : std::as_const(changed))
                rows.append(arguments.at(0).toModelIndex().row());
            changed.clear();
            std::sort(rows.begin(), rows.end());
            return rows;
        };
        addLetters(1);
        QCOMPARE(inserted.size(), 1);
        // The second argument of rowsInserted is the first new row. The fourth line stands in row
        // 3, at the end.
        QCOMPARE(inserted.at(0).at(1).toInt(), 3);
        clickLine(1);
        type(edit("captionEdit"), u"Changed"_s);
        click("updateButton");
        QCOMPARE(changedRows(), (QList<int>{1}));
        clickLine(0);
        click("moveUpButton");
        // Up on the first of four lines exchanges it with the last, so rows 0 and 3 change their
        // text and nothing is inserted or removed. The selection goes along to row 3, and Down
        // there exchanges the same two rows back.
        QCOMPARE(changedRows(), (QList<int>{0, 3}));
        click("moveDownButton");
        QCOMPARE(changedRows(), (QList<int>{0, 3}));
        clickLine(2);
        click("deleteButton");
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.at(0).at(1).toInt(), 2);
        // A reset would make the view forget its selection and scroll position, which is why no
        // command may rebuild the model. Three lines remain: three, plus one added, less one
        // deleted.
        QCOMPARE(resets.size(), 0);
        QCOMPARE(lines().size(), 3);
    }

    void commandsNeedingALineDoNothingWithoutOne_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Delete") << u"deleteButton"_s;
        QTest::newRow("Update") << u"updateButton"_s;
        QTest::newRow("Up") << u"moveUpButton"_s;
        QTest::newRow("Down") << u"moveDownButton"_s;
    }

    void commandsNeedingALineDoNothingWithoutOne()
    {
        QFETCH(QString, button);
        addLetters(2);
        // Complete inputs, and incomplete ones: neither is taken, nothing is shown.
        for (const Input &input :
             {Input{u"X"_s, u"x"_s, int(ElementKind::Text), int(DataType::String)}, Input{}}) {
            // In the second round the texts are emptied, while the kind and data type of -1 touch
            // neither list. Even with nothing filled in, the missing line comes before the check
            // of the inputs, so no complaint is shown.
            enter(input);
            click(button.toLatin1().constData());
            QCOMPARE(captions(), (QStringList{u"A"_s, u"B"_s}));
            QCOMPARE(edit("captionEdit")->text(), input.caption);
            QCOMPARE(selectedRow(), -1);
            QVERIFY(dialogs->messages.isEmpty());
        }
    }

    void keyboardMoveLoadsTheLine()
    {
        addLetters(3);
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Down);
        QTest::keyClick(list(), Qt::Key_Down);
        // Compared with the caption of whichever row is selected, because where the first Down
        // lands depends on whether the view already had a current line.
        QCOMPARE(edit("captionEdit")->text(), captions().at(selectedRow()));
        QTest::keyClick(list(), Qt::Key_Home);
        QCOMPARE(selectedRow(), 0);
        QCOMPARE(edit("captionEdit")->text(), u"A"_s);
    }

    void clickOnTheSelectedLineReloadsIt()
    {
        addLetters(2);
        clickLine(1);
        type(edit("captionEdit"), u"changed"_s);
        // The selection does not change on this click, so a window that listened to selection
        // changes alone would keep the typed text. The click itself has to load the line again.
        clickLine(1);
        QCOMPARE(edit("captionEdit")->text(), u"B"_s);
    }

    void kindCouplingOnPicksOnly()
    {
        QComboBox *kind = combo("kindCombo");
        QComboBox *dataType = combo("dataTypeCombo");
        // Going through the kinds in this order shows both directions: Password sets String and
        // locks the list, Radio changes it to Boolean, and Text unlocks it with nothing picked, so
        // the author must choose a type anew.
        pick(kind, int(ElementKind::Password));
        QCOMPARE(dataType->currentIndex(), int(DataType::String));
        QVERIFY(!dataType->isEnabled());
        pick(kind, int(ElementKind::Radio));
        QCOMPARE(dataType->currentIndex(), int(DataType::Boolean));
        QVERIFY(!dataType->isEnabled());
        pick(kind, int(ElementKind::Text));
        QCOMPARE(dataType->currentIndex(), -1);
        QVERIFY(dataType->isEnabled());

        // Fill the list: a Password element, then a Text element made while the data
        // type list was left disabled by a Checkbox pick.
        add({u"Secret"_s, u"secret"_s, int(ElementKind::Password)});
        add({u"Agree"_s, u"agree"_s, int(ElementKind::Checkbox)});
        QVERIFY(!dataType->isEnabled()); // Add clears, it does not re-enable
        pick(kind, int(ElementKind::Text));
        pick(dataType, int(DataType::Integer));
        // Neither a kind nor a data type is given here, so enter() leaves the two lists as the
        // picks above set them, and Add must store Integer.
        add({u"Age"_s, u"age"_s});
        QCOMPARE(mainWindow->document().elements().at(2).dataType, DataType::Integer);

        // Last pick Text: loading a Password element leaves the list enabled.
        clickLine(0);
        QCOMPARE(kind->currentIndex(), int(ElementKind::Password));
        // Loading a line shows its data type but does not apply the coupling a pick applies.
        // Whether the list is enabled therefore still depends on the last pick made by hand.
        QCOMPARE(dataType->currentIndex(), int(DataType::String));
        QVERIFY(dataType->isEnabled());
        // After a pick of Checkbox, loading a Text element leaves it disabled, showing
        // the element's data type.
        pick(kind, int(ElementKind::Checkbox));
        clickLine(2);
        QCOMPARE(kind->currentIndex(), int(ElementKind::Text));
        QCOMPARE(dataType->currentIndex(), int(DataType::Integer));
        QVERIFY(!dataType->isEnabled());
    }

    void codesStandInOneColumn_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("required");
        QTest::newRow("longer caption") << u"A much longer caption"_s << false;
        // Longer than the first column: it is elided, so that the codes still show.
        QTest::newRow("caption past the column")
            << u"A caption <b>far</b> longer than the list's first column could ever show"_s
            << true;
    }

    void codesStandInOneColumn()
    {
        QFETCH(QString, caption);
        QFETCH(bool, required);
        // The codes are the same on both lines, so with aligned tab stops their right ends
        // fall on the same pixel column.
        add({u"A"_s, u"a"_s, int(ElementKind::Text), int(DataType::String)});
        add({caption, u"b"_s, int(ElementKind::Text), int(DataType::String), required});
        QListView *box = list();
        QCoreApplication::processEvents(); // the view lays out its items later
        const QImage image = box->viewport()->grab().toImage();
        // Searches the line's rectangle for the dark pixel farthest to the right, taking a grey
        // level below 128 as ink; -1 means that there is none. Both lines end in the same codes,
        // so the last letter gives the same edge wherever the captions end.
        auto rightmostInk = [&](int row) {
            const QRect line = box->visualRect(listIndex(row));
            int rightmost = -1;
            for (int y = line.top(); y <= line.bottom(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 128)
                        rightmost = std::max(rightmost, x);
            return rightmost;
        };
        const int first = rightmostInk(0);
        const int second = rightmostInk(1);
        // The ink found must lie in the right half of the list; otherwise equal values could
        // merely mean that both captions ended at the same place and the codes were not drawn.
        QVERIFY(first > box->width() / 2);
        QVERIFY2(first < box->viewport()->width() - 4, "the codes are cut off");
        QCOMPARE(first, second);

        // The tooltip holds the whole line, as plain text.
        QTextDocument tooltip;
        // A tooltip may be read as rich text, so the line is read here as the tooltip would read
        // it. The second caption holds <b>: if it were not escaped it would turn into bold type
        // and be missing from the plain text. The tab of the line appears as four blanks.
        tooltip.setHtml(listIndex(1).data(Qt::ToolTipRole).toString());
        QCOMPARE(tooltip.toPlainText(),
                 (required ? u"! - "_s : QString()) + caption + u"    T - S"_s);
    }

    void webLinksOpenOncePerClick()
    {
        click("websiteButton");
        click("makerLinkButton");
        // Website leads to the product's page and the banner to its maker's page. A list of
        // exactly two entries also shows that neither click opened its address twice.
        QCOMPARE(dialogs->openedUrls,
                 (QList<QUrl>{QUrl(QStringView(weblinks::productPage).toString()),
                              QUrl(QStringView(weblinks::makerHomePage).toString())}));
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(dialogs->errors.isEmpty());
    }

    void setupAboutAndClose()
    {
        click("setupButton");
        QVERIFY(mainWindow->setupWindow()->isVisible());
        QVERIFY(!mainWindow->setupWindow()->isModal());
        click("aboutButton");
        QVERIFY(mainWindow->aboutWindow()->isVisible());
        QVERIFY(!mainWindow->aboutWindow()->isModal());
        // CLOSE ends the program's event loop, though the other windows are still shown.
        bool stillRunning = false;
        // Quitting has no effect before the event loop runs, so the click is put off: a timer of 0
        // fires once exec() has begun. The form is untouched, so CLOSE has no question to ask.
        QTimer::singleShot(0, this, [this] { click("closeButton"); });
        // A timer of this test's own, so that it cannot fire in a later one.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        // If CLOSE does not end the loop, this ends it after three seconds and notes that it had
        // to. The test then fails with a plain check and does not hang.
        connect(&giveUp, &QTimer::timeout, qApp, [&stillRunning] {
            stillRunning = true;
            QCoreApplication::quit();
        });
        giveUp.start(3000);
        QApplication::exec();
        QVERIFY(!mainWindow->isVisible());
        QVERIFY(!stillRunning);
    }

    // Preview sits in the free space between Add and Setup, says what it is and answers F5.
    void previewButtonAndShortcut()
    {
        const QRect preview = child<PictureButton>("previewButton")->geometry();
        const QRect add = child<PictureButton>("addButton")->geometry();
        const QRect setup = child<PictureButton>("setupButton")->geometry();
        QCOMPARE(preview.top(), add.top());
        QCOMPARE(preview.height(), add.height());
        QVERIFY(preview.left() > add.right() && preview.right() < setup.left());
        const QString tip = child<PictureButton>("previewButton")->toolTip();
        QVERIFY2(tip.startsWith(u"Preview"_s) && tip.contains(u"F5"_s), qPrintable(tip));
        QCOMPARE(child<QAction>("previewAction")->shortcut(), QKeySequence(Qt::Key_F5));
    }

    void previewNeedsAFormNameAndElements()
    {
        mainWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow.get()));
        // The first press has neither a form name nor an element; the click further down has the
        // name but still no element. Both are refused in the same words, once through the key and
        // once through the button.
        QTest::keyClick(mainWindow.get(), Qt::Key_F5);
        type(edit("formNameEdit"), u"Contact"_s);
        click("previewButton");
        QCOMPARE(dialogs->messages,
                 QStringList(2, u"Form name or form elements are not filled out !"_s));
        QVERIFY(dialogs->openedUrls.isEmpty());
        QVERIFY(dialogs->errors.isEmpty());
    }

    // Preview opens the page of the form as it is in the window, unsaved, at an address on
    // 127.0.0.1 that answers; its server ends with the window.
    void previewOpensTheLivePageOnLoopback()
    {
        // The preview is a page served by php, so without the program there is nothing to test;
        // the test is skipped and not failed.
        if (QStandardPaths::findExecutable(u"php"_s).isEmpty())
            QSKIP("php is not installed");
        type(edit("formNameEdit"), u"Unsaved contact"_s);
        add({u"Your name"_s, u"name"_s, int(ElementKind::Text), int(DataType::String), true});
        click("previewButton");
        QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join(u'\n')));
        QCOMPARE(dialogs->openedUrls.size(), 1);
        const QUrl url = dialogs->openedUrls.first();
        // The port is left open, since it can differ from run to run, while the host and the file
        // name must match exactly. The dots are escaped so that they match nothing but dots.
        QVERIFY2(QRegularExpression(uR"(^http://127\.0\.0\.1:\d+/index\.php$)"_s)
                     .match(url.toString())
                     .hasMatch(),
                 qPrintable(url.toString()));
        // Fetching the page here proves that the server was already answering when the address was
        // handed to the browser. The form has not been saved at any point, so the page must come
        // from the window's document.
        const HttpReply page = httpGet(url);
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains("<title>Unsaved contact</title>"));
        QVERIFY(page.body.contains("Your name"));

        // Again, after a change: the same address, the changed page.
        add({u"E-mail"_s, u"email"_s, int(ElementKind::Text), int(DataType::Email)});
        click("previewButton");
        // The second preview must not start another server, or a page left open in the browser
        // would no longer be brought up to date by reloading it. One child process in all is
        // checked for below.
        QCOMPARE(dialogs->openedUrls, (QList<QUrl>{url, url}));
        QVERIFY(httpGet(url).body.contains("E-mail"));

        const QList<qint64> servers = childrenOf(QCoreApplication::applicationPid());
        QCOMPARE(servers.size(), 1);
        // The folder is looked up from the running process, so it must be read before the window
        // goes. Afterwards both the process and the folder have to be gone, which shows that the
        // window cleans up after itself.
        const QString folder = servedFolder(servers.first());
        QVERIFY(QFileInfo::exists(folder));
        mainWindow.reset();
        QVERIFY(!isRunning(servers.first()));
        QVERIFY(!QFileInfo::exists(folder));
    }

    // The address served stays in the button's tooltip; without a browser, a message says
    // where the page is.
    void previewWithoutABrowserNamesTheAddress()
    {
        if (QStandardPaths::findExecutable(u"php"_s).isEmpty())
            QSKIP("php is not installed");
        type(edit("formNameEdit"), u"Contact"_s);
        add({u"Your name"_s, u"name"_s, int(ElementKind::Text), int(DataType::String), true});
        // The address is still recorded, but openUrl() now reports failure, as on a desktop
        // without a browser. That failure, and not a missing page, is what must lead to the
        // message.
        dialogs->browserOpens = false;
        click("previewButton");
        QCOMPARE(dialogs->openedUrls.size(), 1);
        const QString address = dialogs->openedUrls.constFirst().toString();
        QCOMPARE(dialogs->messages.size(), 1);
        // The address stands at the end, on a line of its own, where it is easy to copy.
        QVERIFY2(dialogs->messages.constFirst().endsWith(u'\n' + address),
                 qPrintable(dialogs->messages.constFirst()));
        const QString tip = child<QWidget>("previewButton")->toolTip();
        QVERIFY2(tip.startsWith(u"Preview (F5)"_s) && tip.endsWith(address), qPrintable(tip));
        dialogs->browserOpens = true;
        click("previewButton");
        // With a browser again the second preview has nothing to say, so the number of messages
        // stays at one.
        QCOMPARE(dialogs->messages.size(), 1);
    }

    // The unsaved-changes question as the desktop shows it: each answer has its key.
    void unsavedQuestionHasKeys()
    {
        // Puts the program's own dialogs back for this test. The guard installs the scripted ones
        // again however the function is left, also when a comparison fails and returns early.
        tarvel::setDialogs(nullptr);
        const auto restore = qScopeGuard([this] { tarvel::setDialogs(dialogs); });
        QStringList texts;
        // The question blocks in its own event loop, so the timer is set beforehand and fires
        // inside that loop, when the message box is the active modal widget. The box is answered
        // from there, which lets the call below return.
        QTimer::singleShot(0, this, [&texts] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton *button : box->buttons())
                texts.append(button->text());
            box->button(QMessageBox::Discard)->click();
        });
        QCOMPARE(tarvel::dialogs().askAboutUnsavedChanges(mainWindow.get(), u"contact.json"_s),
                 Answer::Discard);
        // The order of the buttons depends on the platform, so the texts are sorted before they
        // are compared. The ampersands are the keys this test is about.
        texts.sort();
        QCOMPARE(texts, (QStringList{u"&Cancel"_s, u"&Discard"_s, u"&Save"_s}));
    }

    // After Add the list shows the new line, however long it is and wherever it was
    // scrolled to.
    void addScrollsToTheNewLine()
    {
        for (int i = 0; i < 40; ++i)
            add({u"E%1"_s.arg(i), u"e%1"_s.arg(i), int(ElementKind::Text), int(DataType::String)});
        // The view lays its lines out later, in the event loop; without this the list would not
        // yet know that it can scroll.
        QCoreApplication::processEvents();
        // Scrolled back to the top, so that the next Add really has to move the view. Forty lines
        // take rows 0 to 39, hence the new one is in row 40.
        list()->scrollToTop();
        add({u"Last"_s, u"last"_s, int(ElementKind::Text), int(DataType::String)});
        QCoreApplication::processEvents();
        const QRect last = list()->visualRect(listIndex(40));
        // The whole rectangle of the line must lie within the viewport; a line cut off at the
        // lower edge does not count as shown.
        QVERIFY2(list()->viewport()->rect().contains(last), "the new line is out of sight");
    }

    void generateNeedsAFormNameAndElements()
    {
        // At this first press both the name and the elements are missing. The three presses must
        // give the same sentence three times, and none of them may reach the chooser.
        click("generateButton");
        add({u"Name"_s, u"name"_s, int(ElementKind::Text), int(DataType::String)});
        click("generateButton"); // elements, but no form name
        clickLine(0);
        click("deleteButton");
        type(edit("formNameEdit"), u"Contact"_s);
        click("generateButton"); // a form name, but no elements
        QCOMPARE(dialogs->messages,
                 QStringList(3, u"Form name or form elements are not filled out !"_s));
        QVERIFY(dialogs->chooserStartPaths.isEmpty());
    }

    // A modern page reads each field once, so Generate and Preview refuse a tag two elements
    // share, naming both; Add keeps allowing it, as the classic page does.
    void modernPageRefusesASharedTag()
    {
        type(edit("formNameEdit"), u"Contact"_s);
        add({u"First"_s, u"name"_s, int(ElementKind::Text), int(DataType::String)});
        add({u"Second"_s, u"name"_s, int(ElementKind::Text), int(DataType::String)});
        QCOMPARE(list()->model()->rowCount(), 2);
        click("setupButton");
        // The constant is used as the row in the style list. The change takes effect in the
        // document at once, without OK in the settings window, as the two clicks below rely on.
        setupControl<QComboBox>("pageStyleCombo")->setCurrentIndex(modernPageStyle);
        click("generateButton");
        click("previewButton");
        // Elements are counted from 1 here, as an author counts them, and the tag is shown in its
        // stored form, NAME, although it was typed in small letters.
        const QString refusal = u"element 1 («First») and element 2 («Second») share the tag "
                                u"name NAME: the page would keep only one of their values. Give "
                                u"one of them another tag name."_s;
        QCOMPARE(dialogs->messages, QStringList(2, refusal));
        QVERIFY(dialogs->chooserStartPaths.isEmpty());
        // Nothing went to the chooser or the browser, so the refusal comes before a page is
        // written or served.
        QVERIFY(dialogs->openedUrls.isEmpty());
    }

    // Beside a modern page the window makes the author's own file once; generating again,
    // from the window or from tarvel-gen, leaves what the author wrote there as it is.
    void authorFileKeptAcrossGenerations()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        type(edit("formNameEdit"), u"Contact"_s);
        add({u"Your name"_s, u"name"_s, int(ElementKind::Text), int(DataType::String), true});
        click("setupButton");
        setupControl<QComboBox>("pageStyleCombo")->setCurrentIndex(modernPageStyle);
        const QString page = folder.filePath(u"contact.php"_s);
        const QString custom = folder.filePath(u"contact.custom.php"_s);
        const QString formFile = folder.filePath(u"contact.json"_s);
        // The answers are taken in the order of the clicks: the page for each of the two
        // generations, then the form file for SAVE, which tarvel-gen reads afterwards.
        dialogs->chosenPaths = {page, page, formFile};
        click("generateButton");
        // The first generation has to make the file with the function's name in it, so that the
        // author has a place to start from. It is then replaced by a text that a newly made file
        // would not equal.
        QVERIFY(readFileBytes(custom).contains("tarvel_on_accepted"));
        const QByteArray mine = "<?php\nfunction tarvel_on_accepted(array $values) {}\n";
        QVERIFY(writeFileBytes(custom, mine));
        click("generateButton");
        QCOMPARE(readFileBytes(custom), mine);
        click("saveButton");
        QProcess generator;
        // Runs the command line program on the saved form with the same target page, so it finds
        // the author's file already there, as the window did the second time.
        generator.start(QStringLiteral(TARVEL_BIN_DIR "/tarvel-gen"), {formFile, page});
        QVERIFY(generator.waitForFinished(30000));
        QCOMPARE(generator.exitCode(), 0);
        QCOMPARE(readFileBytes(custom), mine);
        QVERIFY(dialogs->errors.isEmpty());
    }

    // A page written with an inbox: the Submissions window says where the inbox page lies
    // beside it, and stops saying so once a page is written without one. The saved form
    // file holds the password's hash, never the password.
    void submissionsWindowNamesTheInbox()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        type(edit("formNameEdit"), u"Contact"_s);
        add({u"Your name"_s, u"name"_s, int(ElementKind::Text), int(DataType::String), true});
        click("setupButton");
        setupControl<QComboBox>("pageStyleCombo")->setCurrentIndex(modernPageStyle);
        setupControl<QCheckBox>("keepSubmissionsCheck")->click();
        // The same text goes into both inputs, as the password has to be confirmed, and OK is
        // pressed. The script is set before the button is clicked, because the click runs it
        // straight away.
        dialogs->modalAnswer = [](QDialog &dialog) {
            for (const char *name : {"passwordEdit", "confirmationEdit"})
                tarvel::test::control<QLineEdit>(dialog, name)->insert(u"open sesame"_s);
            tarvel::test::pressButton(dialog, QDialogButtonBox::Ok);
        };
        setupControl<QPushButton>("inboxPasswordButton")->click();
        QVERIFY(!mainWindow->document().settings().inboxPasswordHash.isEmpty());

        const QString page = folder.filePath(u"contact.php"_s);
        const QString formFile = folder.filePath(u"contact.json"_s);
        // Used by Generate, SAVE and Generate again, in this order. The second generation goes to
        // the same page, now without an inbox.
        dialogs->chosenPaths = {page, formFile, page};
        click("generateButton");
        QVERIFY(dialogs->errors.isEmpty());
        child<QAction>("submissionsAction")->trigger();
        // The label is kept for the rest of the test: the Submissions window stays open, and its
        // text must change while it is shown.
        auto *inbox = tarvel::test::control<QLabel>(*mainWindow->submissionsWindow(), "inboxLabel");
        // isHidden() tells whether the label itself was hidden, regardless of whether its window
        // is on screen.
        QVERIFY(!inbox->isHidden());
        QVERIFY2(inbox->text().contains(folder.filePath(u"contact.inbox.php"_s)) &&
                     inbox->text().contains(u"web server"_s),
                 qPrintable(inbox->text()));
        click("saveButton");
        const QByteArray saved = readFileBytes(formFile);
        // The prefix is the standard mark of an encoded Argon2id hash, so the file holds a hash.
        // Looking for one word of the password shows that the text itself did not go into the file
        // in another place.
        QVERIFY(saved.contains("$argon2id$"));
        QVERIFY(!saved.contains("sesame"));

        // The box was ticked above, so this click unticks it. The page generated next has no
        // inbox, and the open window has to drop the place it named.
        setupControl<QCheckBox>("keepSubmissionsCheck")->click();
        click("generateButton");
        QVERIFY(inbox->isHidden()); // the open window follows
        QCOMPARE(inbox->text(), QString());
    }

    // End to end: the form the window saves, given to tarvel-gen, makes the page the
    // window's own run makes, live settings included.
    void generateWritesWhatTarvelGenWrites()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The quotation marks make the name awkward on purpose: they must be dropped for the
        // suggested file name and yet come through unharmed in the page and in the form file.
        type(edit("formNameEdit"), u"Contact \"us\""_s);
        add({u"Your name"_s, u"name"_s, int(ElementKind::Text), int(DataType::String), true});
        add({u"E-mail"_s, u"email"_s, int(ElementKind::Text), int(DataType::Email), true});
        // A data type of -1 leaves the type that picking the kind sets. The elements mix free and
        // fixed data types, required and optional ones, with and without a default value.
        add({u"Password"_s, u"pass"_s, int(ElementKind::Password), -1, true});
        add({u"Age"_s, u"age"_s, int(ElementKind::Text), int(DataType::Integer), false, u"18"_s});
        add({u"News"_s, u"news"_s, int(ElementKind::Checkbox), -1, false, u"yes"_s});
        add({u"Note"_s, u"note"_s, int(ElementKind::TextArea)});
        click("setupButton");
        setupControl<QComboBox>("alignmentCombo")->setCurrentIndex(1);
        setupControl<QComboBox>("alertModeCombo")->setCurrentIndex(1);
        setupControl<QComboBox>("fontNameCombo")->setEditText(u"Verdana"_s);
        QCOMPARE(mainWindow->document().settings().fontName, u"Verdana"_s);

        const QString page = folder.filePath(u"contact.php"_s);
        const QString formFile = folder.filePath(u"contact.json"_s);
        // Taken by Generate, SAVE and the last Generate. The page of tarvel-gen is not among them,
        // since the path is given to that program directly.
        dialogs->chosenPaths = {page, formFile, folder.filePath(u"again.php"_s)};
        click("generateButton");
        // Named after the form, "Contact us", in the form's folder.
        QCOMPARE(dialogs->chooserStartPaths, QStringList{QDir::homePath() + u"/contact_us.php"_s});
        QCOMPARE(dialogs->messages, QStringList{u"PHP form was generated to a file : \n"_s + page});
        QVERIFY(dialogs->errors.isEmpty());

        // Looked at after the generation, because generating may itself complete a setting of the
        // form; the page is compared with what the generator makes of the form in its present
        // state.
        const Form &form = mainWindow->document().form();
        QCOMPARE(form.formName, u"Contact \"us\""_s);
        const QByteArray written = readFileBytes(page);
        QCOMPARE(written, generatePage(form).text);
        // The page needs function.php beside it, so the window puts a copy of the one in the
        // program's folder there, byte for byte.
        QCOMPARE(readFileBytes(folder.filePath(u"function.php"_s)),
                 readFileBytes(QStringLiteral(TARVEL_BIN_DIR "/function.php")));

        // Saved by the window, the form gives tarvel-gen the same bytes.
        click("saveButton");
        QCOMPARE(mainWindow->document().filePath(), formFile);
        QProcess generator;
        generator.start(QStringLiteral(TARVEL_BIN_DIR "/tarvel-gen"),
                        {formFile, folder.filePath(u"cli.php"_s)});
        QVERIFY(generator.waitForFinished(30000));
        QCOMPARE(generator.exitCode(), 0);
        // The same bytes by both ways show that the form file leaves out nothing the page depends
        // on, the settings changed in the open settings window included.
        QCOMPARE(readFileBytes(folder.filePath(u"cli.php"_s)), written);

        // The second run's chooser opens where the first one saved.
        click("generateButton");
        QCOMPARE(dialogs->chooserStartPaths,
                 (QStringList{QDir::homePath() + u"/contact_us.php"_s, page}));
        QCOMPARE(readFileBytes(folder.filePath(u"again.php"_s)), written);
    }

    void unselectedAlertModeSelectsHtmlText()
    {
        const QString settingsPath =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            u"/tarvel.ini"_s;
        // The file has to exist before the window is made, as that is when it is read; the window
        // from init() has already started with the defaults and is replaced. Once the new window
        // has read the file it can be removed.
        QVERIFY(tarvel::test::writeFileBytes(settingsPath, "[data]\nalert=-1\n"));
        mainWindow = std::make_unique<MainWindow>();
        QFile::remove(settingsPath);
        QCOMPARE(mainWindow->document().settings().alertMode, -1);

        QTemporaryDir folder;
        type(edit("formNameEdit"), u"Contact"_s);
        add({u"Name"_s, u"name"_s, int(ElementKind::Text), int(DataType::String), true});
        dialogs->chosenPaths = {folder.filePath(u"contact.php"_s)};
        click("generateButton");
        // Generating turns the unselected mode into the first one, in the document and in the list
        // of the settings window alike. The page is compared with the form after this change.
        QCOMPARE(mainWindow->document().settings().alertMode, 0);
        QCOMPARE(
            mainWindow->setupWindow()->findChild<QComboBox *>(u"alertModeCombo"_s)->currentIndex(),
            0);
        QCOMPARE(readFileBytes(folder.filePath(u"contact.php"_s)),
                 generatePage(mainWindow->document().form()).text);
    }

    void cancelWritesNothing()
    {
        QTemporaryDir folder;
        type(edit("formNameEdit"), u"Contact"_s);
        add({u"Name"_s, u"name"_s, int(ElementKind::Text), int(DataType::String)});
        // An empty path is the scripted way to press Cancel in a chooser. For the second click the
        // queue is empty, which means the same.
        dialogs->chosenPaths = {QString()};
        click("generateButton");
        QCOMPARE(dialogs->chooserStartPaths.size(), 1);
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(dialogs->errors.isEmpty());
        QVERIFY(QDir(folder.path()).isEmpty());
        // A cancelled chooser leaves the start of the next one as it was.
        click("generateButton");
        const QString suggested = QDir::homePath() + u"/contact.php"_s;
        // Both openings suggest the home folder with a name made from the form name. A path counts
        // as the last one used only when it was really chosen.
        QCOMPARE(dialogs->chooserStartPaths, (QStringList{suggested, suggested}));
    }

    void targetInTheProgramFolderKeepsTheCompanion()
    {
        const QString companion = QStringLiteral(TARVEL_BIN_DIR "/function.php");
        // Read before anything is generated, as the measure for both halves of the test. It must
        // not be empty, or a companion that was emptied by accident would still compare as equal.
        const QByteArray original = readFileBytes(companion);
        QVERIFY(!original.isEmpty());
        const QString page = QStringLiteral(TARVEL_BIN_DIR "/tst_mainwindow_page.php");
        type(edit("formNameEdit"), u"Contact"_s);
        add({u"Name"_s, u"name"_s, int(ElementKind::Text), int(DataType::String)});

        // The first target lies in the same folder as the program's own function.php, where
        // copying the companion beside the page would mean copying the file onto itself.
        dialogs->chosenPaths = {page, companion};
        click("generateButton");
        QCOMPARE(dialogs->messages, QStringList{u"PHP form was generated to a file : \n"_s + page});
        QVERIFY(QFile::exists(page));
        // This page lies in the build folder and not in a temporary one, so the test has to remove
        // it itself.
        QFile::remove(page);
        QCOMPARE(readFileBytes(companion), original);

        // The companion itself as the target: refused with the platform-style error, no
        // confirmation, the companion untouched.
        dialogs->messages.clear();
        click("generateButton");
        QVERIFY(dialogs->messages.isEmpty());
        QCOMPARE(dialogs->errors.size(), 1);
        // The text ends with a reason after the path, which is left open here, as it is not what
        // this test is about.
        QVERIFY(
            dialogs->errors.at(0).startsWith(u"Cannot create file \""_s + companion + u"\". "_s));
        QCOMPARE(readFileBytes(companion), original);
    }

    void missingCompanionIsReportedAfterTheConfirmation()
    {
        // The program's folder is where the running program lies: run this test in a copy
        // of the test program that has no function.php beside it.
        if (qEnvironmentVariableIsEmpty("TARVEL_TEST_COPY")) {
            // The folder removes itself when this block is left, so it has to stay until the copy
            // has finished running in it.
            QTemporaryDir programFolder;
            const QString copy = programFolder.filePath(u"tst_mainwindow"_s);
            QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(u"TARVEL_TEST_COPY"_s, u"1"_s);
            child.setProcessEnvironment(environment);
            // The output of the copy goes straight to the output of this run, so that a failure in
            // there can be read and not just seen as an exit code.
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            // Naming the function makes the copy run this one test and no other.
            child.start(copy, {u"missingCompanionIsReportedAfterTheConfirmation"_s});
            QVERIFY(child.waitForFinished(60000));
            // A crash of the copy is told apart from failed checks: the exit status covers the
            // first, the exit code counts the second.
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QCOMPARE(child.exitCode(), 0);
            return;
        }
        QTemporaryDir folder;
        const QString page = folder.filePath(u"contact.php"_s);
        type(edit("formNameEdit"), u"Contact"_s);
        add({u"Name"_s, u"name"_s, int(ElementKind::Text), int(DataType::String)});
        dialogs->chosenPaths = {page};
        click("generateButton");
        // The page itself was written, so its confirmation is due even though the companion could
        // not be put beside it. The missing file is then an error of its own, and the page is
        // kept.
        QCOMPARE(dialogs->messages, QStringList{u"PHP form was generated to a file : \n"_s + page});
        QCOMPARE(dialogs->errors.size(), 1);
        QVERIFY2(dialogs->errors.at(0).startsWith(u"function.php is not beside the page"_s),
                 qPrintable(dialogs->errors.at(0)));
        QVERIFY(QFile::exists(page));
        QVERIFY(!QFile::exists(folder.filePath(u"function.php"_s)));
    }

    void writeFailureShowsTheErrorAndNoConfirmation()
    {
        QTemporaryDir folder;
        // The folder "missing" is not made, neither here nor by the window, so the file cannot be
        // created. This gives a write error without changing any permissions.
        const QString page = folder.filePath(u"missing/contact.php"_s);
        type(edit("formNameEdit"), u"Contact"_s);
        add({u"Name"_s, u"name"_s, int(ElementKind::Text), int(DataType::String)});
        dialogs->chosenPaths = {page};
        click("generateButton");
        QVERIFY(dialogs->messages.isEmpty());
        QCOMPARE(dialogs->errors.size(), 1);
        const QString &error = dialogs->errors.at(0);
        QVERIFY2(error.startsWith(u"Cannot create file \""_s + page + u"\". "_s),
                 qPrintable(error));
        // Being longer than the fixed beginning means that the system's reason follows it; its
        // wording is not compared.
        QVERIFY(error.size() > (u"Cannot create file \""_s + page + u"\". "_s).size()); // a reason
        QVERIFY(!QFile::exists(page));
    }

    // Enter a form, save it, start a new one, open the file again: the same document.
    void roundTripThroughAFormFile()
    {
        QTemporaryDir folder;
        type(edit("formNameEdit"), u"Contact"_s);
        add({u"Your name"_s, u"name"_s, int(ElementKind::Text), int(DataType::String), true});
        add({u"E-mail & more"_s, u"email"_s, int(ElementKind::Text), int(DataType::Email), false,
             u"a@b.example"_s});
        add({u"Agree"_s, u"agree"_s, int(ElementKind::Checkbox), -1, false, u"yes"_s});
        // Live settings changed in the settings window, not saved there.
        click("setupButton");
        setupControl<QComboBox>("alignmentCombo")->setCurrentIndex(2);
        setupControl<QLineEdit>("pageColorEdit")->setText(u"#123456"_s);
        setupControl<QSpinBox>("fontSizeSpin")->stepBy(2); // as its arrows do
        // A copy, since the document is emptied and filled again below, and the later comparisons
        // are made with what was entered.
        const Form entered = mainWindow->document().form();
        QCOMPARE(entered.settings.alignment, 2);
        const QStringList enteredLines = lines();

        const QString file = folder.filePath(u"contact.json"_s);
        dialogs->chosenPaths = {file};
        click("saveButton");
        QCOMPARE(dialogs->saveChooserStartPaths,
                 QStringList{QDir::homePath() + u"/contact.json"_s});
        // The file holds exactly what writeFormFile() makes of the form, so the window adds
        // nothing of its own.
        QCOMPARE(readFileBytes(file), writeFormFile(entered));
        QCOMPARE(shownTitle(), u"contact.json \u2013 Tarvel"_s);

        command("newAction")->trigger();
        QVERIFY(dialogs->unsavedQuestions.isEmpty()); // it was saved
        // A new form equals one made by default, settings included, so the alignment, colour and
        // size set above must be gone too, and not just the elements.
        QCOMPARE(mainWindow->document().form(), Form());
        QVERIFY(mainWindow->document().filePath().isEmpty());
        QCOMPARE(shownTitle(), u"Untitled \u2013 Tarvel"_s);
        QCOMPARE(list()->model()->rowCount(), 0);
        QVERIFY(edit("formNameEdit")->text().isEmpty());
        QCOMPARE(setupControl<QComboBox>("alignmentCombo")->currentIndex(), 0);

        // Entry 0 would lead to the chooser; entry 1 is the file just saved, which saving has put
        // among the recent forms.
        dialogs->menuAnswers = {1}; // the most recent form
        click("openButton");
        QCOMPARE(dialogs->menus,
                 (QList<QStringList>{{u"&Open a form file\u2026"_s, u"&1 "_s + file}}));
        QCOMPARE(dialogs->menuAnchors, QStringList{u"openButton"_s});
        QCOMPARE(mainWindow->document().form(), entered);
        QCOMPARE(mainWindow->document().filePath(), file);
        QVERIFY(!mainWindow->isWindowModified());
        QCOMPARE(lines(), enteredLines);
        QCOMPARE(edit("formNameEdit")->text(), u"Contact"_s);
        // The file's settings are the live ones, shown by the settings window, and they
        // reach the settings file only with its OK.
        QCOMPARE(setupControl<QComboBox>("alignmentCombo")->currentIndex(), 2);
        QCOMPARE(setupControl<QLineEdit>("pageColorEdit")->text(), u"#123456"_s);
        // The size was raised by two steps and comes back from the file as 14, after New had set
        // it back in between.
        QCOMPARE(setupControl<QSpinBox>("fontSizeSpin")->value(), 14);
        // Opening the form has changed the live settings but not the settings file, which still
        // reads as the defaults. After OK in the settings window the same call must give the
        // settings of the form.
        QCOMPARE(loadSettings(settingsFilePath()), PageSettings());
        QTest::mouseClick(setupControl<QWidget>("okButton"), Qt::LeftButton);
        QCOMPARE(loadSettings(settingsFilePath()), entered.settings);
        QVERIFY(everythingShown().isEmpty());
    }

    void titleAndModifiedMarker_data()
    {
        QTest::addColumn<QString>("change");
        // The name of the row is also the value the test branches on, so a change added here needs
        // its branch below. A text without one falls into the last branch and changes a setting.
        for (const char *change :
             {"form name", "add", "update", "delete", "move", "live setting", "setup OK"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }

    void titleAndModifiedMarker()
    {
        QFETCH(QString, change);
        QTemporaryDir folder;
        const QString file = folder.filePath(u"contact.json"_s);
        QVERIFY(writeFileBytes(file, writeFormFile(sampleForm())));
        QVERIFY(mainWindow->openFormFile(file));
        QCOMPARE(shownTitle(), u"contact.json \u2013 Tarvel"_s);
        QVERIFY(!mainWindow->isWindowModified());

        if (change == u"form name") {
            // Each branch makes a single change to a form just opened, so the marker can come from
            // nothing else. No chooser and no question may turn up on the way.
            type(edit("formNameEdit"), u"Orders"_s);
        } else if (change == u"add") {
            add({u"Age"_s, u"age"_s, int(ElementKind::Text), int(DataType::Integer)});
        } else if (change == u"update") {
            clickLine(0);
            type(edit("captionEdit"), u"Name"_s);
            click("updateButton");
        } else if (change == u"delete") {
            clickLine(0);
            click("deleteButton");
        } else if (change == u"move") {
            clickLine(0);
            click("moveDownButton");
        } else {
            click("setupButton");
            setupControl<QComboBox>("alertModeCombo")->setCurrentIndex(1);
            if (change == u"setup OK") // saved to the settings file, not to the form file
                QTest::mouseClick(setupControl<QWidget>("okButton"), Qt::LeftButton);
        }
        QVERIFY(mainWindow->isWindowModified());
        // The star follows the file name directly, before the dash, because that is where the
        // window's title has its placeholder.
        QCOMPARE(shownTitle(), u"contact.json* \u2013 Tarvel"_s);

        command("saveAction")->trigger(); // to its own file, without a chooser
        QVERIFY(dialogs->saveChooserStartPaths.isEmpty());
        QVERIFY(!mainWindow->isWindowModified());
        QCOMPARE(shownTitle(), u"contact.json \u2013 Tarvel"_s);
        // Compared with the form as it is now, so the change has to be in the file and not merely
        // gone from the title.
        QCOMPARE(readFileBytes(file), writeFormFile(mainWindow->document().form()));
        QVERIFY(everythingShown().isEmpty());
    }

    void unsavedChangesAreAskedAbout_data()
    {
        QTest::addColumn<QString>("way");
        // The answer is an enumeration of the program; it is declared as a metatype at the top so
        // that the table can store it and QFETCH can read it back.
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("chooserCancelled");
        // Three ways times four outcomes give twelve rows. Save occurs twice, since a chooser
        // cancelled after Save must stop the closing just as Cancel does.
        for (const char *way : {"CLOSE", "close button", "New"}) {
            const QByteArray name(way);
            QTest::newRow(name + ": Save") << QString::fromLatin1(way) << Answer::Save << false;
            QTest::newRow(name + ": Save, chooser cancelled")
                << QString::fromLatin1(way) << Answer::Save << true;
            QTest::newRow(name + ": Discard")
                << QString::fromLatin1(way) << Answer::Discard << false;
            QTest::newRow(name + ": Cancel") << QString::fromLatin1(way) << Answer::Cancel << false;
        }
    }

    void unsavedChangesAreAskedAbout()
    {
        QFETCH(QString, way);
        QFETCH(Answer, answer);
        QFETCH(bool, chooserCancelled);
        // Closing the last window would otherwise ask the application to quit, while the tests
        // after this one still need it.
        mainWindow->setAttribute(Qt::WA_QuitOnClose, false);
        const auto perform = [&] {
            if (way == u"CLOSE")
                click("closeButton");
            else if (way == u"close button")
                mainWindow->windowHandle()->close(); // as the window system closes it
            else
                command("newAction")->trigger();
        };

        // Without changes nothing is asked.
        perform();
        QVERIFY(dialogs->unsavedQuestions.isEmpty());
        // CLOSE and the close button have closed the window by now, New has not. The window made
        // in place of a closed one needs the attribute set again, as it belongs to the window and
        // not to the program. perform() looks mainWindow up when called, so it acts on the new
        // one.
        if (!mainWindow->isVisible()) {
            restart();
            mainWindow->setAttribute(Qt::WA_QuitOnClose, false);
        }

        QTemporaryDir folder;
        const QString file = folder.filePath(u"contact.json"_s);
        type(edit("formNameEdit"), u"Contact"_s);
        add({u"Name"_s, u"name"_s, int(ElementKind::Text), int(DataType::String)});
        const Form entered = mainWindow->document().form();
        dialogs->unsavedAnswers = {answer};
        // The path matters only if the answer is Save; with Discard and Cancel it stays in the
        // queue.
        dialogs->chosenPaths = {chooserCancelled ? QString() : file};
        perform();
        QCOMPARE(dialogs->unsavedQuestions, QStringList{u"Untitled"_s});

        // The rest is derived from these two. For Save with the chooser cancelled, saved is false
        // and so is goesOn: no file, the window still open, the form still modified. For Discard,
        // saved is false but goesOn true: no file, and the form is given up.
        const bool saved = answer == Answer::Save && !chooserCancelled;
        const bool goesOn = saved || answer == Answer::Discard;
        QCOMPARE(dialogs->saveChooserStartPaths.size(), answer == Answer::Save ? 1 : 0);
        QCOMPARE(QFile::exists(file), saved);
        if (saved)
            QCOMPARE(readFileBytes(file), writeFormFile(entered));
        if (way == u"New") {
            QVERIFY(mainWindow->isVisible());
            // New keeps the window in either case, so the form tells the outcome: it still equals
            // what was entered exactly when the command was called off.
            QCOMPARE(mainWindow->document().form() == entered, !goesOn);
        } else {
            QCOMPARE(mainWindow->isVisible(), !goesOn);
        }
        if (!goesOn) {
            QCOMPARE(mainWindow->document().form(), entered);
            QVERIFY(mainWindow->isWindowModified());
        }
    }

    void openRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // The stray comma is on the third line of the text. The expected reason stops before the
        // column's number, so it fixes the line alone.
        QTest::newRow("malformed")
            << u"bad.json"_s << QByteArray("{\n    \"formName\": \"x\",\n    \"elements\": [,]\n}")
            << u"line 3, column "_s;
        QTest::newRow("foreign") << u"package.json"_s
                                 << QByteArray("{\"name\": \"site\", \"version\": \"1.0.0\"}")
                                 << u"unknown keys \"name\", \"version\""_s;
        QTest::newRow("not an object")
            << u"list.json"_s << QByteArray("[1, 2]") << u"the form file must hold a JSON object"_s;
        // In this row and the two below, the content is a keyword for the test and not the text of
        // a file: it asks for an oversized file, a folder, or nothing at that path.
        QTest::newRow("too large") << u"large.json"_s << QByteArray("large")
                                   << u"It is larger than the form file limit of 64 MiB."_s;
        QTest::newRow("a folder") << u"folder.json"_s << QByteArray("folder")
                                  << u"Is a directory"_s;
        QTest::newRow("missing") << u"missing.json"_s << QByteArray("missing")
                                 << u"No such file or directory"_s;
    }

    void openRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        const QString good = folder.filePath(u"contact.json"_s);
        QVERIFY(writeFileBytes(good, writeFormFile(sampleForm())));
        QVERIFY(mainWindow->openFormFile(good));
        type(edit("formNameEdit"), u"Changed"_s); // unsaved: it must not be asked about

        const QString path = folder.filePath(name);
        if (content == "large") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // One byte more than is allowed, the smallest size that must be refused. resize() sets
            // the length without the test having to write 64 MiB.
            QVERIFY(file.resize(maxFormFileSize + 1));
        } else if (content == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (content != "missing") {
            QVERIFY(writeFileBytes(path, content));
        }
        const Form before = mainWindow->document().form();
        const QStringList linesBefore = lines();
        // The good file opened above is a recent form, so OPEN shows its menu first, and the
        // chooser has to be picked there.
        dialogs->menuAnswers = {0}; // the chooser, not a recent form
        dialogs->chosenPaths = {path};
        click("openButton");

        // Messages and errors are counted together: it does not matter here which kind of box is
        // used, as long as there is exactly one.
        QCOMPARE(everythingShown().size(), 1);
        const QString message = everythingShown().constFirst();
        QVERIFY2(message.split(u'\n').contains(path), qPrintable(message)); // on its own line
        QVERIFY2(message.contains(reason), qPrintable(message));
        // The file is read and refused before the question about unsaved changes would come up, so
        // the author is not made to decide about a form that stays open anyway.
        QVERIFY(dialogs->unsavedQuestions.isEmpty());
        QCOMPARE(mainWindow->document().form(), before);
        QCOMPARE(mainWindow->document().filePath(), good);
        QVERIFY(mainWindow->isWindowModified());
        QCOMPARE(lines(), linesBefore);
        // A refused file does not become a recent form; the good one stays the only entry.
        QCOMPARE(mainWindow->recentForms(), QStringList{good});
    }

    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<bool>("tooLarge");
        QTest::newRow("Save: the write is cut short") << false << false;
        QTest::newRow("Save As: into a missing folder") << true << false;
        QTest::newRow("Save: the file would not open again") << false << true;
    }

    void failedSaveKeepsTheOldFile()
    {
        QFETCH(bool, saveAs);
        QFETCH(bool, tooLarge);
        QTemporaryDir folder;
        const QString file = folder.filePath(u"contact.json"_s);
        const QByteArray old = writeFormFile(sampleForm());
        QVERIFY(writeFileBytes(file, old));
        QVERIFY(mainWindow->openFormFile(file));
        add({u"Age"_s, u"age"_s, int(ElementKind::Text), int(DataType::Integer)});

        QString target = file;
        if (tooLarge) {
            // A form the window holds, but whose file would pass the reading limit.
            FormElement large = mainWindow->document().elements().constFirst();
            // As many characters as the limit has bytes, so that together with the rest of the
            // form the file is a little larger than 64 MiB. Rounded up, that makes the 65 MiB in
            // the message. The element goes straight into the document, since typing so many
            // characters would take far too long.
            large.defaultValue = QString(maxFormFileSize, u'x');
            mainWindow->document().appendElement(large);
            command("saveAction")->trigger();
        } else if (saveAs) {
            target = folder.filePath(u"missing/contact.json"_s);
            dialogs->chosenPaths = {target};
            command("saveAsAction")->trigger();
        } else {
            // Makes the write fail partway, with the file already begun, which a missing folder
            // cannot show. The object belongs to this branch, so it is gone before the files are
            // looked at below.
            FileSizeLimit limit(64);
            QVERIFY(limit.isActive());
            command("saveAction")->trigger();
        }
        QCOMPARE(dialogs->errors.size(), 1);
        // The message has three lines: the sentence, the path and the reason. Taking them apart by
        // value() gives an empty text for a missing line and not a crash.
        const QStringList message = dialogs->errors.constFirst().split(u'\n');
        QCOMPARE(message.value(0), u"The form could not be saved to"_s);
        QCOMPARE(message.value(1), target);
        if (tooLarge)
            QCOMPARE(message.value(2), u"It would take 65 MiB, more than the form file limit of "
                                       u"64 MiB, and would not open again."_s);
        else
            QVERIFY(!message.value(2).isEmpty()); // the system's reason
        // The old bytes must be whole after each of the three failures: a save may replace the
        // file only once the new one is complete.
        QCOMPARE(readFileBytes(file), old);
        QVERIFY(!QFile::exists(target) || target == file);
        // Hidden files are listed too, because a file written on the side for the save might well
        // be hidden.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{u"contact.json"_s}); // nothing half-written beside it
        QVERIFY(mainWindow->isWindowModified());
        QCOMPARE(mainWindow->document().filePath(), file);
    }

    void droppedFormFileOpens_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("on the window") << u"window"_s;
        QTest::newRow("on an input") << u"captionEdit"_s;
        QTest::newRow("on the list") << u"list"_s;
    }

    void droppedFormFileOpens()
    {
        QFETCH(QString, target);
        QTemporaryDir folder;
        const QString file = folder.filePath(u"contact.json"_s);
        QVERIFY(writeFileBytes(file, writeFormFile(sampleForm())));
        // For the list the viewport is the receiver, as that is the widget under the mouse there.
        QWidget *receiver = target == u"window"_s ? mainWindow.get()
                            : target == u"list"_s ? list()->viewport()
                                                  : child<QWidget>("captionEdit");
        const auto dragOnto = [&](const QMimeData &data) {
            const QPointF at = QRectF(receiver->rect()).center();
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(receiver, &enter);
            // A target that does not accept the enter event gets no drop in a real drag either, so
            // none is sent and the answer is no.
            if (!enter.isAccepted())
                return false;
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(receiver, &drop);
            return drop.isAccepted();
        };

        // Plain text, or two files, are not a form file to open.
        QMimeData text;
        text.setText(u"some words"_s);
        QMimeData two;
        two.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(file + u"2"_s)});
        // Words dropped on an input are rightly taken by the input itself, so plain text is tried
        // on the window only. Two files must be turned away at all three places.
        if (target == u"window"_s)
            QVERIFY(!dragOnto(text));
        QVERIFY(!dragOnto(two));
        // Opening may be put off until after the drop, so pending events are run before the check
        // that nothing was opened.
        QApplication::processEvents();
        QVERIFY(mainWindow->document().filePath().isEmpty());

        // A file manager offers the file as a link and as text.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        data.setText(file);
        edit("captionEdit")->clear();
        QVERIFY(dragOnto(data));
        // Waits for the form, as it need not be open yet when the drop event returns; a plain
        // comparison could come too early.
        QTRY_COMPARE(mainWindow->document().filePath(), file);
        QCOMPARE(mainWindow->document().form(), sampleForm());
        QVERIFY(edit("captionEdit")->text().isEmpty()); // not taken as text
        QVERIFY(everythingShown().isEmpty());
    }

    // What `tarvel FORM.json` does once the window is shown.
    void formFileGivenAtStartUpOpens()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(u"contact.json"_s);
        QVERIFY(writeFileBytes(file, writeFormFile(sampleForm())));
        const QString started = QDir::currentPath();
        // Declared after the folder, so it runs before the folder is removed: the program is back
        // in its old place by then, and later tests start from there too.
        const auto restore = qScopeGuard([&] { QDir::setCurrent(started); });
        QVERIFY(QDir::setCurrent(folder.path()));
        QVERIFY(mainWindow->openFormFile(u"contact.json"_s)); // relative to where it starts
        // The relative name has become a full path, so that later saves and the recent forms do
        // not depend on the folder the program happens to be in.
        QCOMPARE(mainWindow->document().filePath(), file);
        QCOMPARE(shownTitle(), u"contact.json \u2013 Tarvel"_s);
        QCOMPARE(mainWindow->document().form(), sampleForm());
        QCOMPARE(lines().size(), 3);
    }

    void recentFormsSurviveARestart()
    {
        const QByteArray settings = "; mine\n[data]\nsize=9\ncolor=#abcdef\n[other]\nx=1\n";
        // The file has a comment, a section the program reads and one it does not know, so that
        // the last part can tell whether storing recent forms disturbs any of them. The window is
        // made again because it reads the file when made.
        QVERIFY(writeFileBytes(settingsFilePath(), settings));
        restart();
        const PageSettings stored = mainWindow->document().settings();
        QTemporaryDir folder;
        const QString a = folder.filePath(u"a.json"_s);
        const QString b = folder.filePath(u"b & c.json"_s);
        const QString saved = folder.filePath(u"saved.json"_s);
        QVERIFY(writeFileBytes(a, writeFormFile(sampleForm(u"A"_s))));
        QVERIFY(writeFileBytes(b, writeFormFile(sampleForm(u"B"_s))));

        // With no recent form Open goes straight to the chooser.
        dialogs->chosenPaths = {a, b, saved};
        click("openButton");
        QVERIFY(dialogs->menus.isEmpty());
        dialogs->menuAnswers = {0};
        click("openButton");
        QCOMPARE(dialogs->menus.constLast(),
                 (QStringList{u"&Open a form file\u2026"_s, u"&1 "_s + a}));
        command("saveAsAction")->trigger();
        // The latest comes first, whether it was opened or saved.
        QCOMPARE(mainWindow->recentForms(), (QStringList{saved, b, a}));
        // The first chooser starts in the home folder, the second at the file opened before it.
        QCOMPARE(dialogs->openChooserStartPaths, (QStringList{QDir::homePath(), a}));
        QCOMPARE(dialogs->saveChooserStartPaths, QStringList{b});

        restart();
        QCOMPARE(mainWindow->recentForms(), (QStringList{saved, b, a}));
        QCOMPARE(mainWindow->document().settings(), stored);
        // Entries 1 to 3 are saved, b and a, so 3 opens a, whose form name is then checked.
        // Opening it moves it to the front.
        dialogs->menuAnswers = {3};
        click("openButton");
        QCOMPARE(dialogs->menus.constLast(),
                 (QStringList{u"&Open a form file\u2026"_s, u"&1 "_s + saved,
                              u"&2 "_s + folder.filePath(u"b && c.json"_s), u"&3 "_s + a}));
        QCOMPARE(mainWindow->document().formName(), u"A"_s);
        QCOMPARE(mainWindow->recentForms(), (QStringList{a, saved, b}));

        // A recent form that is gone is reported once, then no longer offered.
        QVERIFY(QFile::remove(b));
        // After the last opening the order is a, saved, b, so entry 3 is the file just removed.
        dialogs->menuAnswers = {3};
        click("openButton");
        QCOMPARE(dialogs->errors.size(), 1);
        QCOMPARE(mainWindow->recentForms(), (QStringList{a, saved}));
        restart();
        QCOMPARE(mainWindow->recentForms(), (QStringList{a, saved}));

        // [data] and the rest of the settings file are as they were: its lines are the old
        // ones, then the section of recent forms.
        QByteArrayList after = readFileBytes(settingsFilePath()).split('\n');
        after.removeAll(QByteArray());
        // Empty lines are taken out first, as one may be put between the sections. The original
        // text has six lines, the comment and both sections; they must be the first six, unchanged
        // and in order.
        QCOMPARE(after.mid(0, 6), settings.trimmed().split('\n'));
        QCOMPARE(after.mid(6), (QByteArrayList{"[recentforms]", "form1=" + a.toUtf8(),
                                               "form2=" + saved.toUtf8()}));
        QCOMPARE(mainWindow->document().settings(), stored);
    }

    void everyShortcutTriggersItsCommand_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("button");
        // Takes the action, its keys, the control that has the focus while they are pressed, and
        // the button for the same command. An empty button name means that there is none with a
        // tooltip to check. The focus varies, so that keys are tried in inputs that could take
        // them for themselves.
        const auto row = [](const char *action, const QKeySequence &keys, const char *focus,
                            const char *button) {
            QTest::newRow(action) << QString::fromLatin1(action) << keys
                                  << QString::fromLatin1(focus) << QString::fromLatin1(button);
        };
        row("newAction", QKeySequence::New, "tagNameEdit", "");
        row("openAction", QKeySequence::Open, "captionEdit", "openButton");
        row("openRecentAction", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), "elementList",
            "openButton");
        row("saveAction", QKeySequence::Save, "kindCombo", "saveButton");
        // Where the platform has no key for Save As or Quit, the usual one stands in.
        row("saveAsAction",
            QKeySequence::keyBindings(QKeySequence::SaveAs)
                .value(0, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)),
            "captionEdit", "");
        row("closeAction",
            QKeySequence::keyBindings(QKeySequence::Quit)
                .value(0, QKeySequence(Qt::CTRL | Qt::Key_Q)),
            "formNameEdit", "closeButton");
        row("addOrUpdateAction", QKeySequence(Qt::CTRL | Qt::Key_Return), "defaultValueEdit", "");
        row("addAction", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return), "captionEdit",
            "addButton");
        // This key and the two for moving are tried with the focus on the list, because in an
        // input Delete has to go on deleting text.
        row("deleteAction", QKeySequence::Delete, "elementList", "deleteButton");
        row("moveUpAction", QKeySequence(Qt::CTRL | Qt::Key_Up), "elementList", "moveUpButton");
        row("moveDownAction", QKeySequence(Qt::CTRL | Qt::Key_Down), "elementList",
            "moveDownButton");
        row("generateAction", QKeySequence(Qt::CTRL | Qt::Key_G), "requiredCheck",
            "generateButton");
        row("setupAction", QKeySequence(Qt::CTRL | Qt::Key_Comma), "captionEdit", "setupButton");
        row("aboutAction", QKeySequence(Qt::Key_F1), "elementList", "aboutButton");
        row("websiteAction", QKeySequence(Qt::ALT | Qt::Key_W), "captionEdit", "websiteButton");
        row("makerLinkAction", QKeySequence(Qt::ALT | Qt::Key_M), "captionEdit", "makerLinkButton");
        row("submissionsAction", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), "captionEdit", "");
    }

    void everyShortcutTriggersItsCommand()
    {
        QFETCH(QString, action);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, focus);
        QFETCH(QString, button);
        // One of the rows closes the window, which must not make the application quit in the
        // middle of the run.
        mainWindow->setAttribute(Qt::WA_QuitOnClose, false);
        activate();
        QWidget *focused = child<QWidget>(focus.toLatin1().constData());
        focused->setFocus();
        // Counts the action itself and not its effect, so commands that do nothing in an empty
        // form can be tested as well. If two actions had the same keys, Qt would treat them as
        // ambiguous and trigger neither, which shows here as a count of 0.
        QSignalSpy triggered(command(action.toLatin1().constData()), &QAction::triggered);
        QTest::keySequence(focused, keys);
        QCOMPARE(triggered.size(), 1);
        // The button's tooltip names the key.
        if (!button.isEmpty()) {
            const QString tip = child<QWidget>(button.toLatin1().constData())->toolTip();
            QVERIFY2(tip.contains(keys.toString(QKeySequence::NativeText)), qPrintable(tip));
        }
    }

    // Delete and Ctrl+Up/Down act on the list only; Ctrl+Return adds, or updates the
    // selected line, and the caption input takes the focus for the next element.
    void keysOnTheListAndFocusAfterAdd()
    {
        activate();
        edit("defaultValueEdit")->setFocus();
        enter({u"A"_s, u"ta"_s, int(ElementKind::Text), int(DataType::String)});
        // Nothing is selected, so this key adds. It is pressed in the last input filled, and the
        // focus must jump back to the caption on its own.
        QTest::keyClick(edit("defaultValueEdit"), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(captions(), QStringList{u"A"_s});
        QCOMPARE(QApplication::focusWidget(), edit("captionEdit"));
        enter({u"B"_s, u"tb"_s, int(ElementKind::Text), int(DataType::String)});
        // Pressed in a drop-down list this time, which might use Return for itself.
        child<QWidget>("dataTypeCombo")->setFocus();
        QTest::keyClick(child<QWidget>("dataTypeCombo"), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(captions(), (QStringList{u"A"_s, u"B"_s}));
        QCOMPARE(QApplication::focusWidget(), edit("captionEdit"));

        clickLine(0);
        list()->setFocus();
        // Moves the line and not just the selection, which Down without Ctrl would do: A goes
        // below B and stays selected in row 1.
        QTest::keyClick(list(), Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(captions(), (QStringList{u"B"_s, u"A"_s}));
        QCOMPARE(selectedRow(), 1);
        QTest::keyClick(list(), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(captions(), (QStringList{u"A"_s, u"B"_s}));
        QCOMPARE(selectedRow(), 0);

        // Delete in an input edits the input.
        edit("captionEdit")->setFocus();
        // Set from the program, with the caret placed at the start, so that Delete has the x to
        // remove. The list still has a selected line at this point, which must survive.
        edit("captionEdit")->setText(u"xy"_s);
        edit("captionEdit")->setCursorPosition(0);
        QTest::keyClick(edit("captionEdit"), Qt::Key_Delete);
        QCOMPARE(mainWindow->document().elements().size(), 2);
        QCOMPARE(edit("captionEdit")->text(), u"y"_s);

        // Ctrl+Return on a selected line updates it; Ctrl+Shift+Return adds a copy.
        clickLine(1);
        type(edit("captionEdit"), u"Bee"_s);
        edit("captionEdit")->setFocus();
        QTest::keyClick(edit("captionEdit"), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(captions(), (QStringList{u"A"_s, u"Bee"_s}));
        QCOMPARE(QApplication::focusWidget(), edit("captionEdit"));
        clickLine(0);
        list()->setFocus();
        // A line is selected, so without Shift this would be an update. With it the loaded values
        // are added as a further element, giving a second A at the end.
        QTest::keyClick(list(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(captions(), (QStringList{u"A"_s, u"Bee"_s, u"A"_s}));
        QCOMPARE(QApplication::focusWidget(), edit("captionEdit"));

        clickLine(1);
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Delete);
        QCOMPARE(captions(), (QStringList{u"A"_s, u"A"_s}));
        QVERIFY(dialogs->messages.isEmpty());
    }

    void focusIsMarkedOnEveryControl()
    {
        activate();
        const char *const controls[] = {"captionEdit",   "tagNameEdit",      "kindCombo",
                                        "requiredCheck", "defaultValueEdit", "dataTypeCombo",
                                        "formNameEdit",  "elementList"};
        for (const char *name : controls) {
            // The focus has to come from a different control, or nothing would change between the
            // two pictures. The first one is compared with the second, the others with the first.
            // Comparing the pointers is enough, as name is taken from this very array.
            QWidget *elsewhere = child<QWidget>(name == controls[0] ? controls[1] : controls[0]);
            const int contrast =
                focusMarkContrast(mainWindow.get(), child<QWidget>(name), elsewhere);
            // The helper returns the weakest of the sides, so a mark missing on one side already
            // fails. The limit is 80 of 255 grey levels.
            QVERIFY2(contrast > 80,
                     qPrintable(u"%1: %2"_s.arg(QLatin1StringView(name)).arg(contrast)));
        }
    }

    // The first chooser of each kind opens in the documents folder (the home folder when
    // there is none), not where the program was started; later ones where the last file went.
    void choosersStartInDocumentsThenTheLastFolder()
    {
        QTemporaryDir folder;
        const QString started = QDir::currentPath();
        const QString documents = QDir::homePath() + u"/Documents"_s;
        // The Documents folder must go again, since other tests expect the choosers to start in
        // the home folder. The guard also does this when a check fails halfway.
        const auto restore = qScopeGuard([&] {
            QDir::setCurrent(started);
            QDir(documents).removeRecursively();
        });
        QVERIFY(QDir::setCurrent(folder.path()));
        QVERIFY(QDir().mkpath(documents));
        // The window from init() was made before the folder existed, so a new one is made now that
        // it does.
        restart();
        type(edit("formNameEdit"), u"Contact"_s);
        add({u"Name"_s, u"name"_s, int(ElementKind::Text), int(DataType::String)});
        const QString page = folder.filePath(u"site/contact.php"_s);
        const QString form = folder.filePath(u"forms/contact.json"_s);
        QVERIFY(QDir().mkpath(folder.filePath(u"site"_s)));
        QVERIFY(QDir().mkpath(folder.filePath(u"forms"_s)));
        // Five choosers open below: Generate, SAVE, Generate, Save As and OPEN. The first two get
        // a path, the others are cancelled, as just their starting places are of interest.
        dialogs->chosenPaths = {page, form, QString(), QString(), QString()};
        click("generateButton");
        click("saveButton");
        click("generateButton");
        command("newAction")->trigger();
        command("saveAsAction")->trigger();
        dialogs->menuAnswers = {0};
        click("openButton");
        // Named after the form while it has a name; a new form has none.
        QCOMPARE(dialogs->chooserStartPaths, (QStringList{documents + u"/contact.php"_s, page}));
        QCOMPARE(dialogs->saveChooserStartPaths,
                 (QStringList{documents + u"/contact.json"_s, folder.filePath(u"forms"_s)}));
        QCOMPARE(dialogs->openChooserStartPaths, QStringList{folder.filePath(u"forms"_s)});
    }

    // Options… and Limits… stand between the inputs and the list, overlapping nothing at
    // the window's font, with their texts in full; each is enabled for the kinds and data
    // types that take what it edits, and Tab reaches it after the default value.
    void settingButtonsFollowTheKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("dataType");
        QTest::addColumn<bool>("options");
        QTest::addColumn<bool>("limits");
        QTest::newRow("nothing picked") << -1 << -1 << false << false;
        QTest::newRow("text") << int(ElementKind::Text) << int(DataType::String) << false << true;
        // -1 leaves the data type to the kind. No row has both buttons enabled, which the test
        // uses when it decides where Tab starts.
        QTest::newRow("password") << int(ElementKind::Password) << -1 << false << true;
        QTest::newRow("checkbox") << int(ElementKind::Checkbox) << -1 << false << false;
        QTest::newRow("radio") << int(ElementKind::Radio) << -1 << false << true;
        QTest::newRow("select") << int(ElementKind::Select) << -1 << true << false;
        QTest::newRow("choices") << int(ElementKind::Choices) << -1 << true << false;
        QTest::newRow("date") << int(ElementKind::Date) << -1 << false << true;
        QTest::newRow("file") << int(ElementKind::File) << -1 << false << true;
    }

    void settingButtonsFollowTheKind()
    {
        QFETCH(int, kind);
        QFETCH(int, dataType);
        QFETCH(bool, options);
        QFETCH(bool, limits);
        QWidget *panel = child<QWidget>("workPanel");
        for (const char *name : {"optionsButton", "limitsButton"}) {
            QPushButton *button = settingButton(name);
            QCOMPARE(button->parentWidget(), panel);
            const QRect place = button->geometry();
            QVERIFY2(panel->rect().contains(place), name);
            // Places of siblings share one coordinate system, so the rectangles can be compared as
            // they are. Children further down are left out, because they lie inside a sibling that
            // is already compared.
            for (QWidget *other : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (other != button && other->isVisible() &&
                    other->objectName() != u"focusMark"_s)
                    QVERIFY2(!other->geometry().intersects(place),
                             qPrintable(u"%1 overlaps %2"_s.arg(QLatin1StringView(name),
                                                                 other->objectName())));
            // The text needs 8 pixels more than its own width, or it would touch the edges of the
            // button or be cut off.
            const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
            QVERIFY2(textWidth + 8 <= place.width(), name);
        }
        // The inputs beside them keep their places.
        QCOMPARE(edit("defaultValueEdit")->geometry(), QRect(112, 168, 137, 19));
        QCOMPARE(child<QWidget>("moveDownButton")->geometry(), QRect(264, 224, 40, 40));

        if (kind >= 0)
            pick(combo("kindCombo"), kind);
        if (dataType >= 0)
            pick(combo("dataTypeCombo"), dataType);
        QCOMPARE(settingButton("optionsButton")->isEnabled(), options);
        QCOMPARE(settingButton("limitsButton")->isEnabled(), limits);
        if (options || limits) {
            // Options… stands beside the default value, Limits… beside the required box.
            activate();
            // Starts from the control just before the button in the Tab order, so a single Tab has
            // to reach it. Which one that is follows from options alone, since in this table the
            // two are not enabled together.
            QWidget *before = options ? static_cast<QWidget *>(edit("defaultValueEdit"))
                                      : child<QWidget>("requiredCheck");
            before->setFocus();
            QTest::keyClick(before, Qt::Key_Tab);
            QPushButton *reached = settingButton(options ? "optionsButton" : "limitsButton");
            QCOMPARE(QApplication::focusWidget(), reached);
            const int contrast =
                focusMarkContrast(mainWindow.get(), reached, edit("defaultValueEdit"));
            QVERIFY2(contrast > 80, qPrintable(QString::number(contrast)));
        }
    }

    // A Select is made with its options; Add refuses it without them, or with a default
    // that is not one of them, in the model's words. The list shows the kind's letter.
    void optionsMakeASelectOrChoices()
    {
        enter({u"Topic"_s, u"topic"_s, int(ElementKind::Select), -1, true});
        // The refusal leaves the inputs as they are, which the test relies on: the options are
        // supplied next and the element is not entered again.
        click("addButton");
        QCOMPARE(dialogs->messages,
                 QStringList{u"a Select element needs at least one entry in \"options\""_s});
        QVERIFY(mainWindow->document().elements().isEmpty());

        // A repeated option is refused in the window, which keeps what it had.
        QCOMPARE(editOptions(u"Sales\n\n  Support \nSales"_s), u"\"options\" holds «Sales» twice"_s);
        QVERIFY(dialogs->modalDialogs.endsWith(u"OptionsDialog"_s));
        // Blank lines are left out, the blanks around a line too; a no-break space stays.
        QCOMPARE(editOptions(u"Sales\n\n  Support \nBilling\u00a0desk\n"_s), QString());
        type(edit("defaultValueEdit"), u"Returns"_s);
        click("addButton");
        QCOMPARE(dialogs->messages.last(),
                 u"the default value «Returns» is not one of the options"_s);
        type(edit("defaultValueEdit"), u"Support"_s);
        click("addButton");
        QCOMPARE(mainWindow->document().elements().size(), 1);
        const FormElement &select = mainWindow->document().elements().at(0);
        // The options come in the order typed. The no-break space in the third one is part of the
        // text and not trimmed or changed to a plain blank.
        QCOMPARE(select.own().options, (QStringList{u"Sales"_s, u"Support"_s, u"Billing\u00a0desk"_s}));
        QCOMPARE(select.defaultValue, u"Support"_s);
        QCOMPARE(lines(), QStringList{u"! - Topic\tS - S"_s});
        // Add empties the inputs, their settings with them.
        QVERIFY(!settingButton("optionsButton")->isEnabled());
        pick(combo("kindCombo"), int(ElementKind::Choices));
        // Starts with a text that the box would not hold, so that an empty result shows that the
        // script has run and found the box empty.
        QString shown = u"unread"_s;
        answerModal([&shown](QDialog &dialog) {
            shown = tarvel::test::control<QPlainTextEdit>(dialog, "optionsEdit")->toPlainText();
        });
        QTest::mouseClick(settingButton("optionsButton"), Qt::LeftButton);
        QCOMPARE(shown, QString());

        // Loaded again, the line shows its options one per line; a control character is
        // refused.
        clickLine(0);
        answerModal([&shown](QDialog &dialog) {
            auto *box = tarvel::test::control<QPlainTextEdit>(dialog, "optionsEdit");
            shown = box->toPlainText();
            box->setPlainText(u"Sales\nSup\u001bport"_s);
        }, &shown);
        QTest::mouseClick(settingButton("optionsButton"), Qt::LeftButton);
        QCOMPARE(shown, u"The option «Sup\u001bport» holds a control character."_s);
        QCOMPARE(editOptions(u"Sales\nSupport"_s), QString());
        // Both kinds take options, so the list made for the Select stays with the element when it
        // becomes a Choices, and the letter in the line changes from T or S to M accordingly.
        pick(combo("kindCombo"), int(ElementKind::Choices));
        click("updateButton");
        QCOMPARE(mainWindow->document().elements().at(0).own().options,
                 (QStringList{u"Sales"_s, u"Support"_s}));
        QCOMPARE(lines(), QStringList{u"! - Topic\tM - S"_s});
        QVERIFY(dialogs->errors.isEmpty());
    }

    // Limits… offers the inputs of what the kind and data type take; OK turns what is typed
    // into the form file's values, or refuses it in the model's words.
    void limitsTakeWhatTheKindTakes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("dataType");
        QTest::addColumn<QStringList>("enabled");
        // The names stand in the order in which the test asks for them, bounds before length, as
        // the two lists are compared entry by entry.
        const QStringList bounds = {u"minimumEdit"_s, u"maximumEdit"_s};
        QTest::newRow("integer text") << int(ElementKind::Text) << int(DataType::Integer)
                                      << bounds + QStringList{u"maxLengthSpin"_s};
        QTest::newRow("e-mail text") << int(ElementKind::Text) << int(DataType::Email)
                                     << QStringList{u"maxLengthSpin"_s};
        QTest::newRow("text area") << int(ElementKind::TextArea) << -1
                                   << QStringList{u"maxLengthSpin"_s};
        QTest::newRow("radio") << int(ElementKind::Radio) << -1 << QStringList{u"legendEdit"_s};
        QTest::newRow("date") << int(ElementKind::Date) << -1 << bounds;
        QTest::newRow("file") << int(ElementKind::File) << -1
                              << QStringList{u"acceptEdit"_s, u"maxSizeSpin"_s};
    }

    void limitsTakeWhatTheKindTakes()
    {
        QFETCH(int, kind);
        QFETCH(int, dataType);
        QFETCH(QStringList, enabled);
        enter({u"Field"_s, u"field"_s, kind, dataType});
        QStringList found;
        // The script only looks and presses nothing. The dialog is then not accepted, which counts
        // as Cancel, so the element's settings stay untouched.
        dialogs->modalAnswer = [&found](QDialog &dialog) {
            for (const char *name : {"minimumEdit", "maximumEdit", "maxLengthSpin", "acceptEdit",
                                     "maxSizeSpin", "legendEdit"})
                if (tarvel::test::control<QWidget>(dialog, name)->isEnabled())
                    found.append(QLatin1StringView(name));
        };
        QTest::mouseClick(settingButton("limitsButton"), Qt::LeftButton);
        QCOMPARE(dialogs->modalDialogs, QStringList{u"LimitsDialog"_s});
        // Equality covers both directions: an input that should be enabled and is not, and one
        // that is enabled though the kind does not take it.
        QCOMPARE(found, enabled);
    }

    void limitsAreReadAsTheFormFileReadsThem()
    {
        // Numbers get the reader's text; what is not a number is refused.
        enter({u"Age"_s, u"age"_s, int(ElementKind::Text), int(DataType::Integer)});
        QCOMPARE(editLimits({{"minimumEdit", u"1.5"_s}}),
                 u"\"min\" must be a whole number for the Integer data type"_s);
        QCOMPARE(editLimits({{"minimumEdit", u"ten"_s}}), u"\"min\" must be a number"_s);
        QCOMPARE(editLimits({{"minimumEdit", u"99"_s}, {"maximumEdit", u"18"_s}}),
                 u"\"min\" must not be greater than \"max\""_s);
        // Blanks and a plus sign around a number are dropped, and an exponent is worked out: " +18
        // " becomes 18 and "1.2e2" becomes 120, which is a whole number and so fits the Integer
        // type.
        QCOMPARE(editLimits({{"minimumEdit", u" +18 "_s}, {"maximumEdit", u"1.2e2"_s}},
                            {{"maxLengthSpin", 3}}),
                 QString());
        click("addButton");
        FormElement age = mainWindow->document().elements().at(0);
        // The second value of a bound says whether it is a number: true here, false for the dates
        // further down. Both are kept as text, so the spelling matters in the comparison.
        QCOMPARE(age.own().minimum, (Bound{u"18"_s, true}));
        QCOMPARE(age.own().maximum, (Bound{u"120"_s, true}));
        QCOMPARE(age.maxLength, 3);

        enter({u"Weight"_s, u"weight"_s, int(ElementKind::Text), int(DataType::Float)});
        // A minus sign before zero is dropped, so -0.0 gives 0, and 0.1e1 gives 1. For the Float
        // type the point is allowed, unlike in the first call above.
        QCOMPARE(editLimits({{"minimumEdit", u"-0.0"_s}, {"maximumEdit", u"0.1e1"_s}}), QString());
        click("addButton");
        QCOMPARE(mainWindow->document().elements().at(1).own().minimum, (Bound{u"0"_s, true}));
        QCOMPARE(mainWindow->document().elements().at(1).own().maximum, (Bound{u"1"_s, true}));

        // Dates are real calendar dates.
        enter({u"When"_s, u"when"_s, int(ElementKind::Date)});
        // The form of the text is right, but February has no 30th day, so the date itself has to
        // be checked and not just its pattern.
        QCOMPARE(editLimits({{"minimumEdit", u"2026-02-30"_s}}),
                 u"\"min\" must be a date written YYYY-MM-DD"_s);
        QCOMPARE(editLimits({{"minimumEdit", u"2026-01-01"_s}, {"maximumEdit", u"2026-12-31"_s}}),
                 QString());
        // The default value is not part of the Limits window; it is checked by Add, against the
        // kind, and refused in a message box.
        type(edit("defaultValueEdit"), u"tomorrow"_s);
        click("addButton");
        QCOMPARE(dialogs->messages.last(),
                 u"the default value of a Date element must be a date written YYYY-MM-DD"_s);
        type(edit("defaultValueEdit"), u"2026-06-01"_s);
        click("addButton");
        QCOMPARE(mainWindow->document().elements().at(2).own().minimum, (Bound{u"2026-01-01"_s, false}));

        // Extensions as an author types them; one the page cannot check is refused.
        enter({u"CV"_s, u"cv"_s, int(ElementKind::File)});
        // The complaint names .exe, so pdf without its dot was understood.
        const QString refused = editLimits({{"acceptEdit", u"pdf .exe"_s}});
        QVERIFY2(refused.startsWith(u"\"accept\" holds «.exe», which is not one of .pdf, "_s),
                 qPrintable(refused));
        // Capitals, a missing dot and a comma between the entries are all put right: "PDF, .png"
        // is stored as .pdf and .png.
        QCOMPARE(editLimits({{"acceptEdit", u"PDF, .png"_s}}, {{"maxSizeSpin", 1000}}), QString());
        click("addButton");
        QCOMPARE(mainWindow->document().elements().at(3).own().accept,
                 (QStringList{u".pdf"_s, u".png"_s}));
        QCOMPARE(mainWindow->document().elements().at(3).own().maxSize, 1000);
        QCOMPARE(lines().at(3), u"CV\tF - S"_s);

        enter({u"By phone"_s, u"contact_by"_s, int(ElementKind::Radio), -1, false, u"phone"_s});
        QCOMPARE(editLimits({{"legendEdit", u"How may we reach you?"_s}}), QString());
        click("addButton");
        QCOMPARE(mainWindow->document().elements().at(4).own().legend, u"How may we reach you?"_s);
        QCOMPARE(lines().at(4), u"By phone\tR - B"_s);
        // Just the date default was refused by a message box. What Limits… refuses appears in that
        // window's own label and is not counted here.
        QCOMPARE(dialogs->messages.size(), 1);
    }

    // An element's own settings go with it through selecting and Update; a kind or data type
    // that no longer takes one drops it on Update, and only then.
    void settingsSurviveUpdateUntilTheKindDropsThem()
    {
        enter({u"Topic"_s, u"topic"_s, int(ElementKind::Select)});
        QCOMPARE(editOptions(u"A\nB"_s), QString());
        click("addButton");
        enter({u"Age"_s, u"age"_s, int(ElementKind::Text), int(DataType::Integer)});
        QCOMPARE(editLimits({{"minimumEdit", u"18"_s}}, {{"maxLengthSpin", 3}}), QString());
        click("addButton");
        // A copy of both elements, to compare with after each has been loaded and updated without
        // a change.
        const ElementList added = mainWindow->document().elements();

        // Selected and updated as it is, each element stays what it was.
        for (int row : {0, 1}) {
            clickLine(row);
            click("updateButton");
        }
        QCOMPARE(mainWindow->document().elements(), added);

        // A kind picked and taken back before Update keeps the options.
        clickLine(0);
        // On its way pick() passes through the last kind and the ones before the target as well.
        // None of these may drop the options, since that is left to Update.
        pick(combo("kindCombo"), int(ElementKind::Text));
        pick(combo("kindCombo"), int(ElementKind::Select));
        click("updateButton");
        QCOMPARE(mainWindow->document().elements().at(0).own().options, (QStringList{u"A"_s, u"B"_s}));
        clickLine(0);
        pick(combo("kindCombo"), int(ElementKind::Text));
        // Coming from a Select, picking Text empties the data type, so one has to be chosen before
        // Update accepts the element.
        pick(combo("dataTypeCombo"), int(DataType::String));
        click("updateButton");
        QCOMPARE(mainWindow->document().elements().at(0).own().options, QStringList());
        QCOMPARE(lines().at(0), u"Topic\tT - S"_s);

        // A String text takes no bounds, but still its length.
        clickLine(1);
        // Changing Integer to String takes away the minimum of 18, as a plain text has no bounds,
        // while the length of 3 is valid for both and stays.
        pick(combo("dataTypeCombo"), int(DataType::String));
        click("updateButton");
        const FormElement &age = mainWindow->document().elements().at(1);
        QCOMPARE(age.own().minimum, Bound());
        QCOMPARE(age.maxLength, 3);
        QVERIFY(dialogs->messages.isEmpty());
    }

    // A form file with every element setting opens, goes through the windows that edit the
    // settings and through Update unchanged, and saves to the same bytes.
    void everyElementSettingRoundTripsByteForByte()
    {
        QTemporaryDir folder;
        Form form;
        form.formName = u"Every setting"_s;
        // makeElement() takes the tag name before the caption, like the form's own elements.
        // Settings of the kind are written through editOwn() and read through own().
        FormElement select = test::makeElement(u"TOPIC"_s, u"Topic"_s, int(ElementKind::Select),
                                               int(DataType::String));
        // The options hold quotes, a slash and a tab, so that characters the file has to write in
        // a special way are covered too.
        select.editOwn().options = {u"Sales"_s, u"Support «24/7»"_s, u"Billing\tdesk"_s};
        select.defaultValue = u"Support «24/7»"_s;
        select.required = true;
        FormElement choices = test::makeElement(u"DAYS"_s, u"Days"_s, int(ElementKind::Choices),
                                                int(DataType::String));
        choices.editOwn().options = {u"Mon"_s, u"Tue"_s};
        FormElement date = test::makeElement(u"WHEN"_s, u"Preferred date"_s, int(ElementKind::Date),
                                             int(DataType::String));
        date.editOwn().minimum = {u"2026-01-01"_s, false};
        date.editOwn().maximum = {u"2026-12-31"_s, false};
        date.defaultValue = u"2026-06-01"_s;
        FormElement file =
            test::makeElement(u"CV"_s, u"Your CV"_s, int(ElementKind::File), int(DataType::String));
        file.editOwn().accept = {u".pdf"_s, u".docx"_s};
        file.editOwn().maxSize = 2000000;
        FormElement age =
            test::makeElement(u"AGE"_s, u"Age"_s, int(ElementKind::Text), int(DataType::Integer));
        age.editOwn().minimum = {u"-5"_s, true};
        age.editOwn().maximum = {u"120"_s, true};
        age.maxLength = 3;
        FormElement weight =
            test::makeElement(u"KG"_s, u"Weight"_s, int(ElementKind::Text), int(DataType::Float));
        weight.editOwn().minimum = {u"0.5"_s, true};
        // The bound is written with an exponent and must stay so: turned into a number and back it
        // might come out in another spelling, and the bytes would differ.
        weight.editOwn().maximum = {u"1e+21"_s, true};
        FormElement note = test::makeElement(u"NOTE"_s, u"Note"_s, int(ElementKind::TextArea),
                                             int(DataType::String));
        note.maxLength = 500;
        // The two radio elements share the tag BY and form one group; the legend stands on the
        // first of them alone, and the second must not gain one.
        FormElement byMail = test::makeElement(u"BY"_s, u"E-mail"_s, int(ElementKind::Radio),
                                               int(DataType::Boolean));
        byMail.editOwn().legend = u"Contact me by"_s;
        byMail.defaultValue = u"mail"_s;
        FormElement byPhone =
            test::makeElement(u"BY"_s, u"Phone"_s, int(ElementKind::Radio), int(DataType::Boolean));
        byPhone.defaultValue = u"phone"_s;
        form.elements = {select, choices, date, file, age, weight, note, byMail, byPhone};
        form.settings.pageStyle = modernPageStyle;
        form.settings.keepSubmissions = true;
        const QByteArray bytes = writeFormFile(form);
        // Checks that the file really holds each setting. If one were left out when writing, it
        // would also be missing after reading, and the comparison of bytes would have nothing to
        // say about it.
        for (const char *key : {"\"options\"", "\"min\"", "\"max\"", "\"accept\"", "\"maxSize\"",
                                "\"legend\"", "\"maxLength\"", "1e+21"})
            QVERIFY2(bytes.contains(key), key);
        const QString path = folder.filePath(u"every.json"_s);
        QVERIFY(writeFileBytes(path, bytes));

        QVERIFY(mainWindow->openFormFile(path));
        QCOMPARE(mainWindow->document().elements(), form.elements);
        // Presses OK without touching an input, so what the windows read back from their own
        // inputs has to equal what they were given.
        dialogs->modalAnswer = [](QDialog &dialog) {
            tarvel::test::pressButton(dialog, QDialogButtonBox::Ok);
        };
        for (int row = 0; row < form.elements.size(); ++row) {
            clickLine(row);
            for (const char *name : {"optionsButton", "limitsButton"})
                if (settingButton(name)->isEnabled())
                    QTest::mouseClick(settingButton(name), Qt::LeftButton);
            click("updateButton");
        }
        // Each of these kinds enables exactly one of the two buttons: Options… for the Select and
        // the Choices, Limits… for the other seven. Nine elements therefore open nine windows.
        QCOMPARE(dialogs->modalDialogs.size(), form.elements.size()); // one window each
        QVERIFY(dialogs->messages.isEmpty());
        QCOMPARE(mainWindow->document().elements(), form.elements);
        // The updates changed nothing, so the form need not count as modified; it is marked by
        // hand before it is written again.
        mainWindow->document().setModified(true);
        click("saveButton");
        QCOMPARE(readFileBytes(path), bytes);
    }
};

// Makes the application object and runs the private slots in the order they are declared, a slot
// with _data feeding the one of the same name. The generated file is included below because the
// class is declared in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
