#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "books/WarehouseExport.h"
#include "exchange/CsvWriter.h"
#include "foundation/Result.h"

class TQVGrideModel;

// The invoice's active table (with its heading and totals) and the customer book written to a
// workbook (".xlsx") or a CSV file.
namespace Durvan
{
class IInvoiceExchange;

// Field names and captions of a customer export, in column order: element 0 the field, 1 the
// caption.
using TFieldCap = QList<QStringList>;

// The two files a spreadsheet export writes (the report exports have their own kinds).
enum class SpreadsheetKind
{
    Workbook = 1,
    Csv = 2
};

// The name with the kind's extension (".xlsx", ".csv"), added unless it already ends so in any
// case.
QString SetExportFileExt(int kind, const QString &fileName);
// The kind a file name's extension asks for; none for another extension.
std::optional<SpreadsheetKind> SpreadsheetKindOf(const QString &fileName);

// How the exports ask for a file and speak to the user.
class IExportUi
{
public:
    virtual ~IExportUi() = default;
    // The chosen file and the index (from 1) of the chosen filter; an empty name when cancelled.
    virtual QString ChooseExportFile(const QString &filter, int &filterIndex) = 0;
    virtual void ShowMessage(const QString &text) = 0;
};

// The rows of the active table as the exports take them: the heading row when asked for, the
// data rows, and the footer row when asked for and the table shows one. Columns from 1 on.
QList<QStringList> InvoiceTableRows(const TQVGrideModel &table, bool withHeaderFooter);

// The file itself, without a dialog or message: the tool and the tests call these.
Result<void> WriteInvoiceCsv(const IInvoiceExchange &invoice, const TCSVConfig &config, const QString &fileName);
Result<void> WriteInvoiceWorkbook(const IInvoiceExchange &invoice, const TCSVConfig &config, const QString &fileName);
// `records` are the rows of field texts, in the order of `fields`.
Result<void> WriteCustomersCsv(const QList<QStringList> &records, const TFieldCap &fields, const TCSVConfig &config,
                               const QString &fileName);
Result<void> WriteCustomersWorkbook(const QList<QStringList> &records, const TFieldCap &fields,
                                    const TCSVConfig &config, const QString &fileName);
// A stored customer value as the export writes it: a leading "|" goes from values of two or
// more characters.
QString CustomerExportText(const QString &value);

// The workbook branch of ExportInvoice, with its messages.
bool ExportInvoiceToExcel(const IInvoiceExchange &invoice, const TCSVConfig &config, const QString &fileName,
                          IExportUi &ui);
// Takes the cell still in edit into the invoice, asks for the file and its kind, writes it and
// says how it went; true when a file was written.
bool ExportInvoice(IInvoiceExchange &invoice, const TCSVConfig &config, IExportUi &ui);
bool ExportCustomers(const QList<QStringList> &records, const TFieldCap &fields, const TCSVConfig &config,
                     IExportUi &ui);
// The warehouse's items, on a worksheet of the given name or as CSV.
bool ExportWarehouse(const WarehouseExportTable &table, const QString &sheetName, const TCSVConfig &config,
                     IExportUi &ui);
} // namespace Durvan
