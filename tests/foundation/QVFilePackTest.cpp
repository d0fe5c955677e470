/*
 * Exercises TQVFilePack, which stores named byte blobs in one file. The layout is a 30-byte plain
 * header, a 4-byte count, then for each entry a 24-byte head (a 4-byte length and a 20-byte
 * space-padded name) followed by its data. Everything after the header is scrambled with a running
 * key. The checks cover round trips through files and byte arrays, the two scrambler directions,
 * size caps for whole packs and single entries, and refusal of damaged input. They also cover
 * case-insensitive lookup, collecting names by ending, and a failed save that keeps the old file,
 * plus the CappedFileRead limits and messages the loader relies on.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "FileSizeLimit.h"
#include "foundation/CappedFileRead.h"
#include "foundation/QVFilePack.h"
#include "foundation/QVStringTools.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Returns an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A pack's plain bytes (header, count, entries) made by hand, then scrambled as on disk.
QByteArray scrambled(QByteArray plain)
{
    // Bytes before HEADER_SIZE stay as they are and the rest is scrambled. This lets hand-made
    // damaged packs pass through the loader's normal unscrambling, so only their numbers are
    // wrong.
    Durvan::ScramblePackBytes(plain, TQVFilePack::HEADER_SIZE);
    return plain;
}

// Writes four little-endian bytes, the form the hand-made packs use for counts and lengths.
QByteArray int32Bytes(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(value, bytes.data());
    return bytes;
}

QByteArray plainHeader()
{
    return SHEET_PACK_HEADER.toLatin1();
}
} // namespace

TEST(TQVFilePack, EmptyPackIs34BytesAndKeepsItsHeader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"empty.qvd"_s);
    TQVFilePack pack;
    pack.setHeader(BACKUP_PACK_HEADER);
    ASSERT_TRUE(pack.SaveToFile(path).ok());
    const QByteArray bytes = readAll(path);
    // An empty pack is just the 30-byte header plus the 4-byte count.
    ASSERT_EQ(bytes.size(), 34);
    // The header text is padded with zero bytes to fill its 30 bytes.
    EXPECT_EQ(bytes.left(30), BACKUP_PACK_HEADER.toLatin1() + QByteArray(6, '\0'));
    TQVFilePack back;
    ASSERT_TRUE(back.LoadFromFile(path).ok());
    EXPECT_EQ(back.Header(), BACKUP_PACK_HEADER);
    EXPECT_TRUE(back.FileItems.isEmpty());
}

TEST(TQVFilePack, EntriesRoundTripInOrderWithScrambledBody)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"p.qvd"_s);
    TQVFilePack pack;
    pack.setHeader(SHEET_PACK_HEADER);
    // The bytes run 0 to 255 and then 0 to 43, so every byte value must survive the scrambling.
    QByteArray binary(300, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i);
    pack.AddFile(u"config.ini"_s, QByteArray("[Sheet]\n"));
    // This 25-character name is cut to its first 20 characters when saved.
    pack.AddFile(u"a name longer than twenty"_s, binary);
    pack.AddFile(u"  spaced  "_s, QByteArray());
    ASSERT_TRUE(pack.SaveToFile(path).ok());

    const QByteArray bytes = readAll(path);
    EXPECT_EQ(bytes.left(30), plainHeader());
    // 34 bytes of header and count, three 24-byte heads, then 8 + 300 + 0 data bytes.
    EXPECT_EQ(bytes.size(), 34 + 3 * 24 + 8 + 300);
    // After scrambling, neither the count 3 nor any entry name is visible in the file.
    EXPECT_NE(bytes.mid(30, 4), int32Bytes(3)); // the count is not readable as it stands
    EXPECT_FALSE(bytes.contains("config.ini"));

    TQVFilePack back;
    ASSERT_TRUE(back.LoadFromFile(path).ok());
    EXPECT_EQ(back.Header(), SHEET_PACK_HEADER.trimmed()); // the trailing space is trimmed on reading
    ASSERT_EQ(back.FileItems.size(), 3);
    EXPECT_EQ(back.FileItems.at(0).Name, u"config.ini"_s);
    EXPECT_EQ(back.FileItems.at(0).Stream, QByteArray("[Sheet]\n"));
    EXPECT_EQ(back.FileItems.at(1).Name, u"a name longer than t"_s);
    EXPECT_EQ(back.FileItems.at(1).Stream, binary);
    // The padded name comes back with its surrounding spaces trimmed.
    EXPECT_EQ(back.FileItems.at(2).Name, u"spaced"_s);
}

TEST(TQVFilePack, ScramblerDirectionsUndoEachOther)
{
    // The first 30 bytes act as the header and must stay put. The 1000 identical body bytes show
    // the output varying along the body.
    QByteArray bytes = QByteArray(30, 'h') + QByteArray(1000, 'x');
    const QByteArray original = bytes;
    Durvan::ScramblePackBytes(bytes, 30);
    EXPECT_EQ(bytes.left(30), original.left(30));
    EXPECT_NE(bytes.mid(30), original.mid(30));
    EXPECT_NE(bytes.mid(30, 500), bytes.mid(530, 500)); // the running key varies the output
    Durvan::UnscramblePackBytes(bytes, 30);
    EXPECT_EQ(bytes, original);
}

// The key's products pass the range of int: the step must wrap as 16-bit unsigned arithmetic,
// giving exactly the bytes of every pack already written (the shipped sheets among them).
TEST(TQVFilePack, ScramblerOverflowKeepsTheBytesOfPacksInCirculation)
{
    // Eight 0xFF bytes then 0 to 7, scrambled from offset 0. The expected hex pins the exact
    // output, so any change to the key arithmetic shows here.
    QByteArray bytes = QByteArray(8, '\xFF') + QByteArray("\x00\x01\x02\x03\x04\x05\x06\x07", 8);
    Durvan::ScramblePackBytes(bytes, 0);
    EXPECT_EQ(bytes.toHex(), QByteArray("a264d55109bf4b7e757e2d95a5820d7a"));
    Durvan::UnscramblePackBytes(bytes, 0);
    EXPECT_EQ(bytes, QByteArray(8, '\xFF') + QByteArray("\x00\x01\x02\x03\x04\x05\x06\x07", 8));
}

TEST(TQVFilePack, PackOverTheLimitIsRefusedBeforeItIsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"big.qvdb"_s);
    TQVFilePack pack;
    pack.setHeader(BACKUP_PACK_HEADER);
    // The whole file is 34 + 24 + 4000 = 4058 bytes: over a 4000-byte limit and under 5000.
    pack.AddFile(u"data"_s, QByteArray(4000, 'x'));
    ASSERT_TRUE(pack.SaveToFile(path).ok());

    TQVFilePack back;
    // This earlier entry must be cleared even though the load is refused.
    back.AddFile(u"kept"_s, QByteArray("x"));
    const Durvan::Result<void> refused = back.LoadFromFile(path, 4000);
    ASSERT_FALSE(refused.ok());
    // The error message is exactly the one FileTooLargeMessage builds for this path and limit.
    EXPECT_EQ(refused.error().message, Durvan::FileTooLargeMessage(path, 4000));
    EXPECT_TRUE(back.FileItems.isEmpty());
    EXPECT_TRUE(back.LoadFromFile(path, 5000).ok());
}

// Reading stops one byte past the limit also where the size is not known in advance: a device
// that never ends is refused instead of filling memory.
TEST(CappedFileRead, RefusesWhatIsLargerThanTheLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"f"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(100, 'a'));
    file.close();
    // A file exactly at the limit is read whole; with a limit one byte smaller, it is refused as
    // CappedReadTooLarge.
    EXPECT_EQ(Durvan::ReadFileCapped(path, 100).value(), QByteArray(100, 'a'));
    EXPECT_EQ(Durvan::ReadFileCapped(path, 99).error().code, Durvan::CappedReadTooLarge);
    // A device has no size to hold against the limit: it is refused before a byte is read.
    EXPECT_EQ(Durvan::ReadFileCapped(u"/dev/zero"_s, 3 * Durvan::MEGABYTE).error().code, Durvan::CappedReadNotAFile);
    // A path that cannot be opened gives CappedReadUnreadable.
    EXPECT_EQ(Durvan::ReadFileCapped(dir.filePath(u"missing"_s), 100).error().code, Durvan::CappedReadUnreadable);
    // The message names the file and states the limit in a unit chosen from its size: 64 for
    // SHEET_PACK_SIZE_LIMIT and 1 for BACKUP_PACK_SIZE_LIMIT.
    EXPECT_EQ(
        Durvan::FileTooLargeMessage(u"a.qvd"_s, Durvan::SHEET_PACK_SIZE_LIMIT),
        u"فایل «a.qvd» بزرگ‌تر از 64 مگابایت است و خوانده نمی‌شود؛ شاید فایل آسیب دیده باشد."_s);
    EXPECT_EQ(
        Durvan::FileTooLargeMessage(u"b.qvdb"_s, Durvan::BACKUP_PACK_SIZE_LIMIT),
        u"فایل «b.qvdb» بزرگ‌تر از 1 گیگابایت است و خوانده نمی‌شود؛ شاید فایل آسیب دیده باشد."_s);
}

TEST(TQVFilePack, LookupIsCaseInsensitiveAndTheLaterEntryWins)
{
    TQVFilePack pack;
    // AddFile appends even when a name differs only in case, so all three entries remain.
    pack.AddFile(u"logo"_s, QByteArray("1"));
    pack.AddFile(u"LOGO"_s, QByteArray("2"));
    pack.AddFile(u"other"_s, QByteArray("3"));
    // The query is trimmed and matched ignoring case, and the later of the two matches, index 1,
    // is returned; with no match the result is -1.
    EXPECT_EQ(pack.GetFileIndex(u" Logo "_s), 1);
    EXPECT_EQ(pack.GetFileIndex(u"none"_s), -1);
    EXPECT_EQ(pack.FileItems.size(), 3);
}

TEST(TQVFilePack, CollectsNamesByEnding)
{
    TQVFilePack pack;
    for (const QString &name : {u"a.ttf"_s, u".ttf"_s, u"B.TTF"_s, u"c.png"_s})
        pack.AddFile(name, QByteArray());
    TQKStrings files;
    // The list is filled beforehand to show that the call replaces its text rather than adding to
    // it.
    files.SetText(u"stale;x"_s);
    // The ending is trimmed and matched ignoring case. The bare .ttf name is not collected, so a
    // name needs something before its ending.
    EXPECT_TRUE(pack.GetFilesWithExt(u" .TTF "_s, files));
    // Names keep their stored case and come in pack order, joined with commas.
    EXPECT_EQ(files.Text(), u"a.ttf,B.TTF"_s);
    // With no match, the call returns false and empties the list.
    EXPECT_FALSE(pack.GetFilesWithExt(u".wav"_s, files));
    EXPECT_EQ(files.Text(), QString());
}

TEST(TQVFilePack, DamagedPacksAreRefusedAndLeaveNoEntries)
{
    TQVFilePack good;
    good.AddFile(u"a.txt"_s, QByteArray("hello"));
    good.AddFile(u"b.txt"_s, QByteArray("world!"));
    // A valid pack with a 5-byte and a 6-byte entry, which the truncated cases cut short.
    const QByteArray whole = good.SaveToBytes();

    // The 24-byte head of a 5-byte entry named a.txt; the forged cases reuse its name part with
    // other lengths.
    const QByteArray entryHead = int32Bytes(5) + QByteArray("a.txt").leftJustified(20, ' ');
    struct Case
    {
        const char *what;
        QByteArray bytes;
    };
    // 20 bytes falls short of the 30-byte header. Three bytes off the end cut into the 6-byte data
    // of the second entry. 34 + 24 + 5 + 10 bytes end 10 bytes into the second head. The forged
    // counts and lengths each claim more, or fewer than zero, bytes than follow.
    const Case cases[] = {
        {"shorter than the header", whole.left(20)},
        {"truncated in the second entry's data", whole.left(whole.size() - 3)},
        {"truncated in an entry head", whole.left(34 + 24 + 5 + 10)},
        {"negative count", scrambled(plainHeader() + int32Bytes(-1))},
        {"count far beyond the data", scrambled(plainHeader() + int32Bytes(0x7FFFFFFF) + entryHead + "hello")},
        {"negative length", scrambled(plainHeader() + int32Bytes(1) + int32Bytes(-5) + entryHead.mid(4) + "hello")},
        {"length beyond the data",
         scrambled(plainHeader() + int32Bytes(1) + int32Bytes(0x7FFFFFF0) + entryHead.mid(4) + "hello")},
    };
    // From memory and from a file, which is read front to back as it is unscrambled.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"damaged.qvd"_s);
    // Each case is written to disk and then loaded twice, from memory and from the file, each time
    // into a pack that already holds one entry.
    for (const Case &c : cases)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        out.close();
        for (const bool fromFile : {false, true})
        {
            TQVFilePack pack;
            pack.AddFile(u"previous"_s, QByteArray("x"));
            const Durvan::Result<void> loaded = fromFile ? pack.LoadFromFile(file) : pack.LoadFromBytes(c.bytes);
            EXPECT_FALSE(loaded.ok()) << c.what << fromFile;
            if (!loaded.ok())
            {
                EXPECT_FALSE(loaded.error().message.isEmpty()) << c.what;
            }
            // A failed load leaves the pack empty, including the entry that was there before.
            EXPECT_TRUE(pack.FileItems.isEmpty()) << c.what << fromFile;
        }
    }
    // The undamaged pack still loads, which shows the failures come from the damage alone.
    TQVFilePack pack;
    ASSERT_TRUE(pack.LoadFromBytes(whole).ok());
    EXPECT_EQ(pack.FileItems.size(), 2);
}

// Saved through its buffer and read back front to back, a pack is the same bytes as built in
// memory, also where entries run across the buffer's edges; an entry over its own cap is
// refused by its length, before its bytes are read.
TEST(TQVFilePack, StreamedSavingAndLoadingKeepTheBytesAndHonourEntryCaps)
{
    TQVFilePack pack;
    pack.setHeader(BACKUP_PACK_HEADER);
    // Just over 3 MiB of varying bytes, so this entry runs across buffer edges while saving and
    // loading.
    QByteArray big(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 31 + i / 7);
    pack.AddFile(u"small"_s, QByteArray("abc"));
    pack.AddFile(u"big"_s, big);
    pack.AddFile(u"empty"_s, QByteArray());
    // The last entry is 9 bytes short of 1 MiB, so it ends at a different offset than the big one.
    pack.AddFile(u"tail"_s, big.left(1024 * 1024 - 9));
    QTemporaryDir dir;
    const QString file = dir.filePath(u"big.qvdb"_s);
    ASSERT_TRUE(pack.SaveToFile(file).ok());
    // The streamed file matches SaveToBytes byte for byte.
    EXPECT_EQ(readAll(file), pack.SaveToBytes());

    TQVFilePack back;
    ASSERT_TRUE(back.LoadFromFile(file).ok());
    ASSERT_EQ(back.FileItems.size(), 4);
    EXPECT_EQ(back.Header(), BACKUP_PACK_HEADER);
    EXPECT_EQ(back.FileItems.at(1).Stream, big);
    EXPECT_EQ(back.FileItems.at(3).Stream, big.left(1024 * 1024 - 9));

    // The third argument caps each entry by name. It allows 1 MiB for big, which holds over 3 MiB,
    // so the load fails with TOO_LARGE, names that entry and clears the pack.
    const auto capped = back.LoadFromFile(file, Durvan::BACKUP_PACK_SIZE_LIMIT, [](const QString &name) {
        return name == u"big"_s ? qint64(1024 * 1024) : qint64(1024 * 1024 * 1024);
    });
    ASSERT_FALSE(capped.ok());
    EXPECT_EQ(capped.error().code, TQVFilePack::TOO_LARGE);
    EXPECT_TRUE(capped.error().message.contains(u"big"_s));
    EXPECT_TRUE(back.FileItems.isEmpty());
}

TEST(TQVFilePack, MissingFileGivesTheMessage)
{
    TQVFilePack pack;
    const Durvan::Result<void> loaded = pack.LoadFromFile(u"/nonexistent/p.qvd"_s);
    ASSERT_FALSE(loaded.ok());
    // A path that cannot be opened gives PACK_MISSING_MESSAGE.
    EXPECT_EQ(loaded.error().message, PACK_MISSING_MESSAGE);
}

TEST(TQVFilePack, SaveThatFailsHalfWayKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"p.qvd"_s);
    TQVFilePack small;
    small.AddFile(u"a.txt"_s, QByteArray("old"));
    ASSERT_TRUE(small.SaveToFile(path).ok());
    const QByteArray before = readAll(path);

    TQVFilePack big;
    big.AddFile(u"big.bin"_s, QByteArray(200000, 'z'));
    Durvan::Result<void> saved;
    {
        // Inside this scope, the 8192 limit set through FileSizeLimit makes the 200000-byte save
        // fail part way.
        DurvanTest::FileSizeLimit limit(8192);
        saved = big.SaveToFile(path);
    }
    EXPECT_FALSE(saved.ok());
    // The old file keeps its bytes, and no other file is left behind in the directory.
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"p.qvd"_s});
}

TEST(TQVFilePack, AddsFilesFromDiskAndWritesSingleEntries)
{
    QTemporaryDir dir;
    {
        QFile file(dir.filePath(u"in.txt"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("data");
    }
    TQVFilePack pack;
    // This overload reads the data from a disk path. A missing file is reported as a failure and
    // adds nothing.
    ASSERT_TRUE(pack.AddFile(u"in.txt"_s, dir.filePath(u"in.txt"_s)).ok());
    EXPECT_FALSE(pack.AddFile(u"x"_s, dir.filePath(u"missing"_s)).ok());
    ASSERT_EQ(pack.FileItems.size(), 1);

    const QString target = dir.filePath(u"deep/er/out.txt"_s);
    // Saving creates the missing deep/er folders. With false, an existing file is not overwritten
    // and the call returns false; with true, it is replaced.
    EXPECT_TRUE(pack.FileItems.at(0).SaveToFile(target, false));
    EXPECT_EQ(readAll(target), QByteArray("data"));
    TQVFileItem other{u"o"_s, QByteArray("new")};
    EXPECT_FALSE(other.SaveToFile(target, false));
    EXPECT_EQ(readAll(target), QByteArray("data"));
    EXPECT_TRUE(other.SaveToFile(target, true));
    EXPECT_EQ(readAll(target), QByteArray("new"));
}
