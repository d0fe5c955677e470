/*
 * Runs the pack tool as a separate process on packs in temporary folders, then checks its exit
 * code, its standard output and error, and the files it leaves behind. The tests cover a create,
 * list and extract round trip, the refusal of entry names that would leave the target folder, and
 * a damaged pack reported with exit code 1. Hostile packs are built in process with TQVFilePack,
 * so the tool only ever reads them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "foundation/QVFilePack.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the tool in workDir so that relative names such as a.txt resolve there. It waits at most
// 30 seconds, then takes the exit code and both streams, decoded as UTF-8.
ToolRun tool(const QStringList &args, const QString &workDir)
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.start(QStringLiteral(DURVAN_TOOL_PATH), args);
    process.waitForFinished(30000);
    return ToolRun{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                   QString::fromUtf8(process.readAllStandardError())};
}

// A failed ASSERT_TRUE returns only from this void helper, so the calling test carries on after a
// failed open.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

TEST(PackTool, CreatesListsAndExtractsASheetPack)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(u"a.txt"_s), "hello\n");
    writeFile(dir.filePath(u"b.png"_s), QByteArray(1000, '\x89'));
    const QString pack = dir.filePath(u"p.qvd"_s);

    ASSERT_EQ(tool({u"pack"_s, u"create"_s, pack, u"a.txt"_s, u"b.png"_s}, dir.path()).exitCode, 0);
    QFile file(pack);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The first 30 bytes of the pack must equal the sheet pack header in Latin-1.
    EXPECT_EQ(file.read(30), SHEET_PACK_HEADER.toLatin1());

    const ToolRun listed = tool({u"pack"_s, u"list"_s, pack}, dir.path());
    EXPECT_EQ(listed.exitCode, 0);
    // Each line is the entry name, a tab and the size in bytes: "hello\n" is 6 bytes and the
    // second file is 1000.
    EXPECT_EQ(listed.out, u"a.txt\t6\nb.png\t1000\n"_s);

    ASSERT_EQ(tool({u"pack"_s, u"extract"_s, pack, dir.filePath(u"out"_s)}, dir.path()).exitCode, 0);
    QFile extracted(dir.filePath(u"out/b.png"_s));
    ASSERT_TRUE(extracted.open(QIODevice::ReadOnly));
    EXPECT_EQ(extracted.readAll(), QByteArray(1000, '\x89'));
}

TEST(PackTool, ExtractRefusesUnsafeEntryNamesAndWritesNothing)
{
    // A parent step, an absolute path, a subfolder and the bare parent name must each make the
    // extraction fail.
    for (const QString &name : {u"../escape.txt"_s, u"/etc/escape"_s, u"sub/x.txt"_s, u".."_s})
    {
        QTemporaryDir dir;
        TQVFilePack hostile;
        hostile.AddFile(u"fine.txt"_s, QByteArray("ok"));
        hostile.AddFile(name, QByteArray("bad"));
        const QString pack = dir.filePath(u"hostile.qvd"_s);
        ASSERT_TRUE(hostile.SaveToFile(pack).ok());
        // The target is two levels down, so ../escape.txt would resolve into out, which is where
        // the test looks for it.
        const QString out = dir.filePath(u"out/inner"_s);
        const ToolRun run = tool({u"pack"_s, u"extract"_s, pack, out}, dir.path());
        EXPECT_NE(run.exitCode, 0) << qPrintable(name);
        EXPECT_TRUE(run.err.contains(u"unsafe"_s)) << qPrintable(name);
        EXPECT_FALSE(QFile::exists(dir.filePath(u"out/escape.txt"_s)));
        // fine.txt comes first in the pack, yet it must not be written either, so the refusal has
        // to come before any entry is extracted.
        EXPECT_FALSE(QFile::exists(out + u"/fine.txt"_s));
    }
}

TEST(PackTool, DamagedPackIsReportedNotCrashed)
{
    QTemporaryDir dir;
    // A valid header followed by two stray bytes: listing it must fail with exit code 1 and put
    // something on standard error.
    writeFile(dir.filePath(u"bad.qvd"_s), SHEET_PACK_HEADER.toLatin1() + QByteArray(2, 'x'));
    const ToolRun run = tool({u"pack"_s, u"list"_s, dir.filePath(u"bad.qvd"_s)}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.isEmpty());
}
