#pragma once

#include <functional>

#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QVariant>

#include "foundation/Result.h"

// The rows of a query, copied out of the connection before it closes.
struct TQVQueryRows
{
    QStringList Columns;
    QList<QVariantList> Rows;

    qsizetype RecordCount() const { return Rows.size(); }
    // The value in the named column of a row; an invalid QVariant for an unknown column or row.
    QVariant value(qsizetype row, const QString &column) const;
};

// One SQL statement run on a thread of its own, against a SQLite file, on a connection of its
// own that is opened, used and removed on that thread. The outcome is handed to the receiver on
// the user-interface thread: the affected or fetched row count, the rows, or the error. The
// object starts itself when made and deletes itself when done; the caller keeps no reference
// it relies on. A receiver that is destroyed before the hand-over gets no call.
//
// Values only ever travel as bound parameters, by position: the first value goes to the first
// marker of the statement, whatever the markers are called.
class TQVQueryAsync final : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQVQueryAsync)

public:
    using TQVQueryAsyncParams = QVariantList;
    // The type each parameter is bound as, by position (for example QString, qint64, QByteArray
    // for bytes); a parameter beyond the list is bound as it comes.
    using TQVQueryAsyncTypes = QList<QMetaType>;
    using TOnResult = std::function<void(int Rows)>;
    using TOnDatasetResult = std::function<void(int Rows, const TQVQueryRows &DataSet)>;
    using TQVQueryAsyncError = std::function<void(const Durvan::Error &AError)>;

    // Affected rows of a statement with typed parameters.
    static TQVQueryAsync *Create(QObject *receiver, const QString &ADatabase, TQVQueryAsyncError AOnError,
                                 const QString &ASQL, const TQVQueryAsyncParams &AParams,
                                 const TQVQueryAsyncTypes &ATypes, TOnResult AResult);
    // Rows of a query without parameters.
    static TQVQueryAsync *Create(QObject *receiver, const QString &ADatabase, TQVQueryAsyncError AOnError,
                                 const QString &ASQL, TOnDatasetResult AResult);
    // Rows of a query with parameters.
    static TQVQueryAsync *Create(QObject *receiver, const QString &ADatabase, TQVQueryAsyncError AOnError,
                                 const QString &ASQL, const TQVQueryAsyncParams &AParams, TOnDatasetResult AResult);
    // Affected rows, no parameters.
    static TQVQueryAsync *Create(QObject *receiver, const QString &ADatabase, TQVQueryAsyncError AOnError,
                                 const QString &ASQL, TOnResult AResult);
    // Affected rows, parameters without types.
    static TQVQueryAsync *Create(QObject *receiver, const QString &ADatabase, TQVQueryAsyncError AOnError,
                                 const QString &ASQL, const TQVQueryAsyncParams &AParams, TOnResult AResult);
    // No result handed back; errors are.
    static TQVQueryAsync *Create(QObject *receiver, const QString &ADatabase, TQVQueryAsyncError AOnError,
                                 const QString &ASQL, const TQVQueryAsyncParams &AParams);

    // How long a statement waits for a lock held by another connection before it fails; taken
    // by statements created afterwards.
    static int DefaultBusyTimeout();
    static void setDefaultBusyTimeout(int milliseconds);

    ~TQVQueryAsync() override;

protected:
    void run() override;

private:
    struct TStatement
    {
        QString database;
        QString sql;
        TQVQueryAsyncParams params;
        TQVQueryAsyncTypes types;
        bool datasetResult = false;
        int busyTimeout = 0;
    };

    TQVQueryAsync(QObject *receiver, TStatement statement, TQVQueryAsyncError onError, TOnResult onResult,
                  TOnDatasetResult onDatasetResult);
    static TQVQueryAsync *BaseCreate(QObject *receiver, TStatement statement, TQVQueryAsyncError onError,
                                     TOnResult onResult, TOnDatasetResult onDatasetResult);

    QPointer<QObject> m_receiver;
    bool m_hadReceiver = false;
    TStatement m_statement;
    TQVQueryAsyncError m_onError;
    TOnResult m_onResult;
    TOnDatasetResult m_onDatasetResult;
};
