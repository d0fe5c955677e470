/*
 * Lists, names, picks and removes the installed sheet packs, the ".qvd" files of the sheets
 * folder, reading each header through the given ISheetPackReader. Every lookup by id goes through
 * FindInstalledSheet with the id trimmed, and UninstallSheet reports each outcome through
 * IShellPrompts.
 */
#include "shell/startup/InstalledSheets.h"

#include <algorithm>

#include <QDir>
#include <QFile>

#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "sheet/ShellPrompts.h"
#include "shell/ShellTexts.h"
#include "shell/startup/SheetChooserTexts.h"
#include "shell/startup/SheetLoading.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Ids this long or longer name a sheet well enough to look it up without asking.
constexpr qsizetype MIN_LOOKUP_ID_LENGTH = 6;
} // namespace

namespace Durvan
{
QList<TInstalledSheetEntry> ListInstalledSheets(ISheetPackReader &reader)
{
    const QDir folder(GetSheetsFolder());
    QStringList names = folder.entryList({u"*.qvd"_s}, QDir::Files, QDir::Name);
    // Sorted by name, then reversed, so "b.qvd" is listed before "a.qvd".
    std::reverse(names.begin(), names.end());
    QList<TInstalledSheetEntry> sheets;
    for (const QString &name : std::as_const(names))
    {
        const QString path = folder.filePath(name);
        // A pack the installer would refuse for its id cannot be opened by it either.
        if (std::optional<TSheetPackInfo> info = reader.ReadSheetPack(path); info && UsableSheetId(info->GID))
            sheets.append(TInstalledSheetEntry{path, std::move(*info)});
    }
    return sheets;
}

QString InstalledSheetName(ISheetPackReader &reader, const QString &sheetId)
{
    // The file found is read again for its name; a file that no longer reads gives an empty name
    // too.
    const std::optional<TInstalledSheet> installed = FindInstalledSheet(reader, sheetId.trimmed());
    if (!installed)
        return {};
    const std::optional<TSheetPackInfo> info = reader.ReadSheetPack(installed->FileName);
    return info ? info->Name : QString();
}

QString SheetGroupNames(const QList<quint8> &groups)
{
    const QStringList names = SheetChooserTexts::GroupNames();
    QStringList named;
    for (const quint8 group : groups)
    {
        // Groups count from 1, so group 3 takes the third name; 0 and numbers past the list are
        // dropped, e.g. {1, 0, 12} gives only the first name.
        if (group >= 1 && group <= names.size())
            named.append(names.at(group - 1));
    }
    return named.join(u',');
}

std::optional<QString> ChooseSheetFile(const QString &sheetId, ISheetPackReader &reader, ISheetChooser *chooser)
{
    const QString id = sheetId.trimmed();
    // " ABCDEF " trims to six characters and is looked up; a long id that is not installed gives
    // nothing, without falling back to the chooser.
    if (id.size() >= MIN_LOOKUP_ID_LENGTH)
    {
        if (const std::optional<TInstalledSheet> installed = FindInstalledSheet(reader, id))
            return installed->FileName;
        return std::nullopt;
    }
    QString chosen;
    // A shorter id goes to the chooser; with no chooser, nothing is chosen.
    if (chooser && chooser->ChooseSheet(id, chosen))
        return chosen;
    return std::nullopt;
}

bool UninstallSheet(const QString &sheetId, ISheetPackReader &reader, IShellPrompts &prompts)
{
    namespace Texts = SheetChooserTexts;
    const QString id = sheetId.trimmed();
    if (id.isEmpty())
    {
        prompts.ShowMessage(Texts::NothingSelected());
        return false;
    }
    // The question comes before the lookup, so an id no sheet carries is reported only after the
    // user agrees.
    if (!prompts.AskYesNo(Texts::UninstallQuestion(), Texts::UninstallCaptionPrefix() + id))
        return false;
    const std::optional<TInstalledSheet> installed = FindInstalledSheet(reader, id);
    if (!installed)
    {
        prompts.ShowMessage(Texts::UninstallNotFound());
        return false;
    }
    QFile file(installed->FileName);
    if (!file.remove())
    {
        qCWarning(lcShell) << "could not remove the sheet" << installed->FileName << file.errorString();
        // The fixed text is followed by the path and the file's error on their own lines, passed
        // through ShellTexts::LeftToRight.
        prompts.ShowMessage(Texts::UninstallFailed()
                            + ShellTexts::LeftToRight(installed->FileName + u'\n' + file.errorString()));
        return false;
    }
    prompts.ShowMessage(Texts::UninstallDone());
    return true;
}

QString MoreSheetsPageUrl()
{
    return ProductPageUrl() + u"/sheets"_s;
}
} // namespace Durvan
