#pragma once

#include <functional>

#include <QString>

#include "foundation/Result.h"

class TQVIniFiles;

namespace Durvan
{
// Several copies of the program may run on one profile (a document opened from the file manager
// starts one), and each writes the same settings files whole. A copy that read a file before
// another wrote it would write the other's change away, an invoice counter among them: each
// change is read, made and written while the file's folder is locked against the other copies.
// The folder is locked rather than the file, since a write puts a new file in the old one's place.
// The lock is held for that one read and write, and the system lets go of it when a process ends
// in any way, a crash or a kill included.
class SettingsFolderLock
{
public:
    // Locks the folder that holds filePath, making it when missing.
    explicit SettingsFolderLock(const QString &filePath);
    ~SettingsFolderLock();
    SettingsFolderLock(const SettingsFolderLock &) = delete;
    SettingsFolderLock &operator=(const SettingsFolderLock &) = delete;

    // Why the folder could not be locked; nothing when it is.
    const Result<void> &state() const { return m_state; }

private:
    int m_fd = -1;
    Result<void> m_state;
};

// Reads the file (a missing one is empty), lets change alter it and writes it back owner-only,
// all under the lock of its folder; what change leaves as it was is not written again. A file
// that exists but cannot be read is never overwritten, and an error of change writes nothing.
Result<void> UpdateIniFile(const QString &path, const std::function<Result<void>(TQVIniFiles &)> &change);
} // namespace Durvan
