/*
 * Runs every statement of the send queue on one worker thread that owns a named SQLite connection.
 * Each public call builds a work function. submit wraps that function and its callback into a Job,
 * and post appends the Job under the mutex and wakes run. run pops jobs in order, opens the
 * connection when needed, and calls each job with the database or with the open error. Each
 * outcome goes back to this object's thread as a queued call. The destructor sets m_stopping and
 * waits, and run empties the queue before it closes and removes the connection.
 */
#include "tax/TaxQueueDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutexLocker>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include "foundation/DatabaseDamage.h"
#include "foundation/DiskFull.h"
#include "foundation/Logging.h"
#include "foundation/ProfilePermissions.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::Error;
using Durvan::Result;

namespace
{
// Long enough for another program's commit, short enough that a stuck lock is reported.
constexpr int BUSY_TIMEOUT_MS = 5000;

// readRow reads these columns by index in exactly this order, and ReadPage lists the same columns
// in the same order, so all three change together.
const QString ROW_COLUMNS = u"id, date, file, data, status, status_msg, last_request, ins, taxid"_s;

// The (status, id) index matches the status filters of SelectDue and CountOpen and SelectDue's
// order by id. The file index matches DeleteFile and ReadPage's grouping by file.
const QStringList SCHEMA{
    u"CREATE TABLE IF NOT EXISTS sends (id INTEGER PRIMARY KEY AUTOINCREMENT, date INTEGER, file TEXT, data BLOB,"
    " status INTEGER NOT NULL DEFAULT 0, status_msg TEXT, last_request INTEGER, ins INTEGER, taxid TEXT)"_s,
    u"CREATE INDEX IF NOT EXISTS sends_status ON sends(status, id)"_s,
    u"CREATE INDEX IF NOT EXISTS sends_file ON sends(file)"_s,
};

// SQLite's "database or disk is full" is said in the user's words, with what it means. A damaged
// file keeps SQLite's own words only: the queue names the file above them.
Error databaseError(int code, const QSqlError &error)
{
    if (Durvan::SaysDatabaseDamaged(error))
    {
        // The driver's full text is used when SQLite gave no message of its own.
        const QString said = error.databaseText().isEmpty() ? error.text() : error.databaseText();
        return Durvan::makeError(TaxQueueDatabase::DatabaseDamaged, said);
    }
    // code is the caller's kind, OpenFailed or StatementFailed; a full disk changes only the
    // message.
    return Durvan::makeError(code, Durvan::RanOutOfRoom(error) ? Durvan::DISK_FULL_TEXT : error.text());
}

Error statementError(const QSqlQuery &query)
{
    return databaseError(TaxQueueDatabase::StatementFailed, query.lastError());
}

Error statementError(const QSqlDatabase &db)
{
    return databaseError(TaxQueueDatabase::StatementFailed, db.lastError());
}

std::optional<qint64> optionalInt64(const QVariant &value)
{
    // A NULL column stays empty instead of turning into 0.
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

TaxQueueRow readRow(const QSqlQuery &query)
{
    TaxQueueRow row;
    row.id = query.value(0).toLongLong();
    row.date = optionalInt64(query.value(1));
    row.file = query.value(2).toString();
    row.data = query.value(3).toByteArray();
    row.status = query.value(4).toInt();
    row.statusMsg = query.value(5).toString();
    row.lastRequest = optionalInt64(query.value(6));
    // For NULL the field is left as the row type made it.
    if (!query.value(7).isNull())
        row.ins = query.value(7).toInt();
    if (!query.value(8).isNull())
        row.taxid = query.value(8).toString();
    return row;
}

Result<QList<TaxQueueRow>> readRows(QSqlQuery &query)
{
    if (!query.exec())
        return statementError(query);
    QList<TaxQueueRow> rows;
    while (query.next())
        rows.append(readRow(query));
    // A row SQLite cannot read ends the loop as the last row does; a damaged page is no end.
    if (query.lastError().isValid())
        return statementError(query);
    return rows;
}

QVariant nullable(const std::optional<qint64> &value)
{
    // A NULL that still carries the 64-bit type is bound, not an invalid QVariant.
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<qint64>());
}
} // namespace

