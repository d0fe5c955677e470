#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "books/DataMem.h"

// The quick-access goods of a sheet: entries kept as one JSON line each in the sheet's settings,
// joined in memory to a copy of their goods.
struct TQSBankItem
{
    QString ActionField;
    QString ActionCaptions;
    int PriceIndex = 9;
    QString Code;

    bool operator==(const TQSBankItem &) const = default;

    // Compact JSON with the keys in this order, PriceIndex a number.
    QString toJson() const;
    // Nothing for a line that is no JSON object.
    static std::optional<TQSBankItem> fromJson(const QString &line);
};

struct TQSBankMemItem
{
    QString ActionField;
    QString ActionCaptions;
    int PriceIndex = 9;
    TDataMem Data;

    bool operator==(const TQSBankMemItem &) const = default;
    // The action buttons' values, one per line of ActionCaptions.
    QStringList ActionValues() const;
};
using TQSBankMem = QList<TQSBankMemItem>;

namespace Durvan
{
// The field whose column a new entry's buttons fill, and the buttons' values.
inline constexpr char16_t NEW_ENTRY_ACTION_FIELD[] = u"count";
QString NewEntryActionCaptions();

class QuickAccessList
{
public:
    // Rebuilds the entries from the lines, each joined to the first item of exactly its code;
    // lines that are no entry, or whose goods are gone, are dropped.
    void LoadQSBankMem(const QStringList &lines, const QList<TDataMem> &items);
    QStringList SaveQSBankList() const;
    void clear() { m_entries.clear(); }
    // The copies of the goods taken again (after the warehouse was written).
    void RefreshCopies(const QList<TDataMem> &items);

    const TQSBankMem &entries() const { return m_entries; }
    int count() const { return static_cast<int>(m_entries.size()); }
    bool QSBankHasCode(const QString &code) const;

    // Every item with an order count above 0 whose code is not on the list yet, in warehouse
    // order, with the new entry's buttons and the given price field. Gives how many were added.
    int AddOrdered(const QList<TDataMem> &items, int priceIndex);
    // False (nothing changes) for the first entry, the last, or a position outside the list.
    bool MoveUp(int position);
    bool MoveDown(int position);
    bool Remove(int position);
    // Puts `value` into the entry's button line `button`.
    bool SetActionValue(int position, int button, const QString &value);

private:
    TQSBankMem m_entries;
};
} // namespace Durvan
