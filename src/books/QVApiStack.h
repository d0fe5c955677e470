#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "books/IBooksServices.h"
#include "foundation/ColorUtils.h"
#include "foundation/QVHttpClient.h"
#include "foundation/Result.h"

class TApiRequestAsync;
class TQVApiSession;

// One queued web request: an SMS send and, once the service took it, the polls of its delivery.
struct TQVApiStackItem
{
    explicit TQVApiStackItem(TQVApiRquest iData);
    ~TQVApiStackItem();
    TQVApiStackItem(const TQVApiStackItem &) = delete;
    TQVApiStackItem &operator=(const TQVApiStackItem &) = delete;

    TQVApiRquest Data;
    QString Caption;
    QString Detail;
    bool UserVisible = true;
    // Restarts of a hung delivery poll.
    int TryCount = 0;
    TQVApiStackItemStatus Status = TQVApiStackItemStatus::asQueue;
    QString Msg;
    // The reference the service gave the sent message; set, the item follows its delivery.
    QString Ref;
    // Creation, the last answer, the last restart of a hung poll.
    QDateTime LastUpdate;
    std::unique_ptr<TApiRequestAsync> Request;
    bool Remove = false;
    TSendSMSMode Mode = TSendSMSMode::ssmSMS;
    // The own gateway takes no account token, and its refusals may always be retried.
    bool ViaOwnGateway = false;
    std::shared_ptr<const IQVSmsAnswerCheck> AnswerCheck;
    // When the request under way started: the hang limit counts from it, not from the queueing.
    QDateTime StartedAt;
    // When the service took the message: the limit on following its delivery counts from it.
    QDateTime AcceptedAt;

    bool IsPoll() const { return !Ref.isEmpty(); }
};

// The queue of SMS sends and delivery polls behind the web-service panel. A 5 s timer starts at
// most one request per tick: a waiting send before any poll, a poll only 30 s after the item's
// last answer. A send that hangs past 2 minutes becomes an error the user may retry (it may have
// gone out, and a second one costs money); a hung poll simply runs again. A message whose
// delivery is not confirmed within an hour ends as an error. Sends to the maker's service wait
// for an account log-in; the own gateway's never do.
class TQVApiStack final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQVApiStack)

public:
    static constexpr int TickMs = 5000;
    static constexpr qint64 HungMs = 120000;
    static constexpr qint64 DoneKeptMs = 60000;
    static constexpr qint64 PollGapMs = 30000;
    static constexpr qint64 DeliveryLimitMs = 3600000;

    explicit TQVApiStack(TQVApiSession &session, QObject *parent = nullptr);
    ~TQVApiStack() override;

    bool AddCmd(std::unique_ptr<TQVApiStackItem> item);
    bool SendPatternSMS(const QString &phone, quint32 patternId, const QStringList &parameters);
    // Refused with the message to show when the message cannot be built.
    Durvan::Result<void> SendSMSAd(const QString &phones, const QString &text, TSendSMSMode mode);

    void TimerTick();
    bool TimerActive() const { return m_timer.isActive(); }

    int Count() const { return static_cast<int>(m_items.size()); }
    const TQVApiStackItem &Item(int index) const { return *m_items.at(static_cast<std::size_t>(index)); }

    // The list's menu. Refusals carry the message to show.
    Durvan::Result<void> Retry(int index);
    void Delete(int index);
    QString Details(int index) const;

    // Called when a message for the maker's service is queued while nobody is logged in.
    void setLoginRequester(std::function<void()> requester) { m_loginRequester = std::move(requester); }

signals:
    // An answer or a tick left an item in a state other than asRequested or asDone.
    void OnStateChanged(TQVApiStackItemStatus state);
    // Items were added or removed.
    void listChanged();
    // One item's state or message changed; -1 when several did.
    void itemChanged(int index);

private:
    bool canStart(const TQVApiStackItem &item) const;
    bool needsTimer() const;
    void ensureTimer();
    void start(TQVApiStackItem &item);
    void handleResult(TQVApiStackItem *item, const TQVHttpResultDto &result);
    void handleNotResult(TQVApiStackItem *item, const TQVHttpResponse &response);
    void settle(TQVApiStackItem &item, TQVApiStackItemStatus status, const QString &message);
    int indexOf(const TQVApiStackItem *item) const;
    TQVApiStackItem *nextToStart(const QDateTime &now);

    TQVApiSession &m_session;
    std::vector<std::unique_ptr<TQVApiStackItem>> m_items;
    QTimer m_timer;
    std::function<void()> m_loginRequester;
};

namespace Durvan
{
// The list's text and colour of a state.
QString ApiStatusText(TQVApiStackItemStatus status);
TColor ApiStatusColor(TQVApiStackItemStatus status);
} // namespace Durvan
