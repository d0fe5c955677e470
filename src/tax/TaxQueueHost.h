#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "foundation/SellerProfile.h"
#include "tax/LevycoreSendPack.h"

// What the send queue's window needs of the rest of the program, declared here and implemented
// above: the main window's seller profile and settings, the spreadsheet import dialog and the tax
// invoice editor.

class ITaxQueueHost
{
public:
    virtual ~ITaxQueueHost() = default;
    // The tax identity of the seller profile chosen in the main window.
    virtual SellerTaxIdentity CurrentSeller() const = 0;
    // A report value of the main window by name ("@ComBCode").
    virtual QString ReportValue(const QString &name) const = 0;
    // For an invoice on show whose save gives it its number: that number, or an empty text when
    // it cannot be told yet; nothing when no save is to give one.
    virtual std::optional<QString> PendingNumber() const { return std::nullopt; }
    // The column map of the bulk add, kept as the caption of "actTaxGroupImportMap".
    virtual QString GroupImportMap() const = 0;
    // Keeps the map and saves the main settings.
    virtual void SetGroupImportMap(const QString &map) = 0;
};

// One entry of the import dialog's column boxes: a tax field, or a blank or heading entry that
// carries none.
struct TaxImportTarget
{
    QString caption;
    QString fieldName;
};

// What the import dialog hands back: the workbook, the chosen entry of each column's box and the
// sheet rows to read.
struct TaxImportSheet
{
    QString fileName;
    // Box index per sheet column, from the first column.
    QList<int> map;
    int firstRow = 0;
    int lastRow = -1;
    // The text of a cell: the sheet's row number and the column's index from 0.
    std::function<QString(int row, int column)> cell;
};

class ITaxSpreadsheetImport
{
public:
    virtual ~ITaxSpreadsheetImport() = default;
    // Shows the dialog modally with the targets, the boxes' width and the stored map; nothing when
    // the user did not press its import button.
    virtual std::optional<TaxImportSheet> Run(const QList<TaxImportTarget> &targets, int columnWidth,
                                              const QString &map) = 0;
};

// The tax invoice editor, shown without waiting; it queues through the send queue itself.
class ITaxInvoiceEditor
{
public:
    virtual ~ITaxInvoiceEditor() = default;
    // A new invoice by hand, filled from the main window's seller profile.
    virtual void ShowForManualEntry() = 0;
    // A cancellation of the registered invoice in the pack.
    virtual void ShowForCancellation(const TLCSendPack &pack) = 0;
};
