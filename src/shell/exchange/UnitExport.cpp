/*
 * Writes the invoice's active table with its heading and totals, customer records, or warehouse
 * tables to a workbook (.xlsx) or a CSV file. Each Export function first asks chooseFile for a
 * path whose extension follows the chosen filter. It then picks the workbook or CSV writer by that
 * kind and passes the writer's result to reported. reported shows either the success text or the
 * failure with the path and its reason. The workbook writer keeps a fixed layout: heading lines,
 * then the boxed table, then the totals below it.
 */
#include "shell/exchange/UnitExport.h"

#include <QFile>
#include <QFileInfo>

#include "exchange/WorkbookWriter.h"
#include "foundation/FileFunctions.h"
#include "foundation/Logging.h"
#include "foundation/WriteFailure.h"
#include "report/OutputTexts.h"
#include "sheet/QVGrideModel.h"
#include "sheet/SheetTexts.h"
#include "shell/exchange/ExchangeTexts.h"
#include "shell/exchange/InvoiceExchange.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
namespace T = ExportTexts;
using Style = CellStyle;

// SpreadsheetKindOf matches these without regard to case and SetExportFileExt appends them, so
// both use the same spelling.
const QString WORKBOOK_EXTENSION = u".xlsx"_s;
const QString CSV_EXTENSION = u".csv"_s;
// Columns A to E of the heading and totals blocks: a caption over two, a value over three.
constexpr int CAPTION_FIRST = 0, CAPTION_LAST = 1, VALUE_FIRST = 2, VALUE_LAST = 4;

Style boldRight()
{
    Style style;
    style.bold = true;
    style.hAlign = Style::HAlign::Right;
    return style;
}

Style aligned(Style::HAlign align)
{
    Style style;
    style.hAlign = align;
    return style;
}

Style titleStyle()
{
    Style style;
    style.fontName = u"Tahoma"_s;
    style.fontSize = 16;
    style.bold = true;
    style.italic = true;
    style.hAlign = Style::HAlign::Center;
    style.vAlign = Style::VAlign::Bottom;
    return style;
}

// One line of the heading or totals block: the caption in bold over A:B, the value over C:E.
void captionLine(WorkbookWriter &book, int row, const QString &caption, const QString &value, Style::HAlign valueAlign)
{
    book.merge(row, CAPTION_FIRST, CAPTION_LAST, caption, boldRight());
    book.merge(row, VALUE_FIRST, VALUE_LAST, value, aligned(valueAlign));
}

// A calculation typed into a number cell leaves as the figure the grid made of it.
QStringList rowTexts(const TQVGrideModel &table, int row, int firstCol)
{
    QStringList texts;
    for (int c = firstCol; c < table.ColCount(); ++c)
        texts.append(table.ValueText(c, row));
    return texts;
}

QStringList customerTexts(const QStringList &record)
{
    QStringList texts;
    for (const QString &value : record)
        texts.append(CustomerExportText(value));
    return texts;
}

// Each field pair gives its second entry as the heading. A pair with fewer than two entries gives
// an empty heading, so the headings stay in line with the record columns.
QStringList captions(const TFieldCap &fields)
{
    QStringList texts;
    for (const QStringList &pair : fields)
        texts.append(pair.value(1));
    return texts;
}

// Logs the failure and shows the access error with the readable path and a line on why the write
// failed, then returns false. On success it shows the done text and returns true.
bool reported(const Result<void> &written, const QString &path, IExportUi &ui)
{
    if (!written)
    {
        qCWarning(lcShell) << "export failed:" << written.error().message;
        // "خطای دسترسی به فایل" alone named neither the file nor why: a full disk read the same
        // as a folder that takes no writing.
        ui.ShowMessage(T::FileAccessError + u'\n' + PathForReading(path) + u'\n'
                       + WriteFailureLine(path, written.error().message));
        return false;
    }
    ui.ShowMessage(T::Done);
    return true;
}

// The save dialog: the chosen file with its kind's extension, or nothing when cancelled.
std::optional<std::pair<QString, SpreadsheetKind>> chooseFile(IExportUi &ui)
{
    // The dialog starts at the first filter and writes back the one the user picked. In FileFilter
    // the second filter is CSV, so 2 chooses CSV and any other index chooses the workbook.
    int filterIndex = 1;
    const QString chosen = ui.ChooseExportFile(T::FileFilter, filterIndex);
    if (chosen.isEmpty())
        return std::nullopt;
    const SpreadsheetKind kind = filterIndex == 2 ? SpreadsheetKind::Csv : SpreadsheetKind::Workbook;
    // The extension is set from the chosen kind, whatever the user typed, before the name's length
    // is checked in its encoded bytes.
    const QString path = SetExportFileExt(static_cast<int>(kind), chosen);
    // Refused by the disk as it is written, the name would get only "خطای دسترسی به فایل"; the
    // save road says why.
    if (QFile::encodeName(QFileInfo(path).fileName()).size() > SAVED_NAME_MAX_BYTES)
    {
        ui.ShowMessage(OutputTexts::ExportFailed + u'\n' + PathForReading(path) + u'\n' + SheetTexts::FileNameTooLong);
        return std::nullopt;
    }
    return std::pair{path, kind};
}
} // namespace

