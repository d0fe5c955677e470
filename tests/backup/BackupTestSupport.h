#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "backup/UnitBackup.h"
#include "foundation/QVFilePack.h"
#include "foundation/SecretStore.h"

// Profiles in temporary folders for the backup and restore tests.
namespace BackupTestSupport
{
using namespace Qt::Literals::StringLiterals;

inline const QString PASSPHRASE = u"correct horse battery"_s;

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(bytes);
}

// A SQLite database with one table of `rows` rows.
inline void makeDatabase(const QString &path, int rows)
{
    const QString name = u"make-"_s + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(u"CREATE TABLE cust (id INTEGER PRIMARY KEY, CustName TEXT)"_s));
        db.transaction();
        for (int i = 0; i < rows; ++i)
        {
            q.prepare(u"INSERT INTO cust (CustName) VALUES (?)"_s);
            q.addBindValue(u"مشتری %1"_s.arg(i));
            q.exec();
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(name);
}

inline int countRows(const QString &path)
{
    const QString name = u"count-"_s + path;
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(path);
        if (db.open())
        {
            QSqlQuery q(db);
            if (q.exec(u"SELECT count(*) FROM cust"_s) && q.next())
                count = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return count;
}

// Every file under a folder with its bytes.
inline QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readFile(path));
    }
    return files;
}

// A profile's files under one folder.
inline Durvan::BackupPaths pathsUnder(const QString &folder)
{
    const QString root = folder + u'/';
    return {root + u"data/"_s,          root + u"data/Settings/"_s, root + u"data/Templates/"_s,
            root + u"data/Data.qkdf"_s, root + u"data/qdata.db3"_s, root + u"data/qtax.db3"_s};
}

// One user's profile in a folder of its own, with the secret store beside it.
struct Profile
{
    Profile()
    {
        paths = pathsUnder(dir.path());
        QDir().mkpath(paths.appDataFolder);
    }

    // With the passphrase, the secrets the settings refer to go into a backup and come back
    // from a restore; the store is read here, on the test's own thread, as the wizard does.
    Durvan::BackupContext context(const QString &passphrase = PASSPHRASE)
    {
        Durvan::BackupContext c;
        c.paths = paths;
        c.passphrase = passphrase;
        c.secrets = Durvan::CollectProfileSecrets(paths, secrets).valueOr({});
        c.secretStore = &secrets;
        return c;
    }

    // Every file a backup can take; the sheet and template names include ones too long for an
    // entry's own name.
    void fill()
    {
        writeFile(paths.appDataFolder + u"Options.ini"_s,
                  "\xEF\xBB\xBF[Com1]\nmmoComTaxSendPKey.Lines=secret:seller-1-key\nedtCom1.Text=فروشگاه\n");
        writeFile(paths.appDataFolder + u"Service.SMS.ini"_s, "[Service]\n.SToken=secret:web-token\n");
        ASSERT_TRUE(secrets.store(u"seller-1-key"_s, "-----BEGIN PRIVATE KEY-----").ok());
        ASSERT_TRUE(secrets.store(u"web-token"_s, "t0k3n").ok());
        ASSERT_TRUE(secrets.store(u"unrelated"_s, "not in any setting").ok());
        writeFile(paths.warehouseFile, "warehouse bytes");
        makeDatabase(paths.customerDb, 3);
        makeDatabase(paths.taxDb, 1);
        writeFile(paths.settingsFolder + u"QVSALES0001.ini"_s, "[FormMain]\nactMute.Checked=True\n");
        writeFile(paths.settingsFolder + u"QVDX07DDB16130D39033E.ini"_s, "[FormMain]\n");
        writeFile(paths.templatesFolder + u"Templates.ini"_s, "[QVSALES0001]\nFiles=QVDT1A2B\n");
        writeFile(paths.templatesFolder + u"QVDT1A2B.qvdt"_s, "template one");
        writeFile(paths.templatesFolder + u"QVDT0123456789ABCDEF012.qvdt"_s, "template two");
    }

    QTemporaryDir dir;
    Durvan::BackupPaths paths;
    SecretStore secrets{dir.filePath(u"secrets"_s), SecretStore::Backend::OwnerOnlyFiles};
};

inline bool ownerOnly(const QString &path)
{
    const QFile::Permissions permissions = QFile::permissions(path);
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    return (permissions & others) == 0 && permissions.testFlags(QFile::ReadOwner | QFile::WriteOwner);
}

inline QStringList entryNames(const QString &packFile)
{
    TQVFilePack pack;
    EXPECT_TRUE(pack.LoadFromFile(packFile).ok());
    EXPECT_EQ(pack.Header(), BACKUP_PACK_HEADER);
    QStringList names;
    for (const TQVFileItem &item : pack.FileItems)
        names.append(item.Name);
    return names;
}

inline QString lines(const QStringList &texts)
{
    QString log;
    for (const QString &text : texts)
        log += u'\n' + text;
    return log;
}

} // namespace BackupTestSupport
