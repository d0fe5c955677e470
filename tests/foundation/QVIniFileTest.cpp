/*
 * Tests TQVIniFiles, an in-memory INI reader and writer, through its text, file and stream loaders
 * and savers, along with the one-shot helpers Durvan::ReadIniValue and Durvan::IniValueExists.
 * Small helpers build an instance from text and read or write whole files. The tests cover parsing
 * rules, typed conversions, write order, refused writes, byte order mark handling, and what load
 * and save keep when they fail.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "FileSizeLimit.h"
#include "foundation/QVIniFile.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Builds an instance from text only; the load result is not checked.
TQVIniFiles iniFrom(const QString &text)
{
    TQVIniFiles ini;
    ini.LoadFromText(text);
    return ini;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // Returns empty bytes when the file is missing, so the comparisons after a failed save still
    // run.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}
} // namespace

TEST(TQVIniFiles, ParsesSectionsKeysAndValuesByTheReadingRules)
{
    // The line before any section is dropped and comment and blank lines are skipped. Spaces
    // around names, keys and values are trimmed, a line with no = adds no key, and an empty
    // section still counts.
    const TQVIniFiles ini = iniFrom(u"lost=1\n; note\n  [ Info ]  \n Name = \"A = B\" \r\n\nFlag\n[Empty]\n"_s);
    EXPECT_EQ(ini.Sections(), QStringList({u"Info"_s, u"Empty"_s}));
    QString value;
    // Section and key lookups ignore letter case.
    EXPECT_TRUE(ini.ReadString(u"info"_s, u"NAME"_s, u"d"_s, value));
    EXPECT_EQ(value, u"\"A = B\""_s); // quotes stay, split at the first "="
    EXPECT_FALSE(ini.KeyExist(u"Info"_s, u"lost"_s));
    EXPECT_FALSE(ini.ReadString(u"Info"_s, u"Missing"_s, u"d"_s, value));
    EXPECT_EQ(value, u"d"_s);
    QStringList keys{u"stale"_s};
    // When the section is found, the output list is cleared before it is filled.
    EXPECT_TRUE(ini.ReadSection(u"Empty"_s, keys));
    EXPECT_TRUE(keys.isEmpty());
    EXPECT_FALSE(ini.ReadSection(u"None"_s, keys));
}

TEST(TQVIniFiles, EmptyValueIsPresentNotDefault)
{
    QString value;
    // K= with nothing after it is a present, empty value, so the default def is not used.
    EXPECT_TRUE(iniFrom(u"[S]\nK=\n"_s).ReadString(u"S"_s, u"K"_s, u"def"_s, value));
    EXPECT_EQ(value, QString());
}

TEST(TQVIniFiles, ConvertsTypedValues)
{
    struct Case
    {
        QString stored;
        bool present;
        qint32 integer;
        bool boolean;
        double real;
    };
    // Defaults: 7, false, 2.5. A present value that does not convert gives the default and true.
    const Case cases[] = {
        {u"abc"_s, true, 7, false, 2.5},
        {u"0x1F"_s, true, 31, false, 2.5},
        {u"$1f"_s, true, 31, false, 2.5},
        {u"$FFFFFFFF"_s, true, -1, false, 2.5},
        {u"-42"_s, true, -42, true, -42},
        {u"2"_s, true, 2, true, 2},
        {u"0"_s, true, 0, false, 0},
        {u"TRUE"_s, true, 7, true, 2.5},
        {u"false"_s, true, 7, false, 2.5},
        {u"yes"_s, true, 7, false, 2.5},
        {u"1.25"_s, true, 7, true, 1.25},
        {u"1,25"_s, true, 7, false, 2.5},
        {u"99999999999"_s, true, 7, true, 99999999999.0},
        {u"inf"_s, true, 7, false, 2.5},
    };
    // Hex works with 0x and $ prefixes, and $FFFFFFFF wraps to -1 as 32 bits. Bool is true for
    // TRUE or a non-zero decimal but false for hex. 99999999999 overflows qint32 but fits a
    // double, and neither 1,25 nor inf parses as a number.
    for (const Case &c : cases)
    {
        const TQVIniFiles ini = iniFrom(u"[S]\nK="_s + c.stored + u"\n"_s);
        qint32 integer = 0;
        bool boolean = true;
        double real = 0;
        // ReadInteger reports whether the key exists, not whether the value converted.
        EXPECT_EQ(ini.ReadInteger(u"S"_s, u"K"_s, 7, integer), c.present) << qPrintable(c.stored);
        EXPECT_EQ(integer, c.integer) << qPrintable(c.stored);
        EXPECT_TRUE(ini.ReadBool(u"S"_s, u"K"_s, false, boolean));
        EXPECT_EQ(boolean, c.boolean) << qPrintable(c.stored);
        EXPECT_TRUE(ini.ReadDouble(u"S"_s, u"K"_s, 2.5, real));
        EXPECT_DOUBLE_EQ(real, c.real) << qPrintable(c.stored);
    }
    qint32 integer = 0;
    // With no key at all, the result is false and the default is written to the output.
    EXPECT_FALSE(iniFrom(QString()).ReadInteger(u"S"_s, u"K"_s, 5, integer));
    EXPECT_EQ(integer, 5);
}

TEST(TQVIniFiles, WritesInPlaceAndAppendsNewSectionsAfterTheOthers)
{
    TQVIniFiles ini = iniFrom(u"[A]\nx=1\ny=2\n[B]\nz=3\n"_s);
    // The case-insensitive match rewrites x in place under A.
    EXPECT_TRUE(ini.WriteString(u"a"_s, u"X"_s, u"one"_s));
    // A new key goes after the section's last key.
    EXPECT_TRUE(ini.WriteInteger(u"A"_s, u"w"_s, -5));
    EXPECT_TRUE(ini.WriteBool(u"C"_s, u"b"_s, true));
    EXPECT_TRUE(ini.WriteDouble(u"C"_s, u"d"_s, 0.1 + 0.2));
    EXPECT_TRUE(ini.WriteDouble(u"C"_s, u"e"_s, 1234567.5));
    // Each section ends with an empty line and the new section C goes last. true is saved as 1,
    // 0.1 + 0.2 as 0.3, and 1234567.5 in full.
    EXPECT_EQ(ini.SaveToText(), u"[A]\nx=one\ny=2\nw=-5\n\n[B]\nz=3\n\n[C]\nb=1\nd=0.3\ne=1234567.5\n\n"_s);
}

TEST(TQVIniFiles, RefusesWritesTheReaderWouldNotGiveBack)
{
    TQVIniFiles ini;
    // Keys with = or only spaces, values with line breaks, and section names with ] are refused,
    // and a refused write creates no section.
    EXPECT_FALSE(ini.WriteString(u"S"_s, u"a=b"_s, u"v"_s));
    EXPECT_FALSE(ini.WriteString(u"S"_s, u" "_s, u"v"_s));
    EXPECT_FALSE(ini.WriteString(u"S"_s, u"k"_s, u"two\nlines"_s));
    EXPECT_FALSE(ini.WriteString(u"S]"_s, u"k"_s, u"v"_s));
    EXPECT_TRUE(ini.Sections().isEmpty());
}

TEST(TQVIniFiles, FilesWithAndWithoutByteOrderMarkReadTheSameAndPersianSurvives)
{
    QTemporaryDir dir;
    const QString persian = u"فروشنده ي ك ی ک"_s;
    const QByteArray body = u"; c\n[Info]\nDisplayName="_s.toUtf8() + persian.toUtf8() + "\n";
    // The same body, once with the UTF-8 byte order mark in front.
    writeAll(dir.filePath(u"bom.ini"_s), "\xEF\xBB\xBF" + body);
    writeAll(dir.filePath(u"plain.ini"_s), body);
    for (const QString &name : {u"bom.ini"_s, u"plain.ini"_s})
    {
        TQVIniFiles ini(dir.filePath(name));
        QString value;
        EXPECT_TRUE(ini.ReadString(u"Info"_s, u"DisplayName"_s, QString(), value));
        EXPECT_EQ(value, persian);
        ASSERT_TRUE(ini.SaveToFile(dir.filePath(u"out.ini"_s)).ok());
        // Saving writes the mark whether or not the source had it, and the comment line is not
        // kept.
        EXPECT_EQ(readAll(dir.filePath(u"out.ini"_s)), "\xEF\xBB\xBF[Info]\nDisplayName=" + persian.toUtf8() + "\n\n");
    }
}

TEST(TQVIniFiles, FailedLoadKeepsTheContent)
{
    TQVIniFiles ini = iniFrom(u"[S]\nK=V\n"_s);
    // A failed load leaves the earlier keys in place.
    EXPECT_FALSE(ini.LoadFromFile(u"/nonexistent/x.ini"_s).ok());
    EXPECT_TRUE(ini.KeyExist(u"S"_s, u"K"_s));
    // Constructing from a missing path leaves the instance with no sections.
    TQVIniFiles missing(u"/nonexistent/x.ini"_s);
    EXPECT_TRUE(missing.Sections().isEmpty());
}

TEST(TQVIniFiles, StreamsLoadFromTheCurrentPosition)
{
    QByteArray bytes = "junk[S]\nK=V\n";
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadWrite));
    // Seeks past the junk, so loading starts at [S].
    buffer.seek(4);
    TQVIniFiles ini;
    ASSERT_TRUE(ini.LoadFromStream(buffer).ok());
    EXPECT_TRUE(ini.KeyExist(u"S"_s, u"K"_s));
    QByteArray out;
    QBuffer target(&out);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    ASSERT_TRUE(ini.SaveToStream(target).ok());
    // Stream saves also begin with the byte order mark.
    EXPECT_EQ(out, "\xEF\xBB\xBF[S]\nK=V\n\n");
}

// A save that fails half way (a full disk) keeps the old file: a large one, and a small one whose
// bytes wait in the write buffer until the end, where the failure went unseen and the cut file
// took the old one's place.
TEST(TQVIniFiles, SaveThatFailsHalfWayKeepsTheOldFile)
{
    struct Case
    {
        int keys;
        rlim_t limit;
    };
    // One large save and one small save, each capped below its own length.
    for (const Case c : {Case{2000, 4096}, Case{3, 8}})
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Options.ini"_s);
        writeAll(path, "[Settings]\nold=1\n");
        TQVIniFiles ini;
        for (int i = 0; i < c.keys; ++i)
            ini.WriteString(u"Settings"_s, u"key%1"_s.arg(i), u"a value long enough to pass the limit"_s);
        Durvan::Result<void> saved;
        {
            // The limit lives only in this block, so the checks below read the file without it.
            DurvanTest::FileSizeLimit limit(c.limit);
            saved = ini.SaveToFile(path);
        }
        EXPECT_FALSE(saved.ok()) << c.keys;
        EXPECT_EQ(readAll(path), QByteArray("[Settings]\nold=1\n")) << c.keys;
        // No temporary or partial file is left beside the original.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"Options.ini"_s});
    }
}

TEST(TQVIniFiles, OneShotReadsOfASingleValue)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Options.ini"_s);
    writeAll(path, "[Settings]\nK=v\n");
    QString value = u"unchanged"_s;
    EXPECT_TRUE(Durvan::ReadIniValue(path, u"Settings"_s, u"K"_s, u"d"_s, value));
    EXPECT_EQ(value, u"v"_s);
    // A missing file still returns true, with the default written out; IniValueExists returns
    // false for it.
    EXPECT_TRUE(Durvan::ReadIniValue(dir.filePath(u"none.ini"_s), u"Settings"_s, u"K"_s, u"d"_s, value));
    EXPECT_EQ(value, u"d"_s);
    EXPECT_TRUE(Durvan::IniValueExists(path, u"settings"_s, u"k"_s));
    EXPECT_FALSE(Durvan::IniValueExists(path, u"Settings"_s, u"other"_s));
    EXPECT_FALSE(Durvan::IniValueExists(dir.filePath(u"none.ini"_s), u"Settings"_s, u"K"_s));
}
