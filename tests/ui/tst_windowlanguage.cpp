// The windows in the desktop's language. CTest runs this program once per language
// (LANGUAGE=cs, de, en and one without a catalogue); it installs the translations as the
// program does and reads every text the main, Setup and About windows, the mail and inbox
// password dialogs and the Submissions window show: titles,
// labels, buttons, list entries, placeholders, tooltips and accessible names.
//
// English, or a language without a catalogue, must show exactly the texts of
// tests/data/ui/english-texts.txt. A translated language must show none of them (a few
// words are the same in every language, listed below), and every text must fit its
// widget at the window's font. TARVEL_REGENERATE_TEXTS=1 with LANGUAGE=en rewrites the
// English file after a window changes; review its diff.

#include "controls.h"

#include "document/formdocument.h"
#include "document/pagerules.h"
#include "model/inputrules.h"
#include "ui/aboutwindow.h"
#include "ui/inboxpassworddialog.h"
#include "ui/maildialog.h"
#include "ui/mainwindow.h"
#include "ui/picturebutton.h"
#include "ui/rightboxcheckbox.h"
#include "ui/setupwindow.h"
#include "ui/submissionswindow.h"
#include "ui/translations.h"
#include "ui/windowframe.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QMap>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;
using namespace tarvel;

namespace {

using Texts = QMap<QString, QString>; // "window/object property" -> text

const QString englishFile = QStringLiteral(TARVEL_TEST_DATA "/ui/english-texts.txt");

// Texts that are the same in a language as in English: names, addresses, and words the
// language has taken over.
const QStringList sameInEveryLanguage = {u"Tarvel"_s, u"WWW"_s, u"OK"_s, u"Freeware"_s,
                                         u"Arial"_s, u"Courier"_s, u"MS Serif"_s,
                                         u"Times New Roman"_s, u"Verdana"_s,
                                         // the page languages' tags, which are codes
                                         u"en"_s, u"cs"_s, u"de"_s, u"fr"_s, u"es"_s, u"pl"_s};
const QMap<QString, QStringList> sameInLanguage = {{u"de"_s, {u"Modern"_s}}};
// Texts without a word of English: addresses, and the title and key hints around names.
const QRegularExpression wordless(u"^(https://\\S+|WWW|Tarvel\\[\\*\\])( \\([^)]*\\))?$"_s);

// The name of an object: its object name, or its class and place among its siblings.
QString nameOf(const QObject *object)
{
    if (!object->objectName().isEmpty())
        return object->objectName();
    const QObject *parent = object->parent();
    const qsizetype place = parent ? parent->children().indexOf(object) : 0;
    return u"%1#%2"_s.arg(QLatin1StringView(object->metaObject()->className())).arg(place);
}

void put(Texts &texts, const QString &key, const QString &text)
{
    if (!text.isEmpty())
        texts.insert(key, text);
}

// Every text a window shows of its own, by the widget and property that shows it.
Texts textsOf(const QString &window, QWidget *top)
{
    Texts texts;
    put(texts, window + u" windowTitle"_s, top->windowTitle());
    QList<QWidget *> widgets = top->findChildren<QWidget *>();
    widgets.prepend(top);
    for (QWidget *widget : widgets) {
        // Qt's own parts of a widget (a line edit's clear button, a spin box's line edit)
        // are named by Qt; they are Qt's translations, not the window's.
        if (widget->objectName().startsWith(u"qt_"_s))
            continue;
        const QString key = window + u'/' + nameOf(widget) + u' ';
        put(texts, key + u"toolTip"_s, widget->toolTip());
        put(texts, key + u"accessibleName"_s, widget->accessibleName());
        put(texts, key + u"accessibleDescription"_s, widget->accessibleDescription());
        put(texts, key + u"statusTip"_s, widget->statusTip());
        put(texts, key + u"whatsThis"_s, widget->whatsThis());
        if (auto *label = qobject_cast<QLabel *>(widget))
            put(texts, key + u"text"_s, label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            put(texts, key + u"text"_s, button->text());
        else if (auto *box = qobject_cast<QGroupBox *>(widget))
            put(texts, key + u"title"_s, box->title());
        else if (auto *edit = qobject_cast<QLineEdit *>(widget))
            put(texts, key + u"placeholderText"_s, edit->placeholderText());
        if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                put(texts, key + u"item"_s + QString::number(i), combo->itemText(i));
        }
    }
    for (const QAction *action : top->findChildren<QAction *>()) {
        const QString key = window + u'/' + nameOf(action) + u' ';
        put(texts, key + u"text"_s, action->text());
        if (action->toolTip() != tarvel::test::shownText(action->text()))
            put(texts, key + u"toolTip"_s, action->toolTip());
    }
    return texts;
}

QString escaped(QString text)
{
    return text.replace(u'\\', u"\\\\"_s).replace(u'\n', u"\\n"_s);
}

QString unescaped(const QString &text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            ++i;
            plain += text[i] == u'n' ? u'\n' : text[i];
        } else {
            plain += text[i];
        }
    }
    return plain;
}

