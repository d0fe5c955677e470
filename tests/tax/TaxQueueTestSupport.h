#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QTemporaryDir>

#include "foundation/SecretStore.h"
#include "tax/TaxDocumentRecorder.h"
#include "tax/TaxSendQueue.h"

namespace TaxQueueTest
{
// Secrets kept in memory, for tests that need no store on disk.
class MemorySecretStore final : public ISecretStore
{
public:
    Durvan::Result<QString> store(const QString &name, const QByteArray &secret) override;
    Durvan::Result<QByteArray> fetch(const QString &reference) override;
    Durvan::Result<void> remove(const QString &reference) override;
    QString backendName() const override { return QStringLiteral("memory"); }

    QHash<QString, QByteArray> secrets;
};

// The tax API as the test answers it: every call waits in `calls` until the test runs one of
// its callbacks.
class ScriptedTransport final : public ITaxQueueTransport
{
public:
    struct Call
    {
        bool send = false;
        TaxSenderIdentity identity;
        QString uid;
        QString fiscalId;
        QString requestId;
        TLCInvoiceDto invoice;
        SendCallbacks sendCallbacks;
        InquiryCallbacks inquiryCallbacks;
    };

    void SendInvoice(const TaxSenderIdentity &identity, const TLCInvoiceDto &invoice, const QString &uid,
                     const QString &requestId, SendCallbacks callbacks) override;
    void Inquire(const TaxSenderIdentity &identity, const QString &uid, const QString &fiscalId,
                 const QString &requestId, InquiryCallbacks callbacks) override;
    void CloseAllClients() override { ++closed; }

    QList<Call> calls;
    int closed = 0;
};

// Records what the queue would write into documents, or fails when told to.
class RecordingRecorder final : public ITaxResultRecorder
{
public:
    Durvan::Result<void> Record(const QString &fileName, const TDurvanFileOptionsQTaxItem &item) override;

    QList<std::pair<QString, TDurvanFileOptionsQTaxItem>> recorded;
    bool fail = false;
    // The documents' own recorder behind this one, for a test that follows a result into a file.
    ITaxResultRecorder *through = nullptr;
};

// An error list as the client hands it over.
TQVHttpExceptionList errorList(const QString &code, TQVHttpErrorType type, const QString &message);

// A queue on a fresh file with its clock in the test's hands. Its waits are slowed down a
// thousandfold, so that its timer never fires by itself: the test runs the sender, and moves the
// clock by the queue's own (as slowed down) delays.
class QueueFixture
{
public:
    explicit QueueFixture(bool sender = true);
    ~QueueFixture();

    TaxSendQueue &queue() { return *m_queue; }
    QString dbPath() const;
    // A valid pack of the test seller with its key in the store.
    TLCSendPack pack(quint64 serial, const QString &file = QStringLiteral("/tmp/invoice.qkf"));
    // Queues and waits for the row's id (0 when refused).
    qint64 add(const TLCSendPack &pack);
    // Sets a row's state and the time of its last request behind the queue's back.
    void setRow(qint64 id, TLCSendStatus status, std::optional<qint64> lastRequest, const QString &message = {});
    void insertRaw(const QByteArray &data, const QString &file);
    std::optional<TaxQueueRow> row(qint64 id);
    // One round of the sender: waits for the transport's next call.
    ScriptedTransport::Call &nextCall();
    void waitIdle();

    qint64 clock = 1'700'000'000;
    MemorySecretStore store;
    ScriptedTransport transport;
    RecordingRecorder recorder;
    QStringList messages;
    QList<std::pair<qint64, TLCSendStatus>> writes;
    QString keyReference;

private:
    // Runs one statement on a connection of the test's own.
    void exec(const QString &sql, const QVariantList &values);

    QTemporaryDir m_dir;
    std::unique_ptr<TaxSendQueue> m_queue;
};

// Runs statements on a queue file behind the queue's back, on the test's own connection.
void execOn(const QString &dbPath, const QString &sql, const QVariantList &values);

// A whole invoice document with its options record untouched.
QString writeDocument(const QString &path, const QString &customer);
} // namespace TaxQueueTest
