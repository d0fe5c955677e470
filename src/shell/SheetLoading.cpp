#include "shell/SheetLoading.h"

#include <QDir>

#include "foundation/DurvanDefines.h"
#include "shell/FileDispatcher.h"
#include "shell/FileTypeHandlers.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A shorter id is no sheet id at all; one this long or longer is looked up without asking.
constexpr qsizetype MAX_IGNORED_ID_LENGTH = 4;
constexpr qsizetype MIN_LOOKUP_ID_LENGTH = 6;
} // namespace

namespace Durvan
{
std::optional<QString> FindSheetFileForId(const QString &sheetId, ISheetPackReader &reader, ISheetChooser *chooser)
{
    const QString id = sheetId.trimmed();
    if (id.size() <= MAX_IGNORED_ID_LENGTH)
        return std::nullopt;
    if (id.size() >= MIN_LOOKUP_ID_LENGTH)
    {
        if (const std::optional<TInstalledSheet> installed = FindInstalledSheet(reader, id))
            return installed->FileName;
        return std::nullopt;
    }
    QString chosen;
    if (chooser && chooser->ChooseSheet(id, chosen))
        return chosen;
    return std::nullopt;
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
        if (!info || info->GID.trimmed().isEmpty() || FindInstalledSheet(reader, info->GID))
            continue;
        if (handlers.InstallSheetFile(path, true))
            installed.append(info->GID);
    }
    return installed;
}

QString BundledSheetsFolder()
{
    return ProgramFolder() + u"sheets/"_s;
}
} // namespace Durvan
