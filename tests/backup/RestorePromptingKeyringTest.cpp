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
class CountingWait final : public ISecretPromptWait
{
public:
    void begin(std::function<void()>) override { ++begun; }
    void end() override { ++ended; }
    int begun = 0;
    int ended = 0;
};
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
    Profile source;
    writeFile(source.paths.appDataFolder + u"Options.ini"_s,
              "[Com1]\nmmoComTaxSendPKey.Lines_Count=1\nmmoComTaxSendPKey.Lines[0]=secret:tax-key-5e6f\n"
              "[Settings]\nedtSMSParamPass.Text=secret:sms-gateway-password\n");
    ASSERT_TRUE(source.secrets.store(u"tax-key-5e6f"_s, "-----BEGIN PRIVATE KEY-----\nMIIB\n").ok());
    ASSERT_TRUE(source.secrets.store(u"sms-gateway-password"_s, "gateway-pass").ok());
    QTemporaryDir out;
    const QString pack = out.filePath(u"with-secrets.qvdb"_s);
    QString log;
    ASSERT_TRUE(Durvan::CreateBackup(pack, log, source.context())) << qPrintable(log);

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
