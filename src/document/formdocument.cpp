/*
 * Keeps one form in memory and tells listeners about each edit. An edit changes the form, emits
 * its own signal and then sets the modified flag, so a slot sees the new content but may still see
 * the old flag. The setters return early on an equal value and emit nothing. Replacing the whole
 * form ends with the flag cleared instead.
 */
#include "formdocument.h"

namespace tarvel {

FormDocument::FormDocument(QObject *parent) : QObject(parent) {}

void FormDocument::setFormName(const QString &name)
{
    if (name == m_form.formName)
        return;
    m_form.formName = name;
    emit formNameChanged(name);
    setModified(true);
}

void FormDocument::setSettings(const PageSettings &settings)
{
    if (settings == m_form.settings)
        return;
    m_form.settings = settings;
    emit settingsChanged(settings);
    setModified(true);
}

void FormDocument::appendElement(const FormElement &element)
{
    insertElement(m_form.elements.size(), element);
}

void FormDocument::insertElement(qsizetype position, const FormElement &element)
{
    Q_ASSERT(position >= 0 && position <= m_form.elements.size());
    m_form.elements.insert(position, element);
    emit elementInserted(position);
    setModified(true);
}

// Unlike the setters, this announces and marks a change even when the new element equals the old
// one.
void FormDocument::replaceElement(qsizetype position, const FormElement &element)
{
    Q_ASSERT(position >= 0 && position < m_form.elements.size());
    m_form.elements[position] = element;
    emit elementReplaced(position);
    setModified(true);
}

void FormDocument::removeElement(qsizetype position)
{
    Q_ASSERT(position >= 0 && position < m_form.elements.size());
    // Slots can still read the element here; once it is removed, the position holds its successor
    // or lies past the end.
    emit elementAboutToBeRemoved(position);
    m_form.elements.removeAt(position);
    emit elementRemoved(position);
    setModified(true);
}

qsizetype FormDocument::moveElementUp(qsizetype position)
{
    const qsizetype target = moveUp(m_form.elements, position);
    exchange(position, target);
    return target;
}

qsizetype FormDocument::moveElementDown(qsizetype position)
{
    const qsizetype target = moveDown(m_form.elements, position);
    exchange(position, target);
    return target;
}

void FormDocument::moveElement(qsizetype from, qsizetype to)
{
    Q_ASSERT(from >= 0 && from < m_form.elements.size());
    Q_ASSERT(to >= 0 && to < m_form.elements.size());
    if (from == to)
        return;
    // A removal and an insertion, announced as such, which every view follows.
    const FormElement element = m_form.elements.at(from);
    // The copy must be taken before this removal. The target needs no adjusting: moving 0 to 2 in
    // A B C D gives B C D, then B C A D.
    removeElement(from);
    insertElement(to, element);
}

// Only announces the exchange; the callers have already reordered the list.
void FormDocument::exchange(qsizetype position, qsizetype target)
{
    // A list of one exchanges its element with itself: nothing changed.
    if (position == target)
        return;
    emit elementsExchanged(position, target);
    setModified(true);
}

void FormDocument::reset(const Form &form, const QString &filePath)
{
    // Both comparisons must precede the assignment, which overwrites the old values.
    const bool nameChanged = form.formName != m_form.formName;
    const bool settingsDiffer = form.settings != m_form.settings;
    emit formAboutToBeReset();
    m_form = form;
    emit formReset();
    if (nameChanged)
        emit formNameChanged(m_form.formName);
    if (settingsDiffer)
        emit settingsChanged(m_form.settings);
    setFilePath(filePath);
    // Comes last, so it also clears a flag set by a slot during the signals above.
    setModified(false);
}

void FormDocument::setFilePath(const QString &path)
{
    if (path == m_filePath)
        return;
    m_filePath = path;
    emit filePathChanged(path);
}

// Emits only on a transition, so a run of edits after a save announces it once.
void FormDocument::setModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

} // namespace tarvel
