/*
 * Tests TFileTypeHandlers on three jobs: installing sheet packs into the sheets folder, replacing
 * the warehouse data file, and passing backups to a backup window. It also tests the disk reader
 * TSheetPackFileReader. The handlers take a pack reader, a starter for a new program run, and
 * prompts; the fixture gives them a text reader and recording fakes. It wipes the app data folder
 * before each test and writes packs into a temporary folder. Tests then check the files left on
 * disk, the messages and questions shown, and the runs asked for.
 */
#include <gtest/gtest.h>

#include <limits>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include "../sheet/SheetPackTestSupport.h"
#include "ShellFakes.h"
#include "books/BankFile.h"
#include "foundation/DiskFull.h"
#include "foundation/DurvanDefines.h"
#include "foundation/SettingsKeys.h"
#include "sheet/QVDurvan.h"
#include "shell/OptionsValues.h"
#include "shell/ShellTexts.h"
#include "shell/startup/FileTypeHandlers.h"
#include "support/SmallDisk.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
namespace Texts = Durvan::ShellTexts;

using SheetPackTest::WriteFile;

// Gives "<missing>" for a file that cannot be opened, so a vanished file never equals any expected
// content, not even empty content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class FakeStarter final : public IProgramStarter
{
public:
    // Records the arguments of each new run and always reports success.
    bool StartAgain(const QStringList &arguments) override
    {
        starts.append(arguments);
        return true;
    }
    QList<QStringList> starts;
};

class FakeBackupWindow final : public IBackupWindow
{
public:
    void ShowRestore(const QString &path) override { restored.append(path); }
    QStringList restored;
};

class FileTypeHandlersTest : public ::testing::Test
{
protected:
    // Removes and remakes the app data folder so no sheet, settings or warehouse file carries over
    // between tests. The refused-pack test expects the sheets folder to be absent afterwards.
    void SetUp() override
    {
        QDir(Durvan::GetAppDataFolder()).removeRecursively();
        QDir().mkpath(Durvan::GetAppDataFolder());
    }

    // Writes the pack into the test's own temporary folder, outside the sheets folder, and returns
    // its path.
    QString pack(const QString &name, const QByteArray &content)
    {
        const QString path = given.path() + u'/' + name;
        WriteFile(path, content);
        return path;
    }

    QStringList installedFiles() const
    {
        // Lists only ".qvd" files, sorted by name, so lists compare in a fixed order.
        return QDir(Durvan::GetSheetsFolder()).entryList({u"*.qvd"_s}, QDir::Files, QDir::Name);
    }

    // The installed sheet "QVSALE1" with its own settings file.
    void installSale(const QByteArray &content)
    {
        WriteFile(installedSale, content);
        WriteFile(saleSettings, SALE_SETTINGS);
    }

    static constexpr char SALE_SETTINGS[] = "[FormMain]\nactQBank.Checked=False\n";
    // The fixed name "0bbb.qvd" lets tests check that a replace keeps the existing file name.
    const QString installedSale = Durvan::GetSheetsFolder() + u"0bbb.qvd"_s;
    const QString saleSettings = Durvan::SheetSettingsPath(u"QVSALE1"_s).value();
    QTemporaryDir given;
    TextSheetPackReader reader;
    FakeStarter starter;
    FakePrompts prompts;
    // Declared after the reader, starter and prompts it refers to, so those are built first.
    TFileTypeHandlers handlers{reader, starter, prompts};
};

