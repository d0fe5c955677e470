// The send queue against the fake tax API: identities and tokens, secrets, and the crash test.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "TaxApiTestSupport.h"
#include "TaxQueueTestSupport.h"
#include "sheet/DurvanDocument.h"
#include "support/TempHome.h"
#include "tax/TaxPrivateKey.h"
#include "tax/TaxQueueProgram.h"

using namespace Qt::Literals::StringLiterals;
using TaxApiTest::FakeTaxServer;
using TaxApiTest::SellerKeys;
using TaxApiTest::waitUntil;
using namespace TaxQueueTest;

namespace
{
// Fast enough for a test, slow enough that every state still waits its turn.
constexpr double TIME_SCALE = 0.005;

// Every pack gets a fresh uid from GenerateUID, so packs for the same seller are still distinct;
// key is the stored private-key text, empty when the key file is handed to the tool instead.
TLCSendPack packFor(const QString &clientId, quint64 serial, const QString &url, const QString &key,
                    const QString &file)
{
    TLCSendPack pack;
    pack.Invoice = TaxApiTest::sampleInvoice(clientId, serial);
    pack.Uid = TLCUtils::GenerateUID();
    pack.ClientId = clientId;
    pack.Url = url;
    pack.PrivateKey = key;
    pack.FileName = file;
    return pack;
}

// Runs an in-process queue with the real client until no row is left to send or ask about.
bool runUntilDone(const QString &dbPath, ISecretStore &store, const QList<TLCSendPack> &packs)
{
    // Scaling the timing shrinks every wait in the queue's state machine for the test.
    TaxQueueTiming timing;
    timing.scale = TIME_SCALE;
    TaxQueueProgram program(dbPath, store, timing);
    TaxSendQueue &queue = program.queue();
    bool queued = false;
    bool done = false;
    // done needs both a successful insert and an idle signal with no open rows, so an idle raised
    // before the rows are queued does not end the run; waitUntil gives up after 90 s and returns
    // false.
    queue.AddSendPack(packs, [&](const Durvan::Result<QList<qint64>> &ids) { queued = ids.ok(); });
    QObject::connect(&queue, &TaxSendQueue::idle, &queue, [&](int open) { done = queued && open == 0; });
    return waitUntil([&] { return done; }, 90000);
}

// Filters the fake server's log by packet.packetType.
QList<QJsonObject> entriesOf(const QList<QJsonObject> &log, const QString &packetType)
{
    QList<QJsonObject> found;
    for (const QJsonObject &entry : log)
        if (entry.value(u"packet").toObject().value(u"packetType").toString() == packetType)
            found.append(entry);
    return found;
}

// An unreadable file yields empty bytes, so the scan finds no needle in it.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Global because a Qt message handler is a plain function with no place to carry state.
QStringList capturedLog;

void captureMessage(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // Each captured line is prefixed with its category, or with nothing when the context has none.
    capturedLog.append(QString::fromLatin1(context.category ? context.category : "") + u' ' + message);
}
} // namespace

