#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BooksTestSupport.h"
#include "books/BankFile.h"
#include "books/BooksError.h"
#include "foundation/CappedFileRead.h"
#include "foundation/DiskFull.h"
#include "foundation/DurvanDefines.h"
#include "support/SmallDisk.h"
#include "support/TempHome.h"

using namespace Durvan;
using namespace BooksTest;
using namespace Qt::Literals::StringLiterals;

namespace
{
const QString PREFIX = u"انبار "_s;

class BankFileTest : public ::testing::Test
{
protected:
    QString path() const { return m_dir.filePath(u"Data.qkdf"_s); }
    QString backup() const { return m_dir.filePath(u"backup/Data.qkdf.bak"_s); }

    Result<QStringList> save(const WarehouseData &data) const { return SaveBankFile(path(), data, backup()); }

    WarehouseData reload() const
    {
        Result<WarehouseData> loaded = LoadBankFile(path());
        EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? std::string() : loaded.error().message.toStdString());
        return loaded.ok() ? loaded.value() : WarehouseData();
    }

    QTemporaryDir m_dir;
};

TDataMem fullItem()
{
    TDataMem item;
    item.Code = u"K-01"_s;
    item.Sharh1 = u"کتاب"_s;
    item.Sharh2 = u"second"_s;
    item.Note = u"note"_s;
    item.Image = u"/pictures/k01.png"_s;
    item.Vahed = u"جلد"_s;
    item.Price0 = Currency::fromRaw(10005000);
    item.Price1 = Currency::fromRaw(20000);
    item.Price2 = Currency::fromRaw(-30000);
    item.Fe = Currency::fromRaw(125000000);
    item.CountEx = 12.75f;
    item.CountMin = -4;
    item.PID = u"{SHEET-GID}"_s;
    item.Index = 3;
    item.Unlimited = true;
    item.TaxCode = 2710001234567ull;
    item.Tax = 10;
    for (int slot = 1; slot <= 9; ++slot)
        item.DescriptionSlot(slot) = u"c"_s + QString::number(slot);
    item.Count = 3; // never stored
    return item;
}

QByteArray v0Record(quint32 code, const QByteArray &ansiText, qint64 feRaw, qint16 stock)
{
    QByteArray record(BANK_V0_RECORD_SIZE, '\0');
    writeAt<quint32>(record, 0, code);
    putShortString(record, 4, ansiText);
    writeAt<qint64>(record, 32, feRaw);
    writeAt<qint16>(record, 40, stock);
    return record;
}

// A version-2 file as the earlier program wrote it: `names` in `records` name records.
QByteArray v2NameRecords(const QStringList &names, int storedCount, int records)
{
    QByteArray bytes;
    for (int k = 0; k < records; ++k)
    {
        QByteArray record(BANK_V2_RECORD_SIZE, '\0');
        putShortString(record, 0, "000");
        for (int slot = 0; slot < 10; ++slot)
        {
            const int position = k * 10 + slot;
            if (position < names.size())
                putShortString(record, slot == 9 ? 512 : 1684 + 128 * slot, names.at(position).toUtf8());
        }
        writeAt<quint16>(record, 1552, static_cast<quint16>(storedCount));
        bytes += record;
    }
    writeAt<quint32>(bytes, 0, BANK_V2_HEADER);
    return bytes;
}
} // namespace

