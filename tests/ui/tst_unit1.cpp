// The main window driven through its real widgets, offscreen, with scripted dialogs.

#include "scripteddialogs.h"

#include "generator/formfile.h"
#include "generator/generator.h"
#include "generator/weblinks.h"
#include "picturebutton.h"
#include "testfiles.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"
#include "windowframe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;
using namespace tarvel;
using tarvel::test::readFileBytes;

namespace {

// What the author enters for one element; a kind or data type of -1 is not picked.
struct Input
{
    // Left-out trailing members take the defaults, so a short braced list such as {caption, tag,
    // kind} leaves the data type at -1, and Input{} stands for inputs with nothing filled in.
    Input(QString caption = {}, QString tag = {}, int kind = -1, int dataType = -1,
          bool required = false, QString defaultValue = {})
        : caption(std::move(caption)), tag(std::move(tag)), kind(kind), dataType(dataType),
          required(required), defaultValue(std::move(defaultValue))
    {
    }
    QString caption;
    QString tag;
    int kind;
    int dataType;
    bool required;
    QString defaultValue;
};

} // namespace

// Qt Test calls init() and cleanup() around every test function and data row, so each starts with
// a fresh window and fresh scripted dialogs. Tests act through enter(), add(), click() and
// clickLine(), then compare the list's texts, the window's element list, the input controls and
// what the dialogs recorded.
class TestUnit1 : public QObject
{
    Q_OBJECT

    ScriptedDialogs *dialogs = nullptr;
    // Owned for one test at a time: made in init() and destroyed in cleanup() while the scripted
    // dialogs still exist.
    std::unique_ptr<TForm1> form1;

    // Looks a control up by object name and class. It never returns null: a wrong name ends the
    // whole test program through qFatal, so callers use the result unchecked.
    template <typename T> T *child(const char *name) const
    {
        T *widget = form1->findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    QLineEdit *edit(const char *name) const { return child<QLineEdit>(name); }
    QComboBox *combo(const char *name) const { return child<QComboBox>(name); }
    QListWidget *list() const { return child<QListWidget>("Xlistbox"); }
    // Sends a real left click to the middle of the button, so the test takes the same path as the
    // author's mouse.
    void click(const char *pictureButton) const
    {
        QTest::mouseClick(child<PictureButton>(pictureButton), Qt::LeftButton);
    }

    // The author's pick in a drop-down list, with the keyboard.
    void pick(QComboBox *box, int index) const
    {
        // End followed by Home makes sure the index really changes, even when the box already
        // stands on its first entry; Home alone would then pick nothing. From entry 0, index 2 is
        // reached by two Down keys. The entries passed on the way are picks too, so the last one
        // decides the final state.
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(box, Qt::Key_Down);
    }

    // Replaces the text as the author types it, one key per character.
    void type(QLineEdit *box, const QString &text) const
    {
        // Deleting the selection first means an empty text leaves an empty box. The characters go
        // in as key events and not through setText, so whatever the window does while the author
        // types happens here as well. Passing the text along with Key_unknown also allows letters
        // such as ř that have no place in a plain char.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        for (const QChar character : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
    }

    // Fills in everything except the form name, in an order that matters: the kind comes before
    // the data type, because picking a kind sets or clears the data type.
    void enter(const Input &input) const
    {
        type(edit("Edit1"), input.caption);
        type(edit("Edit2"), input.tag);
        if (input.kind >= 0)
            pick(combo("ComboBox1"), input.kind);
        // With -1 the data type stays as the kind pick left it, which is enough for a password or
        // checkbox element, whose type is set by the pick.
        if (input.dataType >= 0)
            pick(combo("ComboBox2"), input.dataType);
        // A click toggles the box, so it is clicked only when its state differs from the wanted
        // one.
        if (child<QCheckBox>("CheckBox1")->isChecked() != input.required)
            QTest::mouseClick(child<QCheckBox>("CheckBox1"), Qt::LeftButton);
        type(edit("Edit3"), input.defaultValue);
    }

    // Image5 appends the element when the inputs are complete. Otherwise a message is shown and
    // the inputs stay filled, so a caller that expects an element must give complete input.
    void add(const Input &input) const
    {
        enter(input);
        click("Image5");
    }

    // Adds text elements named A, B, C, ... with tag names TA, TB, ...
    void addLetters(int count) const
    {
        for (int i = 0; i < count; ++i) {
            // Row 1 gives the letter B and the typed tag "tB", which the tag name box turns into
            // "TB". The count must stay within 26 to remain in the alphabet.
            const QString letter(QChar(u'A' + i));
            add({letter, u"t"_s + letter, KindText, TypeString});
        }
    }

    // An item view takes mouse events on its viewport, and visualItemRect is in viewport
    // coordinates, so both must refer to the viewport. The row must exist.
    void clickLine(int row) const
    {
        QListWidget *box = list();
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {},
                          box->visualItemRect(box->item(row)).center());
    }

