/*
 * Answers "sheet list" and "sheet find ID" from the installed sheets. The list prints one
 * tab-separated line per sheet: GID, name, page size and file name. Find prints the file name and
 * page version of the match, or exits with 1 and no output when nothing matches. Any other words
 * print the usage and exit with 2.
 */
#include "ToolCommand.h"

#include "shell/startup/FileTypeHandlers.h"
#include "shell/startup/InstalledSheets.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const char *const USAGE = "usage: durvan-tool sheet list | sheet find ID\n";
} // namespace

int runSheetCommand(const QStringList &args, ToolIo &io)
{
    TSheetPackFileReader reader;
    if (args.size() == 1 && args.at(0) == u"list"_s)
    {
        for (const TInstalledSheetEntry &sheet : Durvan::ListInstalledSheets(reader))
            io.out << sheet.Info.GID << '\t' << sheet.Info.Name << '\t' << sheet.Info.PageSize << '\t' << sheet.FileName
                   << '\n';
        return 0;
    }
    if (args.size() == 2 && args.at(0) == u"find"_s)
    {
        const std::optional<Durvan::TInstalledSheet> found = Durvan::FindInstalledSheet(reader, args.at(1));
        if (!found)
            return 1;
        io.out << found->FileName << '\t' << QString::number(found->PageVersion) << '\n';
        return 0;
    }
    io.err << USAGE;
    return 2;
}
