#include <gtest/gtest.h>

#include <optional>

#include <QProcess>
#include <QTimer>

#include "BackupTestSupport.h"
#include "FakeSecretService.h"
#include "backup/BackupSecrets.h"
#include "backup/BackupTexts.h"

using namespace Qt::Literals::StringLiterals;
using namespace BackupTestSupport;
namespace T = Durvan::BackupTexts;

namespace
{
// Counts the waits shown; with stopEach, the user presses انصراف on each as soon as it shows.
class CountingWait final : public ISecretPromptWait
{
public:
    void begin(std::function<void()> stop) override
    {
        ++begun;
        if (stopEach)
            QTimer::singleShot(0, [stop] { stop(); });
    }
    void end() override { ++ended; }
    bool stopEach = false;
    int begun = 0;
    int ended = 0;
};

// A pack of a profile whose settings refer to a seller's key and the gateway's password, with
// both sealed in it.
QString packWithSecrets(const QTemporaryDir &out)
{
    Profile source;
    writeFile(source.paths.appDataFolder + u"Options.ini"_s,
              "[Com1]\nmmoComTaxSendPKey.Lines_Count=1\nmmoComTaxSendPKey.Lines[0]=secret:tax-key-5e6f\n"
              "[Settings]\nedtSMSParamPass.Text=secret:sms-gateway-password\n");
    EXPECT_TRUE(source.secrets.store(u"tax-key-5e6f"_s, "-----BEGIN PRIVATE KEY-----\nMIIB\n").ok());
    EXPECT_TRUE(source.secrets.store(u"sms-gateway-password"_s, "gateway-pass").ok());
    const QString pack = out.filePath(u"with-secrets.qvdb"_s);
    QString log;
    EXPECT_TRUE(Durvan::CreateBackup(pack, log, source.context())) << qPrintable(log);
    return pack;
}

// What a restore of packWithSecrets says and leaves when the store was given neither secret: both
// named to enter again, and the settings put in without a reference to either, since what the
// store holds under their names is the old profile's.
void expectBothLeftOut(const QString &said, const QString &options)
{
    const QString toEnter = said.section(T::SecretsToEnterAgain, 1).section(u'\n', 0, 0);
    for (const QString &name : {u"tax-key-5e6f"_s, u"sms-gateway-password"_s})
        EXPECT_TRUE(toEnter.contains(Durvan::BackupSecrets::Describe(name))) << qPrintable(said);
    const QByteArray restored = readFile(options);
    EXPECT_TRUE(restored.contains("mmoComTaxSendPKey.Lines_Count=1")) << "the files went in";
    EXPECT_FALSE(restored.contains("secret:")) << restored.constData();
}
} // namespace

