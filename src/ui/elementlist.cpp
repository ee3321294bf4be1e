#include "elementlist.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QMimeData>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarvel {

ElementListModel::ElementListModel(const FormDocument &document, QObject *parent)
    : QAbstractListModel(parent), m_document(document)
{
    // The document announces a change after making it; a line that appears or changes is
    // only read afterwards, so the rows are inserted and changed after the fact. Removing
    // and replacing everything is announced before, as a view expects.
    connect(&document, &FormDocument::elementInserted, this, [this](qsizetype position) {
        beginInsertRows({}, int(position), int(position));
        endInsertRows();
    });
    connect(&document, &FormDocument::elementReplaced, this, [this](qsizetype position) {
        const QModelIndex changed = index(int(position));
        emit dataChanged(changed, changed);
    });
    connect(&document, &FormDocument::elementAboutToBeRemoved, this,
            [this](qsizetype position) { beginRemoveRows({}, int(position), int(position)); });
    connect(&document, &FormDocument::elementRemoved, this, [this] { endRemoveRows(); });
    connect(&document, &FormDocument::elementsExchanged, this,
            [this](qsizetype first, qsizetype second) {
                emit dataChanged(index(int(first)), index(int(first)));
                emit dataChanged(index(int(second)), index(int(second)));
            });
    connect(&document, &FormDocument::formAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&document, &FormDocument::formReset, this, [this] { endResetModel(); });
}

int ElementListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_document.elements().size());
}

QVariant ElementListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_document.elements().size())
        return {};
    const FormElement &element = m_document.elements().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return listLine(element);
    case Qt::ToolTipRole: {
        // Plain text, whatever the caption holds; the tab as a gap before the codes.
        QString line = listLine(element);
        line.replace(u'\t', u"    "_s);
        return Qt::convertFromPlainText(line, Qt::WhiteSpacePre);
    }
    default:
        return {};
    }
}

namespace {

// A dragged line names its list and its position, so that it drops only where it came from.
constexpr QLatin1StringView lineMimeType("application/x-tarvel-element-line");

QByteArray listToken(const void *model)
{
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(quintptr(model), 16);
}

} // namespace

Qt::ItemFlags ElementListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled; // between the lines
    return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
}

Qt::DropActions ElementListModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

QStringList ElementListModel::mimeTypes() const
{
    return {lineMimeType};
}

QMimeData *ElementListModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.size() != 1 || !indexes.constFirst().isValid())
        return nullptr;
    auto *data = new QMimeData;
    data->setData(lineMimeType,
                  listToken(this) + ' ' + QByteArray::number(indexes.constFirst().row()));
    return data;
}

qsizetype ElementListModel::draggedLine(const QMimeData *data) const
{
    if (!data || !data->hasFormat(lineMimeType))
        return -1;
    const QList<QByteArray> parts = data->data(lineMimeType).split(' ');
    if (parts.size() != 2 || parts.at(0) != listToken(this))
        return -1;
    bool isNumber = false;
    const qsizetype line = parts.at(1).toLongLong(&isNumber);
    return isNumber && line >= 0 && line < m_document.elements().size() ? line : -1;
}

qsizetype ElementListModel::dropTarget(qsizetype from, int row, const QModelIndex &parent) const
{
    const qsizetype count = m_document.elements().size();
    qsizetype before = parent.isValid() ? parent.row() : row;
    if (before < 0 || before > count)
        before = count;
    // Taking the line out first closes the gap it leaves.
    return before > from ? before - 1 : before;
}

bool ElementListModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int, int,
                                       const QModelIndex &) const
{
    return action == Qt::MoveAction && draggedLine(data) >= 0;
}

bool ElementListModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                    const QModelIndex &parent)
{
    const qsizetype from = draggedLine(data);
    if (action != Qt::MoveAction || from < 0)
        return false;
    const qsizetype to = dropTarget(from, row, parent);
    if (to != from)
        emit moveRequested(from, to);
    // Refused all the same, so that the view removes no line: the document moved it.
    return false;
}

namespace {

// The list box's first tab stop, in dialog units. A horizontal dialog unit is a quarter of
// the font's average character width, measured over the 52 Latin letters.
constexpr int firstTabStopUnits = 110;

} // namespace

const ElementLineDelegate::Columns &ElementLineDelegate::columnsFor(const QFont &font) const
{
    if (!m_measured || font != m_measuredFont) {
        const QString letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"_s;
        const int width = qRound(QFontMetricsF(font).horizontalAdvance(letters));
        const int averageCharWidth = (width / 26 + 1) / 2;
        m_columns = {firstTabStopUnits * averageCharWidth / 4.0, qreal(averageCharWidth),
                     QFontMetricsF(font).horizontalAdvance(u"W - W"_s)};
        m_measuredFont = font;
        m_measured = true;
    }
    return m_columns;
}

qreal ElementLineDelegate::codesStart(const QStyleOptionViewItem &item) const
{
    const Columns &columns = columnsFor(item.font);
    const auto *view = qobject_cast<const QAbstractItemView *>(item.widget);
    if (!view)
        return columns.firstTabStop;
    const QStyle *style = view->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const qreal room = view->viewport()->width() - 2 * margin - columns.widestCodes;
    return std::max(qreal(0), std::min(columns.firstTabStop, room));
}

void ElementLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();
    const QWidget *view = item.widget;
    QStyle *style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);

    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QRectF textRect = item.rect.adjusted(margin, 0, -margin, 0);
    const Columns &columns = columnsFor(item.font);
    const qreal codesAt = codesStart(item);
    const qsizetype tab = text.indexOf(u'\t');
    const QString head = tab < 0 ? text : text.first(tab);
    const QString codes = tab < 0 ? QString() : text.sliced(tab + 1);
    // The caption keeps a character's width free before the codes.
    const QString elided = QFontMetricsF(item.font).elidedText(head, Qt::ElideRight,
                                                               codesAt - columns.averageCharWidth);

    const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (item.state & QStyle::State_Active) ? QPalette::Normal
                                                                             : QPalette::Inactive;
    const QPalette::ColorRole role =
        (item.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    painter->save();
    painter->setFont(item.font);
    painter->setPen(item.palette.color(group, role));
    painter->setClipRect(textRect);
    constexpr int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->drawText(textRect, flags, elided);
    painter->drawText(textRect.adjusted(codesAt, 0, 0, 0), flags, codes);
    painter->restore();
}

QSize ElementLineDelegate::sizeHint(const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    // The caption's column and the codes: a longer caption is elided, so no line needs more.
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget *view = item.widget;
    QStyle *style = view ? view->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const qsizetype tab = item.text.indexOf(u'\t');
    const QString codes = tab < 0 ? QString() : item.text.sliced(tab + 1);
    const qreal width = codesStart(item) + QFontMetricsF(item.font).horizontalAdvance(codes);
    const int height = QStyledItemDelegate::sizeHint(option, index).height();
    return {qCeil(width) + 2 * margin, height};
}

} // namespace tarvel
