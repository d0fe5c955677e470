#include "foundation/SaveWhole.h"

#include <cerrno>

#include <QFileInfo>
#include <QSaveFile>

#include "foundation/DiskFull.h"
#include "foundation/TrackedSaveFile.h"

namespace Durvan
{
namespace
{
// The words are taken before the temporary is dropped, which has words of its own.
Error failed(SaveFailure step, QSaveFile &file, qint64 needed)
{
    const Error error{static_cast<int>(step),
                      RoomOr(file.errorString(), &file, QFileInfo(file.fileName()).absolutePath(), needed)};
    file.cancelWriting();
    return error;
}
} // namespace

Result<void> SaveFileWhole(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    TrackedSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly) || (permissions && !file.setPermissions(permissions)))
        return failed(SaveFailure::Open, file, bytes.size());
    if (file.write(bytes) != bytes.size())
        return failed(SaveFailure::Write, file, bytes.size());
    return CommitWhole(file);
}

Result<void> CommitWhole(QSaveFile &file)
{
    const qint64 written = file.pos();
    errno = 0;
    // A write that failed earlier and was not looked at counts too.
    if (file.error() != QFileDevice::NoError || !file.flush())
        return failed(SaveFailure::Write, file, written);
    if (!file.commit())
        return Error{static_cast<int>(SaveFailure::Write),
                     RoomOr(file.errorString(), &file, QFileInfo(file.fileName()).absolutePath(), written)};
    return {};
}

bool IsDiskFull(const Error &error)
{
    // Also under the words of a caller that put what it was saving in front.
    return error.message.endsWith(DISK_FULL_TEXT);
}

QString WithDiskFull(const QString &message, const Error &failure)
{
    return IsDiskFull(failure) ? message + u'\n' + DISK_FULL_TEXT : message;
}

Error CannotWrite(const QString &path, const Error &failure, int code)
{
    return Error{code, IsDiskFull(failure) ? DISK_FULL_TEXT
                                           : QStringLiteral("cannot write %1: %2").arg(path, failure.message)};
}
} // namespace Durvan
