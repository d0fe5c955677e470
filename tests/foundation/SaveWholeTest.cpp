#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/DatabaseDamage.h"
#include "foundation/DiskFull.h"
#include "foundation/FileFunctions.h"
#include "foundation/SaveWhole.h"
#include "foundation/TrackedSaveFile.h"
#include "foundation/WriteFailure.h"
#include "support/SmallDisk.h"
#include "support/TempHome.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// An owner-only file is owner-only from its first byte: the temporary it is written under is too.
TEST(SaveWhole, ReplacesTheFileWithPermissionsSetBeforeTheFirstByte)
{
    const DurvanTest::TempHome home;
    const QString path = home.filePath(u"secret"_s);
    ASSERT_TRUE(Durvan::SaveFileWhole(path, "old").ok());
    ASSERT_TRUE(Durvan::SaveFileWhole(path, "new", QFileDevice::ReadOwner | QFileDevice::WriteOwner).ok());
    EXPECT_EQ(readAll(path), "new");
    EXPECT_EQ(QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{u"secret"_s});
}

// A content small enough to stay in the write buffer failed only at the commit, which did not
// notice: the cut file took the old one's place. Written whole, or streamed and committed.
TEST(SaveWhole, OnAFullDiskTheOldFileStaysAndTheDiskIsNamed)
{
    const QString disk = DurvanTest::SmallDiskOrRunThere(256);
    if (disk.isEmpty())
        return;
    const DurvanTest::TempHome home;
    const QString path = disk + u"/list.ini"_s;
    ASSERT_TRUE(Durvan::SaveFileWhole(path, "[old]\n").ok());
    DurvanTest::FillDisk(disk);

    const Durvan::Result<void> whole = Durvan::SaveFileWhole(path, "[new]\nkey=value\n");
    ASSERT_FALSE(whole.ok());
    EXPECT_EQ(whole.error().code, static_cast<int>(Durvan::SaveFailure::Write));
    EXPECT_EQ(whole.error().message, Durvan::DISK_FULL_TEXT);
    EXPECT_TRUE(Durvan::IsDiskFull(whole.error()));

    Durvan::TrackedSaveFile streamed(path);
    ASSERT_TRUE(streamed.open(QIODevice::WriteOnly));
    ASSERT_EQ(streamed.write("[new]\n"), 6) << "the bytes wait in the buffer";
    const Durvan::Result<void> committed = Durvan::CommitWhole(streamed);
    ASSERT_FALSE(committed.ok());
    EXPECT_TRUE(Durvan::IsDiskFull(committed.error()));

    EXPECT_EQ(readAll(path), "[old]\n");
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{u"filler"_s, u"list.ini"_s}));
}

// A failed write is one line in our words; what the system said stays on the detail line alone,
// without a writer's own "cannot write PATH:" in front of it (a picture's later page included).
TEST(WriteFailure, EachCauseIsOneLineInOurWords)
{
    const DurvanTest::TempHome home;
    const QString folder = home.path();
    const QString file = folder + u"/فاکتور.jpg"_s;
    const QString missing = folder + u"/نیست"_s;
    const struct
    {
        QString path;
        QString said;
        QString line;
    } cases[] = {
        {file, Durvan::DISK_FULL_TEXT, Durvan::DISK_FULL_TEXT},
        {file, u"cannot write "_s + file + u": Is a directory"_s, Durvan::FAILURE_DETAIL_TEXT + u"Is a directory"_s},
        {file, u"cannot write "_s + folder + u"/فاکتور_2.jpg: Input/output error"_s,
         Durvan::FAILURE_DETAIL_TEXT + u"Input/output error"_s},
        {file, u"Input/output error"_s, Durvan::FAILURE_DETAIL_TEXT + u"Input/output error"_s},
        {missing + u"/x.pdf"_s, u"No such file or directory"_s,
         Durvan::FOLDER_MISSING_TEXT.arg(Durvan::FolderForReading(missing))},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.said.toStdString());
        EXPECT_EQ(Durvan::WriteFailureLine(c.path, c.said), c.line);
    }
}
} // namespace
