#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "BackupTestSupport.h"
#include "backup/BackupSecrets.h"
#include "backup/BackupTexts.h"
#include "backup/FileReplacement.h"
#include "backup/SqliteFile.h"
#include "backup/UnitBackup.h"
#include "foundation/QVFilePack.h"
#include "foundation/SecretStore.h"
#include "sheet/SheetTexts.h"
#include "shell/exchange/ExchangeTexts.h"

using namespace Qt::Literals::StringLiterals;
namespace T = Durvan::BackupTexts;

namespace
{
using namespace BackupTestSupport;

class Backup : public ::testing::Test
{
protected:
    // A full profile backed up into `pack`.
    void SetUp() override
    {
        source.fill();
        QString log;
        ASSERT_TRUE(Durvan::CreateBackup(pack, log, source.context())) << qPrintable(log);
    }

    // The full profile's pack with that tax queue in it, as a pack an older build made; empty when
    // it could not be written.
    QString withTaxQueue(const QByteArray &image) const
    {
        TQVFilePack older;
        const QString olderPack = out.filePath(u"older.qvdb"_s);
        if (!older.LoadFromFile(pack).ok())
            return {};
        older.FileItems[older.GetFileIndex(u"qtax.db3"_s)].Stream = image;
        return older.SaveToFile(olderPack).ok() ? olderPack : QString();
    }

    Profile source;
    QTemporaryDir out;
    QString pack = out.filePath(u"all.qvdb"_s);
};
} // namespace

