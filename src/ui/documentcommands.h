#pragma once

#include "document/formdocument.h"

#include <QCoreApplication>
#include <QUndoCommand>

namespace tarvel {

// The steps of the main window's undo stack. QUndoStack lives in Qt Gui, which the document
// layer does not link, so the steps sit here, each over the document's own operations,
// which announce the rows they touch as an edit by the author does.
class DocumentCommand : public QUndoCommand
{
    Q_DECLARE_TR_FUNCTIONS(DocumentCommand)

public:
    // What the element list shows after the step is done or undone: a line selected and
    // loaded into the inputs, no line (the inputs emptied), or the list left as it is.
    static constexpr qsizetype noLine = -1;
    static constexpr qsizetype keepList = -2;

    qsizetype lineAfterRedo() const { return m_lineAfterRedo; }
    qsizetype lineAfterUndo() const { return m_lineAfterUndo; }

protected:
    DocumentCommand(FormDocument &document, const QString &text);
    // "«caption»", as the steps name an element.
    static QString quoted(const FormElement &element);

    FormDocument &m_document;
    qsizetype m_lineAfterRedo = noLine;
    qsizetype m_lineAfterUndo = noLine;
};

class AddElementCommand final : public DocumentCommand
{
public:
    AddElementCommand(FormDocument &document, const FormElement &element);
    void redo() override;
    void undo() override;

private:
    FormElement m_element;
};

class ReplaceElementCommand final : public DocumentCommand
{
public:
    ReplaceElementCommand(FormDocument &document, qsizetype position, const FormElement &element);
    void redo() override;
    void undo() override;

private:
    qsizetype m_position;
    FormElement m_before;
    FormElement m_after;
};

class RemoveElementCommand final : public DocumentCommand
{
public:
    RemoveElementCommand(FormDocument &document, qsizetype position);
    void redo() override;
    void undo() override;

private:
    qsizetype m_position;
    FormElement m_element;
};

// Up or Down: an exchange with the neighbour, wrapping at the ends.
class StepElementCommand final : public DocumentCommand
{
public:
    enum class Direction
    {
        Up,
        Down
    };
    StepElementCommand(FormDocument &document, qsizetype position, Direction direction);
    void redo() override;
    void undo() override;

private:
    qsizetype m_position;
    Direction m_direction;
};

// A move by dragging: the element ends at position to, the others keep their order.
class MoveElementCommand final : public DocumentCommand
{
public:
    MoveElementCommand(FormDocument &document, qsizetype from, qsizetype to);
    void redo() override;
    void undo() override;

private:
    qsizetype m_from;
    qsizetype m_to;
};

// A change of the form name. The changes of one edit (until the input is left or Enter is
// pressed: one session) merge into one step.
class FormNameCommand final : public DocumentCommand
{
public:
    FormNameCommand(FormDocument &document, const QString &after, int session);
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand *other) override;
    void redo() override;
    void undo() override;

private:
    QString m_before;
    QString m_after;
    int m_session;
};

// A change of the live page settings, recorded after the Setup window made it (the first
// redo does nothing). The changes of one visit of the Setup window (one session) merge.
class SettingsCommand final : public DocumentCommand
{
public:
    SettingsCommand(FormDocument &document, const PageSettings &before, int session);
    int id() const override { return 2; }
    bool mergeWith(const QUndoCommand *other) override;
    void redo() override;
    void undo() override;

private:
    PageSettings m_before;
    PageSettings m_after;
    int m_session;
    bool m_done = true;
};

} // namespace tarvel
