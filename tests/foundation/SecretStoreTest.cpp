#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/SecretStore.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
class SecretStoreFiles : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    QString folder() const { return m_dir.filePath(u"secrets"_s); }
    SecretStore m_store{m_dir.filePath(u"secrets"_s), SecretStore::Backend::OwnerOnlyFiles};
};

int modeOf(const QString &path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

// Every byte of the folder, so a secret written in the clear anywhere would be found.
QByteArray everyByteUnder(const QString &root)
{
    QByteArray all;
    const QFileInfoList entries = QDir(root).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : entries)
    {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}
} // namespace

TEST_F(SecretStoreFiles, KeepsASecretOwnerOnlyAndGivesItBackByItsReference)
{
    const QByteArray key = "-----BEGIN PRIVATE KEY-----\nMIIE\n-----END PRIVATE KEY-----\n"_ba;
    const auto reference = m_store.store(u"seller-key-1"_s, key);
    ASSERT_TRUE(reference.ok()) << reference.error().message.toStdString();
    EXPECT_EQ(reference.value(), u"secret:seller-key-1"_s);
    EXPECT_TRUE(Durvan::IsSecretReference(reference.value()));

    const auto back = m_store.fetch(reference.value());
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value(), key);

    EXPECT_EQ(modeOf(folder()), 0700);
    const QFileInfoList files = QDir(folder()).entryInfoList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(modeOf(files.first().filePath()), 0600);
}

TEST_F(SecretStoreFiles, ANewValueReplacesTheOldAndRemoveForgetsIt)
{
    ASSERT_TRUE(m_store.store(u"sms.password"_s, "first"_ba).ok());
    const auto reference = m_store.store(u"sms.password"_s, "second"_ba);
    ASSERT_TRUE(reference.ok());
    EXPECT_EQ(m_store.fetch(reference.value()).value(), "second"_ba);
    EXPECT_FALSE(everyByteUnder(folder()).contains("first"));

    ASSERT_TRUE(m_store.remove(reference.value()).ok());
    const auto gone = m_store.fetch(reference.value());
    ASSERT_FALSE(gone.ok());
    EXPECT_EQ(gone.error().code, static_cast<int>(Durvan::SecretError::NotFound));
    EXPECT_TRUE(m_store.remove(reference.value()).ok()) << "removing what is not there is no failure";
}

TEST_F(SecretStoreFiles, NamesThatCouldLeaveTheFolderAreRefused)
{
    for (const QString &name : {u""_s, u"../x"_s, u"a/b"_s, u".hidden"_s, u"نام"_s, u"a b"_s, QString(101, u'a')})
    {
        SCOPED_TRACE(name.toStdString());
        const auto reference = m_store.store(name, "x"_ba);
        ASSERT_FALSE(reference.ok());
        EXPECT_EQ(reference.error().code, static_cast<int>(Durvan::SecretError::BadName));
    }
    EXPECT_FALSE(m_store.fetch(u"secret:../x"_s).ok());
    EXPECT_FALSE(m_store.fetch(u"seller-key-1"_s).ok()) << "a bare name is no reference";
    EXPECT_FALSE(QDir(m_dir.path()).exists(u"x"_s));
}

TEST_F(SecretStoreFiles, AFailedWriteKeepsTheOldValue)
{
    const auto reference = m_store.store(u"token"_s, "old"_ba);
    ASSERT_TRUE(reference.ok());
    // A folder the owner cannot write into stands for a full or read-only disk.
    ASSERT_TRUE(QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    if (QFileInfo(folder()).isWritable())
        GTEST_SKIP() << "running as a user that writes anywhere";
    const auto failed = m_store.store(u"token"_s, "new"_ba);
    QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(m_store.fetch(reference.value()).value(), "old"_ba);
}

// A Secret Service that cannot keep a secret (here: a session bus that does not answer) is
// found out by the first write at first use, not by a read; the secrets go to the owner-only
// files and the user is told once, per profile, where they are.
TEST(SecretStoreChoice, WithoutAServiceThatKeepsASecretTheFilesAreUsedAndTheUserToldOnce)
{
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray forced = qgetenv("DURVAN_SECRET_STORE");
    QTemporaryDir dir;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(dir.filePath(u"no-bus"_s)));
    qunsetenv("DURVAN_SECRET_STORE");
    QStringList told;
    for (int run = 0; run < 2; ++run)
    {
        SecretStore store(dir.filePath(u"secrets"_s));
        store.setFallbackNotice([&told](const QString &text) { told.append(text); });
        ASSERT_TRUE(store.store(u"token"_s, "kept"_ba).ok());
        EXPECT_EQ(store.backend(), SecretStore::Backend::OwnerOnlyFiles);
        EXPECT_EQ(store.fetch(u"secret:token"_s).valueOr({}), "kept"_ba);
    }
    if (bus.isEmpty())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    if (forced.isEmpty())
        qunsetenv("DURVAN_SECRET_STORE");
    else
        qputenv("DURVAN_SECRET_STORE", forced);
    EXPECT_EQ(told, QStringList{SecretStore::FallbackNoticeText(dir.filePath(u"secrets/"_s))});
    EXPECT_EQ(modeOf(dir.filePath(u"secrets"_s)), 0700);
}
