#include <gtest/gtest.h>

#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "BackupTestSupport.h"
#include "backup/BackupJob.h"
#include "foundation/SecretStore.h"

using namespace Qt::Literals::StringLiterals;
using namespace BackupTestSupport;

// Backup and restore against the desktop's real Secret Service: a private session bus with a
// GNOME keyring, unlocked, started by the test itself. The keyring
// answers through the events of the thread that asks, so this is where a backup that read the
// secrets on its worker thread crashed.
namespace
{
const QByteArray KEY = "-----BEGIN PRIVATE KEY-----\nMIIBVQIBADANBgkqhkiG9w0BAQEFAASC\n-----END PRIVATE KEY-----\n";

class PrivateSecretService
{
public:
    ~PrivateSecretService()
    {
        for (QProcess *process : {&m_keyring, &m_bus})
        {
            process->terminate();
            if (!process->waitForFinished(3000))
                process->kill();
            process->waitForFinished(3000);
        }
    }

    // Empty when the service answers; else why it did not.
    QString start()
    {
        // A runtime folder of its own, so no keyring another program runs is found and used.
        if (!m_runtime.isValid())
            return u"no runtime folder"_s;
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_RUNTIME_DIR"_s, m_runtime.path());
        m_bus.setProcessEnvironment(environment);
        m_bus.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        if (!m_bus.waitForStarted(5000))
            return u"dbus-daemon did not start: "_s + m_bus.errorString();
        QByteArray address;
        while (!address.contains('\n') && m_bus.waitForReadyRead(5000))
            address += m_bus.readAllStandardOutput();
        address = address.trimmed();
        if (address.isEmpty())
            return u"dbus-daemon gave no address"_s;
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, QString::fromLocal8Bit(address));
        m_keyring.setProcessEnvironment(environment);
        m_keyring.start(u"gnome-keyring-daemon"_s, {u"--foreground"_s, u"--unlock"_s, u"--components=secrets"_s});
        if (!m_keyring.waitForStarted(5000))
            return u"gnome-keyring-daemon did not start: "_s + m_keyring.errorString();
        // The login keyring is made with this password and left unlocked.
        m_keyring.write("durvan");
        m_keyring.waitForBytesWritten(5000);
        m_keyring.closeWriteChannel();
        for (int tries = 0; tries < 100; ++tries)
        {
            QProcess ask;
            ask.setProcessEnvironment(environment);
            ask.start(u"dbus-send"_s,
                      {u"--session"_s, u"--print-reply"_s, u"--dest=org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                       u"org.freedesktop.DBus.NameHasOwner"_s, u"string:org.freedesktop.secrets"_s});
            if (ask.waitForFinished(5000) && ask.readAllStandardOutput().contains("boolean true"))
                return {};
            if (m_keyring.state() != QProcess::Running)
                return u"gnome-keyring-daemon ended: "_s + QString::fromLocal8Bit(m_keyring.readAllStandardError());
            QThread::msleep(100);
        }
        return u"the keyring never took its name on the bus: "_s
               + QString::fromLocal8Bit(m_keyring.readAllStandardError() + m_keyring.readAllStandardOutput());
    }

private:
    QTemporaryDir m_runtime;
    QProcess m_bus;
    QProcess m_keyring;
};

bool waitFor(BackupJob &job, QString &log)
{
    QEventLoop loop;
    bool ok = false;
    QObject::connect(&job, &BackupJob::finished, &loop, [&](bool done, const QString &text) {
        ok = done;
        log = text;
        loop.quit();
    });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    return ok;
}
} // namespace

TEST(BackupKeyring, AProfileWhoseKeyIsInTheKeyringBacksUpOnItsWorkerAndComesBack)
{
    PrivateSecretService service;
    if (const QString why = service.start(); !why.isEmpty())
        GTEST_SKIP() << "no Secret Service could be started for this test: " << why.toStdString();
    qunsetenv("DURVAN_SECRET_STORE");
    QTemporaryDir dir;
    SecretStore store(dir.filePath(u"secrets"_s));
    ASSERT_EQ(store.backend(), SecretStore::Backend::SecretService) << store.backendName().toStdString();
    // The backend was chosen by a secret written, read back and deleted: nothing of it is left.
    EXPECT_EQ(store.fetch(u"secret:durvan-store-probe"_s).error().code, int(Durvan::SecretError::NotFound));

    const Durvan::BackupPaths source = pathsUnder(dir.filePath(u"source"_s));
    writeFile(source.appDataFolder + u"Options.ini"_s,
              "[Com1]\nmmoComTaxSendPKey.Lines_Count=1\nmmoComTaxSendPKey.Lines[0]=secret:tax-key-77aa\n");
    ASSERT_TRUE(store.store(u"tax-key-77aa"_s, KEY).ok());
    ASSERT_FALSE(QFileInfo::exists(dir.filePath(u"secrets/tax-key-77aa.secret"_s)));

    BackupJob job;
    Durvan::BackupContext context;
    context.paths = source;
    context.passphrase = PASSPHRASE;
    const auto collected = Durvan::CollectProfileSecrets(source, store);
    ASSERT_TRUE(collected.ok()) << collected.error().message.toStdString();
    context.secrets = collected.value();
    const QString pack = dir.filePath(u"keyring.qvdb"_s);
    QString log;
    ASSERT_TRUE(job.startBackup(pack, context));
    ASSERT_TRUE(waitFor(job, log)) << qPrintable(log);

    ASSERT_TRUE(store.remove(u"secret:tax-key-77aa"_s).ok());
    Durvan::BackupContext restore;
    restore.paths = pathsUnder(dir.filePath(u"target"_s));
    restore.passphrase = PASSPHRASE;
    restore.secretStore = &store;
    ASSERT_TRUE(job.startRestore(pack, {}, restore));
    ASSERT_TRUE(waitFor(job, log)) << qPrintable(log);
    EXPECT_EQ(store.fetch(u"secret:tax-key-77aa"_s).valueOr({}), KEY);
    EXPECT_EQ(readFile(restore.paths.appDataFolder + u"Options.ini"_s),
              readFile(source.appDataFolder + u"Options.ini"_s));
    (void)store.remove(u"secret:tax-key-77aa"_s);
}
