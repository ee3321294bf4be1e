// Every text of the windows fits its control at the font dpi and scale factor the test runs
// with (ctest runs it at QT_FONT_DPI 96, 144 and 192, and at QT_SCALE_FACTOR 1.5 and 2): each
// is measured with the control's own font metrics against the room the control gives it. At
// 96 dpi nothing moved.

#include "controls.h"
#include "elements.h"
#include "tabchain.h"

#include "ui/aboutwindow.h"
#include "ui/mainwindow.h"
#include "ui/picturebutton.h"
#include "ui/rightboxcheckbox.h"
#include "ui/setupwindow.h"
#include "ui/submissionswindow.h"
#include "ui/widelistcombobox.h"
#include "ui/windowframe.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QSvgRenderer>
#include <QTest>
#include <QTextDocument>

#include <memory>

using namespace Qt::StringLiterals;
using namespace tarvel;
using tarvel::test::control;

namespace {

// Whether text fits room in font, on one line or, wrapping, on as many as the height takes.
// In height, what counts is what the text's letters ink: a line's height also holds rows
// for accents and descenders that a text without them leaves blank.
bool fits(const QFontMetrics &metrics, const QString &text, QRect room, bool wraps)
{
    if (text.isEmpty())
        return true;
    const int blankRows = metrics.height() - metrics.tightBoundingRect(text).height();
    if (!wraps)
        return metrics.horizontalAdvance(text) <= room.width() &&
               metrics.height() - blankRows <= room.height();
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, text);
    return needed.width() <= room.width() && needed.height() - blankRows <= room.height();
}

// What is cut in the window: "kindLabel: «Kind of element» needs 80 px, has 70 × 19".
QStringList cutTexts(QWidget *window)
{
    QStringList cut;
    const auto report = [&cut](const QWidget *widget, const QString &text, const QRect &room) {
        const QFontMetrics metrics = widget->fontMetrics();
        const QRect wrapped =
            metrics.boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, text);
        cut.append(u"%1: \u00ab%2\u00bb is %3 px wide on one line (%4 \u00d7 %5 wrapped), "
                   u"%6 px high; the room is %7 \u00d7 %8"_s.arg(widget->objectName(), text)
                       .arg(metrics.horizontalAdvance(text))
                       .arg(wrapped.width())
                       .arg(wrapped.height())
                       .arg(metrics.height())
                       .arg(room.width())
                       .arg(room.height()));
    };
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty())
            continue;
        QString text = label->text();
        if (Qt::mightBeRichText(text)) {
            QTextDocument document;
            document.setHtml(text);
            text = document.toPlainText();
        }
        text = test::shownText(text);
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                          -label->margin(), -label->margin());
        if (!fits(label->fontMetrics(), text, room, label->wordWrap()))
            report(label, text, room);
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        const QString text = test::shownText(button->text());
        QRect room = button->contentsRect();
        bool wraps = false;
        if (qobject_cast<QCheckBox *>(button)) {
            // The box and its gap take their width; the box on the right wraps its text.
            wraps = dynamic_cast<RightBoxCheckBox *>(button) != nullptr;
            const int box =
                button->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                (wraps ? 3 : button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing));
            room.setWidth(room.width() - box);
        } else {
            const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin);
            room.adjust(margin / 2, 0, -margin / 2, 0);
        }
        if (!fits(button->fontMetrics(), text, room, wraps))
            report(button, text, room);
    }
    for (QComboBox *list : window->findChildren<QComboBox *>()) {
        if (!list->isVisibleTo(window))
            continue;
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = list->isEditable();
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, list);
        // An entry of the open list, as wide as the list opens, inside the list's frame and
        // the entry's margins.
        list->showPopup();
        const int inside = 2 * (list->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                                list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        QRect open = field;
        open.setWidth(std::max(field.width(), list->view()->width() - inside));
        list->hidePopup();
        for (int entry = 0; entry < list->count(); ++entry) {
            if (!fits(list->fontMetrics(), list->itemText(entry), open, false))
                report(list, list->itemText(entry), open);
            // An entry of the open list is as high as its text.
            const int height = list->view()->sizeHintForRow(entry);
            if (height < list->fontMetrics().height())
                report(list, u"entry %1 of the open list"_s.arg(entry), {0, 0, 0, height});
        }
    }
    for (QSpinBox *spin : window->findChildren<QSpinBox *>()) {
        // Its largest number and the number it shows, in the input beside the arrows.
        const QLineEdit *input = spin->findChild<QLineEdit *>();
        const QRect room = input->contentsRect().adjusted(2, 0, -2, 0);
        for (const QString &text : {QString::number(spin->maximum()), spin->text()})
            if (!fits(input->fontMetrics(), text, room, false))
                report(spin, text, room);
    }
    for (QLineEdit *input : window->findChildren<QLineEdit *>()) {
        if (!input->isVisibleTo(window) || qobject_cast<QSpinBox *>(input->parentWidget()))
            continue;
        const QRect room = input->contentsRect().adjusted(2, 1, -2, -1);
        if (input->fontMetrics().height() > room.height())
            report(input, u"a line of text"_s, room);
    }
    for (QListView *list : window->findChildren<QListView *>()) {
        if (!list->isVisibleTo(window) || !list->model())
            continue;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex line = list->model()->index(row, 0);
            const QSize needed = list->sizeHintForIndex(line);
            if (needed.width() > list->viewport()->width() ||
                needed.height() < list->fontMetrics().height())
                cut.append(
                    u"%1: line %2 needs %3 \u00d7 %4 px, has %5 \u00d7 %6"_s.arg(list->objectName())
                        .arg(row)
                        .arg(needed.width())
                        .arg(needed.height())
                        .arg(list->viewport()->width())
                        .arg(list->viewport()->height()));
        }
    }
    return cut;
}

