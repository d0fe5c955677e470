#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/CurrencyFunctions.h"
#include "tax/LevycoreSendPack.h"
#include "tax/TaxGoodsIds.h"
#include "tax/TaxMapTransfer.h"
#include "tax/TaxQueueHost.h"

// What the column map hands the tax invoice editor: the body from the invoice's mapped columns,
// the header from its report values and the pack from the seller profile.
struct TaxEditorFill
{
    // 30 field texts per data row; the editor's body grid gets these rows between its header and
    // its totals row.
    QList<QStringList> bodyRows;
    // Per body row, the goods it bills (code and description, no id): an id typed for the row is
    // kept for them.
    QList<TaxGoodsId> goods;
    TaxEditorHeader header;
    // Url, ClientId, ClientType, PrivateKey (the secret store's reference) and FileName set.
    TLCSendPack pack;
    // The decimals the invoice's numbers show with; the editor's amounts show with them too.
    int moneyDecimals = Durvan::DEFAULT_MONEY_DECIMALS;
};

// The tax invoice editor as the column map drives it.
class ITaxEditorWindow
{
public:
    virtual ~ITaxEditorWindow() = default;
    // Body grid, header controls and send pack; enables the menu entry that shows the map again.
    virtual void FillFromInvoice(const TaxEditorFill &fill) = 0;
    // The default columns plus every column holding a value, then the editor shown, not modally.
    virtual void ShowWithValueColumns() = 0;
};

// Makes the editor. There is one editor at a time, shared with the send queue window's manual
// entry: a new one replaces (frees) the one before. showMap is what the editor's
// "show the map" menu entry calls.
class ITaxEditorFactory
{
public:
    virtual ~ITaxEditorFactory() = default;
    virtual ITaxEditorWindow &NewEditor(std::function<void()> showMap) = 0;
};

// What the column map reads of the main window when it hands an invoice over.
class ITaxSendSource
{
public:
    virtual ~ITaxSendSource() = default;
    // The active table's column names and data rows.
    virtual TaxSourceTable ActiveTable() const = 0;
    // A report value by name ("@number_", "%PMaliyat").
    virtual QString ReportValue(const QString &name) const = 0;
    // As ITaxQueueHost::PendingNumber.
    virtual std::optional<QString> PendingNumber() const { return std::nullopt; }
    virtual SellerTaxIdentity CurrentSeller() const = 0;
    virtual QString DocumentFileName() const = 0;
    // Keeps the map as the sheet's "actTaxCurrentMap2" and saves the sheet's settings.
    virtual void StoreMap(const QString &map) = 0;
    // The decimals the invoice's numbers show with.
    virtual int MoneyDecimals() const { return Durvan::DEFAULT_MONEY_DECIMALS; }
    // What the send revises of the document's registered invoice; nothing for a main invoice.
    virtual std::optional<TaxRevision> Revision() const { return std::nullopt; }
    // The tax system's id of the goods, as the program knows it: kept from an earlier send, or
    // the warehouse's; empty when it knows none.
    virtual QString GoodsTaxId(const QString &code, const QString &description) const
    {
        (void)code;
        (void)description;
        return {};
    }
};

// The editor's content for the invoice under the map; rateNotice is the message to show when
// tax-rate cells held no valid rate and took the invoice's own (empty when none did).
TaxEditorFill BuildTaxEditorFill(const TaxColumnMap &map, const ITaxSendSource &source, QString &rateNotice);