TEST_F(FileTypeHandlersTest, NewSheetGetsItsOwnFileFreshSettingsAndANewRun)
{
    const QString settings = Durvan::SheetSettingsPath(u"QVSALE1"_s).value();
    WriteFile(settings, "[FormMain]\nactQBank.Checked=False\n");

    // Test packs are written as "id|version|name" text for the text reader. Not silent here, so a
    // message and a run follow.
    EXPECT_TRUE(handlers.InstallSheetFile(pack(u"sale.qvdi"_s, "QVSALE1|2.5|فاکتور فروش"), false));

    const QStringList files = installedFiles();
    ASSERT_EQ(files.size(), 1);
    // A name that means nothing: the lower-case time stamp.
    EXPECT_TRUE(QRegularExpression(u"^[0-9a-f]{17}\\.qvd$"_s).match(files.at(0)).hasMatch())
        << files.at(0).toStdString();
    EXPECT_EQ(readFile(Durvan::GetSheetsFolder() + files.at(0)), "QVSALE1|2.5|فاکتور فروش");
    // Installing a new sheet removes its old settings file, so the sheet starts with fresh
    // settings.
    EXPECT_FALSE(QFile::exists(settings));
    const QString description = u"فاکتور فروش\n"_s + Texts::SheetVersionLabel() + u"2.5\n"_s + Texts::SheetMakerLabel()
                                + u"کوارولتون\n"_s + Texts::SheetPageSizeLabel() + u"A5\n"_s
                                + Texts::SheetDescriptionLabel() + u"نمونه"_s;
    EXPECT_EQ(prompts.messages, QStringList{Texts::SheetInstalledHeader() + description});
    EXPECT_TRUE(prompts.questions.isEmpty());
    // The new run gets the sheet id as its "/fgid:" argument.
    EXPECT_EQ(starter.starts, QList<QStringList>{QStringList{u"/fgid:QVSALE1"_s}});
}

TEST_F(FileTypeHandlersTest, SameSheetIsReplacedInPlace)
{
    WriteFile(Durvan::GetSheetsFolder() + u"0aaa.qvd"_s, "other|1|another sheet");
    WriteFile(Durvan::GetSheetsFolder() + u"0bbb.qvd"_s, "QVSALE1|2|فاکتور فروش");

    // Ids are compared without regard to case.
    EXPECT_TRUE(handlers.InstallSheetFile(pack(u"sale.qvdi"_s, "qvsale1|2|فاکتور فروش ۲"), true));
    // The new content lands in the existing "0bbb.qvd", and the other sheet is untouched.
    EXPECT_EQ(installedFiles(), (QStringList{u"0aaa.qvd"_s, u"0bbb.qvd"_s}));
    EXPECT_EQ(readFile(Durvan::GetSheetsFolder() + u"0bbb.qvd"_s), "qvsale1|2|فاکتور فروش ۲");
    EXPECT_EQ(readFile(Durvan::GetSheetsFolder() + u"0aaa.qvd"_s), "other|1|another sheet");
    // Silent: no note and no new run.
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(starter.starts.isEmpty());
}

TEST_F(FileTypeHandlersTest, SameVersionTwiceKeepsItsFileName)
{
    const QString given = pack(u"sale.qvdi"_s, "QVSALE1|2|فاکتور فروش");
    ASSERT_TRUE(handlers.InstallSheetFile(given, false));
    const QStringList first = installedFiles();
    ASSERT_EQ(first.size(), 1);
    // Installing the same pack again overwrites the same file rather than adding a second one.
    EXPECT_TRUE(handlers.InstallSheetFile(given, false));
    EXPECT_EQ(installedFiles(), first);
    // The same version asks nothing; each install starts a run on the sheet.
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(starter.starts.size(), 2);
}

TEST_F(FileTypeHandlersTest, PackWithoutAUsableIdIsRefusedBeforeAnythingIsWritten)
{
    const QString settingsFolder = Durvan::SheetSettingsFolder();
    WriteFile(settingsFolder + u"x.ini"_s, "[FormMain]\n");
    // Each id is empty, blank, or a path that could point outside the sheets folder; all are
    // refused with the unreadable message.
    for (const QString &id : {u""_s, u"  "_s, u"../x"_s, u".."_s, u"a/b"_s, u"/etc/x"_s})
    {
        prompts.messages.clear();
        const QString given = pack(u"odd.qvdi"_s, (id + u"|1|odd"_s).toUtf8());
        EXPECT_FALSE(handlers.InstallSheetFile(given, true)) << id.toStdString();
        EXPECT_EQ(prompts.messages, QStringList{Texts::SheetPackUnreadable()}) << id.toStdString();
    }
    // On refusal no sheets folder is made, the settings folder's file stays, and no "x.ini"
    // appears in the app data folder.
    EXPECT_FALSE(QDir(Durvan::GetSheetsFolder()).exists());
    EXPECT_TRUE(QFile::exists(settingsFolder + u"x.ini"_s));
    EXPECT_FALSE(QFile::exists(Durvan::GetAppDataFolder() + u"x.ini"_s));
    EXPECT_TRUE(starter.starts.isEmpty());
}

