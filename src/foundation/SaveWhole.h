#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include "foundation/Result.h"

class QSaveFile;

// A file of the profile or a user's document is replaced by its whole new content or stays as it
// was. QSaveFile keeps what is written in its write buffer, and commit() empties that buffer
// without looking at whether it worked: a small file (a list, a settings file, an export) lies
// there whole, so on a full disk the cut file was renamed over the good one. Every save here
// flushes and checks before it commits, and a disk without room is named as such.
namespace Durvan
{
// The step a save stopped at, as the error's code. The message is DISK_FULL_TEXT when the disk
// had no room, else the system's words.
enum class SaveFailure
{
    Open = 1, // the temporary beside the file could not be made
    Write,    // writing, flushing or putting it in the file's place failed
};

// `bytes` as the file's new content, through a TrackedSaveFile. `permissions`, when given, are the
// temporary's before its first byte (an owner-only file is never readable by others, not even
// half written). A file whose name leaves no room for the temporary's (longer than
// SAVED_NAME_MAX_BYTES) is written whole under a short name beside it and renamed over it.
Result<void> SaveFileWhole(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions = {});
// For a writer that streams into its own open save file (a copy, an image writer): flushes what is
// left in the buffer and commits only when every byte reached the disk; otherwise the temporary
// goes and the file stays as it was.
Result<void> CommitWhole(QSaveFile &file);
// Whether a save failed for want of room on the disk (its message ends in DISK_FULL_TEXT).
bool IsDiskFull(const Error &error);
// The caller's own message for a failed save, with the full-disk words on a line under it when the
// disk had no room.
QString WithDiskFull(const QString &message, const Error &failure);
// A failed save as a writer that names its file reports it: "cannot write PATH: why", or the
// full-disk words alone, which read as one sentence under the caller's own naming of the file
// (the path and the system's words in front would tear the Persian apart).
Error CannotWrite(const QString &path, const Error &failure, int code = 1);
} // namespace Durvan
