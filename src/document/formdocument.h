#pragma once

#include "form.h"

#include <QObject>
#include <QString>

namespace tarvel {

// The form the author is working on, with the file it was opened from or saved to and
// whether it changed since. The windows show it and change it only through these
// commands; each change is announced, by row where it touches the element list, so that a
// view updates only what changed.
class FormDocument : public QObject
{
    Q_OBJECT

public:
    explicit FormDocument(QObject *parent = nullptr);

    const Form &form() const { return m_form; }
    const QString &formName() const { return m_form.formName; }
    const ElementList &elements() const { return m_form.elements; }
    const PageSettings &settings() const { return m_form.settings; }

    void setFormName(const QString &name);
    void setSettings(const PageSettings &settings);

    void appendElement(const FormElement &element);
    // 0 <= position <= element count.
    void insertElement(qsizetype position, const FormElement &element);
    // Positions must be valid (0 <= position < element count).
    void replaceElement(qsizetype position, const FormElement &element);
    void removeElement(qsizetype position);
    // Exchange with the neighbour, wrapping around at the ends. Return the new position.
    qsizetype moveElementUp(qsizetype position);
    qsizetype moveElementDown(qsizetype position);
    // Takes the element out and puts it back so that it ends at position to (both
    // positions valid), the others keeping their order: a move by dragging.
    void moveElement(qsizetype from, qsizetype to);

    // Replaces the whole form, as opening a file or New does: afterwards the document is
    // unmodified and belongs to filePath (empty: no file).
    void reset(const Form &form, const QString &filePath = QString());

    // The form file the document was opened from or last saved to; empty when none.
    const QString &filePath() const { return m_filePath; }
    void setFilePath(const QString &path);
    bool isModified() const { return m_modified; }
    void setModified(bool modified);

signals:
    void formNameChanged(const QString &name);
    void settingsChanged(const PageSettings &settings);
    void elementInserted(qsizetype position);
    void elementReplaced(qsizetype position);
    // Announced before and after the element leaves the list.
    void elementAboutToBeRemoved(qsizetype position);
    void elementRemoved(qsizetype position);
    // Two elements traded places; both positions hold other elements now.
    void elementsExchanged(qsizetype first, qsizetype second);
    // Everything may have changed (reset): announced before and after.
    void formAboutToBeReset();
    void formReset();
    void filePathChanged(const QString &path);
    void modifiedChanged(bool modified);

private:
    void exchange(qsizetype position, qsizetype target);

    Form m_form;
    QString m_filePath;
    bool m_modified = false;
};

} // namespace tarvel
