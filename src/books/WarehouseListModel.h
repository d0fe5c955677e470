#pragma once

#include <array>

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include "foundation/CurrencyFunctions.h"

namespace Durvan
{
class Warehouse;

// The rows of the warehouse window's list: one per shown item, found through its position in
// the warehouse. The order count column follows the counts as they change.
class WarehouseListModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WarehouseListModel)

public:
    enum Column
    {
        ItemId, // the item's position in the warehouse
        OrderCount,
        Stock, // empty for unlimited goods
        SalePrice,
        Goods, // first description
        Code,
        FilterField,   // on the search tab: the field searched in
        ComparedPrice, // on the search tab: the price the condition compares
        ColumnCount
    };

    explicit WarehouseListModel(const Warehouse &warehouse, QObject *parent = nullptr);
    // The decimals of the invoice the goods go to, which the counts and prices show with.
    void setMoneyDecimals(int decimals) { m_moneyDecimals = decimals; }

    void setRows(QList<int> positions);
    const QList<int> &rows() const { return m_rows; }
    // The item position a row shows; -1 outside the list.
    int itemAt(int row) const;
    int rowOf(int item) const;
    // -1 leaves the column empty.
    void setFilterField(int field);
    void setComparedPriceField(int field);
    void setCaption(int column, const QString &caption);
    QString caption(int column) const;
    // Repaints the rows of these items (or every row).
    void refreshItem(int item);
    void refreshAll();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const Warehouse &m_warehouse;
    QList<int> m_rows;
    int m_filterField = -1;
    int m_comparedPriceField = -1;
    int m_moneyDecimals = DEFAULT_MONEY_DECIMALS;
    std::array<QString, ColumnCount> m_captions;
};

// A number as the list shows it: at most two decimals (fewer when the invoice's decimals are),
// thousands separators.
QString ListNumberText(double value, int decimals);
} // namespace Durvan
