/*
 * Exercises ThumbnailWorkerPool through TQVXExtentionLoadManager. A manager queues files under
 * numeric keys and StartAll hands them to worker processes. The pool answers each key with
 * ThumbnailReady or ThumbnailFailed, tagged with the manager's generation. Answers collects those
 * signals so a test can wait for a count and then check sizes, generations and arrival order. The
 * cases cover sizing, priority and cancelling by generation, damaged or extreme files, workers
 * killed or timed out, and a pool with no worker program.
 */
#include <gtest/gtest.h>

#include <csignal>

#include <QHash>
#include <QTemporaryDir>

#include "ExplorerFixtures.h"
#include "explorer/qvxExtentionLoadManager.h"
#include "support/WaitUntil.h"

using namespace Qt::Literals::StringLiterals;
namespace Fixtures = ExplorerFixtures;

namespace
{
// What a pool answered, by key.
struct Answers
{
    // Both signals are recorded the same way. A failure is stored as an invalid QSize, which is
    // how the tests tell a kept icon from a picture.
    explicit Answers(ThumbnailWorkerPool &pool)
    {
        QObject::connect(&pool, &ThumbnailWorkerPool::ThumbnailReady,
                         [this](quint64 generation, quint64 key, const QImage &image) {
                             sizes.insert(key, image.size());
                             generations.insert(key, generation);
                             order.append(key);
                         });
        QObject::connect(&pool, &ThumbnailWorkerPool::ThumbnailFailed, [this](quint64 generation, quint64 key) {
            sizes.insert(key, QSize());
            generations.insert(key, generation);
            order.append(key);
        });
    }
    // True once at least count distinct keys have answered within ms. A key answered twice counts
    // once, because sizes is a hash.
    bool waitFor(qsizetype count, int ms = 20000)
    {
        return DurvanTest::waitUntil([this, count] { return sizes.size() >= count; }, ms);
    }
    QHash<quint64, QSize> sizes;
    QHash<quint64, quint64> generations;
    // Keys in arrival order, repeats included, used to check which jobs ran first.
    QList<quint64> order;
};

// Makes the workers hang on one file name for as long as it lives.
struct StallOn
{
    // Sets the variable for the object's lifetime. The destructor unsets it, so a test that
    // returns early on a failed assertion still leaves later tests unaffected.
    explicit StallOn(const char *name) { qputenv("DURVAN_THUMBNAILER_TEST_STALL", name); }
    ~StallOn() { qunsetenv("DURVAN_THUMBNAILER_TEST_STALL"); }
};
} // namespace

TEST(ThumbnailPool, WorkersAnswerEachJobOfItsRequest)
{
    QTemporaryDir dir;
    ThumbnailWorkerPool pool;
    ASSERT_TRUE(pool.IsAvailable()) << "the worker program lies beside the tests";
    Answers answers(pool);
    TQVXExtentionLoadManager manager(pool, 128, 128);
    for (int i = 1; i <= 8; ++i)
    {
        const QString path = dir.filePath(u"p%1.png"_s.arg(i));
        ASSERT_TRUE(Fixtures::writePicture(path, {100 * i, 50 * i}));
        // Picture i is 100*i by 50*i. Key 1 (100x50) fits the 128x128 box unchanged, and key 8
        // (800x400) is scaled to 128x64.
        manager.AddFile(path, static_cast<quint64>(i));
    }
    // No file is written for this key, yet it must still be answered, with an invalid size.
    manager.AddFile(dir.filePath(u"unknown.qkf"_s), 9);
    manager.StartAll();
    ASSERT_TRUE(answers.waitFor(9));
    EXPECT_EQ(answers.sizes.value(1), QSize(100, 50));
    EXPECT_EQ(answers.sizes.value(8), QSize(128, 64));
    EXPECT_EQ(answers.sizes.value(9), QSize()) << "no class takes the file";
    EXPECT_EQ(answers.generations.value(5), manager.Generation());
    EXPECT_LE(pool.WorkerProcessIds().size(), ThumbnailWorkerPool::MaxWorkers);
}

TEST(ThumbnailPool, PrioritisedJobsGoFirstAndCancelledOnesAreDropped)
{
    QTemporaryDir dir;
    ThumbnailWorkerPool pool;
    // With a single worker, the order of answers depends only on the queue, so priority shows in
    // the arrival order.
    pool.setWorkerLimit(1);
    Answers answers(pool);
    const QString path = dir.filePath(u"p.png"_s);
    ASSERT_TRUE(Fixtures::writePicture(path, {20, 20}));
    TQVXExtentionLoadManager first(pool, 64, 64);
    TQVXExtentionLoadManager dropped(pool, 64, 64);
    for (quint64 key = 1; key <= 5; ++key)
    {
        first.AddFile(path, key);
        dropped.AddFile(path, key + 10);
    }
    first.StartAll();
    dropped.StartAll();
    // Keys 4 and 2 of the first generation move ahead; keys 11 to 15 of the cancelled generation
    // must never be answered.
    pool.Prioritize(first.Generation(), {4, 2});
    pool.Cancel(dropped.Generation());
    ASSERT_TRUE(answers.waitFor(5));
    // A pause after the five answers, so any late answer from the cancelled generation would push
    // the order list past five.
    DurvanTest::waitUntil([] { return false; }, 200);
    EXPECT_EQ(answers.order.mid(0, 2), (QList<quint64>{4, 2}));
    EXPECT_EQ(answers.order.size(), 5);
}