// Each version's ceiling is its name records and 250,000 goods; a larger file (sparse here, so it
// costs no disk) is refused before its records are read into memory.
TEST_F(BankFileTest, FileOverItsVersionsLimitIsRefusedBeforeReading)
{
    ASSERT_TRUE(save(WarehouseData{{}, DefaultWarehouseNames()}).ok());
    for (const int version : {2, 0})
    {
        if (version == 0)
        {
            QFile::remove(path());
            QFile plain(path());
            ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
            plain.write(QByteArray(BANK_V0_RECORD_SIZE, '\x01'));
        }
        ASSERT_EQ(ReadBankFileVersion(path()).value(), version);
        QFile file(path());
        if (version == 0) // at the limit exactly: read (a version 2 file that large takes long)
        {
            ASSERT_TRUE(file.resize(BankFileSizeLimit(version)));
            EXPECT_EQ(LoadBankFile(path()).value().WarehouseItems.size(), MAX_WAREHOUSE_ITEMS);
        }
        ASSERT_TRUE(file.resize(BankFileSizeLimit(version) + 1));
        const Result<WarehouseData> refused = LoadBankFile(path());
        ASSERT_FALSE(refused.ok()) << version;
        EXPECT_EQ(refused.error().code, beFileTooLarge);
        EXPECT_EQ(refused.error().message, FileTooLargeMessage(path(), BankFileSizeLimit(version)));
    }
    EXPECT_EQ(BankFileSizeLimit(2), (MAX_WAREHOUSE_NAMES / 11 + 1 + MAX_WAREHOUSE_ITEMS) * BANK_V2_RECORD_SIZE);
}

TEST_F(BankFileTest, OneItemWithTheDefaultNamesLaysOutTwoRecords)
{
    WarehouseData data{{fullItem()}, DefaultWarehouseNames()};
    const Result<QStringList> saved = save(data);
    ASSERT_TRUE(saved.ok()) << saved.error().message.toStdString();
    EXPECT_TRUE(saved.value().isEmpty());

    const QByteArray bytes = readWhole(path());
    ASSERT_EQ(bytes.size(), 5680);
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("F1FEFFFF"));
    // The name record: nine names in the description slots, the tenth slot empty, the count.
    EXPECT_EQ(readAt<quint16>(bytes, 1552), 9);
    for (int j = 0; j < 9; ++j)
        EXPECT_EQ(shortStringAt(bytes, 1684 + 128 * j), (PREFIX + QString::number(j + 1)).toUtf8());
    EXPECT_EQ(shortStringAt(bytes, 512), QByteArray());
    EXPECT_EQ(bytes.at(256), 0);

    const QByteArray item = bytes.mid(2840);
    EXPECT_EQ(shortStringAt(item, 0), "K-01");
    EXPECT_EQ(shortStringAt(item, 256), u"کتاب"_s.toUtf8());
    EXPECT_EQ(shortStringAt(item, 512), "second");
    EXPECT_EQ(shortStringAt(item, 768), "note");
    EXPECT_EQ(shortStringAt(item, 1024), "/pictures/k01.png");
    EXPECT_EQ(shortStringAt(item, 1280), u"جلد"_s.toUtf8());
    EXPECT_EQ(readAt<qint64>(item, 1536), 10005000);
    EXPECT_EQ(readAt<qint64>(item, 1544), 125000000);
    EXPECT_EQ(readAt<qint16>(item, 1552), 12);
    EXPECT_EQ(readAt<qint16>(item, 1554), -4);
    EXPECT_EQ(std::bit_cast<float>(readAt<quint32>(item, 1556)), 0.75f);
    EXPECT_EQ(shortStringAt(item, 1560), "{SHEET-GID}");
    EXPECT_EQ(readAt<qint64>(item, 1592), 20000);
    EXPECT_EQ(readAt<qint64>(item, 1600), -30000);
    EXPECT_EQ(item.at(1608), 3);
    EXPECT_EQ(item.at(1609), 1);
    EXPECT_EQ(item.mid(1610, 6), QByteArray(6, '\0'));
    EXPECT_EQ(readAt<quint64>(item, 1616), 2710001234567ull);
    EXPECT_EQ(item.at(1624), 10);
    EXPECT_EQ(item.mid(1625, 59), QByteArray(59, '\0'));
    for (int slot = 0; slot < 9; ++slot)
        EXPECT_EQ(shortStringAt(item, 1684 + 128 * slot), "c" + QByteArray::number(slot + 1));
    EXPECT_EQ(item.mid(2836, 4), QByteArray(4, '\0'));
}

