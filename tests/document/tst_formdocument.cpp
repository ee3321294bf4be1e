#include "document/formdocument.h"

#include "elements.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarvel;
using tarvel::test::makeElement;

namespace {

FormElement captioned(const QString &caption)
{
    return makeElement(caption.toUpper(), caption, 0, 0);
}

QString captionsOf(const FormDocument &document)
{
    QString captions;
    for (const FormElement &element : document.elements())
        captions += element.caption;
    return captions;
}

} // namespace

class TestFormDocument : public QObject
{
    Q_OBJECT

private slots:
    // Each command changes the list as it says, announces the rows it touched and marks
    // the document modified.
    void commandsAnnounceTheirRows()
    {
        FormDocument document;
        QSignalSpy inserted(&document, &FormDocument::elementInserted);
        QSignalSpy replaced(&document, &FormDocument::elementReplaced);
        QSignalSpy removed(&document, &FormDocument::elementRemoved);
        QSignalSpy exchanged(&document, &FormDocument::elementsExchanged);
        QSignalSpy modified(&document, &FormDocument::modifiedChanged);

        for (const QString &caption : {u"a"_s, u"b"_s, u"c"_s})
            document.appendElement(captioned(caption));
        QCOMPARE(captionsOf(document), u"abc"_s);
        QCOMPARE(inserted.size(), 3);
        QCOMPARE(inserted.at(2).at(0).value<qsizetype>(), 2);
        QVERIFY(document.isModified());
        QCOMPARE(modified.size(), 1); // announced once, when it became true

        document.replaceElement(1, captioned(u"x"_s));
        QCOMPARE(captionsOf(document), u"axc"_s);
        QCOMPARE(replaced.takeFirst().at(0).value<qsizetype>(), 1);

        QCOMPARE(document.moveElementUp(0), 2); // wraps by exchange with the last
        QCOMPARE(captionsOf(document), u"cxa"_s);
        QCOMPARE(exchanged.takeFirst(), (QVariantList{qsizetype(0), qsizetype(2)}));
        QCOMPARE(document.moveElementDown(0), 1);
        QCOMPARE(captionsOf(document), u"xca"_s);

        document.removeElement(2);
        QCOMPARE(captionsOf(document), u"xc"_s);
        QCOMPARE(removed.takeFirst().at(0).value<qsizetype>(), 2);
    }

    // Insert, exchange and a move by dragging, which undo and redo are made of: each
    // announces rows a view can follow.
    void insertExchangeAndMove()
    {
        FormDocument document;
        document.reset({u"F"_s, {captioned(u"a"_s), captioned(u"b"_s), captioned(u"c"_s)}, {}});
        QSignalSpy inserted(&document, &FormDocument::elementInserted);
        QSignalSpy removed(&document, &FormDocument::elementRemoved);

        document.insertElement(1, captioned(u"x"_s));
        QCOMPARE(captionsOf(document), u"axbc"_s);
        QCOMPARE(inserted.takeFirst().at(0).value<qsizetype>(), 1);
        document.insertElement(4, captioned(u"y"_s)); // at the end
        QCOMPARE(captionsOf(document), u"axbcy"_s);
        inserted.clear();

        QCOMPARE(document.moveElementUp(0), 4); // the first wraps to the last
        QCOMPARE(captionsOf(document), u"yxbca"_s);

        document.moveElement(0, 3); // down: the others close up
        QCOMPARE(captionsOf(document), u"xbcya"_s);
        QCOMPARE(removed.takeFirst().at(0).value<qsizetype>(), 0);
        QCOMPARE(inserted.takeFirst().at(0).value<qsizetype>(), 3);
        document.moveElement(4, 0); // up
        QCOMPARE(captionsOf(document), u"axbcy"_s);
        document.moveElement(2, 2); // onto itself: nothing is announced
        QVERIFY(inserted.size() == 1 && removed.size() == 1);
        QVERIFY(document.isModified());
    }

    // Moving the only element exchanges it with itself: nothing changes or is announced.
    void movingTheOnlyElementChangesNothing()
    {
        FormDocument document;
        document.reset({u"F"_s, {captioned(u"a"_s)}, {}});
        QSignalSpy exchanged(&document, &FormDocument::elementsExchanged);
        QCOMPARE(document.moveElementUp(0), 0);
        QCOMPARE(document.moveElementDown(0), 0);
        QVERIFY(exchanged.isEmpty());
        QVERIFY(!document.isModified());
    }

    // Setting what is already there is no change.
    void equalValuesAreNoChange()
    {
        FormDocument document;
        QSignalSpy name(&document, &FormDocument::formNameChanged);
        QSignalSpy settings(&document, &FormDocument::settingsChanged);
        document.setFormName({});
        document.setSettings(PageSettings{});
        QVERIFY(name.isEmpty());
        QVERIFY(settings.isEmpty());
        QVERIFY(!document.isModified());

        PageSettings other;
        other.fontSize = 14;
        document.setSettings(other);
        QCOMPARE(settings.size(), 1);
        QVERIFY(document.isModified());
    }

    // Reset replaces the whole form, takes the file it came from and is unmodified; it
    // announces the name and settings only where they differ.
    void resetReplacesTheForm()
    {
        FormDocument document;
        document.setFormName(u"Old"_s);
        document.appendElement(captioned(u"a"_s));
        QSignalSpy reset(&document, &FormDocument::formReset);
        QSignalSpy name(&document, &FormDocument::formNameChanged);
        QSignalSpy settings(&document, &FormDocument::settingsChanged);
        QSignalSpy path(&document, &FormDocument::filePathChanged);

        const Form opened{u"New"_s, {captioned(u"b"_s), captioned(u"c"_s)}, {}};
        document.reset(opened, u"/forms/new.json"_s);
        QCOMPARE(document.form(), opened);
        QCOMPARE(document.filePath(), u"/forms/new.json"_s);
        QVERIFY(!document.isModified());
        QCOMPARE(reset.size(), 1);
        QCOMPARE(name.size(), 1);
        QVERIFY(settings.isEmpty());
        QCOMPARE(path.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestFormDocument)
#include "tst_formdocument.moc"
