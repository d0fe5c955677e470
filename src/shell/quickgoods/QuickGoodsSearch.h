#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class IWarehouse;

// The goods of the warehouse offered while the user types in a grid cell.
struct QuickGoodsMatch
{
    int itemIndex = -1;
    // The cells of columns 1 to the table's last, from the goods fields the columns show.
    QStringList cells;

    bool operator==(const QuickGoodsMatch &) const = default;
};

namespace Durvan
{
// Typing in the count, fee, discount or tax column never offers goods.
bool OffersQuickGoods(const QString &columnName);
// The goods whose field shown in column `col` contains `text` (ignoring case), in warehouse
// order. refrenceMap gives per column the goods field it shows (negative: none); columns whose
// field is a count, a minimum count, the tax or the spare number offer nothing.
QList<QuickGoodsMatch> SearchQuickGoods(IWarehouse &warehouse, const QList<qint8> &refrenceMap, int columnCount,
                                        int col, const QString &text);

// Where the drop-down goes: below the edited cell or above it, never past the window.
struct QuickGoodsPlace
{
    int top = 0;
    int height = 0;
};
// rowHeight × (rows + 1) + 13 is the height wanted. Below: from `top` down, cut at the window's
// client height less the strip below it (and 90). Above: ending at cellTop, cut at 70 from the top.
QuickGoodsPlace PlaceQuickGoods(bool below, int top, int cellTop, int rowHeight, int rows, int clientHeight,
                                int stripHeight);
// The drop-down opens below a cell whose bottom lies in the upper half of the window.
bool QuickGoodsBelow(int cellBottom, int clientHeight);
} // namespace Durvan