// Only the CSV kind gets ".csv"; every other number gets ".xlsx".
QString SetExportFileExt(int kind, const QString &fileName)
{
    return SetFileExt(fileName, kind == static_cast<int>(SpreadsheetKind::Csv) ? CSV_EXTENSION : WORKBOOK_EXTENSION,
                      true);
}

// A name ending ".XLSX" counts as a workbook. A name with any other ending, ".xls" included, gives
// no kind.
std::optional<SpreadsheetKind> SpreadsheetKindOf(const QString &fileName)
{
    if (fileName.endsWith(WORKBOOK_EXTENSION, Qt::CaseInsensitive))
        return SpreadsheetKind::Workbook;
    if (fileName.endsWith(CSV_EXTENSION, Qt::CaseInsensitive))
        return SpreadsheetKind::Csv;
    return std::nullopt;
}

// A leading '|' is dropped only when something follows it: "|12" leaves as "12", while "|" alone
// stays as it is.
QString CustomerExportText(const QString &value)
{
    return value.size() >= 2 && value.startsWith(u'|') ? value.mid(1) : value;
}

// Row 0 (the header) comes first when asked for, then data rows 1..DataRowCount. The table's last
// row, its footer, is added only when it is visible. Every row leaves out column 0.
QList<QStringList> InvoiceTableRows(const TQVGrideModel &table, bool withHeaderFooter)
{
    QList<QStringList> rows;
    if (withHeaderFooter)
        rows.append(rowTexts(table, 0, 1));
    for (int r = 1; r <= table.DataRowCount(); ++r)
        rows.append(rowTexts(table, r, 1));
    // A table without a footer row has no sums to write.
    if (withHeaderFooter && table.FooterVisible())
        rows.append(rowTexts(table, table.RowCount() - 1, 1));
    return rows;
}

// Without OnlyTable, a heading line of number, title and date pairs comes first. After it come the
// table rows, then one line per end field with the percent word added where the field is a
// percent. The grand total line comes last. Without an active table, only the heading and totals
// are written.
Result<void> WriteInvoiceCsv(const IInvoiceExchange &invoice, const TCSVConfig &config, const QString &fileName)
{
    const TQVGrideModel *table = invoice.ActiveTable();
    CsvDocument csv(config);
    if (!config.OnlyTable)
    {
        const InvoiceHeading heading = invoice.Heading();
        csv.fields({T::Number, heading.Number, T::Title, heading.Title, T::Date, heading.Date});
        csv.lineBreak();
    }
    if (table)
    {
        for (const QStringList &row : InvoiceTableRows(*table, config.WithHeaderFooter))
        {
            csv.fields(row);
            csv.lineBreak();
        }
    }
    if (!config.OnlyTable)
    {
        for (const InvoiceEndField &field : invoice.EndFields())
        {
            csv.fields({field.Caption, field.Text});
            if (field.Percent)
                csv.field(T::Percent);
            csv.lineBreak();
        }
        // The grand total line ends the file with no line break after it.
        csv.fields({T::GrandTotal, invoice.SumAll(), invoice.SumAllWords()});
    }
    return csv.save(fileName);
}

