/*
 * Tells whether an id can name a sheet, finds the installed pack for an id, installs the packs
 * that ship beside the program, and copies a loaded sheet's header defaults into the invoice.
 * FindSheetFileForId passes each id through NamesASheet and then hands the trimmed id to
 * ChooseSheetFile. InstallBundledSheets reads each pack of a folder and installs only those whose
 * id FindInstalledSheet does not know yet.
 */
#include "shell/startup/SheetLoading.h"

#include <QDir>

#include "foundation/DurvanDefines.h"
#include "sheet/Invoice.h"
#include "sheet/QVDurvan.h"
#include "shell/ShellTexts.h"
#include "shell/startup/FileDispatcher.h"
#include "shell/startup/FileTypeHandlers.h"
#include "shell/startup/InstalledSheets.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A shorter id is no sheet id at all.
constexpr qsizetype MAX_IGNORED_ID_LENGTH = 4;
} // namespace

namespace Durvan
{
bool NamesASheet(const QString &sheetId)
{
    // Trimmed first, so "  ab12  " counts 4 characters and names nothing, while "ab123" names a
    // sheet.
    return sheetId.trimmed().size() > MAX_IGNORED_ID_LENGTH;
}

std::optional<QString> FindSheetFileForId(const QString &sheetId, ISheetPackReader &reader, ISheetChooser *chooser)
{
    if (!NamesASheet(sheetId))
        return std::nullopt;
    // Trimmed again here so ChooseSheetFile never sees the surrounding spaces the test above
    // ignored.
    const QString id = sheetId.trimmed();
    return ChooseSheetFile(id, reader, chooser);
}

QStringList InstallBundledSheets(const QString &bundleFolder, ISheetPackReader &reader, IFileTypeHandlers &handlers)
{
    QStringList installed;
    const QDir folder(bundleFolder);
    if (!folder.exists())
        return installed;
    // Only files ending in .qvd are tried, in name order, which is the order of the returned ids.
    for (const QString &name : folder.entryList({u"*.qvd"_s}, QDir::Files, QDir::Name))
    {
        const QString path = folder.filePath(name);
        const std::optional<TSheetPackInfo> info = reader.ReadSheetPack(path);
        // Skipped: files that do not read as a pack, packs whose id is blank, and ids already
        // installed, so running this a second time installs nothing again.
        if (!info || info->GID.trimmed().isEmpty() || FindInstalledSheet(reader, info->GID))
            continue;
        // An id is returned only when InstallSheetFile reports success; a failed install is passed
        // over without a message.
        if (handlers.InstallSheetFile(path, true))
            installed.append(info->GID);
    }
    return installed;
}

QString BundledSheetsFolder()
{
    // The folder name is appended with no separator of its own, so the result ends in "sheets/".
    return ProgramFolder() + u"sheets/"_s;
}
void ApplySheetHeaderDefaults(Invoice &invoice)
{
    const TConfigDataSettings &settings = invoice.Sheet().ConfigDataSettings;
    // The sheet's margins stand over what its settings file kept, until a document brings its own.
    const std::pair<QString, int> margins[] = {{u"MarginTop"_s, settings.margin_top},
                                               {u"MarginLeft"_s, settings.margin_left},
                                               {u"MarginBottom"_s, settings.margin_bottom},
                                               {u"MarginRight"_s, settings.margin_right}};
    for (const auto &[name, value] : margins)
        invoice.SetHeaderValue(name, QString::number(value));
    // An empty title leaves whatever Tittle the header already has, while both captions are always
    // written, falling back to the program's texts.
    if (!settings.def_Tittle.isEmpty())
        invoice.SetHeaderValue(u"Tittle"_s, settings.def_Tittle);
    invoice.SetHeaderValue(u"ComCaption"_s, settings.def_ComCaption.isEmpty() ? ShellTexts::DefaultSellerCaption()
                                                                              : settings.def_ComCaption);
    invoice.SetHeaderValue(u"CustCaption"_s, settings.def_CustCaption.isEmpty() ? ShellTexts::DefaultCustomerCaption()
                                                                                : settings.def_CustCaption);
}
} // namespace Durvan
