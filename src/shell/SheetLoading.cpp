/*
 * Helpers for sheet packs outside any widget: turning a sheet id into an installed file, and
 * installing the packs that come beside the program and are not installed yet.
 */
#include "shell/SheetLoading.h"

#include <QDir>

#include "foundation/DurvanDefines.h"
#include "shell/FileDispatcher.h"
#include "shell/FileTypeHandlers.h"
#include "shell/InstalledSheets.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A shorter id is no sheet id at all.
constexpr qsizetype MAX_IGNORED_ID_LENGTH = 4;
} // namespace

namespace Durvan
{
std::optional<QString> FindSheetFileForId(const QString &sheetId, ISheetPackReader &reader, ISheetChooser *chooser)
{
    const QString id = sheetId.trimmed();
    // Trimmed first: "  ab12 " is 4 characters and names nothing. A null chooser is passed on as
    // it came.
    if (id.size() <= MAX_IGNORED_ID_LENGTH)
        return std::nullopt;
    return ChooseSheetFile(id, reader, chooser);
}

QStringList InstallBundledSheets(const QString &bundleFolder, ISheetPackReader &reader, IFileTypeHandlers &handlers)
{
    QStringList installed;
    const QDir folder(bundleFolder);
    if (!folder.exists())
        return installed;
    for (const QString &name : folder.entryList({u"*.qvd"_s}, QDir::Files, QDir::Name))
    {
        const QString path = folder.filePath(name);
        const std::optional<TSheetPackInfo> info = reader.ReadSheetPack(path);
        // Skipped are unreadable packs, packs with a blank GID and GIDs already installed; only
        // installs that succeed are reported.
        if (!info || info->GID.trimmed().isEmpty() || FindInstalledSheet(reader, info->GID))
            continue;
        if (handlers.InstallSheetFile(path, true))
            installed.append(info->GID);
    }
    return installed;
}

QString BundledSheetsFolder()
{
    // "sheets/" is appended directly to ProgramFolder().
    return ProgramFolder() + u"sheets/"_s;
}
} // namespace Durvan
