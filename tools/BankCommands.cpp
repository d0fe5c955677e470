/*
 * Implements the bank subcommand: it reads a warehouse bank file and either prints a stock report
 * as tab-separated text or writes every item to CSV. runBankCommand picks report or exportCsv by
 * the first word. Each of these takes its options out of its own copy of the arguments with
 * takeValue and takeFlag, so what remains must be exactly the positional words. Both read the file
 * through load, which refuses a path that is not an existing file before calling the loader. The
 * exit status is 0 on success, 1 when a file cannot be read or written, and 2 with the usage text
 * for bad arguments.
 */
#include <QFileInfo>

#include "ToolCommand.h"
#include "books/BankFile.h"
#include "books/StockReport.h"
#include "books/WarehouseExport.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const char *const USAGE = "usage: durvan-tool bank report all|short|supply FILE.qkdf [--warehouse N] [--price1 FIELD]"
                          " [--price2 FIELD] [--item-code]\n"
                          "       durvan-tool bank export FILE.qkdf OUT.csv [--delimiter C] [--no-header]\n"
                          "FIELD is one of price0, price1, price2, fe\n";

// Exit code 2 marks argument errors, apart from the 1 used for file failures.
int usage(ToolIo &io)
{
    io.err << USAGE;
    return 2;
}

// The value after `option`, taken out of the arguments with it; `missing` tells an option
// without a value from one not given.
QString takeValue(QStringList &args, const QString &option, bool &missing)
{
    // Only the first occurrence is taken, so a repeated option leaves its second copy among the
    // positional words, and the caller's count check then rejects it. Example: [all, f.qkdf,
    // --warehouse, 3] gives "3" and leaves [all, f.qkdf].
    const qsizetype at = args.indexOf(option);
    if (at < 0)
        return {};
    // An option given as the last word has no value. It stays in the list and missing is set.
    // Missing is only ever set here, never cleared, so one flag can serve several calls.
    if (at + 1 >= args.size())
    {
        missing = true;
        return {};
    }
    const QString value = args.at(at + 1);
    args.remove(at, 2);
    return value;
}

bool takeFlag(QStringList &args, const QString &flag)
{
    return args.removeAll(flag) > 0;
}

// A price field by its name in the field table; -1 for anything that is not a price.
int priceField(const QString &name)
{
    for (const Durvan::BankField field :
         {Durvan::BankField::Price0, Durvan::BankField::Price1, Durvan::BankField::Price2, Durvan::BankField::Fe})
    {
        // Compares the name with the name the field table gives each of the four price fields and
        // returns the matching field's number. An unknown name falls through to -1.
        if (Durvan::BankFieldName(Durvan::bankFieldNumber(field)) == name)
            return Durvan::bankFieldNumber(field);
    }
    return -1;
}

// Only an existing file: the loader takes a missing one for an empty warehouse.
std::optional<Durvan::WarehouseData> load(const QString &path, ToolIo &io)
{
    if (!QFileInfo(path).isFile())
    {
        io.err << "bank: no such file " << path << '\n';
        return std::nullopt;
    }
    Durvan::Result<Durvan::WarehouseData> data = Durvan::LoadBankFile(path);
    if (!data)
    {
        io.err << "bank: " << path << ": " << data.error().message << '\n';
        return std::nullopt;
    }
    return std::move(data.value());
}

