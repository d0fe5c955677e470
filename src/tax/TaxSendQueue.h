#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include "foundation/Result.h"
#include "sheet/DurvanFileOptions.h"
#include "tax/LevycoreSendPack.h"
#include "tax/TaxQueueDatabase.h"
#include "tax/TaxQueueLock.h"
#include "tax/TaxQueueTransport.h"
#include "tax/TaxQueueTypes.h"

class ISecretStore;
class ITaxResultRecorder;
class QTimer;

// The tax send queue: every invoice handed to the tax system is one row of the table `sends` in
// qtax.db3, and a timer works the rows off one at a time in the background: it picks the oldest
// due row, sends the invoice or asks about it, and writes the outcome back. A registered invoice
// is recorded in the document its row names.
//
// Each invoice is registered once: before a send leaves, the row is committed as being sent, and
// a row left in that state (a lost answer, a crash, a kill) is asked about by its unique id before
// it is sent again, with the same id and tax number, only when the tax system does not know it.
// Every outcome is committed before the next row is picked. One program at a time works a queue
// file; another copy can still add and list rows.
//
// The engine belongs to the application and works whether or not its window is shown; the window
// is only its view.
class TaxSendQueue final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TaxSendQueue)

public:
    using TAddDone = std::function<void(const Durvan::Result<QList<qint64>> &ids)>;
    template <typename T>
    using Done = std::function<void(const T &)>;

    // What the queue uses of the rest of the program; the pointers must outlive it.
    struct Services
    {
        ITaxQueueTransport *transport = nullptr;
        ISecretStore *secrets = nullptr;
        ITaxResultRecorder *recorder = nullptr;
        // Now, as unix time in whole seconds (UTC).
        std::function<qint64()> now;
        // Today's solar date "yyyy/mm/dd", for manual sends and recorded results.
        std::function<QString()> today;
        // Off for a program that only adds or lists rows: it neither sends nor takes the file.
        bool sender = true;
    };

    TaxSendQueue(QString databasePath, Services services, TaxQueueTiming timing = {}, QObject *parent = nullptr);
    ~TaxSendQueue() override;

    // ---- queueing ----
    // Queues one pack; `done` learns the new row's id once the row is committed, or why it was
    // refused. The pack stays the caller's. A pack without a unique id gets one, and a key given
    // in the clear goes to the secret store, so that the row keeps only its reference.
    void AddSendPack(const TLCSendPack &pack, bool refresh, TAddDone done = {});
    // All packs in one transaction: all are queued or none.
    void AddSendPack(const QList<TLCSendPack> &packs, TAddDone done = {});

    // ---- the sender ----
    void DoNext(TDelayDuration delay);
    void DoSends();
    bool SwitchOn() const { return m_switchOn; }
    // The switch (tglStartStop): on works the queue, off starts no request. Turning it on fails
    // while another program works the same queue file.
    bool setSwitchOn(bool on);
    // While the view is shown, the sender asks it to read its page after each event; while it is
    // hidden, the short wait is shorter still.
    void setViewVisible(bool visible);
    bool InRequest() const { return FInRequest; }
    // The row whose request is under way; rows in flight are not deleted.
    std::optional<qint64> InFlightId() const { return m_inFlightId; }
    const TaxQueueTiming &timing() const { return m_timing; }
    // Rows queued since the queue was last idle, and how many of them have been sent: what
    // progressChanged last said, for a view made in the middle of the work.
    std::pair<int, int> progress() const;
    int tickInterval() const;

    // ---- what the view reads and changes ----
    void ReadPage(int limit, int offset, Done<QList<TaxQueueRow>> done);
    void ReadRow(qint64 id, Done<std::optional<TaxQueueRow>> done);
    void ReadAll(Done<QList<TaxQueueRow>> done);
    // The number of rows deleted; -1 after a database error (already shown).
    void DeleteRow(qint64 id, Done<int> done);
    void DeleteFile(const QString &file, Done<int> done);

    // Records into a document just opened (with its password, if it has one) the registered
    // results the queue kept for it that it does not hold yet; `done` learns their tax numbers.
    void RecordKeptResults(const QString &fileName, const TDurvanFileOptions &held, Done<QStringList> done);

    // Turns the sender off and closes the queue's file, for a restore that replaces it.
    void ReleaseDatabase();

    // One step shown in the log line: "HH:mm . " and the message.
    void Log(const QString &message);
    const QString &LastLog() const { return m_lastLog; }

    // The made-up file name of a manual send on that solar day.
    static QString ManualSendName(const TLCSendPack &pack, const QString &solarDate);