TEST_F(Backup, TakesEveryFileOfAFullProfileAndLittleOfAMinimalOne)
{
    EXPECT_EQ(entryNames(pack), (QStringList{u"Options.ini"_s, u"Service.SMS.ini"_s, u"Data.qkdf"_s, u"qdata.db3"_s,
                                             u"qtax.db3"_s, u"~1.s"_s, u"QVSALES0001.s"_s, u"Templates.ini"_s,
                                             u"~1.t"_s, u"1A2B.t"_s, u"Manifest.lst"_s, u"Secrets.sealed"_s}));
    EXPECT_TRUE(ownerOnly(pack));

    Profile minimal;
    writeFile(minimal.paths.appDataFolder + u"Options.ini"_s, "[Settings]\n");
    writeFile(minimal.paths.appDataFolder + u"Service.SMS.ini"_s, "");
    // Template files without their list are not taken.
    writeFile(minimal.paths.templatesFolder + u"QVDT1A2B.qvdt"_s, "orphan");
    const QString small = out.filePath(u"small.qvdb"_s);
    writeFile(small, "an older pack anyone could read");
    QFile::setPermissions(small, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QString log;
    ASSERT_TRUE(Durvan::CreateBackup(small, log, minimal.context()));
    EXPECT_EQ(log, lines({T::BackupDone}));
    EXPECT_EQ(entryNames(small), (QStringList{u"Options.ini"_s, u"Service.SMS.ini"_s}));
    EXPECT_TRUE(ownerOnly(small));
}

TEST_F(Backup, AFileTheProfileHasNotMadeIsLeftOutAndOneThatCannotBeReadFails)
{
    // A fresh profile: the SMS window never opened, so there is no "Service.SMS.ini".
    Profile fresh;
    writeFile(fresh.paths.appDataFolder + u"Options.ini"_s, "[Settings]\n");
    const QString target = out.filePath(u"fresh.qvdb"_s);
    QString log;
    ASSERT_TRUE(Durvan::CreateBackup(target, log, fresh.context())) << qPrintable(log);
    EXPECT_EQ(log, lines({T::BackupDone}));
    EXPECT_EQ(entryNames(target), QStringList{u"Options.ini"_s});
    // Restored over a profile that has none, it stays absent, and that is no failure.
    Profile other;
    ASSERT_TRUE(Durvan::RestoreBackup(target, log, {}, other.context())) << qPrintable(log);
    EXPECT_TRUE(log.contains(T::SmsNotInProfile));
    EXPECT_EQ(snapshot(other.dir.path()).keys(), QStringList{u"data/Options.ini"_s});

    // There but unreadable (a folder where the file should be): the backup fails, no pack.
    Profile broken;
    writeFile(broken.paths.appDataFolder + u"Options.ini"_s, "[Settings]\n");
    QDir().mkpath(broken.paths.appDataFolder + u"Service.SMS.ini"_s);
    const QString none = out.filePath(u"none.qvdb"_s);
    EXPECT_FALSE(Durvan::CreateBackup(none, log, broken.context()));
    EXPECT_EQ(log, lines({T::NoAccess + u"Service.SMS.ini : "_s + T::NotAFile, T::BackupFailed}));
    EXPECT_FALSE(QFileInfo::exists(none));

    // A setting that refers to a secret the store does not hold fails a backup that was asked
    // to carry the secrets: the pack would lose the seller's key on the way back.
    QDir(broken.paths.appDataFolder + u"Service.SMS.ini"_s).removeRecursively();
    writeFile(broken.paths.appDataFolder + u"Service.SMS.ini"_s, "[S]\nPass=secret:sms-gateway-password\n");
    EXPECT_FALSE(Durvan::CreateBackup(none, log, broken.context()));
    EXPECT_EQ(log, lines({T::SecretsNoAccess + Durvan::BackupSecrets::Describe(u"sms-gateway-password"_s),
                          T::BackupFailed}));
    EXPECT_FALSE(QFileInfo::exists(none));
}

// A profile that never made its SMS settings, warehouse, databases or templates gives a pack
// without them. Its restore said of each "... در این بسته وجود ندارد" (missing from this pack) and
// then that it succeeded; it says each was not there when the backup was taken.
TEST_F(Backup, FilesTheProfileNeverMadeAreSaidNotToHaveBeenThere)
{
    Profile fresh;
    writeFile(fresh.paths.appDataFolder + u"Options.ini"_s, "[Settings]\n");
    const QString target = out.filePath(u"fresh.qvdb"_s);
    QString log;
    ASSERT_TRUE(Durvan::CreateBackup(target, log, fresh.context())) << qPrintable(log);
    Profile other;
    ASSERT_TRUE(Durvan::RestoreBackup(target, log, {}, other.context())) << qPrintable(log);
    EXPECT_EQ(log,
              lines({u"تنظیمات برگردانده شد"_s, u"فایل تنظیمات سرویس پیامک هنگام پشتیبان گیری وجود نداشت"_s,
                     u"فایل انبار هنگام پشتیبان گیری وجود نداشت"_s, u"فایل دیتابیس هنگام پشتیبان گیری وجود نداشت"_s,
                     u"فایل دیتابیس سامانه مودیان هنگام پشتیبان گیری وجود نداشت"_s,
                     u"فایل الگو هنگام پشتیبان گیری وجود نداشت"_s,
                     u"عملیات بازگرداندن فایل پشتیبان با موفقیت انجام شد"_s}));
    EXPECT_FALSE(log.contains(u"در این بسته وجود ندارد"_s));
}

TEST_F(Backup, EachRestoreGroupWritesItsFilesAndLogsItsLines)
{
    struct Case
    {
        const char *what;
        Durvan::RestoreChoice choice;
        QStringList log;
        QStringList present;
        QStringList absent;
    };
    const QList<Case> cases = {
        {"sheet settings",
         {false, false, false, true},
         {T::RestoreDone},
         {u"data/Settings/QVSALES0001.ini"_s, u"data/Settings/QVDX07DDB16130D39033E.ini"_s},
         {u"data/Options.ini"_s, u"data/qdata.db3"_s}},
        {"settings",
         {true, false, false, false},
         {T::SettingsRestored, T::SmsRestored,
          T::SecretsRestored + u" : "_s + Durvan::BackupSecrets::DescribeAll({u"seller-1-key"_s, u"web-token"_s}),
          T::RestoreDone},
         {u"data/Options.ini"_s, u"data/Service.SMS.ini"_s},
         {u"data/Settings/QVSALES0001.ini"_s}},
        {"warehouse and customers",
         {false, true, false, false},
         {T::WarehouseRestored, T::CustomersRestored, T::TaxRestored, T::RestoreDone},
         {u"data/Data.qkdf"_s, u"data/qdata.db3"_s, u"data/qtax.db3"_s},
         {u"data/Options.ini"_s}},
        {"templates",
         {false, false, true, false},
         {T::TemplatesRestoring, T::TemplatesDone, T::RestoreDone},
         {u"data/Templates/Templates.ini"_s, u"data/Templates/QVDT1A2B.qvdt"_s,
          u"data/Templates/QVDT0123456789ABCDEF012.qvdt"_s},
         {u"data/Options.ini"_s}},
    };
    for (const Case &c : cases)
    {
        Profile target;
        QString log;
        EXPECT_TRUE(Durvan::RestoreBackup(pack, log, c.choice, target.context())) << c.what;
        EXPECT_EQ(log, lines(c.log)) << c.what;
        const QMap<QString, QByteArray> files = snapshot(target.dir.path());
        for (const QString &file : c.present)
        {
            // A database travels as a fresh copy of its contents, not byte for byte.
            if (file.endsWith(u".db3"_s))
                EXPECT_EQ(countRows(target.dir.filePath(file)), countRows(source.dir.filePath(file))) << c.what;
            else
                EXPECT_EQ(files.value(file), readFile(source.dir.filePath(file))) << c.what << ' ' << qPrintable(file);
        }
        for (const QString &file : c.absent)
            EXPECT_FALSE(files.contains(file)) << c.what << ' ' << qPrintable(file);
    }

    // The settings brought back their secrets, and only those they refer to.
    Profile target;
    QString log;
    ASSERT_TRUE(Durvan::RestoreBackup(pack, log, {}, target.context()));
    EXPECT_EQ(target.secrets.fetch(u"secret:seller-1-key"_s).valueOr({}), QByteArray("-----BEGIN PRIVATE KEY-----"));
    EXPECT_EQ(target.secrets.fetch(u"secret:web-token"_s).valueOr({}), QByteArray("t0k3n"));
    EXPECT_FALSE(target.secrets.fetch(u"secret:unrelated"_s).ok());
    EXPECT_EQ(countRows(target.paths.customerDb), 3);
}

TEST_F(Backup, MissingEntriesAreLoggedAndOnlyTheRequiredOnesFail)
{
    // A pack of a profile that never had a warehouse, a tax database or templates.
    Profile small;
    writeFile(small.paths.appDataFolder + u"Options.ini"_s, "[Settings]\n");
    writeFile(small.paths.appDataFolder + u"Service.SMS.ini"_s, "");
    makeDatabase(small.paths.customerDb, 1);
    const QString smallPack = out.filePath(u"small.qvdb"_s);
    QString log;
    ASSERT_TRUE(Durvan::CreateBackup(smallPack, log, small.context()));
    Profile target;
    EXPECT_TRUE(Durvan::RestoreBackup(smallPack, log, {}, target.context()));
    EXPECT_EQ(log, lines({T::SettingsRestored, T::SmsRestored, T::WarehouseNotInProfile, T::CustomersRestored,
                          T::TaxNotInProfile, T::TemplatesNotInProfile, T::RestoreDone}));

    // Without "Service.SMS.ini" the rest goes back, the templates with their list.
    TQVFilePack full;
    ASSERT_TRUE(full.LoadFromFile(pack).ok());
    full.FileItems.removeAt(full.GetFileIndex(u"Service.SMS.ini"_s));
    const QString partial = out.filePath(u"partial.qvdb"_s);
    ASSERT_TRUE(full.SaveToFile(partial).ok());
    Profile other;
    EXPECT_TRUE(Durvan::RestoreBackup(partial, log, {}, other.context()));
    EXPECT_EQ(log, lines({T::SettingsRestored, T::SmsNotInProfile, T::WarehouseRestored, T::CustomersRestored,
                          T::TaxRestored, T::TemplatesRestoring, T::TemplatesDone,
                          T::SecretsRestored + u" : "_s + Durvan::BackupSecrets::DescribeAll({u"seller-1-key"_s}),
                          T::RestoreDone}));
    EXPECT_FALSE(QFileInfo::exists(other.paths.appDataFolder + u"Service.SMS.ini"_s));
    EXPECT_EQ(readFile(other.paths.templatesFolder + u"QVDT1A2B.qvdt"_s), QByteArray("template one"));
    EXPECT_EQ(readFile(other.paths.settingsFolder + u"QVSALES0001.ini"_s),
              readFile(source.paths.settingsFolder + u"QVSALES0001.ini"_s));

    // Anything but a backup pack is refused before a file is touched.
    TQVFilePack sheet;
    sheet.setHeader(SHEET_PACK_HEADER);
    sheet.AddFile(u"Options.ini"_s, QByteArray("[x]\n"));
    ASSERT_TRUE(sheet.SaveToFile(out.filePath(u"sheet.qvdb"_s)).ok());
    for (const QString &file : {out.filePath(u"sheet.qvdb"_s), out.filePath(u"missing.qvdb"_s)})
    {
        Profile untouched;
        EXPECT_FALSE(Durvan::RestoreBackup(file, log, {}, untouched.context()));
        EXPECT_EQ(log, lines({T::PackUnreadable, T::RestoreFailed}));
        EXPECT_TRUE(snapshot(untouched.dir.path()).isEmpty());
    }
}

TEST_F(Backup, ACraftedPackWritesNothingOutsideItsFolders)
{
    TQVFilePack crafted;
    crafted.setHeader(BACKUP_PACK_HEADER);
    for (const QString &name : {u"../../escape.s"_s, u"/etc/passwd.s"_s, u"..\\x.t"_s, u"../up.t"_s, u"~1.s"_s,
                                u"~2.t"_s, u"~3.s"_s, u"good.s"_s, u"Templates.ini"_s})
        crafted.AddFile(name, QByteArray("written"));
    crafted.AddFile(u"Manifest.lst"_s, QByteArray("~1.s\t../../escape.ini\n~2.t\t../QVDTx.qvdt\n~3.s\t.hidden.ini\n"));
    const QString file = out.filePath(u"crafted.qvdb"_s);
    ASSERT_TRUE(crafted.SaveToFile(file).ok());

    Profile target;
    QString log;
    Durvan::RestoreBackup(file, log, {false, false, true, true}, target.context());
    const QMap<QString, QByteArray> written = snapshot(target.dir.path());
    EXPECT_EQ(written.keys(), (QStringList{u"data/Settings/good.ini"_s, u"data/Templates/Templates.ini"_s}));
    for (const QString &name :
         {u"../../escape.s"_s, u"/etc/passwd.s"_s, u"~1.s"_s, u"..\\x.t"_s, u"../up.t"_s, u"~2.t"_s, u"~3.s"_s})
        EXPECT_TRUE(log.contains(T::UnsafeEntrySkipped + name)) << qPrintable(name);
    EXPECT_FALSE(QFileInfo::exists(target.dir.filePath(u"escape.ini"_s)));
}

TEST_F(Backup, ARestoreFailingMidwayLeavesEveryFileAsItWas)
{
    // A damaged database in the pack fails its check after the settings were already staged;
    // a rename failing after some files are in puts them all back.
    TQVFilePack damaged;
    ASSERT_TRUE(damaged.LoadFromFile(pack).ok());
    damaged.FileItems[damaged.GetFileIndex(u"qtax.db3"_s)].Stream =
        QByteArray("SQLite format 3\0garbage", 24).repeated(100);
    const QString damagedPack = out.filePath(u"damaged.qvdb"_s);
    ASSERT_TRUE(damaged.SaveToFile(damagedPack).ok());

    struct Case
    {
        const char *what;
        QString pack;
        int failingRename; // 0: none
    };
    for (const Case &c : {Case{"damaged database", damagedPack, 0}, Case{"fourth rename", pack, 4},
                          Case{"a late rename", pack, 0x7fffffff}})
    {
        Profile target;
        writeFile(target.paths.appDataFolder + u"Options.ini"_s,
                  "[Com1]\nmmoComTaxSendPKey.Lines=secret:seller-1-key\n");
        writeFile(target.paths.appDataFolder + u"Service.SMS.ini"_s, "old sms");
        writeFile(target.paths.warehouseFile, "old warehouse");
        makeDatabase(target.paths.customerDb, 7);
        writeFile(target.paths.customerDb + u"-journal"_s, "old journal");
        writeFile(target.paths.settingsFolder + u"QVSALES0001.ini"_s, "old sheet");
        ASSERT_TRUE(target.secrets.store(u"seller-1-key"_s, "old key").ok());
        const QMap<QString, QByteArray> before = snapshot(target.dir.path());

        // Counts the renames of the commit.
        int renames = 0;
        Durvan::BackupContext context = target.context();
        context.renameFile = [&](const QString &from, const QString &to) {
            ++renames;
            if (renames == c.failingRename
                || (c.failingRename == 0x7fffffff && from.endsWith(u"QVDT1A2B.qvdt.restore-new"_s)))
                return false;
            return QFile::rename(from, to);
        };
        QString log;
        EXPECT_FALSE(Durvan::RestoreBackup(c.pack, log, {}, context)) << c.what;
        EXPECT_TRUE(log.endsWith(T::RestoreFailed)) << c.what;
        EXPECT_TRUE(log.startsWith(u'\n' + T::SettingsNotRestored)) << c.what << qPrintable(log);
        EXPECT_EQ(snapshot(target.dir.path()), before) << c.what;
        EXPECT_EQ(target.secrets.fetch(u"secret:seller-1-key"_s).valueOr({}), QByteArray("old key")) << c.what;
        EXPECT_FALSE(target.secrets.fetch(u"secret:web-token"_s).ok()) << c.what;
    }
}

// Sixteen bytes over one b-tree page of the tax queue left its rows readable, so the backup said
// it was done, and the restore of that pack then refused every file with SQLite's English words.
// The backup now checks each database as the restore does and names the damaged one; a pack an
// older build made of one is refused in Persian, with the way to bring the rest back.
TEST_F(Backup, ADamagedDatabaseFailsTheBackupByNameAndItsRestoreSaysWhyInPersian)
{
    Profile damaged;
    damaged.fill();
    const QString big = damaged.paths.taxDb + u".big"_s;
    makeDatabase(big, 400);
    int indexRoot = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"index"_s);
        db.setDatabaseName(big);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(u"CREATE INDEX cust_name ON cust(CustName)"_s));
        ASSERT_TRUE(q.exec(u"SELECT rootpage FROM sqlite_master WHERE name = 'cust_name'"_s) && q.next());
        indexRoot = q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(u"index"_s);
    QByteArray image = readFile(big);
    ASSERT_GT(indexRoot, 2);
    // The header of a page of the index's tree: the rows themselves still read.
    image.replace((indexRoot - 1) * 4096, 16, QByteArray(16, '\xff'));
    QFile::remove(damaged.paths.taxDb);
    writeFile(damaged.paths.taxDb, image);
    ASSERT_FALSE(Durvan::CheckDatabaseFile(damaged.paths.taxDb).ok());

    const QString refused = out.filePath(u"refused.qvdb"_s);
    QString log;
    EXPECT_FALSE(Durvan::CreateBackup(refused, log, damaged.context()));
    const QStringList said = log.split(u'\n');
    ASSERT_EQ(said.size(), 4) << qPrintable(log);
    EXPECT_EQ(said.at(1), T::DatabaseDamagedNotTaken + u"qtax.db3"_s);
    EXPECT_TRUE(said.at(2).startsWith(T::FailureDetail)) << qPrintable(log);
    // SQLite's finding itself, not the heading it puts over its findings.
    EXPECT_TRUE(said.at(2).contains(u"btreeInitPage"_s)) << qPrintable(log);
    EXPECT_EQ(said.at(3), T::BackupFailed);
    EXPECT_FALSE(QFileInfo::exists(refused));

    // The same image in a pack of an older build.
    const QString olderPack = withTaxQueue(image);
    ASSERT_FALSE(olderPack.isEmpty());
    Profile target;
    writeFile(target.paths.appDataFolder + u"Options.ini"_s, "[Settings]\nold=1\n");
    const QMap<QString, QByteArray> before = snapshot(target.dir.path());
    EXPECT_FALSE(Durvan::RestoreBackup(olderPack, log, {}, target.context()));
    EXPECT_TRUE(log.contains(u'\n' + T::DatabaseDamagedInPack + u"qtax.db3\n"_s + T::FailureDetail)) << qPrintable(log);
    EXPECT_TRUE(log.contains(u'\n' + T::LeaveOutDamagedGroup + u'\n')) << qPrintable(log);
    EXPECT_TRUE(log.endsWith(T::RestoreFailed)) << qPrintable(log);
    EXPECT_EQ(snapshot(target.dir.path()), before);
    // Nor does it say that the templates came back.
    EXPECT_FALSE(log.contains(T::TemplatesDone)) << qPrintable(log);
    // Every English word of the log is SQLite's, on the detail line.
    for (const QString &line : log.split(u'\n'))
    {
        if (line.contains(u"malformed"_s) || line.contains(u"btree"_s, Qt::CaseInsensitive))
        {
            EXPECT_TRUE(line.startsWith(T::FailureDetail)) << qPrintable(line);
        }
    }

    // As the message says: without that group, the rest comes back.
    EXPECT_TRUE(Durvan::RestoreBackup(olderPack, log, {true, false, true, true}, target.context())) << qPrintable(log);
    EXPECT_EQ(readFile(target.paths.appDataFolder + u"Options.ini"_s),
              readFile(source.paths.appDataFolder + u"Options.ini"_s));
}