TaxQueueDatabase::TaxQueueDatabase(QString path, QObject *parent) : QThread(parent), m_path(std::move(path))
{
    setObjectName(u"durvan-tax-queue-db"_s);
    // Jobs posted before the worker reaches its wait stay in m_jobs and run in order.
    start();
}

TaxQueueDatabase::~TaxQueueDatabase()
{
    {
        const QMutexLocker lock(&m_mutex);
        // Setting the flag under the mutex means run cannot miss the wake between its empty check
        // and its wait. run keeps taking jobs until m_jobs is empty, so wait returns only after
        // every posted job has run.
        m_stopping = true;
        m_wake.wakeAll();
    }
    wait();
}

void TaxQueueDatabase::post(Job job)
{
    const QMutexLocker lock(&m_mutex);
    m_jobs.push_back(std::move(job));
    m_wake.wakeAll();
}

template <typename T>
void TaxQueueDatabase::submit(std::function<Result<T>(QSqlDatabase &db)> work, Done<T> done)
{
    // Capturing this serves only the queued hand-back. When db is null, the open error takes the
    // place of the work's result.
    post([this, work = std::move(work), done = std::move(done)](QSqlDatabase *db, const Error &openError) {
        Result<T> result = db ? work(*db) : Result<T>(openError);
        // Handed to this object, which lives on the caller's thread; an outcome still on its way
        // when the object goes is dropped with it.
        QMetaObject::invokeMethod(
            this, [done, result = std::move(result)] { done(result); }, Qt::QueuedConnection);
    });
}

void TaxQueueDatabase::CloseConnection()
{
    // Without a running worker the job would never run, and acquire would block for good.
    if (!isRunning())
        return;
    // The semaphore lives in this frame, and acquire keeps the frame alive until the job releases
    // it, so the reference capture stays valid.
    QSemaphore closed;
    post([&closed](QSqlDatabase *db, const Error &) {
        if (db)
            db->close();
        closed.release();
    });
    closed.acquire();
}

bool TaxQueueDatabase::openConnection(const QString &name, Error &error) const
{
    // false: the connection is only looked up, not opened, so options can be set before the open
    // below.
    QSqlDatabase db = QSqlDatabase::database(name, false);
    // After CloseConnection the handle is closed, so the next job goes through the whole setup
    // again.
    if (db.isOpen())
        return true;
    const QFileInfo info(m_path);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(info.absolutePath()))
    {
        error = Durvan::makeError(OpenFailed, u"cannot make the folder "_s + info.absolutePath());
        return false;
    }
    db.setDatabaseName(m_path);
    db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT="_s + QString::number(BUSY_TIMEOUT_MS));
    if (!db.open())
    {
        error = databaseError(OpenFailed, db.lastError());
        return false;
    }
    // The invoices sent are the user's alone; set before the first write, since SQLite gives its
    // journal files the database's mode.
    Durvan::MakeOwnerOnly(m_path);
    QSqlQuery query(db);
    // WAL comes first, then synchronous FULL, then the schema. Any failing statement closes the
    // connection, so the next job starts the open from the beginning.
    const QStringList setup = QStringList{u"PRAGMA journal_mode=WAL"_s, u"PRAGMA synchronous=FULL"_s} + SCHEMA;
    for (const QString &statement : setup)
    {
        if (!query.exec(statement))
        {
            error = databaseError(OpenFailed, query.lastError());
            db.close();
            return false;
        }
    }
    return true;
}