Texts readTexts(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    Texts texts;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab > 0)
            texts.insert(QString::fromUtf8(line.left(tab)),
                         unescaped(QString::fromUtf8(line.mid(tab + 1))));
    }
    return texts;
}

void writeTexts(const QString &path, const Texts &texts)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        file.write((it.key() + u'\t' + escaped(it.value()) + u'\n').toUtf8());
}

// The room a widget gives a text, and the room the text takes at the widget's font.
struct Measure
{
    QSize room;
    QSize needed;
    bool fits() const { return needed.width() <= room.width() && needed.height() <= room.height(); }
};

std::optional<Measure> measure(QWidget *widget, const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QFontMetrics metrics(widget->font());
    const QString plain = tarvel::test::shownText(text);
    const QSize line(metrics.horizontalAdvance(plain), metrics.height());
    const auto wrapped = [&](int width) {
        return metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, plain).size();
    };
    if (auto *check = qobject_cast<RightBoxCheckBox *>(widget)) {
        // Its text wraps to the left of its box (rightboxcheckbox.cpp).
        const int box = check->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check);
        const int width = check->width() - box - 3;
        return Measure{{width, check->height()}, wrapped(width)};
    }
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        if (label->textFormat() == Qt::RichText)
            return std::nullopt;
        const QSize room = label->contentsRect().size();
        return Measure{room, label->wordWrap() ? wrapped(room.width()) : line};
    }
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        const auto type =
            qobject_cast<QCheckBox *>(button) ? QStyle::CT_CheckBox : QStyle::CT_PushButton;
        QSize needed = button->style()->sizeFromContents(type, &option, line, button);
        needed.setHeight(std::min(needed.height(), button->height()));
        return Measure{button->size(), needed};
    }
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, combo);
        return Measure{{field.width(), combo->height()}, {line.width(), 0}};
    }
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        const QMargins margins = edit->textMargins();
        return Measure{{edit->width() - 8 - margins.left() - margins.right(), edit->height()},
                       {line.width(), 0}};
    }
    return std::nullopt;
}

// Whether the text shown under key fits its widget; a text that does not may take no more
// room than the English text there takes today.
QString overflowOf(QWidget *widget, const QString &key, const Texts &shown, const Texts &english)
{
    const std::optional<Measure> now = measure(widget, shown.value(key));
    if (!now || now->fits())
        return {};
    const std::optional<Measure> before = measure(widget, english.value(key));
    if (before && !before->fits() && now->needed.width() <= before->needed.width() &&
        now->needed.height() <= before->needed.height())
        return {};
    return u"\"%1\" needs %2x%3 px, has %4x%5"_s.arg(shown.value(key))
        .arg(now->needed.width()).arg(now->needed.height())
        .arg(now->room.width()).arg(now->room.height());
}

} // namespace

class TestWindowLanguage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Today's English texts, as the windows are measured against them; the checks below read
    // the file again, as a regeneration may just have written it.
    const Texts m_english = readTexts(englishFile);
    Texts m_texts;
    QStringList m_overflows; // "window/object property: what does not fit"
    QMap<QString, QString> m_pictures; // "window/object" -> the picture shown

    void read(const QString &window, QWidget *top)
    {
        // A window with a layout is measured as it opens: laid out at its own size.
        if (top->layout()) {
            top->layout()->activate();
            top->resize(top->sizeHint().expandedTo(top->minimumSize()));
            top->layout()->activate();
        }
        const Texts texts = textsOf(window, top);
        m_texts.insert(texts);
        for (const PictureButton *button : top->findChildren<PictureButton *>())
            m_pictures.insert(window + u'/' + nameOf(button), button->picture());
        for (QWidget *widget : top->findChildren<QWidget *>()) {
            const QString key = window + u'/' + nameOf(widget) + u' ';
            QStringList properties = {u"text"_s, u"placeholderText"_s};
            if (auto *combo = qobject_cast<QComboBox *>(widget)) {
                for (int i = 0; i < combo->count(); ++i)
                    properties.append(u"item"_s + QString::number(i));
            }
            // A label the window moves to follow a text (the about window's donation
            // address) stays inside the window.
            const auto *label = qobject_cast<QLabel *>(widget);
            if (label && !label->text().isEmpty() && !label->isHidden() &&
                label->parentWidget() == top && !top->rect().contains(label->geometry()))
                m_overflows.append(key + u"geometry: outside the window"_s);
            for (const QString &property : properties) {
                const QString overflow = overflowOf(widget, key + property, texts, m_english);
                if (!overflow.isEmpty())
                    m_overflows.append(key + property + u": "_s + overflow);
            }
        }
    }

    // CTest sets TARVEL_TRANSLATED to the catalogue the desktop's languages should install
    // ("cs" for LANGUAGE=cs_CZ); unset, the windows stay English.
    static QString translated() { return qEnvironmentVariable("TARVEL_TRANSLATED"); }
    static bool english() { return translated().isEmpty(); }