// A restore of a pack with secrets into a profile whose desktop keyring is locked: the keyring
// asks the user to unlock it, and the user answers after more than five seconds. That used to
// give the keyring up, free the job still waiting for it and crash when the answer came; now the
// restore waits, and the secrets end up in the keyring.
TEST(RestorePromptingKeyring, ARestoreWaitsForTheUserToUnlockTheKeyringAndPutsTheSecretsThere)
{
    DurvanTest::FakeSecretService keyring(u"locked"_s, 7.0);
    if (const QString why = keyring.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir out;
    const QString pack = packWithSecrets(out);
    QString log;

    QTemporaryDir target;
    const QString secretFolder = target.filePath(u"secrets"_s);
    CountingWait wait;
    SecretStore keyringStore(secretFolder);
    keyringStore.setPromptWait(&wait);
    Durvan::BackupContext context;
    context.paths = pathsUnder(target.filePath(u"profile"_s));
    context.passphrase = PASSPHRASE;
    context.secretStore = &keyringStore;
    ASSERT_TRUE(Durvan::RestoreBackup(pack, log, {}, context)) << qPrintable(log);
    EXPECT_TRUE(log.contains(T::SecretsRestored)) << qPrintable(log);
    EXPECT_TRUE(keyring.said("PROMPT unlock"));
    EXPECT_EQ(wait.begun, 1);
    EXPECT_EQ(keyringStore.backend(), SecretStore::Backend::SecretService);
    EXPECT_EQ(keyringStore.fetch(u"secret:tax-key-5e6f"_s).valueOr({}), "-----BEGIN PRIVATE KEY-----\nMIIB\n"_ba);
    EXPECT_EQ(keyringStore.fetch(u"secret:sms-gateway-password"_s).valueOr({}), "gateway-pass"_ba);
    EXPECT_EQ(QDir(secretFolder).entryList({u"*.secret"_s}, QDir::Files), QStringList())
        << "no secret in a file while a keyring exists";
    keyring.waitFor("never said", 500);
}

// The user stops waiting for a keyring that asks and would never get an answer, or the keyring
// leaves while it asks. The wait's window says that only the work with the password is then left
// out; yet the whole restore used to be undone, and the window then said that the program closes
// "to complete the restore". Now the files go in and the log names the keys to enter again, with
// the wait's own words: one wait, nothing asked after it, and nothing left for the next start
// to undo. The restored settings refer to none of the keys left out: what the keyring holds under
// those names is the old profile's, and used to answer for them.
struct EndedWait
{
    bool userStops;
    std::optional<double> keyringLeavesAfter;
};

class RestoreKeyringWaitEnded : public ::testing::TestWithParam<EndedWait>
{
};

TEST_P(RestoreKeyringWaitEnded, OnlyTheKeysAreLeftOutAndNamed)
{
    const EndedWait &c = GetParam();
    DurvanTest::FakeSecretService keyring(u"locked"_s, DurvanTest::FakeSecretService::NEVER, c.keyringLeavesAfter);
    if (const QString why = keyring.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir out;
    const QString pack = packWithSecrets(out);
    QTemporaryDir target;
    CountingWait wait;
    wait.stopEach = c.userStops;
    SecretStore keyringStore(target.filePath(u"secrets"_s));
    keyringStore.setPromptWait(&wait);
    Durvan::BackupContext context;
    context.paths = pathsUnder(target.filePath(u"profile"_s));
    context.passphrase = PASSPHRASE;
    context.secretStore = &keyringStore;
    const QString options = context.paths.appDataFolder + u"Options.ini"_s;
    writeFile(options, "[Settings]\nold=1\n");

    QString log;
    EXPECT_TRUE(Durvan::RestoreBackup(pack, log, {}, context)) << qPrintable(log);
    EXPECT_TRUE(log.endsWith(T::RestoreDone)) << qPrintable(log);
    EXPECT_FALSE(log.contains(T::SecretsRestored)) << qPrintable(log);
    EXPECT_FALSE(log.contains(T::RestoreUndone)) << qPrintable(log);
    EXPECT_TRUE(log.contains(u"کار با رمز انجام نشد"_s)) << qPrintable(log);
    expectBothLeftOut(log, options);
    const QByteArray restored = readFile(options);
    EXPECT_EQ(wait.begun, 1) << "one wait, nothing asked after it";
    EXPECT_EQ(wait.ended, 1);
    EXPECT_FALSE(QFileInfo::exists(Durvan::RestoreJournalPath(context.paths)));
    EXPECT_EQ(QDir(target.filePath(u"secrets"_s)).entryList({u"*.secret"_s}, QDir::Files), QStringList())
        << "no secret fell back to a file";

    EXPECT_EQ(Durvan::FinishInterruptedRestore(context.paths, &keyringStore), QStringList());
    EXPECT_EQ(readFile(options), restored);
    keyring.waitFor("never said", 500);
    // At most: a keyring that asked and was ended before stays known to the keyring library of
    // this process, whose later calls may then never reach the next one (ctest runs each case in
    // a process of its own; run together, the keyring that leaves comes first, as after a stopped
    // one the next is never heard).
    EXPECT_LE(keyring.lines().count("PROMPT unlock"), 1);
}

INSTANTIATE_TEST_SUITE_P(StoppedOrLeft, RestoreKeyringWaitEnded,
                         ::testing::Values(EndedWait{false, 2.0}, EndedWait{true, std::nullopt}),
                         [](const auto &info) { return info.param.userStops ? "TheUserStops" : "TheKeyringLeaves"; });

// The same through durvan-tool's "backup restore", into a home whose own settings refer to the
// gateway's password: the keyring asks to be unlocked and leaves unanswered. The restored settings
// used to refer to "sms-gateway-password" and the seller's key, which the keyring still held for
// the old profile, while the summary said they must be entered again.
TEST(RestorePromptingKeyring, TheToolsRestoreLeavesNoOldSecretAnsweringTheRestoredSettings)
{
    QTemporaryDir out;
    const QString pack = packWithSecrets(out);
    DurvanTest::FakeSecretService keyring(u"locked"_s, DurvanTest::FakeSecretService::NEVER, 2.0);
    if (const QString why = keyring.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir home;
    const QString options = home.filePath(u".local/share/Quarvelton/Durvan/Options.ini"_s);
    writeFile(options, "[Settings]\nedtSMSParamPass.Text=secret:sms-gateway-password\nold=1\n");

    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"DURVAN_SECRET_STORE"_s);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(DURVAN_TOOL_PATH),
               {u"backup"_s, u"restore"_s, pack, home.path(), u"--passphrase"_s, PASSPHRASE});
    ASSERT_TRUE(tool.waitForFinished(60000));
    const QString said = QString::fromUtf8(tool.readAllStandardError());
    EXPECT_EQ(tool.exitCode(), 0) << qPrintable(said);
    EXPECT_TRUE(keyring.said("PROMPT unlock"));
    expectBothLeftOut(said, options);
}
