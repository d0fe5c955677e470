/*
 * Runs the warehouse search through a text index that persists between calls, and remembers the
 * rows of the last search. `run` reuses the last rows only when all of these hold: the index did
 * not change, the call is not a barcode scan, the filter and warehouse scope match, and the new
 * search narrows the old one. A barcode scan forgets the last rows. `prepare`, `itemsChanged`,
 * `itemChanged` and `clear` keep the index and the remembered rows in step with the items.
 */
#include "books/WarehouseSearch.h"

namespace Durvan
{
QList<int> WarehouseSearch::run(const QList<TDataMem> &items, const BankListFilter &filter, bool allWarehouses,
                                bool barcode, const BankSearch::Options &search)
{
    const bool changed = m_index.update(items);
    // A scanned code is compared whole, so a longer one is no narrower.
    const bool narrower = !changed && !barcode && m_last && m_last->filter == filter
                          && m_last->allWarehouses == allWarehouses
                          && BankSearch(search).narrows(BankSearch(m_last->search));
    QList<int> rows =
        SearchedItems(items, filter, allWarehouses, barcode, search, &m_index, narrower ? &m_last->rows : nullptr);
    if (barcode)
        m_last.reset();
    else
        m_last = LastSearch{filter, allWarehouses, search, rows};
    return rows;
}

void WarehouseSearch::prepare(const QList<TDataMem> &items)
{
    if (m_index.update(items))
        m_last.reset();
}

void WarehouseSearch::itemsChanged()
{
    m_index.invalidate();
}

void WarehouseSearch::itemChanged(int position)
{
    m_index.invalidate(position);
}

void WarehouseSearch::clear()
{
    m_index.clear();
    m_last.reset();
}
} // namespace Durvan
