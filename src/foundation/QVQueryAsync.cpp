/*
 * Runs one SQLite statement per thread and hands its outcome to the application's main thread.
 * Each Create overload fills a TStatement and calls BaseCreate. BaseCreate stamps the current busy
 * timeout, makes the thread delete itself when it finishes, and starts it. run opens a uniquely
 * named connection and passes it to runStatement, which binds and executes the statement and
 * gathers either the affected row count or all fetched rows into a TOutcome. run then removes the
 * connection and queues a call that picks the error, dataset or row-count callback.
 */
#include "foundation/QVQueryAsync.h"

#include <atomic>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "foundation/Logging.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Atomic because it may be read and written from different threads.
std::atomic<int> g_defaultBusyTimeout{5000};
// Keeps the connection names of concurrently running statements apart; adding a connection under a
// name already in use would replace that connection.
std::atomic<quint64> g_connectionCounter{0};

struct TOutcome
{
    bool ok = false;
    int rows = 0;
    TQVQueryRows dataset;
    Durvan::Error error;
};

Durvan::Error sqlError(const QSqlError &error)
{
    bool numeric = false;
    // A native code that is not a number, an empty one included, becomes -1, and an empty message
    // becomes a generic one.
    const int code = error.nativeErrorCode().toInt(&numeric);
    const QString text = error.text().trimmed();
    return Durvan::makeError(numeric ? code : -1, text.isEmpty() ? u"database error"_s : text);
}

TOutcome runStatement(QSqlDatabase &db, const QString &sql, const QVariantList &params, const QList<QMetaType> &types,
                      bool datasetResult)
{
    TOutcome outcome;
    // An open failure comes back as an error outcome; run still closes and removes the connection
    // afterwards.
    if (!db.open())
    {
        outcome.error = sqlError(db.lastError());
        return outcome;
    }
    QSqlQuery pragma(db);
    pragma.exec(u"PRAGMA synchronous=NORMAL"_s);

    QSqlQuery query(db);
    // Rows are read once and in order, so the driver need not keep earlier ones.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
    {
        outcome.error = sqlError(query.lastError());
        return outcome;
    }
    for (qsizetype i = 0; i < params.size(); ++i)
    {
        QVariant value = params.at(i);
        if (i < types.size() && types.at(i).isValid())
        {
            const QMetaType type = types.at(i);
            // A null value becomes a null of the requested type, so it binds as NULL of that type.
            // A value that cannot convert, such as "abc" for qint64, stops the statement with an
            // error naming its 1-based position.
            if (value.isNull())
                value = QVariant(type);
            else if (!value.convert(type))
            {
                outcome.error = Durvan::makeError(
                    -1, u"parameter %1 cannot be bound as %2"_s.arg(i + 1).arg(QString::fromLatin1(type.name())));
                return outcome;
            }
        }
        // addBindValue binds by position, in the order of the list.
        query.addBindValue(value);
    }
    if (!query.exec())
    {
        outcome.error = sqlError(query.lastError());
        return outcome;
    }
    if (datasetResult)
    {
        // Column names come from the result record, so they are filled even when no row comes
        // back.
        const QSqlRecord record = query.record();
        for (int c = 0; c < record.count(); ++c)
            outcome.dataset.Columns << record.fieldName(c);
        while (query.next())
        {
            QVariantList row;
            row.reserve(record.count());
            for (int c = 0; c < record.count(); ++c)
                row << query.value(c);
            outcome.dataset.Rows << row;
        }
        // Without this check, an error met while stepping through rows would look like the normal
        // end of the result.
        if (query.lastError().isValid())
        {
            outcome.error = sqlError(query.lastError());
            return outcome;
        }
        outcome.rows = int(outcome.dataset.Rows.size());
    }
    else
    {
        // The driver's count of changed rows, or -1 when it cannot tell.
        outcome.rows = query.numRowsAffected();
    }
    outcome.ok = true;
    return outcome;
}
} // namespace

QVariant TQVQueryRows::value(qsizetype row, const QString &column) const
{
    // Columns match exactly, letter case included. With Columns {"id", "name"}, value(0, "name")
    // gives the second cell of row 0, while value(0, "Name") or value(5, "id") on a two-row result
    // gives an invalid QVariant.
    const qsizetype index = Columns.indexOf(column);
    if (index < 0 || row < 0 || row >= Rows.size() || index >= Rows.at(row).size())
        return {};
    return Rows.at(row).at(index);
}

int TQVQueryAsync::DefaultBusyTimeout()
{
    return g_defaultBusyTimeout.load();
}

void TQVQueryAsync::setDefaultBusyTimeout(int milliseconds)
{
    g_defaultBusyTimeout.store(milliseconds);
}

TQVQueryAsync::TQVQueryAsync(QObject *receiver, TStatement statement, TQVQueryAsyncError onError, TOnResult onResult,
                             TOnDatasetResult onDatasetResult)
    : m_receiver(receiver), m_hadReceiver(receiver != nullptr), m_statement(std::move(statement)),
      m_onError(std::move(onError)), m_onResult(std::move(onResult)), m_onDatasetResult(std::move(onDatasetResult))
{
    setObjectName(u"durvan-query"_s);
}