namespace
{
// A tax send queue of some pages, damaged as the user met it: cut short, or its second page
// overwritten.
QByteArray damagedQueue(bool cutShort)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"qtax.db3"_s);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"queue"_s);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(u"CREATE TABLE sends (id INTEGER PRIMARY KEY, data TEXT)"_s));
        db.transaction();
        for (int i = 0; i < 200; ++i)
        {
            q.prepare(u"INSERT INTO sends (data) VALUES (?)"_s);
            q.addBindValue(u"{\"PrivateKey\":\"secret:tax-key-%1\",\"x\":\"%2\"}"_s.arg(i).arg(QString(300, u'y')));
            q.exec();
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(u"queue"_s);
    QByteArray image = readFile(path);
    if (cutShort)
        return image.left(image.size() / 2);
    image.replace(4096, 4096, QByteArray(4096, '\xa5'));
    return image;
}
} // namespace

// A damaged tax queue was named and called damaged on one road only. Cut short, the backup said
// "no access, try it from the main menu" with SQLite's English; with a passphrase (the window and
// `durvan-tool backup create --passphrase` gather the secrets first) either damage said "the
// seller keys' names were not read". Every road now names the file and says it is damaged, with
// SQLite's words as a detail: the backup, the gathering of the secrets and the restore of a pack.
TEST_F(Backup, EveryRoadNamesADamagedDatabaseAndSaysItIsDamaged)
{
    for (const bool cutShort : {true, false})
    {
        SCOPED_TRACE(cutShort ? "cut short" : "second page overwritten");
        const QByteArray image = damagedQueue(cutShort);
        Profile damaged;
        damaged.fill();
        QFile::remove(damaged.paths.taxDb);
        writeFile(damaged.paths.taxDb, image);
        const QString named = T::DatabaseDamagedNotTaken + u"qtax.db3"_s;

        QString log;
        Durvan::BackupContext plain;
        plain.paths = damaged.paths;
        EXPECT_FALSE(Durvan::CreateBackup(out.filePath(u"refused.qvdb"_s), log, plain));
        EXPECT_TRUE(log.contains(u'\n' + named + u'\n' + T::FailureDetail)) << qPrintable(log);
        EXPECT_FALSE(log.contains(T::NoAccess)) << qPrintable(log);

        const Durvan::Result<QHash<QString, QByteArray>> secrets =
            Durvan::CollectProfileSecrets(damaged.paths, damaged.secrets);
        ASSERT_FALSE(secrets.ok());
        EXPECT_TRUE(secrets.error().message.startsWith(named + u'\n' + T::FailureDetail))
            << qPrintable(secrets.error().message);

        const QString olderPack = withTaxQueue(image);
        ASSERT_FALSE(olderPack.isEmpty());
        Profile target;
        EXPECT_FALSE(Durvan::RestoreBackup(olderPack, log, {}, target.context()));
        EXPECT_TRUE(log.contains(u'\n' + T::DatabaseDamagedInPack + u"qtax.db3\n"_s + T::FailureDetail))
            << qPrintable(log);
    }
}

