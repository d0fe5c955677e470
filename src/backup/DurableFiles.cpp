#include "backup/DurableFiles.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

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
    do
        result = ::fsync(descriptor);
    while (result != 0 && errno == EINTR);
    return result == 0;
}
} // namespace

bool Move(const QString &from, const QString &to)
{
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
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || (permissions && !file.setPermissions(*permissions))
        || file.write(bytes) != bytes.size() || !file.flush() || !syncDescriptor(file.handle()))
    {
        const QString why = file.errorString();
        file.close();
        QFile::remove(path);
        return makeError(WriteFailed, why);
    }
    file.close();
    if (!SyncFolder(QFileInfo(path).absolutePath()))
    {
        QFile::remove(path);
        return makeError(WriteFailed, QFileInfo(path).absolutePath());
    }
    return {};
}

Fingerprint FingerprintOf(const QByteArray &bytes)
{
    return {bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

std::optional<Fingerprint> FingerprintOfFile(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return Fingerprint{file.size(), hash.result()};
}
} // namespace Durvan::DurableFiles