signals:
    void logged(const QString &line);
    // After every write of a row's state, with the state it holds now.
    void statusWritten(qint64 id, TLCSendStatus status);
    // The view should read its page again (it waits a little for more).
    void refreshRequested();
    // A message for the user's own message box.
    void messageRaised(const QString &text);
    void switchChanged(bool on);
    // Rows queued since the queue was last idle, and how many of them have been sent.
    void progressChanged(int done, int total);
    // A selection found nothing due; `open` rows still wait to be sent or asked about.
    void idle(int open);

private:
    // ---- one request, from selection to committed outcome (TaxSendQueueRequests.cpp) ----
    struct Request;
    void DoQueryError(const Durvan::Error &error);
    // The message of a failed statement: `lead` over the database's words, or for a damaged file
    // the same words on every road, naming the file.
    QString databaseFailure(const QString &lead, const Durvan::Error &error) const;
    void startRow(const TaxQueueRow &row);
    std::optional<TaxSenderIdentity> identityFor(const TLCSendPack &pack, QString &failure);
    void startSend();
    void startInquiry();
    void handleSendAnswer(const QList<TLCPacketResponse> &answer);
    void handleSendFailure(const TQVHttpExceptionList &list);
    void handleInquiryAnswer(const std::optional<TLCInquiryResult> &answer);
    void handleInquiryFailure(const TQVHttpExceptionList &list, bool unreadable);
    // locked: the document is protected and its password not given in this run.
    bool recordSuccess(QString &failure, bool &locked);
    // Commits the outcome, then ends the request; `log` is shown once it is committed.
    void writeOutcome(std::optional<TLCSendStatus> status, std::optional<QString> message, const QString &log);
    void finishRequest(TDelayDuration next);
    void writeStatus(const TaxStatusWrite &write, TLCSendStatus after, std::function<void(bool ok)> then);

    // ---- the rest (TaxSendQueue.cpp) ----
    void tmrMainTimer();
    // Refuses while a row to be deleted is in flight.
    void deleteRows(bool inFlight, const std::function<void(TaxQueueDatabase::Done<int>)> &remove, Done<int> done);
    void insertPacks(const QList<TLCSendPack> &packs, bool refresh, TAddDone done);
    Durvan::Result<TLCSendPack> prepare(const TLCSendPack &pack);
    void noteQueued(const QList<qint64> &ids);
    void noteWritten(qint64 id, TLCSendStatus status);
    void becomeIdle(int open);
    qint64 now() const;
    QString today() const;
    // Says so when the lock just taken was left by a run that ended holding the queue.
    void noteTakeOver();

    Services m_services;
    TaxQueueTiming m_timing;
    std::unique_ptr<TaxQueueDatabase> m_db;
    TaxQueueLock m_lock;
    QTimer *tmrMain = nullptr;
    bool m_switchOn = false;
    bool m_viewVisible = false;
    bool FInRequest = false;
    std::optional<qint64> m_inFlightId;
    std::unique_ptr<Request> m_request;
    // Keys fetched from the secret store this run, by reference.
    QHash<QString, QByteArray> m_keys;
    QString m_lastLog;
    QSet<qint64> m_batch;
    QSet<qint64> m_batchSent;
};
