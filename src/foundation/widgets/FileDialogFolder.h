#pragma once

#include <functional>

#include <QString>

// Where the program's file dialogs start when their caller names no folder. The main window
// knows (the open document's folder, else the save folder of the options); the dialogs are made
// deep in other subsystems that have no way to it. Without a source, the documents folder:
// never the process's working folder, which is wherever the program happened to be started.
namespace Durvan
{
using DialogFolderSource = std::function<QString()>;
void setDialogFolderSource(DialogFolderSource source);
QString DialogFolder();
// The folder given, or DialogFolder() when it is empty.
QString DialogFolderOr(const QString &folder);
} // namespace Durvan
