/*
 * Implements workbook dump, invoice export and customers export. The two export commands first
 * take -o OUT out of the arguments and choose workbook or CSV output from the name's ending. They
 * report through wrote, which either prints the error and returns 1 or prints the path and returns
 * 0. Invoice export loads a sheet, fills it from a document or recalculates it on its own, and
 * writes it through InvoiceExchangeAccess. Customers export reads records from an existing
 * database, sorted by code in ascending order. Workbook dump prints one sheet's cells as escaped,
 * tab-separated lines.
 */
#include <QFileInfo>

#include "ToolCommand.h"
#include "app/ProgramEnvironment.h"
#include "books/CustomerBook.h"
#include "exchange/Workbook.h"
#include "sheet/Invoice.h"
#include "sheet/StandaloneDocument.h"
#include "shell/exchange/CustomerExport.h"
#include "shell/exchange/InvoiceExchangeAccess.h"
#include "shell/exchange/UnitExport.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// "-o OUT" taken out of the arguments; empty when it is missing.
QString takeOutput(QStringList &args)
{
    const qsizetype at = args.indexOf(u"-o"_s);
    // When -o is the last word, it is left in the list, and the empty result makes the caller
    // print the usage text.
    if (at < 0 || at + 1 >= args.size())
        return {};
    const QString out = args.at(at + 1);
    args.remove(at, 2);
    return out;
}

int wrote(const Durvan::Result<void> &written, const QString &out, const char *what, ToolIo &io)
{
    if (!written)
    {
        io.err << what << ": " << written.error().message << '\n';
        return 1;
    }
    io.out << "wrote " << out << '\n';
    return 0;
}

// One line per row: a tab, a line break or a backslash inside a cell is written as "\t", "\n",
// "\r" or "\\".
int dumpWorkbook(const QString &path, int sheetNumber, ToolIo &io)
{
    const Durvan::Result<QStringList> names = Durvan::ReadSheetNames(path);
    if (!names)
    {
        io.err << "workbook: " << path << ": " << names.error().message << '\n';
        return 1;
    }
    // sheetNumber counts from 1, while ReadWorksheet counts from 0. A non-number given to --sheet
    // arrives as 0 and is refused here, with the sheet count in the message.
    if (sheetNumber < 1 || sheetNumber > names.value().size())
    {
        io.err << "workbook: " << path << " has " << names.value().size() << " sheets\n";
        return 1;
    }
    const Durvan::Result<Durvan::Worksheet> sheet = Durvan::ReadWorksheet(path, sheetNumber - 1);
    if (!sheet)
    {
        io.err << "workbook: " << path << ": " << sheet.error().message << '\n';
        return 1;
    }
    const Durvan::Worksheet &s = sheet.value();
    io.out << "sheet " << sheetNumber << " of " << names.value().size() << ": " << s.name << " (" << s.rowCount << " x "
           << s.colCount << ")\n";
    for (const QStringList &row : s.rows)
    {
        QStringList cells;
        for (const QString &cell : row)
            cells.append(QString(cell)
                             .replace(u'\\', u"\\\\"_s)
                             .replace(u'\t', u"\\t"_s)
                             .replace(u'\n', u"\\n"_s)
                             .replace(u'\r', u"\\r"_s));
        io.out << cells.join(u'\t') << '\n';
    }
    return 0;
}

