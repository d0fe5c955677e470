/*
 * Puts a Durvan::Warehouse behind the bank service calls. Counts, stock and the unlimited flag are
 * read straight from its item list, giving 0 or false for an index out of range. Loading, saving
 * and stock reduction go to the warehouse, and any error shows up in a message dialog. Bank
 * windows are built from the shared host settings plus each window's own setup. Field access by
 * item goes through one ItemView that Item() moves to the index asked for.
 */
#include "books/widgets/WarehouseService.h"

#include "books/Warehouse.h"
#include "foundation/CurrencyFunctions.h"
#include "foundation/Logging.h"
#include "foundation/widgets/DurvanDialogs.h"

// One item's fields as text, over the warehouse's list.
class TWarehouseService::ItemView final : public IDataMem
{
public:
    explicit ItemView(Durvan::Warehouse &warehouse) : m_warehouse(warehouse) {}
    void point(int index) { m_index = index; }

    // An index out of range gives an empty string for reads and writes alike. A write copies the
    // item, sets the field on the copy, puts the whole item back with setItem and returns what the
    // item's own setter returned.
    QString GetSetByIndex(int index, bool read, const QString &value) override
    {
        if (m_index < 0 || m_index >= m_warehouse.itemCount())
            return QString();
        if (read)
            return m_warehouse.items().at(m_index).GetByIndex(index);
        TDataMem item = m_warehouse.items().at(m_index);
        const QString refused = item.GetSetByIndex(index, false, value);
        m_warehouse.setItem(m_index, item);
        return refused;
    }

    // The price is turned into general text and the logic number cast to TAdvSearchLogic before
    // the item's own search gets them.
    bool Search(const QString &text, bool advanced, double price, int priceChoice, int priceLogic, bool startsWith,
                int firstField, int lastField) const override
    {
        if (m_index < 0 || m_index >= m_warehouse.itemCount())
            return false;
        return m_warehouse.items().at(m_index).Search(text, advanced, Durvan::FloatToGeneralText(price), priceChoice,
                                                      static_cast<TAdvSearchLogic>(priceLogic), startsWith, firstField,
                                                      lastField);
    }

private:
    Durvan::Warehouse &m_warehouse;
    int m_index = -1;
};

TWarehouseService::TWarehouseService(Durvan::Warehouse &warehouse, TBankWindowHost shared)
    : m_warehouse(warehouse), m_shared(std::move(shared)), m_view(std::make_unique<ItemView>(warehouse))
{
}

TWarehouseService::~TWarehouseService() = default;

int TWarehouseService::BankFieldIndex(const QString &name) const
{
    return Durvan::BankFieldIndex(name);
}

int TWarehouseService::ItemCount() const
{
    return m_warehouse.itemCount();
}

// Every call returns the same object, so a reference kept from Item(1) reads item 2 once Item(2)
// has been called.
IDataMem &TWarehouseService::Item(int index)
{
    m_view->point(index);
    return *m_view;
}

void TWarehouseService::LoadBankFile()
{
    if (const Durvan::Result<void> loaded = m_warehouse.LoadBankFile(); !loaded)
        Durvan::ShowMessageDialog(loaded.error().message, QString(), 0);
}

void TWarehouseService::SaveBankFile()
{
    if (const Durvan::Result<QStringList> saved = m_warehouse.SaveBankFile(); !saved)
        Durvan::ShowMessageDialog(saved.error().message, QString(), 0);
}

void TWarehouseService::ClearBankOrderCounts()
{
    m_warehouse.ClearBankOrderCounts();
}

void TWarehouseService::ClearItems()
{
    m_warehouse.ClearItems();
}

double TWarehouseService::OrderCount(int index) const
{
    // Returns the item's Count; an index outside 0..itemCount()-1 gives 0.
    return index >= 0 && index < m_warehouse.itemCount() ? m_warehouse.items().at(index).Count : 0;
}

double TWarehouseService::Stock(int index) const
{
    return index >= 0 && index < m_warehouse.itemCount() ? m_warehouse.items().at(index).CountEx : 0;
}

bool TWarehouseService::Unlimited(int index) const
{
    return index >= 0 && index < m_warehouse.itemCount() && m_warehouse.items().at(index).Unlimited;
}

// A bad index gives false without a dialog. Otherwise false comes with the error shown in a
// dialog.
bool TWarehouseService::ReduceStock(int index, double count)
{
    if (index < 0 || index >= m_warehouse.itemCount())
        return false;
    const Durvan::Result<QStringList> saved = m_warehouse.ReduceStock(index, count);
    if (!saved)
        Durvan::ShowMessageDialog(saved.error().message, QString(), 0);
    return saved.ok();
}

// Starts from a copy of the shared host, so m_shared keeps no trace of one window's sheet,
// settings path, commands or decimals.
std::unique_ptr<IBankWindow> TWarehouseService::CreateBankWindow(const BankWindowSetup &setup, QWidget *parent)
{
    TBankWindowHost host = m_shared;
    host.warehouse = &m_warehouse;
    host.sheetId = setup.sheetId;
    host.settingsPath = setup.sheetSettingsPath;
    host.invoiceCommands = setup.invoiceCommands;
    host.moneyDecimals = setup.moneyDecimals;
    auto window = std::make_unique<TfrmBank>(std::move(host), parent);
    window->setBankMode(setup.mode);
    window->setSingleSelect(setup.singleSelect);
    return window;
}

bool TWarehouseService::BankItemSaved() const
{
    // The answer comes from TfrmBank's static state rather than from any one window.
    return TfrmBank::BankItemSaved();
}