    // What the list widget shows. Tests compare it beside captions(), which reads the window's own
    // elements, to see that the two stay in step.
    QStringList lines() const
    {
        QStringList texts;
        for (int row = 0; row < list()->count(); ++row)
            texts.append(list()->item(row)->text());
        return texts;
    }

    QStringList captions() const
    {
        QStringList texts;
        for (const Tprvek &element : form1->elementList())
            texts.append(element.caption);
        return texts;
    }

    // Asks for selected items and not for the current row, because a list can have a current row
    // with nothing selected. Returns -1 when there is no selection.
    int selectedRow() const
    {
        const QList<QListWidgetItem *> selected = list()->selectedItems();
        return selected.isEmpty() ? -1 : list()->row(selected.constFirst());
    }

private slots:
    // Runs once before the first init(), so the font substitution is in place before any window is
    // made.
    void initTestCase() { substituteMissingFaces(); }

    void init()
    {
        // The dialogs are set up before the window and taken down after it, so they are in place
        // for the window's whole life.
        dialogs = new ScriptedDialogs;
        form1 = std::make_unique<TForm1>();
        form1->show();
        // Mouse and key events are sent only after the window is on screen, offscreen platform
        // included.
        QVERIFY(QTest::qWaitForWindowExposed(form1.get()));
    }

    void cleanup()
    {
        // The window goes first, then the dialogs. Qt Test calls this after a failed test too, so
        // nothing carries over into the next one.
        form1.reset();
        delete dialogs;
        dialogs = nullptr;
    }

    void windowAndControls()
    {
        QCOMPARE(form1->windowTitle(), u"Tarvel"_s);
        QCOMPARE(form1->size(), QSize(537, 513));
        // Equal minimum and maximum sizes mean that the author cannot resize the window.
        QCOMPARE(form1->minimumSize(), form1->maximumSize());
        QCOMPARE(combo("ComboBox1")->count(), 5);
        QCOMPARE(combo("ComboBox2")->count(), 8);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(combo("ComboBox1")->itemText(i), elementKinds().at(i));
        for (int i = 0; i < 8; ++i)
            QCOMPARE(combo("ComboBox2")->itemText(i), dataTypes().at(i));
        // Neither list starts with a pick, so a kind or data type the author forgot can be told
        // from a chosen first entry.
        QCOMPARE(combo("ComboBox1")->currentIndex(), -1);
        QCOMPARE(combo("ComboBox2")->currentIndex(), -1);
        QVERIFY(!combo("ComboBox1")->isEditable());
        QCOMPARE(list()->font().pointSize(), 8);
        QCOMPARE(list()->geometry(), QRect(316, 16, 210, 260));
        QCOMPARE(child<PictureButton>("Image8")->toolTip(),
                 QStringView(weblinks::productPage).toString());
        for (const char *name : {"Image1", "Image2", "Image4", "Image5", "Image6", "Image7",
                                 "Image8", "Image9", "Image10", "Image11", "Image12"}) {
            const PictureButton *button = child<PictureButton>(name);
            // Without a focus policy, a click on a picture leaves the keyboard focus where it was,
            // and Tab passes the pictures by.
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        }
    }