private slots:
    void initTestCase()
    {
        substituteMissingFaces();
        QVERIFY(m_home.isValid());
        const QString installed = installTranslations(*QCoreApplication::instance());
        QCOMPARE(installed, translated());
        const QString settings = m_home.filePath(u"tarvel.ini"_s);
        {
            MainWindow main(settings);
            read(u"main"_s, &main);
        }
        {
            FormDocument document;
            SetupWindow setup(document, settings);
            read(u"setup"_s, &setup);
        }
        {
            AboutWindow about;
            read(u"about"_s, &about);
        }
        // The Setup window's dialogs and the Submissions window.
        {
            MailDialog mail(PageSettings{}, {});
            read(u"mail"_s, &mail);
        }
        {
            InboxPasswordDialog inbox(false);
            read(u"inbox"_s, &inbox);
        }
        {
            SubmissionsWindow submissions;
            read(u"submissions"_s, &submissions);
        }
        if (qEnvironmentVariableIntValue("TARVEL_REGENERATE_TEXTS") == 1 &&
            qEnvironmentVariable("LANGUAGE") == u"en"_s)
            writeTexts(englishFile, m_texts);
    }

    // English and a language without a catalogue show today's texts, byte for byte.
    void englishIsAsItWas()
    {
        if (!english())
            QSKIP("a translated language");
        const Texts expected = readTexts(englishFile);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QVERIFY2(m_texts.contains(it.key()), qPrintable(u"no longer shown: "_s + it.key()));
            QCOMPARE(m_texts.value(it.key()), it.value());
        }
        for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
            QVERIFY2(expected.contains(it.key()), qPrintable(u"new text: "_s + it.key()));
    }

    // Czech and German show no English text of the windows' own.
    void translatedShowsNoEnglish()
    {
        if (english())
            QSKIP("English");
        const Texts englishTexts = readTexts(englishFile);
        QStringList english = englishTexts.values();
        english.removeDuplicates();
        QStringList left;
        for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
            if (english.contains(it.value()) && !sameInEveryLanguage.contains(it.value()) &&
                !sameInLanguage.value(translated()).contains(it.value()) &&
                !wordless.match(it.value()).hasMatch())
                left.append(it.key() + u": "_s + it.value());
        }
        QVERIFY2(left.isEmpty(), qPrintable(u"English left:\n"_s + left.join(u'\n')));
        // Every English text still has its place: nothing was dropped instead of translated.
        for (auto it = englishTexts.cbegin(); it != englishTexts.cend(); ++it)
            QVERIFY2(m_texts.contains(it.key()), qPrintable(u"not shown: "_s + it.key()));
    }

    // The messages the windows show from the core layers, and Qt's own standard buttons,
    // follow the windows' language.
    void messagesAndStandardButtons()
    {
        const QString missing = checkElement({}, u"NAME"_s, 0, 0, {});
        Form form;
        form.settings.pageStyle = modernPageStyle;
        form.settings.mailTo = u"not an address"_s;
        const QStringList rules = checkPageRules(form);
        QVERIFY(!rules.isEmpty());
        QMessageBox box(QMessageBox::Warning, {}, {}, QMessageBox::Save | QMessageBox::Cancel);
        const QString cancel = box.button(QMessageBox::Cancel)->text();
        if (english()) {
            QCOMPARE(missing, u"Name of form imput box is not complete !"_s);
            QVERIFY(rules.constFirst().startsWith(u"The mail recipient \"not an address\""_s));
            QCOMPARE(cancel, u"Cancel"_s);
        } else {
            QVERIFY(!missing.isEmpty() && !missing.contains(u"imput"_s));
            QVERIFY(rules.constFirst().contains(u"not an address"_s));
            QVERIFY(!rules.constFirst().startsWith(u"The mail recipient"_s));
            QVERIFY2(cancel != u"Cancel"_s, qPrintable(cancel));
        }
    }

    // The pictures' labels: English in English, the language's own where a translated
    // picture lies beside the English one (":/pictures/de/up.svg").
    void picturesFollowTheLanguage()
    {
        QVERIFY(!m_pictures.isEmpty());
        const QString language = translated();
        int translatedPictures = 0;
        for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it) {
            const QFileInfo shown(it.value());
            if (english()) {
                QCOMPARE(shown.path(), u":/pictures"_s);
                continue;
            }
            const QString own = u":/pictures/"_s + language + u'/' + shown.fileName();
            if (QFileInfo::exists(own)) {
                QCOMPARE(it.value(), own);
                ++translatedPictures;
            }
        }
        // Every labelled button but the OK and WWW ones has a picture of its own language.
        if (!english())
            QCOMPARE(translatedPictures, m_pictures.size() - 3);
    }

    // Every text fits its widget at the widget's font, in every language.
    void textsFitTheirWidgets()
    {
        QVERIFY2(m_overflows.isEmpty(), qPrintable(u"too long:\n"_s + m_overflows.join(u'\n')));
    }
};

QTEST_MAIN(TestWindowLanguage)
#include "tst_windowlanguage.moc"
