#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "foundation/Result.h"

class IExplorerPrompts;
class QMimeData;

// The explorer's file commands: the clipboard's file list, pasting, deleting and opening.

// A file list on the clipboard as the desktop's file managers write it (a URI list and GNOME's
// copied-files list).
QMimeData *MakeFileListMimeData(const QStringList &paths);
// The local files a clipboard's data names; anything else is left out.
QStringList FileListFromMimeData(const QMimeData *data);
void CopyFilesToClipboard(const QStringList &paths);
void PasteFilesFromClipboard(const QString &target, IExplorerPrompts &prompts);
// Copies the files into the target folder under their own names. A name that exists there is
// overwritten only when the user says so; each copy is written under a temporary name first, so
// a failed copy leaves the old file as it was.
void PasteFiles(const QStringList &sources, const QString &target, IExplorerPrompts &prompts);
Durvan::Result<void> CopyFileThroughTemporary(const QString &source, const QString &target);

// Moves each path to the desktop's trash; where the trash refuses one, asks before deleting it
// for good; a path that cannot be removed asks whether to go on. The paths are taken as given,
// so the caller may change its list while this runs. trash stands in for the desktop's trash.
using TrashFunction = std::function<bool(const QString &path)>;
void DeleteToTrash(const QStringList &paths, IExplorerPrompts &prompts, const TrashFunction &trash = {});

enum class TQVXOpenKind
{
    okDesktop, // the desktop's handler for the file type
    okDurvan,  // one of the program's own files: the program opens it
    okRefused, // a program, script or launcher: never started from here
};
TQVXOpenKind OpenKindOf(const QString &path);
// The file types the program opens itself.
bool IsDurvanFileType(const QString &ext);
