#pragma once

#include <QString>

class IShellPrompts;

// The folders saving and opening start from: the default save folder of the options and, below
// it, one folder per sheet for the automatic save. Every folder handed back ends with "/".
namespace Durvan
{
// The documents folder + "Durvans/": where invoices go when the options name no folder.
QString DefaultSaveFolder();
// The configured folder, or the default when the setting is empty or not an absolute path (a
// path written by another system, "C:\Durvans", means nothing here).
QString ConfiguredSaveFolder(const QString &configured);

// Makes the folder with all its parents; the error text is empty on success.
bool MakeFolder(const QString &folder, QString &errorText);

// Where a file dialog opens: the folder of the open document when it has one on disk, else the
// configured save folder (made when missing), else the documents folder. Never the process's
// working folder, which is wherever the program happened to be started from.
QString DialogStartFolder(const QString &documentPath, const QString &configuredSaveFolder);

// The default save folder, made when missing. When it cannot be made the user is told why and
// the result is false.
bool CheckDefSaveLocation(const QString &configured, QString &folder, IShellPrompts &prompts);
// The automatic folder of a sheet: the default save folder + the sheet id, made when missing;
// the default folder itself without a sheet. False, after a message, when it cannot be made or
// the sheet id is not a plain name: then nothing may be saved into it.
bool GetCurFolderSaveAuto(const QString &configured, const QString &sheetId, QString &folder, IShellPrompts &prompts);
} // namespace Durvan
