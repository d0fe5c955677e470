#pragma once

#include <optional>

#include <QString>

namespace DurvanTest
{
// A disk that fills up, for the messages a full disk gives. The running test is run again, alone,
// in a process of its own with a private mount namespace (unshare), where `folder` is a fresh
// tmpfs of `kilobytes`; nothing outside that process sees it. The inner run finds the folder in
// SmallDiskFolder().
struct SmallDiskRun
{
    int exitCode = -1;
    QString output;
};
// Nothing when the system gives no private mount (no user namespaces): the caller skips.
std::optional<SmallDiskRun> RunTestOnSmallDisk(const QString &folder, int kilobytes);
// Inside that run, the small disk's folder; empty in the ordinary run.
QString SmallDiskFolder();
// What a small-disk test starts with: inside the run on the small disk, its folder; in the
// ordinary run, the test is run again there (or skipped where no private mount is given) and
// the folder is empty, so the caller returns.
QString SmallDiskOrRunThere(int kilobytes);
// Fills the small disk up to its last block with a file of its own.
void FillDisk(const QString &folder);
// Mounts the small disk again read-only: no one, root included, writes into it after.
bool MakeReadOnly(const QString &folder);
} // namespace DurvanTest
