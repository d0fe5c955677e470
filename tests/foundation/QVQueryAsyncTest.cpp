/*
 * Tests TQVQueryAsync, which runs one SQL statement on a SQLite file over its own connection and
 * hands the outcome back later. Each test creates a fresh database through a separate test-side
 * connection, starts statements with TQVQueryAsync::Create, and pumps events through waitUntil
 * until a callback has run. Results arrive on the application's main thread, either as an
 * affected-row count or as a copied TQVQueryRows. Failures reach only the error handler. The busy
 * timeout is a shared default that TearDown restores.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include "foundation/QVQueryAsync.h"
#include "support/WaitUntil.h"

using namespace Qt::Literals::StringLiterals;
using DurvanTest::waitUntil;

namespace
{
// Waits until the statement has deleted itself; its hand-over was posted before that.
bool waitUntilGone(TQVQueryAsync *statement)
{
    // QPointer turns null once the QObject is destroyed, and the wait polls for that.
    QPointer<TQVQueryAsync> guard(statement);
    return waitUntil([&] { return guard.isNull(); });
}

struct Outcome
{
    // Every handler increments this counter, so a test can see that no other handler ran.
    int calls = 0;
    int errors = 0;
    // Stays -1 until a result handler writes a count.
    int rows = -1;
    TQVQueryRows dataset;
    Durvan::Error error;
    bool onUserInterfaceThread = false;
};

class QVQueryAsync : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(u"queue.db3"_s);
        // A named connection, so it stays apart from the statements' own connections; TearDown
        // closes and removes it by that name.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"test-side"_s);
        db.setDatabaseName(m_path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(u"CREATE TABLE sends(id INTEGER PRIMARY KEY, file TEXT, status INTEGER, data BLOB)"_s));
        // Three rows: two with status 0 and one with status 1, which several tests count on.
        ASSERT_TRUE(q.exec(u"INSERT INTO sends(file, status) VALUES('a', 0), ('b', 0), ('c', 1)"_s));
    }
    void TearDown() override
    {
        QSqlDatabase::database(u"test-side"_s).close();
        QSqlDatabase::removeDatabase(u"test-side"_s);
        // The busy timeout is shared, so a test that lowers it must not carry that into the next
        // test.
        TQVQueryAsync::setDefaultBusyTimeout(5000);
    }

    QSqlDatabase side() const { return QSqlDatabase::database(u"test-side"_s); }

    TQVQueryAsync::TQVQueryAsyncError onError(Outcome &out)
    {
        // The handlers capture the Outcome by reference, so it must outlive the wait for the call.
        return [&out](const Durvan::Error &e) {
            ++out.calls;
            ++out.errors;
            out.error = e;
        };
    }
    TQVQueryAsync::TOnResult onResult(Outcome &out)
    {
        return [&out](int rows) {
            ++out.calls;
            out.rows = rows;
            // Records whether the result came back on the application's main thread.
            out.onUserInterfaceThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        };
    }
    TQVQueryAsync::TOnDatasetResult onRows(Outcome &out)
    {
        return [&out](int rows, const TQVQueryRows &dataset) {
            ++out.calls;
            out.rows = rows;
            out.dataset = dataset;
            out.onUserInterfaceThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        };
    }

    QTemporaryDir m_dir;
    QString m_path;
};

TEST_F(QVQueryAsync, UpdateHandsBackTheAffectedRowsOnTheUserInterfaceThread)
{
    Outcome typed;
    // The declared qint64 types turn "7" into a number, and two rows have status 0, so rows is 2.
    TQVQueryAsync::Create(nullptr, m_path, onError(typed), u"UPDATE sends SET status = ? WHERE status = ?"_s,
                          {u"7"_s, 0}, {QMetaType::fromType<qint64>(), QMetaType::fromType<qint64>()}, onResult(typed));
    ASSERT_TRUE(waitUntil([&] { return typed.calls > 0; }));
    EXPECT_EQ(typed.errors, 0) << typed.error.message.toStdString();
    EXPECT_EQ(typed.rows, 2);
    EXPECT_TRUE(typed.onUserInterfaceThread);

    Outcome untyped;
    // A named marker with one value and no declared types.
    TQVQueryAsync::Create(nullptr, m_path, onError(untyped), u"DELETE FROM sends WHERE file = :File"_s, {u"c"_s},
                          onResult(untyped));
    ASSERT_TRUE(waitUntil([&] { return untyped.calls > 0; }));
    EXPECT_EQ(untyped.rows, 1);

    Outcome plain;
    // No parameters; after the DELETE two rows remain, and both are updated.
    TQVQueryAsync::Create(nullptr, m_path, onError(plain), u"UPDATE sends SET status = 9"_s, onResult(plain));
    ASSERT_TRUE(waitUntil([&] { return plain.calls > 0; }));
    EXPECT_EQ(plain.rows, 2);
}

TEST_F(QVQueryAsync, SelectHandsBackACopyOfTheRows)
{
    Outcome all;
    TQVQueryAsync::Create(nullptr, m_path, onError(all), u"SELECT id, file FROM sends ORDER BY id"_s, onRows(all));
    ASSERT_TRUE(waitUntil([&] { return all.calls > 0; }));
    EXPECT_EQ(all.rows, 3);
    EXPECT_TRUE(all.onUserInterfaceThread);
    EXPECT_EQ(all.dataset.Columns, (QStringList{u"id"_s, u"file"_s}));
    EXPECT_EQ(all.dataset.value(2, u"file"_s).toString(), u"c"_s);
    // Reading past the last row gives an invalid QVariant rather than a failure.
    EXPECT_FALSE(all.dataset.value(3, u"file"_s).isValid());

    Outcome none;
    // No match still calls the row handler, with 0 rows and an empty dataset, and not the error
    // handler.
    TQVQueryAsync::Create(nullptr, m_path, onError(none), u"SELECT id FROM sends WHERE status = :S"_s, {42},
                          onRows(none));
    ASSERT_TRUE(waitUntil([&] { return none.calls > 0; }));
    EXPECT_EQ(none.errors, 0);
    EXPECT_EQ(none.rows, 0);
    EXPECT_EQ(none.dataset.RecordCount(), 0);
}

TEST_F(QVQueryAsync, ParametersAreBoundInTheOrderOfTheirMarkers)
{
    Outcome out;
    // The names interleave and end with zz before aa, so getting 1 to 10 back in order shows that
    // binding follows each marker's position in the text.
    const QString sql = u"SELECT :N1 AS a, :R1 AS b, :N2 AS c, :R2 AS d, :N3 AS e, "
                        u":R3 AS f, :N4 AS g, :R4 AS h, :zz AS i, :aa AS j"_s;
    TQVQueryAsync::Create(nullptr, m_path, onError(out), sql, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, onRows(out));
    ASSERT_TRUE(waitUntil([&] { return out.calls > 0; }));
    ASSERT_EQ(out.errors, 0) << out.error.message.toStdString();
    ASSERT_EQ(out.dataset.Rows.size(), 1);
    QVariantList values;
    for (const QVariant &v : out.dataset.Rows.first())
        values << v.toInt();
    EXPECT_EQ(values, (QVariantList{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(QVQueryAsync, DeclaredTypesDecideHowValuesAreStored)
{
    const struct
    {
        QVariant value;
        QMetaType type;
        const char *stored;
    } cases[] = {
        {QVariant(u"12"_s), QMetaType::fromType<qint64>(), "integer"},
        {QVariant(12), QMetaType::fromType<QString>(), "text"},
        {QVariant(QByteArray("{}")), QMetaType::fromType<QByteArray>(), "blob"},
        {QVariant(), QMetaType::fromType<QString>(), "null"},
    };
    // The declared type wins over the value's own type: the text 12 is stored as integer, the
    // number 12 as text, the bytes as blob, and a null stays null, as typeof reports.
    for (const auto &c : cases)
    {
        Outcome out;
        TQVQueryAsync::Create(nullptr, m_path, onError(out), u"UPDATE sends SET data = ? WHERE id = 1"_s, {c.value},
                              {c.type}, onResult(out));
        ASSERT_TRUE(waitUntil([&] { return out.calls > 0; }));
        ASSERT_EQ(out.errors, 0) << out.error.message.toStdString();
        QSqlQuery q(side());
        ASSERT_TRUE(q.exec(u"SELECT typeof(data) FROM sends WHERE id = 1"_s) && q.next());
        EXPECT_EQ(q.value(0).toString().toStdString(), c.stored);
    }

    Outcome refused;
    // A value that does not convert to its declared integer type is refused through the error
    // handler.
    TQVQueryAsync::Create(nullptr, m_path, onError(refused), u"UPDATE sends SET status = ?"_s, {u"not a number"_s},
                          {QMetaType::fromType<qint64>()}, onResult(refused));
    ASSERT_TRUE(waitUntil([&] { return refused.calls > 0; }));
    EXPECT_EQ(refused.errors, 1);
}

TEST_F(QVQueryAsync, StatementWithoutResultChangesRowsAndReportsOnlyErrors)
{
    Outcome out;
    // With no result handler, nothing is called on success, and the statement deletes itself after
    // running.
    TQVQueryAsync *update = TQVQueryAsync::Create(nullptr, m_path, onError(out),
                                                  u"UPDATE sends SET status = ? WHERE file = ?"_s, {5, u"a"_s});
    ASSERT_TRUE(waitUntilGone(update));
    EXPECT_EQ(out.calls, 0);
    QSqlQuery q(side());
    ASSERT_TRUE(q.exec(u"SELECT status FROM sends WHERE file = 'a'"_s) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 5);

    TQVQueryAsync::Create(nullptr, m_path, onError(out), u"UPDATE no_such_table SET status = ?"_s, {5});
    ASSERT_TRUE(waitUntil([&] { return out.calls > 0; }));
    (void)waitUntil([] { return false; }, 100); // room for a second call that must not come
    EXPECT_EQ(out.errors, 1);
    EXPECT_TRUE(out.error.message.contains(u"no_such_table"_s)) << out.error.message.toStdString();
}

TEST_F(QVQueryAsync, ErrorsReachOnlyTheErrorHandler)
{
    // A missing table and a syntax error both reach the error handler only; rows stays -1, which
    // shows the row handler never ran.
    const QString bad[] = {u"SELECT * FROM missing"_s, u"SELEKT 1"_s};
    for (const QString &sql : bad)
    {
        Outcome out;
        TQVQueryAsync::Create(nullptr, m_path, onError(out), sql, onRows(out));
        ASSERT_TRUE(waitUntil([&] { return out.calls > 0; }));
        EXPECT_EQ(out.errors, 1) << sql.toStdString();
        EXPECT_EQ(out.rows, -1);
        EXPECT_FALSE(out.error.message.isEmpty());
    }

    Outcome unopenable;
    // A path inside a folder that does not exist cannot be opened, and that also comes back
    // through the error handler.
    TQVQueryAsync::Create(nullptr, m_dir.filePath(u"no/such/folder/x.db3"_s), onError(unopenable), u"SELECT 1"_s,
                          onRows(unopenable));
    ASSERT_TRUE(waitUntil([&] { return unopenable.calls > 0; }));
    EXPECT_EQ(unopenable.errors, 1);
}

TEST_F(QVQueryAsync, WaitsForALockUpToTheBusyTimeOut)
{
    QSqlQuery lock(side());
    // The test-side connection holds an exclusive lock, which blocks the statement's write.
    ASSERT_TRUE(lock.exec(u"BEGIN EXCLUSIVE"_s));

    // A lock released within the wait: the statement goes through.
    TQVQueryAsync::setDefaultBusyTimeout(3000);
    Outcome waited;
    TQVQueryAsync::Create(nullptr, m_path, onError(waited), u"UPDATE sends SET status = 3"_s, onResult(waited));
    // Commits after 200 ms, so the lock is released before the 3000 busy timeout runs out.
    QTimer::singleShot(200, [&] { QSqlQuery(side()).exec(u"COMMIT"_s); });
    ASSERT_TRUE(waitUntil([&] { return waited.calls > 0; }));
    EXPECT_EQ(waited.errors, 0) << waited.error.message.toStdString();
    // All three rows are updated once the lock is gone.
    EXPECT_EQ(waited.rows, 3);

    // A lock held beyond it: the error handler hears of it.
    ASSERT_TRUE(lock.exec(u"BEGIN EXCLUSIVE"_s));
    // 100 is short enough that the lock, still held, makes the statement fail.
    TQVQueryAsync::setDefaultBusyTimeout(100);
    Outcome refused;
    TQVQueryAsync::Create(nullptr, m_path, onError(refused), u"UPDATE sends SET status = 4"_s, onResult(refused));
    ASSERT_TRUE(waitUntil([&] { return refused.calls > 0; }));
    EXPECT_EQ(refused.errors, 1);
    EXPECT_TRUE(refused.error.message.contains(u"locked"_s)) << refused.error.message.toStdString();
    // Releases the lock so TearDown can close the side connection.
    ASSERT_TRUE(lock.exec(u"ROLLBACK"_s));
}

TEST_F(QVQueryAsync, SeveralStatementsRunAtOnceOnTheirOwnConnections)
{
    constexpr int COUNT = 6;
    Outcome outcomes[COUNT];
    // Six inserts are started back to back without waiting; each must succeed, leaving 3 + 6 rows.
    for (int i = 0; i < COUNT; ++i)
        TQVQueryAsync::Create(nullptr, m_path, onError(outcomes[i]), u"INSERT INTO sends(file, status) VALUES(?, ?)"_s,
                              {u"n%1"_s.arg(i), i}, onResult(outcomes[i]));
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(std::begin(outcomes), std::end(outcomes), [](const Outcome &o) { return o.calls > 0; });
    }));
    for (const Outcome &o : outcomes)
    {
        EXPECT_EQ(o.errors, 0) << o.error.message.toStdString();
        EXPECT_EQ(o.rows, 1);
    }
    QSqlQuery q(side());
    ASSERT_TRUE(q.exec(u"SELECT COUNT(*) FROM sends"_s) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 3 + COUNT);
}

TEST_F(QVQueryAsync, StatementWhoseCallerIsGoneHandsNothingOver)
{
    Outcome out;
    auto receiver = std::make_unique<QObject>();
    TQVQueryAsync *statement =
        TQVQueryAsync::Create(receiver.get(), m_path, onError(out), u"UPDATE sends SET status = 8"_s, onResult(out));
    // Destroys the receiver before the statement can hand over, so no handler may run afterwards.
    receiver.reset();
    ASSERT_TRUE(waitUntilGone(statement));
    // Runs posted events once more, so any late hand-over would show up.
    QCoreApplication::processEvents();
    EXPECT_EQ(out.calls, 0);

    // The work itself was done, and the statement's connection is gone with it.
    QSqlQuery q(side());
    ASSERT_TRUE(q.exec(u"SELECT COUNT(*) FROM sends WHERE status = 8"_s) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    // Only the test-side connection remains, so the statement removed its own connection when it
    // finished.
    EXPECT_EQ(QSqlDatabase::connectionNames(), QStringList{u"test-side"_s});
}
} // namespace