// What is wrong when the window is larger than the screen's available area; empty when it fits.
QString fitsTheScreen(QWidget *window)
{
    const QRect screen = window->screen()->availableGeometry();
    if (window->width() <= screen.width() && window->height() <= screen.height())
        return {};
    return u"%1 is %2 \u00d7 %3 on a screen of %4 \u00d7 %5"_s.arg(window->objectName())
        .arg(window->width())
        .arg(window->height())
        .arg(screen.width())
        .arg(screen.height());
}

// The dpi the run sets for fonts on logical pixels: with high-dpi scaling off, the font dpi;
// else the scale factor makes the pixels larger instead, and fonts stay at 96 per pixel.
qreal expectedFontDpi()
{
    if (qEnvironmentVariableIsSet("QT_FONT_DPI") &&
        qEnvironmentVariable("QT_ENABLE_HIGHDPI_SCALING") == u"0")
        return qEnvironmentVariableIntValue("QT_FONT_DPI");
    return 96;
}

qreal expectedScaleFactor()
{
    bool isNumber = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&isNumber);
    return isNumber ? factor : 1.0;
}

} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT

    // Every kind with every data type, so that the widest codes are in the list.
    static void fillList(MainWindow &window)
    {
        FormDocument &document = window.document();
        document.setFormName(u"Contact"_s);
        for (int kind = 0; kind < int(elementKindTexts().size()); ++kind)
            for (int type = 0; type < int(dataTypeTexts().size()); ++type)
                document.appendElement(test::makeElement(
                    u"TAG%1_%2"_s.arg(kind).arg(type),
                    u"A caption long enough to be elided in the list"_s, kind, type, {}, true));
    }

