#pragma once

#include <QList>
#include <QString>

class TQVGrideModel;
struct TConfigDataTable;

// What the spreadsheet import and export read and write of the open invoice: its active table,
// the heading texts, the end-calculation fields and the total. The invoice object implements it
// in the program; a sheet loaded without a window implements it for the tool and the tests.
namespace Durvan
{
struct InvoiceHeading
{
    QString Title;           // cmbTittle
    QString Number;          // edtNumber
    QString Date;            // txtDate
    QString SellerCaption;   // edtComCaption
    QString CustomerCaption; // edtCustCaption
    QString SellerName;      // the first line of mmoComName
    QString CustomerName;    // edtCustName
    QString Note;            // mmoNote
};

struct InvoiceEndField
{
    QString Caption;
    QString Text;
    bool Percent = false;
};

class IInvoiceExchange
{
public:
    virtual ~IInvoiceExchange() = default;

    virtual bool SheetLoaded() const = 0;
    // What is typed into the cell still in edit goes into the invoice, recalculated, before an
    // import or export takes the table.
    virtual void TakePendingEdit() {}
    // The table of the tab shown, and the sheet's definition of it; null without a sheet.
    virtual TQVGrideModel *ActiveTable() const = 0;
    virtual const TConfigDataTable *ActiveTableConfig() const = 0;
    virtual InvoiceHeading Heading() const = 0;
    virtual QList<InvoiceEndField> EndFields() const = 0;
    virtual QString SumAll() const = 0;
    virtual QString SumAllWords() const = 0;
    virtual bool ShowsSummaryPanel() const = 0;
    virtual bool ShowsNote() const = 0;
    // One full recalculation, after rows came in.
    virtual void Recalculate() = 0;
    // Changes between the two count as one: the tables' own change announcements start no
    // calculation, and a Recalculate asked for in between runs once, at the end.
    virtual void BeginChanges() {}
    virtual void EndChanges() {}
    // Whether an import or export takes a new invoice number, and taking one.
    virtual bool NewNumberOnExport() const { return false; }
    virtual void NewNumber() {}
};
} // namespace Durvan