TQVQueryAsync::~TQVQueryAsync()
{
    // Blocks until run has returned, so the object is never freed while its thread still runs.
    wait();
}

TQVQueryAsync *TQVQueryAsync::BaseCreate(QObject *receiver, TStatement statement, TQVQueryAsyncError onError,
                                         TOnResult onResult, TOnDatasetResult onDatasetResult)
{
    // The timeout is read here, on the calling thread, which fixes it for this statement whatever
    // the default becomes later.
    statement.busyTimeout = DefaultBusyTimeout();
    auto *thread = new TQVQueryAsync(receiver, std::move(statement), std::move(onError), std::move(onResult),
                                     std::move(onDatasetResult));
    // finished is emitted after run returns. deleteLater then frees the object through the event
    // loop of the thread it belongs to, which is the caller's thread.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return thread;
}

TQVQueryAsync *TQVQueryAsync::Create(QObject *receiver, const QString &ADatabase, TQVQueryAsyncError AOnError,
                                     const QString &ASQL, const TQVQueryAsyncParams &AParams,
                                     const TQVQueryAsyncTypes &ATypes, TOnResult AResult)
{
    // The overloads differ only in which fields and callbacks they fill; datasetResult chooses
    // gathering rows over counting affected ones.
    return BaseCreate(receiver, {ADatabase, ASQL, AParams, ATypes, false, 0}, std::move(AOnError), std::move(AResult),
                      {});
}

TQVQueryAsync *TQVQueryAsync::Create(QObject *receiver, const QString &ADatabase, TQVQueryAsyncError AOnError,
                                     const QString &ASQL, TOnDatasetResult AResult)
{
    return BaseCreate(receiver, {ADatabase, ASQL, {}, {}, true, 0}, std::move(AOnError), {}, std::move(AResult));
}

TQVQueryAsync *TQVQueryAsync::Create(QObject *receiver, const QString &ADatabase, TQVQueryAsyncError AOnError,
                                     const QString &ASQL, const TQVQueryAsyncParams &AParams, TOnDatasetResult AResult)
{
    return BaseCreate(receiver, {ADatabase, ASQL, AParams, {}, true, 0}, std::move(AOnError), {}, std::move(AResult));
}

TQVQueryAsync *TQVQueryAsync::Create(QObject *receiver, const QString &ADatabase, TQVQueryAsyncError AOnError,
                                     const QString &ASQL, TOnResult AResult)
{
    return BaseCreate(receiver, {ADatabase, ASQL, {}, {}, false, 0}, std::move(AOnError), std::move(AResult), {});
}

TQVQueryAsync *TQVQueryAsync::Create(QObject *receiver, const QString &ADatabase, TQVQueryAsyncError AOnError,
                                     const QString &ASQL, const TQVQueryAsyncParams &AParams, TOnResult AResult)
{
    return BaseCreate(receiver, {ADatabase, ASQL, AParams, {}, false, 0}, std::move(AOnError), std::move(AResult), {});
}

TQVQueryAsync *TQVQueryAsync::Create(QObject *receiver, const QString &ADatabase, TQVQueryAsyncError AOnError,
                                     const QString &ASQL, const TQVQueryAsyncParams &AParams)
{
    return BaseCreate(receiver, {ADatabase, ASQL, AParams, {}, false, 0}, std::move(AOnError), {}, {});
}

void TQVQueryAsync::run()
{
    // Each connection is made, used and removed on this thread, since a Qt SQL connection may only
    // be used on the thread that created it.
    const QString connectionName = u"durvan-query-%1"_s.arg(++g_connectionCounter);
    TOutcome outcome;
    {
        // The handle lives only in this block so that no copy of it is still alive when
        // removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connectionName);
        db.setDatabaseName(m_statement.database);
        // The SQLite driver takes this option in milliseconds.
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=%1"_s.arg(m_statement.busyTimeout));
        outcome = runStatement(db, m_statement.sql, m_statement.params, m_statement.types, m_statement.datasetResult);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);

    // The application object outlives every receiver; the receiver is checked on its own thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [receiver = m_receiver, hadReceiver = m_hadReceiver, outcome = std::move(outcome), onError = m_onError,
         onResult = m_onResult, onDatasetResult = m_onDatasetResult, sql = m_statement.sql] {
            // A receiver that was given and has since been destroyed cancels delivery, because the
            // QPointer turns null. With no receiver given, the callbacks always run.
            if (hadReceiver && !receiver)
                return;
            if (!outcome.ok)
            {
                // Without an error callback, the failure is only logged, together with its SQL.
                if (onError)
                    onError(outcome.error);
                else
                    qCWarning(lcFoundation) << "background statement failed:" << outcome.error.message << "in" << sql;
                return;
            }
            // When both result callbacks are set, only the dataset one runs; with neither set,
            // success passes silently.
            if (onDatasetResult)
                onDatasetResult(outcome.rows, outcome.dataset);
            else if (onResult)
                onResult(outcome.rows);
        },
        Qt::QueuedConnection);
}
