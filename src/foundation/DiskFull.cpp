#include "foundation/DiskFull.h"

#include <cerrno>

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QSqlError>
#include <QStorageInfo>

namespace Durvan
{
namespace
{
// SQLite's SQLITE_FULL, as the driver reports it.
const QString SQLITE_FULL_CODE = QStringLiteral("13");

// The nearest folder that is there: a write may have failed before its own folder was made.
QString existingFolder(const QString &folder)
{
    QDir dir(folder);
    while (!dir.exists() && !dir.isRoot() && dir.cdUp())
    {
    }
    return dir.absolutePath();
}
} // namespace

bool RanOutOfRoom(const QFileDevice *file, const QString &folder, qint64 needed)
{
    if (errno == ENOSPC || errno == EDQUOT || (file && file->error() == QFileDevice::ResourceError))
        return true;
    return HasNoRoom(folder, needed);
}

bool HasNoRoom(const QString &folder, qint64 needed)
{
    if (folder.isEmpty())
        return false;
    const QStorageInfo storage(existingFolder(folder));
    return storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < qMax<qint64>(needed, 1);
}

bool RanOutOfRoom(const QSqlError &error)
{
    // The code does not always come through the driver (a step that fails while a row is read);
    // SQLite's own words for it do.
    return error.nativeErrorCode() == SQLITE_FULL_CODE
           || error.databaseText().contains(QStringLiteral("database or disk is full"));
}

QString RoomOr(const QString &why, const QFileDevice *file, const QString &folder, qint64 needed)
{
    return RanOutOfRoom(file, folder, needed) ? DISK_FULL_TEXT : why;
}
} // namespace Durvan
