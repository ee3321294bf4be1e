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

private:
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
    };
    const Columns &columnsFor(const QFont &font) const;

    mutable QFont m_measuredFont;
    mutable Columns m_columns;
    mutable bool m_measured = false;
};

} // namespace tarvel
