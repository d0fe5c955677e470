#pragma once

#include <QString>

class QFileDevice;
class QSqlError;

// A write that found no room on the disk is told to the user in words of their own, with what
// it means for the data: nothing was changed. The system's words ("No space left on device",
// "database or disk is full", or nothing at all when the failure comes at the flush) say
// neither.
namespace Durvan
{
inline const QString DISK_FULL_TEXT = QStringLiteral("دیسک پر است و جای خالی برای نوشتن ندارد؛ چیزی تغییر نکرد.");

// Whether a failed write into `folder` ran out of room: the device said so (or errno does), or
// the folder's file system has less room than the `needed` bytes the write was to take.
bool RanOutOfRoom(const QFileDevice *file, const QString &folder, qint64 needed = 0);
// Whether `folder`'s file system (or that of its nearest folder that is there) has less room than
// `needed` bytes, at least one.
bool HasNoRoom(const QString &folder, qint64 needed = 0);
// Whether SQLite refused a statement because the disk (or the database's page limit) is full.
bool RanOutOfRoom(const QSqlError &error);

// The failure's words: DISK_FULL_TEXT when it ran out of room, else `why` as it was.
QString RoomOr(const QString &why, const QFileDevice *file, const QString &folder, qint64 needed = 0);
} // namespace Durvan
