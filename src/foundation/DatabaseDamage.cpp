#include "foundation/DatabaseDamage.h"

#include <QSqlError>
#include <QStringList>

#include "foundation/DiskFull.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// SQLite's SQLITE_CORRUPT and SQLITE_NOTADB; an extended code keeps its primary one in the low byte.
constexpr int SQLITE_CORRUPT_CODE = 11;
constexpr int SQLITE_NOTADB_CODE = 26;

// SQLite's own words for the two, for a failure whose code does not come through the driver.
const QStringList DAMAGE_WORDS{QStringLiteral("database disk image is malformed"),
                               QStringLiteral("file is not a database")};
} // namespace

bool SaysDatabaseDamaged(int sqliteStatus)
{
    const int primary = sqliteStatus & 0xFF;
    return primary == SQLITE_CORRUPT_CODE || primary == SQLITE_NOTADB_CODE;
}

bool SaysDatabaseDamaged(const QSqlError &error)
{
    if (error.type() == QSqlError::NoError)
        return false;
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber);
    if (isNumber && SaysDatabaseDamaged(code))
        return true;
    for (const QString &words : DAMAGE_WORDS)
    {
        if (error.databaseText().contains(words))
            return true;
    }
    return false;
}

QString FailureDetailLine(const QString &said)
{
    if (said == DISK_FULL_TEXT)
        return said;
    constexpr qsizetype LONGEST = 200;
    // SQLite's check heads its findings with the database's name ("*** in database main ***").
    QString first;
    for (const QString &line : said.split(u'\n'))
    {
        first = line.trimmed();
        if (!first.isEmpty() && !first.startsWith(u"***"_s))
            break;
    }
    return FAILURE_DETAIL_TEXT + (first.size() > LONGEST ? first.left(LONGEST) + u"…"_s : first);
}
} // namespace Durvan