TEST(TaxQueuePeer, TwoSellersKeepTheirOwnTokens)
{
    FakeTaxServer fake(QJsonObject{{u"registry"_s, true}});
    MemorySecretStore store;
    // The PEM key goes into the store and the returned reference text goes into the packs; on
    // failure the key is empty.
    const QString key = EncodePrivateKeyText(store, QString::fromLatin1(SellerKeys::get().pkcs8Pem)).valueOr(QString());
    const QString url = fake.baseUrl();
    DurvanTest::TempHome home;
    // Two sellers interleaved, two invoices each, all on one queue.
    const QList<TLCSendPack> packs{
        packFor(u"A1B2C3"_s, 1, url, key, u"/tmp/a.qkf"_s), packFor(u"D4E5F6"_s, 2, url, key, u"/tmp/b.qkf"_s),
        packFor(u"A1B2C3"_s, 3, url, key, u"/tmp/a.qkf"_s), packFor(u"D4E5F6"_s, 4, url, key, u"/tmp/b.qkf"_s)};
    ASSERT_TRUE(runUntilDone(home.filePath(u"qtax.db3"_s), store, packs));

    const QList<QJsonObject> log = fake.log();
    QStringList tokenUsers;
    // Usernames of every token request are collected and sorted, so fetch order does not matter;
    // matching exactly two names proves one fetch per seller.
    for (const QJsonObject &entry : entriesOf(log, u"GET_TOKEN"_s))
        tokenUsers.append(entry.value(u"packet").toObject().value(u"data").toObject().value(u"username").toString());
    tokenUsers.sort();
    // One token each, fetched once and used for every call of its seller, never the other's.
    EXPECT_EQ(tokenUsers, QStringList({u"A1B2C3"_s, u"D4E5F6"_s}));
    int calls = 0;
    for (const QString &type : {u"INVOICE.V01"_s, u"INQUIRY_BY_UID"_s})
    {
        for (const QJsonObject &entry : entriesOf(log, type))
        {
            ++calls;
            // Each send or inquiry must carry the token of the seller named in its own fiscalId.
            EXPECT_EQ(entry.value(u"tokenUser"_s).toString(),
                      entry.value(u"packet").toObject().value(u"fiscalId").toString());
            EXPECT_TRUE(entry.value(u"problems").toArray().isEmpty());
        }
    }
    EXPECT_EQ(calls, 12); // four sends, then PENDING and SUCCESS for each
}

TEST(TaxQueuePeer, ADroppedConnectionIsNotSentAgainByTheNetworkLayer)
{
    // The fake drops every request here, so the single send can only fail.
    FakeTaxServer fake(QJsonObject{{u"registry"_s, true}, {u"dropEvery"_s, 1}});
    TLCTaxApiClient client(u"A1B2C3"_s, SellerKeys::get().pkcs8Pem, TLCClientType::ctSELF_TSP, fake.baseUrl());
    client.setReadTimeout(20000);
    std::optional<TQVHttpExceptionList> failure;
    // Both failure callbacks record the list; the test only needs to know a failure arrived.
    client.SendInvoiceAsync(
        TaxApiTest::sampleInvoice(u"A1B2C3"_s, 1), u"u-drop"_s, QString(),
        [](const QString &, const QList<TLCPacketResponse> &) {},
        [&](const QString &, const TQVHttpExceptionList &l) { failure = l; },
        [&](const QString &, const TQVHttpExceptionList &l) { failure = l; });
    ASSERT_TRUE(waitUntil([&] { return failure.has_value(); }));
    // Exactly one INVOICE.V01 entry shows that nothing below the client repeated the dropped
    // request.
    EXPECT_EQ(entriesOf(fake.log(), u"INVOICE.V01"_s).size(), 1) << failure->GetAllMsg().toStdString();
}

TEST(TaxQueuePeer, ATokenRefusedInAnErrorPacketIsRenewedOnce)
{
    // The fake allows one use per token and then refuses it inside an error packet instead of by
    // HTTP status.
    FakeTaxServer fake(QJsonObject{{u"tokenUses"_s, 1}, {u"tokenRefusal"_s, u"packet"_s}});
    TLCTaxApiClient client(u"A1B2C3"_s, SellerKeys::get().pkcs8Pem, TLCClientType::ctSELF_TSP, fake.baseUrl());
    client.setReadTimeout(20000);
    int answers = 0;
    int failures = 0;
    // The two inquiries run one after another; each waits for its outcome before the next starts.
    for (int i = 0; i < 2; ++i)
    {
        client.InquiryByUidAndFiscalIdAsync(
            u"u-1"_s, u"A1B2C3"_s, QString(), [&](const QString &, const TLCTaxApiClient::TInquiryOne &) { ++answers; },
            [&](const QString &, const TQVHttpExceptionList &) { ++failures; },
            [&](const QString &, const TQVHttpExceptionList &) { ++failures; });
        ASSERT_TRUE(waitUntil([&] { return answers + failures == i + 1; }));
    }
    // Both inquiries answered with exactly two token fetches means the refusal on the second led
    // to one renewal and a retry, not to a failure or a loop.
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(entriesOf(fake.log(), u"GET_TOKEN"_s).size(), 2);
}