TEST_F(BankFileTest, EveryFieldComesBackButTheOrderCount)
{
    TDataMem negative;
    negative.Code = u"N"_s;
    negative.CountEx = -2.5f;
    WarehouseData data{{fullItem(), negative, TDataMem()}, DefaultWarehouseNames()};
    ASSERT_TRUE(save(data).ok());
    const QByteArray bytes = readWhole(path());
    EXPECT_EQ(readAt<qint16>(bytes, 2 * 2840 + 1552), -2);
    EXPECT_EQ(std::bit_cast<float>(readAt<quint32>(bytes, 2 * 2840 + 1556)), -0.5f);

    const WarehouseData loaded = reload();
    data.WarehouseItems[0].Count = 0;
    EXPECT_EQ(loaded, data);
    EXPECT_EQ(loaded.WarehouseItems[0].CountEx, 12.75f);
    EXPECT_EQ(loaded.WarehouseItems[1].CountEx, -2.5f);
    EXPECT_TRUE(loaded.WarehouseItems[0].Unlimited);
}

TEST_F(BankFileTest, MissingFileStartsWithNineDefaultNames)
{
    const WarehouseData loaded = reload();
    EXPECT_TRUE(loaded.WarehouseItems.isEmpty());
    ASSERT_EQ(loaded.WarehouseNames.size(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(loaded.WarehouseNames[i], PREFIX + QString::number(i + 1));
}

TEST_F(BankFileTest, NameCountsKeepEveryName)
{
    struct Case
    {
        int names;
        int storedCount;
        int nameRecords;
    };
    const Case cases[] = {{9, 9, 1},   {10, 10, 1}, {11, 11, 2}, {20, 20, 2},    {21, 22, 3},
                          {22, 22, 3}, {30, 30, 3}, {31, 33, 4}, {110, 110, 11}, {0, 0, 1}};
    for (const Case &c : cases)
    {
        WarehouseData data;
        for (int i = 0; i < c.names; ++i)
            data.WarehouseNames.append(u"store "_s + QString::number(i + 1));
        data.WarehouseItems = {fullItem()};
        ASSERT_TRUE(save(data).ok()) << c.names;
        const QByteArray bytes = readWhole(path());
        EXPECT_EQ(bytes.size(), (c.nameRecords + 1) * 2840) << c.names;
        EXPECT_EQ(readAt<quint16>(bytes, 1552), c.storedCount) << c.names;

        const WarehouseData loaded = reload();
        EXPECT_EQ(loaded.WarehouseItems.size(), 1) << c.names;
        if (c.names == 0)
        {
            EXPECT_EQ(loaded.WarehouseNames, DefaultWarehouseNames()); // a stored 0 stands for nine
            continue;
        }
        ASSERT_EQ(loaded.WarehouseNames.size(), c.storedCount) << c.names;
        EXPECT_EQ(loaded.WarehouseNames.mid(0, c.names), data.WarehouseNames) << c.names;
        for (int i = c.names; i < c.storedCount; ++i)
            EXPECT_EQ(loaded.WarehouseNames[i], PREFIX + QString::number(i + 1));
    }
}

TEST_F(BankFileTest, MoreThan110NamesAreRefusedAndTheFileStays)
{
    WarehouseData data{{fullItem()}, DefaultWarehouseNames()};
    ASSERT_TRUE(save(data).ok());
    const QByteArray before = readWhole(path());
    for (int i = 9; i < 111; ++i)
        data.WarehouseNames.append(u"w"_s + QString::number(i));
    const Result<QStringList> saved = save(data);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().code, beTooManyWarehouses);
    EXPECT_EQ(readWhole(path()), before);
    EXPECT_EQ(FittingWarehouseNameCount(110), 110);
    EXPECT_EQ(FittingWarehouseNameCount(111), -1);
}

TEST_F(BankFileTest, OldFileWithMoreNamesThanSlotsStaysSaveable)
{
    // 150 names in 14 name records: the last ten had no slot and read back as default names.
    QStringList names;
    for (int i = 0; i < 140; ++i)
        names.append(u"hall "_s + QString::number(i + 1));
    ASSERT_TRUE(writeWhole(path(), v2NameRecords(names, 150, 14)));
    WarehouseData loaded = reload();
    ASSERT_EQ(loaded.WarehouseNames.size(), 150);
    EXPECT_EQ(loaded.WarehouseNames[149], PREFIX + u"150"_s);

    ASSERT_TRUE(save(loaded).ok());
    EXPECT_EQ(readWhole(path()).size(), 14 * 2840);
    EXPECT_EQ(reload(), loaded);

    // Renaming a warehouse that has no slot would lose the name: refused, the file stays.
    const QByteArray before = readWhole(path());
    loaded.WarehouseNames[145] = u"new hall"_s;
    const Result<QStringList> saved = save(loaded);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().code, beTooManyWarehouses);
    EXPECT_EQ(readWhole(path()), before);
}

