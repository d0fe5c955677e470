#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include "tax/LevycoreApiClient.h"

// Who a queued pack is sent for: the seller's tax memory id, client type and send address, and
// the key fetched from the secret store under the pack's reference.
struct TaxSenderIdentity
{
    QString clientId;
    TLCClientType clientType = TLCClientType::ctSELF_TSP;
    QString baseUrl;
    QString keyReference;
    QByteArray privateKey;

    // One name per identity; two packs of one seller share it and so share a token.
    QString name() const;
};

// The two calls the send queue makes of the tax API. The program's transport keeps one API client,
// and so one token, per seller identity; tests put a scripted one in its place.
class ITaxQueueTransport
{
public:
    using TOnError = TLCTaxApiClient::TOnError;

    struct SendCallbacks
    {
        std::function<void(const QList<TLCPacketResponse> &)> onResult;
        TOnError onResultError;
        TOnError onError;
        // The signed and encrypted invoice is about to leave.
        std::function<void()> onDispatched;
    };

    struct InquiryCallbacks
    {
        std::function<void(const std::optional<TLCInquiryResult> &)> onResult;
        TOnError onResultError;
        TOnError onError;
    };

    virtual ~ITaxQueueTransport() = default;
    // Exactly one of the result and error callbacks runs, later, on the caller's thread.
    virtual void SendInvoice(const TaxSenderIdentity &identity, const TLCInvoiceDto &invoice, const QString &uid,
                             const QString &requestId, SendCallbacks callbacks) = 0;
    virtual void Inquire(const TaxSenderIdentity &identity, const QString &uid, const QString &fiscalId,
                         const QString &requestId, InquiryCallbacks callbacks) = 0;
    // Requests under way still end and call back.
    virtual void CloseAllClients() = 0;
};

class TaxApiTransport final : public QObject, public ITaxQueueTransport
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TaxApiTransport)

public:
    explicit TaxApiTransport(QObject *parent = nullptr);
    ~TaxApiTransport() override;

    void SendInvoice(const TaxSenderIdentity &identity, const TLCInvoiceDto &invoice, const QString &uid,
                     const QString &requestId, SendCallbacks callbacks) override;
    void Inquire(const TaxSenderIdentity &identity, const QString &uid, const QString &fiscalId,
                 const QString &requestId, InquiryCallbacks callbacks) override;
    void CloseAllClients() override;

    // The client that speaks for the identity, made on first use and kept.
    TLCTaxApiClient &clientFor(const TaxSenderIdentity &identity);

private:
    std::map<QString, std::unique_ptr<TLCTaxApiClient>> m_clients;
};
