/*
 * Queues SMS sends to the web API or the own gateway and moves each through its states on a
 * single-shot timer. SendPatternSMS and SendSMSAd build an item, and AddCmd appends it. Each
 * TimerTick ages the items, starts at most one, and drops finished ones. Answers come in through
 * handleResult or handleNotResult; an accepted send with a reference becomes asRequested and is
 * polled every PollGapMs until done or until DeliveryLimitMs has passed. The timer runs only while
 * needsTimer finds work, and a change in log-in state re-checks it.
 */
#include "books/QVApiStack.h"

#include <algorithm>

#include "books/ApiRequestAsync.h"
#include "books/QVApiRequestDto.h"
#include "books/QVApiSession.h"
#include "books/RemoteSmsGateway.h"
#include "books/WebServiceTexts.h"
#include "foundation/Logging.h"

using namespace Qt::Literals::StringLiterals;
using Status = TQVApiStackItemStatus;

namespace
{
// Our own words for the two ends the stack adds to the service's.
const QString HUNG_SEND_TEXT =
    u"پاسخی از سرور نرسید و معلوم نیست پیامک ارسال شده باشد؛ تنها در صورت اطمینان تلاش مجدد کنید"_s;
const QString NOT_CONFIRMED_TEXT = u"تحویل پیامک پس از یک ساعت تأیید نشد"_s;

// Queued items start, and so do those stopped for want of a log-in, the latter once the session is
// logged in again.
bool startable(Status status)
{
    return status == Status::asQueue || status == Status::asErrorUnAuth;
}
} // namespace

TQVApiStackItem::TQVApiStackItem(TQVApiRquest iData) : Data(std::move(iData))
{
}

TQVApiStackItem::~TQVApiStackItem() = default;

TQVApiStack::TQVApiStack(TQVApiSession &session, QObject *parent) : QObject(parent), m_session(session)
{
    m_timer.setInterval(TickMs);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TQVApiStack::TimerTick);
    connect(&m_session, &TQVApiSession::loginStateChanged, this, &TQVApiStack::ensureTimer);
}

TQVApiStack::~TQVApiStack()
{
    m_timer.stop();
    // Each item's request is aborted as the item goes; nothing answers afterwards.
    m_items.clear();
}

bool TQVApiStack::AddCmd(std::unique_ptr<TQVApiStackItem> item)
{
    item->LastUpdate = m_session.Now();
    // This is decided before the push, and own-gateway items never ask for a log-in. The item is
    // queued either way, and AddCmd always returns true.
    const bool needsLogin = !item->ViaOwnGateway && !m_session.LogedIn();
    m_items.push_back(std::move(item));
    if (needsLogin && m_loginRequester)
        m_loginRequester();
    emit listChanged();
    ensureTimer();
    return true;
}

bool TQVApiStack::SendPatternSMS(const QString &phone, quint32 patternId, const QStringList &parameters)
{
    TQVApiSendPatSMSRequestDto body;
    body.Phone = phone;
    body.PatternId = patternId;
    body.Parameters = parameters;
    auto item = std::make_unique<TQVApiStackItem>(TQVApiRquest(m_session.Addresses().EndpointUrl(u"sms/send"_s),
                                                               body.AsJson(), TQVApiRquestMethod::armPost));
    item->Caption = WebServiceTexts::SendSmsTo + u" \""_s + phone + u'"';
    // Parameters "12" and "ab" give the detail " 12 ab".
    for (const QString &parameter : parameters)
        item->Detail += u' ' + parameter;
    item->Mode = TSendSMSMode::ssmSMS;
    item->AnswerCheck = std::make_shared<TMakerAnswerCheck>();
    return AddCmd(std::move(item));
}

