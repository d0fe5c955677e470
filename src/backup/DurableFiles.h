#pragma once

#include <optional>

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include "foundation/Result.h"

// Files that must be on the disk, whole, before the next step relies on them: what a restore
// stages, its journal and what it keeps to undo itself.
namespace Durvan::DurableFiles
{
// The system's rename, atomic within one file system: the new name holds the whole file or the
// old one never moved. Never a copy.
bool Move(const QString &from, const QString &to);
// Writes the bytes into a new file (any file of that name is replaced), with the permissions
// given (else the default for a new file) before its first byte, and flushes file and folder to
// the disk.
Result<void> Write(const QString &path, const QByteArray &bytes,
                   std::optional<QFileDevice::Permissions> permissions = std::nullopt);
// The same, but the file appears under its name only whole: written and flushed under
// WritingPathOf(path), then renamed. A stop part way leaves the old file (or none) and the
// writing name, never a cut file under the name.
Result<void> WriteWhole(const QString &path, const QByteArray &bytes,
                        std::optional<QFileDevice::Permissions> permissions = std::nullopt);
QString WritingPathOf(const QString &path);
// Flushes a folder's entries (names made, renamed or removed in it) to the disk.
bool SyncFolder(const QString &folder);

// A file's size and SHA-256, read in pieces; nothing when it cannot be read.
struct Fingerprint
{
    qint64 size = 0;
    QByteArray sha256;
    bool operator==(const Fingerprint &) const = default;
};
Fingerprint FingerprintOf(const QByteArray &bytes);
std::optional<Fingerprint> FingerprintOfFile(const QString &path);
} // namespace Durvan::DurableFiles
