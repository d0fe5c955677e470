// One request of the send queue, from the selection of a due row to its committed outcome.
#include "tax/TaxSendQueue.h"

#include <QPointer>

#include "foundation/Logging.h"
#include "tax/LevycoreAnswers.h"
#include "tax/TaxDocumentRecorder.h"
#include "tax/TaxPrivateKey.h"
#include "tax/TaxQueueRequest.h"
#include "tax/TaxQueueTexts.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::Result;

namespace
{
bool isNetworkOrServer(const TQVHttpExceptionList &list)
{
    // Only network and server error types count here. Other errors in the list do not.
    return list.HaveError(TQVHttpErrorType::etNetworkError) || list.HaveError(TQVHttpErrorType::etServerError);
}

// What the tax system said about a packet it did not take.
QString packetProblem(const QList<TLCPacketResponse> &answer)
{
    // Example: packets with code "E1" and detail "bad", and one with neither, give "E1 bad" and
    // then the fixed line. Blank packets are dropped, and the fixed line is always last.
    QStringList lines;
    for (const TLCPacketResponse &packet : answer)
    {
        const QString line =
            QString(packet.errorCode.value_or(QString()) + u' ' + packet.errorDetail.value_or(QString())).trimmed();
        if (!line.isEmpty())
            lines.append(line);
    }
    lines.append(TaxQueueTexts::AnswerWithoutUid());
    return lines.join(u"\r\n"_s);
}
} // namespace

void TaxSendQueue::DoSends()
{
    // FInRequest is set before the asynchronous selection, so a tick arriving meanwhile returns at
    // once.
    if (FInRequest || !m_switchOn)
        return;
    FInRequest = true;
    m_db->SelectDue(now(), m_timing, [this](const Result<std::optional<TaxQueueRow>> &due) {
        if (!due)
        {
            // DoQueryError has already switched off. finishRequest then unlocks the file and waits
            // the long delay.
            DoQueryError(due.error());
            finishRequest(TDelayDuration::ddLong);
            return;
        }
        if (!due.value())
        {
            // A failed count is reported as zero open rows.
            m_db->CountOpen([this](const Result<int> &open) {
                finishRequest(TDelayDuration::ddLong);
                becomeIdle(open.valueOr(0));
            });
            return;
        }
        startRow(*due.value());
    });
}

void TaxSendQueue::startRow(const TaxQueueRow &row)
{
    // The switch may have gone off while the selection ran, and then the row is not started.
    if (!m_switchOn)
    {
        finishRequest(TDelayDuration::ddShort);
        return;
    }
    m_request = std::make_unique<Request>();
    m_request->row = row;
    // From here until finishRequest, deletes of this row are refused.
    m_inFlightId = row.id;
    const std::optional<TLCSendPack> pack = ReadSendPack(row.data);
    // A row that cannot be read can never be sent: it is marked failed instead of blocking the
    // rows behind it.
    if (!pack)
    {
        writeOutcome(TLCSendStatus::ssFailed, TaxQueueTexts::UnreadablePack(), QString());
        return;
    }
    if (!pack->Uid || pack->Uid->trimmed().isEmpty())
    {
        writeOutcome(TLCSendStatus::ssFailed, TaxQueueTexts::NoUid(), QString());
        return;
    }
    m_request->pack = *pack;
    const TLCSendStatus status = row.sendStatus();
    // Only ssQueue and ssSendError rows are sent. Every other selected state is asked about by
    // unique id first.
    const bool send = status == TLCSendStatus::ssQueue || status == TLCSendStatus::ssSendError;
    QString failure;
    const std::optional<TaxSenderIdentity> identity = identityFor(*pack, failure);
    if (!identity)
    {
        // A missing key keeps the row on its path: a send fails as ssSendError and an inquiry as
        // ssQueryError.
        writeOutcome(send ? TLCSendStatus::ssSendError : TLCSendStatus::ssQueryError, failure, QString());
        return;
    }
    m_request->identity = *identity;
    if (send)
        startSend();
    else
        startInquiry();
}

std::optional<TaxSenderIdentity> TaxSendQueue::identityFor(const TLCSendPack &pack, QString &failure)
{
    // Decoded keys are cached by reference for the run. A failed fetch is not cached, so it is
    // tried again on the next row.
    auto key = m_keys.constFind(pack.PrivateKey);
    if (key == m_keys.constEnd())
    {
        if (!m_services.secrets)
        {
            failure = TaxQueueTexts::KeyNotKept();
            return std::nullopt;
        }
        const Result<QByteArray> fetched = DecodePrivateKeyText(*m_services.secrets, pack.PrivateKey);
        if (!fetched)
        {
            failure = fetched.error().message;
            return std::nullopt;
        }
        key = m_keys.insert(pack.PrivateKey, fetched.value());
    }
    return TaxSenderIdentity{pack.ClientId, pack.ClientType, pack.Url, pack.PrivateKey, *key};
}

