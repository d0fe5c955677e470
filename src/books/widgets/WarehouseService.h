#pragma once

#include "books/IBooksServices.h"
#include "books/widgets/UnitfrmBank.h"

namespace Durvan
{
class Warehouse;
}

// The warehouse as the main window meets it: the run's items and file, and a warehouse window
// made for each showing with what every window shares.
class TWarehouseService final : public IWarehouse
{
public:
    // `shared` holds what every window gets (barcode switch, units, pictures, reports, import,
    // export); its warehouse, sheet and mode are set for each window.
    TWarehouseService(Durvan::Warehouse &warehouse, TBankWindowHost shared);
    ~TWarehouseService() override;

    int BankFieldIndex(const QString &name) const override;
    int ItemCount() const override;
    IDataMem &Item(int index) override;
    void LoadBankFile() override;
    void SaveBankFile() override;
    void ClearBankOrderCounts() override;
    void ClearItems() override;
    double OrderCount(int index) const override;
    double Stock(int index) const override;
    bool Unlimited(int index) const override;
    bool ReduceStock(int index, double count) override;
    std::unique_ptr<IBankWindow> CreateBankWindow(const BankWindowSetup &setup, QWidget *parent) override;
    bool BankItemSaved() const override;

    Durvan::Warehouse &warehouse() { return m_warehouse; }
    // Set once the main window exists.
    void setShared(TBankWindowHost shared) { m_shared = std::move(shared); }

private:
    class ItemView;

    Durvan::Warehouse &m_warehouse;
    TBankWindowHost m_shared;
    std::unique_ptr<ItemView> m_view;
};
