/*
 * Works out the folders that saving and file dialogs start from. A configured folder is checked by
 * ConfiguredSaveFolder, which falls back to "Durvans/" in the documents folder, and MakeFolder
 * creates the chosen folder with its parents on demand. DialogStartFolder prefers the open
 * document's own folder and falls back quietly. CheckDefSaveLocation and GetCurFolderSaveAuto tell
 * the user through the prompts when a folder cannot be made, and GetCurFolderSaveAuto adds one
 * subfolder per sheet id below the default.
 */
#include "documents/SaveFolders.h"

#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFileInfo>

#include "documents/DocumentTexts.h"
#include "foundation/FileFunctions.h"
#include "foundation/SafeName.h"
#include "sheet/ShellPrompts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
QString DefaultSaveFolder()
{
    return GetDocumentsPath() + u"Durvans/"_s;
}

QString ConfiguredSaveFolder(const QString &configured)
{
    const QString folder = configured.trimmed();
    // A setting containing any backslash is treated like an empty or relative one, and the default
    // folder is used instead.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || folder.contains(u'\\'))
        return DefaultSaveFolder();
    // cleanPath folds "/a//b/../c" into "/a/c" before the delimiter is added.
    return SetPathDelimiter(QDir::cleanPath(folder), true);
}

bool MakeFolder(const QString &folder, QString &errorText)
{
    errorText.clear();
    if (QFileInfo(folder).isDir())
        return true;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folder.toStdU16String()), error);
    // The folder is checked again after creating it, which catches a path that exists but is not a
    // folder; the error text then says so.
    if (error || !QFileInfo(folder).isDir())
    {
        errorText = error ? QString::fromLocal8Bit(error.message()) : u"not a folder"_s;
        return false;
    }
    return true;
}

QString DialogStartFolder(const QString &documentPath, const QString &configuredSaveFolder)
{
    if (!documentPath.isEmpty())
    {
        const QFileInfo document(documentPath);
        if (document.isAbsolute() && document.absoluteDir().exists())
            return SetPathDelimiter(document.absolutePath(), true);
    }
    const QString saveFolder = ConfiguredSaveFolder(configuredSaveFolder);
    QString errorText;
    // A save folder that cannot be made gives way without a message to the documents folder, so
    // the dialog still opens.
    if (MakeFolder(saveFolder, errorText))
        return saveFolder;
    return GetDocumentsPath();
}

bool CheckDefSaveLocation(const QString &configured, QString &folder, IShellPrompts &prompts)
{
    const QString target = ConfiguredSaveFolder(configured);
    QString errorText;
    if (!MakeFolder(target, errorText))
    {
        prompts.ShowMessage(DocumentTexts::DefaultFolderInaccessible + errorText);
        return false;
    }
    folder = target;
    return true;
}

bool GetCurFolderSaveAuto(const QString &configured, const QString &sheetId, QString &folder, IShellPrompts &prompts)
{
    QString base;
    if (!CheckDefSaveLocation(configured, base, prompts))
        return false;
    if (sheetId.isEmpty())
    {
        folder = base;
        return true;
    }
    const QString target = base + sheetId + u'/';
    QString errorText;
    // The sheet id becomes a path part, so it must pass SafeName first. When it fails, its message
    // is what the user sees and MakeFolder is never reached.
    const Result<SafeName> name = SafeName::make(sheetId);
    if (!name.ok())
        errorText = name.error().message;
    if (!name.ok() || !MakeFolder(target, errorText))
    {
        prompts.ShowMessage(DocumentTexts::FolderPrefix + target + DocumentTexts::FolderInaccessibleSuffix + u'\n'
                            + errorText);
        return false;
    }
    folder = target;
    return true;
}
} // namespace Durvan