void TaxSendQueue::startSend()
{
    Log(TaxQueueTexts::Sending());
    const Request &request = *m_request;
    // The previous state is kept so that a send stopped by the switch can put it back.
    const TLCSendStatus before = request.row.sendStatus();
    writeStatus({request.row.id, TLCSendStatus::ssSending, std::nullopt, now()}, TLCSendStatus::ssSending,
                [this, before](bool committed) {
                    if (!committed)
                    {
                        // A failed commit has already switched the sender off through
                        // DoQueryError, and nothing is sent.
                        finishRequest(TDelayDuration::ddShort);
                        return;
                    }
                    // Switched off meanwhile: nothing leaves, and the row goes back as it was.
                    if (!m_switchOn)
                    {
                        writeOutcome(before, std::nullopt, QString());
                        return;
                    }
                    // Callbacks that arrive after the queue is destroyed do nothing.
                    const QPointer<TaxSendQueue> self(this);
                    ITaxQueueTransport::SendCallbacks callbacks;
                    callbacks.onDispatched = [self] {
                        // handleSendFailure reads this flag to tell a failure before the invoice
                        // left from one after.
                        if (self && self->m_request)
                            self->m_request->dispatched = true;
                    };
                    callbacks.onResult = [self](const QList<TLCPacketResponse> &answer) {
                        if (self)
                            self->handleSendAnswer(answer);
                    };
                    callbacks.onResultError = [self](const QString &, const TQVHttpExceptionList &list) {
                        if (self)
                            self->handleSendFailure(list);
                    };
                    callbacks.onError = [self](const QString &, const TQVHttpExceptionList &list) {
                        if (self)
                            self->handleSendFailure(list);
                    };
                    const Request &current = *m_request;
                    m_services.transport->SendInvoice(current.identity, current.pack.Invoice, *current.pack.Uid,
                                                      QString::number(current.row.id), std::move(callbacks));
                });
}

void TaxSendQueue::startInquiry()
{
    Log(TaxQueueTexts::Inquiring());
    const QPointer<TaxSendQueue> self(this);
    ITaxQueueTransport::InquiryCallbacks callbacks;
    // An unreadable answer reaches handleInquiryFailure flagged true. Transport errors are flagged
    // false.
    callbacks.onResult = [self](const std::optional<TLCInquiryResult> &answer) {
        if (self)
            self->handleInquiryAnswer(answer);
    };
    callbacks.onResultError = [self](const QString &, const TQVHttpExceptionList &list) {
        if (self)
            self->handleInquiryFailure(list, true);
    };
    callbacks.onError = [self](const QString &, const TQVHttpExceptionList &list) {
        if (self)
            self->handleInquiryFailure(list, false);
    };
    const Request &request = *m_request;
    m_services.transport->Inquire(request.identity, *request.pack.Uid, request.pack.ClientId,
                                  QString::number(request.row.id), std::move(callbacks));
}

void TaxSendQueue::handleSendAnswer(const QList<TLCPacketResponse> &answer)
{
    // Only the first callback of a request acts. m_request is also empty once the request has
    // finished.
    if (!m_request || std::exchange(m_request->answered, true))
        return;
    // A unique id on the first packet is taken as the tax system accepting the invoice.
    if (!answer.isEmpty() && answer.first().uid && !answer.first().uid->isEmpty())
    {
        writeOutcome(TLCSendStatus::ssSended, std::nullopt, TaxQueueTexts::Sent());
        return;
    }
    // An answer that names no packet does not say the invoice was taken: the row stays being
    // sent, and is asked about by its unique id after its wait.
    writeOutcome(TLCSendStatus::ssSending, packetProblem(answer), QString());
}

void TaxSendQueue::handleSendFailure(const TQVHttpExceptionList &list)
{
    if (!m_request || std::exchange(m_request->answered, true))
        return;
    Log(TaxQueueTexts::SendFailed() + list.GetAllErrorMsg());
    // Before the invoice left (server information, token, signing) nothing can have been
    // registered, and it is sent again after its wait. After it left, a time-out, a lost
    // connection or an unreadable answer says nothing about the registration: the row stays
    // being sent and is asked about first.
    const TLCSendStatus status = m_request->dispatched ? TLCSendStatus::ssSending : TLCSendStatus::ssSendError;
    writeOutcome(status, list.GetAllMsg(), QString());
}

