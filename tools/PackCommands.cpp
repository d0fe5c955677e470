#include "ToolCommand.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/QVFilePack.h"
#include "foundation/SafeName.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const char *const USAGE = "usage: durvan-tool pack create OUT FILE... | pack list PACK | pack extract PACK DIR\n";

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

int create(const QStringList &args, ToolIo &io)
{
    TQVFilePack pack;
    pack.setHeader(SHEET_PACK_HEADER);
    for (const QString &file : args.mid(1))
    {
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
} // namespace

int runPackCommand(const QStringList &args, ToolIo &io)
{
    const QString action = args.value(0);
    if (action == u"create"_s && args.size() >= 2)
        return create(args.mid(1), io);
    if (action == u"list"_s && args.size() == 2)
        return list(args.at(1), io);
    if (action == u"extract"_s && args.size() == 3)
        return extract(args.at(1), args.at(2), io);
    io.err << USAGE;
    return 2;
}
