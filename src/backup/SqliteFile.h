#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "foundation/Result.h"

// SQLite database files as backup and restore handle them, each through a connection of its
// own that lives only for the call (on the calling thread).
namespace Durvan
{
// What went wrong, as a failure's code.
enum class SqliteFileError
{
    // SQLite found the file or image damaged, or no database at all.
    DatabaseDamaged = 1,
    // Anything else: the file could not be read, a writer held it, the disk had no room (the
    // message is then DISK_FULL_TEXT).
    CopyFailed,
};
bool IsDatabaseDamaged(const Error &error);

// SQLite's quick check of a database file, opened read-only and without touching anything
// beside it; the check's own words when it fails.
Result<void> CheckDatabaseFile(const QString &path);
// The same check over a database held in memory (a copy, a pack's entry): what a restore would
// find on the file it writes from these bytes.
Result<void> CheckDatabaseImage(const QByteArray &image);
// The database as one transaction sees it, whatever other connections write meanwhile; the
// file itself is only read, through SQLite's online backup into memory.
Result<QByteArray> ConsistentDatabaseCopy(const QString &path);
// The same picture written into a new file; a file already at the target is an error.
Result<void> CopyDatabaseInto(const QString &path, const QString &target);
// The first column of every row a fixed query gives over a database held in memory (a copy, a
// pack's entry), opened read-only: nothing is written anywhere. A database in WAL mode, as the
// program keeps its own, reads like any other. With `table`, an image without that table gives
// no rows; a damaged image is an error, never an empty list.
Result<QList<QByteArray>> QueryDatabaseImage(const QByteArray &image, const char *sql, const char *table = nullptr);
} // namespace Durvan
