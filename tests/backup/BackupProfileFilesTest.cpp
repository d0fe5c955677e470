#include <gtest/gtest.h>

#include <optional>

#include <QJsonDocument>
#include <QJsonObject>

#include "BackupTestSupport.h"
#include "backup/BackupEntries.h"
#include "backup/BackupSecrets.h"
#include "backup/BackupTexts.h"
#include "backup/SqliteFile.h"
#include "foundation/DiskFull.h"
#include "foundation/DurvanDefines.h"
#include "support/SmallDisk.h"
#include "support/WaitUntil.h"
#include "tax/TaxGoodsIds.h"
#include "tax/TaxQueueDatabase.h"

using namespace Qt::Literals::StringLiterals;
using namespace BackupTestSupport;
namespace T = Durvan::BackupTexts;

namespace
{
const QString KEY_NAME = u"tax-key-0123456789abcdef0123456789abcdef"_s;

// A row of the tax queue as the queue's own database writes it (WAL mode, its schema), naming
// the seller key it is sent with.
void queueRowNamingKey(const QString &path, const QString &keyName, const QByteArray &before = {})
{
    TaxQueueDatabase db(path);
    std::optional<Durvan::Result<QList<qint64>>> ids;
    const QByteArray pack = QJsonDocument(QJsonObject{{u"ClientId"_s, u"A1B2C3"_s},
                                                      {u"PrivateKey"_s, Durvan::SecretReference(keyName)},
                                                      {u"Uid"_s, u"e6d3c8c6-3b4a-4f5e-9a1c-2d7b8e0f1a2b"_s}})
                                .toJson(QJsonDocument::Compact);
    QList<TaxQueueInsert> rows{{std::nullopt, u"/tmp/invoice.qkf"_s, pack, 1, std::nullopt}};
    if (!before.isNull())
        rows.prepend({std::nullopt, u"/tmp/other.qkf"_s, before, 1, std::nullopt});
    db.Insert(rows, [&ids](const Durvan::Result<QList<qint64>> &r) { ids = r; });
    DurvanTest::waitUntil([&ids] { return ids.has_value(); }, 10000);
    ASSERT_TRUE(ids && ids->ok());
}
} // namespace

// The goods ids typed in the tax editor live in a file of their own beside the settings; a
// backup that left it out lost them at the restore.
TEST(BackupProfileFiles, GoodsIdsTypedInTheTaxEditorComeBackFromABackup)
{
    Profile source;
    source.fill();
    const QString ids = source.paths.appDataFolder + Durvan::TAX_GOODS_IDS_FILE;
    ASSERT_TRUE(TaxGoodsIds(ids).Keep({{u"101"_s, u"دفتر"_s, u"2710000138624"_s}}).ok());
    QTemporaryDir out;
    const QString pack = out.filePath(u"profile.qvdb"_s);
    QString log;
    ASSERT_TRUE(Durvan::CreateBackup(pack, log, source.context())) << qPrintable(log);
    EXPECT_TRUE(entryNames(pack).contains(Durvan::TAX_GOODS_IDS_FILE));

    Profile target;
    ASSERT_TRUE(Durvan::RestoreBackup(pack, log, {}, target.context())) << qPrintable(log);
    const QString restored = target.paths.appDataFolder + Durvan::TAX_GOODS_IDS_FILE;
    EXPECT_EQ(readFile(restored), readFile(ids));
    EXPECT_EQ(TaxGoodsIds(restored).Find(u"101"_s, {}), u"2710000138624"_s);
    EXPECT_TRUE(log.contains(T::TaxGoodsIdsRestored)) << qPrintable(log);
}