Durvan::Result<void> TQVApiStack::SendSMSAd(const QString &phones, const QString &text, TSendSMSMode mode)
{
    const TRemoteSmsSettings settings = m_session.GatewaySettings();
    const Durvan::Result<TSmsUrlData> data =
        RemoteSms::GetSMSUrlData(settings, phones, text, mode, m_session.Addresses().EndpointUrl(u"sms/sendAd"_s));
    // On failure the error is passed back and nothing is queued.
    if (!data)
        return data.error();
    auto item =
        std::make_unique<TQVApiStackItem>(TQVApiRquest(data.value().Url, data.value().Body, data.value().Method));
    item->Caption = data.value().Caption;
    item->Detail = text;
    item->Mode = mode;
    // The own gateway is used when the settings do not use the API; such items neither need nor
    // carry the maker's token.
    item->ViaOwnGateway = !settings.UseApi;
    item->AnswerCheck = std::make_shared<TRemoteSmsAnswerCheck>(settings);
    AddCmd(std::move(item));
    return {};
}

bool TQVApiStack::canStart(const TQVApiStackItem &item) const
{
    return item.ViaOwnGateway || m_session.LogedIn();
}

bool TQVApiStack::needsTimer() const
{
    // Running, accepted, finished and just-refused items always need ticks, for hang checks,
    // polls, removal and the log-out. Startable ones need ticks only when they can start now;
    // ended errors need none.
    return std::any_of(m_items.begin(), m_items.end(), [this](const auto &item) {
        switch (item->Status)
        {
        case Status::asDoing:
        case Status::asRequested:
        case Status::asDone:
        case Status::asErrorUnAuthHappened:
            return true;
        case Status::asQueue:
        case Status::asErrorUnAuth:
            return canStart(*item);
        default:
            return false;
        }
    });
}

void TQVApiStack::ensureTimer()
{
    // An active timer is never restarted, so frequent changes cannot keep pushing the pending tick
    // back.
    if (!needsTimer())
        m_timer.stop();
    else if (!m_timer.isActive())
        m_timer.start();
}

TQVApiStackItem *TQVApiStack::nextToStart(const QDateTime &now)
{
    // New sends, in list order, go before any poll.
    for (const auto &item : m_items)
    {
        if (startable(item->Status) && !item->IsPoll() && canStart(*item))
            return item.get();
    }
    for (const auto &item : m_items)
    {
        // A poll is due PollGapMs after the item's last update; a poll put back by Retry starts
        // without waiting.
        const bool duePoll = item->Status == Status::asRequested && item->LastUpdate.msecsTo(now) >= PollGapMs;
        const bool retriedPoll = startable(item->Status) && item->IsPoll();
        if ((duePoll || retriedPoll) && canStart(*item))
            return item.get();
    }
    return nullptr;
}

void TQVApiStack::TimerTick()
{
    m_timer.stop();
    const QDateTime now = m_session.Now();
    bool changed = false;
    bool logout = false;
    QList<Status> ended;
    for (const auto &item : m_items)
    {
        switch (item->Status)
        {
        case Status::asErrorUnAuthHappened:
            // Refused items only change state here, so the log-out below happens once however many
            // items were refused.
            item->Status = Status::asErrorUnAuth;
            ended << Status::asErrorUnAuth;
            logout = true;
            changed = true;
            break;
        case Status::asDoing:
            // A send that ran past HungMs may or may not have reached the server, so it waits for
            // the user's retry. A hung poll goes back to asRequested and is asked again after
            // PollGapMs.
            if (item->StartedAt.msecsTo(now) > HungMs)
            {
                item->Request.reset();
                item->LastUpdate = now;
                if (item->IsPoll())
                {
                    ++item->TryCount;
                    item->Status = Status::asRequested;
                }
                else
                {
                    item->Status = Status::asErrorCanRetry;
                    item->Msg = HUNG_SEND_TEXT;
                    ended << item->Status;
                }
                changed = true;
            }
            break;
        case Status::asRequested:
            // The limit counts from AcceptedAt, the send's first acceptance, so polls do not
            // extend it.
            if (item->AcceptedAt.msecsTo(now) >= DeliveryLimitMs)
            {
                item->Status = Status::asError;
                item->Msg = NOT_CONFIRMED_TEXT;
                ended << item->Status;
                changed = true;
            }
            break;
        case Status::asDone:
            if (item->LastUpdate.msecsTo(now) > DoneKeptMs)
            {
                item->Remove = true;
                changed = true;
            }
            break;
        default:
            break;
        }
    }
    // After a refusal the session logs out and nothing starts this tick; refused items come back
    // once logged in.
    if (logout)
        m_session.Logout();
    else if (TQVApiStackItem *next = nextToStart(now))
    {
        start(*next);
        changed = true;
    }

    const auto removed = std::remove_if(m_items.begin(), m_items.end(), [](const auto &item) { return item->Remove; });
    const bool listShrank = removed != m_items.end();
    m_items.erase(removed, m_items.end());
    // A shrink is reported as listChanged; itemChanged(-1) stands for changes to any rows.
    if (listShrank)
        emit listChanged();
    else if (changed)
        emit itemChanged(-1);
    // State signals go out after the list is settled, one per item that ended this tick.
    for (const Status state : ended)
        emit OnStateChanged(state);
    ensureTimer();
}

