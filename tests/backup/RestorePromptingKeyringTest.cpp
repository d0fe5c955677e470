#include <gtest/gtest.h>

#include <QTimer>

#include "BackupTestSupport.h"
#include "FakeSecretService.h"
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

// The user stops waiting for a keyring that asks and would never get an answer: one press of
// انصراف used to stop one call only, and the restore's undoing asked the keyring again, to be
// stopped a second time. Now the one press stops the whole restore: its files go back, nothing
// else is asked, and the next start (which needs no keyring, as no secret was written) says that
// the restore was undone.
TEST(RestorePromptingKeyring, OneStopOfTheKeyringWaitStopsTheWholeRestore)
{
    DurvanTest::FakeSecretService keyring(u"locked"_s, DurvanTest::FakeSecretService::NEVER);
    if (const QString why = keyring.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir out;
    const QString pack = packWithSecrets(out);
    QTemporaryDir target;
    CountingWait wait;
    wait.stopEach = true;
    SecretStore keyringStore(target.filePath(u"secrets"_s));
    keyringStore.setPromptWait(&wait);
    Durvan::BackupContext context;
    context.paths = pathsUnder(target.filePath(u"profile"_s));
    context.passphrase = PASSPHRASE;
    context.secretStore = &keyringStore;
    const QString options = context.paths.appDataFolder + u"Options.ini"_s;
    writeFile(options, "[Settings]\nold=1\n");

    QString log;
    EXPECT_FALSE(Durvan::RestoreBackup(pack, log, {}, context));
    EXPECT_TRUE(log.contains(T::SecretsNotRestored)) << qPrintable(log);
    EXPECT_EQ(wait.begun, 1) << "one press of انصراف stopped the whole restore";
    EXPECT_EQ(wait.ended, 1);
    EXPECT_EQ(readFile(options), QByteArray("[Settings]\nold=1\n"));
    EXPECT_TRUE(QFileInfo::exists(Durvan::RestoreJournalPath(context.paths)));

    EXPECT_EQ(Durvan::FinishInterruptedRestore(context.paths, &keyringStore), QStringList{T::InterruptedRestoreUndone});
    EXPECT_EQ(wait.begun, 1) << "the next start asked no keyring";
    EXPECT_EQ(readFile(options), QByteArray("[Settings]\nold=1\n"));
    EXPECT_EQ(keyring.lines().count("PROMPT unlock"), 1);
}
