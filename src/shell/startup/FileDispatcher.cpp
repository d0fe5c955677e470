/*
 * Sorts a path by its extension, case-insensitively, for two uses. At startup, documents are
 * passed back to open in the window, and the other known kinds go to the file type handlers or to
 * an unsupported-type message. Inside the running window, only documents and templates count.
 */
#include "shell/startup/FileDispatcher.h"

#include <QFileInfo>

#include "sheet/ShellPrompts.h"
#include "shell/ShellTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
TStartupFileKind StartupFileKind(const QString &path)
{
    // The suffix after the last point of the name; a point in a folder name does not count.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // "C:/a.b/sheet.QVD" gives ".qvd", while "C:/a.b/readme" gives empty, which counts as a
    // document because the folder's point is not read.
    const QString extension = dot < 0 ? QString() : name.mid(dot).toLower();
    if (extension.isEmpty() || extension == u".qkf"_s || extension == u".qvdt"_s)
        return TStartupFileKind::sfDocument;
    // An installed sheet and a sheet to install are the same pack; the desktop opens both here.
    if (extension == u".qvdi"_s || extension == u".qvd"_s)
        return TStartupFileKind::sfSheetPack;
    if (extension == u".qvdb"_s)
        return TStartupFileKind::sfBackup;
    if (extension == u".qkdf"_s)
        return TStartupFileKind::sfWarehouse;
    return TStartupFileKind::sfUnknown;
}

TWindowFileKind WindowFileKind(const QString &path)
{
    // The suffix follows the name's last point, so "notes" gives wfNone here even though
    // StartupFileKind takes it as a document.
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == u"qkf"_s)
        return TWindowFileKind::wfDocument;
    if (extension == u"qvdt"_s)
        return TWindowFileKind::wfTemplate;
    return TWindowFileKind::wfNone;
}
} // namespace Durvan

bool OpenFileByExtension(const QString &path, bool &startWindow, QString &startupFile, IFileTypeHandlers &handlers,
                         IShellPrompts &prompts)
{
    using Durvan::TStartupFileKind;
    // Both outputs are reset first, so every path that is not a document returns false, with
    // startWindow false and startupFile empty.
    startWindow = false;
    startupFile.clear();
    switch (Durvan::StartupFileKind(path))
    {
    case TStartupFileKind::sfDocument:
        startWindow = true;
        startupFile = path;
        return true;
    case TStartupFileKind::sfSheetPack:
        // The pack is installed with prompts (not silent), and its result is ignored: the program
        // still does not open its window.
        handlers.InstallSheetFile(path, false);
        break;
    case TStartupFileKind::sfBackup:
        handlers.OpenBackupForRestore(path);
        break;
    case TStartupFileKind::sfWarehouse:
        handlers.ReplaceWarehouseData(path);
        break;
    case TStartupFileKind::sfUnknown:
        prompts.ShowMessage(Durvan::ShellTexts::UnsupportedFileType());
        break;
    }
    return false;
}
