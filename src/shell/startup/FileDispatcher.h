#pragma once

#include <QString>

class IShellPrompts;

// What the program does with a file it was started with. Documents, templates and names without
// an extension are opened once the window exists; the other known types are handled at once and
// the program then ends without its window; anything else is refused.
namespace Durvan
{
enum class TStartupFileKind
{
    sfDocument,  // ".qkf", ".qvdt" or no extension
    sfSheetPack, // ".qvdi" or ".qvd", to install
    sfBackup,    // ".qvdb", to restore
    sfWarehouse, // ".qkdf", replaces the warehouse file
    sfUnknown,
};

TStartupFileKind StartupFileKind(const QString &path);

// A file opened inside the running program (in the files tab): documents and templates open in
// its window, as they do from the command line. A name without an extension is no document here:
// the tab shows every kind of file.
enum class TWindowFileKind
{
    wfNone,
    wfDocument,
    wfTemplate,
};
TWindowFileKind WindowFileKind(const QString &path);
} // namespace Durvan

// The handlers of the types that never reach the window.
class IFileTypeHandlers
{
public:
    virtual ~IFileTypeHandlers() = default;
    virtual bool InstallSheetFile(const QString &path, bool silent) = 0;
    virtual void OpenBackupForRestore(const QString &path) = 0;
    virtual void ReplaceWarehouseData(const QString &path) = 0;
};

// Clears startWindow for every type it handles or refuses; gives true and sets startupFile when
// the path is a document or template to open.
bool OpenFileByExtension(const QString &path, bool &startWindow, QString &startupFile, IFileTypeHandlers &handlers,
                         IShellPrompts &prompts);
