/*
 * Shows a chosen subset of the warehouse's items as table rows, each row holding a position into
 * the Warehouse it reads through a reference. The model stores only positions, captions and
 * display settings, and it reads item data on every data() call. After the warehouse changes, the
 * owner calls setRows, refreshItem or refreshAll so the views repaint. Every position in m_rows
 * must stay a valid index of the warehouse's items.
 */
#include "books/WarehouseListModel.h"

#include "books/Warehouse.h"
#include "foundation/CurrencyFunctions.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
// The value is first rounded to the invoice's decimals as money text, read back as a number, then
// shown with the two-decimal mask. So 3 invoice decimals still show at most two, and 0 decimals
// show none.
QString ListNumberText(double value, int decimals)
{
    return FormatNumberMask(2, StrToFloatLoose(FloatToMoneyText(value, decimals), 0));
}

WarehouseListModel::WarehouseListModel(const Warehouse &warehouse, QObject *parent)
    : QAbstractTableModel(parent), m_warehouse(warehouse)
{
    // Only the ID column has a caption at first; the others stay empty until setCaption.
    m_captions[ItemId] = u"ID"_s;
}

void WarehouseListModel::setRows(QList<int> positions)
{
    // A full reset, because the new positions need share nothing with the old rows.
    beginResetModel();
    m_rows = std::move(positions);
    endResetModel();
}

int WarehouseListModel::itemAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : -1;
}

int WarehouseListModel::rowOf(int item) const
{
    // A linear search; -1 when the item is not shown.
    return static_cast<int>(m_rows.indexOf(item));
}

void WarehouseListModel::setFilterField(int field)
{
    m_filterField = field;
    // With no rows, index(rowCount() - 1, ...) would be invalid, so nothing is emitted.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, FilterField), index(rowCount() - 1, FilterField));
}

void WarehouseListModel::setComparedPriceField(int field)
{
    m_comparedPriceField = field;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, ComparedPrice), index(rowCount() - 1, ComparedPrice));
}

void WarehouseListModel::setCaption(int column, const QString &caption)
{
    // `column` must lie in 0..ColumnCount-1, since std::array::at throws otherwise.
    m_captions.at(static_cast<std::size_t>(column)) = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString WarehouseListModel::caption(int column) const
{
    return m_captions.at(static_cast<std::size_t>(column));
}

void WarehouseListModel::refreshItem(int item)
{
    const int row = rowOf(item);
    // An item that is not shown needs no repaint.
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void WarehouseListModel::refreshAll()
{
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int WarehouseListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int WarehouseListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WarehouseListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // Columns OrderCount to SalePrice (1 to 3) are centred. This role is answered before the
    // display-only check below.
    if (role == Qt::TextAlignmentRole && index.column() >= OrderCount && index.column() <= SalePrice)
        return QVariant::fromValue(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    const int position = m_rows.at(index.row());
    const TDataMem &item = m_warehouse.items().at(position);
    switch (index.column())
    {
    case ItemId:
        // The warehouse position, not the row number, so an item keeps its ID when the list is
        // filtered or reordered.
        return QString::number(position);
    case OrderCount:
        // Plain money text, without ListNumberText's mask and separators.
        return FloatToMoneyText(item.Count, m_moneyDecimals);
    case Stock:
        return item.Unlimited ? QString() : ListNumberText(item.CountEx, m_moneyDecimals);
    case SalePrice:
        return ListNumberText(item.Fe.toDouble(), m_moneyDecimals);
    case Goods:
        return item.Sharh1;
    case Code:
        return item.Code;
    case FilterField:
        // -1 means no field is chosen, and the cell is empty.
        return m_filterField >= 0 ? item.GetByIndex(m_filterField) : QString();
    case ComparedPrice:
        return m_comparedPriceField >= 0 ? item.GetByIndex(m_comparedPriceField) : QString();
    default:
        return {};
    }
}

QVariant WarehouseListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Everything else gets the base class's default header.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_captions.at(static_cast<std::size_t>(section));
}
} // namespace Durvan
