#pragma once

#include <QByteArray>
#include <QString>

class QFile;

#include "foundation/Result.h"

// Files that arrive from outside (mail, USB sticks, the sheet market) are read whole into memory.
// Each kind has a ceiling far above any real file of its kind, checked before a byte is read, so
// a huge or endless file is refused with a message instead of exhausting memory.
namespace Durvan
{
inline constexpr qint64 MEGABYTE = 1024 * 1024;
inline constexpr qint64 SHEET_PACK_SIZE_LIMIT = 64 * MEGABYTE;
inline constexpr qint64 DOCUMENT_SIZE_LIMIT = 64 * MEGABYTE;
inline constexpr qint64 BACKUP_PACK_SIZE_LIMIT = 1024 * MEGABYTE;

enum CappedReadError
{
    CappedReadUnreadable = 1,
    CappedReadTooLarge,
    CappedReadNotAFile,
};

// "The file is larger than N megabytes", in Persian, naming the file.
QString FileTooLargeMessage(const QString &path, qint64 limit);

// Opens `file` on path for reading, only when path is a regular file once links are followed.
// A device (/dev/zero), a pipe, a socket or a folder has no size to check a cap against and may
// never end, or block the open itself: each is refused with a Persian message naming it. The
// check is made on what was opened, so nothing can be swapped in between.
Result<void> OpenRegularFile(const QString &path, QFile &file);

// The whole regular file, or an error when it is none, cannot be read or holds more than `limit`
// bytes; no more than limit + 1 bytes are ever read.
Result<QByteArray> ReadFileCapped(const QString &path, qint64 limit);
} // namespace Durvan