TEST(TaxQueuePeer, NoKeyBytesOutsideTheSecretStore)
{
    DurvanTest::TempHome home;
    // Enables every durvan.* category so debug output is captured as well; previous is restored
    // once the queue is gone.
    QLoggingCategory::setFilterRules(u"durvan.*=true"_s);
    capturedLog.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    {
        FakeTaxServer fake(QJsonObject{{u"registry"_s, true}});
        // A real store with owner-only files in its default folder, which lies under the temporary
        // home.
        SecretStore store(SecretStore::DefaultFileFolder(), SecretStore::Backend::OwnerOnlyFiles);
        const QString key =
            EncodePrivateKeyText(store, QString::fromLatin1(SellerKeys::get().pkcs1Pem)).valueOr(QString());
        // The queue receives only a reference to the stored key, never the PEM text.
        ASSERT_TRUE(key.startsWith(u"secret:tax-key-"_s));
        const QString document = writeDocument(home.filePath(u"invoice.qkf"_s), u"مشتری"_s);
        ASSERT_TRUE(runUntilDone(home.filePath(u"qtax.db3"_s), store,
                                 {packFor(u"A1B2C3"_s, 1, fake.baseUrl(), key, document)}));
    }
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    ASSERT_FALSE(capturedLog.isEmpty());

    // The key in every form it could leak in: PEM lines, the DER bytes, their Base64.
    const QByteArray der = QByteArray::fromBase64(SellerKeys::get().derBase64);
    QList<QByteArray> needles{der.mid(40, 48), SellerKeys::get().derBase64.mid(64, 48)};
    for (const QByteArray &pem : {SellerKeys::get().pkcs8Pem, SellerKeys::get().pkcs1Pem})
        needles.append(pem.split('\n').value(3));
    const QString secrets = SecretStore::DefaultFileFolder();
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int scanned = 0;
    while (files.hasNext())
    {
        const QString path = files.next();
        // Files in the secrets folder are expected to hold the key; for them only group and other
        // permission bits are checked.
        if (path.startsWith(secrets))
        {
            const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                    | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                    | QFileDevice::WriteOther | QFileDevice::ExeOther;
            EXPECT_FALSE(QFile::permissions(path) & others) << path.toStdString();
            continue;
        }
        ++scanned;
        const QByteArray bytes = readAll(path);
        for (const QByteArray &needle : needles)
            EXPECT_FALSE(bytes.contains(needle)) << path.toStdString();
    }
    EXPECT_GE(scanned, 2); // the queue's file and the document at least
    // The captured log is searched as one UTF-8 block for the same needles.
    const QByteArray log = capturedLog.join(u'\n').toUtf8();
    for (const QByteArray &needle : needles)
        EXPECT_FALSE(log.contains(needle));
}

// ---- the crash test ---------------------------------------------------------------------------

namespace
{
// Runs the tool at the build-provided DURVAN_TOOL path, waits up to 60 s, and returns its standard
// output; the exit code is reported only when asked for.
QString runTool(const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess tool;
    tool.start(QString::fromUtf8(DURVAN_TOOL), arguments);
    EXPECT_TRUE(tool.waitForFinished(60000));
    if (exitCode)
        *exitCode = tool.exitCode();
    return QString::fromUtf8(tool.readAllStandardOutput());
}
} // namespace