    void keyboardOrder()
    {
        // Nine names for eight Tab presses: the last one is Edit1 again, which shows that the
        // order closes into a ring.
        const QStringList expected = {u"Edit1"_s,     u"Edit2"_s,    u"ComboBox1"_s,
                                      u"CheckBox1"_s, u"Edit3"_s,    u"ComboBox2"_s,
                                      u"Edit4"_s,     u"Xlistbox"_s, u"Edit1"_s};
        form1->activateWindow();
        // Without an active window focusWidget() is null, and the lines below use it unchecked.
        QVERIFY(QTest::qWaitForWindowActive(form1.get()));
        edit("Edit1")->setFocus();
        QStringList visited = {QApplication::focusWidget()->objectName()};
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(visited, expected);
    }

    void addAppendsAndSelectsNothing()
    {
        type(edit("Edit4"), u"Contact"_s);
        add({u"Name"_s, u"name"_s, KindText, TypeString});
        add({u"Email"_s, u"email"_s, KindText, TypeEmail, true, u"a@b.example"_s});
        // A line is the caption, a tab, then the letters of the kind and data type. A required
        // element gets "! - " in front of its caption.
        QCOMPARE(lines(), (QStringList{u"Name\tT - S"_s, u"! - Email\tT - E"_s}));
        const Tprvek email = form1->elementList().at(1);
        // The tag typed as "email" is stored in capitals, and the required mark is stored as the
        // number 1.
        QCOMPARE(email, (Tprvek{u"EMAIL"_s, u"Email"_s, u"a@b.example"_s, KindText, TypeEmail, 1}));
        QCOMPARE(selectedRow(), -1);
        // The inputs are cleared; the form name is not.
        QVERIFY(edit("Edit1")->text().isEmpty());
        QVERIFY(edit("Edit2")->text().isEmpty());
        QVERIFY(edit("Edit3")->text().isEmpty());
        QVERIFY(!child<QCheckBox>("CheckBox1")->isChecked());
        QCOMPARE(combo("ComboBox1")->currentIndex(), -1);
        QCOMPARE(combo("ComboBox2")->currentIndex(), -1);
        QCOMPARE(edit("Edit4")->text(), u"Contact"_s);
        QVERIFY(dialogs->messages.isEmpty());
    }

    // Tag names need not be unique: both elements are taken, and neither replaces the other.
    void sameTagNameTwice()
    {
        add({u"First"_s, u"same"_s, KindText, TypeString});
        add({u"Second"_s, u"same"_s, KindText, TypeString});
        QCOMPARE(form1->elementList().size(), 2);
        QCOMPARE(form1->elementList().at(0).tagName, u"SAME"_s);
        QCOMPARE(form1->elementList().at(1).tagName, u"SAME"_s);
    }

