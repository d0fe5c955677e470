/*
 * Tests the tax send queue against a real SQLite file in a temporary folder. They cover which row
 * is due under each status and timing scale, how invoices are admitted or refused, and how the
 * sender reacts to being switched off, to database errors and to another run holding the queue.
 * They also cover how a success is written into its document. Every queue call answers through a
 * callback, so each test stores the answer in an optional and pumps events with waitUntil until it
 * arrives or ten seconds pass. Rows are set up or damaged behind the queue's back through execOn,
 * and QueueFixture supplies the scripted transport, secrets and recorder.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "TaxApiTestSupport.h"
#include "TaxQueueTestSupport.h"
#include "foundation/DiskFull.h"
#include "sheet/DurvanDocument.h"
#include "support/MachineZone.h"
#include "support/SmallDisk.h"
#include "tax/TaxQueueLock.h"
#include "tax/TaxQueueTexts.h"

using namespace Qt::Literals::StringLiterals;
using TaxApiTest::waitUntil;
using namespace TaxQueueTest;

namespace
{
// Fixed clock for the due tests: last_request is written as NOW minus a number of seconds, so each
// case has an exact age.
constexpr qint64 NOW = 1'700'000'000;

// Asks the database for the next due row and returns its id, or nullopt when none is due. A
// timeout or an error also yields nullopt after recording a test failure, so the caller's own
// expectation fails as well.
std::optional<qint64> selectDue(TaxQueueDatabase &db, qint64 now, const TaxQueueTiming &timing)
{
    std::optional<Durvan::Result<std::optional<TaxQueueRow>>> due;
    db.SelectDue(now, timing, [&](const Durvan::Result<std::optional<TaxQueueRow>> &r) { due = r; });
    EXPECT_TRUE(waitUntil([&] { return due.has_value(); }, 10000));
    EXPECT_TRUE(due && due->ok());
    return due && due->ok() && due->value() ? std::optional<qint64>(due->value()->id) : std::nullopt;
}

// Queues one bare row: file f.qkf, an empty JSON object as data, no optional fields. Returns its
// id, or 0 when the insert gave no answer or failed.
qint64 insertOne(TaxQueueDatabase &db)
{
    std::optional<Durvan::Result<QList<qint64>>> ids;
    db.Insert({{std::nullopt, u"f.qkf"_s, QByteArray("{}"), std::nullopt, std::nullopt}},
              [&](const Durvan::Result<QList<qint64>> &r) { ids = r; });
    EXPECT_TRUE(waitUntil([&] { return ids.has_value(); }, 10000));
    return ids && *ids ? ids->value().first() : 0;
}
} // namespace

// ---- which row is due ----------------------------------------------------------------------

TEST(TaxQueueDue, EachStateWaitsItsOwnDelay)
{
    struct Case
    {
        TLCSendStatus status;
        std::optional<qint64> secondsAgo; // none: never asked
        bool due;
        double scale = 1.0;
    };
    // Each pair brackets a status's delay, and a row is due only once strictly more seconds have
    // passed. A queued row asked 30 s ago waits and is due at 31 s, while one never asked is due
    // at once. Success, failed and not-found rows are never due, however old. At scale 0.01,
    // pending's 600 s becomes 6 s, so 6 waits and 7 is due. Sent's 10 s would be 0.1 s but is
    // raised to a whole second, so 1 waits and 2 is due.
    const Case cases[] = {
        {TLCSendStatus::ssQueue, std::nullopt, true},
        {TLCSendStatus::ssQueue, 30, false},
        {TLCSendStatus::ssQueue, 31, true},
        {TLCSendStatus::ssSending, 60, false},
        {TLCSendStatus::ssSending, 61, true},
        {TLCSendStatus::ssSended, 10, false},
        {TLCSendStatus::ssSended, 11, true},
        {TLCSendStatus::ssPending, 600, false},
        {TLCSendStatus::ssPending, 601, true},
        {TLCSendStatus::ssSendError, 300, false},
        {TLCSendStatus::ssSendError, 301, true},
        {TLCSendStatus::ssQueryError, 300, false},
        {TLCSendStatus::ssQueryError, 301, true},
        {TLCSendStatus::ssSuccess, std::nullopt, false},
        {TLCSendStatus::ssSuccess, 100000, false},
        {TLCSendStatus::ssFailed, 100000, false},
        {TLCSendStatus::ssNot_Found, 100000, false},
        // Scaled for tests and the command line: a delay that waits at all waits a whole second.
        {TLCSendStatus::ssPending, 6, false, 0.01},
        {TLCSendStatus::ssPending, 7, true, 0.01},
        {TLCSendStatus::ssSended, 1, false, 0.01},
        {TLCSendStatus::ssSended, 2, true, 0.01},
    };
    for (const Case &c : cases)
    {
        // A fresh file per case, so no row left by an earlier case can be the one selected.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"qtax.db3"_s);
        TaxQueueDatabase db(path);
        const qint64 id = insertOne(db);
        // A missing age is bound as a null qint64 variant, which SQLite stores as NULL: a row
        // never asked about.
        execOn(path, u"UPDATE sends SET status = ?, last_request = ? WHERE id = ?"_s,
               {static_cast<int>(c.status),
                c.secondsAgo ? QVariant(NOW - *c.secondsAgo) : QVariant(QMetaType::fromType<qint64>()), id});
        TaxQueueTiming timing;
        timing.scale = c.scale;
        // On failure the message names the status, the age (-1 for none) and the scale.
        EXPECT_EQ(selectDue(db, NOW, timing).has_value(), c.due)
            << SendStatusName(c.status).toStdString() << " " << c.secondsAgo.value_or(-1) << " scale " << c.scale;
    }
}

TEST(TaxQueueDue, OldestDueRowComesFirst)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"qtax.db3"_s);
    TaxQueueDatabase db(path);
    const qint64 first = insertOne(db);
    const qint64 second = insertOne(db);
    const qint64 third = insertOne(db);
    // The newer row was asked about longer ago; the older one still goes first.
    execOn(path, u"UPDATE sends SET status = 2, last_request = ? WHERE id = ?"_s, {NOW - 20, first});
    execOn(path, u"UPDATE sends SET status = 2, last_request = ? WHERE id = ?"_s, {NOW - 9000, second});
    // The third row, set to status 4, is never the one picked in this test.
    execOn(path, u"UPDATE sends SET status = 4 WHERE id = ?"_s, {third});
    // Both status-2 rows are past their delay, and the lower id wins although the second was asked
    // about far longer ago.
    EXPECT_EQ(selectDue(db, NOW, {}), first);
    execOn(path, u"UPDATE sends SET status = 4 WHERE id = ?"_s, {first});
    // Once the first row is set to status 4 as well, the second is the due row.
    EXPECT_EQ(selectDue(db, NOW, {}), second);
}

TEST(TaxQueueDatabaseFile, AClosedConnectionReadsTheFileThatReplacedIt)
{
    // A restore puts another queue file in place; the queue must read that one afterwards, not
    // the replaced file it still held open.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"qtax.db3"_s);
    const QString restored = dir.filePath(u"restored.db3"_s);
    {
        // The scope closes this queue's connection before its file is moved into place.
        TaxQueueDatabase other(restored);
        insertOne(other);
        insertOne(other);
    }
    TaxQueueDatabase db(path);
    insertOne(db);
    // The invoices sent are the user's alone.
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Closing is what makes the next read open whatever file is at the path then, not the one held
    // before.
    db.CloseConnection();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(restored, path));
    std::optional<Durvan::Result<QList<TaxQueueRow>>> rows;
    db.ReadAll([&](const Durvan::Result<QList<TaxQueueRow>> &r) { rows = r; });
    ASSERT_TRUE(waitUntil([&] { return rows.has_value(); }, 10000));
    ASSERT_TRUE(rows->ok());
    // Two rows from the restored file, not the single row written before the swap.
    EXPECT_EQ(rows->value().size(), 2);
}

TEST(TaxQueueDue, TimingScalesEveryWait)
{
    TaxQueueTiming half;
    half.scale = 0.5;
    EXPECT_EQ(half.delayMs(TDelayDuration::ddNotWait), 50);
    EXPECT_EQ(half.delayMs(TDelayDuration::ddShort), 400);
    EXPECT_EQ(half.delayMs(TDelayDuration::ddLong), 10000);
    EXPECT_EQ(half.delayMs(TDelayDuration::ddVeryLong), 250000);
    EXPECT_EQ(half.firstTickMs(), 1500);
    EXPECT_EQ(half.periodMs(), 3000);
    EXPECT_EQ(half.refreshMs(), 800);
    // Every value is the one scaled by 0.5; for example, pending's 600 s poll delay from the due
    // cases becomes 300. Success answers -1, matching the due cases where a success row is never
    // asked about again.
    EXPECT_EQ(half.pollDelaySeconds(TLCSendStatus::ssPending), 300);
    EXPECT_EQ(half.pollDelaySeconds(TLCSendStatus::ssSuccess), -1);
    EXPECT_EQ(TaxQueueTiming().pollDelaySeconds(TLCSendStatus::ssSending), 60);
}

// ---- queueing ------------------------------------------------------------------------------

TEST(TaxQueueAdd, RowsAreReportedOnceCommitted)
{
    QueueFixture f(false);
    TLCSendPack pack = f.pack(7);
    // A blank file name is what makes this a manual send with a made-up name.
    pack.FileName = u" "_s;
    pack.Invoice.header.tinb = u"14000000001"_s;
    // No uid, so the queue must supply one.
    pack.Uid.reset();
    const qint64 id = f.add(pack);
    ASSERT_GT(id, 0);
    const std::optional<TaxQueueRow> row = f.row(id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->sendStatus(), TLCSendStatus::ssQueue);
    // A row never asked about has no last request, which is what makes a fresh queued row due at
    // once.
    EXPECT_FALSE(row->lastRequest);
    // A manual send is filed under a made-up name, the same inside the stored pack.
    const QString manual = TaxQueueTexts::ManualSend() + u"14000000001_14030512"_s;
    EXPECT_EQ(row->file, manual);
    const std::optional<TLCSendPack> kept = ReadSendPack(row->data);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->FileName, manual);
    // Every row can be asked about: a pack without a unique id gets one.
    ASSERT_TRUE(kept->Uid);
    // 36 characters, the textual form of a UUID with hyphens.
    EXPECT_EQ(kept->Uid->size(), 36);
    EXPECT_EQ(row->taxid, pack.Invoice.header.taxid);
    EXPECT_EQ(row->date, pack.Invoice.header.indatim);
    EXPECT_EQ(row->ins, 1);
}

TEST(TaxQueueAdd, RefusalsQueueNothing)
{
    QueueFixture f(false);
    TLCSendPack noSeller = f.pack(1);
    noSeller.Invoice.header.tins.reset();
    // A pack with no seller id gets id 0 and raises exactly one message.
    EXPECT_EQ(f.add(noSeller), 0);
    EXPECT_EQ(f.messages, QStringList{TaxQueueTexts::NoSellerId()});

    // A key handed over in the clear goes to the store; the row keeps the reference.
    TLCSendPack clearKey = f.pack(2);
    clearKey.PrivateKey = QString::fromLatin1(TaxApiTest::SellerKeys::get().pkcs1Pem);
    const qint64 id = f.add(clearKey);
    ASSERT_GT(id, 0);
    // The row's pack holds only the store's reference. It equals the one the fixture made from the
    // PKCS#8 text of the same key, so the PKCS#1 form ends up under that same reference.
    EXPECT_EQ(ReadSendPack(f.row(id)->data)->PrivateKey, f.keyReference);

    TLCSendPack noKey = f.pack(3);
    noKey.PrivateKey = u"not a key"_s;
    EXPECT_EQ(f.add(noKey), 0);
    // Text that is neither a key nor a reference is refused; the message begins with KeyNotKept
    // and may carry detail after it.
    EXPECT_TRUE(f.messages.last().startsWith(TaxQueueTexts::KeyNotKept()));
}

TEST(TaxQueueAdd, AFailedInsertIsReportedAsAFailure)
{
    QTemporaryDir dir;
    // A folder where the file should be: the database cannot open.
    const QString path = dir.filePath(u"qtax.db3"_s);
    ASSERT_TRUE(QDir().mkpath(path));
    MemorySecretStore store;
    TaxSendQueue::Services services;
    services.secrets = &store;
    services.sender = false;
    TaxSendQueue queue(path, services);
    QStringList messages;
    QObject::connect(&queue, &TaxSendQueue::messageRaised, &queue, [&](const QString &m) { messages.append(m); });
    QueueFixture keys(false);
    TLCSendPack pack = keys.pack(1);
    // A clear PKCS#8 key, so the pack passes the key step and reaches the insert that must fail.
    pack.PrivateKey = QString::fromLatin1(TaxApiTest::SellerKeys::get().pkcs8Pem);
    std::optional<Durvan::Result<QList<qint64>>> result;
    queue.AddSendPack(pack, true, [&](const Durvan::Result<QList<qint64>> &ids) { result = ids; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 10000));
    EXPECT_FALSE(result->ok());
    ASSERT_EQ(messages.size(), 1);
    // Exactly one message: the InsertFailed text, a CRLF, then whatever detail follows.
    EXPECT_TRUE(messages.first().startsWith(TaxQueueTexts::InsertFailed() + u"\r\n"_s));
}

TEST(TaxQueueAdd, ManyPacksAreAllQueuedOrNone)
{
    QueueFixture f(false);
    QList<TLCSendPack> packs{f.pack(1), f.pack(2), f.pack(3)};
    // Only the middle pack lacks a seller id, yet the whole batch is refused and the table stays
    // empty, so the first pack was not kept either.
    packs[1].Invoice.header.tins.reset();
    std::optional<Durvan::Result<QList<qint64>>> refused;
    f.queue().AddSendPack(packs, [&](const Durvan::Result<QList<qint64>> &ids) { refused = ids; });
    ASSERT_TRUE(waitUntil([&] { return refused.has_value(); }, 10000));
    EXPECT_FALSE(refused->ok());
    std::optional<QList<TaxQueueRow>> rows;
    f.queue().ReadAll([&](const QList<TaxQueueRow> &all) { rows = all; });
    ASSERT_TRUE(waitUntil([&] { return rows.has_value(); }, 10000));
    EXPECT_TRUE(rows->isEmpty());

    packs[1] = f.pack(2);
    std::optional<Durvan::Result<QList<qint64>>> queued;
    f.queue().AddSendPack(packs, [&](const Durvan::Result<QList<qint64>> &ids) { queued = ids; });
    ASSERT_TRUE(waitUntil([&] { return queued.has_value(); }, 10000));
    ASSERT_TRUE(queued->ok());
    ASSERT_EQ(queued->value().size(), 3);
    // Ids come back in the order of the packs, each greater than the one before.
    EXPECT_LT(queued->value().at(0), queued->value().at(1));
    EXPECT_LT(queued->value().at(1), queued->value().at(2));
}

// ---- the sender ------------------------------------------------------------------------------

TEST(TaxQueueSender, SwitchedOffNothingStartsAndALateAnswerIsStillWritten)
{
    QueueFixture f;
    const qint64 id = f.add(f.pack(1));
    // nextCall runs DoSends and waits until the transport holds the send, which stays unanswered
    // until the test plays it.
    ScriptedTransport::Call &call = f.nextCall();
    ASSERT_TRUE(call.send);
    ASSERT_TRUE(f.queue().setSwitchOn(false));
    // Switching off closes the transport exactly once.
    EXPECT_EQ(f.transport.closed, 1);
    // The request under way keeps its place until its answer is written.
    EXPECT_TRUE(f.queue().InRequest());
    // The test plays the server's late answer through the callbacks the transport kept.
    call.sendCallbacks.onDispatched();
    TLCPacketResponse answer;
    answer.uid = call.uid;
    call.sendCallbacks.onResult({answer});
    f.waitIdle();
    // The answer is still written although the sender is already off.
    EXPECT_EQ(f.row(id)->sendStatus(), TLCSendStatus::ssSended);
    const qsizetype calls = f.transport.calls.size();
    f.queue().DoSends();
    f.queue().DoNext(TDelayDuration::ddNotWait);
    // Pumps events for 300 ms; the predicate never holds, so this only gives a wrongly scheduled
    // tick the chance to fire.
    waitUntil([] { return false; }, 300); // time for a tick that must not come
    EXPECT_EQ(f.transport.calls.size(), calls);
    EXPECT_FALSE(f.queue().InRequest());
}

TEST(TaxQueueSender, ADatabaseErrorStopsTheSenderWithOneMessage)
{
    QueueFixture f;
    f.add(f.pack(1));
    QList<bool> switches;
    QObject::connect(&f.queue(), &TaxSendQueue::switchChanged, &f.queue(), [&](bool on) { switches.append(on); });
    // Dropping the table under the queue makes its next database access fail.
    execOn(f.dbPath(), u"DROP TABLE sends"_s, {});
    f.queue().DoSends();
    f.waitIdle();
    EXPECT_FALSE(f.queue().SwitchOn());
    // Exactly one switchChanged, to off.
    EXPECT_EQ(switches, QList<bool>{false});
    ASSERT_EQ(f.messages.size(), 1);
    // The single message is BackgroundDbError, a CRLF, then the database's detail.
    EXPECT_TRUE(f.messages.first().startsWith(TaxQueueTexts::BackgroundDbError() + u"\r\n"_s));
    // Off, a second failure is not shown again.
    f.queue().ReadPage(10, 0, [](const QList<TaxQueueRow> &) {});
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(f.messages.size(), 1);
}

// Two runs on one queue file: a live holder keeps it; a holder that is gone without letting go (a
// killed run) leaves it to the next start, which takes it over and says so, once.
TEST(TaxQueueSender, AQueueLeftByAGoneRunIsTakenOverAndALiveOneIsNot)
{
    QueueFixture f;
    // Processes pending events first, so messages not yet delivered are counted too.
    const auto tookOver = [&f] {
        QCoreApplication::processEvents();
        return f.messages.count(TaxQueueTexts::TakenOver());
    };
    EXPECT_EQ(tookOver(), 0);
    // The fixture's queue holds the file, and switching off releases it for the checks below.
    ASSERT_TRUE(f.queue().setSwitchOn(false));
    {
        // A second lock on the same file plays a live run; while it holds, switching on fails and
        // the log line says why.
        TaxQueueLock live(f.dbPath());
        ASSERT_TRUE(live.tryLock());
        EXPECT_FALSE(f.queue().setSwitchOn(true));
        EXPECT_TRUE(f.queue().LastLog().endsWith(TaxQueueTexts::LockedByAnother()));
    }
    // What a run killed while it held the queue leaves behind: its process id, and no lock.
    QFile left(f.dbPath() + u".lock"_s);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly | QIODevice::Truncate));
    left.write("2147483646");
    left.close();
    // The file names a process but no lock is held, so the queue takes over and says TakenOver
    // once.
    ASSERT_TRUE(f.queue().setSwitchOn(true));
    EXPECT_EQ(tookOver(), 1);
    // Letting go leaves nothing behind: the next take is no take-over.
    ASSERT_TRUE(f.queue().setSwitchOn(false));
    ASSERT_TRUE(f.queue().setSwitchOn(true));
    // Still one: a release and a fresh take raise no second TakenOver message.
    EXPECT_EQ(tookOver(), 1);
    ASSERT_TRUE(f.queue().setSwitchOn(false));
    TaxQueueLock next(f.dbPath());
    ASSERT_TRUE(next.tryLock());
    // After a clean release, a new lock finds no take-over to report.
    EXPECT_FALSE(next.takeTakenOver());
}

// The queue window's log line is timed on the clock its rows are shown on, Iran's, whatever zone
// the machine is set to.
TEST(TaxQueueSender, TheLogLineIsTimedOnIransClock)
{
    QueueFixture f;
    for (const char *zone : MachineZone::Zones)
    {
        const MachineZone machine(zone);
        // Reading the tax clock before and after Log lets the check pass when a minute turns
        // between the two reads.
        const QDateTime before = TLCUtils::TaxNow();
        f.queue().Log(u"x"_s);
        const QDateTime after = TLCUtils::TaxNow();
        // The first five characters are the HH:mm part of the line.
        const QString shown = f.queue().LastLog().left(5);
        EXPECT_TRUE(shown == before.toString(u"HH:mm"_s) || shown == after.toString(u"HH:mm"_s))
            << zone << ": " << shown.toStdString() << " at " << before.toString(Qt::ISODate).toStdString();
    }
}

TEST(TaxQueueSender, ProgressCountsTheRowsQueuedSinceIdleAndTheLogLineIsTimed)
{
    QueueFixture f;
    QList<std::pair<int, int>> progress;
    QObject::connect(&f.queue(), &TaxSendQueue::progressChanged, &f.queue(), [&](int done, int total) {
        progress.append({done, total});
    });
    f.add(f.pack(1));
    f.add(f.pack(2));
    ScriptedTransport::Call &call = f.nextCall();
    call.sendCallbacks.onDispatched();
    TLCPacketResponse answer;
    answer.uid = call.uid;
    call.sendCallbacks.onResult({answer});
    f.waitIdle();
    // The log line starts with HH:mm, a space, a dot and a space.
    EXPECT_TRUE(QRegularExpression(u"^\\d\\d:\\d\\d \\. "_s).match(f.queue().LastLog()).hasMatch());
    EXPECT_TRUE(f.queue().LastLog().endsWith(TaxQueueTexts::Sent()));
    // The second send fails with a network error. Under the fixture's slow timing its row is not
    // due again, so the next DoSends finds nothing.
    f.nextCall().sendCallbacks.onError(u"2"_s, errorList(u"701"_s, TQVHttpErrorType::etNetworkError, u"x"_s));
    f.waitIdle();
    f.queue().DoSends(); // nothing due: idle
    f.waitIdle();
    // Trace: queuing the first row gives 0 of 1, the second 0 of 2, and the answered send 1 of 2.
    // The failed send adds no entry, and finding nothing due resets the count to 0 of 0.
    const QList<std::pair<int, int>> expected{{0, 1}, {0, 2}, {1, 2}, {0, 0}};
    EXPECT_EQ(progress, expected);
}

TEST(TaxQueueSender, OneProgramWorksAQueueFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"qtax.db3"_s);
    TaxSendQueue::Services services;
    // With default services the first queue takes the file and is switched on from construction.
    auto first = std::make_unique<TaxSendQueue>(path, services);
    EXPECT_TRUE(first->SwitchOn());
    TaxSendQueue second(path, services);
    EXPECT_FALSE(second.SwitchOn());
    // The second cannot switch on while the first holds the file, and can once the first is
    // destroyed.
    EXPECT_FALSE(second.setSwitchOn(true));
    first.reset();
    EXPECT_TRUE(second.setSwitchOn(true));
}

TEST(TaxQueueSender, ARowInFlightIsNotDeleted)
{
    QueueFixture f;
    const qint64 id = f.add(f.pack(1, u"/tmp/a.qkf"_s));
    // The row is now with the transport, unanswered.
    f.nextCall();
    std::optional<int> deleted;
    f.queue().DeleteRow(id, [&](int n) { deleted = n; });
    ASSERT_TRUE(waitUntil([&] { return deleted.has_value(); }, 10000));
    // Both deletes remove nothing, return 0 and each raise RowInFlight; the row is still there
    // afterwards.
    EXPECT_EQ(*deleted, 0);
    deleted.reset();
    f.queue().DeleteFile(u"/tmp/a.qkf"_s, [&](int n) { deleted = n; });
    ASSERT_TRUE(waitUntil([&] { return deleted.has_value(); }, 10000));
    EXPECT_EQ(*deleted, 0);
    EXPECT_EQ(f.messages, QStringList({TaxQueueTexts::RowInFlight(), TaxQueueTexts::RowInFlight()}));
    EXPECT_TRUE(f.row(id));
}

// ---- recording a success ---------------------------------------------------------------------

TEST(TaxQueueDocument, ASuccessReachesItsDocumentOnceWhateverIsShown)
{
    QTemporaryDir dir;
    const QString document = writeDocument(dir.filePath(u"invoice.qkf"_s), u"مشتری نمونه"_s);
    const QString workbook = dir.filePath(u"rows.xlsx"_s);
    QFile(workbook).open(QIODevice::WriteOnly);
    TaxDocumentRecorder recorder;
    // A workbook and a name that is no document on disk are both accepted, and the empty workbook
    // is still 0 bytes afterwards.
    ASSERT_TRUE(recorder.Record(workbook, {}).ok());
    ASSERT_TRUE(recorder.Record(dir.filePath(u"ارسال دستی _14030512"_s), {}).ok());
    EXPECT_EQ(QFile(workbook).size(), 0);

    TDurvanFileOptionsQTaxItem item;
    item.taxid = u"A1B2C304A3800000000014"_s;
    item.uid = u"u-1"_s;
    item.indatim = u"10:30  1403/05/12"_s;
    item.ins = 1;
    item.success = true;
    // Asked twice (a crash between the document and the row): one result.
    ASSERT_TRUE(recorder.Record(document, item).ok());
    item.dateSent = u"1403/05/13"_s;
    ASSERT_TRUE(recorder.Record(document, item).ok());
    TDurvanFileOptions options;
    ASSERT_TRUE(TDurvanDocument::ReadOptions(document, options));
    // The second record replaced the first instead of adding one: a single entry, uid u-1, marked
    // a success.
    ASSERT_EQ(options.qtax.size(), 1);
    EXPECT_EQ(options.qtax.first().uid, u"u-1"_s);
    EXPECT_TRUE(options.qtax.first().success);

    // A document that cannot be read again is a failure, reported as such.
    QFile damaged(document);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // 450 bytes of x overwrite the document, so it can no longer be read as one.
    damaged.write(QByteArray(450, 'x'));
    damaged.close();
    EXPECT_FALSE(recorder.Record(document, item).ok());
}

// An invoice queued on a full disk was refused with SQLite's own "database or disk is full": the
// queue says, in Persian, that the disk is full and nothing was changed, and keeps its rows.
TEST(TaxQueueAdd, AFullDiskIsSaidInPersian)
{
    const QString disk = DurvanTest::SmallDiskOrRunThere(512);
    // No small disk could be made here, so the test ends without checks.
    if (disk.isEmpty())
        return;
    TaxQueueDatabase db(disk + u"/qtax.db3"_s);
    // This row is on disk before the disk is filled.
    ASSERT_GT(insertOne(db), 0);
    DurvanTest::FillDisk(disk);
    QList<TaxQueueInsert> rows;
    // 50 rows of 8192 bytes, 400 KiB in all, more than the filled disk can take.
    for (int i = 0; i < 50; ++i)
        rows.append({std::nullopt, u"f.qkf"_s, QByteArray(8192, 'x'), std::nullopt, std::nullopt});
    std::optional<Durvan::Result<QList<qint64>>> refused;
    db.Insert(rows, [&](const Durvan::Result<QList<qint64>> &r) { refused = r; });
    ASSERT_TRUE(waitUntil([&] { return refused.has_value(); }, 10000));
    ASSERT_FALSE(refused->ok());
    // The database's own full-disk error is reported as DISK_FULL_TEXT.
    EXPECT_EQ(refused->error().message, Durvan::DISK_FULL_TEXT);
    std::optional<QList<TaxQueueRow>> kept;
    // valueOr turns a failed read into an empty list, so a read error fails the count rather than
    // the wait.
    db.ReadAll([&](const Durvan::Result<QList<TaxQueueRow>> &all) { kept = all.valueOr({}); });
    ASSERT_TRUE(waitUntil([&] { return kept.has_value(); }, 10000));
    // Only the row from before the fill remains: the refused batch left nothing behind.
    EXPECT_EQ(kept->size(), 1);
}
