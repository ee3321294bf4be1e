// tarvel-bench-list: the element list's commands through the real main window.
//
//   tarvel-bench-list --elements N [--repeat K]   one Add, Update, Delete, Up and Down on a
//                                                 list of N elements, each K times
//   tarvel-bench-list --enter M                   M elements entered one Add at a time
//
// Each command is a click on its picture button plus the event processing after it (the
// list's layout and the window's repaint). Prints "name milliseconds" lines; the per-command
// figures are medians.

#include "realisticform.h"

#include "ui/mainwindow.h"
#include "ui/picturebutton.h"
#include "ui/windowframe.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace tarvel;

namespace {

// Drives one real window through its widgets: controls are found by object name and commands are
// synthetic mouse clicks, so a figure covers the whole way from the button to the repaint. The
// window is public because the measuring functions load and check its document directly.
class Bench
{
public:
    // Returns only once the window is exposed and settled, so that its first layout and paint
    // don't count towards the first timed command.
    explicit Bench(const QString &settingsPath) : window(settingsPath)
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the main window was not shown");
        settle();
    }

    // Both the type and the object name must match. A missing control ends the program, so no
    // figure is ever printed for a command that wasn't clicked.
    template <typename T> T *child(const char *name)
    {
        T *widget = window.findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }

    static void settle()
    {
        // Handling events can queue further ones; the later passes give those a turn before the
        // clock stops.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // A click on a command's button and the event processing after it, in milliseconds.
    double command(const char *button)
    {
        // Looked up before the timer starts, to keep the search through the widget tree out of the
        // figure.
        PictureButton *picture = child<PictureButton>(button);
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(picture, Qt::LeftButton);
        settle();
        return double(timer.nsecsElapsed()) / 1e6;
    }

    // Untimed preparation for an Add. The number makes each tag name distinct within a run, and
    // the prefix differs from the FIELD_ names of realisticForm().
    void enterInputs(int i)
    {
        child<QLineEdit>("captionEdit")->setText(u"Entered field "_s + QString::number(i));
        child<QLineEdit>("tagNameEdit")->setText(u"ENTERED_"_s + QString::number(i));
        child<QComboBox>("kindCombo")->setCurrentIndex(0);
        child<QComboBox>("dataTypeCombo")->setCurrentIndex(i % 8);
    }

    // Selects a line as the author does, with a click (not timed).
    void clickLine(int row)
    {
        auto *view = child<QAbstractItemView>("elementList");
        const QModelIndex index = view->model()->index(row, 0);
        // visualRect() is relative to the viewport, so the row must be scrolled into view first or
        // the click would miss it.
        view->scrollTo(index);
        settle();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        settle();
    }

    MainWindow window;
};

// Takes a copy because it sorts. An even count gives the upper middle value: of 4 values, the
// third smallest. No values give 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void print(const char *name, double milliseconds)
{
    std::printf("%s %.3f\n", name, milliseconds);
    // Flushed line by line, so figures already printed survive a later qFatal().
    std::fflush(stdout);
}

// The order matters: the deletes undo the adds. With 1000 elements and 5 repeats the list grows to
// 1005, is updated at row 500 and shrinks back to 1000, which the size check at the end relies on.
void measureCommands(Bench &bench, int count, int repeat)
{
    FormDocument &document = bench.window.document();
    document.reset(Form{u"Benchmark form"_s, bench::realisticForm(count), document.settings()});
    Bench::settle();

    std::vector<double> add, update, remove, up, down;
    for (int i = 0; i < repeat; ++i) {
        bench.enterInputs(i);
        add.push_back(bench.command("addButton"));
    }
    const int middle = count / 2;
    for (int i = 0; i < repeat; ++i) {
        bench.clickLine(middle);
        bench.child<QLineEdit>("captionEdit")->setText(u"Updated "_s + QString::number(i));
        update.push_back(bench.command("updateButton"));
    }
    for (int i = 0; i < repeat; ++i) {
        // Selected anew each time, since the previous delete removed the line that was selected.
        bench.clickLine(middle);
        remove.push_back(bench.command("deleteButton"));
    }
    bench.clickLine(middle);
    for (int i = 0; i < repeat; ++i)
        up.push_back(bench.command("moveUpButton"));
    for (int i = 0; i < repeat; ++i)
        down.push_back(bench.command("moveDownButton"));
    if (document.elements().size() != count)
        qFatal("the list holds %d elements, not %d", int(document.elements().size()), count);

    print("add", median(add));
    print("update", median(update));
    print("delete", median(remove));
    print("up", median(up));
    print("down", median(down));
}

void measureEntering(Bench &bench, int count)
{
    FormDocument &document = bench.window.document();
    document.reset(Form{u"Benchmark form"_s, {}, document.settings()});
    Bench::settle();
    // A tenth of the entries, held between 1 and 100: 5000 entries give 100, 20 give 2, and 5 give
    // 1, so the divisions below never meet zero.
    const int sample = std::max(1, std::min(100, count / 10));
    double total = 0, firstSample = 0, lastSample = 0;
    for (int i = 0; i < count; ++i) {
        bench.enterInputs(i);
        const double ms = bench.command("addButton");
        total += ms;
        if (i < sample)
            firstSample += ms;
        // Not an else branch: with a single entry, that entry belongs to both samples.
        if (i >= count - sample)
            lastSample += ms;
    }
    if (document.elements().size() != count)
        qFatal("entered %d elements, not %d", int(document.elements().size()), count);
    print("enter-total", total);
    print("enter-first", firstSample / sample);
    print("enter-last", lastSample / sample);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    substituteMissingFaces();
    int elements = 0, repeat = 5, enter = 0;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--elements"_s)
            elements = args[i + 1].toInt();
        else if (args[i] == u"--repeat"_s)
            repeat = args[i + 1].toInt();
        else if (args[i] == u"--enter"_s)
            enter = args[i + 1].toInt();
        else
            qFatal("unknown option %s", qPrintable(args[i]));
    }
    // Declared before the bench, so the window is destroyed before the directory holding its
    // settings file is removed.
    QTemporaryDir home;
    Bench bench(home.filePath(u"tarvel.ini"_s));
    if (elements > 0)
        measureCommands(bench, elements, repeat);
    if (enter > 0)
        measureEntering(bench, enter);
    return 0;
}
