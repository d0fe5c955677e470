#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "backup/BackupTexts.h"
#include "foundation/DiskFull.h"
#include "support/SmallDisk.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString PROFILE = u".local/share/Quarvelton/Durvan/"_s;

struct ToolRun
{
    int exitCode = -1;
    QStringList lines;
    QString err;
};

ToolRun tool(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(DURVAN_TOOL_PATH), args);
    process.waitForFinished(60000);
    ToolRun run{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
                QString::fromUtf8(process.readAllStandardError())};
    return run;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every file under the folder, by its path inside it, with its bytes.
QMap<QString, QByteArray> filesUnder(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(file.fileName()), file.readAll());
    }
    return files;
}
} // namespace

// The reviewer's command line runs the window's backup and restore on a home folder's profile
// and prints what went in and what came back, one file a line.
TEST(BackupTool, CreatesAndRestoresAProfileByItsHomeFolder)
{
    QTemporaryDir source;
    writeFile(source.filePath(PROFILE + u"Options.ini"_s), "[Settings]\nactMute.Checked=True\n");
    writeFile(source.filePath(PROFILE + u"Data.qkdf"_s), "warehouse");
    writeFile(source.filePath(PROFILE + u"Settings/QVSALES0001.ini"_s), "[FormMain]\n");
    QTemporaryDir out;
    const QString pack = out.filePath(u"home.qvdb"_s);

    ToolRun run = tool({u"backup"_s, u"create"_s, source.path(), pack});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    const QStringList taken{PROFILE + u"Options.ini"_s, PROFILE + u"Data.qkdf"_s,
                            PROFILE + u"Settings/QVSALES0001.ini"_s};
    EXPECT_EQ(run.lines, taken);

    QTemporaryDir target;
    run = tool({u"backup"_s, u"restore"_s, pack, target.path()});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_EQ(run.lines, taken);
    // Every file back, nothing else written.
    EXPECT_EQ(filesUnder(target.path()), filesUnder(source.path()));

    EXPECT_EQ(tool({u"backup"_s, u"create"_s, source.path()}).exitCode, 2);
    EXPECT_EQ(tool({u"backup"_s, u"restore"_s, out.filePath(u"missing.qvdb"_s), target.path()}).exitCode, 1);
}

// As the user met it: a seller key queued from the command line is named by the tax queue's rows
// alone (the queue in WAL mode, as the program keeps it). A backup with a passphrase carries it,
// and a restore into another home puts it back in that home's secret store and says so.
TEST(BackupTool, ASellerKeyOnlyTheTaxQueueNamesComesBackIntoAFreshHome)
{
    QTemporaryDir source;
    qputenv("DURVAN_SECRET_STORE", "file");
    QProcess keygen;
    keygen.start(u"openssl"_s, {u"genpkey"_s, u"-algorithm"_s, u"RSA"_s, u"-pkeyopt"_s, u"rsa_keygen_bits:2048"_s,
                                u"-out"_s, source.filePath(u"key.pem"_s)});
    ASSERT_TRUE(keygen.waitForFinished(60000) && keygen.exitCode() == 0);
    writeFile(source.filePath(u"pack.json"_s),
              R"({"ClientId":"A1B2C3","Url":"https://127.0.0.1:9/","Invoice":{"header":{"tins":"14003778990"}}})");
    const QString queue = source.filePath(PROFILE + u"qtax.db3"_s);
    const auto inHome = [](const QString &home, const QStringList &args) {
        const QByteArray old = qgetenv("HOME");
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", home.toLocal8Bit());
        qunsetenv("XDG_DATA_HOME");
        const ToolRun run = tool(args);
        qputenv("HOME", old);
        if (!oldData.isEmpty())
            qputenv("XDG_DATA_HOME", oldData);
        return run;
    };
    ToolRun run = inHome(source.path(), {u"tax"_s, u"queue"_s, u"add"_s, queue, source.filePath(u"pack.json"_s),
                                         source.filePath(u"key.pem"_s)});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    const QString secrets = u".local/share/Quarvelton/DurvanSecrets/"_s;
    const QStringList kept = QDir(source.filePath(secrets)).entryList({u"tax-key-*"_s}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);

    QTemporaryDir out;
    const QString pack = out.filePath(u"home.qvdb"_s);
    run = tool({u"backup"_s, u"create"_s, source.path(), pack, u"--passphrase"_s, u"correct horse battery"_s});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);

    QTemporaryDir target;
    run = tool({u"backup"_s, u"restore"_s, pack, target.path(), u"--passphrase"_s, u"correct horse battery"_s});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_EQ(QDir(target.filePath(secrets)).entryList({u"tax-key-*"_s}, QDir::Files), kept);
    EXPECT_EQ(filesUnder(target.filePath(secrets)).value(kept.first()),
              filesUnder(source.filePath(secrets)).value(kept.first()));
    // The summary names the seller's key it put back.
    EXPECT_TRUE(run.err.contains(u"کلید خصوصی فروشنده برای سامانه مودیان ("_s + kept.first().mid(8, 8) + u')'))
        << qPrintable(run.err);
    qunsetenv("DURVAN_SECRET_STORE");
}

