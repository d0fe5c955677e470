#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "books/BankFile.h"
#include "books/WarehouseSearch.h"
#include "foundation/Result.h"

namespace Durvan
{
// The warehouse of the run: its items and names in memory and the file they are kept in. Every
// change is written whole at once; the quick-access copies follow each write.
class Warehouse final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Warehouse)

public:
    // The file at `path`, with its previous version kept in the backup folder. An empty path
    // follows the run's warehouse file as the options settle it.
    explicit Warehouse(QString path, QObject *parent = nullptr);

    const QString &path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    QString filePath() const;

    // Reads the file; order counts start at 0. A file that cannot be read leaves no items and
    // the default names.
    Result<void> LoadBankFile();
    // Writes items and names; notes on stock values the file could not hold come back.
    Result<QStringList> SaveBankFile();
    // Emptied when a sheet is unloaded.
    void ClearItems();

    const QList<TDataMem> &items() const { return m_data.WarehouseItems; }
    // The list to change: changes are announced by the caller (itemsChanged) and written by
    // SaveBankFile. The search takes every item as changed once this is asked for, so the
    // reference is not kept across a search.
    QList<TDataMem> &editItems();
    // One item replaced (an edit saved, a count taken off its stock).
    void setItem(int position, const TDataMem &item);
    const QStringList &names() const { return m_data.WarehouseNames; }
    QStringList &names() { return m_data.WarehouseNames; }
    int itemCount() const { return static_cast<int>(m_data.WarehouseItems.size()); }

    // The search over the items, with the texts it keeps for them.
    WarehouseSearch &search() const { return m_search; }

    void setOrderCount(int item, float count);
    // Every order count back to 0.
    void ClearBankOrderCounts();
    // The order counts come off the stock of every item but the unlimited ones; then the file
    // is written. When it cannot be, the stock stays as it was.
    Result<QStringList> DoBuy();
    // `count` off one item's stock, written at once; the stock stays as it was when the file
    // cannot be written.
    Result<QStringList> ReduceStock(int position, double count);

signals:
    // The list of items or names changed (loading, adding, deleting, sorting, importing).
    void itemsChanged();
    void orderCountsChanged();
    // The file was written.
    void saved();

private:
    QString m_path;
    WarehouseData m_data;
    mutable WarehouseSearch m_search;
};
} // namespace Durvan
