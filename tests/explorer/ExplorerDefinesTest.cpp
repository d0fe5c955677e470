/*
 * Checks the explorer helpers: file-size text, the text order used for sorting, folder-first
 * sorting by name and size, search wildcards with extension filters, the fixed filter and
 * view-mode tables, and LoadFolderEntries on a real temporary folder. The helpers named and sorted
 * build bare TQVXFileInfo values and run SortByColumn with an identity accessor. Each sorting test
 * therefore looks only at the resulting order of display names.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>

#include "ExplorerFixtures.h"
#include "explorer/qvxDefines.h"
#include "explorer/qvxFolderContents.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A folder gets size 0 whatever is passed.
TQVXFileInfo named(const QString &name, bool folder = false, qint64 size = 0)
{
    TQVXFileInfo info;
    info.DisplayName = name;
    info.IsDirectory = folder;
    info.Size = folder ? 0 : size;
    return info;
}

QStringList namesOf(const QList<TQVXFileInfo> &infos)
{
    QStringList names;
    for (const TQVXFileInfo &info : infos)
        names.append(info.DisplayName);
    return names;
}

// SortByColumn takes an accessor from element to TQVXFileInfo; here the elements are the infos
// themselves. infos is a copy, so the caller's list stays unsorted.
QStringList sorted(QList<TQVXFileInfo> infos, TQVXColumn column, bool ascending)
{
    SortByColumn(
        infos, [](const TQVXFileInfo &info) -> const TQVXFileInfo & { return info; }, column, ascending);
    return namesOf(infos);
}
} // namespace

TEST(ExplorerDefines, FileSizeTextUsesTheLargestUnitWithTwoDecimalsAtMost)
{
    // 1536/1024 is 1.5 KB; 1500000/1048576 is 1.4305, so 1.43 MB; 1073741823 is one byte short of
    // a GB, giving 1023.999 MB, which rounds to 1024 MB instead of moving up to GB.
    const QList<std::pair<qint64, QString>> cases{
        {0, u"0 Bytes"_s},    {1023, u"1023 Bytes"_s}, {1024, u"1 KB"_s},         {1536, u"1.5 KB"_s},
        {1048576, u"1 MB"_s}, {1500000, u"1.43 MB"_s}, {5368709120LL, u"5 GB"_s}, {1073741823LL, u"1024 MB"_s},
    };
    for (const auto &[size, text] : cases)
        EXPECT_EQ(FileSizeText(size), text) << size;
}

TEST(ExplorerDefines, TextOrderPutsCapitalsFirstAndLongerTextsBeforeTheirBeginning)
{
    struct Case
    {
        QString a, b;
        int sign;
    };
    // The signs show capitals before lower case, '[' and '~' before 'A', '1' before '[', and a
    // text before its own beginning: abc before ab.
    const QList<Case> cases{
        {u"B"_s, u"a"_s, -1}, {u"["_s, u"A"_s, -1}, {u"abc"_s, u"ab"_s, -1},
        {u"a"_s, u"a"_s, 0},  {u"~"_s, u"A"_s, -1}, {u"1"_s, u"["_s, -1},
    };
    for (const Case &c : cases)
    {
        const int order = CompareSortTexts(c.a, c.b);
        // Reduces any compare result to -1, 0 or 1, so only its sign is tested.
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a.toStdString() << " " << c.b.toStdString();
    }
    // Ascending by name: the capital B first, then each longer text before its prefix.
    EXPECT_EQ(sorted({named(u"a"_s), named(u"ab"_s), named(u"B"_s), named(u"abc"_s)}, TQVXColumn::mecName, true),
              (QStringList{u"B"_s, u"abc"_s, u"ab"_s, u"a"_s}));
}

TEST(ExplorerDefines, FoldersComeFirstByNameAndBySize)
{
    const QList<TQVXFileInfo> entries{named(u"alpha"_s, false, 10), named(u"zeta"_s, true), named(u"big"_s, false, 900),
                                      named(u"Docs"_s, true), named(u"empty"_s, false, 0)};
    // Folders lead the name order, Docs before zeta because capitals come first.
    EXPECT_EQ(sorted(entries, TQVXColumn::mecName, true).first(), u"Docs"_s);
    EXPECT_EQ(sorted(entries, TQVXColumn::mecName, true).at(1), u"zeta"_s);
    // Every folder has the same number, so folders keep their order among themselves.
    EXPECT_EQ(sorted(entries, TQVXColumn::mecSize, true),
              (QStringList{u"zeta"_s, u"Docs"_s, u"empty"_s, u"alpha"_s, u"big"_s}));
    // Descending by size puts the folders last, still zeta before Docs, because they share one key
    // below every file size.
    EXPECT_EQ(sorted(entries, TQVXColumn::mecSize, false),
              (QStringList{u"big"_s, u"alpha"_s, u"empty"_s, u"zeta"_s, u"Docs"_s}));
    EXPECT_EQ(named(u"a"_s, true).GetCompareInt(TQVXColumn::mecSize),
              named(u"~"_s, true).GetCompareInt(TQVXColumn::mecSize));
    // Below zero, so an empty file's size of 0 still sorts after every folder.
    EXPECT_LT(named(u"a"_s, true).GetCompareInt(TQVXColumn::mecSize), 0);
}

TEST(ExplorerDefines, SearchWildcardsAndExtensionFilters)
{
    struct Case
    {
        QString search, name;
        bool passes;
    };
    // U+061F is the Arabic question mark, accepted like ? as a one-character wildcard.
    const QString persianQuestion = u"a"_s + QChar(0x061F) + u"c"_s;
    // The cases show * matching any run including none, ? and # exactly one character, '.' and '('
    // taken literally, and a match allowed anywhere in the name, as xa.c passes a.c; an empty
    // search passes all.
    const QList<Case> cases{
        {u"a*b"_s, u"ab"_s, true},   {u"a*b"_s, u"xaYb"_s, true},       {u"a?c"_s, u"abc"_s, true},
        {u"a?c"_s, u"ac"_s, false},  {persianQuestion, u"abc"_s, true}, {persianQuestion, u"ac"_s, false},
        {u"a#c"_s, u"abc"_s, true},  {u"a#c"_s, u"ac"_s, false},        {u"a.c"_s, u"abc"_s, false},
        {u"a.c"_s, u"xa.c"_s, true}, {u"(x"_s, u"a(xb"_s, true},        {u""_s, u"anything"_s, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PassesFilter(u"txt"_s, c.name, {}, c.search, SearchPattern(c.search)), c.passes)
            << c.search.toStdString() << " / " << c.name.toStdString();

    const QStringList pdf{u"pdf"_s};
    const QRegularExpression none = SearchPattern({});
    // The first argument is the extension; a folder passes an empty one, which the pdf list never
    // accepts, while PDF matches pdf regardless of case.
    EXPECT_FALSE(PassesFilter(QString(), u"Folder"_s, pdf, {}, none)) << "folders have no extension";
    EXPECT_TRUE(PassesFilter(u"PDF"_s, u"Report.PDF"_s, pdf, {}, none));
    EXPECT_FALSE(PassesFilter(u"png"_s, u"a.png"_s, pdf, {}, none));
}

TEST(ExplorerDefines, TablesHoldTheirRows)
{
    const QList<int> extensionCounts{0, 1, 19, 96, 19, 32, 29};
    ASSERT_EQ(FileTypeFilters().size(), extensionCounts.size());
    for (qsizetype i = 0; i < extensionCounts.size(); ++i)
    {
        EXPECT_EQ(FileTypeFilters().at(i).Extensions.size(), extensionCounts.at(i)) << i;
        EXPECT_FALSE(FileTypeFilters().at(i).Caption.isEmpty());
    }
    // Thumbnail box for each view mode, in enum order.
    const QList<int> boxes{16, 16, 48, 128, 256, 256, 512};
    for (int mode = 0; mode < ViewModeCount; ++mode)
        EXPECT_EQ(ViewModeInfos(static_cast<TQVXViewMode>(mode)).Thumb, boxes.at(mode));
    EXPECT_FALSE(ViewModeFromTag(7).has_value());
    EXPECT_EQ(ViewModeFromTag(3), TQVXViewMode::mvmLarge);
    EXPECT_EQ(DefaultColumns().list(), (QList<TQVXColumn>{TQVXColumn::mecName, TQVXColumn::mecType, TQVXColumn::mecSize,
                                                          TQVXColumn::mecDateModified}));
}

TEST(ExplorerDefines, LoadingListsPlainFilesAndFoldersButNoHiddenOnes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"Customers"_s));
    ASSERT_TRUE(ExplorerFixtures::writeFile(dir.filePath(u"Invoice.QKF"_s), "x"));
    ASSERT_TRUE(ExplorerFixtures::writeFile(dir.filePath(u"README"_s), "plain text\n"));
    ASSERT_TRUE(ExplorerFixtures::writeFile(dir.filePath(u".hidden"_s), "x"));
    // A named pipe is neither a plain file nor a folder; the expected names show it is left out,
    // like the dot-file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(u"pipe"_s)).constData(), 0600), 0);

    const QList<TQVXFolderEntry> entries = LoadFolderEntries(dir.path());
    QStringList names;
    for (const TQVXFolderEntry &entry : entries)
        names.append(entry.FileName);
    names.sort();
    EXPECT_EQ(names, (QStringList{u"Customers"_s, u"Invoice.QKF"_s, u"README"_s}));
    for (const TQVXFolderEntry &entry : entries)
    {
        if (entry.FileName == u"Customers"_s)
        {
            // A folder's path ends in a slash, and it has no extension and no size text.
            EXPECT_TRUE(entry.FilePath.endsWith(u"/Customers/"_s));
            EXPECT_TRUE(entry.FileExt.isEmpty());
            EXPECT_TRUE(entry.FileInfo.IsDirectory);
            EXPECT_TRUE(entry.FileInfo.SizeDescription.isEmpty());
            EXPECT_EQ(entry.FileInfo.MimeName, u"inode/directory"_s);
        }
        if (entry.FileName == u"Invoice.QKF"_s)
        {
            // The extension comes back in lower case.
            EXPECT_EQ(entry.FileExt, u"qkf"_s);
            EXPECT_EQ(entry.FileInfo.SizeDescription, u"1 Bytes"_s);
            EXPECT_FALSE(entry.FileInfo.GetValueFromColum(TQVXColumn::mecDateModified).isEmpty());
            // The date's compare text has a fixed width of 12 characters.
            EXPECT_EQ(entry.FileInfo.GetCompareText(TQVXColumn::mecDateModified).size(), 12);
        }
        // A file without extension is typed by its content, not lumped with the folders.
        if (entry.FileName == u"README"_s)
        {
            EXPECT_NE(entry.FileInfo.MimeName, u"inode/directory"_s);
        }
    }
    // A missing folder yields an empty list rather than a failure.
    EXPECT_TRUE(LoadFolderEntries(dir.filePath(u"missing"_s)).isEmpty());
}