TEST_F(FileTypeHandlersTest, TheInstalledCopyItselfIsLeftAsItIs)
{
    installSale("QVSALE1|2|فاکتور فروش");
    // Opened from the sheets folder, as the desktop may do with a ".qvd".
    EXPECT_TRUE(handlers.InstallSheetFile(installedSale, false));
    EXPECT_EQ(installedFiles(), QStringList{u"0bbb.qvd"_s});
    EXPECT_EQ(readFile(installedSale), "QVSALE1|2|فاکتور فروش");
    EXPECT_EQ(readFile(saleSettings), SALE_SETTINGS);
    EXPECT_EQ(starter.starts, QList<QStringList>{QStringList{u"/fgid:QVSALE1"_s}});
}

TEST_F(FileTypeHandlersTest, OlderVersionAsksFirst)
{
    const QString installed = Durvan::GetSheetsFolder() + u"0bbb.qvd"_s;
    WriteFile(installed, "QVSALE1|3|new");
    const QString older = pack(u"old.qvdi"_s, "QVSALE1|2|old");

    // The installed version 3 is newer than the pack's 2, so the user is asked first. No returns
    // false and leaves the file and runs untouched.
    prompts.answerYes = false;
    EXPECT_FALSE(handlers.InstallSheetFile(older, false));
    EXPECT_EQ(prompts.questions, QStringList{Texts::NewerSheetInstalledQuestion()});
    EXPECT_EQ(readFile(installed), "QVSALE1|3|new");
    EXPECT_TRUE(starter.starts.isEmpty());

    prompts.answerYes = true;
    // Yes writes the older pack over the same file, leaving one installed sheet.
    EXPECT_TRUE(handlers.InstallSheetFile(older, false));
    EXPECT_EQ(readFile(installed), "QVSALE1|2|old");
    EXPECT_EQ(installedFiles().size(), 1);
}

TEST_F(FileTypeHandlersTest, UnreadablePackIsRefusedEvenSilently)
{
    for (const bool silent : {false, true})
    {
        prompts.messages.clear();
        // A pack the reader cannot parse and a missing path both give the unreadable message, in
        // silent mode too, so each pass shows two messages.
        EXPECT_FALSE(handlers.InstallSheetFile(pack(u"broken.qvdi"_s, "not a sheet"), silent));
        EXPECT_FALSE(handlers.InstallSheetFile(given.path() + u"/missing.qvdi"_s, silent));
        EXPECT_EQ(prompts.messages, QStringList(2, Texts::SheetPackUnreadable()));
    }
    EXPECT_TRUE(installedFiles().isEmpty());
    EXPECT_TRUE(starter.starts.isEmpty());
}

TEST_F(FileTypeHandlersTest, FailedCopySaysWhyAndKeepsTheInstalledSheetAndItsSettings)
{
    installSale("QVSALE1|1|sale");
    // The pack read well, then went away before it could be copied.
    const QString vanished = given.path() + u"/vanished.qvdi"_s;
    TSheetPackInfo info;
    info.GID = u"QVSALE1"_s;
    info.PageVersion = 2;
    // The fake reader answers for a path that does not exist, so the read succeeds and only the
    // copy fails.
    reader.answers.insert(vanished, info);

    EXPECT_FALSE(handlers.InstallSheetFile(vanished, false));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages.at(0).startsWith(Texts::SheetInstallErrorHeader() + Texts::SheetCopyFailed()));
    EXPECT_EQ(prompts.captions.last(), Texts::ErrorCaption());
    // The installed sheet, its file name and its settings all survive the failed copy.
    EXPECT_EQ(readFile(installedSale), "QVSALE1|1|sale");
    EXPECT_EQ(installedFiles(), QStringList{u"0bbb.qvd"_s});
    EXPECT_EQ(readFile(saleSettings), SALE_SETTINGS);
    EXPECT_TRUE(starter.starts.isEmpty());

    // Nor when the sheets folder cannot be made at all.
    prompts.messages.clear();
    QDir(Durvan::GetSheetsFolder()).removeRecursively();
    // GetSheetsFolder ends with a slash, so chopped(1) names the folder itself, and a file of that
    // name stops the folder from being made.
    WriteFile(Durvan::GetSheetsFolder().chopped(1), "in the way");
    EXPECT_FALSE(handlers.InstallSheetFile(pack(u"sale.qvdi"_s, "QVSALE1|1|sale"), true));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(readFile(saleSettings), SALE_SETTINGS);
}

