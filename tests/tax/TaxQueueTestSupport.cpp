/*
 * Test doubles and helpers for the queue tests. MemorySecretStore keeps secrets in a map under
 * references. ScriptedTransport only records each send or inquiry with its callbacks, so a test
 * can answer it later. RecordingRecorder notes each document record and can fail, or pass the
 * record to a real recorder first. QueueFixture wires these into a TaxSendQueue on a file in its
 * own temporary folder, with a test-set clock, a fixed day and timing slow enough that only
 * explicit DoSends calls send.
 */
#include "TaxQueueTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "TaxApiTestSupport.h"
#include "sheet/DurvanDocument.h"
#include "tax/TaxPrivateKey.h"

using namespace Qt::Literals::StringLiterals;

namespace TaxQueueTest
{
// Keeps the secret under its name and returns the reference form of that name, which fetch and
// remove turn back into the name.
Durvan::Result<QString> MemorySecretStore::store(const QString &name, const QByteArray &secret)
{
    secrets.insert(name, secret);
    return Durvan::SecretReference(name);
}

Durvan::Result<QByteArray> MemorySecretStore::fetch(const QString &reference)
{
    const QString name = Durvan::SecretNameOfReference(reference);
    if (!secrets.contains(name))
        return Durvan::makeError(static_cast<int>(Durvan::SecretError::NotFound), u"no such secret"_s);
    return secrets.value(name);
}

Durvan::Result<void> MemorySecretStore::remove(const QString &reference)
{
    secrets.remove(Durvan::SecretNameOfReference(reference));
    // Removing a missing secret still succeeds.
    return {};
}

// Nothing is sent: the call and its callbacks are kept in calls, and the test invokes the
// callbacks to play the server's answer.
void ScriptedTransport::SendInvoice(const TaxSenderIdentity &identity, const TLCInvoiceDto &invoice, const QString &uid,
                                    const QString &requestId, SendCallbacks callbacks)
{
    Call call;
    call.send = true;
    call.identity = identity;
    call.invoice = invoice;
    call.uid = uid;
    call.requestId = requestId;
    call.sendCallbacks = std::move(callbacks);
    calls.append(call);
}

// Only SendInvoice sets send, so a test tells a send from an inquiry by that flag.
void ScriptedTransport::Inquire(const TaxSenderIdentity &identity, const QString &uid, const QString &fiscalId,
                                const QString &requestId, InquiryCallbacks callbacks)
{
    Call call;
    call.identity = identity;
    call.uid = uid;
    call.fiscalId = fiscalId;
    call.requestId = requestId;
    call.inquiryCallbacks = std::move(callbacks);
    calls.append(call);
}

// With fail set, returns an error and records nothing. With a through recorder, records only after
// that recorder succeeded, so recorded holds just the writes that reached the document.
Durvan::Result<void> RecordingRecorder::Record(const QString &fileName, const TDurvanFileOptionsQTaxItem &item)
{
    if (fail)
        return Durvan::makeError(1, u"the file is locked"_s);
    if (through)
    {
        const Durvan::Result<void> done = through->Record(fileName, item);
        if (!done)
            return done;
    }
    recorded.append({fileName, item});
    return {};
}

TQVHttpExceptionList errorList(const QString &code, TQVHttpErrorType type, const QString &message)
{
    // The list carries the message and one error item of the given code and type.
    TQVHttpExceptionList list(message);
    list.Errors.append(TQVHttpErrorItem(code, message, type));
    return list;
}

QueueFixture::QueueFixture(bool sender)
{
    TaxSendQueue::Services services;
    services.transport = &transport;
    services.secrets = &store;
    services.recorder = &recorder;
    // The clock member is read at each call, so a test moves time by setting it.
    services.now = [this] { return clock; };
    // Fixed day; manual-send names end with it written without slashes.
    services.today = [] { return u"1403/05/12"_s; };
    services.sender = sender;
    // Slow enough that the timer never runs during a test; the test calls DoSends itself.
    TaxQueueTiming timing;
    timing.scale = 1000;
    m_queue = std::make_unique<TaxSendQueue>(dbPath(), services, timing);
    // Every message and every status write are kept for the tests to inspect.
    QObject::connect(m_queue.get(), &TaxSendQueue::messageRaised, m_queue.get(),
                     [this](const QString &text) { messages.append(text); });
    QObject::connect(m_queue.get(), &TaxSendQueue::statusWritten, m_queue.get(),
                     [this](qint64 id, TLCSendStatus status) {
                         writes.append({id, status});
                     });
    // The table exists before a test writes behind the queue's back.
    bool ready = false;
    m_queue->ReadAll([&ready](const QList<TaxQueueRow> &) { ready = true; });
    EXPECT_TRUE(TaxApiTest::waitUntil([&] { return ready; }, 10000));
    const TaxApiTest::SellerKeys &keys = TaxApiTest::SellerKeys::get();
    EXPECT_TRUE(keys.ok) << keys.error.toStdString();
    // The key is encoded into the fixture's store, and pack() puts the returned reference into
    // each pack; a failure leaves the reference empty.
    keyReference = EncodePrivateKeyText(store, QString::fromLatin1(keys.pkcs8Pem)).valueOr(QString());
}

QueueFixture::~QueueFixture()
{
    // Destroys the queue first, in the body, so it goes before any member it was handed, such as
    // the transport, store and recorder.
    m_queue.reset();
}

QString QueueFixture::dbPath() const
{
    return m_dir.filePath(u"qtax.db3"_s);
}

TLCSendPack QueueFixture::pack(quint64 serial, const QString &file)
{
    TLCSendPack pack;
    // Each serial gives a different sample invoice, and each pack gets a new uid.
    pack.Invoice = TaxApiTest::sampleInvoice(u"A1B2C3"_s, serial);
    pack.Uid = TLCUtils::GenerateUID();
    pack.ClientId = u"A1B2C3"_s;
    pack.Url = u"https://tax.example/req/api/"_s;
    pack.FileName = file;
    pack.PrivateKey = keyReference;
    return pack;
}

qint64 QueueFixture::add(const TLCSendPack &pack)
{
    std::optional<Durvan::Result<QList<qint64>>> result;
    m_queue->AddSendPack(pack, false, [&](const Durvan::Result<QList<qint64>> &ids) { result = ids; });
    EXPECT_TRUE(TaxApiTest::waitUntil([&] { return result.has_value(); }, 10000));
    // The first id of the answer, or 0 when no answer came, it failed or it held no id.
    return result && *result && !result->value().isEmpty() ? result->value().first() : 0;
}

void execOn(const QString &dbPath, const QString &sql, const QVariantList &values)
{
    // A separate named connection to the file, outside the queue's own.
    const QString name = u"queue-test-side"_s;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(dbPath);
        // A busy timeout of 5000 ms lets this write wait for the queue's own writes instead of
        // failing at once.
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=5000"_s);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery query(db);
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(name);
}

void QueueFixture::exec(const QString &sql, const QVariantList &values)
{
    execOn(dbPath(), sql, values);
}

void QueueFixture::setRow(qint64 id, TLCSendStatus status, std::optional<qint64> lastRequest, const QString &message)
{
    // A missing last request is bound as SQL NULL.
    exec(u"UPDATE sends SET status = ?, status_msg = ?, last_request = ? WHERE id = ?"_s,
         {static_cast<int>(status), message,
          lastRequest ? QVariant(*lastRequest) : QVariant(QMetaType::fromType<qint64>()), id});
}

void QueueFixture::insertRaw(const QByteArray &data, const QString &file)
{
    // Writes raw data straight into the table with no date and status 0, bypassing what
    // AddSendPack checks.
    exec(u"INSERT INTO sends(date, file, data, status) VALUES(NULL, ?, ?, 0)"_s, {file, data});
}

std::optional<TaxQueueRow> QueueFixture::row(qint64 id)
{
    // The outer optional tells whether the answer came, the inner one whether the row exists.
    std::optional<std::optional<TaxQueueRow>> read;
    m_queue->ReadRow(id, [&](const std::optional<TaxQueueRow> &r) { read = r; });
    EXPECT_TRUE(TaxApiTest::waitUntil([&] { return read.has_value(); }, 10000));
    return read ? *read : std::nullopt;
}

ScriptedTransport::Call &QueueFixture::nextCall()
{
    // Counts the calls before DoSends, waits for a new one and returns the latest.
    const qsizetype before = transport.calls.size();
    m_queue->DoSends();
    EXPECT_TRUE(TaxApiTest::waitUntil([&] { return transport.calls.size() > before; }, 10000));
    return transport.calls.last();
}

void QueueFixture::waitIdle()
{
    // Waits until no request is in flight.
    EXPECT_TRUE(TaxApiTest::waitUntil([&] { return !m_queue->InRequest(); }, 10000));
}

QString writeDocument(const QString &path, const QString &customer)
{
    const TDurvanFileHeader header{
        QString(), u"QVSALES0001"_s, u"radif,sharh,count"_s, u"1"_s, QString(), u"0"_s, u"0"_s, u"0,,"_s, u"0"_s};
    const QList<TDurvanField> fields{{u"@CustName"_s, customer}, {u"#B1"_s, u"قلم یک"_s}};
    // Builds a minimal document from a header and two fields, one of them the given customer name.
    const Durvan::Result<QByteArray> bytes = Durvan::WriteDurvanDocument(header, fields, std::nullopt);
    QFile file(path);
    // Any failure is recorded without stopping the test, and the path is returned either way.
    if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(bytes.value()) != bytes.value().size())
        ADD_FAILURE() << "could not write the document " << path.toStdString();
    return path;
}
} // namespace TaxQueueTest
