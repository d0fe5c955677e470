/*
 * Keeps one replaceable folder source in a function-local static and falls back to the documents
 * path whenever that source is unset or gives an empty folder.
 */
#include "foundation/widgets/FileDialogFolder.h"

#include "foundation/FileFunctions.h"

namespace Durvan
{
namespace
{
DialogFolderSource &dialogFolderSource()
{
    static DialogFolderSource source;
    return source;
}
} // namespace

void setDialogFolderSource(DialogFolderSource source)
{
    dialogFolderSource() = std::move(source);
}

QString DialogFolder()
{
    const QString folder = dialogFolderSource() ? dialogFolderSource()() : QString();
    return folder.isEmpty() ? GetDocumentsPath() : folder;
}

QString DialogFolderOr(const QString &folder)
{
    return folder.isEmpty() ? DialogFolder() : folder;
}
} // namespace Durvan
