#pragma once

#include <QString>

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

// Heads what the system or SQLite said, under a Persian line that says what it means.
inline const QString FAILURE_DETAIL_TEXT = QStringLiteral("جزئیات : ");
// What the system or SQLite said about a failure, as the detail line under a Persian one: its first
// line that says something, cut short (a damaged database's check can run to a hundred lines). A
// full disk's own words stand as they are.
QString FailureDetailLine(const QString &said);
} // namespace Durvan
