#pragma once

#include <optional>

#include <QList>

#include "books/BankSearchIndex.h"
#include "books/WarehouseRules.h"

namespace Durvan
{
// The warehouse window's search from one keystroke to the next: the items' texts stay written
// in an index, and a text that only extends the last one is looked for among the items the last
// one found, as long as the items and every other choice are the same. The rows are always those
// SearchedItems gives, provided every change of the items is told.
class WarehouseSearch
{
public:
    QList<int> run(const QList<TDataMem> &items, const BankListFilter &filter, bool allWarehouses, bool barcode,
                   const BankSearch::Options &search);
    // Writes the texts of `items` that are not written yet, ahead of the first search.
    void prepare(const QList<TDataMem> &items);
    // Any item may have changed, been added or removed.
    void itemsChanged();
    // The item at `position` changed.
    void itemChanged(int position);
    // Frees the texts and the last rows (the items are gone).
    void clear();

private:
    struct LastSearch
    {
        BankListFilter filter;
        bool allWarehouses = false;
        BankSearch::Options search;
        QList<int> rows;
    };

    BankSearchIndex m_index;
    std::optional<LastSearch> m_last;
};
} // namespace Durvan
