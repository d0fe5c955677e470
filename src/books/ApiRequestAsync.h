#pragma once

#include <memory>

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "foundation/QVHttpClient.h"

class QNetworkAccessManager;

// One request of the web-service panel, the log-in dialog, the SMS windows or the options' test
// send. It runs as a reply of the shared network manager on the user-interface thread: nothing
// waits for it, and stopping it aborts the reply. Exactly one of the two signals follows Start(),
// unless the request is stopped or destroyed first.
//
//   a 200 answer read as a result (the maker's object, or any answer of the own gateway) -> OnResult
//   anything else: another status, an unreadable answer, no answer, the read time-out     -> OnNotResult
class TApiRequestAsync final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TApiRequestAsync)

public:
    // token: sent as bearer authorisation when not empty. check: how a 200 answer is read; the
    // maker's answer object when null.
    TApiRequestAsync(QNetworkAccessManager &manager, TQVApiRquest request, QString token,
                     std::shared_ptr<const IQVSmsAnswerCheck> check, QObject *parent = nullptr);
    ~TApiRequestAsync() override;

    void Start();
    // Aborts the reply; nothing is delivered afterwards.
    void Terminate();
    bool Running() const { return m_reply != nullptr; }
    const TQVApiRquest &Request() const { return m_request; }

    static constexpr int ReadTimeoutMs = 5000;

signals:
    void OnResult(const TQVHttpResultDto &result);
    void OnNotResult(const TQVHttpResponse &response);

private:
    void handleFinished();
    void handleTimeOut();
    void deliver(const TQVHttpResponse &response);

    QNetworkAccessManager &m_manager;
    TQVApiRquest m_request;
    QString m_token;
    std::shared_ptr<const IQVSmsAnswerCheck> m_check;
    QPointer<QNetworkReply> m_reply;
    QTimer m_readTimer;
};