TEST_F(BankFileTest, OldFileWith21NamesReadsTwoNameRecords)
{
    QStringList names;
    for (int i = 0; i < 21; ++i)
        names.append(u"old "_s + QString::number(i + 1));
    QByteArray bytes = v2NameRecords(names, 21, 2);
    QByteArray item(2840, '\0');
    putShortString(item, 0, "ITEM");
    bytes += item;
    ASSERT_TRUE(writeWhole(path(), bytes));

    const WarehouseData loaded = reload();
    ASSERT_EQ(loaded.WarehouseNames.size(), 21);
    EXPECT_EQ(loaded.WarehouseNames.mid(0, 20), names.mid(0, 20));
    EXPECT_EQ(loaded.WarehouseNames[20], PREFIX + u"21"_s); // had no slot in the old file
    ASSERT_EQ(loaded.WarehouseItems.size(), 1);
    EXPECT_EQ(loaded.WarehouseItems[0].Code, u"ITEM"_s);
}

TEST_F(BankFileTest, BlankOrZeroStoredNamesBecomeDefaults)
{
    QByteArray bytes = v2NameRecords({u"   "_s, u"Main"_s, QString()}, 3, 1);
    ASSERT_TRUE(writeWhole(path(), bytes));
    EXPECT_EQ(reload().WarehouseNames, (QStringList{PREFIX + u"1"_s, u"Main"_s, PREFIX + u"3"_s}));

    bytes = v2NameRecords({}, 0, 1);
    ASSERT_TRUE(writeWhole(path(), bytes));
    EXPECT_EQ(reload().WarehouseNames, DefaultWarehouseNames());
}

TEST_F(BankFileTest, PersianTextsAtTheByteLimitAreCutBetweenCharacters)
{
    TDataMem item;
    item.Code = u"ک"_s.repeated(200);       // 400 bytes into 255
    item.c1 = u"ب"_s.repeated(63) + u"x"_s; // exactly 127 bytes
    item.c2 = u"ب"_s.repeated(64);          // 128 bytes into 127
    item.PID = u"شناسه-برگه-طولانی"_s;
    WarehouseData data{
        {item},
        {u"ن"_s.repeated(64), u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s, u"h"_s, u"ن"_s.repeated(200)}};
    ASSERT_TRUE(save(data).ok());
    const QByteArray bytes = readWhole(path());
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(2840)), 254);
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(2840 + 1684)), 127);
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(2840 + 1684 + 128)), 126);
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(1684)), 126);
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(512)), 254);

    const WarehouseData loaded = reload();
    const TDataMem &back = loaded.WarehouseItems.at(0);
    EXPECT_EQ(back.Code, u"ک"_s.repeated(127));
    EXPECT_EQ(back.c1, item.c1);
    EXPECT_EQ(back.c2, u"ب"_s.repeated(63));
    EXPECT_EQ(back.PID, CutToUtf8Bytes(item.PID, PID_BYTE_CAPACITY));
    EXPECT_FALSE(back.PID.contains(QChar::ReplacementCharacter));
    EXPECT_EQ(loaded.WarehouseNames[0], u"ن"_s.repeated(63));
    EXPECT_EQ(loaded.WarehouseNames[9], u"ن"_s.repeated(127));
}

