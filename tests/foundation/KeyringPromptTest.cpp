#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include "FakeSecretService.h"
#include "foundation/SecretStore.h"
#include "support/HangGuard.h"

using namespace Qt::Literals::StringLiterals;

// The secret store against a stand-in keyring on a private session bus that asks "the user"
// first, in a window of its own, and answers only when the user does: here, after the time a
// keyring that answers nothing is given up on. Each test runs in a process of its own.
namespace
{
// Records the waits the store shows; may stop each at once, as a user pressing Cancel. A user who
// waits stops after a minute all the same, so a test whose wait would never end does.
class RecordingWait final : public ISecretPromptWait
{
public:
    RecordingWait()
    {
        m_patience.setSingleShot(true);
        m_patience.setInterval(60000);
        QObject::connect(&m_patience, &QTimer::timeout, [this] {
            stoppedByPatience = true;
            m_stop();
        });
    }
    void begin(std::function<void()> stop) override
    {
        ++begun;
        if (stopAtOnce)
            QTimer::singleShot(0, [stop] { stop(); });
        m_stop = std::move(stop);
        m_patience.start();
        if (onBegin)
            onBegin();
    }
    void end() override
    {
        ++ended;
        m_patience.stop();
    }

    bool stopAtOnce = false;
    std::function<void()> onBegin;
    int begun = 0;
    int ended = 0;
    bool stoppedByPatience = false;

private:
    QTimer m_patience;
    std::function<void()> m_stop;
};

// Runs the application's loop once, so loops turn again after a test ended them.
void turnLoopsAgain()
{
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

QStringList secretFilesIn(const QString &folder)
{
    return QDir(folder).entryList({u"*.secret"_s}, QDir::Files | QDir::Hidden);
}

// A store and a fetch made once the program ends fail as its end, not as a stopped wait.
void ExpectStoreAndFetchEndedWithTheProgram(SecretStore &store)
{
    const auto stored = store.store(u"web-token"_s, "token"_ba);
    ASSERT_FALSE(stored.ok());
    EXPECT_EQ(stored.error().code, static_cast<int>(Durvan::SecretError::ProgramEnding));
    const auto fetched = store.fetch(u"secret:web-token"_s);
    ASSERT_FALSE(fetched.ok());
    EXPECT_EQ(fetched.error().code, static_cast<int>(Durvan::SecretError::ProgramEnding));
}

struct PromptCase
{
    const char *scenario;
    // What the keyring asks the user: "unlock" or "create-collection".
    const char *asks;
};

void PrintTo(const PromptCase &c, std::ostream *out)
{
    *out << c.scenario;
}

class KeyringThatAsks : public ::testing::TestWithParam<PromptCase>
{
};
} // namespace

// The first secret of a run (the SMS gateway's password, say) with a keyring that is locked, or
// has no keyring yet: the user answers its window after more than five seconds. That used to
// give up, destroy the waiting job, put the secret into a file and crash when the answer came.
TEST_P(KeyringThatAsks, KeyringAnsweredAfterTheTimeOutKeepsTheSecretWithoutACrash)
{
    DurvanTest::FakeSecretService keyring(QString::fromLatin1(GetParam().scenario), 7.0);
    if (const QString why = keyring.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"secrets"_s);
    RecordingWait wait;
    SecretStore store(folder);
    store.setPromptWait(&wait);

    const auto reference = store.store(u"sms.password"_s, "gateway-pass"_ba);
    ASSERT_TRUE(reference.ok()) << reference.error().message.toStdString();
    EXPECT_TRUE(keyring.said("PROMPT "_ba + GetParam().asks));
    EXPECT_EQ(store.backend(), SecretStore::Backend::SecretService);
    EXPECT_EQ(wait.begun, 1) << "the program showed that it waits for the user";
    EXPECT_EQ(wait.ended, wait.begun);
    EXPECT_EQ(secretFilesIn(folder), QStringList()) << "no secret in a file while a keyring exists";
    EXPECT_EQ(store.fetch(reference.value()).valueOr({}), "gateway-pass"_ba);
    // The user's answer, however late, reaches a program that is whole.
    EXPECT_TRUE(keyring.waitFor("ANSWERED "_ba + GetParam().asks, 15000));
    keyring.waitFor("never said", 500);
}

INSTANTIATE_TEST_SUITE_P(
    LockedOrWithoutAKeyring, KeyringThatAsks,
    ::testing::Values(PromptCase{"locked", "unlock"}, PromptCase{"no-collection", "create-collection"}),
    [](const auto &info) { return std::string(info.param.scenario) == "locked" ? "Locked" : "WithoutAKeyring"; });

// A user who stops waiting: nothing is kept anywhere, the choice of store stays open, and the
// keyring's answer, when the user gives it after all, reaches no job that is gone and leaves
// nothing of the store's in the keyring.
TEST(KeyringThatAsksStopped, StoppingTheWaitKeepsNothingAndTheLateAnswerHarmsNothing)
{
    DurvanTest::FakeSecretService keyring(u"locked"_s, 3.0);
    if (const QString why = keyring.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"secrets"_s);
    RecordingWait wait;
    wait.stopAtOnce = true;
    SecretStore store(folder);
    store.setPromptWait(&wait);

    const auto stopped = store.store(u"web-token"_s, "token"_ba);
    ASSERT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.error().code, static_cast<int>(Durvan::SecretError::WaitStopped));
    EXPECT_EQ(wait.begun, 1);
    EXPECT_EQ(wait.ended, 1);
    EXPECT_EQ(secretFilesIn(folder), QStringList());