void TaxSendQueue::handleInquiryAnswer(const std::optional<TLCInquiryResult> &answer)
{
    if (!m_request || std::exchange(m_request->answered, true))
        return;
    // Only the time is written, so the row waits its turn before it is asked again.
    if (!answer || !answer->status)
    {
        writeOutcome(std::nullopt, std::nullopt, TaxQueueTexts::Inquired());
        return;
    }
    const TLCSendStatus status = InquiryStatusToSendStatus(*answer->status, TLCSendStatus::ssQueue);
    switch (status)
    {
    case TLCSendStatus::ssSuccess:
    {
        QString failure;
        bool locked = false;
        // A locked document leaves the registration as ssSuccess with a note. RecordKeptResults
        // records it when the document is next opened with its password.
        if (!recordSuccess(failure, locked) && locked)
        {
            // The registration stands; the row keeps the result for the document's next opening.
            writeOutcome(TLCSendStatus::ssSuccess, TaxQueueTexts::RecordedOnOpen(), TaxQueueTexts::Inquired());
            return;
        }
        if (!failure.isEmpty())
        {
            const QString message = TaxQueueTexts::DocumentFailed() + u"\r\n"_s + failure;
            emit messageRaised(message);
            // Asked again after the longer wait of a failed inquiry, never at once.
            writeOutcome(TLCSendStatus::ssQueryError, message, TaxQueueTexts::Inquired());
            return;
        }
        writeOutcome(TLCSendStatus::ssSuccess, QString(), TaxQueueTexts::Inquired());
        return;
    }
    case TLCSendStatus::ssNot_Found:
    {
        // Sent again with the same unique id; what the row said before stays below.
        QString message = TaxQueueTexts::NotFoundResend();
        // Example: a row saying the not-found text, then "E1 bad", loses the prefix and becomes
        // the text plus "E1 bad" again, so repeated not-founds do not stack it.
        QString before = m_request->row.statusMsg;
        if (before.startsWith(message))
            before = before.mid(message.size()).trimmed();
        if (!before.trimmed().isEmpty())
            message += u"\r\n"_s + before.trimmed();
        writeOutcome(TLCSendStatus::ssQueue, message, TaxQueueTexts::Inquired());
        return;
    }
    case TLCSendStatus::ssFailed:
    case TLCSendStatus::ssPending:
        // Failed and pending rows keep the messages the tax system gave.
        writeOutcome(status, answer->data.GetAllMsg(), TaxQueueTexts::Inquired());
        return;
    default:
        // A state the queue has no use for is noted by its time only, so that the row waits
        // before it is asked again.
        writeOutcome(std::nullopt, std::nullopt, TaxQueueTexts::Inquired());
        return;
    }
}

void TaxSendQueue::handleInquiryFailure(const TQVHttpExceptionList &list, bool unreadable)
{
    if (!m_request || std::exchange(m_request->answered, true))
        return;
    Log(TaxQueueTexts::InquiryFailed() + list.GetAllErrorMsg());
    // A network or server failure marks the row ssQueryError. Any other failure, or an unreadable
    // answer, keeps the state and writes only the message and time.
    if (!unreadable && isNetworkOrServer(list))
        writeOutcome(TLCSendStatus::ssQueryError, list.GetAllMsg(), QString());
    else
        writeOutcome(std::nullopt, list.GetAllMsg(), QString());
}

bool TaxSendQueue::recordSuccess(QString &failure, bool &locked)
{
    // With no recorder, success needs nothing recorded.
    if (!m_services.recorder)
        return true;
    const TDataItem item = MakeDataItem(m_request->row, m_request->pack);
    const Result<void> recorded = m_services.recorder->Record(item.FileName, TaxResultOf(item, today()));
    if (!recorded)
    {
        failure = recorded.error().message;
        if (failure.isEmpty())
            failure = item.FileName;
        // Only the recorder's DocumentLocked code sets locked. Any other failure leaves it false
        // and is reported.
        locked = recorded.error().code == ITaxResultRecorder::DocumentLocked;
        return false;
    }
    return true;
}

void TaxSendQueue::writeOutcome(std::optional<TLCSendStatus> status, std::optional<QString> message, const QString &log)
{
    if (!log.isEmpty())
        Log(log);
    // When no state is given, the row's current state is passed on for progress counting.
    const TLCSendStatus after = status.value_or(m_request->row.sendStatus());
    writeStatus({m_request->row.id, status, std::move(message), now()}, after,
                [this](bool) { finishRequest(TDelayDuration::ddShort); });
}

void TaxSendQueue::writeStatus(const TaxStatusWrite &write, TLCSendStatus after, std::function<void(bool ok)> then)
{
    m_db->WriteStatus(write, [this, id = write.id, after, then](const Result<int> &written) {
        if (!written)
        {
            // A failed write switches the sender off before the caller's continuation runs.
            DoQueryError(written.error());
            then(false);
            return;
        }
        // Progress and statusWritten hear of a write only after it is committed.
        noteWritten(id, after);
        then(true);
    });
}

void TaxSendQueue::finishRequest(TDelayDuration next)
{
    // Request state is cleared before DoNext, so the next tick can start a new row and deletes of
    // this row are no longer refused.
    FInRequest = false;
    m_inFlightId.reset();
    m_request.reset();
    // This covers a switch turned off while the request ran, when setSwitchOn left the lock held.
    if (!m_switchOn)
        m_lock.unlock();
    DoNext(next);
}
