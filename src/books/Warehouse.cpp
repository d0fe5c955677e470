/*
 * Holds the warehouse's items and names in memory, reads and writes them as one file, and reports
 * every change to m_search so its kept texts follow the items. Each change reports to m_search:
 * itemChanged for one position, or itemsChanged or clear for the whole list. The change also
 * raises a signal for the views. DoBuy and ReduceStock check the stock rule first, then change
 * memory and write the file. When the write fails they put the old stock back, so memory never
 * keeps a purchase the file did not take.
 */
#include "books/Warehouse.h"

#include "books/BooksError.h"
#include "books/WarehouseRules.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// Appended to each stock refusal that DoBuy and ReduceStock return.
const QString NOTHING_CHANGED = u" موجودی تغییری نکرد."_s;
}

Warehouse::Warehouse(QString path, QObject *parent) : QObject(parent), m_path(std::move(path))
{
    // Names exist from construction, before any LoadBankFile.
    m_data.WarehouseNames = DefaultWarehouseNames();
}

QString Warehouse::filePath() const
{
    // Resolved on each call, so an empty m_path follows WarehouseFilePath() whenever it changes.
    return m_path.isEmpty() ? WarehouseFilePath() : m_path;
}

Result<void> Warehouse::LoadBankFile()
{
    Result<WarehouseData> read = Durvan::LoadBankFile(filePath());
    Result<void> outcome;
    // Every item is replaced whether the read works or not, so the search's kept texts are dropped
    // in both cases.
    m_search.clear();
    if (read)
    {
        m_data = std::move(read).value();
    }
    else
    {
        // A failed read keeps nothing from the previous list. The error is returned, and
        // itemsChanged still fires.
        m_data = WarehouseData{{}, DefaultWarehouseNames()};
        outcome = read.error();
    }
    emit itemsChanged();
    return outcome;
}

Result<QStringList> Warehouse::SaveBankFile()
{
    Result<QStringList> written = Durvan::SaveBankFile(filePath(), m_data, BankFileBackupPath(filePath()));
    if (written)
        emit saved();
    else
        qCWarning(lcBooks) << "writing the warehouse failed:" << written.error().message;
    return written;
}

QList<TDataMem> &Warehouse::editItems()
{
    // Every item is marked changed before the reference is handed out, because the caller may
    // change any of them.
    m_search.itemsChanged();
    return m_data.WarehouseItems;
}

void Warehouse::setItem(int position, const TDataMem &item)
{
    // `position` must be a valid index of the items.
    m_data.WarehouseItems[position] = item;
    m_search.itemChanged(position);
}

void Warehouse::ClearItems()
{
    m_data.WarehouseItems.clear();
    m_search.clear();
    emit itemsChanged();
}

void Warehouse::setOrderCount(int item, float count)
{
    m_data.WarehouseItems[item].Count = count;
    m_search.itemChanged(item);
    // Order counts have their own signal apart from itemsChanged.
    emit orderCountsChanged();
}

void Warehouse::ClearBankOrderCounts()
{
    for (qsizetype i = 0; i < m_data.WarehouseItems.size(); ++i)
    {
        TDataMem &item = m_data.WarehouseItems[i];
        // Items already at 0 are skipped, so the search re-reads only the items that really
        // change.
        if (item.Count == 0)
            continue;
        item.Count = 0;
        m_search.itemChanged(static_cast<int>(i));
    }
    emit orderCountsChanged();
}

Result<QStringList> Warehouse::DoBuy()
{
    // All or nothing: a stock the file cannot keep would be written as another number.
    if (const QString refusal = PurchaseRefusal(m_data.WarehouseItems); !refusal.isEmpty())
        return makeError(beNumberOutOfRange, refusal + NOTHING_CHANGED);
    // The old stock of each changed item, so a failed save can restore exactly those.
    QList<std::pair<qsizetype, float>> before;
    for (qsizetype i = 0; i < m_data.WarehouseItems.size(); ++i)
    {
        TDataMem &item = m_data.WarehouseItems[i];
        // Unlimited goods and zero counts are neither touched nor recorded. Example: stock 10 with
        // count 3 becomes 7, and (i, 10) is kept.
        if (item.Unlimited || item.Count == 0)
            continue;
        before.append({i, item.CountEx});
        item.CountEx -= item.Count;
        m_search.itemChanged(static_cast<int>(i));
    }
    Result<QStringList> saved = SaveBankFile();
    // A purchase the file did not take is none: the next save would otherwise write it anyway.
    if (!saved)
    {
        for (const auto &[position, stock] : before)
        {
            m_data.WarehouseItems[position].CountEx = stock;
            m_search.itemChanged(static_cast<int>(position));
        }
    }
    // Fires after success and after a rollback alike.
    emit itemsChanged();
    return saved;
}

Result<QStringList> Warehouse::ReduceStock(int position, double count)
{
    // Checked first, since the refusal rule reads the item at `position`.
    if (position < 0 || position >= itemCount())
        return makeError(beFileWrite, u"no such goods"_s);
    if (const QString refusal = StockReductionRefusal(m_data.WarehouseItems.at(position), count); !refusal.isEmpty())
        return makeError(beNumberOutOfRange, refusal + NOTHING_CHANGED);
    const float stock = m_data.WarehouseItems.at(position).CountEx;
    // The change and the restore both go through setItem so that the search hears of each.
    TDataMem item = m_data.WarehouseItems.at(position);
    // The narrowing to float follows StockReductionRefusal, which has already found that the
    // result fits.
    item.CountEx = static_cast<float>(item.CountEx - count);
    setItem(position, item);
    Result<QStringList> saved = SaveBankFile();
    if (!saved)
    {
        item.CountEx = stock;
        setItem(position, item);
    }
    emit itemsChanged();
    return saved;
}
} // namespace Durvan
