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

void Warehouse::ClearItems()
{
    m_data.WarehouseItems.clear();
    emit itemsChanged();
}

void Warehouse::setOrderCount(int item, float count)
{
    m_data.WarehouseItems[item].Count = count;
    emit orderCountsChanged();
}

void Warehouse::ClearBankOrderCounts()
{
    for (TDataMem &item : m_data.WarehouseItems)
        item.Count = 0;
    emit orderCountsChanged();
}

Result<QStringList> Warehouse::DoBuy()
{
    for (TDataMem &item : m_data.WarehouseItems)
    {
        if (!item.Unlimited)
            item.CountEx -= item.Count;
    }
    emit itemsChanged();
    return SaveBankFile();
}
} // namespace Durvan
