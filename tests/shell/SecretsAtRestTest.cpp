#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include "ProfileFields.h"
#include "ShellFakes.h"
#include "books/RemoteSmsGateway.h"
#include "foundation/QVIniFile.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingsKeys.h"
#include "shell/parties/SellerProfileStore.h"
#include "shell/parties/SellerProfiles.h"

using namespace Qt::Literals::StringLiterals;

// Run twice by ctest: as is, where no Secret Service answers and the secrets go to owner-only
// files, and inside a private session bus with an unlocked GNOME keyring
// (DURVAN_EXPECT_SECRET_SERVICE=1), where they must go to the Secret Service.
namespace
{
const QString PASSWORD = u"gateway-pass-8d41"_s;

QByteArray everySettingsFile()
{
    QByteArray all;
    QDirIterator files(Durvan::SettingsFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
    {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

QByteArray newRsaKey()
{
    QProcess openssl;
    openssl.start(u"openssl"_s, {u"genpkey"_s, u"-algorithm"_s, u"RSA"_s, u"-pkeyopt"_s, u"rsa_keygen_bits:1024"_s});
    openssl.waitForFinished();
    return openssl.readAllStandardOutput();
}

} // namespace

TEST(SecretsAtRest, KeyAndPasswordStayOutOfTheSettingsAndReadBackAfterARestart)
{
    FreshSettingsFolder();
    QDir(SecretStore::DefaultFileFolder()).removeRecursively();
    const bool secretService = qEnvironmentVariableIsSet("DURVAN_EXPECT_SECRET_SERVICE");
    const QByteArray pem = newRsaKey();
    ASSERT_FALSE(pem.isEmpty());
    // An older file kept the gateway's password in the clear.
    ASSERT_TRUE(WriteMainSetting(u"edtSMSParamPass.Text"_s, PASSWORD));
    {
        SecretStore store(SecretStore::DefaultFileFolder());
        ASSERT_EQ(store.backend() == SecretStore::Backend::SecretService, secretService)
            << store.backendName().toStdString();
        ShownProfile page;
        FakePrompts prompts;
        SellerProfilesHost host;
        host.secrets = &store;
        host.prompts = &prompts;
        SellerProfiles profiles(SellerProfileStore(Durvan::OptionsIniPath(), QString()), &page, host);
        profiles.SelectCom(2);
        ASSERT_TRUE(profiles.LoadKeyText(QString::fromLatin1(pem))) << prompts.messages.join(u'\n').toStdString();
        ASSERT_TRUE(profiles.Save());
        EXPECT_EQ(TStoredSmsGatewaySettings(Durvan::OptionsIniPath(), &store).RemoteSmsSettings().Password, PASSWORD);
    }

    const QByteArray settings = everySettingsFile();
    EXPECT_FALSE(settings.contains(PASSWORD.toLatin1()));
    for (const QByteArray &line : pem.split('\n'))
        EXPECT_FALSE(line.size() > 20 && settings.contains(line)) << "a line of the key is in the settings";

    const QDir files(SecretStore::DefaultFileFolder());
    const QStringList kept = files.entryList(QDir::Files | QDir::Hidden);
    if (secretService)
    {
        EXPECT_TRUE(kept.isEmpty()) << kept.join(u", "_s).toStdString();
    }
    else
    {
        EXPECT_EQ(kept.size(), 2) << kept.join(u", "_s).toStdString();
        // 0700 for the folder, 0600 for each file: nobody but the owner reads or enters.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        EXPECT_EQ(QFile::permissions(files.absolutePath()) & (others | owner), owner);
        for (const QString &name : kept)
            EXPECT_EQ(QFile::permissions(files.filePath(name)) & (others | owner),
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                << name.toStdString();
    }

    // A new run finds both through the references the settings keep.
    SecretStore again(SecretStore::DefaultFileFolder());
    const Durvan::Result<QByteArray> key = again.fetch(SavedKeyReference(2));
    ASSERT_TRUE(key.ok());
    EXPECT_TRUE(key.value().startsWith("-----BEGIN"));
    EXPECT_EQ(TStoredSmsGatewaySettings(Durvan::OptionsIniPath(), &again).RemoteSmsSettings().Password, PASSWORD);
    if (secretService)
    {
        // Tidy the keyring of the session.
        (void)again.remove(SavedKeyReference(2));
    }
}
