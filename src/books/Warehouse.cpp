#include "books/Warehouse.h"

#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"

namespace Durvan
{
Warehouse::Warehouse(QString path, QObject *parent) : QObject(parent), m_path(std::move(path))
{
    m_data.WarehouseNames = DefaultWarehouseNames();
}

QString Warehouse::filePath() const
{
    return m_path.isEmpty() ? WarehouseFilePath() : m_path;
}

Result<void> Warehouse::LoadBankFile()
{
    Result<WarehouseData> read = Durvan::LoadBankFile(filePath());
    Result<void> outcome;
    m_search.clear();
    if (read)
    {
        m_data = std::move(read).value();
    }
    else
    {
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
    m_search.itemsChanged();
    return m_data.WarehouseItems;
}

void Warehouse::setItem(int position, const TDataMem &item)
{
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
    emit orderCountsChanged();
}

void Warehouse::ClearBankOrderCounts()
{
    for (qsizetype i = 0; i < m_data.WarehouseItems.size(); ++i)
    {
        TDataMem &item = m_data.WarehouseItems[i];
        if (item.Count == 0)
            continue;
        item.Count = 0;
        m_search.itemChanged(static_cast<int>(i));
    }
    emit orderCountsChanged();
}

Result<QStringList> Warehouse::DoBuy()
{
    for (qsizetype i = 0; i < m_data.WarehouseItems.size(); ++i)
    {
        TDataMem &item = m_data.WarehouseItems[i];
        if (item.Unlimited || item.Count == 0)
            continue;
        item.CountEx -= item.Count;
        m_search.itemChanged(static_cast<int>(i));
    }
    emit itemsChanged();
    return SaveBankFile();
}
} // namespace Durvan
