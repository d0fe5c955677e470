/*
 * Closes the user's profile to other accounts. The data folder and its parent get owner-only
 * folder mode, every entry below them gets owner-only folder or file mode, and the database files
 * kept elsewhere, with their "-wal" and "-shm" companions, get owner-only file mode. Failures are
 * collected rather than stopping the walk.
 */
#include "foundation/ProfilePermissions.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "foundation/DurvanDefines.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// Folders keep the execute bit so that their owner can still enter them.
constexpr QFileDevice::Permissions OWNER_FOLDER =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions OWNER_FILE = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
} // namespace

bool MakeOwnerOnly(const QString &filePath)
{
    const QFileInfo info(filePath);
    // A folder under a data file's name is no file to close: 0600 would lock its owner out of it.
    if (!info.isFile() || info.isSymLink())
        return true;
    return QFile::setPermissions(filePath, OWNER_FILE);
}

Result<void> KeepProfilePrivate()
{
    // GetAppDataFolder() is ".../Quarvelton/Durvan/": the vendor folder above it is ours too.
    const QString profile = QDir::cleanPath(GetAppDataFolder());
    const QString vendor = QFileInfo(profile).absolutePath();
    // Made first, with any missing parents, so the modes below have folders to act on; if this
    // fails, nothing else is tried.
    if (!QDir().mkpath(profile))
        return makeError(1, u"cannot make the profile folder %1"_s.arg(profile));
    QStringList failed;
    for (const QString &folder : {vendor, profile})
    {
        if (!QFile::setPermissions(folder, OWNER_FOLDER))
            failed.append(folder);
    }
    QDirIterator entries(profile, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
    {
        const QFileInfo entry(entries.next());
        // Links are skipped so that whatever they point to keeps its own mode.
        if (entry.isSymLink())
            continue;
        if (!QFile::setPermissions(entry.filePath(), entry.isDir() ? OWNER_FOLDER : OWNER_FILE))
            failed.append(entry.filePath());
    }
    for (const QString &data : {CustomerDbPath(), TaxDbPath(), WarehouseFilePath()})
    {
        // A companion file that is not there passes through MakeOwnerOnly as success.
        for (const QString &file : QStringList{data, data + u"-wal"_s, data + u"-shm"_s})
        {
            if (!MakeOwnerOnly(file))
                failed.append(file);
        }
    }
    // A single error lists every path whose mode could not be set.
    if (!failed.isEmpty())
        return makeError(2, u"cannot make owner-only: %1"_s.arg(failed.join(u", "_s)));
    return {};
}
} // namespace Durvan
