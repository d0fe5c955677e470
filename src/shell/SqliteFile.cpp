/*
 * Checks and copies SQLite files through Qt's QSQLITE driver. Each operation runs on its own
 * uniquely named connection, which `onConnection` opens, hands to one piece of work and then
 * removes. `CheckDatabaseFile` runs a read-only quick check on an immutable URI.
 * `CopyDatabaseInto` writes a consistent copy to a path that must not exist yet, using VACUUM
 * INTO. `ConsistentDatabaseCopy` makes such a copy in a temporary folder and returns its bytes.
 * Failures come back as `Result` errors carrying the driver's or SQLite's own text.
 */
#include "shell/SqliteFile.h"

#include <atomic>
#include <functional>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// Error codes passed to `makeError`; they start at 1, so `CopyFailed` is 2.
enum SqliteFileError
{
    DatabaseDamaged = 1,
    CopyFailed,
};

// SQLite waits this long for a writer to finish before a copy gives up.
constexpr int BUSY_TIMEOUT_MS = 10000;

// Runs `work` on a connection made for it and removed after; the failure's text, empty when
// all went well.
QString onConnection(const QString &databaseName, const QString &options,
                     const std::function<QString(QSqlDatabase &db)> &work)
{
    // Atomic so that calls from different threads never share a connection name; successive calls
    // use durvan-file-1, durvan-file-2 and so on.
    static std::atomic<int> counter{0};
    const QString connection = u"durvan-file-%1"_s.arg(++counter);
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connection);
        db.setDatabaseName(databaseName);
        db.setConnectOptions(options);
        // An open that fails reports the driver's error text; otherwise the work's own result is
        // kept, with empty meaning success.
        failure = db.open() ? work(db) : db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return failure;
}
} // namespace

Result<void> CheckDatabaseFile(const QString &path)
{
    // Immutable: nothing is created beside the file, not even for a database in WAL mode.
    const QString failure = onConnection(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + u"?immutable=1"_s,
                                         u"QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"_s, [](QSqlDatabase &db) {
                                             QSqlQuery check(db);
                                             if (!check.exec(u"PRAGMA quick_check"_s))
                                                 return check.lastError().text();
                                             // A quick check normally returns at least one row,
                                             // either "ok" or a problem; no row at all is reported
                                             // as its own failure.
                                             if (!check.next())
                                                 return u"the quick check gave no answer"_s;
                                             const QString answer = check.value(0).toString();
                                             // Only the first result row is read, so when several
                                             // problems are found only the first one becomes the
                                             // error text.
                                             return answer == u"ok"_s ? QString() : answer;
                                         });
    if (!failure.isEmpty())
        return makeError(DatabaseDamaged, failure);
    return {};
}

Result<void> CopyDatabaseInto(const QString &path, const QString &target)
{
    // Checked here first so that an existing target is refused with a plain message naming it,
    // before any connection is opened.
    if (QFile::exists(target))
        return makeError(CopyFailed, target + u" already exists"_s);
    // Opened read-only, with a busy timeout: if another process is writing, SQLite waits up to 10
    // 000 ms for the lock before the copy fails.
    const QString failure = onConnection(path, u"QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1"_s.arg(BUSY_TIMEOUT_MS),
                                         [&target](QSqlDatabase &db) {
                                             QSqlQuery vacuum(db);
                                             // The target is bound as a parameter, which VACUUM
                                             // INTO accepts, so the path needs no SQL quoting.
                                             if (!vacuum.prepare(u"VACUUM INTO ?"_s))
                                                 return vacuum.lastError().text();
                                             vacuum.addBindValue(target);
                                             return vacuum.exec() ? QString() : vacuum.lastError().text();
                                         });
    if (!failure.isEmpty())
        return makeError(CopyFailed, failure);
    return {};
}

Result<QByteArray> ConsistentDatabaseCopy(const QString &path)
{
    // The temporary folder and the copy inside it are deleted when `folder` goes out of scope,
    // which happens after `readAll` has taken the bytes.
    QTemporaryDir folder;
    if (!folder.isValid())
        return makeError(CopyFailed, folder.errorString());
    // The folder is new and empty, so `CopyDatabaseInto`'s check that the target does not exist
    // always passes here.
    const QString copy = folder.filePath(u"copy.db3"_s);
    if (const Result<void> copied = CopyDatabaseInto(path, copy); !copied)
        return copied.error();
    QFile file(copy);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(CopyFailed, file.errorString());
    return file.readAll();
}
} // namespace Durvan
