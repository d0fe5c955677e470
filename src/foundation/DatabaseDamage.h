#pragma once

class QSqlError;

// SQLite's answers that mean the file itself is at fault: a database damaged (cut short, pages
// overwritten) or a file that is no database at all. Retrying cannot mend such a file, so the
// user is told which file it is rather than SQLite's words alone.
namespace Durvan
{
// A result code of SQLite's own API, primary or extended.
bool SaysDatabaseDamaged(int sqliteStatus);
// A failure as the QSQLITE driver reports it.
bool SaysDatabaseDamaged(const QSqlError &error);
} // namespace Durvan