void TQVApiStack::start(TQVApiStackItem &item)
{
    // Any earlier request is destroyed first, so its late answer cannot reach the item.
    item.Request.reset();
    item.Status = Status::asDoing;
    item.StartedAt = m_session.Now();
    const TQVApiRquest request =
        item.IsPoll() ? TQVApiRquest(m_session.Addresses().StatusUrl(item.Ref), QString(), item.Data.Method)
                      : item.Data;
    item.Request = m_session.NewRequest(request, !item.ViaOwnGateway, item.AnswerCheck);
    // Answers count only while the item is still held and still asDoing; both handlers check this
    // through indexOf.
    TQVApiStackItem *target = &item;
    connect(item.Request.get(), &TApiRequestAsync::OnResult, this,
            [this, target](const TQVHttpResultDto &result) { handleResult(target, result); });
    connect(item.Request.get(), &TApiRequestAsync::OnNotResult, this,
            [this, target](const TQVHttpResponse &response) { handleNotResult(target, response); });
    item.Request->Start();
}

int TQVApiStack::indexOf(const TQVApiStackItem *item) const
{
    const auto at =
        std::find_if(m_items.begin(), m_items.end(), [item](const auto &held) { return held.get() == item; });
    return at == m_items.end() ? -1 : static_cast<int>(at - m_items.begin());
}

void TQVApiStack::handleResult(TQVApiStackItem *item, const TQVHttpResultDto &result)
{
    if (indexOf(item) < 0 || item->Status != Status::asDoing)
        return;
    item->Msg = result.Msg;
    item->LastUpdate = m_session.Now();
    if (result.IsOk)
    {
        // An accepted answer without a reference ends the item as asDone; with one, the item is
        // polled.
        const QString reference = result.Param1.trimmed();
        if (reference.isEmpty())
        {
            item->Status = Status::asDone;
        }
        else
        {
            // Only the first acceptance sets AcceptedAt. A poll that returns a reference again
            // keeps the item asRequested with LastUpdate renewed, so the next poll waits another
            // PollGapMs.
            if (!item->IsPoll())
                item->AcceptedAt = item->LastUpdate;
            item->Ref = reference;
            item->Status = Status::asRequested;
        }
        emit itemChanged(indexOf(item));
        ensureTimer();
        return;
    }
    // A refusal from the own gateway can always be retried; one from the maker's service only when
    // Param1 says "canRetry".
    const bool retryable = result.Param1.trimmed() == u"canRetry" || item->ViaOwnGateway;
    settle(*item, retryable ? Status::asErrorCanRetry : Status::asError, result.Msg);
}

void TQVApiStack::handleNotResult(TQVApiStackItem *item, const TQVHttpResponse &response)
{
    if (indexOf(item) < 0 || item->Status != Status::asDoing)
        return;
    item->LastUpdate = m_session.Now();
    // A 200 here came without a usable result. A 401 from the maker's service becomes
    // asErrorUnAuthHappened, which the next tick turns into a log-out. Any other code is
    // retryable: 503 with "Service Unavailable" gives ErrorPrefix + "503" + ServerErrorSuffix + "
    // (Service Unavailable)".
    if (response.ResponseCode == 200)
        settle(*item, Status::asErrorCanRetry, WebServiceTexts::NoProperAnswer);
    // The own gateway's refusal says nothing about the maker's account.
    else if (response.ResponseCode == 401 && !item->ViaOwnGateway)
        settle(*item, Status::asErrorUnAuthHappened, WebServiceTexts::NeedsLogin);
    else
        settle(*item, Status::asErrorCanRetry,
               WebServiceTexts::ErrorPrefix + QString::number(response.ResponseCode)
                   + WebServiceTexts::ServerErrorSuffix + u" ("_s + response.Message + u')');
}