// A warehouse file holding one item of that code.
QByteArray warehouseBytes(const QString &code)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"w.qkdf"_s);
    // Holds one default item with only its code set. If saving fails an empty array comes back,
    // and the comparisons below then fail.
    Durvan::WarehouseData data{{}, Durvan::DefaultWarehouseNames()};
    data.WarehouseItems.append(TDataMem{});
    data.WarehouseItems.last().Code = code;
    if (!Durvan::SaveBankFile(path, data, QString()).ok())
        return {};
    return readFile(path);
}

class WarehouseReplace : public FileTypeHandlersTest
{
protected:
    // The default warehouse file in the app data folder; the replaced file is kept beside it with
    // ".old" added.
    QString target() const { return Durvan::GetAppDataFolder() + u"Data.qkdf"_s; }
    QString previous() const { return target() + u".old"_s; }
    QString goods(const QString &code) { return pack(code + u".qkdf"_s, warehouseBytes(code)); }

    // Built for each test from a file SaveBankFile wrote, so each carries that header and one
    // item.
    const QByteArray current = warehouseBytes(u"current"_s);
    const QByteArray fresh = warehouseBytes(u"new"_s);
};

TEST_F(WarehouseReplace, FirstFileIsCopiedWithoutAsking)
{
    // No warehouse file exists yet, so the copy goes ahead without a question and nothing is moved
    // aside.
    handlers.ReplaceWarehouseData(goods(u"new"_s));
    EXPECT_EQ(readFile(target()), fresh);
    EXPECT_FALSE(QFile::exists(previous()));
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(WarehouseReplace, CurrentFileIsKeptAsTheOldOneAfterYes)
{
    WriteFile(target(), current);
    // Seeds an earlier ".old" file to check what Yes does with it.
    WriteFile(previous(), "goods from before");
    const QString given = goods(u"new"_s);

    prompts.answerYes = false;
    handlers.ReplaceWarehouseData(given);
    EXPECT_EQ(prompts.questions, QStringList{Texts::ReplaceWarehouseQuestion()});
    EXPECT_EQ(prompts.captions, QStringList{Texts::ReplaceWarehouseCaption()});
    EXPECT_EQ(readFile(target()), current);

    prompts.answerYes = true;
    handlers.ReplaceWarehouseData(given);
    EXPECT_EQ(readFile(target()), fresh);
    // Only the file just replaced is kept.
    EXPECT_EQ(readFile(previous()), current);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(WarehouseReplace, GoesToTheDatabaseFolderTheOptionsName)
{
    QTemporaryDir databases;
    {
        TStoredOptions options;
        // Kept in a scope of its own, so the name options can be declared again below.
        options.values().DatabaseFolder = databases.path();
        ASSERT_TRUE(options.Save().ok());
    }
    const QString configured = databases.filePath(u"Data.qkdf"_s);
    WriteFile(configured, current);
    EXPECT_EQ(Durvan::ConfiguredWarehouseFile(), configured);

    handlers.ReplaceWarehouseData(goods(u"new"_s));
    EXPECT_EQ(readFile(configured), fresh);
    EXPECT_EQ(readFile(configured + u".old"_s), current);
    // The default file is not created when a database folder is configured.
    EXPECT_FALSE(QFile::exists(target()));

    // A folder of three characters or fewer names none.
    TStoredOptions options;
    options.values().DatabaseFolder = u"/a/"_s;
    ASSERT_TRUE(options.Save().ok());
    // "/a/" has three characters, so the default file in the app data folder is used again.
    EXPECT_EQ(Durvan::ConfiguredWarehouseFile(), target());
}

TEST_F(WarehouseReplace, AFileThatIsNoWarehouseChangesNothing)
{
    WriteFile(target(), current);
    QByteArray cut = fresh;
    // cut loses its last 7 bytes and newer gets an unknown first byte. The list also holds plain
    // text, an empty file, a missing path and a folder.
    cut.chop(7);
    QByteArray newer = fresh;
    newer[0] = '\xF7'; // a header this program does not know
    const QStringList refused{
        pack(u"notes.qkdf"_s, "just some notes"), pack(u"cut.qkdf"_s, cut),          pack(u"newer.qkdf"_s, newer),
        pack(u"empty.qkdf"_s, QByteArray()),      given.path() + u"/missing.qkdf"_s, given.path()};
    for (const QString &path : refused)
    {
        prompts.messages.clear();
        handlers.ReplaceWarehouseData(path);
        EXPECT_EQ(prompts.messages, QStringList{Texts::NotAWarehouseFile()}) << path.toStdString();
    }
    // None of them reaches the question, and no ".old" file is made.
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(readFile(target()), current);
    EXPECT_FALSE(QFile::exists(previous()));
}

// An item of a file from before the version header: code, description in the Windows code page,
// sale price and stock.
QByteArray headerlessRecord(quint32 code, const QByteArray &ansiText, qint64 feRaw)
{
    // A fixed-size record in the old layout: a little-endian code at byte 0, the text length at
    // byte 4 with the text from byte 5, the price as a 64-bit raw amount at byte 32, and a stock
    // of 7 at byte 40.
    QByteArray record(Durvan::BANK_V0_RECORD_SIZE, '\0');
    qToLittleEndian<quint32>(code, record.data());
    record[4] = static_cast<char>(ansiText.size());
    record.replace(5, ansiText.size(), ansiText);
    qToLittleEndian<qint64>(feRaw, record.data() + 32);
    qToLittleEndian<qint16>(7, record.data() + 40);
    return record;
}

TEST_F(WarehouseReplace, AHeaderlessFileIsTakenOnlyWhenEveryRecordReadsAsGoods)
{
    WriteFile(target(), current);
    // Random bytes of a size the old layout allows are no warehouse, whatever the seed.
    for (quint32 seed = 1; seed <= 20; ++seed)
    {
        QRandomGenerator random(seed);
        QByteArray noise(4800, '\0');
        // Fills all 4800 bytes as 1200 32-bit words from a fixed seed, so each run sees the same
        // noise.
        random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        noise[3] = '\x10'; // a first code below the version headers: read as the old layout
        prompts.messages.clear();
        handlers.ReplaceWarehouseData(pack(u"noise.qkdf"_s, noise));
        EXPECT_EQ(prompts.messages, QStringList{Texts::NotAWarehouseFile()}) << seed;
    }
    // One damaged record among good ones spoils the file.
    const QByteArray good =
        headerlessRecord(101, "\xDA\xE6\xD4\xC7", 50000 * 10000LL) + headerlessRecord(102, "pen", 1200 * 10000LL);
    QByteArray tooLong = headerlessRecord(103, "ink", 10000);
    // Claims 200 text bytes, far past where the price begins at byte 32.
    tooLong[4] = static_cast<char>(200);
    // Puts a control character inside the text.
    const QByteArray control = headerlessRecord(104,
                                                "a\x01"
                                                "b",
                                                10000);
    // Uses the largest 64-bit price.
    const QByteArray price = headerlessRecord(105, "ink", std::numeric_limits<qint64>::max());
    for (const QByteArray &bad : {tooLong, control, price})
    {
        prompts.messages.clear();
        // Each bad record follows two good ones, so the whole file is refused even though its
        // first records read well.
        handlers.ReplaceWarehouseData(pack(u"damaged.qkdf"_s, good + bad));
        EXPECT_EQ(prompts.messages, QStringList{Texts::NotAWarehouseFile()});
    }
    EXPECT_EQ(readFile(target()), current);
    EXPECT_TRUE(prompts.questions.isEmpty());

    // A real file of that age still comes in.
    prompts.answerYes = true;
    prompts.messages.clear();
    // The target exists, so the question comes up and is answered yes. The bytes are then copied
    // as they are, not rewritten in the newer layout.
    handlers.ReplaceWarehouseData(pack(u"old.qkdf"_s, good));
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(readFile(target()), good);
}

TEST_F(WarehouseReplace, TheCurrentFileItselfStaysWhole)
{
    WriteFile(target(), current);
    // Replacing the file with itself keeps it whole and still leaves a copy as ".old".
    handlers.ReplaceWarehouseData(target());
    EXPECT_EQ(readFile(target()), current);
    EXPECT_EQ(readFile(previous()), current);
}

TEST_F(WarehouseReplace, PreviousFileThatCannotMoveAsideStopsTheReplace)
{
    WriteFile(target(), current);
    // A folder of that name cannot be removed as a file.
    QDir().mkpath(previous() + u"/inside"_s);
    handlers.ReplaceWarehouseData(goods(u"new"_s));
    EXPECT_EQ(prompts.messages, QStringList{Texts::CannotMoveOldWarehouse()});
    EXPECT_EQ(readFile(target()), current);
}

// A sheet or a warehouse file given on a full disk: the copy failed only at its commit, unseen,
// and a cut file took the place of the installed sheet or the warehouse. The old one stays and
// the message says the disk is full.
TEST_F(WarehouseReplace, AFullDiskKeepsTheInstalledSheetAndTheWarehouseAndSaysSo)
{
    // Empty when no small disk can be had here, and the test then ends without checking anything.
    const QString disk = DurvanTest::SmallDiskOrRunThere(512);
    if (disk.isEmpty())
        return;
    // The sheets folder and the database folder lie on the small disk.
    QDir(Durvan::GetSheetsFolder()).removeRecursively();
    ASSERT_TRUE(QDir(disk).mkpath(u"sheets"_s));
    // The sheets folder becomes a link to a folder on the small disk; chopped(1) drops its
    // trailing slash.
    ASSERT_TRUE(QFile::link(disk + u"/sheets"_s, Durvan::GetSheetsFolder().chopped(1)));
    {
        TStoredOptions options;
        options.values().DatabaseFolder = disk;
        ASSERT_TRUE(options.Save().ok());
    }
    const QString warehouse = disk + u"/Data.qkdf"_s;
    ASSERT_EQ(Durvan::ConfiguredWarehouseFile(), warehouse);
    installSale("QVSALE1|1|sale");
    WriteFile(warehouse, current);
    const QString newerSheet = pack(u"sale.qvdi"_s, "QVSALE1|2|sale");
    const QString otherGoods = goods(u"new"_s);
    // Filled only after every input is written, so only the install and the replace run out of
    // room.
    DurvanTest::FillDisk(disk);

    EXPECT_FALSE(handlers.InstallSheetFile(newerSheet, false));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages.at(0).startsWith(Texts::SheetInstallErrorHeader() + Texts::SheetCopyFailed()));
    // The message ends with the disk-full text on its own line.
    EXPECT_TRUE(prompts.messages.at(0).endsWith(u'\n' + Durvan::DISK_FULL_TEXT)) << qPrintable(prompts.messages.at(0));
    EXPECT_EQ(readFile(installedSale), "QVSALE1|1|sale");
    EXPECT_EQ(readFile(saleSettings), SALE_SETTINGS);

    handlers.ReplaceWarehouseData(otherGoods);
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages.at(1), Texts::CannotCopyWarehouse() + u'\n' + Durvan::DISK_FULL_TEXT);
    EXPECT_EQ(readFile(warehouse), current);
    // Only the warehouse and the filler remain on the disk: no ".old" copy and no part-written
    // file.
    EXPECT_EQ(QDir(disk).entryList(QDir::Files, QDir::Name), (QStringList{u"Data.qkdf"_s, u"filler"_s}));
}