private slots:
    void initTestCase() { substituteMissingFaces(); }

    void nothingIsCut_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *name : {"main", "setup", "about", "submissions"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void nothingIsCut()
    {
        QFETCH(QString, window);
        MainWindow main;
        fillList(main);
        QWidget *shown = &main;
        if (window == u"setup")
            shown = main.setupWindow();
        else if (window == u"about")
            shown = main.aboutWindow();
        else if (window == u"submissions")
            shown = main.submissionsWindow();
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        const QStringList cut = cutTexts(shown);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        const QString tooLarge = fitsTheScreen(shown);
        QVERIFY2(tooLarge.isEmpty(), qPrintable(tooLarge));
    }

    // The controls grow with the font, each edge by the same ratio: at 96 dpi the
    // geometry is the one the windows were laid out with.
    void geometryGrowsWithTheFont()
    {
        MainWindow main;
        QCOMPARE(main.logicalDpiY(), int(expectedFontDpi()));
        // The font's height grows about as the dpi does (hinting rounds it).
        const qreal ratio = layoutScale(&main);
        QVERIFY2(qAbs(ratio - expectedFontDpi() / 96.0) < 0.1, qPrintable(QString::number(ratio)));
        const auto at = [ratio](int edge) { return qRound(edge * ratio); };
        // The list stands at (316, 16) in its panel, 210 × 260.
        const QWidget *list = control<QWidget>(main, "elementList");
        QCOMPARE(list->geometry(), QRect(at(316), at(16), at(526) - at(316), at(276) - at(16)));
        // Too large for the screen, the window scrolls over the whole layout.
        const QSize layout(at(537), at(513));
        if (const auto *scroller = main.findChild<QScrollArea *>(u"windowScroller"_s)) {
            QCOMPARE(scroller->widget()->size(), layout);
            QVERIFY(main.width() < layout.width() + 20 && main.height() < layout.height());
        } else {
            QCOMPARE(main.size(), layout);
        }
    }

    // At any scale factor the pictures are drawn for the screen's pixels, not enlarged.
    void picturesAreSharp()
    {
        MainWindow main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(main.devicePixelRatioF(), expectedScaleFactor());
        auto *button = control<PictureButton>(main, "addButton");
        // Its picture drawn straight at the screen's pixels: where that is opaque, the button
        // shows the same pixels (an enlarged picture differs along every edge of its label).
        QImage sharp(button->size() * expectedScaleFactor(), QImage::Format_ARGB32);
        sharp.fill(Qt::transparent);
        {
            QPainter painter(&sharp);
            painter.scale(expectedScaleFactor(), expectedScaleFactor());
            QSvgRenderer(button->picture()).render(&painter, QRectF(QPointF(), button->size()));
        }
        const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shown.size(), sharp.size());
        int differing = 0;
        for (int y = 0; y < sharp.height(); ++y)
            for (int x = 0; x < sharp.width(); ++x)
                if (qAlpha(sharp.pixel(x, y)) == 255 && shown.pixel(x, y) != sharp.pixel(x, y))
                    ++differing;
        QCOMPARE(differing, 0);
    }

    // The windows' lists open as wide as their widest entry also in a style that does not
    // widen an open list itself (Fusion does; the Windows style does not).
    void anOpenListShowsItsWidestEntry()
    {
        std::unique_ptr<QStyle> narrow(QStyleFactory::create(u"Windows"_s));
        QVERIFY(narrow);
        QWidget window;
        window.resize(400, 300);
        WideListComboBox list(&window);
        list.setStyle(narrow.get());
        list.setGeometry(10, 10, 60, 21);
        const QString widest = u"W - WWW - Url location"_s;
        list.addItems({u"S - String"_s, widest});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        list.showPopup();
        const int needed = list.fontMetrics().horizontalAdvance(widest);
        QVERIFY2(list.view()->width() > needed,
                 qPrintable(u"%1 px open, %2 px needed"_s.arg(list.view()->width()).arg(needed)));
        list.hidePopup();
    }

    // Tab follows the screen whatever the dpi, also inside the scroll area.
    void tabOrderAtThisDpi()
    {
        MainWindow main;
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        const QList<QWidget *> chain =
            tarvel::test::tabChain(control<QWidget>(main, "formNameEdit"));
        const QString problem = tarvel::test::tabChainProblem(&main, chain);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(chain.constLast()->objectName(), u"elementList"_s);
    }
};

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