    void incompleteInputsShowTheWholeCheck_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        // The missing parts are joined by line breaks in a fixed order: caption, tag name, kind,
        // data type. No break follows the last one.
        QTest::newRow("all four") << QString() << QString() << -1
                                  << u"Name of form imput box is not complete !\n"
                                     u"Form tag name is not filled out !\n"
                                     u"Form element is not filled out !\n"
                                     u"Data type variety is not filled out !"_s;
        // Only the tag name is reported here, although no data type is given, because picking
        // Checkbox sets the data type by itself.
        QTest::newRow("tag name of punctuation only") << u"Name"_s << u"-.,!"_s << int(KindCheckbox)
                                                      << u"Form tag name is not filled out !"_s;
    }

    void incompleteInputsShowTheWholeCheck()
    {
        QFETCH(QString, caption);
        QFETCH(QString, tag);
        QFETCH(int, kind);
        QFETCH(QString, message);
        enter({caption, tag, kind});
        click("Image5");
        // One message box lists all the missing parts; they are not reported one box at a time.
        QCOMPARE(dialogs->messages, QStringList{message});
        QVERIFY(form1->elementList().isEmpty());
        QCOMPARE(edit("Edit1")->text(), caption); // nothing cleared
        // Update of a selected line runs the same check and changes nothing.
        add({u"Kept"_s, u"kept"_s, KindText, TypeString});
        // Loads the complete element into the inputs, so the lines below have to empty them again
        // to get an incomplete Update.
        clickLine(0);
        enter({caption, tag, kind});
        // pick() cannot return to -1, so the indexes are set directly. Setting the kind this way
        // does not act as a pick, so the data type just emptied stays empty.
        combo("ComboBox2")->setCurrentIndex(-1);
        combo("ComboBox1")->setCurrentIndex(kind);
        dialogs->messages.clear();
        click("Image6");
        // Only the number of messages is compared, because the second data row now lacks a data
        // type that it had at Add, where the pick of Checkbox had set one.
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(captions(), QStringList{u"Kept"_s});
    }

    void tagNameNormalisedAsTyped()
    {
        QLineEdit *tag = edit("Edit2");
        type(tag, u"e-mail address"_s);
        // The hyphen is dropped, the space becomes an underscore and the letters become capitals.
        QCOMPARE(tag->text(), u"EMAIL_ADDRESS"_s);
        QCOMPARE(tag->cursorPosition(), tag->text().size());
        // Typed in the middle, the caret still goes after the last character.
        tag->setCursorPosition(0);
        QTest::keyClick(tag, Qt::Key_M);
        QCOMPARE(tag->text(), u"MEMAIL_ADDRESS"_s);
        QCOMPARE(tag->cursorPosition(), tag->text().size());
        type(tag, u"Příjmení"_s);
        // Letters outside A to Z are dropped and not replaced by their plain forms: of "Příjmení"
        // the ř and both í vanish, leaving PJMEN.
        QCOMPARE(tag->text(), u"PJMEN"_s);
    }

    void updateReplacesTheClickedLineInPlace()
    {
        addLetters(3);
        clickLine(1);
        QCOMPARE(edit("Edit1")->text(), u"B"_s);
        QCOMPARE(edit("Edit2")->text(), u"TB"_s);
        QCOMPARE(combo("ComboBox1")->currentIndex(), int(KindText));
        QCOMPARE(combo("ComboBox2")->currentIndex(), int(TypeString));
        // Only the caption is retyped; the tag name, kind and data type used by the update are
        // those the click loaded.
        type(edit("Edit1"), u"Bee"_s);
        click("Image6");
        QCOMPARE(captions(), (QStringList{u"A"_s, u"Bee"_s, u"C"_s}));
        QCOMPARE(form1->elementList().at(1).tagName, u"TB"_s);
        QCOMPARE(lines().at(1), u"Bee\tT - S"_s);
        QCOMPARE(selectedRow(), -1);
        QVERIFY(edit("Edit1")->text().isEmpty());
        QVERIFY(dialogs->messages.isEmpty());
    }

    void deleteRemovesTheSelectedLine()
    {
        addLetters(3);
        clickLine(1);
        click("Image7");
        QCOMPARE(captions(), (QStringList{u"A"_s, u"C"_s}));
        QCOMPARE(lines(), (QStringList{u"A\tT - S"_s, u"C\tT - S"_s}));
        // The click had loaded B into the inputs. Deleting the line clears them too, so no values
        // of a removed element are left behind.
        QVERIFY(edit("Edit1")->text().isEmpty());
        QCOMPARE(selectedRow(), -1);
    }

    void upAndDownWrapByExchange_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("selected");
        // Moving past an end exchanges the two end elements and leaves the middle alone. From A B
        // C D, Up on A gives D B C A, whereas shifting all the elements would give B C D A. Down
        // on D exchanges the same pair, so both rows share this order and differ only in the
        // selected row.
        const QStringList ends = {u"D"_s, u"B"_s, u"C"_s, u"A"_s};
        QTest::newRow("Up on the first") << u"Image1"_s << 0 << ends << 3;
        QTest::newRow("Down on the last") << u"Image2"_s << 3 << ends << 0;
        QTest::newRow("Up on the third")
            << u"Image1"_s << 2 << QStringList{u"A"_s, u"C"_s, u"B"_s, u"D"_s} << 1;
        QTest::newRow("Down on the second")
            << u"Image2"_s << 1 << QStringList{u"A"_s, u"C"_s, u"B"_s, u"D"_s} << 2;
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
        type(edit("Edit1"), u"typed"_s);
        // The temporary byte array lives until the end of this statement, long enough for click()
        // to use the name.
        click(button.toLatin1().constData());
        QCOMPARE(captions(), order);
        QCOMPARE(selectedRow(), selected);
        QCOMPARE(edit("Edit1")->text(), u"typed"_s);
        // Pressed again, the selected element moves on.
        click(button.toLatin1().constData());
        // The selection follows the element and not the row. After Up on the first line, A is
        // selected in row 3; Up again gives D B A C with row 2 selected, which is still A.
        QCOMPARE(captions().at(selectedRow()), order.at(selected));
    }

    void commandsNeedingALineDoNothingWithoutOne_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Delete") << u"Image7"_s;
        QTest::newRow("Update") << u"Image6"_s;
        QTest::newRow("Up") << u"Image1"_s;
        QTest::newRow("Down") << u"Image2"_s;
    }

    void commandsNeedingALineDoNothingWithoutOne()
    {
        QFETCH(QString, button);
        // Adding leaves no line selected, which is the state this test needs.
        addLetters(2);
        // Complete inputs, and incomplete ones: neither is taken, nothing is shown.
        for (const Input &input : {Input{u"X"_s, u"x"_s, KindText, TypeString}, Input{}}) {
            enter(input);
            click(button.toLatin1().constData());
            QCOMPARE(captions(), (QStringList{u"A"_s, u"B"_s}));
            // The inputs stay as typed, so the author loses nothing by pressing a button without a
            // selected line. Even the empty input brings up no message: the missing selection is
            // found before the check for completeness can report anything.
            QCOMPARE(edit("Edit1")->text(), input.caption);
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
        // Compares with the row that is selected now, so the test does not depend on where the
        // first Down key lands.
        QCOMPARE(edit("Edit1")->text(), captions().at(selectedRow()));
        QTest::keyClick(list(), Qt::Key_Home);
        QCOMPARE(selectedRow(), 0);
        QCOMPARE(edit("Edit1")->text(), u"A"_s);
    }

    void clickOnTheSelectedLineReloadsIt()
    {
        addLetters(2);
        clickLine(1);
        type(edit("Edit1"), u"changed"_s);
        // The selection does not change with this click, so the reload must come from the click
        // itself and not from a change of selection.
        clickLine(1);
        QCOMPARE(edit("Edit1")->text(), u"B"_s);
    }

    void kindCouplingOnPicksOnly()
    {
        QComboBox *kind = combo("ComboBox1");
        QComboBox *dataType = combo("ComboBox2");
        // Password fixes the data type to String and Radio fixes it to Boolean, both with the list
        // disabled. Text empties the choice and enables the list again.
        pick(kind, KindPassword);
        QCOMPARE(dataType->currentIndex(), int(TypeString));
        QVERIFY(!dataType->isEnabled());
        pick(kind, KindRadio);
        QCOMPARE(dataType->currentIndex(), int(TypeBoolean));
        QVERIFY(!dataType->isEnabled());
        pick(kind, KindText);
        QCOMPARE(dataType->currentIndex(), -1);
        QVERIFY(dataType->isEnabled());

        // Fill the list: a Password element, then a Text element made while the data
        // type list was left disabled by a Checkbox pick.
        add({u"Secret"_s, u"secret"_s, KindPassword});
        add({u"Agree"_s, u"agree"_s, KindCheckbox});
        QVERIFY(!dataType->isEnabled()); // Add clears, it does not re-enable
        pick(kind, KindText);
        pick(dataType, TypeInteger);
        // Kind and data type are left at -1, so enter() keeps the two picks made just above.
        add({u"Age"_s, u"age"_s});
        // QCOMPARE wants the same type on both sides, hence the cast to the type of the stored
        // field.
        QCOMPARE(form1->elementList().at(2).dataType, std::uint8_t(TypeInteger));

        // Last pick Text: loading a Password element leaves the list enabled.
        clickLine(0);
        QCOMPARE(kind->currentIndex(), int(KindPassword));
        QCOMPARE(dataType->currentIndex(), int(TypeString));
        QVERIFY(dataType->isEnabled());
        // After a pick of Checkbox, loading a Text element leaves it disabled, showing
        // the element's data type.
        pick(kind, KindCheckbox);
        clickLine(2);
        QCOMPARE(kind->currentIndex(), int(KindText));
        QCOMPARE(dataType->currentIndex(), int(TypeInteger));
        QVERIFY(!dataType->isEnabled());
    }

    void codesStandInOneColumn()
    {
        // The codes are the same on both lines, so with aligned tab stops their right ends
        // fall on the same pixel column.
        add({u"A"_s, u"a"_s, KindText, TypeString});
        add({u"A much longer caption"_s, u"b"_s, KindText, TypeString});
        QListWidget *box = list();
        QCoreApplication::processEvents(); // the view lays out its items later
        const QImage image = box->viewport()->grab().toImage();
        // Finds the rightmost dark pixel of a line, or -1 if there is none. It scans the full
        // width of the picture over the line's height. No line is selected after Add, so dark
        // pixels come from the text and not from a highlight.
        auto rightmostInk = [&](int row) {
            const QRect line = box->visualItemRect(box->item(row));
            int rightmost = -1;
            for (int y = line.top(); y <= line.bottom(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 128)
                        rightmost = std::max(rightmost, x);
            return rightmost;
        };
        const int first = rightmostInk(0);
        const int second = rightmostInk(1);
        // Ink beyond the middle shows that the code was found, and not just the short caption "A".
        QVERIFY(first > box->width() / 2);
        QVERIFY2(first < box->viewport()->width() - 4, "the codes are cut off");
        QCOMPARE(first, second);
    }

    void webLinksOpenOncePerClick()
    {
        click("Image11");
        click("Image8");
        // Comparing the whole list checks the addresses, their order and their number at once: a
        // click that opened its page twice would fail here.
        QCOMPARE(dialogs->openedUrls,
                 (QList<QUrl>{QUrl(QStringView(weblinks::productPage).toString()),
                              QUrl(QStringView(weblinks::makerHomePage).toString())}));
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(dialogs->errors.isEmpty());
    }

    void setupAboutAndClose()
    {
        TForm2 form2;
        TForm3 form3;
        form1->setSettingsWindow(&form2);
        form1->setAboutWindow(&form3);
        click("Image10");
        QVERIFY(form2.isVisible());
        QVERIFY(!form2.isModal());
        click("Image12");
        QVERIFY(form3.isVisible());
        QVERIFY(!form3.isModal());
        // CLOSE ends the program's event loop, though the other windows are still shown.
        bool stillRunning = false;
        // The click has to wait until exec() runs, because quitting has no effect before the event
        // loop has started.
        QTimer::singleShot(0, this, [this] { click("Image9"); });
        // A guard against hanging: if CLOSE does not end the loop, this ends it after three
        // seconds and sets the flag, so the test fails instead of waiting forever.
        QTimer::singleShot(3000, qApp, [&stillRunning] {
            stillRunning = true;
            QCoreApplication::quit();
        });
        QApplication::exec();
        QVERIFY(!form1->isVisible());
        QVERIFY(!stillRunning);
    }

    void generateNeedsAFormNameAndElements()
    {
        // Nothing is filled in for this first press. The three presses cover both missing, only
        // the name missing and only the elements missing, and each gives the same message.
        click("Image4");
        add({u"Name"_s, u"name"_s, KindText, TypeString});
        click("Image4"); // elements, but no form name
        clickLine(0);
        click("Image7");
        type(edit("Edit4"), u"Contact"_s);
        click("Image4"); // a form name, but no elements
        QCOMPARE(dialogs->messages,
                 QStringList(3, u"Form name or form elements are not filled out !"_s));
        // The check comes before the file chooser, so no refused press has opened one.
        QVERIFY(dialogs->chooserStartPaths.isEmpty());
    }

    void generateWritesWhatTarvelGenWrites()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        TForm2 form2;
        form1->setSettingsWindow(&form2);
        // The quotation marks in the form name make the comparison cover a text that needs care
        // inside generated code.
        type(edit("Edit4"), u"Contact \"us\""_s);
        add({u"Your name"_s, u"name"_s, KindText, TypeString, true});
        add({u"E-mail"_s, u"email"_s, KindText, TypeEmail, true});
        add({u"Password"_s, u"pass"_s, KindPassword, -1, true});
        add({u"Age"_s, u"age"_s, KindText, TypeInteger, false, u"18"_s});
        add({u"News"_s, u"news"_s, KindCheckbox, -1, false, u"yes"_s});
        add({u"Note"_s, u"note"_s, KindTextArea});

        const QString page = folder.filePath(u"contact.php"_s);
        // One answer for each opening of the chooser, used in order: the first press of Generate
        // saves contact.php, the second again.php.
        dialogs->chosenPaths = {page, folder.filePath(u"again.php"_s)};
        click("Image4");
        QCOMPARE(dialogs->chooserStartPaths, QStringList{QString()});
        QCOMPARE(dialogs->messages, QStringList{u"PHP form was generated to a file : \n"_s + page});
        QVERIFY(dialogs->errors.isEmpty());

        // Built from the window's own elements and settings, so the expected page and the input
        // for tarvel-gen describe the same form.
        const FormFile form{u"Contact \"us\""_s, form1->elementList(), form2.currentSettings()};
        const QByteArray written = readFileBytes(page);
        QCOMPARE(written, generatePage(form.formName, form.elements, form.settings).text);
        // The page needs function.php beside it, so generating also puts a copy of the program
        // folder's file into the page's folder.
        QCOMPARE(readFileBytes(folder.filePath(u"function.php"_s)),
                 readFileBytes(QStringLiteral(TARVEL_BIN_DIR "/function.php")));

        // tarvel-gen writes the same bytes for the same form.
        const QString formFile = folder.filePath(u"contact.json"_s);
        QFile json(formFile);
        QVERIFY(json.open(QIODevice::WriteOnly));
        json.write(writeFormFile(form));
        // Closing writes out the buffered data before the other process reads the file.
        json.close();
        QProcess generator;
        generator.start(QStringLiteral(TARVEL_BIN_DIR "/tarvel-gen"),
                        {formFile, folder.filePath(u"cli.php"_s)});
        // This is false both when the program could not be started and when it runs longer than 30
        // seconds.
        QVERIFY(generator.waitForFinished(30000));
        QCOMPARE(generator.exitCode(), 0);
        QCOMPARE(readFileBytes(folder.filePath(u"cli.php"_s)), written);

        // The second run's chooser opens where the first one saved.
        click("Image4");
        QCOMPARE(dialogs->chooserStartPaths, (QStringList{QString(), page}));
        QCOMPARE(readFileBytes(folder.filePath(u"again.php"_s)), written);
    }

    void unselectedAlertModeSelectsHtmlText()
    {
        const QString settingsPath =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            u"/tarvel.ini"_s;
        QFile settingsFile(settingsPath);
        QVERIFY(settingsFile.open(QIODevice::WriteOnly));
        settingsFile.write("[data]\nalert=-1\n");
        settingsFile.close();
        // The settings window reads the file while it is constructed, so the file can be removed
        // right after, and no later test finds the -1 in it.
        TForm2 form2;
        QFile::remove(settingsPath);
        QCOMPARE(form2.currentSettings().alertMode, -1);
        form1->setSettingsWindow(&form2);

        QTemporaryDir folder;
        type(edit("Edit4"), u"Contact"_s);
        add({u"Name"_s, u"name"_s, KindText, TypeString, true});
        dialogs->chosenPaths = {folder.filePath(u"contact.php"_s)};
        click("Image4");
        // Generating changes the unselected mode in the settings window itself from -1 to 0, not
        // just in the page it writes.
        QCOMPARE(form2.currentSettings().alertMode, 0);
        // Taken after generating, so the expected page is built with mode 0.
        PageSettings htmlText = form2.currentSettings();
        QCOMPARE(readFileBytes(folder.filePath(u"contact.php"_s)),
                 generatePage(u"Contact"_s, form1->elementList(), htmlText).text);
    }

    void cancelWritesNothing()
    {
        QTemporaryDir folder;
        type(edit("Edit4"), u"Contact"_s);
        add({u"Name"_s, u"name"_s, KindText, TypeString});
        // An empty path is what a file chooser returns when the author cancels it.
        dialogs->chosenPaths = {QString()};
        click("Image4");
        QCOMPARE(dialogs->chooserStartPaths.size(), 1);
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(dialogs->errors.isEmpty());
        QVERIFY(QDir(folder.path()).isEmpty());
        // A cancelled chooser leaves the start of the next one as it was.
        click("Image4");
        QCOMPARE(dialogs->chooserStartPaths, (QStringList{QString(), QString()}));
    }

    void targetInTheProgramFolderKeepsTheCompanion()
    {
        const QString companion = QStringLiteral(TARVEL_BIN_DIR "/function.php");
        const QByteArray original = readFileBytes(companion);
        // Comparing with an empty original would prove nothing, so the file must have content
        // first.
        QVERIFY(!original.isEmpty());
        const QString page = QStringLiteral(TARVEL_BIN_DIR "/tst_unit1_page.php");
        type(edit("Edit4"), u"Contact"_s);
        add({u"Name"_s, u"name"_s, KindText, TypeString});

        dialogs->chosenPaths = {page, companion};
        click("Image4");
        QCOMPARE(dialogs->messages, QStringList{u"PHP form was generated to a file : \n"_s + page});
        QVERIFY(QFile::exists(page));
        // The page lies in the program folder and not in a temporary one, so the test has to
        // remove it itself.
        QFile::remove(page);
        // Source and target of the companion copy are the same file here; its content must come
        // through unchanged.
        QCOMPARE(readFileBytes(companion), original);

        // The companion itself as the target: refused with the platform-style error, no
        // confirmation, the companion untouched.
        dialogs->messages.clear();
        click("Image4");
        QVERIFY(dialogs->messages.isEmpty());
        QCOMPARE(dialogs->errors.size(), 1);
        QVERIFY(
            dialogs->errors.at(0).startsWith(u"Cannot create file \""_s + companion + u"\". "_s));
        QCOMPARE(readFileBytes(companion), original);
    }

    void missingCompanionIsReportedAfterTheConfirmation()
    {
        // The program's folder is where the running program lies: run this test in a copy
        // of the test program that has no function.php beside it.
        if (qEnvironmentVariableIsEmpty("TARVEL_TEST_COPY")) {
            QTemporaryDir programFolder;
            const QString copy = programFolder.filePath(u"tst_unit1"_s);
            QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(u"TARVEL_TEST_COPY"_s, u"1"_s);
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            // The argument limits the copy to this one test function.
            child.start(copy, {u"missingCompanionIsReportedAfterTheConfirmation"_s});
            QVERIFY(child.waitForFinished(60000));
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            // A Qt Test program's exit code is its number of failed tests, so 0 means that the
            // copy passed. The code has meaning only after a normal exit, which is why that is
            // checked first.
            QCOMPARE(child.exitCode(), 0);
            return;
        }
        QTemporaryDir folder;
        const QString page = folder.filePath(u"contact.php"_s);
        type(edit("Edit4"), u"Contact"_s);
        add({u"Name"_s, u"name"_s, KindText, TypeString});
        dialogs->chosenPaths = {page};
        click("Image4");
        // The page counts as generated even though its companion could not be supplied: the
        // confirmation and the error both appear, and the page stays on disk.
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
        // The folder "missing" is never created, so opening the file for writing must fail.
        const QString page = folder.filePath(u"missing/contact.php"_s);
        type(edit("Edit4"), u"Contact"_s);
        add({u"Name"_s, u"name"_s, KindText, TypeString});
        dialogs->chosenPaths = {page};
        click("Image4");
        QVERIFY(dialogs->messages.isEmpty());
        QCOMPARE(dialogs->errors.size(), 1);
        const QString &error = dialogs->errors.at(0);
        QVERIFY2(error.startsWith(u"Cannot create file \""_s + page + u"\". "_s),
                 qPrintable(error));
        // Something must follow the fixed text, so the author also learns why the file could not
        // be created.
        QVERIFY(error.size() > (u"Cannot create file \""_s + page + u"\". "_s).size()); // a reason
        QVERIFY(!QFile::exists(page));
    }
};

QTEST_MAIN(TestUnit1)
#include "tst_unit1.moc"