    ASSERT_TRUE(keyring.waitFor("ANSWERED unlock", 15000));
    // The answer wrote the probe the store tried the keyring with; it goes again, or it would stay
    // in the user's keyring for ever.
    ASSERT_TRUE(keyring.said("STORED Durvan/durvan-store-probe"));
    EXPECT_TRUE(keyring.waitFor("DELETED Durvan/durvan-store-probe", 10000));
    keyring.waitFor("never said", 500);

    // The keyring is open now: the next use chooses it without asking anyone.
    wait.stopAtOnce = false;
    const auto kept = store.store(u"web-token"_s, "token"_ba);
    ASSERT_TRUE(kept.ok()) << kept.error().message.toStdString();
    EXPECT_EQ(store.backend(), SecretStore::Backend::SecretService);
    EXPECT_EQ(wait.begun, 1);
    EXPECT_EQ(store.fetch(kept.value()).valueOr({}), "token"_ba);
    EXPECT_EQ(secretFilesIn(folder), QStringList());
}

// Only a keyring that does not answer at all counts as absent: the secrets go to the owner-only
// files, and no wait for a user is shown.
TEST(KeyringThatIsSilent, AKeyringThatAnswersNothingLeavesTheSecretsToTheFiles)
{
    DurvanTest::FakeSecretService keyring(u"silent"_s);
    if (const QString why = keyring.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"secrets"_s);
    RecordingWait wait;
    SecretStore store(folder);
    store.setPromptWait(&wait);

    const auto reference = store.store(u"sms.password"_s, "gateway-pass"_ba);
    ASSERT_TRUE(reference.ok()) << reference.error().message.toStdString();
    EXPECT_EQ(store.backend(), SecretStore::Backend::OwnerOnlyFiles);
    EXPECT_EQ(wait.begun, 0);
    EXPECT_EQ(secretFilesIn(folder), QStringList{u"sms.password.secret"_s});
    EXPECT_EQ(store.fetch(reference.value()).valueOr({}), "gateway-pass"_ba);
}

// The desktop ends the session (a log-out) while the store waits for a keyring that asks the user:
// the program's close ends the event loops, so no answer can arrive any more. The wait used to
// spin on a loop that returned at once, at full speed and for ever; now the call ends with the
// stop, and every later call answers so at once, without asking the keyring again.
class KeyringWaitAtTheEnd : public ::testing::TestWithParam<bool>
{
};

