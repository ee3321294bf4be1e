// The main window driven through its real widgets, offscreen, with scripted dialogs.

#include "scripteddialogs.h"

#include "aboutwindow.h"
#include "document/formfile.h"
#include "generator/generator.h"
#include "generator/weblinks.h"
#include "loopbackhttp.h"
#include "mainwindow.h"
#include "picturebutton.h"
#include "processes.h"
#include "setupwindow.h"
#include "testfiles.h"
#include "windowframe.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;
using namespace tarvel;
using namespace tarvel::test;

namespace {

// What the author enters for one element; a kind or data type of -1 is not picked.
struct Input
{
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

class TestMainWindow : public QObject
{
    Q_OBJECT

    ScriptedDialogs *dialogs = nullptr;
    std::unique_ptr<MainWindow> mainWindow;

    template <typename T> T *child(const char *name) const
    {
        T *widget = mainWindow->findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    QLineEdit *edit(const char *name) const { return child<QLineEdit>(name); }
    QComboBox *combo(const char *name) const { return child<QComboBox>(name); }
    QListWidget *list() const { return child<QListWidget>("elementList"); }
    void click(const char *pictureButton) const
    {
        QTest::mouseClick(child<PictureButton>(pictureButton), Qt::LeftButton);
    }

    // The author's pick in a drop-down list, with the keyboard.
    void pick(QComboBox *box, int index) const
    {
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(box, Qt::Key_Down);
    }

    // Replaces the text as the author types it, one key per character.
    void type(QLineEdit *box, const QString &text) const
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        for (const QChar character : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
    }

    void enter(const Input &input) const
    {
        type(edit("captionEdit"), input.caption);
        type(edit("tagNameEdit"), input.tag);
        if (input.kind >= 0)
            pick(combo("kindCombo"), input.kind);
        if (input.dataType >= 0)
            pick(combo("dataTypeCombo"), input.dataType);
        if (child<QCheckBox>("requiredCheck")->isChecked() != input.required)
            QTest::mouseClick(child<QCheckBox>("requiredCheck"), Qt::LeftButton);
        type(edit("defaultValueEdit"), input.defaultValue);
    }

    void add(const Input &input) const
    {
        enter(input);
        click("addButton");
    }

    // Adds text elements named A, B, C, ... with tag names TA, TB, ...
    void addLetters(int count) const
    {
        for (int i = 0; i < count; ++i) {
            const QString letter(QChar(u'A' + i));
            add({letter, u"t"_s + letter, int(ElementKind::Text), int(DataType::String)});
        }
    }

    void clickLine(int row) const
    {
        QListWidget *box = list();
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {},
                          box->visualItemRect(box->item(row)).center());
    }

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
        for (const FormElement &element : mainWindow->document().elements())
            texts.append(element.caption);
        return texts;
    }

    int selectedRow() const
    {
        const QList<QListWidgetItem *> selected = list()->selectedItems();
        return selected.isEmpty() ? -1 : list()->row(selected.constFirst());
    }

private slots:
    void initTestCase() { substituteMissingFaces(); }