// "backup create" onto a full disk said only "نمیتوان فایل مقصد را نوشت"; it now says the disk is
// full, and no pack (nor a temporary one) is left there.
TEST(BackupTool, ABackupOntoAFullDiskSaysTheDiskIsFull)
{
    const QString disk = DurvanTest::SmallDiskOrRunThere(256);
    if (disk.isEmpty())
        return;
    QTemporaryDir source;
    writeFile(source.filePath(PROFILE + u"Options.ini"_s), "[Settings]\n");
    writeFile(source.filePath(PROFILE + u"Data.qkdf"_s), QByteArray(64 * 1024, 'w'));
    DurvanTest::FillDisk(disk);

    const ToolRun run = tool({u"backup"_s, u"create"_s, source.path(), disk + u"/home.qvdb"_s});
    EXPECT_EQ(run.exitCode, 1);
    const QStringList said = run.err.trimmed().split(u'\n');
    namespace T = Durvan::BackupTexts;
    EXPECT_EQ(said, (QStringList{T::CannotWriteTarget, Durvan::DISK_FULL_TEXT, T::BackupFailed}))
        << qPrintable(run.err);
    EXPECT_EQ(QDir(disk).entryList(QDir::Files), QStringList{u"filler"_s});
}

// A profile on a full disk, its databases in WAL mode and open in no program: SQLite cannot make
// the shared-memory file it reads them with, and "backup create" said "no access, try it from the
// main menu: ... disk I/O error" for each. It names each database and says the disk is full, as
// the window says it, wherever the pack was to go.
TEST(BackupTool, AProfileOnAFullDiskSaysTheDiskIsFull)
{
    const QString disk = DurvanTest::SmallDiskOrRunThere(512);
    if (disk.isEmpty())
        return;
    const QString home = disk + u"/home"_s;
    writeFile(home + u'/' + PROFILE + u"Options.ini"_s, "[Settings]\n");
    for (const QString &name : {u"qdata.db3"_s, u"qtax.db3"_s})
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
            db.setDatabaseName(home + u'/' + PROFILE + name);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(u"PRAGMA journal_mode=WAL"_s));
            ASSERT_TRUE(q.exec(u"CREATE TABLE sends (id INTEGER PRIMARY KEY, data TEXT)"_s));
        }
        QSqlDatabase::removeDatabase(name);
    }
    DurvanTest::FillDisk(disk);
    QTemporaryDir out;

    const ToolRun run = tool({u"backup"_s, u"create"_s, home, out.filePath(u"home.qvdb"_s)});
    EXPECT_EQ(run.exitCode, 1);
    namespace T = Durvan::BackupTexts;
    EXPECT_EQ(run.err.trimmed().split(u'\n'),
              (QStringList{T::DatabaseNotRead + u"qdata.db3"_s, Durvan::DISK_FULL_TEXT,
                           T::DatabaseNotRead + u"qtax.db3"_s, Durvan::DISK_FULL_TEXT, T::BackupFailed}))
        << qPrintable(run.err);
    EXPECT_FALSE(QFileInfo::exists(out.filePath(u"home.qvdb"_s)));
}