TEST_F(FileTypeHandlersTest, BackupGoesToTheBackupWindow)
{
    FakeBackupWindow backup;
    // The fourth argument gives these handlers a backup window; the fixture's handlers have none.
    TFileTypeHandlers withBackup(reader, starter, prompts, &backup);
    withBackup.OpenBackupForRestore(u"/tmp/all.qvdb"_s);
    EXPECT_EQ(backup.restored, QStringList{u"/tmp/all.qvdb"_s});
    EXPECT_TRUE(prompts.messages.isEmpty());
    // Without one the user is told, rather than nothing happening at all.
    handlers.OpenBackupForRestore(u"/tmp/all.qvdb"_s);
    EXPECT_EQ(prompts.messages,
              QStringList{Texts::BackupRestoreUnavailable() + u'\n' + Texts::LeftToRight(u"/tmp/all.qvdb"_s)});
}

// The reader keeps what it read for a start that asks again; a pack replaced in place, even by
// one of the same size, must be read anew.
TEST(SheetPackFileReader, APackReplacedInPlaceIsReadAgain)
{
    QTemporaryDir dir;
    const QString path = dir.path() + u"/sheet.qvd"_s;
    const auto pack = [](const QString &gid) {
        return SheetPackTest::PackBytes(u"[Info]\nName=n\nGID="_s + gid + u"\n[Table]\nCols=1\nname0=radif\n"_s);
    };
    WriteFile(path, pack(u"QVTEST01"_s));
    TSheetPackFileReader reader;
    ASSERT_TRUE(reader.ReadSheetPack(path).has_value());
    EXPECT_EQ(reader.ReadSheetPack(path)->GID, u"QVTEST01"_s);
    // The disk reader also fills LogoPng from the pack.
    EXPECT_FALSE(reader.ReadSheetPack(path)->LogoPng.isEmpty());

    const QDateTime first = QFileInfo(path).lastModified();
    // The new id has the same length, so the file size stays the same. Its modification time is
    // then set 5 seconds on, so the time differs whatever the file system's time resolution.
    WriteFile(path, pack(u"QVTEST02"_s));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(first.addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    const std::optional<TSheetPackInfo> again = reader.ReadSheetPack(path);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->GID, u"QVTEST02"_s);

    QFile::remove(path);
    // Once the file is gone nothing comes back, even though an earlier read was kept.
    EXPECT_FALSE(reader.ReadSheetPack(path).has_value());
}