TEST(ThumbnailPool, DamagedAndHostileFilesNeverStallThePool)
{
    QTemporaryDir dir;
    enum Outcome
    {
        Icon,
        Picture,
        // Large but sound: a picture, unless a slow machine runs the worker out of time.
        Either,
    };
    struct Case
    {
        QString name;
        std::function<bool(const QString &)> make;
        Outcome outcome;
    };
    const QList<Case> cases{
        {u"cut.png"_s, [](const QString &p) { return Fixtures::writeTruncatedPng(p); }, Icon},
        {u"claims.png"_s, [](const QString &p) { return Fixtures::writeClaimingPng(p, 60000, 60000); }, Icon},
        {u"broken.pdf"_s, [](const QString &p) { return Fixtures::writeDamagedPdf(p); }, Icon},
        {u"noise.jp2"_s, [](const QString &p) { return Fixtures::writeRandom(p, 65536, 1); }, Icon},
        {u"noise.dwg"_s, [](const QString &p) { return Fixtures::writeRandom(p, 65536, 2); }, Icon},
        {u"huge.txt"_s, [](const QString &p) { return Fixtures::writeSparse(p, 2LL * 1024 * 1024 * 1024); }, Either},
        {u"long.dxf"_s, [](const QString &p) { return Fixtures::writeDxf(p, 1000000); }, Either},
        {u"giant.png"_s, [](const QString &p) { return Fixtures::writeGiantPng(p, 20000, 20000); }, Icon},
        {u"far-arc.dxf"_s,
         [](const QString &p) {
             return Fixtures::writeDxfEntities(p, "0\nARC\n8\n0\n10\n0\n20\n0\n40\n10\n50\n1e300\n51\n10\n");
         },
         Picture},
        {u"fine.png"_s,
         [](const QString &p) {
             return Fixtures::writePicture(p, {30, 30});
         },
         Picture},
    };
    ThumbnailWorkerPool pool;
    Answers answers(pool);
    TQVXExtentionLoadManager manager(pool, 128, 128);
    for (qsizetype i = 0; i < cases.size(); ++i)
    {
        const QString path = dir.filePath(cases.at(i).name);
        ASSERT_TRUE(cases.at(i).make(path)) << cases.at(i).name.toStdString();
        manager.AddFile(path, static_cast<quint64>(i));
    }
    manager.StartAll();
    ASSERT_TRUE(answers.waitFor(cases.size()));
    for (qsizetype i = 0; i < cases.size(); ++i)
    {
        // Either cases only need to be answered at all, which waitFor has already checked.
        if (cases.at(i).outcome != Either)
        {
            EXPECT_EQ(answers.sizes.value(static_cast<quint64>(i)).isValid(), cases.at(i).outcome == Picture)
                << cases.at(i).name.toStdString();
        }
    }
}

TEST(ThumbnailPool, AWorkerThatDiesOrHangsIsReplaced)
{
    QTemporaryDir dir;
    const StallOn stall("stall.png");
    ASSERT_TRUE(Fixtures::writePicture(dir.filePath(u"stall.png"_s), {10, 10}));
    ASSERT_TRUE(Fixtures::writePicture(dir.filePath(u"good.png"_s), {10, 10}));
    // The same flow runs twice: once the stalled worker is killed with SIGKILL, once it overruns a
    // one-second file time-out. Both times the stalled key must fail, the other key must succeed,
    // and a new process must replace the first.
    for (const bool killed : {true, false})
    {
        ThumbnailWorkerPool pool;
        pool.setWorkerLimit(1);
        if (!killed)
            pool.setFileTimeout(1000);
        Answers answers(pool);
        TQVXExtentionLoadManager manager(pool, 64, 64);
        manager.AddFile(dir.filePath(u"stall.png"_s), 1);
        manager.AddFile(dir.filePath(u"good.png"_s), 2);
        manager.StartAll();
        // Waits until the single worker has taken a job and its process id is known, so first
        // names the process holding that job.
        ASSERT_TRUE(DurvanTest::waitUntil([&pool] {
            return pool.BusyCount() == 1 && !pool.WorkerProcessIds().isEmpty();
        }));
        const qint64 first = pool.WorkerProcessIds().first();
        if (killed)
        {
            // Give the worker a moment to reach the file, then end it from outside.
            DurvanTest::waitUntil([] { return false; }, 300);
            ASSERT_EQ(::kill(static_cast<pid_t>(first), SIGKILL), 0);
        }
        ASSERT_TRUE(answers.waitFor(2, 10000)) << (killed ? "killed" : "overran");
        EXPECT_EQ(answers.sizes.value(1), QSize()) << "its file keeps the icon";
        EXPECT_EQ(answers.sizes.value(2), QSize(10, 10));
        EXPECT_NE(pool.WorkerProcessIds().value(0), first);
    }
}

TEST(ThumbnailPool, WithoutTheWorkerProgramEveryFileKeepsItsIcon)
{
    // An empty worker program path makes the pool unavailable, yet the file must still be
    // answered, as a failure, within a second.
    ThumbnailWorkerPool pool{QString()};
    Answers answers(pool);
    TQVXExtentionLoadManager manager(pool, 64, 64);
    manager.AddFile(u"/tmp/x.png"_s, 1);
    manager.StartAll();
    EXPECT_FALSE(pool.IsAvailable());
    ASSERT_TRUE(answers.waitFor(1, 1000));
    EXPECT_EQ(answers.sizes.value(1), QSize());
}