Result<void> WriteInvoiceWorkbook(const IInvoiceExchange &invoice, const TCSVConfig &config, const QString &fileName)
{
    const TQVGrideModel *table = invoice.ActiveTable();
    WorkbookWriter book(table ? table->Caption().trimmed() : QString());
    const int n = table ? table->ColCount() : 0;
    // The title and the boxes span columns 0..lastCol. Five table columns give lastCol 4. With no
    // table or no columns, lastCol is 0, so the merge still covers one column.
    const int lastCol = std::max(n, 1) - 1;
    int r = 0;
    if (!config.OnlyTable)
    {
        const InvoiceHeading heading = invoice.Heading();
        book.merge(0, 0, lastCol, heading.Title, titleStyle());
        captionLine(book, 1, T::Date, heading.Date, Style::HAlign::Left);
        captionLine(book, 2, T::Number, heading.Number, Style::HAlign::Left);
        captionLine(book, 3, heading.SellerCaption, heading.SellerName, Style::HAlign::Left);
        captionLine(book, 4, heading.CustomerCaption, heading.CustomerName, Style::HAlign::Left);
        // Rows 0 to 4 hold the title and the four caption lines. Row 5 stays blank, and the table
        // starts at row 6.
        r = 6;
    }
    // A table with no data rows writes nothing, not even its header. Unlike the CSV, the rows here
    // keep column 0.
    if (table && table->DataRowCount() > 0)
    {
        Style bold;
        bold.bold = true;
        book.writeRow(r, 0, rowTexts(*table, 0, 0), bold);
        book.box(r, 0, r, lastCol);
        ++r;
        const int rows = table->DataRowCount();
        // Example: from row 6, the header is row 6, three data rows fill 7 to 9, and a visible
        // footer goes to row 10.
        for (int i = 0; i < rows; ++i)
            book.writeRow(r + i, 0, rowTexts(*table, i + 1, 0));
        book.box(r, 0, r + rows - 1, lastCol);
        r += rows;
        if (table->FooterVisible())
        {
            // The sum caption takes column 0, so the footer's values start at column 1, under
            // their own columns.
            book.write(r, 0, T::Sum);
            book.writeRow(r, 1, rowTexts(*table, table->RowCount() - 1, 1), bold);
            book.box(r, 0, r, lastCol);
            ++r;
        }
    }
    if (!config.OnlyTable)
    {
        // One blank row separates the table from the end fields. The final amount and the note
        // follow only when the invoice's settings show them.
        ++r;
        for (const InvoiceEndField &field : invoice.EndFields())
            captionLine(book, r++, field.Caption, field.Text + (field.Percent ? T::PercentSuffix : QString()),
                        Style::HAlign::Right);
        if (invoice.ShowsSummaryPanel())
            captionLine(book, r++, T::FinalAmount, invoice.SumAll(), Style::HAlign::Right);
        if (invoice.ShowsNote())
            captionLine(book, r++, T::Note, invoice.Heading().Note, Style::HAlign::Right);
    }
    return book.save(fileName);
}

Result<void> WriteCustomersCsv(const QList<QStringList> &records, const TFieldCap &fields, const TCSVConfig &config,
                               const QString &fileName)
{
    CsvDocument csv(config);
    if (config.WithHeaderFooter)
    {
        csv.fields(captions(fields));
        csv.lineBreak();
    }
    for (const QStringList &record : records)
    {
        csv.fields(customerTexts(record));
        csv.lineBreak();
    }
    return csv.save(fileName);
}

Result<void> WriteCustomersWorkbook(const QList<QStringList> &records, const TFieldCap &fields,
                                    const TCSVConfig &config, const QString &fileName)
{
    // The sheet is named with the fixed customer sheet text. Captions go in the first row only
    // when WithHeaderFooter is set.
    WorkbookWriter book(T::CustomerSheet);
    int r = 0;
    if (config.WithHeaderFooter)
        book.writeRow(r++, 0, captions(fields));
    for (const QStringList &record : records)
        book.writeRow(r++, 0, customerTexts(record));
    return book.save(fileName);
}

// This writes to the given path with no dialog, and it reports the outcome through ui like the
// other exports.
bool ExportInvoiceToExcel(const IInvoiceExchange &invoice, const TCSVConfig &config, const QString &fileName,
                          IExportUi &ui)
{
    return reported(WriteInvoiceWorkbook(invoice, config, fileName), fileName, ui);
}

bool ExportInvoice(IInvoiceExchange &invoice, const TCSVConfig &config, IExportUi &ui)
{
    // A value still being typed into a cell is taken into the invoice before the dialog opens, so
    // the export includes it.
    invoice.TakePendingEdit();
    const auto chosen = chooseFile(ui);
    // A cancelled dialog, or a file name that is too long, returns false without writing anything.
    if (!chosen)
        return false;
    if (chosen->second == SpreadsheetKind::Workbook)
        return ExportInvoiceToExcel(invoice, config, chosen->first, ui);
    return reported(WriteInvoiceCsv(invoice, config, chosen->first), chosen->first, ui);
}

bool ExportCustomers(const QList<QStringList> &records, const TFieldCap &fields, const TCSVConfig &config,
                     IExportUi &ui)
{
    const auto chosen = chooseFile(ui);
    if (!chosen)
        return false;
    if (chosen->second == SpreadsheetKind::Workbook)
        return reported(WriteCustomersWorkbook(records, fields, config, chosen->first), chosen->first, ui);
    return reported(WriteCustomersCsv(records, fields, config, chosen->first), chosen->first, ui);
}

bool ExportWarehouse(const WarehouseExportTable &table, const QString &sheetName, const TCSVConfig &config,
                     IExportUi &ui)
{
    const auto chosen = chooseFile(ui);
    if (!chosen)
        return false;
    if (chosen->second == SpreadsheetKind::Workbook)
        return reported(WriteWarehouseWorkbook(chosen->first, sheetName, table, config.WithHeaderFooter), chosen->first,
                        ui);
    return reported(WriteWarehouseCsv(chosen->first, table, config), chosen->first, ui);
}
} // namespace Durvan
