#include "foundation/SaveWhole.h"

#include <cerrno>
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include "foundation/DiskFull.h"
#include "foundation/FileFunctions.h"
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

bool tooLongForSaveFile(const QString &path)
{
    return QFile::encodeName(QFileInfo(path).fileName()).size() > SAVED_NAME_MAX_BYTES;
}

// A name of 249 to 255 bytes is one the disk takes, but QSaveFile's temporary beside it (the name
// and seven characters more) is not: such a file, made on another machine or by a file manager,
// could never be saved over. Its new content is made whole under a short name of its own in the
// same folder and put in the file's place by one rename, so the old file stays whole until then.
Result<void> saveUnderShortName(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    const QFileInfo named(path);
    // A link is saved through, as QSaveFile does: the file it points to gets the new content.
    const QString target = named.isSymLink() && !named.canonicalFilePath().isEmpty() ? named.canonicalFilePath()
                                                                                     : named.absoluteFilePath();
    const QFileInfo existing(target);
    if (existing.isDir())
        return Error{static_cast<int>(SaveFailure::Open), QStringLiteral("%1 is a folder").arg(target)};
    // The file keeps its mode, as QSaveFile keeps it.
    if (!permissions && existing.exists())
        permissions = existing.permissions();
    const QString shortName =
        QDir(existing.absolutePath())
            .filePath(QStringLiteral(".durvan-%1.saving").arg(QRandomGenerator::global()->generate64(), 0, 36));
    if (const Result<void> saved = SaveFileWhole(shortName, bytes, permissions); !saved)
        return saved;
    const QByteArray from = QFile::encodeName(shortName);
    const QByteArray to = QFile::encodeName(target);
    errno = 0;
    if (std::rename(from.constData(), to.constData()) != 0)
    {
        const int why = errno;
        QFile::remove(shortName);
        errno = why;
        return Error{static_cast<int>(SaveFailure::Write),
                     RoomOr(qt_error_string(why), nullptr, existing.absolutePath(), bytes.size())};
    }
    return {};
}
} // namespace

Result<void> SaveFileWhole(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    if (tooLongForSaveFile(path))
        return saveUnderShortName(path, bytes, permissions);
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
