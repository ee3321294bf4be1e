#include "documentcommands.h"

#include <utility>

namespace tarvel {

DocumentCommand::DocumentCommand(FormDocument &document, const QString &text) : m_document(document)
{
    setText(text);
}

QString DocumentCommand::quoted(const FormElement &element)
{
    return tr("\u00ab%1\u00bb").arg(element.caption);
}

AddElementCommand::AddElementCommand(FormDocument &document, const FormElement &element)
    : DocumentCommand(document, tr("Add %1").arg(quoted(element))), m_element(element)
{
}

void AddElementCommand::redo()
{
    m_document.appendElement(m_element);
}

void AddElementCommand::undo()
{
    m_document.removeElement(m_document.elements().size() - 1);
}

ReplaceElementCommand::ReplaceElementCommand(FormDocument &document, qsizetype position,
                                             const FormElement &element)
    : DocumentCommand(document, tr("Update %1").arg(quoted(document.elements().at(position)))),
      m_position(position), m_before(document.elements().at(position)), m_after(element)
{
    m_lineAfterUndo = position;
}

void ReplaceElementCommand::redo()
{
    m_document.replaceElement(m_position, m_after);
}

void ReplaceElementCommand::undo()
{
    m_document.replaceElement(m_position, m_before);
}

RemoveElementCommand::RemoveElementCommand(FormDocument &document, qsizetype position)
    : DocumentCommand(document, tr("Delete %1").arg(quoted(document.elements().at(position)))),
      m_position(position), m_element(document.elements().at(position))
{
    m_lineAfterUndo = position;
}

void RemoveElementCommand::redo()
{
    m_document.removeElement(m_position);
}

void RemoveElementCommand::undo()
{
    m_document.insertElement(m_position, m_element);
}

StepElementCommand::StepElementCommand(FormDocument &document, qsizetype position,
                                       Direction direction)
    : DocumentCommand(document, (direction == Direction::Up ? tr("Move Up %1") : tr("Move Down %1"))
                                    .arg(quoted(document.elements().at(position)))),
      m_position(position), m_direction(direction)
{
    m_lineAfterUndo = position;
}

void StepElementCommand::redo()
{
    m_lineAfterRedo = m_direction == Direction::Up ? m_document.moveElementUp(m_position)
                                                   : m_document.moveElementDown(m_position);
}

void StepElementCommand::undo()
{
    // An exchange with the neighbour, wrapping at the ends, is undone by the opposite one.
    if (m_direction == Direction::Up)
        m_document.moveElementDown(m_lineAfterRedo);
    else
        m_document.moveElementUp(m_lineAfterRedo);
}

MoveElementCommand::MoveElementCommand(FormDocument &document, qsizetype from, qsizetype to)
    : DocumentCommand(document, tr("Move %1").arg(quoted(document.elements().at(from)))),
      m_from(from), m_to(to)
{
    m_lineAfterRedo = to;
    m_lineAfterUndo = from;
}

void MoveElementCommand::redo()
{
    m_document.moveElement(m_from, m_to);
}

void MoveElementCommand::undo()
{
    m_document.moveElement(m_to, m_from);
}

FormNameCommand::FormNameCommand(FormDocument &document, const QString &after, int session)
    : DocumentCommand(document, tr("Form name")), m_before(document.formName()), m_after(after),
      m_session(session)
{
    m_lineAfterRedo = keepList;
    m_lineAfterUndo = keepList;
}

bool FormNameCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const FormNameCommand *>(other);
    if (next->m_session != m_session)
        return false;
    m_after = next->m_after;
    // Typed and taken back again: no step at all.
    setObsolete(m_after == m_before);
    return true;
}

void FormNameCommand::redo()
{
    m_document.setFormName(m_after);
}

void FormNameCommand::undo()
{
    m_document.setFormName(m_before);
}

SettingsCommand::SettingsCommand(FormDocument &document, const PageSettings &before, int session)
    : DocumentCommand(document, tr("Page settings")), m_before(before),
      m_after(document.settings()), m_session(session)
{
    m_lineAfterRedo = keepList;
    m_lineAfterUndo = keepList;
}

bool SettingsCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const SettingsCommand *>(other);
    if (next->m_session != m_session)
        return false;
    m_after = next->m_after;
    setObsolete(m_after == m_before);
    return true;
}

void SettingsCommand::redo()
{
    // Pushed once the change is made: only a redo after an undo sets it again.
    if (std::exchange(m_done, false))
        return;
    m_document.setSettings(m_after);
}

void SettingsCommand::undo()
{
    m_document.setSettings(m_before);
}

} // namespace tarvel
