#pragma once

#include <deque>
#include <functional>
#include <optional>

#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QVariant>
#include <QWaitCondition>

#include "foundation/Result.h"
#include "tax/TaxQueueTypes.h"

class QSqlDatabase;

// What one new row of `sends` holds before the database gives it an id.
struct TaxQueueInsert
{
    std::optional<qint64> date;
    QString file;
    QByteArray data;
    std::optional<int> ins;
    std::optional<QString> taxid;
};

// One status write: what changes besides last_request, which every write sets.
struct TaxStatusWrite
{
    qint64 id = 0;
    std::optional<TLCSendStatus> status;
    std::optional<QString> message;
    qint64 now = 0;
};

// The queue's one connection to qtax.db3, owned by a thread of its own that runs the statements
// in the order they were handed in. The file and the table are made when missing. The journal is
// a write-ahead log and every commit reaches the disk (synchronous FULL) before its outcome is
// handed back, so what the sender learns from an outcome is already durable. A statement waits a
// while for a lock another program holds before it fails.
//
// Outcomes come back on the thread that made this object, through the callbacks; none comes after
// the object is destroyed. Destroying it lets the statements already handed in finish first.
class TaxQueueDatabase final : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TaxQueueDatabase)

public:
    template <typename T>
    using Done = std::function<void(Durvan::Result<T>)>;

    enum ErrorCode
    {
        OpenFailed = 1,
        StatementFailed,
        // SQLite found the file damaged or no database at all, on opening it or in a statement;
        // the message is SQLite's own words.
        DatabaseDamaged,
    };

    explicit TaxQueueDatabase(QString path, QObject *parent = nullptr);
    ~TaxQueueDatabase() override;

    const QString &path() const { return m_path; }

    // All rows in one transaction: all are kept or none. Gives their ids in order.
    void Insert(const QList<TaxQueueInsert> &rows, Done<QList<qint64>> done);
    // The oldest row that is due at `now` by the timing's delays.
    void SelectDue(qint64 now, const TaxQueueTiming &timing, Done<std::optional<TaxQueueRow>> done);
    // The number of rows changed (0 for a row that is gone).
    void WriteStatus(const TaxStatusWrite &write, Done<int> done);
    // One page of the list: files newest first (a file counts as new as its newest row), rows of a
    // file newest first.
    void ReadPage(int limit, int offset, Done<QList<TaxQueueRow>> done);
    void ReadRow(qint64 id, Done<std::optional<TaxQueueRow>> done);
    void ReadAll(Done<QList<TaxQueueRow>> done);
    // The rows still to be sent or asked about.
    void CountOpen(Done<int> done);
    // The number of rows deleted.
    void DeleteRow(qint64 id, Done<int> done);
    void DeleteFile(const QString &file, Done<int> done);

    // Lets go of the file once the statements before it are done, and returns then: another
    // part of the program may replace the file. A later statement opens it again.
    void CloseConnection();

protected:
    void run() override;

private:
    using Job = std::function<void(QSqlDatabase *db, const Durvan::Error &openError)>;

    template <typename T>
    void submit(std::function<Durvan::Result<T>(QSqlDatabase &db)> work, Done<T> done);
    void post(Job job);
    // column: one of the table's own, never a text from outside.
    void deleteWhere(const QString &column, const QVariant &value, Done<int> done);
    bool openConnection(const QString &name, Durvan::Error &error) const;

    QString m_path;
    QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
};