void TaxQueueDatabase::run()
{
    // The name carries this object's address in hex, so two queues in one process use distinct
    // connections.
    const QString name = u"durvan-tax-queue-"_s + QString::number(reinterpret_cast<quintptr>(this), 16);
    // The connection is registered on the worker thread, since a Qt SQL connection is used only in
    // the thread that made it.
    QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
    for (;;)
    {
        Job job;
        {
            QMutexLocker lock(&m_mutex);
            while (m_jobs.empty() && !m_stopping)
                m_wake.wait(&m_mutex);
            // The queue is empty here only when stopping, so the loop ends after the last posted
            // job.
            if (m_jobs.empty())
                break;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // A file that could not be opened (a folder not yet there, a lock) is tried again by
        // the next statement.
        Error openError;
        if (openConnection(name, openError))
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            job(&db, openError);
        }
        else
        {
            qCWarning(lcTax) << "the send queue's database does not open:" << openError.message;
            job(nullptr, openError);
        }
    }
    {
        // This handle is scoped so it is gone before removeDatabase, which needs no handle still
        // in use.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void TaxQueueDatabase::Insert(const QList<TaxQueueInsert> &rows, Done<QList<qint64>> done)
{
    submit<QList<qint64>>(
        [rows](QSqlDatabase &db) -> Result<QList<qint64>> {
            // One transaction for the whole batch: a failing row rolls back the rows before it, so
            // ids come back for all rows or none.
            if (!db.transaction())
                return statementError(db);
            QSqlQuery query(db);
            // last_request stays NULL, which SelectDue counts as due at once for any status it
            // polls.
            query.prepare(u"INSERT INTO sends(date, file, data, status, ins, taxid) VALUES(?, ?, ?, 0, ?, ?)"_s);
            QList<qint64> ids;
            for (const TaxQueueInsert &row : rows)
            {
                query.addBindValue(nullable(row.date));
                query.addBindValue(row.file);
                query.addBindValue(row.data);
                // A missing ins or taxid is bound as a typed NULL, as date is.
                query.addBindValue(row.ins ? QVariant(*row.ins) : QVariant(QMetaType::fromType<int>()));
                query.addBindValue(row.taxid ? QVariant(*row.taxid) : QVariant(QMetaType::fromType<QString>()));
                if (!query.exec())
                {
                    const Error error = statementError(query);
                    db.rollback();
                    return error;
                }
                // The one prepared statement is run again for each row, and each exec gives its
                // own new id.
                ids.append(query.lastInsertId().toLongLong());
            }
            if (!db.commit())
            {
                const Error error = statementError(db);
                db.rollback();
                return error;
            }
            return ids;
        },
        std::move(done));
}

void TaxQueueDatabase::SelectDue(qint64 now, const TaxQueueTiming &timing, Done<std::optional<TaxQueueRow>> done)
{
    QStringList conditions;
    QVariantList values;
    // A status with a negative delay is not polled. For the others a row is due when it was never
    // asked, or asked more than delay seconds before now. Example: delay 60 and now 1000 bind 940,
    // so a row last asked at 939 is due and one asked at 940 is not.
    for (const TLCSendStatus status : DueStatuses())
    {
        const qint64 delay = timing.pollDelaySeconds(status);
        if (delay < 0)
            continue;
        conditions.append(u"(status = ? AND (last_request IS NULL OR last_request < ?))"_s);
        values << static_cast<int>(status) << now - delay;
    }
    // Rows are taken one at a time, the lowest id first.
    const QString sql =
        u"SELECT "_s + ROW_COLUMNS + u" FROM sends WHERE "_s + conditions.join(u" OR "_s) + u" ORDER BY id LIMIT 1"_s;
    submit<std::optional<TaxQueueRow>>(
        [sql, values](QSqlDatabase &db) -> Result<std::optional<TaxQueueRow>> {
            QSqlQuery query(db);
            query.prepare(sql);
            for (const QVariant &value : values)
                query.addBindValue(value);
            Result<QList<TaxQueueRow>> rows = readRows(query);
            if (!rows)
                return rows.error();
            return rows.value().isEmpty() ? std::nullopt : std::optional<TaxQueueRow>(rows.value().first());
        },
        std::move(done));
}

void TaxQueueDatabase::WriteStatus(const TaxStatusWrite &write, Done<int> done)
{
    submit<int>(
        [write](QSqlDatabase &db) -> Result<int> {
            // Only the given parts are set. last_request is written every time, so a write with
            // neither status nor message still marks the row as asked at now.
            QStringList sets;
            QVariantList values;
            if (write.status)
            {
                sets.append(u"status = ?"_s);
                values.append(static_cast<int>(*write.status));
            }
            if (write.message)
            {
                sets.append(u"status_msg = ?"_s);
                values.append(*write.message);
            }
            sets.append(u"last_request = ?"_s);
            values.append(write.now);
            QSqlQuery query(db);
            query.prepare(u"UPDATE sends SET "_s + sets.join(u", "_s) + u" WHERE id = ?"_s);
            for (const QVariant &value : values)
                query.addBindValue(value);
            query.addBindValue(write.id);
            if (!query.exec())
                return statementError(query);
            // 0 when the row was deleted before this ran.
            return query.numRowsAffected();
        },
        std::move(done));
}

void TaxQueueDatabase::ReadPage(int limit, int offset, Done<QList<TaxQueueRow>> done)
{
    submit<QList<TaxQueueRow>>(
        [limit, offset](QSqlDatabase &db) {
            QSqlQuery query(db);
            // The inner query gives each file its largest id. Joining back brings every row of
            // that file, sorted by that id and then by the row's own id, so LIMIT counts rows, not
            // files. Example: file a with ids 1 and 4 and file b with ids 2 and 3 list as 4, 1, 3,
            // 2.
            query.prepare(u"SELECT sends.id, sends.date, sends.file, sends.data, sends.status, sends.status_msg,"
                          " sends.last_request, sends.ins, sends.taxid FROM ( SELECT file, max(id) AS sortcol"
                          " FROM sends GROUP BY file ) AS tg LEFT JOIN sends ON tg.file = sends.file"
                          " ORDER BY sortcol DESC, id DESC LIMIT ? OFFSET ?"_s);
            query.addBindValue(limit);
            query.addBindValue(offset);
            return readRows(query);
        },
        std::move(done));
}

void TaxQueueDatabase::ReadRow(qint64 id, Done<std::optional<TaxQueueRow>> done)
{
    submit<std::optional<TaxQueueRow>>(
        [id](QSqlDatabase &db) -> Result<std::optional<TaxQueueRow>> {
            QSqlQuery query(db);
            query.prepare(u"SELECT "_s + ROW_COLUMNS + u" FROM sends WHERE id = ? LIMIT 1"_s);
            query.addBindValue(id);
            Result<QList<TaxQueueRow>> rows = readRows(query);
            if (!rows)
                return rows.error();
            return rows.value().isEmpty() ? std::nullopt : std::optional<TaxQueueRow>(rows.value().first());
        },
        std::move(done));
}

void TaxQueueDatabase::ReadAll(Done<QList<TaxQueueRow>> done)
{
    submit<QList<TaxQueueRow>>(
        [](QSqlDatabase &db) {
            QSqlQuery query(db);
            query.prepare(u"SELECT "_s + ROW_COLUMNS + u" FROM sends ORDER BY id"_s);
            return readRows(query);
        },
        std::move(done));
}

void TaxQueueDatabase::CountOpen(Done<int> done)
{
    QStringList marks;
    QVariantList values;
    for (const TLCSendStatus status : DueStatuses())
    {
        marks.append(u"?"_s);
        values.append(static_cast<int>(status));
    }
    // These are the same statuses SelectDue looks at, whatever their delays, so a status with a
    // negative delay still counts as open here.
    const QString sql = u"SELECT count(*) FROM sends WHERE status IN ("_s + marks.join(u", "_s) + u")"_s;
    submit<int>(
        [sql, values](QSqlDatabase &db) -> Result<int> {
            QSqlQuery query(db);
            query.prepare(sql);
            for (const QVariant &value : values)
                query.addBindValue(value);
            // count(*) always gives one row, so a missing row means the statement failed.
            if (!query.exec() || !query.next())
                return statementError(query);
            return query.value(0).toInt();
        },
        std::move(done));
}

void TaxQueueDatabase::DeleteRow(qint64 id, Done<int> done)
{
    deleteWhere(u"id"_s, id, std::move(done));
}

void TaxQueueDatabase::DeleteFile(const QString &file, Done<int> done)
{
    deleteWhere(u"file"_s, file, std::move(done));
}

void TaxQueueDatabase::deleteWhere(const QString &column, const QVariant &value, Done<int> done)
{
    // The column name is written into the text; only the value is bound.
    const QString sql = u"DELETE FROM sends WHERE "_s + column + u" = ?"_s;
    submit<int>(
        [sql, value](QSqlDatabase &db) -> Result<int> {
            QSqlQuery query(db);
            query.prepare(sql);
            query.addBindValue(value);
            if (!query.exec())
                return statementError(query);
            return query.numRowsAffected();
        },
        std::move(done));
}
