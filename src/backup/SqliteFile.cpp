#include "backup/SqliteFile.h"

#include <atomic>
#include <cerrno>
#include <functional>

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>

#include "foundation/DatabaseDamage.h"
#include "foundation/DiskFull.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
constexpr int DatabaseDamaged = static_cast<int>(SqliteFileError::DatabaseDamaged);
constexpr int CopyFailed = static_cast<int>(SqliteFileError::CopyFailed);

// SQLite waits this long for a writer to finish before a copy gives up.
constexpr int BUSY_TIMEOUT_MS = 10000;

// Runs `work` on a connection made for it and removed after; the failure's text, empty when
// all went well.
QString onConnection(const QString &databaseName, const QString &options,
                     const std::function<QString(QSqlDatabase &db)> &work)
{
    static std::atomic<int> counter{0};
    const QString connection = u"durvan-file-%1"_s.arg(++counter);
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connection);
        db.setDatabaseName(databaseName);
        db.setConnectOptions(options);
        failure = db.open() ? work(db) : db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return failure;
}
} // namespace

bool IsDatabaseDamaged(const Error &error)
{
    return error.code == DatabaseDamaged;
}

Result<void> CheckDatabaseFile(const QString &path)
{
    // Immutable: nothing is created beside the file, not even for a database in WAL mode.
    const QString failure = onConnection(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + u"?immutable=1"_s,
                                         u"QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"_s, [](QSqlDatabase &db) {
                                             QSqlQuery check(db);
                                             if (!check.exec(u"PRAGMA quick_check"_s))
                                                 return check.lastError().text();
                                             if (!check.next())
                                                 return u"the quick check gave no answer"_s;
                                             const QString answer = check.value(0).toString();
                                             return answer == u"ok"_s ? QString() : answer;
                                         });
    if (!failure.isEmpty())
        return makeError(DatabaseDamaged, failure);
    return {};
}

Result<void> CheckDatabaseImage(const QByteArray &image)
{
    const Result<QList<QByteArray>> answer = QueryDatabaseImage(image, "PRAGMA quick_check");
    if (!answer)
        return answer.error();
    if (answer.value() == QList<QByteArray>{"ok"})
        return {};
    QStringList said;
    for (const QByteArray &line : answer.value())
        said.append(QString::fromUtf8(line));
    return makeError(DatabaseDamaged, said.isEmpty() ? u"the quick check gave no answer"_s : said.join(u'\n'));
}

Result<void> CopyDatabaseInto(const QString &path, const QString &target)
{
    // The copy is made owner-only before a byte goes into it, as every data file of the profile
    // is kept: SQLite would make it readable by everyone, and it would stay so until the next
    // start closed it. SQLite writes into an empty file as into a new one.
    QFile made(target);
    errno = 0;
    if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        return makeError(CopyFailed, made.exists()
                                         ? target + u" already exists"_s
                                         : RoomOr(made.errorString(), &made, QFileInfo(target).absolutePath()));
    made.close();
    const QString failure =
        onConnection(path, u"QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1"_s.arg(BUSY_TIMEOUT_MS),
                     [&target](QSqlDatabase &db) {
                         QSqlQuery vacuum(db);
                         if (!vacuum.prepare(u"VACUUM INTO ?"_s))
                             return vacuum.lastError().text();
                         vacuum.addBindValue(target);
                         if (vacuum.exec())
                             return QString();
                         // SQLite's words for it, with the driver's behind them,
                         // would be all the user heard of a full disk.
                         return RanOutOfRoom(vacuum.lastError()) ? DISK_FULL_TEXT : vacuum.lastError().text();
                     });
    if (!failure.isEmpty())
    {
        QFile::remove(target);
        return makeError(CopyFailed, failure);
    }
    return {};
}

namespace
{
// A failure of SQLite on the file at path: damaged when SQLite says the file is no (whole)
// database; the full-disk words when it could not make what it needs beside the file (a database
// in WAL mode that no connection has open needs its shared-memory file) for want of room.
Error fileFailure(int status, sqlite3 *db, const QString &path, const QString &why)
{
    if (SaysDatabaseDamaged(status))
        return makeError(DatabaseDamaged, why);
    const int primary = status & 0xFF;
    const int systemError = db ? sqlite3_system_errno(db) : 0;
    if ((primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN)
        && (systemError == ENOSPC || systemError == EDQUOT || RanOutOfRoom(nullptr, QFileInfo(path).absolutePath())))
        return makeError(CopyFailed, DISK_FULL_TEXT);
    return makeError(CopyFailed, why);
}
} // namespace

