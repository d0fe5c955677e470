/*
 * Serves the quick-goods drop-down. It decides from a column's name whether typing there offers
 * goods at all. It then finds the warehouse items whose mapped field matches the typed text. Last,
 * it works out the list's top and height from the edited cell and the window.
 */
#include "shell/quickgoods/QuickGoodsSearch.h"

#include "books/IBooksServices.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The warehouse fields a typed text is never looked up in: the counts, the tax and the spare
// number.
constexpr int FIELD_COUNT_MIN = 10;
constexpr int FIELD_COUNT_EX = 11;
constexpr int FIELD_TAX = 14;
constexpr int FIELD_C9 = 23;
constexpr int LAST_FIELD = 24;
} // namespace

namespace Durvan
{
bool OffersQuickGoods(const QString &columnName)
{
    const QString name = columnName.toLower();
    // Compared lowercased, so a column named "Count" or "FE" also offers nothing.
    return name != u"count"_s && name != u"fe"_s && name != u"takhfif"_s && name != u"maliyat"_s;
}

QList<QuickGoodsMatch> SearchQuickGoods(IWarehouse &warehouse, const QList<qint8> &refrenceMap, int columnCount,
                                        int col, const QString &text)
{
    // value() gives -1 for a column past the map's end, so such a column searches nothing.
    const int field = refrenceMap.value(col, -1);
    if (text.isEmpty() || field < 0 || field == FIELD_COUNT_MIN || field == FIELD_COUNT_EX || field == FIELD_TAX
        || field == FIELD_C9)
        return {};
    const QString lowered = text.toLower();
    QList<QuickGoodsMatch> matches;
    for (int i = 0; i < warehouse.ItemCount(); ++i)
    {
        IDataMem &item = warehouse.Item(i);
        if (!item.Search(lowered, false, 0, 0, 0, false, field, LAST_FIELD))
            continue;
        QuickGoodsMatch match{i, {}};
        // Cells start at column 1, because the drop-down keeps the item index in column 0; cells[c
        // - 1] belongs to column c.
        for (int c = 1; c < columnCount; ++c)
        {
            const int shown = refrenceMap.value(c, -1);
            match.cells.append(shown >= 0 ? item.GetSetByIndex(shown, true) : QString());
        }
        matches.append(match);
    }
    return matches;
}

QuickGoodsPlace PlaceQuickGoods(bool below, int top, int cellTop, int rowHeight, int rows, int clientHeight,
                                int stripHeight)
{
    // Example: rowHeight 20 and 3 rows want 20 × 4 + 13 = 93.
    const int wanted = rowHeight * (rows + 1) + 13;
    if (below)
    {
        // Example: top 500, clientHeight 600 and wanted 93 give 530 < 593, so the height is cut to
        // 600 − 500 − strip − 90, which is 10 with no strip.
        const int height = clientHeight - 70 < top + wanted ? clientHeight - top - stripHeight - 90 : wanted;
        return {top, height};
    }
    // When the wanted height does not fit above, the list takes everything from 70 down to the
    // cell: cellTop 300 gives height 230 and top 70.
    const int height = clientHeight - 70 < cellTop + wanted ? cellTop - 70 : wanted;
    return {cellTop - height, height};
}

bool QuickGoodsBelow(int cellBottom, int clientHeight)
{
    return cellBottom <= clientHeight / 2;
}
} // namespace Durvan