TEST(SheetPackFileReader, ReadsTheHeaderOfARealPack)
{
    QTemporaryDir dir;
    const QString out = dir.path() + u"/out.qvdi"_s;
    WriteFile(out, SheetPackTest::PackBytes(uR"([Info]
Name=فاکتور آزمایشی
GID=QVTEST01
Version=1.5
Aouther=سازنده
PageSize=A4
Disc=توضیح
[Table]
Cols=1
name0=radif
)"_s));
    // A file that is not a pack, placed beside the real one, to be refused below.
    WriteFile(dir.path() + u"/report.xml"_s, "<report/>");

    TSheetPackFileReader reader;
    const std::optional<TSheetPackInfo> info = reader.ReadSheetPack(out);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->GID, u"QVTEST01"_s);
    // The version "1.5" is read as a number.
    EXPECT_DOUBLE_EQ(info->PageVersion, 1.5);
    EXPECT_EQ(info->Name, u"فاکتور آزمایشی"_s);
    EXPECT_EQ(info->Aouther, u"سازنده"_s);
    EXPECT_EQ(info->PageSize, u"A4"_s);
    EXPECT_EQ(info->Disc, u"توضیح"_s);

    EXPECT_FALSE(reader.ReadSheetPack(dir.path() + u"/report.xml"_s).has_value());
    EXPECT_FALSE(reader.ReadSheetPack(dir.path() + u"/none.qvdi"_s).has_value());
    // A folder is refused just like a missing file.
    EXPECT_FALSE(reader.ReadSheetPack(dir.path()).has_value());
}
} // namespace