    void init()
    {
        dialogs = new ScriptedDialogs;
        mainWindow = std::make_unique<MainWindow>();
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow.get()));
    }

    void cleanup()
    {
        mainWindow.reset();
        delete dialogs;
        dialogs = nullptr;
    }

    void windowAndControls()
    {
        QCOMPARE(mainWindow->windowTitle(), u"Tarvel"_s);
        QCOMPARE(mainWindow->size(), QSize(537, 513));
        QCOMPARE(mainWindow->minimumSize(), mainWindow->maximumSize());
        QCOMPARE(combo("kindCombo")->count(), 5);
        QCOMPARE(combo("dataTypeCombo")->count(), 8);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(combo("kindCombo")->itemText(i), elementKindTexts().at(i));
        for (int i = 0; i < 8; ++i)
            QCOMPARE(combo("dataTypeCombo")->itemText(i), dataTypeTexts().at(i));
        QCOMPARE(combo("kindCombo")->currentIndex(), -1);
        QCOMPARE(combo("dataTypeCombo")->currentIndex(), -1);
        QVERIFY(!combo("kindCombo")->isEditable());
        QCOMPARE(list()->font().pointSize(), 8);
        QCOMPARE(list()->geometry(), QRect(316, 16, 210, 260));
        QCOMPARE(child<PictureButton>("makerLinkButton")->toolTip(),
                 QStringView(weblinks::productPage).toString());
        for (const char *name : {"moveUpButton", "moveDownButton", "generateButton", "addButton",
                                 "updateButton", "deleteButton", "makerLinkButton", "closeButton",
                                 "setupButton", "websiteButton", "aboutButton", "previewButton"}) {
            const PictureButton *button = child<PictureButton>(name);
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        }
    }

    void keyboardOrder()
    {
        const QStringList expected = {u"captionEdit"_s,   u"tagNameEdit"_s,      u"kindCombo"_s,
                                      u"requiredCheck"_s, u"defaultValueEdit"_s, u"dataTypeCombo"_s,
                                      u"formNameEdit"_s,  u"elementList"_s,      u"captionEdit"_s};
        mainWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow.get()));
        edit("captionEdit")->setFocus();
        QStringList visited = {QApplication::focusWidget()->objectName()};
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(visited, expected);
    }

    void addAppendsAndSelectsNothing()
    {
        type(edit("formNameEdit"), u"Contact"_s);
        add({u"Name"_s, u"name"_s, int(ElementKind::Text), int(DataType::String)});
        add({u"Email"_s, u"email"_s, int(ElementKind::Text), int(DataType::Email), true,
             u"a@b.example"_s});
        QCOMPARE(lines(), (QStringList{u"Name\tT - S"_s, u"! - Email\tT - E"_s}));
        const FormElement email = mainWindow->document().elements().at(1);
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
        QTest::newRow("all four") << QString() << QString() << -1
                                  << u"Name of form imput box is not complete !\n"
                                     u"Form tag name is not filled out !\n"
                                     u"Form element is not filled out !\n"
                                     u"Data type variety is not filled out !"_s;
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
        QCOMPARE(dialogs->messages, QStringList{message});
        QVERIFY(mainWindow->document().elements().isEmpty());
        QCOMPARE(edit("captionEdit")->text(), caption); // nothing cleared
        // Update of a selected line runs the same check and changes nothing.
        add({u"Kept"_s, u"kept"_s, int(ElementKind::Text), int(DataType::String)});
        clickLine(0);
        enter({caption, tag, kind});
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
        const auto paste = [&] {
            QLineEdit *target = edit(box.constData());
            target->selectAll();
            QGuiApplication::clipboard()->setText(pasted);
            target->paste();
            QVERIFY(target->text().contains(pasted.right(2)));
        };
        enter({u"Name"_s, u"NAME"_s, int(ElementKind::Text), int(DataType::String)});
        paste();
        click("addButton");
        QCOMPARE(dialogs->messages, QStringList{message});
        QVERIFY(mainWindow->document().elements().isEmpty());

        add({u"Kept"_s, u"kept"_s, int(ElementKind::Text), int(DataType::String)});
        clickLine(0);
        paste();
        dialogs->messages.clear();
        click("updateButton");
        QCOMPARE(dialogs->messages, QStringList{message});
        QCOMPARE(captions(), QStringList{u"Kept"_s});
        QCOMPARE(mainWindow->document().elements().constFirst().defaultValue, QString());
    }

    void formNameWithALineBreakIsNotGenerated()
    {
        add({u"Name"_s, u"name"_s, int(ElementKind::Text), int(DataType::String)});
        edit("formNameEdit")->selectAll();
        QGuiApplication::clipboard()->setText(u"Contact\n<?php phpinfo(); ?>"_s);
        edit("formNameEdit")->paste();
        click("generateButton");
        QCOMPARE(dialogs->messages, QStringList(u"Form name must not hold a line break !"_s));
        QVERIFY(dialogs->chooserStartPaths.isEmpty()); // no file chosen, nothing written
    }

    void tagNameNormalisedAsTyped()
    {
        QLineEdit *tag = edit("tagNameEdit");
        type(tag, u"e-mail address"_s);
        QCOMPARE(tag->text(), u"EMAIL_ADDRESS"_s);
        QCOMPARE(tag->cursorPosition(), tag->text().size());
        // Typed in the middle, the caret still goes after the last character.
        tag->setCursorPosition(0);
        QTest::keyClick(tag, Qt::Key_M);
        QCOMPARE(tag->text(), u"MEMAIL_ADDRESS"_s);
        QCOMPARE(tag->cursorPosition(), tag->text().size());
        type(tag, u"Příjmení"_s);
        QCOMPARE(tag->text(), u"PJMEN"_s);
    }

    void updateReplacesTheClickedLineInPlace()
    {
        addLetters(3);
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
        QVERIFY(edit("captionEdit")->text().isEmpty());
        QCOMPARE(selectedRow(), -1);
    }

    void upAndDownWrapByExchange_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("selected");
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
        QCOMPARE(captions().at(selectedRow()), order.at(selected));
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
        clickLine(1);
        QCOMPARE(edit("captionEdit")->text(), u"B"_s);
    }

    void kindCouplingOnPicksOnly()
    {
        QComboBox *kind = combo("kindCombo");
        QComboBox *dataType = combo("dataTypeCombo");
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
        add({u"Age"_s, u"age"_s});
        QCOMPARE(mainWindow->document().elements().at(2).dataType, DataType::Integer);

        // Last pick Text: loading a Password element leaves the list enabled.
        clickLine(0);
        QCOMPARE(kind->currentIndex(), int(ElementKind::Password));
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

    void codesStandInOneColumn()
    {
        // The codes are the same on both lines, so with aligned tab stops their right ends
        // fall on the same pixel column.
        add({u"A"_s, u"a"_s, int(ElementKind::Text), int(DataType::String)});
        add({u"A much longer caption"_s, u"b"_s, int(ElementKind::Text), int(DataType::String)});
        QListWidget *box = list();
        QCoreApplication::processEvents(); // the view lays out its items later
        const QImage image = box->viewport()->grab().toImage();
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
        QVERIFY(first > box->width() / 2);
        QVERIFY2(first < box->viewport()->width() - 4, "the codes are cut off");
        QCOMPARE(first, second);
    }

    void webLinksOpenOncePerClick()
    {
        click("websiteButton");
        click("makerLinkButton");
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
        QTimer::singleShot(0, this, [this] { click("closeButton"); });
        QTimer::singleShot(3000, qApp, [&stillRunning] {
            stillRunning = true;
            QCoreApplication::quit();
        });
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
        if (QStandardPaths::findExecutable(u"php"_s).isEmpty())
            QSKIP("php is not installed");
        type(edit("formNameEdit"), u"Unsaved contact"_s);
        add({u"Your name"_s, u"name"_s, int(ElementKind::Text), int(DataType::String), true});
        click("previewButton");
        QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join(u'\n')));
        QCOMPARE(dialogs->openedUrls.size(), 1);
        const QUrl url = dialogs->openedUrls.first();
        QVERIFY2(QRegularExpression(uR"(^http://127\.0\.0\.1:\d+/index\.php$)"_s)
                     .match(url.toString())
                     .hasMatch(),
                 qPrintable(url.toString()));
        const HttpReply page = httpGet(url);
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains("<title>Unsaved contact</title>"));
        QVERIFY(page.body.contains("Your name"));

        // Again, after a change: the same address, the changed page.
        add({u"E-mail"_s, u"email"_s, int(ElementKind::Text), int(DataType::Email)});
        click("previewButton");
        QCOMPARE(dialogs->openedUrls, (QList<QUrl>{url, url}));
        QVERIFY(httpGet(url).body.contains("E-mail"));

        const QList<qint64> servers = childrenOf(QCoreApplication::applicationPid());
        QCOMPARE(servers.size(), 1);
        const QString folder = servedFolder(servers.first());
        QVERIFY(QFileInfo::exists(folder));
        mainWindow.reset();
        QVERIFY(!isRunning(servers.first()));
        QVERIFY(!QFileInfo::exists(folder));
    }

    void generateNeedsAFormNameAndElements()
    {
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

    void generateWritesWhatTarvelGenWrites()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        type(edit("formNameEdit"), u"Contact \"us\""_s);
        add({u"Your name"_s, u"name"_s, int(ElementKind::Text), int(DataType::String), true});
        add({u"E-mail"_s, u"email"_s, int(ElementKind::Text), int(DataType::Email), true});
        add({u"Password"_s, u"pass"_s, int(ElementKind::Password), -1, true});
        add({u"Age"_s, u"age"_s, int(ElementKind::Text), int(DataType::Integer), false, u"18"_s});
        add({u"News"_s, u"news"_s, int(ElementKind::Checkbox), -1, false, u"yes"_s});
        add({u"Note"_s, u"note"_s, int(ElementKind::TextArea)});

        const QString page = folder.filePath(u"contact.php"_s);
        dialogs->chosenPaths = {page, folder.filePath(u"again.php"_s)};
        click("generateButton");
        QCOMPARE(dialogs->chooserStartPaths, QStringList{QString()});
        QCOMPARE(dialogs->messages, QStringList{u"PHP form was generated to a file : \n"_s + page});
        QVERIFY(dialogs->errors.isEmpty());

        const Form &form = mainWindow->document().form();
        QCOMPARE(form.formName, u"Contact \"us\""_s);
        const QByteArray written = readFileBytes(page);
        QCOMPARE(written, generatePage(form).text);
        QCOMPARE(readFileBytes(folder.filePath(u"function.php"_s)),
                 readFileBytes(QStringLiteral(TARVEL_BIN_DIR "/function.php")));

        // tarvel-gen writes the same bytes for the same form.
        const QString formFile = folder.filePath(u"contact.json"_s);
        QVERIFY(tarvel::test::writeFileBytes(formFile, writeFormFile(form)));
        QProcess generator;
        generator.start(QStringLiteral(TARVEL_BIN_DIR "/tarvel-gen"),
                        {formFile, folder.filePath(u"cli.php"_s)});
        QVERIFY(generator.waitForFinished(30000));
        QCOMPARE(generator.exitCode(), 0);
        QCOMPARE(readFileBytes(folder.filePath(u"cli.php"_s)), written);

        // The second run's chooser opens where the first one saved.
        click("generateButton");
        QCOMPARE(dialogs->chooserStartPaths, (QStringList{QString(), page}));
        QCOMPARE(readFileBytes(folder.filePath(u"again.php"_s)), written);
    }

    void unselectedAlertModeSelectsHtmlText()
    {
        const QString settingsPath =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            u"/tarvel.ini"_s;
        QVERIFY(tarvel::test::writeFileBytes(settingsPath, "[data]\nalert=-1\n"));
        mainWindow = std::make_unique<MainWindow>();
        QFile::remove(settingsPath);
        QCOMPARE(mainWindow->document().settings().alertMode, -1);

        QTemporaryDir folder;
        type(edit("formNameEdit"), u"Contact"_s);
        add({u"Name"_s, u"name"_s, int(ElementKind::Text), int(DataType::String), true});
        dialogs->chosenPaths = {folder.filePath(u"contact.php"_s)};
        click("generateButton");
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
        dialogs->chosenPaths = {QString()};
        click("generateButton");
        QCOMPARE(dialogs->chooserStartPaths.size(), 1);
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(dialogs->errors.isEmpty());
        QVERIFY(QDir(folder.path()).isEmpty());
        // A cancelled chooser leaves the start of the next one as it was.
        click("generateButton");
        QCOMPARE(dialogs->chooserStartPaths, (QStringList{QString(), QString()}));
    }

    void targetInTheProgramFolderKeepsTheCompanion()
    {
        const QString companion = QStringLiteral(TARVEL_BIN_DIR "/function.php");
        const QByteArray original = readFileBytes(companion);
        QVERIFY(!original.isEmpty());
        const QString page = QStringLiteral(TARVEL_BIN_DIR "/tst_mainwindow_page.php");
        type(edit("formNameEdit"), u"Contact"_s);
        add({u"Name"_s, u"name"_s, int(ElementKind::Text), int(DataType::String)});

        dialogs->chosenPaths = {page, companion};
        click("generateButton");
        QCOMPARE(dialogs->messages, QStringList{u"PHP form was generated to a file : \n"_s + page});
        QVERIFY(QFile::exists(page));
        QFile::remove(page);
        QCOMPARE(readFileBytes(companion), original);

        // The companion itself as the target: refused with the platform-style error, no
        // confirmation, the companion untouched.
        dialogs->messages.clear();
        click("generateButton");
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
            const QString copy = programFolder.filePath(u"tst_mainwindow"_s);
            QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(u"TARVEL_TEST_COPY"_s, u"1"_s);
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(copy, {u"missingCompanionIsReportedAfterTheConfirmation"_s});
            QVERIFY(child.waitForFinished(60000));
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
        QVERIFY(error.size() > (u"Cannot create file \""_s + page + u"\". "_s).size()); // a reason
        QVERIFY(!QFile::exists(page));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
