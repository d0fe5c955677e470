/*
 * Holds the queue engine's start-up, the queueing of packs, batch progress, timer pacing, the
 * on/off switch and the view's reads and deletes of queue rows. A pack goes through prepare, which
 * checks the seller id, fills in the file name and unique id and swaps a clear key for a
 * secret-store reference. insertPacks then writes all rows in one database call and answers its
 * caller on a later event-loop turn. The timer calls DoSends. The switch, the queue-file lock and
 * FInRequest together decide whether a tick may start work and when the lock is given up. Failed
 * statements reach the user through databaseFailure.
 */
#include "tax/TaxSendQueue.h"

#include <QDate>
#include <QFileInfo>
#include <QTime>
#include <QTimer>

#include "foundation/DatabaseDamage.h"
#include "foundation/Logging.h"
#include "foundation/SecretStore.h"
#include "foundation/SolarCalendarPackage.h"
#include "tax/TaxDocumentRecorder.h"
#include "tax/TaxPrivateKey.h"
#include "tax/TaxQueueRequest.h"
#include "tax/TaxQueueTexts.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::Result;

// The timer starts only when the services allow sending and the file lock is taken. Without it,
// the object still adds and lists rows.
TaxSendQueue::TaxSendQueue(QString databasePath, Services services, TaxQueueTiming timing, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_timing(timing),
      m_db(std::make_unique<TaxQueueDatabase>(databasePath)), m_lock(databasePath), tmrMain(new QTimer(this))
{
    setObjectName(u"durvan-tax-send-queue"_s);
    tmrMain->setObjectName(u"tmrMain"_s);
    connect(tmrMain, &QTimer::timeout, this, &TaxSendQueue::tmrMainTimer);
    // The file and its table are made at once, not at the first send.
    m_db->CountOpen([](const Result<int> &) {});
    // The first tick uses the first-tick delay. tmrMainTimer moves the timer to the regular period
    // after that tick.
    tmrMain->setInterval(m_timing.firstTickMs());
    if (!m_services.sender)
        return;
    // A second copy working the same file starts switched off, because the lock is already held.
    m_switchOn = m_lock.tryLock();
    if (m_switchOn)
        tmrMain->start();
    else
        Log(TaxQueueTexts::LockedByAnother());
    // noteTakeOver runs whichever way the lock went, and it speaks only when the lock reports a
    // take-over.
    noteTakeOver();
}

void TaxSendQueue::noteTakeOver()
{
    // Returns at once unless the lock reports that it was taken over from a run that ended holding
    // it.
    if (!m_lock.takeTakenOver())
        return;
    qCWarning(lcTax) << "the previous run ended holding the send queue; this run took it over";
    Log(TaxQueueTexts::TakenOver());
    // Said once the queue's makers have heard of it, also when it is made at start-up.
    QMetaObject::invokeMethod(
        this, [this] { emit messageRaised(TaxQueueTexts::TakenOver()); }, Qt::QueuedConnection);
}

TaxSendQueue::~TaxSendQueue()
{
    // Stopping the timer first keeps a tick from starting a request during teardown.
    tmrMain->stop();
    // Statements already handed in finish; an answer still on the network is not waited for,
    // and its row stays marked as being sent until the next run asks about it.
    m_db.reset();
}

qint64 TaxSendQueue::now() const
{
    // The injected clock wins when it is set.
    return m_services.now ? m_services.now() : TLCUtils::UnixTimeInDateTime();
}

QString TaxSendQueue::today() const
{
    return m_services.today ? m_services.today() : TPublicUtils::GregorianToSolar(TLCUtils::TaxNow().date());
}

// ---- queueing ----------------------------------------------------------------------------------

QString TaxSendQueue::ManualSendName(const TLCSendPack &pack, const QString &solarDate)
{
    // Example: "1402/3/7" splits into "1402", "3" and "7", and the name ends in "14020307". A
    // missing part comes back empty and is padded to "00".
    const QStringList parts = solarDate.split(u'/');
    const auto part = [&parts](int index, int width) {
        return parts.value(index).trimmed().rightJustified(width, u'0');
    };
    // A pack without tinb contributes an empty string between the two fixed texts.
    return TaxQueueTexts::ManualSend() + pack.Invoice.header.tinb.value_or(QString()) + TaxQueueTexts::ManualSendJoin()
           + parts.value(0).trimmed() + part(1, 2) + part(2, 2);
}

Result<TLCSendPack> TaxSendQueue::prepare(const TLCSendPack &source)
{
    TLCSendPack pack = source;
    // A missing or empty seller id refuses the pack with code 1, before anything is changed or
    // stored.
    if (!pack.Invoice.header.tins || pack.Invoice.header.tins->isEmpty())
        return Durvan::makeError(1, TaxQueueTexts::NoSellerId());
    // A file name that is shorter than two characters after trimming is replaced by today's manual
    // send name.
    if (pack.FileName.trimmed().size() < 2)
        pack.FileName = ManualSendName(pack, today());
    // Without a unique id the invoice could never be asked about, and a lost answer would mean
    // a second registration.
    if (!pack.Uid || pack.Uid->trimmed().isEmpty())
        pack.Uid = TLCUtils::GenerateUID();
    // A key that is already a reference is kept as it is. Otherwise it is stored, and a store
    // failure refuses with code 2 and the store's own words.
    if (!Durvan::IsSecretReference(pack.PrivateKey))
    {
        if (!m_services.secrets)
            return Durvan::makeError(2, TaxQueueTexts::KeyNotKept());
        const Result<QString> reference = EncodePrivateKeyText(*m_services.secrets, pack.PrivateKey);
        if (!reference)
            return Durvan::makeError(2, TaxQueueTexts::KeyNotKept() + u"\r\n"_s + reference.error().message);
        pack.PrivateKey = reference.value();
    }
    return pack;
}

void TaxSendQueue::AddSendPack(const TLCSendPack &pack, bool refresh, TAddDone done)
{
    // The single-pack form uses the caller's refresh flag. The list form below always refreshes.
    insertPacks({pack}, refresh, std::move(done));
}

void TaxSendQueue::AddSendPack(const QList<TLCSendPack> &packs, TAddDone done)
{
    insertPacks(packs, true, std::move(done));
}

void TaxSendQueue::insertPacks(const QList<TLCSendPack> &packs, bool refresh, TAddDone done)
{
    // done may be empty, so it is checked only when the deferred call runs.
    const auto answer = [this, done](const Result<QList<qint64>> &result) {
        // Always later, so that a caller sees one order of events whatever the outcome.
        QTimer::singleShot(0, this, [done, result] {
            if (done)
                done(result);
        });
    };
    QList<TaxQueueInsert> rows;
    // The first pack that prepare refuses stops the whole list before any row is written: one
    // message is raised and the error is answered.
    for (const TLCSendPack &source : packs)
    {
        const Result<TLCSendPack> prepared = prepare(source);
        if (!prepared)
        {
            emit messageRaised(prepared.error().message);
            answer(prepared.error());
            return;
        }
        const TLCSendPack &pack = prepared.value();
        const TLCInvoiceHeaderDto &header = pack.Invoice.header;
        // Each row carries indatim, the file name, the prepared pack as UTF-8 JSON, ins when
        // present, and taxid.
        rows.append({header.indatim, pack.FileName, pack.AsJson().toUtf8(),
                     header.ins ? std::optional<int>(*header.ins) : std::nullopt, header.taxid});
    }
    // An empty list still gets an answer (no ids) and starts no send.
    if (rows.isEmpty())
    {
        answer(QList<qint64>());
        return;
    }
    // The refresh runs after the answer and also after a failed insert. Only committed ids join
    // the batch.
    m_db->Insert(rows, [this, refresh, answer](const Result<QList<qint64>> &result) {
        if (!result)
            emit messageRaised(databaseFailure(TaxQueueTexts::InsertFailed(), result.error()));
        else
            noteQueued(result.value());
        answer(result);
        if (refresh)
            DoNext(TDelayDuration::ddShort);
    });
}

std::pair<int, int> TaxSendQueue::progress() const
{
    // Example: five rows queued since idle and two of them sent gives (2, 5).
    return {static_cast<int>(m_batchSent.size()), static_cast<int>(m_batch.size())};
}

void TaxSendQueue::noteQueued(const QList<qint64> &ids)
{
    // The set ignores duplicate ids, so the total counts each row once.
    for (const qint64 id : ids)
        m_batch.insert(id);
    emit progressChanged(progress().first, progress().second);
}

void TaxSendQueue::noteWritten(qint64 id, TLCSendStatus status)
{
    emit statusWritten(id, status);
    // Only ssSended, ssPending, ssSuccess and ssFailed count as sent. ssSending and the error
    // states do not, so a row stuck in them leaves the count short.
    const bool sent = status == TLCSendStatus::ssSended || status == TLCSendStatus::ssPending
                      || status == TLCSendStatus::ssSuccess || status == TLCSendStatus::ssFailed;
    // Each batch row is counted once, however many writes follow for it.
    if (sent && m_batch.contains(id) && !m_batchSent.contains(id))
    {
        m_batchSent.insert(id);
        emit progressChanged(progress().first, progress().second);
    }
}

void TaxSendQueue::becomeIdle(int open)
{
    // progressChanged(0, 0) is emitted once per batch. idle is emitted on every empty selection.
    if (!m_batch.isEmpty())
    {
        m_batch.clear();
        m_batchSent.clear();
        emit progressChanged(0, 0);
    }
    emit idle(open);
}

// ---- the sender --------------------------------------------------------------------------------

int TaxSendQueue::tickInterval() const
{
    return tmrMain->interval();
}

void TaxSendQueue::DoNext(TDelayDuration delay)
{
    tmrMain->stop();
    // Example: ddShort while the view is hidden uses the ddNotWait delay instead. The timer is
    // stopped and restarted so that the wait counts from now.
    int interval = m_timing.delayMs(delay);
    if (delay == TDelayDuration::ddShort && !m_viewVisible)
        interval = m_timing.delayMs(TDelayDuration::ddNotWait);
    tmrMain->setInterval(interval);
    if (m_viewVisible)
        emit refreshRequested();
    // A switch turned off stays off: a late answer is written, but starts nothing.
    if (m_switchOn)
        tmrMain->start();
}

void TaxSendQueue::tmrMainTimer()
{
    // A one-off delay set by DoNext lasts for one tick only. The tick puts the regular period back
    // before working.
    if (tmrMain->interval() != m_timing.periodMs())
    {
        tmrMain->stop();
        tmrMain->setInterval(m_timing.periodMs());
        tmrMain->start();
    }
    DoSends();
}

void TaxSendQueue::ReleaseDatabase()
{
    // The switch goes off before the connection closes, so no new request opens the file again.
    setSwitchOn(false);
    m_db->CloseConnection();
}

bool TaxSendQueue::setSwitchOn(bool on)
{
    // Asking for the current state changes nothing, emits nothing and reports success.
    if (on == m_switchOn)
        return true;
    if (on)
    {
        // On failure, switchChanged(false) tells a toggle that tried to turn on to show off again.
        if (!m_services.sender || !m_lock.tryLock())
        {
            Log(TaxQueueTexts::LockedByAnother());
            emit switchChanged(false);
            return false;
        }
        m_switchOn = true;
        noteTakeOver();
        emit switchChanged(true);
        // The short delay starts the first request soon after switching on.
        DoNext(TDelayDuration::ddShort);
        return true;
    }
    m_switchOn = false;
    tmrMain->stop();
    // When a request is still under way, finishRequest unlocks the file once that request ends
    // with the switch off.
    if (m_services.transport)
        m_services.transport->CloseAllClients();
    // A request under way keeps the file until its outcome is written.
    if (!FInRequest)
        m_lock.unlock();
    emit switchChanged(false);
    return true;
}

void TaxSendQueue::setViewVisible(bool visible)
{
    // The flag only takes effect at the next DoNext.
    m_viewVisible = visible;
}

void TaxSendQueue::DoQueryError(const Durvan::Error &error)
{
    qCWarning(lcTax) << "the send queue's database failed:" << error.message;
    // Only a failure while the switch is on raises a message. Switching off there means later
    // failures are only logged.
    if (!m_switchOn)
        return;
    setSwitchOn(false);
    emit messageRaised(databaseFailure(TaxQueueTexts::BackgroundDbError(), error));
}

QString TaxSendQueue::databaseFailure(const QString &lead, const Durvan::Error &error) const
{
    // SQLite's words alone do not say that the file is at fault, nor which file it is.
    if (error.code == TaxQueueDatabase::DatabaseDamaged)
        return TaxQueueTexts::DatabaseDamaged() + QFileInfo(m_db->path()).fileName() + u"\r\n"_s
               + Durvan::FailureDetailLine(error.message);
    return lead + u"\r\n"_s + error.message;
}

void TaxSendQueue::Log(const QString &message)
{
    // Uses TaxNow's clock time. The line is kept for LastLog so that a view made later can show
    // it.
    m_lastLog = TLCUtils::TaxNow().toString(u"HH:mm"_s) + TaxQueueTexts::LogJoin() + message;
    emit logged(m_lastLog);
}

// ---- what the view reads and changes -------------------------------------------------------------

void TaxSendQueue::ReadPage(int limit, int offset, Done<QList<TaxQueueRow>> done)
{
    // On failure done is never called. The error goes to DoQueryError, which switches the sender
    // off.
    m_db->ReadPage(limit, offset, [this, done](const Result<QList<TaxQueueRow>> &rows) {
        if (!rows)
        {
            DoQueryError(rows.error());
            return;
        }
        done(rows.value());
    });
}

void TaxSendQueue::ReadRow(qint64 id, Done<std::optional<TaxQueueRow>> done)
{
    m_db->ReadRow(id, [this, done](const Result<std::optional<TaxQueueRow>> &row) {
        if (!row)
        {
            // Unlike ReadPage, a failure here answers with no row, and the sender keeps running.
            emit messageRaised(databaseFailure(TaxQueueTexts::ForegroundDbError(), row.error()));
            done(std::nullopt);
            return;
        }
        done(row.value());
    });
}

void TaxSendQueue::RecordKeptResults(const QString &fileName, const TDurvanFileOptions &held, Done<QStringList> done)
{
    // Nothing is recorded when there is no recorder or the file is not an invoice document. done
    // still answers, with an empty list.
    if (!m_services.recorder || !TaxDocumentRecorder::IsInvoiceDocument(fileName))
    {
        done({});
        return;
    }
    ReadAll([this, fileName, held, done](const QList<TaxQueueRow> &rows) {
        QStringList recorded;
        // A result the recorder refuses is skipped and stays kept for a later opening.
        for (const auto &[id, result] : KeptResults(rows, fileName, held, today()))
        {
            if (!m_services.recorder->Record(fileName, result).ok())
                continue;
            recorded.append(result.taxid);
            // The row no longer says its result waits for the document.
            writeStatus({id, std::nullopt, QString(), now()}, TLCSendStatus::ssSuccess, [](bool) {});
        }
        done(recorded);
    });
}

void TaxSendQueue::ReadAll(Done<QList<TaxQueueRow>> done)
{
    m_db->ReadAll([this, done](const Result<QList<TaxQueueRow>> &rows) {
        if (!rows)
        {
            emit messageRaised(databaseFailure(TaxQueueTexts::ForegroundDbError(), rows.error()));
            done({});
            return;
        }
        done(rows.value());
    });
}

void TaxSendQueue::DeleteRow(qint64 id, Done<int> done)
{
    // A row whose request is under way is refused.
    deleteRows(
        m_inFlightId == id, [this, id](TaxQueueDatabase::Done<int> deleted) { m_db->DeleteRow(id, deleted); },
        std::move(done));
}

void TaxSendQueue::DeleteFile(const QString &file, Done<int> done)
{
    // A file counts as in flight when the current request's row belongs to it.
    const bool inFlight = m_inFlightId && m_request && m_request->row.file == file;
    deleteRows(
        inFlight, [this, file](TaxQueueDatabase::Done<int> deleted) { m_db->DeleteFile(file, deleted); },
        std::move(done));
}

void TaxSendQueue::deleteRows(bool inFlight, const std::function<void(TaxQueueDatabase::Done<int>)> &remove,
                              Done<int> done)
{
    if (inFlight)
    {
        emit messageRaised(TaxQueueTexts::RowInFlight());
        // The refusal answers 0 on a later event-loop turn, like a real delete.
        QTimer::singleShot(0, this, [done] { done(0); });
        return;
    }
    remove([this, done](const Result<int> &deleted) {
        if (!deleted)
            emit messageRaised(databaseFailure(TaxQueueTexts::ForegroundDbError(), deleted.error()));
        // A failed delete answers -1 after its message is shown.
        done(deleted.valueOr(-1));
    });
}
