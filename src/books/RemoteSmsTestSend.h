#pragma once

#include <memory>

#include <QObject>
#include <QString>
#include <QTime>

#include "books/RemoteSmsGateway.h"

class QNetworkAccessManager;
class TApiRequestAsync;

// The options' test send to the user's own gateway: one message to the number given, built as
// an advertising message by the gateway's settings, sent without any account token. The options
// window shows the message it ends with and copies the answer to the clipboard.
class TRemoteSmsTestSend final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TRemoteSmsTestSend)

public:
    TRemoteSmsTestSend(QNetworkAccessManager &network, QObject *parent = nullptr);
    ~TRemoteSmsTestSend() override;

    // Refused with the message to show when the request cannot be built; otherwise one of the
    // signals follows.
    Durvan::Result<void> Start(const TRemoteSmsSettings &settings, const QString &number, QTime time);
    bool Running() const { return m_request != nullptr; }

signals:
    // The server answered: what to show, and the answer itself for the clipboard.
    void answered(const QString &message, const QString &answer);
    void failed(const QString &message);

private:
    QNetworkAccessManager &m_network;
    std::unique_ptr<TApiRequestAsync> m_request;
};
