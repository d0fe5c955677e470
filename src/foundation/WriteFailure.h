#pragma once

#include <QString>

// Why a file could not be written, told in the user's words. The system's own ("Permission
// denied", "Read-only file system", "No such file or directory") reach the user only on a detail
// line under ours, so every road that writes a file the user chose (an export, a picture, a data
// folder's copy) says the same thing for the same cause.
namespace Durvan
{
// %1: the folder, as FolderForReading shows it.
inline const QString FOLDER_NOT_WRITABLE_TEXT =
    QStringLiteral("پوشه %1 فقط خواندنی است یا اجازه نوشتن در آن را ندارید؛ چیزی تغییر نکرد.");
inline const QString FOLDER_MISSING_TEXT = QStringLiteral("پوشه %1 وجود ندارد؛ چیزی تغییر نکرد.");

// The line for a write into `folder` that failed with `said` (the system's words, or
// DISK_FULL_TEXT where the writer found the disk full): full disk, a folder that is not there (or
// is a file), a folder that takes no writing, else `said` on a detail line.
QString FolderWriteFailureLine(const QString &folder, const QString &said);
// The same for the file at `path`, into its own folder. A writer's own framing of the failure
// ("cannot write PATH: ...") is left out: the caller names the file already.
QString WriteFailureLine(const QString &path, const QString &said);
} // namespace Durvan