TEST_F(BankFileTest, TextTornByAnOlderWriterLosesOnlyTheTornCharacter)
{
    QByteArray bytes = v2NameRecords({}, 0, 1);
    QByteArray item(2840, '\0');
    const QByteArray torn = u"کتاب"_s.toUtf8().left(7); // three letters and half of the fourth
    putShortString(item, 0, torn);
    bytes += item;
    ASSERT_TRUE(writeWhole(path(), bytes));
    EXPECT_EQ(reload().WarehouseItems.at(0).Code, u"کتا"_s);
}

TEST_F(BankFileTest, VersionZeroFileReadsAnsiItemsAndIsSavedAsVersionTwo)
{
    QByteArray bytes = v0Record(1001, QByteArray::fromHex("d3e1c7e3"), 50000, 7)
                       + v0Record(7, QByteArray::fromHex("98cac7c8"), -10000, -3) + v0Record(4000000000u, "pen", 0, 0);
    ASSERT_TRUE(writeWhole(path(), bytes));
    EXPECT_EQ(ReadBankFileVersion(path()).value(), 0);

    WarehouseData loaded = reload();
    ASSERT_EQ(loaded.WarehouseItems.size(), 3);
    EXPECT_EQ(loaded.WarehouseItems[0].Code, u"1001"_s);
    EXPECT_EQ(loaded.WarehouseItems[0].Sharh1, u"سلام"_s);
    EXPECT_EQ(loaded.WarehouseItems[0].Fe.raw(), 50000);
    EXPECT_EQ(loaded.WarehouseItems[0].CountEx, 7.0f);
    EXPECT_EQ(loaded.WarehouseItems[1].Sharh1, u"کتاب"_s);
    EXPECT_EQ(loaded.WarehouseItems[1].CountEx, -3.0f);
    EXPECT_EQ(loaded.WarehouseItems[2].Code, u"4000000000"_s);
    EXPECT_TRUE(loaded.WarehouseNames.isEmpty());
    EXPECT_EQ(loaded.WarehouseItems[2].Index, 0);
    EXPECT_FALSE(loaded.WarehouseItems[2].Unlimited);

    ASSERT_TRUE(save(loaded).ok());
    EXPECT_EQ(ReadBankFileVersion(path()).value(), 2);
    EXPECT_EQ(reload().WarehouseItems, loaded.WarehouseItems);
}

TEST_F(BankFileTest, VersionOneFileSkipsItsHeaderRecord)
{
    QByteArray header(280, '\0');
    writeAt<quint32>(header, 0, BANK_V1_HEADER);
    QByteArray item(280, '\0');
    writeAt<quint32>(item, 0, 42);
    putShortString(item, 4, u"مداد"_s.toUtf8());
    writeAt<qint64>(item, 264, 25000);
    writeAt<qint16>(item, 272, 11);
    ASSERT_TRUE(writeWhole(path(), header + item + item.left(100)));
    EXPECT_EQ(ReadBankFileVersion(path()).value(), 1);

    const WarehouseData loaded = reload();
    ASSERT_EQ(loaded.WarehouseItems.size(), 1); // the cut-short record is not an item
    EXPECT_EQ(loaded.WarehouseItems[0].Code, u"42"_s);
    EXPECT_EQ(loaded.WarehouseItems[0].Sharh1, u"مداد"_s);
    EXPECT_EQ(loaded.WarehouseItems[0].Fe.raw(), 25000);
    EXPECT_EQ(loaded.WarehouseItems[0].CountEx, 11.0f);
}

TEST_F(BankFileTest, VersionComesFromTheFirstFourBytes)
{
    const std::pair<QByteArray, int> cases[] = {
        {QByteArray::fromHex("F0FEFFFF"), 1}, {QByteArray::fromHex("F1FEFFFF"), 2},
        {QByteArray::fromHex("EFFEFFFF"), 0}, {QByteArray::fromHex("D2040000"), 0},
        {QByteArray::fromHex("F3FEFFFF"), 4}, {QByteArray::fromHex("F1FE"), 0},
    };
    for (const auto &[head, version] : cases)
    {
        ASSERT_TRUE(writeWhole(path(), head));
        EXPECT_EQ(ReadBankFileVersion(path()).value(), version) << head.toHex().toStdString();
    }
}