TEST_F(Backup, ReplacedDatabasesLoseTheirOldJournals)
{
    Profile target;
    makeDatabase(target.paths.customerDb, 9);
    for (const QString &side : {u"-journal"_s, u"-wal"_s, u"-shm"_s})
        writeFile(target.paths.customerDb + side, "stale");
    QString log;
    ASSERT_TRUE(Durvan::RestoreBackup(pack, log, {false, true, false, false}, target.context()));
    for (const QString &side : {u"-journal"_s, u"-wal"_s, u"-shm"_s})
        EXPECT_FALSE(QFileInfo::exists(target.paths.customerDb + side)) << qPrintable(side);
    EXPECT_EQ(countRows(target.paths.customerDb), 3);
    const QStringList leftovers = QDir(target.paths.appDataFolder)
                                      .entryList({u"*"_s + Durvan::FileReplacement::stagedSuffix(),
                                                  u"*"_s + Durvan::FileReplacement::asideSuffix()},
                                                 QDir::Files | QDir::Hidden);
    EXPECT_TRUE(leftovers.isEmpty()) << qPrintable(leftovers.join(u' '));
}

TEST_F(Backup, ADatabaseCopiedWhileAThreadWritesOpensIntact)
{
    Profile busy;
    writeFile(busy.paths.appDataFolder + u"Options.ini"_s, "[Settings]\n");
    writeFile(busy.paths.appDataFolder + u"Service.SMS.ini"_s, "");
    makeDatabase(busy.paths.customerDb, 10);
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::thread writer([&] {
        const QString name = u"writer"_s;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
            db.setDatabaseName(busy.paths.customerDb);
            db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=10000"_s);
            if (db.open())
            {
                QSqlQuery q(db);
                while (!stop)
                {
                    db.transaction();
                    for (int i = 0; i < 50; ++i)
                    {
                        q.prepare(u"INSERT INTO cust (CustName) VALUES (?)"_s);
                        q.addBindValue(QString(200, u'x'));
                        q.exec();
                    }
                    db.commit();
                    written += 50;
                    // Another part of the program writes in bursts; one that never let go would
                    // starve any reader on a busy machine, the copy among them.
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        }
        QSqlDatabase::removeDatabase(name);
    });
    while (written < 200)
        std::this_thread::yield();
    const QString busyPack = out.filePath(u"busy.qvdb"_s);
    QString log;
    const bool made = Durvan::CreateBackup(busyPack, log, busy.context());
    stop = true;
    writer.join();
    ASSERT_TRUE(made) << qPrintable(log);

    Profile target;
    ASSERT_TRUE(Durvan::RestoreBackup(busyPack, log, {false, true, false, false}, target.context())) << qPrintable(log);
    EXPECT_TRUE(Durvan::CheckDatabaseFile(target.paths.customerDb).ok());
    EXPECT_GE(countRows(target.paths.customerDb), 210);
    EXPECT_EQ(countRows(target.paths.customerDb) % 50, 10);
}

// Texts the user reads, mended from slips copied along with them: each reads the right word.
TEST(MendedSpellings, TheUserReadsWholeWords)
{
    const struct
    {
        QString text;
        QString word;
    } cases[] = {
        {T::BackupDone, u"پشتیبانگیری"_s},
        {Durvan::SheetTexts::SaveDialogTitle, u"ذخیره"_s},
        {Durvan::ExportTexts::NothingChosen, u"هیچ موردی"_s},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(c.text.contains(c.word)) << c.text.toStdString();
}