void TQVApiStack::settle(TQVApiStackItem &item, TQVApiStackItemStatus status, const QString &message)
{
    // Each settled state is signalled both as a row change and as a state change. ensureTimer then
    // starts ticks for asErrorUnAuthHappened, or stops them when nothing needs them.
    item.Status = status;
    item.Msg = message;
    emit itemChanged(indexOf(&item));
    emit OnStateChanged(status);
    ensureTimer();
}

Durvan::Result<void> TQVApiStack::Retry(int index)
{
    if (index < 0 || index >= Count())
        return Durvan::makeError(1, WebServiceTexts::NothingSelected);
    TQVApiStackItem &item = *m_items.at(static_cast<std::size_t>(index));
    // Only errors marked retryable and log-in refusals can be retried. Error 1 means a bad index,
    // error 2 any other state.
    if (item.Status != Status::asErrorCanRetry && item.Status != Status::asErrorUnAuth)
        return Durvan::makeError(2, WebServiceTexts::CannotRetry);
    // nextToStart takes the item up again, as a send or as a poll depending on IsPoll.
    item.Status = Status::asQueue;
    item.Msg.clear();
    emit itemChanged(index);
    ensureTimer();
    return {};
}

void TQVApiStack::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Erasing destroys the item in any state, together with any running request.
    m_items.erase(m_items.begin() + index);
    emit listChanged();
    ensureTimer();
}

QString TQVApiStack::Details(int index) const
{
    if (index < 0 || index >= Count())
        return QString();
    const TQVApiStackItem &item = Item(index);
    return item.Caption + u"\n\n"_s + WebServiceTexts::DetailsLine + u'\n' + item.Detail + u"\n\n"_s
           + WebServiceTexts::MessageLine + u'\n' + item.Msg;
}

namespace Durvan
{
QString ApiStatusText(TQVApiStackItemStatus status)
{
    switch (status)
    {
    case Status::asQueue:
        return WebServiceTexts::StatusQueue;
    case Status::asDoing:
        return WebServiceTexts::StatusDoing;
    case Status::asRequested:
        return WebServiceTexts::StatusRequested;
    case Status::asDone:
        return WebServiceTexts::StatusDone;
    case Status::asError:
        return WebServiceTexts::StatusError;
    case Status::asErrorAutoRetry:
        return WebServiceTexts::StatusErrorAutoRetry;
    case Status::asErrorCanRetry:
        return WebServiceTexts::StatusErrorCanRetry;
    case Status::asErrorUnAuth:
        return WebServiceTexts::StatusErrorUnAuth;
    case Status::asErrorUnAuthHappened:
        return WebServiceTexts::StatusErrorUnAuthHappened;
    }
    // Only reached for a value outside the enum.
    return QString();
}

TColor ApiStatusColor(TQVApiStackItemStatus status)
{
    // asQueue and asError share one colour, as do the two unauthorised states; any value outside
    // the enum gets clBlack.
    switch (status)
    {
    case Status::asQueue:
        return makeTColor(0xFF, 0x22, 0x22);
    case Status::asDoing:
        return makeTColor(0xFF, 0x22, 0xFF);
    case Status::asRequested:
        return makeTColor(0x44, 0xCC, 0xCC);
    case Status::asDone:
        return makeTColor(0x44, 0xAA, 0x44);
    case Status::asError:
        return makeTColor(0xFF, 0x22, 0x22);
    case Status::asErrorAutoRetry:
        return makeTColor(0xFF, 0x77, 0x77);
    case Status::asErrorCanRetry:
        return makeTColor(0xDD, 0x55, 0x88);
    case Status::asErrorUnAuth:
    case Status::asErrorUnAuthHappened:
        return makeTColor(0xFF, 0xAA, 0x22);
    }
    return clBlack;
}
} // namespace Durvan