TEST_F(BankFileTest, NewerVersionIsRefusedAndLeftAlone)
{
    QByteArray bytes(2840 * 2, 'x');
    writeAt<quint32>(bytes, 0, BANK_V2_HEADER + 1);
    ASSERT_TRUE(writeWhole(path(), bytes));
    const Result<WarehouseData> loaded = LoadBankFile(path());
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().code, beUnknownFileVersion);
    EXPECT_EQ(readWhole(path()), bytes);
}

TEST_F(BankFileTest, StockBeyondTheStoredWidthIsClampedWithANote)
{
    TDataMem high;
    high.Code = u"H"_s;
    high.CountEx = 40000.5f;
    TDataMem low;
    low.Code = u"L"_s;
    low.CountEx = -50000;
    const Result<QStringList> saved = save({{high, low}, DefaultWarehouseNames()});
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.value().size(), 2);
    const WarehouseData loaded = reload();
    EXPECT_EQ(loaded.WarehouseItems[0].CountEx, 32767.0f);
    EXPECT_EQ(loaded.WarehouseItems[1].CountEx, -32768.0f);
}

TEST_F(BankFileTest, PreviousFileIsKeptAsBackup)
{
    ASSERT_TRUE(save({{fullItem()}, DefaultWarehouseNames()}).ok());
    EXPECT_FALSE(QFile::exists(backup())); // nothing to keep the first time
    const QByteArray first = readWhole(path());
    ASSERT_TRUE(save({{}, DefaultWarehouseNames()}).ok());
    EXPECT_EQ(readWhole(backup()), first);
    EXPECT_EQ(readWhole(path()).size(), 2840);
}

TEST_F(BankFileTest, SaveThatFailsHalfWayLeavesTheOldFile)
{
    ASSERT_TRUE(save({{fullItem()}, DefaultWarehouseNames()}).ok());
    const QByteArray before = readWhole(path());

    WarehouseData big{{}, DefaultWarehouseNames()};
    for (int i = 0; i < 200; ++i)
        big.WarehouseItems.append(fullItem());
    // The file-size limit stops the writer after about a fifth of the new file.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    limited.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const Result<QStringList> saved = save(big);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().code, beFileWrite);
    EXPECT_EQ(readWhole(path()), before);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{u"Data.qkdf"_s}); // no stray temporary
    EXPECT_EQ(reload().WarehouseItems.size(), 1);
}

TEST_F(BankFileTest, ACheckedFileHasNoRecordThatIsNotGoods)
{
    ASSERT_TRUE(save({{fullItem(), fullItem()}, DefaultWarehouseNames()}).ok());
    const QByteArray saved = readWhole(path());
    EXPECT_TRUE(CheckBankFile(path()).ok()) << "a file of ours";
    // Damage to the second item (the third record), one kind at a time.
    constexpr int ITEM = 2 * BANK_V2_RECORD_SIZE;
    struct Case
    {
        const char *what;
        std::function<void(QByteArray &)> damage;
    };
    const Case cases[] = {
        {"a stock fraction that is no number", [](QByteArray &b) { writeAt<quint32>(b, ITEM + 1556, 0x7FC00000u); }},
        {"a stock fraction of a whole unit", [](QByteArray &b) { writeAt<float>(b, ITEM + 1556, 1.5f); }},
        {"an unlimited flag that is no flag", [](QByteArray &b) { b[ITEM + 1609] = 7; }},
        {"a price past any real one", [](QByteArray &b) { writeAt<qint64>(b, ITEM + 1544, -(1LL << 62)); }},
        {"a description that is no UTF-8",
         [](QByteArray &b) {
             putShortString(b, ITEM + 256,
                            "\xC3"
                            "(ab");
         }},
        {"a name longer than its slot", [](QByteArray &b) { b[1684] = static_cast<char>(200); }},
        {"a half record at the end", [](QByteArray &b) { b.append(100, '\0'); }},
    };
    for (const Case &c : cases)
    {
        QByteArray damaged = saved;
        c.damage(damaged);
        ASSERT_TRUE(writeWhole(path(), damaged));
        EXPECT_FALSE(CheckBankFile(path()).ok()) << c.what;
    }
}

