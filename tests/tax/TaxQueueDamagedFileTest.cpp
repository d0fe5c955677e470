// A damaged qtax.db3 was reported on each of the queue's roads with the road's own heading over
// SQLite's English words, which named neither the file nor what was wrong with it.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "TaxApiTestSupport.h"
#include "TaxQueueTestSupport.h"
#include "foundation/DatabaseDamage.h"
#include "foundation/SecretStore.h"
#include "support/QtPrinters.h"
#include "tax/TaxQueueTexts.h"

using namespace Qt::Literals::StringLiterals;
using TaxApiTest::waitUntil;
using namespace TaxQueueTest;

namespace
{
const QString QUEUED_FILE = u"/tmp/invoice.qkf"_s;
constexpr int PAGE = 4096;

// A queue file as the queue itself leaves it: rows large enough to fill a page each.
QByteArray queueFileBytes(const QString &folder)
{
    const QString path = folder + u"/made.db3"_s;
    {
        TaxQueueDatabase db(path);
        QList<TaxQueueInsert> rows;
        for (int i = 0; i < 16; ++i)
            rows.append({std::nullopt, QUEUED_FILE, QByteArray(3000, 'x'), std::nullopt, std::nullopt});
        bool done = false;
        db.Insert(rows, [&](const Durvan::Result<QList<qint64>> &ids) {
            EXPECT_TRUE(ids.ok());
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }, 10000));
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QByteArray cutShort(QByteArray bytes)
{
    bytes.truncate(bytes.size() / 2);
    return bytes;
}

// A page of rows in the middle of the table overwritten: the file opens, and the rows before it
// read.
QByteArray pageOverwritten(QByteArray bytes)
{
    const qsizetype middle = bytes.size() / PAGE / 2 * PAGE;
    bytes.replace(middle, PAGE, QByteArray(PAGE, '\x5a'));
    return bytes;
}

// A queue on a file of the given bytes, with a sender that runs only when the test says so, or,
// with `ticking`, by its own first tick soon after it is made.
struct DamagedQueue
{
    DamagedQueue(const QByteArray &bytes, bool ticking)
    {
        const QString path = dir.filePath(u"qtax.db3"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        TaxSendQueue::Services services;
        services.transport = &transport;
        services.secrets = &store;
        services.now = [] { return 1'700'000'000; };
        TaxQueueTiming timing;
        timing.scale = ticking ? 0.001 : 1000;
        queue = std::make_unique<TaxSendQueue>(path, services, timing);
        QObject::connect(queue.get(), &TaxSendQueue::messageRaised, queue.get(),
                         [this](const QString &text) { messages.append(text); });
    }

    QTemporaryDir dir;
    MemorySecretStore store;
    ScriptedTransport transport;
    std::unique_ptr<TaxSendQueue> queue;
    QStringList messages;
};

TLCSendPack validPack()
{
    TLCSendPack pack;
    pack.Invoice = TaxApiTest::sampleInvoice(u"A1B2C3"_s, 1);
    pack.ClientId = u"A1B2C3"_s;
    pack.FileName = QUEUED_FILE;
    pack.PrivateKey = Durvan::SecretReference(u"seller"_s);
    return pack;
}

struct Road
{
    const char *name;
    // The queue made at start-up runs its first look at the table by itself.
    bool ticking;
    std::function<void(TaxSendQueue &queue)> take;
    // Whether the road reads every row, past the rows that still read.
    bool readsEveryRow = false;
};

const QList<Road> &roads()
{
    static const QList<Road> all{
        {"start", true, [](TaxSendQueue &) {}},
        {"add", false, [](TaxSendQueue &q) { q.AddSendPack(validPack(), true); }},
        {"send", false, [](TaxSendQueue &q) { q.DoSends(); }},
        {"list", false, [](TaxSendQueue &q) { q.ReadPage(10, 0, [](const QList<TaxQueueRow> &) {}); }, true},
        {"all rows", false, [](TaxSendQueue &q) { q.ReadAll([](const QList<TaxQueueRow> &) {}); }, true},
        {"one row", false, [](TaxSendQueue &q) { q.ReadRow(1, [](const std::optional<TaxQueueRow> &) {}); }},
        {"remove row", false, [](TaxSendQueue &q) { q.DeleteRow(1, [](int) {}); }},
        {"remove file", false, [](TaxSendQueue &q) { q.DeleteFile(QUEUED_FILE, [](int) {}); }},
    };
    return all;
}

// How a file is damaged, and SQLite's own words for it.
struct Damage
{
    const char *what;
    QByteArray bytes;
    QString sqliteSaid;
    // Damage the file opens with is found only by a road that reads past it.
    bool wholeFile = true;
};

void expectDamageSaid(const Damage &damage, const Road &road)
{
    DamagedQueue f(damage.bytes, road.ticking);
    road.take(*f.queue);
    ASSERT_TRUE(waitUntil([&] { return !f.messages.isEmpty(); }, 10000)) << "nothing was said";
    const QStringList lines = f.messages.first().split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 2) << qPrintable(f.messages.first());
    EXPECT_EQ(lines.at(0), TaxQueueTexts::DatabaseDamaged() + u"qtax.db3"_s);
    EXPECT_TRUE(lines.at(1).startsWith(Durvan::FAILURE_DETAIL_TEXT)) << qPrintable(lines.at(1));
    EXPECT_TRUE(lines.at(1).contains(damage.sqliteSaid)) << qPrintable(lines.at(1));
}
} // namespace

TEST(TaxQueueDamagedFile, EveryRoadNamesTheFileAndSaysItIsDamaged)
{
    QTemporaryDir made;
    const QByteArray whole = queueFileBytes(made.path());
    ASSERT_GT(whole.size(), 8 * PAGE);
    const QList<Damage> damages{
        {"cut short", cutShort(whole), u"database disk image is malformed"_s},
        {"not a database", QByteArray("{\"this\": \"is no database\"}\n").repeated(300), u"file is not a database"_s},
        {"a page overwritten", pageOverwritten(whole), u"database disk image is malformed"_s, false},
    };
    for (const Damage &damage : damages)
    {
        for (const Road &road : roads())
        {
            if (!damage.wholeFile && !road.readsEveryRow)
                continue;
            SCOPED_TRACE(std::string(damage.what) + " / " + road.name);
            expectDamageSaid(damage, road);
        }
    }
}