int exportInvoice(const QString &sheetFile, const QString &document, const QString &out, ToolIo &io)
{
    // An unknown ending is an argument error, exit 2, and it is checked before any file is opened.
    const std::optional<Durvan::SpreadsheetKind> kind = Durvan::SpreadsheetKindOf(out);
    if (!kind)
    {
        io.err << "invoice: the output must end in .xlsx or .csv\n";
        return 2;
    }
    const SheetEnvironment environment =
        Durvan::ProgramSheetEnvironment([&io](const QString &message) { io.err << message << '\n'; });
    Invoice sheetInvoice(environment);
    if (sheetInvoice.LoadSheet(sheetFile) != TSheetReadOutcome::Read)
    {
        io.err << "invoice: not a sheet this program reads: " << sheetFile << '\n';
        return 1;
    }
    SilentDocumentUi ui;
    StandaloneDocument opened(sheetInvoice, sheetFile, ui);
    // Without --doc, the sheet is recalculated on its own. With it, the document is opened onto
    // the sheet, and any messages the silent UI collected explain a failure.
    if (document.isEmpty())
        sheetInvoice.Recalculate();
    else if (!opened.Open(document))
    {
        io.err << "invoice: " << document << ": "
               << (ui.messages.isEmpty() ? u"the document does not open on this sheet"_s : ui.messages.join(u' '))
               << '\n';
        return 1;
    }
    Durvan::InvoiceExchangeAccess invoice(sheetInvoice);
    const TCSVConfig config;
    // Both writers get the same default config. Only the output's ending picks between them.
    return wrote(*kind == Durvan::SpreadsheetKind::Workbook ? Durvan::WriteInvoiceWorkbook(invoice, config, out)
                                                            : Durvan::WriteInvoiceCsv(invoice, config, out),
                 out, "invoice", io);
}

int exportCustomers(const QString &database, const QStringList &fieldNames, const QString &out, ToolIo &io)
{
    const std::optional<Durvan::SpreadsheetKind> kind = Durvan::SpreadsheetKindOf(out);
    if (!kind)
    {
        io.err << "customers: the output must end in .xlsx or .csv\n";
        return 2;
    }
    // The book would make a missing file; the tool only reads one that is there.
    if (!QFileInfo(database).isFile())
    {
        io.err << "customers: no such database " << database << '\n';
        return 1;
    }
    // Unknown field names are an argument error, exit 2.
    const Durvan::Result<Durvan::TFieldCap> fields = Durvan::CustomerFieldCapsOf(fieldNames);
    if (!fields)
    {
        io.err << "customers: " << fields.error().message << '\n';
        return 2;
    }
    Durvan::CustomerBook book(database);
    const Durvan::Result<QList<QStringList>> records =
        Durvan::CustomerExportRecords(book, fields.value(), Durvan::CustomerSort::CodeAscending);
    // The book is closed before the result is checked, so it is closed on both paths.
    book.close();
    if (!records)
    {
        io.err << "customers: " << records.error().message << '\n';
        return 1;
    }
    const TCSVConfig config;
    return wrote(*kind == Durvan::SpreadsheetKind::Workbook
                     ? Durvan::WriteCustomersWorkbook(records.value(), fields.value(), config, out)
                     : Durvan::WriteCustomersCsv(records.value(), fields.value(), config, out),
                 out, "customers", io);
}
} // namespace

int runWorkbookCommand(const QStringList &args, ToolIo &io)
{
    if (args.value(0) == u"dump"_s && args.size() == 2)
        return dumpWorkbook(args.at(1), 1, io);
    if (args.value(0) == u"dump"_s && args.size() == 4 && args.at(2) == u"--sheet"_s)
        return dumpWorkbook(args.at(1), args.at(3).toInt(), io);
    io.err << "usage: durvan-tool workbook dump FILE [--sheet N]\n";
    return 2;
}

int runInvoiceExportCommand(const QStringList &args, ToolIo &io)
{
    QStringList rest = args;
    const QString out = takeOutput(rest);
    if (rest.value(0) == u"export"_s && !out.isEmpty())
    {
        if (rest.size() == 2)
            return exportInvoice(rest.at(1), QString(), out, io);
        // The document path is taken only as the word after --doc, in fourth place.
        if (rest.size() == 4 && rest.at(2) == u"--doc"_s)
            return exportInvoice(rest.at(1), rest.at(3), out, io);
    }
    io.err << "usage: durvan-tool invoice export SHEET.qvd [--doc FILE.qkf] -o OUT.xlsx|OUT.csv\n";
    return 2;
}

int runCustomersCommand(const QStringList &args, ToolIo &io)
{
    QStringList rest = args;
    const QString out = takeOutput(rest);
    // At least one field name must follow the database path.
    if (rest.value(0) == u"export"_s && rest.size() >= 3 && !out.isEmpty())
        return exportCustomers(rest.at(1), rest.mid(2), out, io);
    io.err << "usage: durvan-tool customers export qdata.db3 FIELD... -o OUT.xlsx|OUT.csv\n";
    return 2;
}