TEST_F(BankFileTest, MissingFolderIsMadeButAFileInTheWayFails)
{
    const QString nested = m_dir.filePath(u"data/folder/Data.qkdf"_s);
    ASSERT_TRUE(SaveBankFile(nested, {{fullItem()}, DefaultWarehouseNames()}, QString()).ok());
    EXPECT_EQ(readWhole(nested).size(), 2 * 2840);

    ASSERT_TRUE(writeWhole(m_dir.filePath(u"plain"_s), "not a folder"));
    const QString blocked = m_dir.filePath(u"plain/Data.qkdf"_s);
    const Result<QStringList> saved = SaveBankFile(blocked, {{fullItem()}, DefaultWarehouseNames()}, QString());
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().code, beFileWrite);
    EXPECT_EQ(readWhole(m_dir.filePath(u"plain"_s)), "not a folder");
}

TEST_F(BankFileTest, RunsWarehouseFileIsBackedUpIntoTheBackupFolder)
{
    const QString previous = WarehouseFilePath();
    setWarehouseFilePath(path());
    ASSERT_TRUE(SaveBankFile(WarehouseData{{fullItem()}, DefaultWarehouseNames()}).ok());
    ASSERT_TRUE(SaveBankFile(WarehouseData{{}, {u"one"_s}}).ok());
    const Result<WarehouseData> loaded = LoadBankFile();
    setWarehouseFilePath(previous);

    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.value().WarehouseNames, QStringList{u"one"_s});
    EXPECT_EQ(BankFileBackupPath(path()), GetBackupFolder() + u"Data.qkdf.bak"_s);
    EXPECT_EQ(readWhole(BankFileBackupPath(path())).size(), 2 * 2840);
}

// A save that finds the disk full said "Unknown error" (the failure comes at the flush, where the
// system gives no words): it says the disk is full and that the file stayed as it was.
TEST(BankFileFullDisk, AFullDiskIsSaidInPersianAndTheFileStaysAsItWas)
{
    const QString disk = DurvanTest::SmallDiskOrRunThere(512);
    if (disk.isEmpty())
        return;
    const QString path = disk + u"/Data.qkdf"_s;
    const QString backup = disk + u"/backup/Data.qkdf.bak"_s;
    ASSERT_TRUE(SaveBankFile(path, {{fullItem()}, DefaultWarehouseNames()}, backup).ok());
    const QByteArray before = readWhole(path);
    DurvanTest::FillDisk(disk);
    WarehouseData big{{}, DefaultWarehouseNames()};
    for (int i = 0; i < 100; ++i)
        big.WarehouseItems.append(fullItem());

    const Result<QStringList> saved = SaveBankFile(path, big, backup);
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(saved.error().message.contains(DISK_FULL_TEXT)) << qPrintable(saved.error().message);
    EXPECT_FALSE(saved.error().message.contains(u"Unknown error"_s)) << qPrintable(saved.error().message);
    EXPECT_EQ(readWhole(path), before);
}

// Older builds copied the warehouse's backup under a name of its own first; a save stopped before
// the rename left that copy for good. The next start removes it.
TEST(BankFileLeftovers, AStoppedSavesCopyIsRemovedAtTheNextStart)
{
    DurvanTest::TempHome home;
    const QString path = home.filePath(u"Data.qkdf"_s);
    const QString unfinished = BankFileBackupPath(path) + u".new"_s;
    QDir().mkpath(QFileInfo(unfinished).absolutePath());
    QFile file(unfinished);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("half a copy");
    file.close();
    EXPECT_EQ(RemoveUnfinishedBankFileCopies(path), QStringList{unfinished});
    EXPECT_FALSE(QFileInfo::exists(unfinished));
}
