/*
 * Writes files so their bytes are on disk before anything relies on them, and checks them
 * afterwards by size and SHA-256. Write creates a new file, syncs its data and then syncs its
 * folder. WriteWhole uses Write on a ".writing" file beside the target and renames it into place,
 * so a reader sees either the old content or the whole new content. FingerprintOf and
 * FingerprintOfFile produce the same size-and-hash pair from memory and from disk, so the two can
 * be compared.
 */
#include "backup/DurableFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include "foundation/DiskFull.h"

namespace Durvan::DurableFiles
{
namespace
{
enum DurableError
{
    WriteFailed = 1,
};

bool syncDescriptor(int descriptor)
{
    int result = 0;
    // fsync that is interrupted by a signal is tried again; any other error is reported as a
    // failure.
    do
        result = ::fsync(descriptor);
    while (result != 0 && errno == EINTR);
    return result == 0;
}
} // namespace

bool Move(const QString &from, const QString &to)
{
    // rename replaces the target in a single step only within one file system, which is why the
    // ".writing" file is kept in the target's own folder. errno is left as rename set it, for the
    // caller to read.
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool SyncFolder(const QString &folder)
{
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = syncDescriptor(descriptor);
    ::close(descriptor);
    return synced;
}

Result<void> Write(const QString &path, const QByteArray &bytes, std::optional<QFileDevice::Permissions> permissions)
{
    // NewOnly fails on a file that still exists, so a leftover from an earlier attempt is removed
    // first; if that removal fails, the open fails.
    QFile::remove(path);
    QFile file(path);
    const QString folder = QFileInfo(path).absolutePath();
    // errno is cleared so that strerror describes this write and not some earlier call.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || (permissions && !file.setPermissions(*permissions))
        || file.write(bytes) != bytes.size() || !file.flush() || !syncDescriptor(file.handle()))
    {
        // The flush of a full disk fails without a word of Qt's own ("Unknown error").
        const QString why =
            file.error() != QFileDevice::NoError ? file.errorString() : QString::fromLocal8Bit(std::strerror(errno));
        const QString said = RoomOr(why, &file, folder, bytes.size());
        file.close();
        // A file that was partly written is removed, so a failure never leaves truncated content
        // at path.
        QFile::remove(path);
        return makeError(WriteFailed, said);
    }
    file.close();
    // The folder is synced as well so that the new directory entry, and not only the file's data,
    // survives a power loss.
    if (!SyncFolder(folder))
    {
        QFile::remove(path);
        return makeError(WriteFailed, folder);
    }
    return {};
}

QString WritingPathOf(const QString &path)
{
    return path + QStringLiteral(".writing");
}

Result<void> WriteWhole(const QString &path, const QByteArray &bytes,
                        std::optional<QFileDevice::Permissions> permissions)
{
    const QString writing = WritingPathOf(path);
    if (const Result<void> written = Write(writing, bytes, permissions); !written)
        return written;
    if (!Move(writing, path))
    {
        // The reason is read before the remove below, which could change errno.
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(writing);
        return makeError(WriteFailed, why);
    }
    // By this point the file is already in place; a failure here means only that the rename may
    // not yet be on disk.
    if (!SyncFolder(QFileInfo(path).absolutePath()))
        return makeError(WriteFailed, QFileInfo(path).absolutePath());
    return {};
}

Fingerprint FingerprintOf(const QByteArray &bytes)
{
    return {bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

std::optional<Fingerprint> FingerprintOfFile(const QString &path)
{
    QFile file(path);
    // Anything that is not a regular file, any file that cannot be opened, and any read error all
    // give nullopt and never a partial hash.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return Fingerprint{file.size(), hash.result()};
}
} // namespace Durvan::DurableFiles
