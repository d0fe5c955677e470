/*
 * Runs "invoice calc". The command line is parsed into Arguments, and ToolInvoice loads the sheet
 * and an optional document with the options set here. Tables are then filled from tab-separated
 * files and the invoice is recalculated. Finally every data row, table footer, end field, the
 * total and its words are printed. runInvoiceCommand hands "export" and "pdf" to their own
 * commands before any parsing. Exit codes are 2 for usage, 1 for a failure and 0 for success.
 */
#include "ToolCommand.h"
#include "ToolInvoice.h"

#include <QFile>

#include "foundation/QVStringTools.h"
#include "sheet/CalculationDriver.h"
#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const char *const USAGE = "usage: durvan-tool invoice calc SHEET.qvd [--rows T=FILE.tsv]... [--doc FILE.qkf]"
                          " [--decimals N] [--round UNIT] [--round-sums]\n";

// Decimals and round stay text until calc reads them, so a bad decimals value is not a usage
// error.
struct Arguments
{
    QString sheet;
    // Pairs of table index and rows file, kept in the order given. A table named twice is filled
    // twice, and the later file wins.
    QList<std::pair<int, QString>> rows;
    QString document;
    QString decimals = u"2"_s;
    QString round = u"0"_s;
    bool roundSums = false;
};

// Any unknown flag, or a flag without a following value, fails the whole parse. "--rows" splits at
// the first '='. "1=items.tsv" gives table 1 and path "items.tsv". "=x" (equals at 0), "a=x" (not
// a number), "-1=x" (negative) and text with no '=' (equals -1) are all refused.
bool readArguments(const QStringList &args, Arguments &parsed)
{
    if (args.size() < 2 || args.at(0) != u"calc"_s)
        return false;
    parsed.sheet = args.at(1);
    for (qsizetype i = 2; i < args.size(); ++i)
    {
        const QString &flag = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (flag == u"--round-sums"_s)
            parsed.roundSums = true;
        else if (flag == u"--rows"_s && hasValue)
        {
            const QString value = args.at(++i);
            const qsizetype equals = value.indexOf(u'=');
            bool ok = false;
            const int table = value.left(equals).toInt(&ok);
            if (equals < 1 || !ok || table < 0)
                return false;
            parsed.rows.append({table, value.mid(equals + 1)});
        }
        else if (flag == u"--doc"_s && hasValue)
            parsed.document = args.at(++i);
        else if (flag == u"--decimals"_s && hasValue)
            parsed.decimals = args.at(++i);
        else if (flag == u"--round"_s && hasValue)
            parsed.round = args.at(++i);
        else
            return false;
    }
    return true;
}

// One line a row, cells from column 1, tab-separated; a carriage return before the line feed
// is dropped.
bool readRows(const QString &path, QList<QStringList> &rows, ToolIo &io)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        io.err << "invoice: " << path << ": " << file.errorString() << '\n';
        return false;
    }
    const QString text = QString::fromUtf8(file.readAll());
    // Only the empty piece after a final line feed is dropped. Blank lines inside the file stay,
    // each as a row with one empty cell.
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString line : lines)
    {
        if (line.endsWith(u'\r'))
            line.chop(1);
        rows.append(line.split(u'\t'));
    }
    return true;
}

// Cells of one row from column 0 up, joined with " | ".
QString joined(const TQVGrideModel &grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid.ColCount(); ++c)
        cells.append(grid.Cell(c, row));
    return cells.join(u" | "_s);
}

void print(const Invoice &invoice, ToolIo &io)
{
    for (int t = 0; t < invoice.TableCount(); ++t)
    {
        const TQVGrideModel &grid = *invoice.Table(t);
        // Data rows are read from index 1 through DataRowCount inclusive. The footer line follows
        // each table's rows.
        for (int r = 1; r <= grid.DataRowCount(); ++r)
            io.out << "row " << t << '.' << r << ": " << joined(grid, r) << '\n';
        QStringList footer;
        for (int c = 0; c < grid.ColCount(); ++c)
            footer.append(grid.FooterText(c));
        io.out << "table " << t << ": " << footer.join(u" | "_s) << '\n';
    }
    const EndCalcFieldList &fields = invoice.Fields();
    for (int i = 0; i < fields.Count(); ++i)
        io.out << "field " << fields.Item(i).FieldName << ": " << fields.Item(i).Text() << '\n';
    io.out << "total: " << invoice.TotalText() << '\n' << "words: " << invoice.TotalWords() << '\n';
}

int calc(const Arguments &arguments, ToolIo &io)
{
    ToolInvoice tool(io.err, u"invoice"_s);
    Invoice &invoice = tool.invoice();
    // The options the command line gives, in the options' values, where a document opened sets
    // its own rounding and price unit as it does in the window.
    TStoredOptions &options = tool.options();
    bool wholeDecimals = false;
    // Decimals that are not a whole number fall back to the CalculationOptions default rather than
    // failing. For example, "2.5" or "x" both give that default.
    const int decimals = arguments.decimals.trimmed().toInt(&wholeDecimals);
    options.values().DecimalPlaces = wholeDecimals ? decimals : CalculationOptions().decimals;
    options.SetRoundUnit(arguments.round);
    options.SetPriceUnit(CalculationOptions().priceUnit);
    // All options are set and handed to useOptions before the sheet loads and the document opens.
    tool.useOptions(arguments.roundSums);
    if (!tool.loadSheet(arguments.sheet) || !tool.openDocument(arguments.sheet, arguments.document))
        return 1;
    {
        // The batch lives only inside this block. It therefore ends before print, and also on each
        // early return.
        InvoiceBatch batch(invoice);
        for (const auto &[table, path] : arguments.rows)
        {
            QList<QStringList> rows;
            if (!readRows(path, rows, io))
                return 1;
            // An index the sheet lacks stops the run with exit 1. Tables from earlier --rows files
            // have already been filled by then.
            if (!invoice.Table(table))
            {
                io.err << "invoice: the sheet has no table " << table << '\n';
                return 1;
            }
            // SetDataRows replaces the table's rows; UpdateRadif is called after each replacement.
            invoice.Table(table)->SetDataRows(rows);
            invoice.Table(table)->UpdateRadif();
        }
        // One run over what stands (an opened document has had its own).
        if (!arguments.rows.isEmpty() || arguments.document.isEmpty())
            invoice.Recalculate();
    }
    print(invoice, io);
    return 0;
}
} // namespace

// args.value(0) gives empty text for an empty list, so an empty command reaches readArguments and
// gets the usage message.
int runInvoiceCommand(const QStringList &args, ToolIo &io)
{
    if (args.value(0) == u"export"_s)
        return runInvoiceExportCommand(args, io);
    if (args.value(0) == u"pdf"_s)
        return runInvoicePdfCommand(args, io);
    Arguments arguments;
    if (!readArguments(args, arguments))
    {
        io.err << USAGE;
        return 2;
    }
    return calc(arguments, io);
}