// The program keeps its tax queue in WAL mode, and SQLite will not open such an image from memory
// as it is: the keys the rows named came back as none, so a backup left out a seller key that
// only the queue named, and the restored queue could send nothing.
TEST(BackupQueueKeys, ASellerKeyOnlyTheQueueNamesGoesIntoTheBackupAndComesBack)
{
    Profile source;
    ASSERT_TRUE(source.secrets.store(KEY_NAME, "-----BEGIN PRIVATE KEY-----\nseller\n").ok());
    // A row that is no pack at all stands before it.
    queueRowNamingKey(source.paths.taxDb, KEY_NAME, "{not a pack");
    const Durvan::Result<QByteArray> image = Durvan::ConsistentDatabaseCopy(source.paths.taxDb);
    ASSERT_TRUE(image.ok());
    ASSERT_EQ(image.value().at(18), 2) << "the queue is no longer kept in WAL mode";

    const Durvan::Result<QSet<QString>> named = Durvan::BackupEntries::SecretNamesInQueue(image.value());
    ASSERT_TRUE(named.ok()) << qPrintable(named.error().message);
    EXPECT_EQ(named.value(), QSet<QString>{KEY_NAME});

    QTemporaryDir out;
    const QString pack = out.filePath(u"queue.qvdb"_s);
    QString log;
    ASSERT_TRUE(Durvan::CreateBackup(pack, log, source.context())) << qPrintable(log);
    EXPECT_TRUE(log.contains(T::SecretsSealed)) << qPrintable(log);

    Profile target;
    ASSERT_TRUE(Durvan::RestoreBackup(pack, log, {}, target.context())) << qPrintable(log);
    const Durvan::Result<QByteArray> back = target.secrets.fetch(Durvan::SecretReference(KEY_NAME));
    ASSERT_TRUE(back.ok()) << qPrintable(log);
    EXPECT_EQ(back.value(), "-----BEGIN PRIVATE KEY-----\nseller\n");
    // The summary names what came back.
    EXPECT_TRUE(log.contains(T::SecretsRestored + u" : "_s + Durvan::BackupSecrets::DescribeAll({KEY_NAME})))
        << qPrintable(log);
    EXPECT_TRUE(log.contains(u"(01234567)"_s)) << qPrintable(log);
}

// Names that cannot be read fail the backup in the user's words; they never read as none.
TEST(BackupQueueKeys, AQueueWhoseNamesCannotBeReadFailsTheBackup)
{
    struct Case
    {
        const char *what;
        QByteArray image;
        bool readable;
    };
    QByteArray damaged("SQLite format 3\0", 16);
    damaged += QByteArray(4096, '\x5a');
    const Case cases[] = {
        {"no queue table", QByteArray(), true},
        {"damaged", damaged, false},
        {"not a database", QByteArray(8192, 'x'), false},
    };
    for (const Case &c : cases)
    {
        const Durvan::Result<QSet<QString>> named = Durvan::BackupEntries::SecretNamesInQueue(c.image);
        EXPECT_EQ(named.ok(), c.readable) << c.what;
        if (named.ok())
            EXPECT_TRUE(named.value().isEmpty()) << c.what;
        else
            EXPECT_TRUE(Durvan::IsDatabaseDamaged(named.error())) << c.what;
    }

    // A queue file that is there but is no database: the secrets cannot be gathered, and the
    // user is told which file is damaged.
    Profile source;
    source.fill();
    writeFile(source.paths.taxDb, QByteArray(8192, 'x'));
    const Durvan::Result<QHash<QString, QByteArray>> secrets =
        Durvan::CollectProfileSecrets(source.paths, source.secrets);
    ASSERT_FALSE(secrets.ok());
    EXPECT_TRUE(secrets.error().message.startsWith(T::DatabaseDamagedNotTaken + u"qtax.db3\n"_s))
        << qPrintable(secrets.error().message);
}

// A restore onto a full disk ended in "Unknown error": it says the disk is full and that nothing
// was changed, and the profile is as it was.
TEST(BackupFullDisk, ARestoreOntoAFullDiskSaysSoAndChangesNothing)
{
    const QString disk = DurvanTest::SmallDiskOrRunThere(512);
    if (disk.isEmpty())
        return;
    Profile source;
    source.fill();
    writeFile(source.paths.warehouseFile, QByteArray(256 * 1024, 'w'));
    QTemporaryDir out;
    const QString pack = out.filePath(u"profile.qvdb"_s);
    QString log;
    ASSERT_TRUE(Durvan::CreateBackup(pack, log, source.context(QString()))) << qPrintable(log);

    Durvan::BackupContext context;
    context.paths = pathsUnder(disk);
    writeFile(context.paths.appDataFolder + u"Options.ini"_s, "[Settings]\nold=1\n");
    writeFile(context.paths.warehouseFile, "old warehouse");
    const QMap<QString, QByteArray> before = snapshot(disk + u"/data"_s);
    DurvanTest::FillDisk(disk);
    EXPECT_FALSE(Durvan::RestoreBackup(pack, log, {}, context));
    EXPECT_TRUE(log.contains(Durvan::DISK_FULL_TEXT)) << qPrintable(log);
    EXPECT_FALSE(log.contains(u"Unknown error"_s)) << qPrintable(log);
    EXPECT_TRUE(log.endsWith(T::RestoreFailed)) << qPrintable(log);
    EXPECT_EQ(snapshot(disk + u"/data"_s), before);
}