TEST_P(KeyringWaitAtTheEnd, AWaitForTheKeyringEndsWithTheProgramAndNoLaterCallAsksIt)
{
    const bool watched = GetParam();
    DurvanTest::FakeSecretService keyring(u"locked"_s, DurvanTest::FakeSecretService::NEVER);
    if (const QString why = keyring.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"secrets"_s);
    RecordingWait wait;
    SecretStore store(folder);
    const auto endProgram = [] { QCoreApplication::exit(0); };
    if (watched)
    {
        store.setPromptWait(&wait);
        wait.onBegin = [&] { QTimer::singleShot(300, endProgram); };
    }
    else
    {
        // Without a window, the program's end comes while the store waits for the keyring's answer.
        QTimer::singleShot(3000, endProgram);
    }

    {
        DurvanTest::HangGuard guard(60, "the keyring call went on after the program's end");
        ExpectStoreAndFetchEndedWithTheProgram(store);
    }
    EXPECT_EQ(wait.begun, watched ? 1 : 0);
    EXPECT_EQ(wait.ended, wait.begun);
    EXPECT_FALSE(wait.stoppedByPatience);
    EXPECT_EQ(secretFilesIn(folder), QStringList()) << "nothing fell back to a file";

    turnLoopsAgain();
    keyring.waitFor("never said", 1500);
    EXPECT_EQ(keyring.lines().count("PROMPT unlock"), 1) << "the later call never reached the keyring";
}

INSTANTIATE_TEST_SUITE_P(WatchedOrNot, KeyringWaitAtTheEnd, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "WithTheWaitShown" : "WithoutAWindow"; });

// The session ends while the keyring asks: the program closes its open windows unanswered, the
// wait's among them, which stops the wait as the user's انصراف does. That stop is the program's
// end (a restore then is undone at the next start, not finished without its keys while nobody
// reads what it says), and the keyring is asked nothing more.
TEST(KeyringWaitClosedOnTheWayOut, AWaitClosedWhileTheProgramEndsIsTheProgramsEnd)
{
    DurvanTest::FakeSecretService keyring(u"locked"_s, DurvanTest::FakeSecretService::NEVER);
    if (const QString why = keyring.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir dir;
    RecordingWait wait;
    wait.stopAtOnce = true;
    SecretStore store(dir.filePath(u"secrets"_s));
    store.setPromptWait(&wait);
    wait.onBegin = [&store] { store.setProgramEnding(); };

    ExpectStoreAndFetchEndedWithTheProgram(store);
    EXPECT_EQ(wait.begun, 1) << "nothing asked after the end";
    keyring.waitFor("never said", 500);
    EXPECT_EQ(keyring.lines().count("PROMPT unlock"), 1);
}

// A keyring that ends (or crashes) while it asks the user never answers: the wait used to stay
// until the user stopped it, or two minutes with nobody to show it to. It ends with the keyring's
// name on the bus, and the call fails as a stopped wait does: nothing is kept anywhere.
class KeyringThatLeaves : public ::testing::TestWithParam<bool>
{
};

TEST_P(KeyringThatLeaves, AKeyringThatLeavesWhileItAsksEndsTheWait)
{
    const bool watched = GetParam();
    DurvanTest::FakeSecretService keyring(u"locked"_s, DurvanTest::FakeSecretService::NEVER, 5.0);
    if (const QString why = keyring.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"secrets"_s);
    RecordingWait wait;
    SecretStore store(folder);
    if (watched)
        store.setPromptWait(&wait);

    QElapsedTimer waited;
    waited.start();
    const auto stored = store.store(u"web-token"_s, "token"_ba);
    ASSERT_FALSE(stored.ok());
    EXPECT_EQ(stored.error().code, static_cast<int>(Durvan::SecretError::WaitStopped));
    EXPECT_TRUE(keyring.said("LEAVING"));
    EXPECT_EQ(wait.begun, watched ? 1 : 0);
    EXPECT_EQ(wait.ended, wait.begun);
    EXPECT_FALSE(wait.stoppedByPatience) << "the wait ended without the user";
    EXPECT_LT(waited.elapsed(), 60000) << "far less than the two minutes a keyring that asks is given";
    EXPECT_EQ(secretFilesIn(folder), QStringList());
}

INSTANTIATE_TEST_SUITE_P(WatchedOrNot, KeyringThatLeaves, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "WithTheWaitShown" : "WithoutAWindow"; });
