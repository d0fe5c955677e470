#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "tax/ITaxServices.h"
#include "tax/TaxMapTransfer.h"
#include "tax/TaxQueueHost.h"

class IShellPrompts;
class TDurvanFileOptions;
class TQVGrideModel;

// What the tax commands read of the main window.
class ITaxSendWindow
{
public:
    virtual ~ITaxSendWindow() = default;
    virtual bool SheetLoaded() const = 0;
    // The sheet has a grid tab set with at least one table.
    virtual bool HasTables() const = 0;
    virtual QString DocumentFileName() const = 0;
    // The seller profile chosen in the window; its key is the secret store's reference.
    virtual SellerTaxIdentity Seller() const = 0;
    // The active table's columns that are not hidden, the row number column left out.
    virtual QList<TLCMapSourceInfo> SourceColumns() const = 0;
    // The sheet's stored column map (the caption of "actTaxCurrentMap2").
    virtual QString StoredMap() const = 0;
    // The tax results kept in the open document; nullptr when none is open.
    virtual const TDurvanFileOptions *DocumentOptions() const = 0;
    // The seller page shows changes to the profile that are not saved yet.
    virtual bool SellerUnsaved() const { return false; }
    // Saves what the seller page shows; false when it could not (the window has said why).
    virtual bool SaveSeller() { return true; }
    // What the next editor revises of the registered invoice; nothing for a main invoice.
    virtual void SetRevision(const std::optional<TaxRevision> &revision) { (void)revision; }
    // What is typed into the cell still in edit goes into the invoice, recalculated: the checks
    // and the editor then read what the window shows.
    virtual void TakePendingEdit() {}
};

// The ribbon's tax commands: sending the invoice through the column map to the tax invoice
// editor, and the list of the results the document holds.
class TaxSendActions
{
public:
    TaxSendActions(ITaxSendWindow &window, ITaxServices &tax, IShellPrompts &prompts);

    // The message of the first check the send fails, in the order the user fixes them; empty
    // when the invoice may go.
    QString SendRefusal() const;
    void actTaxSendExecute();
    void actQTaxStatusExecute();

private:
    ITaxSendWindow &m_window;
    ITaxServices &m_tax;
    IShellPrompts &m_prompts;
};

// The tax number under which the document's sale stands registered: its latest successful
// result, unless that was a cancellation.
std::optional<QString> RegisteredTaxId(const TDurvanFileOptions *options);

// The image of the tax status action: 4 when the document holds a cancellation, 17 when it holds
// a success, -1 (the action hidden) otherwise or without a sheet.
int QTaxStatusImage(bool sheetLoaded, const TDurvanFileOptions *options);

// The columns a table offers the column map: every column after the row number whose width is
// not "0", with its caption, its trimmed name and its index.
QList<TLCMapSourceInfo> TaxSourceColumns(const TQVGrideModel &table);
// The table's column names and data rows, as the hand-over to the editor reads them, with the
// number the grid computed for each cell that holds a number or a calculation. Rows the
// user wrote nothing into (rowIsEmpty, given the 1-based data row) are no tax lines and stay out.
// goodsCodeColumn: the column that keeps each row's warehouse goods code, -1 for none.
TaxSourceTable TaxSourceTableOf(const TQVGrideModel &table, const std::function<bool(int row)> &rowIsEmpty = {},
                                int goodsCodeColumn = -1);
