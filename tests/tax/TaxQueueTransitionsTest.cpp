/*
 * Drives the tax send queue through each answer the tax API can give and checks the state, time
 * and message each one writes into the queue row. Each test builds a QueueFixture, queues a pack,
 * may force the row's state with setRow, and moves the fixture's clock. It then takes the
 * transport's next scripted call, answers it through the callbacks the queue handed over, and
 * waits for the queue to go idle before reading the row back. answer() turns an Outcome into the
 * calls a client makes, in the order it makes them. Further tests cover an unreadable pack, a
 * missing key, recording into a document before the row changes, and a protected document whose
 * result stays kept until it is opened with its password.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "TaxApiTestSupport.h"
#include "TaxQueueTestSupport.h"
#include "sheet/DocumentTestSupport.h"
#include "sheet/DurvanDocumentDisk.h"
#include "tax/TaxDocumentRecorder.h"
#include "tax/TaxQueueTexts.h"

using namespace Qt::Literals::StringLiterals;
using TaxApiTest::waitUntil;
using namespace TaxQueueTest;

namespace
{
// Longer ago than any state waits, even with the fixture's slowed-down clock.
constexpr qint64 LONG_AGO = 1'000'000'000;

// One scripted answer per case; the Send outcomes answer a send call, the Inquiry outcomes answer
// an inquiry call.
enum class Outcome
{
    SendOk,
    SendNoUid,
    FailBeforeDispatch,
    NetworkAfterDispatch,
    UnreadableAfterDispatch,
    InquirySuccess,
    InquiryNotFound,
    InquiryPending,
    InquiryInProgress,
    InquiryFailed,
    InquiryNothing,
    InquiryUnknownState,
    InquiryNetwork,
    InquiryUnreadable,
};

// Only a "FAILED" result carries an error, with code 0100, which is why the FAILED case expects
// the row's message to start with that code.
TLCInquiryResult inquiry(const QString &status)
{
    TLCInquiryResult result;
    result.status = status;
    TLCInvoiceErrorModel error(u"0100"_s, u"شناسه کالا معتبر نیست"_s);
    if (status == u"FAILED"_s)
        result.data.error.append(error);
    return result;
}

// Plays an outcome on a call through the callbacks the queue supplied, so the queue handles it as
// if the client had answered.
void answer(ScriptedTransport::Call &call, Outcome outcome)
{
    // `dispatched` decides whether onDispatched fires first, which is all that separates
    // FailBeforeDispatch (row back to ssSendError) from the after-dispatch failures (row left
    // ssSending). `unreadable` picks onResultError with code 700 over onError with network code
    // 408.
    const auto sendFailure = [&](bool dispatched, bool unreadable) {
        if (dispatched)
            call.sendCallbacks.onDispatched();
        if (unreadable)
            call.sendCallbacks.onResultError(call.requestId,
                                             errorList(u"700"_s, TQVHttpErrorType::etBadResponse, u"bad"_s));
        else
            call.sendCallbacks.onError(call.requestId,
                                       errorList(u"408"_s, TQVHttpErrorType::etNetworkError, u"time-out"_s));
    };
    const auto inquiryAnswer = [&](const std::optional<TLCInquiryResult> &result) {
        call.inquiryCallbacks.onResult(result);
    };
    switch (outcome)
    {
    // The packet echoes the call's own uid; the case table expects this to move the row to
    // ssSended with its message kept.
    case Outcome::SendOk:
    {
        call.sendCallbacks.onDispatched();
        TLCPacketResponse packet;
        packet.uid = call.uid;
        call.sendCallbacks.onResult({packet});
        return;
    }
    // A packet with an error code and no uid; the table expects the row to stay ssSending with a
    // message starting with E1.
    case Outcome::SendNoUid:
    {
        call.sendCallbacks.onDispatched();
        TLCPacketResponse packet;
        packet.errorCode = u"E1"_s;
        call.sendCallbacks.onResult({packet});
        return;
    }
    case Outcome::FailBeforeDispatch:
        sendFailure(false, false);
        return;
    case Outcome::NetworkAfterDispatch:
        sendFailure(true, false);
        return;
    case Outcome::UnreadableAfterDispatch:
        sendFailure(true, true);
        return;
    case Outcome::InquirySuccess:
        inquiryAnswer(inquiry(u"SUCCESS"_s));
        return;
    case Outcome::InquiryNotFound:
        inquiryAnswer(inquiry(u"NOT_FOUND"_s));
        return;
    case Outcome::InquiryPending:
        inquiryAnswer(inquiry(u"PENDING"_s));
        return;
    case Outcome::InquiryInProgress:
        inquiryAnswer(inquiry(u"IN_PROGRESS"_s));
        return;
    case Outcome::InquiryFailed:
        inquiryAnswer(inquiry(u"FAILED"_s));
        return;
    case Outcome::InquiryNothing:
        inquiryAnswer(std::nullopt);
        return;
    // A status outside the ones the queue acts on; the table expects the row to stay ssSended and
    // keep its message.
    case Outcome::InquiryUnknownState:
        inquiryAnswer(inquiry(u"QUEUE"_s));
        return;
    case Outcome::InquiryNetwork:
        call.inquiryCallbacks.onError(call.requestId, errorList(u"500"_s, TQVHttpErrorType::etNetworkError, u"500"_s));
        return;
    case Outcome::InquiryUnreadable:
        call.inquiryCallbacks.onResultError(call.requestId,
                                            errorList(u"700"_s, TQVHttpErrorType::etBadResponse, u"bad"_s));
        return;
    }
}

// Only ssQueue and ssSendError rows are sent; every other starting state in the table is inquired
// about, and the test checks call.send against this.
bool sends(TLCSendStatus status)
{
    return status == TLCSendStatus::ssQueue || status == TLCSendStatus::ssSendError;
}
} // namespace

TEST(TaxQueueTransitions, EachOutcomeWritesTheRowsNextState)
{
    struct Case
    {
        TLCSendStatus start;
        Outcome outcome;
        TLCSendStatus expected;
        QString message; // what the message starts with; empty: kept as it was
    };
    // setRow gives every row this message first, so a case can tell a kept message from a replaced
    // or cleared one.
    const QString kept = u"kept"_s;
    const Case cases[] = {
        {TLCSendStatus::ssQueue, Outcome::SendOk, TLCSendStatus::ssSended, kept},
        {TLCSendStatus::ssSendError, Outcome::SendOk, TLCSendStatus::ssSended, kept},
        // An answer without the packet's id does not say the invoice was taken.
        {TLCSendStatus::ssQueue, Outcome::SendNoUid, TLCSendStatus::ssSending, u"E1"_s},
        // Before the invoice left nothing can have been registered; after, anything may have.
        {TLCSendStatus::ssQueue, Outcome::FailBeforeDispatch, TLCSendStatus::ssSendError, u"خطای 408"_s},
        {TLCSendStatus::ssQueue, Outcome::NetworkAfterDispatch, TLCSendStatus::ssSending, u"خطای 408"_s},
        {TLCSendStatus::ssQueue, Outcome::UnreadableAfterDispatch, TLCSendStatus::ssSending, u"خطای 700"_s},
        {TLCSendStatus::ssSended, Outcome::InquirySuccess, TLCSendStatus::ssSuccess, QString()},
        {TLCSendStatus::ssSending, Outcome::InquirySuccess, TLCSendStatus::ssSuccess, QString()},
        {TLCSendStatus::ssSending, Outcome::InquiryNotFound, TLCSendStatus::ssQueue, TaxQueueTexts::NotFoundResend()},
        {TLCSendStatus::ssSended, Outcome::InquiryNotFound, TLCSendStatus::ssQueue, TaxQueueTexts::NotFoundResend()},
        {TLCSendStatus::ssSending, Outcome::InquiryPending, TLCSendStatus::ssPending, QString()},
        {TLCSendStatus::ssSended, Outcome::InquiryInProgress, TLCSendStatus::ssPending, QString()},
        {TLCSendStatus::ssPending, Outcome::InquiryFailed, TLCSendStatus::ssFailed, u"خطای 0100"_s},
        {TLCSendStatus::ssQueryError, Outcome::InquiryNothing, TLCSendStatus::ssQueryError, kept},
        {TLCSendStatus::ssSended, Outcome::InquiryUnknownState, TLCSendStatus::ssSended, kept},
        {TLCSendStatus::ssSended, Outcome::InquiryNetwork, TLCSendStatus::ssQueryError, u"خطای 500"_s},
        {TLCSendStatus::ssPending, Outcome::InquiryUnreadable, TLCSendStatus::ssPending, u"خطای 700"_s},
    };
    // Feeds SCOPED_TRACE, so a failing case is named by its position in `cases`.
    int index = 0;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(index++);
        // A fresh fixture per case, so no row, write or call carries over into the next case.
        QueueFixture f;
        const qint64 id = f.add(f.pack(5));
        // Any other starting state gets a last request LONG_AGO, so its wait is over; an ssQueue
        // row gets none and is due for a send at once.
        if (c.start != TLCSendStatus::ssQueue)
            f.setRow(id, c.start, f.clock - LONG_AGO, kept);
        else
            f.setRow(id, c.start, std::nullopt, kept);
        // After this step, lastRequest equal to f.clock can only have been written by this round's
        // outcome.
        f.clock += 5;
        ScriptedTransport::Call &call = f.nextCall();
        // The kind of call must follow the start state; answer() would otherwise drive the wrong
        // set of callbacks.
        ASSERT_EQ(call.send, sends(c.start));
        EXPECT_EQ(call.requestId, QString::number(id));
        if (call.send)
        {
            // Committed as being sent before anything leaves.
            ASSERT_FALSE(f.writes.isEmpty());
            EXPECT_EQ(f.writes.last(), std::make_pair(id, TLCSendStatus::ssSending));
            EXPECT_EQ(f.row(id)->sendStatus(), TLCSendStatus::ssSending);
        }
        else
        {
            // An inquiry is addressed with the fixture seller's fiscal id.
            EXPECT_EQ(call.fiscalId, u"A1B2C3"_s);
        }
        answer(call, c.outcome);
        // The outcome is written after the callback returns; waitIdle lets that finish before the
        // row is read.
        f.waitIdle();
        const std::optional<TaxQueueRow> row = f.row(id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->sendStatus(), c.expected);
        // Every outcome is dated, so that no answer makes the row due again at once.
        EXPECT_EQ(row->lastRequest, f.clock);
        if (c.message.isEmpty())
            EXPECT_TRUE(row->statusMsg.isEmpty()) << row->statusMsg.toStdString();
        else
            EXPECT_TRUE(row->statusMsg.startsWith(c.message)) << row->statusMsg.toStdString();
        // The fixture's record of writes must end with this row's new state, not only the row read
        // back.
        EXPECT_EQ(f.writes.last(), std::make_pair(id, c.expected));
        // No request in flight: the round is over and the sender can take the next row.
        EXPECT_FALSE(f.queue().InRequest());
    }
}

// A send lost after dispatch leaves the row ssSending; its inquiry answers NOT_FOUND, the row goes
// back to ssQueue, and the resend reuses the pack's uid.
TEST(TaxQueueTransitions, ANotFoundRowIsSentAgainWithItsUidAndKeepsWhatItSaid)
{
    QueueFixture f;
    const TLCSendPack pack = f.pack(9);
    const qint64 id = f.add(pack);
    ScriptedTransport::Call &send = f.nextCall();
    send.sendCallbacks.onDispatched();
    send.sendCallbacks.onError(send.requestId, errorList(u"408"_s, TQVHttpErrorType::etNetworkError, u"lost"_s));
    f.waitIdle();
    // Moves past the ssSending wait as the fixture's slowed timing reports it; the extra second
    // puts the row strictly past due.
    f.clock += f.queue().timing().pollDelaySeconds(TLCSendStatus::ssSending) + 1;
    ScriptedTransport::Call &ask = f.nextCall();
    ASSERT_FALSE(ask.send);
    EXPECT_EQ(ask.uid, *pack.Uid);
    ask.inquiryCallbacks.onResult(inquiry(u"NOT_FOUND"_s));
    f.waitIdle();
    const QString message = f.row(id)->statusMsg;
    // The new text comes first and then, after CRLF, the error the failed send left ("lost").
    EXPECT_TRUE(message.startsWith(TaxQueueTexts::NotFoundResend() + u"\r\n"_s));
    EXPECT_TRUE(message.contains(u"lost"_s));
    // Even a requeued row waits its ssQueue delay before it is sent again.
    f.clock += f.queue().timing().pollDelaySeconds(TLCSendStatus::ssQueue) + 1;
    ScriptedTransport::Call &again = f.nextCall();
    ASSERT_TRUE(again.send);
    EXPECT_EQ(again.uid, *pack.Uid);
    EXPECT_EQ(again.invoice.header.taxid, pack.Invoice.header.taxid);
}

// A raw row that is no pack must not hold back the good row queued after it.
TEST(TaxQueueTransitions, AnUnreadableRowFailsAndDoesNotBlockTheQueue)
{
    QueueFixture f;
    f.insertRaw(QByteArray("{ not a pack at all }"), u"/tmp/broken.qkf"_s);
    const qint64 good = f.add(f.pack(2));
    f.queue().DoSends();
    f.waitIdle();
    // The raw row was inserted first into a fresh file, so its id is 1.
    EXPECT_EQ(f.row(1)->sendStatus(), TLCSendStatus::ssFailed);
    EXPECT_EQ(f.row(1)->statusMsg, TaxQueueTexts::UnreadablePack());
    ScriptedTransport::Call &call = f.nextCall();
    EXPECT_TRUE(call.send);
    EXPECT_EQ(call.requestId, QString::number(good));
}

// With the store emptied after queuing, the key cannot be fetched. Nothing reaches the transport,
// and the row becomes ssSendError, a state sends() counts as sendable again.
TEST(TaxQueueTransitions, AKeyMissingFromTheStoreIsASendError)
{
    QueueFixture f;
    const qint64 id = f.add(f.pack(3));
    f.store.secrets.clear();
    f.queue().DoSends();
    f.waitIdle();
    EXPECT_TRUE(f.transport.calls.isEmpty());
    EXPECT_EQ(f.row(id)->sendStatus(), TLCSendStatus::ssSendError);
}

// A success from ssPending hands the recorder an item built from the pack and the row's message; a
// failing recorder instead leaves the row ssQueryError and tells the user once.
TEST(TaxQueueTransitions, ASuccessIsRecordedBeforeTheRowAndAFailedRecordEndsTheRequest)
{
    QueueFixture f;
    const TLCSendPack pack = f.pack(4, u"/tmp/doc.qkf"_s);
    const qint64 id = f.add(pack);
    f.setRow(id, TLCSendStatus::ssPending, f.clock - LONG_AGO, u"خطای 1. x"_s);
    f.nextCall().inquiryCallbacks.onResult(inquiry(u"SUCCESS"_s));
    f.waitIdle();
    ASSERT_EQ(f.recorder.recorded.size(), 1);
    const auto &[file, item] = f.recorder.recorded.first();
    EXPECT_EQ(file, u"/tmp/doc.qkf"_s);
    EXPECT_EQ(item.uid, *pack.Uid);
    EXPECT_EQ(item.taxid, *pack.Invoice.header.taxid);
    // The internal serial is the one passed to pack(4), as text.
    EXPECT_EQ(item.inno, u"4"_s);
    EXPECT_EQ(item.dateSent, u"1403/05/12"_s);
    // The document records the message the row held when the success came.
    EXPECT_EQ(item.msg, u"خطای 1. x"_s);
    EXPECT_TRUE(item.success);

    const qint64 other = f.add(f.pack(5, u"/tmp/doc2.qkf"_s));
    f.setRow(other, TLCSendStatus::ssSended, f.clock - LONG_AGO);
    // Record now returns an error, so this success must not reach ssSuccess.
    f.recorder.fail = true;
    f.nextCall().inquiryCallbacks.onResult(inquiry(u"SUCCESS"_s));
    f.waitIdle();
    const std::optional<TaxQueueRow> row = f.row(other);
    // Asked again after the longer wait, not at once, and the sender goes on.
    EXPECT_EQ(row->sendStatus(), TLCSendStatus::ssQueryError);
    EXPECT_TRUE(row->statusMsg.startsWith(TaxQueueTexts::DocumentFailed()));
    ASSERT_EQ(f.messages.size(), 1);
    EXPECT_TRUE(f.messages.first().startsWith(TaxQueueTexts::DocumentFailed() + u"\r\n"_s));
}

TEST(TaxQueueTransitions, AResultForAProtectedDocumentWaitsInTheQueueUntilTheDocumentIsOpenedWithItsPassword)
{
    // A protected invoice saved in an earlier run: this run has never been given its password.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"locked.qkf"_s);
    {
        FakeScreen screen;
        screen.values.insert(u"@custname"_s, u"شرکت پخش آریا"_s);
        DurvanTest::ScriptedDocumentUi ui;
        ui.saveAs = file;
        TDurvanDocument document(&screen, &ui);
        document.SetPassword(u"pass1234"_s, u"r"_s);
        ASSERT_TRUE(document.Save(true, Durvan::TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    }
    // With no key held for the file, the documents' recorder cannot write the result into it.
    Durvan::RememberKey(file, std::nullopt);
    const auto bytesOf = [&file] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Compared later to show the protected file is never rewritten while the result is kept.
    const QByteArray saved = bytesOf();

    QueueFixture f;
    TaxDocumentRecorder documents;
    f.recorder.through = &documents;
    const TLCSendPack pack = f.pack(7, file);
    const qint64 id = f.add(pack);
    f.setRow(id, TLCSendStatus::ssSended, f.clock - LONG_AGO);
    f.nextCall().inquiryCallbacks.onResult(inquiry(u"SUCCESS"_s));
    f.waitIdle();
    // Registered, and said so; nothing shown as an error, the file untouched.
    const std::optional<TaxQueueRow> row = f.row(id);
    EXPECT_EQ(row->sendStatus(), TLCSendStatus::ssSuccess);
    // The row counts as ssSuccess, and its message says the result waits for the document to be
    // opened.
    EXPECT_EQ(row->statusMsg, TaxQueueTexts::RecordedOnOpen());
    EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join(u'|').toStdString();
    EXPECT_EQ(bytesOf(), saved);

    // Hands the document's options to RecordKeptResults and waits up to 10 s for its callback;
    // returns the tax ids it took into those options.
    const auto takeKept = [&f, &file](const TDurvanFileOptions &held) {
        QStringList taken;
        bool done = false;
        f.queue().RecordKeptResults(file, held, [&](const QStringList &taxIds) {
            taken = taxIds;
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }, 10000));
        return taken;
    };
    // Shown without its password, the document cannot take it yet, and the result stays kept.
    EXPECT_TRUE(takeKept(TDurvanFileOptions()).isEmpty());
    EXPECT_EQ(bytesOf(), saved);

    // Opened with its password: the document takes the result.
    FakeScreen screen;
    DurvanTest::ScriptedDocumentUi ui;
    ui.typedPasswords = {u"pass1234"_s};
    TDurvanDocument opened(&screen, &ui);
    ASSERT_TRUE(opened.Open(true, file, false, false));
    EXPECT_EQ(takeKept(opened.Options), QStringList{*pack.Invoice.header.taxid});
    // The row's message clears after the result is taken, which happens asynchronously, hence the
    // wait.
    EXPECT_TRUE(waitUntil([&] { return f.row(id)->statusMsg.isEmpty(); }, 10000)) << "the row no longer waits";

    // It still opens with the same password, holds the result and the invoice as saved, and
    // takes nothing twice.
    Durvan::RememberKey(file, std::nullopt);
    FakeScreen again;
    DurvanTest::ScriptedDocumentUi againUi;
    againUi.typedPasswords = {u"pass1234"_s};
    TDurvanDocument reopened(&again, &againUi);
    ASSERT_TRUE(reopened.Open(true, file, false, false));
    // Exactly one qtax entry shows the result was written once.
    ASSERT_EQ(reopened.Options.qtax.size(), 1);
    EXPECT_EQ(reopened.Options.qtax.first().taxid, *pack.Invoice.header.taxid);
    EXPECT_TRUE(reopened.Options.qtax.first().success);
    EXPECT_EQ(again.values.value(u"@custname"_s), u"شرکت پخش آریا"_s);
    // Options that already hold the result take nothing, so a kept result is never applied twice.
    EXPECT_TRUE(takeKept(reopened.Options).isEmpty());
}
