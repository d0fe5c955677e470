/*
 * Keeps one TLCTaxApiClient per seller identity, looked up by the identity's name, and hands each
 * send or inquiry to that client. It adapts the client's callbacks to the shapes the queue
 * expects, so identities with the same name share one client and its token.
 */
#include "tax/TaxQueueTransport.h"

#include <QCryptographicHash>

using namespace Qt::Literals::StringLiterals;

QString TaxSenderIdentity::name() const
{
    // The key goes in only as a digest: the name may end up in a debugger, never the key.
    const QByteArray keyDigest = QCryptographicHash::hash(privateKey, QCryptographicHash::Sha256).toHex();
    // The fields are joined by newlines, so identities that differ only in where one field ends
    // and the next begins get different names, as long as no field holds a newline. keyReference
    // is left out, so two references to the same key share one client.
    return clientId + u'\n' + QString::number(static_cast<int>(clientType)) + u'\n' + baseUrl + u'\n'
           + QString::fromLatin1(keyDigest);
}

TaxApiTransport::TaxApiTransport(QObject *parent) : QObject(parent)
{
}

TaxApiTransport::~TaxApiTransport() = default;

TLCTaxApiClient &TaxApiTransport::clientFor(const TaxSenderIdentity &identity)
{
    // operator[] inserts an empty pointer on the first lookup, and the client is then made in
    // place; it lives as long as the transport.
    std::unique_ptr<TLCTaxApiClient> &client = m_clients[identity.name()];
    if (!client)
        client = std::make_unique<TLCTaxApiClient>(identity.clientId, identity.privateKey, identity.clientType,
                                                   identity.baseUrl);
    return *client;
}

void TaxApiTransport::SendInvoice(const TaxSenderIdentity &identity, const TLCInvoiceDto &invoice, const QString &uid,
                                  const QString &requestId, SendCallbacks callbacks)
{
    // The client's result also passes a leading QString that the queue does not use; the lambda
    // drops it and passes on only the answer list.
    clientFor(identity).SendInvoiceAsync(
        invoice, uid, requestId,
        [onResult = callbacks.onResult](const QString &, const QList<TLCPacketResponse> &answer) { onResult(answer); },
        callbacks.onResultError, callbacks.onError, callbacks.onDispatched);
}

void TaxApiTransport::Inquire(const TaxSenderIdentity &identity, const QString &uid, const QString &fiscalId,
                              const QString &requestId, InquiryCallbacks callbacks)
{
    clientFor(identity).InquiryByUidAndFiscalIdAsync(
        uid, fiscalId, requestId,
        [onResult = callbacks.onResult](const QString &, const TLCTaxApiClient::TInquiryOne &answer) {
            onResult(answer);
        },
        callbacks.onResultError, callbacks.onError);
}

void TaxApiTransport::CloseAllClients()
{
    // Only the connections close: the map keeps every client, so the next request for an identity
    // reuses the same client.
    for (auto &entry : m_clients)
        entry.second->CloseAllClients();
}
