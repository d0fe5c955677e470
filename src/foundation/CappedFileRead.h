#pragma once

#include <QByteArray>
#include <QString>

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
};

// "The file is larger than N megabytes", in Persian, naming the file.
QString FileTooLargeMessage(const QString &path, qint64 limit);

// The whole file, or an error when it cannot be read or holds more than `limit` bytes. A file
// whose size is not known in advance (a pipe, a device) is read no further than the limit.
Result<QByteArray> ReadFileCapped(const QString &path, qint64 limit);
} // namespace Durvan