Result<QByteArray> ConsistentDatabaseCopy(const QString &path)
{
    // SQLite's online backup into a database in memory, in one step under one read transaction,
    // then its bytes: a consistent picture without a temporary file or a single sync.
    sqlite3 *source = nullptr;
    sqlite3 *copy = nullptr;
    const auto closeBoth = [&] {
        sqlite3_close(copy);
        sqlite3_close(source);
    };
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    if (opened != SQLITE_OK)
    {
        const Error failed = fileFailure(opened, source, path, QString::fromUtf8(sqlite3_errmsg(source)));
        closeBoth();
        return failed;
    }
    if (sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    {
        const QString why = QString::fromUtf8(sqlite3_errmsg(copy));
        closeBoth();
        return makeError(CopyFailed, why);
    }
    sqlite3_busy_timeout(source, BUSY_TIMEOUT_MS);
    sqlite3_backup *backup = sqlite3_backup_init(copy, "main", source, "main");
    if (!backup)
    {
        const QString why = QString::fromUtf8(sqlite3_errmsg(copy));
        closeBoth();
        return makeError(CopyFailed, why);
    }
    QElapsedTimer waited;
    waited.start();
    int step = sqlite3_backup_step(backup, -1);
    // A writer holding the file: wait for it as a connection of the program would.
    while ((step == SQLITE_BUSY || step == SQLITE_LOCKED) && waited.elapsed() < BUSY_TIMEOUT_MS)
    {
        sqlite3_sleep(5);
        step = sqlite3_backup_step(backup, -1);
    }
    sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE)
    {
        const Error failed = fileFailure(step, source, path, QString::fromUtf8(sqlite3_errstr(step)));
        closeBoth();
        return failed;
    }
    sqlite3_int64 size = 0;
    unsigned char *bytes = sqlite3_serialize(copy, "main", &size, 0);
    if (!bytes)
    {
        closeBoth();
        return makeError(CopyFailed, u"the copy of %1 could not be read"_s.arg(path));
    }
    QByteArray result(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(size));
    sqlite3_free(bytes);
    closeBoth();
    return result;
}

Result<QList<QByteArray>> QueryDatabaseImage(const QByteArray &image, const char *sql, const char *table)
{
    // A database in WAL mode says so in its header (file format bytes 18 and 19 are 2), and
    // SQLite will not open such an image from memory, where no WAL file can be. The image is a
    // whole picture with nothing left in a WAL, so a copy marked as an ordinary database reads
    // alike; the caller's bytes are never changed.
    QByteArray patched;
    const QByteArray *source = &image;
    if (image.size() >= 100 && (image.at(18) == 2 || image.at(19) == 2))
    {
        patched = image;
        patched[18] = 1;
        patched[19] = 1;
        source = &patched;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    {
        sqlite3_close(db);
        return makeError(CopyFailed, u"no database in memory"_s);
    }
    // Read-only over bytes that outlive the connection.
    auto *bytes = reinterpret_cast<unsigned char *>(const_cast<char *>(source->constData()));
    const auto size = static_cast<sqlite3_int64>(source->size());
    sqlite3_stmt *statement = nullptr;
    // The error's words are taken before the statement goes.
    const auto fail = [&db, &statement]() -> Error {
        const QString why = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return makeError(DatabaseDamaged, why);
    };
    if (sqlite3_deserialize(db, "main", bytes, size, size, SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
        return fail();
    if (table)
    {
        // Asked of the image itself, so a damaged one fails here rather than reading as empty.
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?", -1,
                               &statement, nullptr)
                != SQLITE_OK
            || sqlite3_bind_text(statement, 1, table, -1, SQLITE_STATIC) != SQLITE_OK
            || sqlite3_step(statement) != SQLITE_ROW)
            return fail();
        const bool present = sqlite3_column_int(statement, 0) > 0;
        sqlite3_finalize(statement);
        statement = nullptr;
        if (!present)
        {
            sqlite3_close(db);
            return QList<QByteArray>();
        }
    }
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return fail();
    QList<QByteArray> values;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW)
    {
        const auto *value = static_cast<const char *>(sqlite3_column_blob(statement, 0));
        values.append(QByteArray(value, sqlite3_column_bytes(statement, 0)));
    }
    if (step != SQLITE_DONE)
        return fail();
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return values;
}
} // namespace Durvan
