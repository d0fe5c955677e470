/*
 * Runs the "pack" actions. create writes a pack with SHEET_PACK_HEADER, naming each entry by its
 * file's base name. list prints each entry with its size, and extract writes entries into a folder
 * after every name has passed the check. build makes a sheet pack from a config file. dump reads a
 * sheet pack and prints its configuration. runPackCommand checks each action's argument count;
 * failures return 1 and usage errors 2.
 */
#include "ToolCommand.h"

#include <QDir>
#include <QFileInfo>

#include "app/ProgramEnvironment.h"
#include "foundation/QVFilePack.h"
#include "foundation/SafeName.h"
#include "sheet/QVDurvan.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const char *const USAGE = "usage: durvan-tool pack create OUT FILE... | pack list PACK | pack extract PACK DIR"
                          " | pack build CONFIG.ini OUT.qvd | pack dump PACK\n";

// Returns 0 on success and 1 after printing the error, so callers can test the result directly and
// pass it on.
int loadPack(const QString &path, TQVFilePack &pack, ToolIo &io)
{
    const Durvan::Result<void> loaded = pack.LoadFromFile(path);
    if (!loaded.ok())
    {
        io.err << "pack: " << path << ": " << loaded.error().message << '\n';
        return 1;
    }
    return 0;
}

// args[0] is the output and the rest are input files. With no input files, a pack with only the
// header is saved.
int create(const QStringList &args, ToolIo &io)
{
    TQVFilePack pack;
    pack.setHeader(SHEET_PACK_HEADER);
    for (const QString &file : args.mid(1))
    {
        // The entry takes the file's base name, while its content is read from the path as given.
        const Durvan::Result<void> added = pack.AddFile(QFileInfo(file).fileName(), file);
        if (!added.ok())
        {
            io.err << "pack: " << added.error().message << '\n';
            return 1;
        }
    }
    const Durvan::Result<void> saved = pack.SaveToFile(args.at(0));
    if (!saved.ok())
    {
        io.err << "pack: " << saved.error().message << '\n';
        return 1;
    }
    return 0;
}

int list(const QString &path, ToolIo &io)
{
    TQVFilePack pack;
    if (const int failed = loadPack(path, pack, io))
        return failed;
    for (const TQVFileItem &item : pack.FileItems)
        io.out << item.Name << '\t' << item.Stream.size() << '\n';
    return 0;
}

int extract(const QString &path, const QString &folder, ToolIo &io)
{
    TQVFilePack pack;
    if (const int failed = loadPack(path, pack, io))
        return failed;
    // Entry names come from the file: each must be a plain name before it becomes a path,
    // and nothing is written unless every name passes.
    for (const TQVFileItem &item : pack.FileItems)
    {
        if (!SafeName::isValid(item.Name))
        {
            io.err << "pack: refusing unsafe entry name \"" << item.Name << "\"\n";
            return 1;
        }
    }
    const QDir target(folder);
    // Entries are written in pack order. If one fails, the files written before it stay in the
    // folder.
    for (const TQVFileItem &item : pack.FileItems)
    {
        if (!item.SaveToFile(target.filePath(item.Name), true))
        {
            io.err << "pack: could not write " << target.filePath(item.Name) << '\n';
            return 1;
        }
    }
    return 0;
}
int build(const QString &config, const QString &output, ToolIo &io)
{
    TQVDurvan sheet;
    const Durvan::Result<void> built = sheet.MakeDurvanPack(config, output);
    if (!built.ok())
    {
        io.err << "pack: " << built.error().message << '\n';
        return 1;
    }
    io.out << output << '\n';
    return 0;
}

// ttNormal, and any value outside the two listed cases, prints as "normal".
QString tableTypeName(TTableType type)
{
    switch (type)
    {
    case TTableType::ttAutoDistinct:
        return u"autodistinct"_s;
    case TTableType::ttAutoFromTables:
        return u"autofromtables"_s;
    case TTableType::ttNormal:
        break;
    }
    return u"normal"_s;
}