TEST(TaxQueueCrash, KilledTenTimesEveryInvoiceIsRegisteredOnce)
{
    DurvanTest::TempHome home;
    // Every seventh registration is answered by a dropped connection.
    FakeTaxServer fake(QJsonObject{{u"registry"_s, true}, {u"dropEvery"_s, 7}}, false, 600);
    const QString db = home.filePath(u"qtax.db3"_s);
    const QString url = fake.baseUrl();
    QStringList documents;
    for (int i = 0; i < 3; ++i)
        documents.append(writeDocument(home.filePath(u"invoice-%1.qkf"_s.arg(i)), u"مشتری %1"_s.arg(i)));

    // The packs are added by as many programs at once, as a busy desktop might.
    const QRegularExpression queuedLine(u"^queued (\\d+) ([0-9a-f-]{36})\n$"_s);
    // Maps each uid to the taxid of its invoice, to check both the list output and the fake's
    // registrations.
    QHash<QString, QString> taxidOfUid;
    std::vector<std::unique_ptr<QProcess>> adds;
    for (int i = 0; i < 30; ++i)
    {
        // Only the first three packs point at real documents, so only those can have results
        // recorded in them.
        const QString file = i < 3 ? documents.at(i) : u"/tmp/durvan-crash-%1.qkf"_s.arg(i);
        // The pack carries no key text; each add process is given the key file path as its last
        // argument.
        const TLCSendPack pack = packFor(u"A1B2C3"_s, 100 + i, url, QString(), file);
        taxidOfUid.insert(*pack.Uid, *pack.Invoice.header.taxid);
        const QString packPath = home.filePath(u"pack-%1.json"_s.arg(i));
        QFile out(packPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(pack.AsJson().toUtf8());
        out.close();
        adds.push_back(std::make_unique<QProcess>());
        // All 30 add processes start before any is awaited, so they race to insert into the same
        // database.
        adds.back()->start(QString::fromUtf8(DURVAN_TOOL),
                           {u"tax"_s, u"queue"_s, u"add"_s, db, packPath, SellerKeys::get().privatePath});
    }
    QSet<int> ids;
    // Each add must print one "queued <id> <uid>" line; 30 distinct ids show no insert was lost or
    // merged.
    for (const auto &add : adds)
    {
        ASSERT_TRUE(add->waitForFinished(60000));
        EXPECT_EQ(add->exitCode(), 0) << add->readAllStandardError().toStdString();
        const QString printed = QString::fromUtf8(add->readAllStandardOutput());
        const QRegularExpressionMatch match = queuedLine.match(printed);
        ASSERT_TRUE(match.hasMatch()) << printed.toStdString();
        ids.insert(match.captured(1).toInt());
        EXPECT_TRUE(taxidOfUid.contains(match.captured(2)));
    }
    EXPECT_EQ(ids.size(), 30);

    const QStringList runArguments{u"tax"_s, u"queue"_s, u"run"_s, db, u"--time-scale"_s, QString::number(TIME_SCALE)};
    // Every line a run prints must be a row id followed by a state name starting with "ss".
    const QRegularExpression statusLine(u"^\\d+ ss[A-Za-z_]+$"_s);
    for (int kill = 0; kill < 10; ++kill)
    {
        // Log size before this run, so arrived counts only entries this run caused.
        const qsizetype before = fake.log().size();
        QProcess run;
        run.start(QString::fromUtf8(DURVAN_TOOL), runArguments);
        ASSERT_TRUE(run.waitForStarted());
        // Soon after a send reached the fake, in an inquiry, or at some moment; a run that meets
        // no such event within a few seconds (nothing left to send) is killed all the same.
        const auto arrived = [&](const QString &type, int count) {
            const QList<QJsonObject> log = fake.log(0, 0);
            int seen = 0;
            for (qsizetype i = before; i < log.size(); ++i)
                if (log.at(i).value(u"packet").toObject().value(u"packetType").toString() == type)
                    ++seen;
            return seen >= count;
        };
        // Kills rotate over three moments: runs 0, 3, 6 and 9 after two sends, runs 1, 4 and 7
        // after one inquiry, and runs 2, 5 and 8 after a random 50 to 449 ms.
        if (kill % 3 == 0)
            waitUntil([&] { return arrived(u"INVOICE.V01"_s, 2); }, 3000);
        else if (kill % 3 == 1)
            waitUntil([&] { return arrived(u"INQUIRY_BY_UID"_s, 1); }, 3000);
        else
            waitUntil([] { return false; }, 50 + QRandomGenerator::global()->bounded(400));
        // An abrupt kill with no shutdown, so the queue must recover from whatever state it left
        // on disk.
        run.kill();
        ASSERT_TRUE(run.waitForFinished(10000));
        // A partial line from a killed run would fail the pattern, so every printed line must be
        // whole.
        for (const QString &line : QString::fromUtf8(run.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            EXPECT_TRUE(statusLine.match(line).hasMatch()) << line.toStdString();
    }

    int code = -1;
    QProcess last;
    // With --until-idle the last run exits by itself once nothing is left to send or ask about.
    last.start(QString::fromUtf8(DURVAN_TOOL), runArguments + QStringList{u"--until-idle"_s});
    // Waited for with the events running: the fake's log must be read as it comes, or its pipe
    // fills and the fake stops answering.
    if (!waitUntil([&] { return last.state() == QProcess::NotRunning; }, 180000))
    {
        last.kill();
        last.waitForFinished(10000);
        FAIL() << "the last run never fell idle; it said:\n"
               << last.readAllStandardError().right(4000).toStdString() << "\nthe rows:\n"
               << runTool({u"tax"_s, u"queue"_s, u"list"_s, db}).toStdString();
    }
    EXPECT_EQ(last.exitCode(), 0) << last.readAllStandardError().toStdString();

    // The list prints one tab-separated row per entry: id, state, uid and taxid. Ids must run 1 to
    // 30 in order, each in ssSuccess with the taxid of its own uid.
    const QStringList rows = runTool({u"tax"_s, u"queue"_s, u"list"_s, db}, &code).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 30);
    for (int i = 0; i < rows.size(); ++i)
    {
        const QStringList cells = rows.at(i).split(u'\t');
        ASSERT_EQ(cells.size(), 4) << rows.at(i).toStdString();
        EXPECT_EQ(cells.at(0), QString::number(i + 1));
        EXPECT_EQ(cells.at(1), u"ssSuccess"_s) << rows.at(i).toStdString();
        EXPECT_EQ(cells.at(3), taxidOfUid.value(cells.at(2)));
    }

    // Each tax number registered once, and no invoice sent again under a uid the register held.
    QHash<QString, int> registered;
    int dropped = 0;
    // The fake flags any resent uid, duplicate taxid or packet problem on its entries; none may
    // appear in any run.
    for (const QJsonObject &entry : fake.log())
    {
        EXPECT_FALSE(entry.contains(u"resentUid"_s));
        EXPECT_FALSE(entry.contains(u"duplicateTaxid"_s));
        EXPECT_TRUE(entry.value(u"problems").toArray().isEmpty());
        if (entry.contains(u"registered"_s))
            ++registered[entry.value(u"registered"_s).toString()];
        dropped += entry.contains(u"dropped"_s) ? 1 : 0;
    }
    // Thirty distinct taxids, each registered exactly once.
    EXPECT_EQ(registered.size(), 30);
    for (const QString &taxid : std::as_const(taxidOfUid))
        EXPECT_EQ(registered.value(taxid), 1) << taxid.toStdString();
    // At least four dropped connections, so the recovery from drops was actually exercised.
    EXPECT_GE(dropped, 4);

    // One result per document.
    for (const QString &document : documents)
    {
        // Each of the three documents must hold exactly one recorded result, and it must be a
        // success.
        TDurvanFileOptions options;
        ASSERT_TRUE(TDurvanDocument::ReadOptions(document, options)) << document.toStdString();
        EXPECT_EQ(options.qtax.size(), 1);
        EXPECT_TRUE(options.qtax.value(0).success);
    }
}
