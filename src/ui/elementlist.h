#pragma once

#include "document/formdocument.h"

#include <QAbstractListModel>
#include <QFont>
#include <QStyledItemDelegate>

namespace tarvel {

// The main window's element list: one line per element of the form document, its text
// made by listLine. It follows the document's changes row by row and is never rebuilt,
// except when the whole form is replaced.
class ElementListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ElementListModel(const FormDocument &document, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // The line (DisplayRole) and, as a tooltip, the whole line, however long its caption.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // A line is dragged to another place in the same list; it is dropped between lines,
    // never onto one. The model changes nothing itself: it asks for the move.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

signals:
    // The element at from is to end at position to (both valid, different).
    void moveRequested(qsizetype from, qsizetype to);

private:
    // The dragged line's position, when the drag comes from this list; else -1.
    qsizetype draggedLine(const QMimeData *data) const;
    // Where a drop at row (before that line; -1: after the last) puts the dragged line.
    qsizetype dropTarget(qsizetype from, int row, const QModelIndex &parent) const;

    const FormDocument &m_document;
};

// Draws the list lines in two columns at the list box's tab stops: the caption, elided so
// that it ends before the first tab stop, and the codes after the tab at that stop. Every
// line has the same size.
class ElementLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // The first tab stop and the average character width of a font, in pixels.
    struct Columns
    {
        qreal firstTabStop = 0;
        qreal averageCharWidth = 0;
        qreal widestCodes = 0; // "W - W"
    };
    const Columns &columnsFor(const QFont &font) const;
    // Where the codes start on a line of the view: at the first tab stop, or further left
    // where the codes would not fit the view after it.
    qreal codesStart(const QStyleOptionViewItem &item) const;

    mutable QFont m_measuredFont;
    mutable Columns m_columns;
    mutable bool m_measured = false;
};

} // namespace tarvel