// Messages the environment reports while reading are collected. On failure they are appended to
// the error line, along with the sheet's refusal message when it has one.
int dump(const QString &path, ToolIo &io)
{
    QStringList messages;
    const SheetEnvironment environment =
        Durvan::ProgramSheetEnvironment([&messages](const QString &m) { messages.append(m); });
    TQVDurvan sheet(environment);
    const bool ok = sheet.ReadFromFile(path, false);
    if (!ok)
    {
        io.err << "pack: " << path << ": not a readable sheet pack";
        for (const QString &m : messages)
            io.err << " (" << m << ')';
        if (!sheet.RefusalMessage().isEmpty())
            io.err << " (" << sheet.RefusalMessage() << ')';
        io.err << '\n';
        return 1;
    }
    const TConfigDataInfo &info = sheet.ConfigDataInfo;
    QStringList groups;
    // Group numbers are quint8 values, printed as decimal numbers joined by commas.
    for (const quint8 g : info.Groups)
        groups.append(QString::number(g));
    io.out << "name: " << info.Name << '\n'
           << "gid: " << info.GID << '\n'
           << "version: " << info.Version << '\n'
           << "author: " << info.Aouther << '\n'
           << "groups: " << groups.join(u',') << '\n'
           << "page size: " << info.PageSize << '\n'
           << "calcs order: " << sheet.ConfigDataSettings.CalcsOrder << '\n'
           << "entries:";
    for (const TQVFileItem &item : sheet.FilePack().FileItems)
        io.out << ' ' << item.Name;
    io.out << '\n' << "tables: " << sheet.TableCount() << '\n';
    for (int t = 0; t < sheet.TableCount(); ++t)
    {
        const TConfigDataTable &table = sheet.ConfigDataTable.at(static_cast<std::size_t>(t));
        io.out << "table " << t << ": " << table.Caption << " (" << tableTypeName(table.TableType) << ", " << table.Cols
               << " columns)\n"
               << "  columns: " << table.ColsName.Text() << '\n'
               << "  attrib: " << table.Attrib << '\n'
               << "  summed: " << table.CS.Text() << "  end sum: " << table.ES << "  row number: " << table.radif
               << "  unit: " << table.vahed << '\n';
        // The formula and reference lines are printed only when they have content.
        if (!table.preCalcs.isEmpty())
            io.out << "  pre-calcs: " << table.preCalcs << '\n';
        if (!table.Calcs.isEmpty())
            io.out << "  calcs: " << table.Calcs << '\n';
        if (!table.CalcsAfterIf.isEmpty())
            io.out << "  calcs after conditions: " << table.CalcsAfterIf << '\n';
        if (table.IFCalcs->Count() > 0)
            io.out << "  conditions: " << table.IFCalcs->Count() << '\n';
        if (!table.Refrences.Text().isEmpty())
            io.out << "  references: " << table.Refrences.Text() << '\n';
    }
    const TConfigDataEndCalcs &ec = sheet.ConfigDataEndCalcs;
    io.out << "end fields: " << ec.Count << '\n';
    // ECNames().value(i) gives empty text for an index the name list does not reach.
    for (int i = 0; i < ec.Count; ++i)
        io.out << "  " << i << ": " << sheet.ECNames().value(i) << " \"" << sheet.GetECCaption(i) << "\" attrib "
               << ec.GetAttrib(i) << '\n';
    io.out << "  running total into: " << ec.FIS << "  result: " << ec.FES << '\n';
    if (!ec.Formul.isEmpty())
        io.out << "  formulas: " << ec.Formul << '\n';
    return 0;
}
} // namespace

// Each action needs an exact argument count, except create, which needs at least OUT. Any other
// count prints usage.
int runPackCommand(const QStringList &args, ToolIo &io)
{
    const QString action = args.value(0);
    if (action == u"create"_s && args.size() >= 2)
        return create(args.mid(1), io);
    if (action == u"list"_s && args.size() == 2)
        return list(args.at(1), io);
    if (action == u"extract"_s && args.size() == 3)
        return extract(args.at(1), args.at(2), io);
    if (action == u"build"_s && args.size() == 3)
        return build(args.at(1), args.at(2), io);
    if (action == u"dump"_s && args.size() == 2)
        return dump(args.at(1), io);
    io.err << USAGE;
    return 2;
}