int report(QStringList args, ToolIo &io)
{
    bool missing = false;
    const QString warehouse = takeValue(args, u"--warehouse"_s, missing);
    const QString price1 = takeValue(args, u"--price1"_s, missing);
    const QString price2 = takeValue(args, u"--price2"_s, missing);
    const bool itemCode = takeFlag(args, u"--item-code"_s);
    // The options are already taken out, so exactly two words must remain: the report kind and the
    // file, in that order.
    if (missing || args.size() != 2)
        return usage(io);

    Durvan::StockReportOptions options;
    const QString kind = args.at(0);
    if (kind == u"all")
        options.type = Durvan::TReportType::rtAll;
    else if (kind == u"short")
        options.type = Durvan::TReportType::rtIsCountMin;
    else if (kind == u"supply")
        options.type = Durvan::TReportType::rtIsCountMinSupply;
    else
        return usage(io);
    if (!warehouse.isEmpty())
    {
        bool number = false;
        options.warehouse = warehouse.toInt(&number);
        // toInt fails on text such as 3a, and negative numbers are refused as well.
        if (!number || options.warehouse < 0)
            return usage(io);
    }
    if (!price1.isEmpty())
        options.price1Field = priceField(price1);
    if (!price2.isEmpty())
        options.price2Field = priceField(price2);
    // This is where priceField's -1 for an unknown name shows up: either bad field ends with the
    // usage text.
    if (options.price1Field < 0 || options.price2Field < 0)
        return usage(io);
    // --item-code turns off using the tax code as the code.
    options.useTaxCodeForCode = !itemCode;

    const std::optional<Durvan::WarehouseData> data = load(args.at(1), io);
    if (!data)
        return 1;
    const Durvan::StockReport built = Durvan::BuildStockReport(data->WarehouseItems, options);
    for (const Durvan::StockReportRow &row : built.rows)
    {
        io.out << row.radif << '\t' << row.code << '\t' << row.sharh << '\t' << row.count.toText() << '\t' << row.vahed
               << '\t' << row.price0.toText() << '\t' << row.fe.toText() << '\n';
    }
    io.out << "sum\t" << built.sumCount.toText() << '\t' << built.sumPrice0.toText() << '\t' << built.sumFe.toText()
           << '\n';
    return 0;
}

// Every item, and every field but the order count: without a sheet nothing is hidden.
int exportCsv(QStringList args, ToolIo &io)
{
    bool missing = false;
    const QString delimiter = takeValue(args, u"--delimiter"_s, missing);
    const bool noHeader = takeFlag(args, u"--no-header"_s);
    // The delimiter must be one character. Which characters are allowed is checked next, with its
    // own message.
    if (missing || args.size() != 2 || (!delimiter.isEmpty() && delimiter.size() != 1))
        return usage(io);
    if (!delimiter.isEmpty() && !Durvan::IsCsvDelimiter(delimiter.at(0)))
    {
        io.err << "bank: the delimiter is one of Tab , | ;\n";
        return 2;
    }
    const std::optional<Durvan::WarehouseData> data = load(args.at(0), io);
    if (!data)
        return 1;

    TCSVConfig config;
    if (!delimiter.isEmpty())
        config.Delimiter = delimiter.at(0);
    config.WithHeaderFooter = !noHeader;
    QList<int> positions;
    // Every item is taken by position, from 0 to the count minus one, and every field numbered
    // below the Count field.
    for (int i = 0; i < data->WarehouseItems.size(); ++i)
        positions.append(i);
    QList<int> fields;
    for (int field = 0; field < Durvan::bankFieldNumber(Durvan::BankField::Count); ++field)
        fields.append(field);
    const Durvan::Result<void> written =
        Durvan::WriteWarehouseCsv(args.at(1), Durvan::WarehouseExportRows(data->WarehouseItems, positions, fields),
                                  config);
    if (!written)
    {
        io.err << "bank: " << written.error().message << '\n';
        return 1;
    }
    io.out << "wrote " << args.at(1) << '\n';
    return 0;
}
} // namespace

// "bank report ...": one tab-separated line per report row and the sums last; "bank export ...":
// the warehouse window's CSV of every item.
int runBankCommand(const QStringList &args, ToolIo &io)
{
    if (args.isEmpty())
        return usage(io);
    if (args.at(0) == u"report")
        return report(args.mid(1), io);
    if (args.at(0) == u"export")
        return exportCsv(args.mid(1), io);
    return usage(io);
}
