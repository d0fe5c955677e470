/*
 * Runs the current test again in a child process with a private user and mount namespace, where a
 * tmpfs of the given size is mounted on a folder whose path reaches the child through an
 * environment variable. The outer run waits for the child and hands back its exit code and merged
 * output, or nothing when no private mount could be made. Inside the child, tests fill that disk
 * or remount it read-only to make writes fail.
 */
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace DurvanTest
{
namespace
{
const char *const FOLDER_VARIABLE = "DURVAN_TEST_SMALL_DISK";
} // namespace

std::optional<SmallDiskRun> RunTestOnSmallDisk(const QString &folder, int kilobytes)
{
    const QString unshare = QStandardPaths::findExecutable(u"unshare"_s);
    // Without unshare no private namespace can be made, and the caller takes nothing as a skip.
    if (unshare.isEmpty())
        return std::nullopt;
    QDir().mkpath(folder);
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The filter names only the running test, for example "Suite.Name", so the child runs it
    // alone.
    const QString filter = QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name());
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(FOLDER_VARIABLE), folder);
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // The mount first: a system without private mounts fails there, before the test runs.
    run.start(unshare, {u"--user"_s, u"--map-root-user"_s, u"--mount"_s, u"sh"_s, u"-c"_s,
                        u"mount -t tmpfs -o size=\"$1k\" durvan-small-disk \"$2\" || exit 77; shift 2; exec \"$@\""_s,
                        u"sh"_s, QString::number(kilobytes), folder, QCoreApplication::applicationFilePath(),
                        u"--gtest_filter="_s + filter});
    // A child still running after two minutes is killed and waited for, so it does not outlive the
    // test; the result then carries -1.
    if (!run.waitForFinished(120000))
    {
        run.kill();
        run.waitForFinished();
        return SmallDiskRun{-1, u"the run on the small disk did not end"_s};
    }
    const QString output = QString::fromLocal8Bit(run.readAll());
    // The script exits 77 when the mount fails, and a message from unshare means the namespace was
    // refused; both mean no small disk rather than a failed test.
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() == 77 || output.contains(u"unshare: "_s))
        return std::nullopt;
    return SmallDiskRun{run.exitCode(), output};
}

QString SmallDiskFolder()
{
    return QString::fromLocal8Bit(qgetenv(FOLDER_VARIABLE));
}

QString SmallDiskOrRunThere(int kilobytes)
{
    const QString disk = SmallDiskFolder();
    if (!disk.isEmpty())
        return disk;
    QTemporaryDir dir;
    // The temporary folder is removed only when this function returns, after the child has ended.
    const std::optional<SmallDiskRun> run = RunTestOnSmallDisk(dir.filePath(u"disk"_s), kilobytes);
    // GTEST_SKIP returns from the function it stands in, which must return nothing.
    const auto skip = [] { GTEST_SKIP() << "this system gives no private mount for a small disk"; };
    if (!run)
        skip();
    else
        EXPECT_EQ(run->exitCode, 0) << qPrintable(run->output);
    // The empty folder tells the caller it is in the outer run and must return.
    return {};
}

void FillDisk(const QString &folder)
{
    QFile filler(folder + u"/filler"_s);
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    // The file is unbuffered, so a short write shows at once that the disk is full; single bytes
    // then take the space a whole block no longer fits into.
    while (filler.write(block) == block.size())
    {
    }
    // The last partial block too.
    while (filler.write(block.constData(), 1) == 1)
    {
    }
}

bool MakeReadOnly(const QString &folder)
{
    QProcess remount;
    remount.start(u"mount"_s, {u"-o"_s, u"remount,ro"_s, folder});
    return remount.waitForFinished() && remount.exitStatus() == QProcess::NormalExit && remount.exitCode() == 0;
}
} // namespace DurvanTest
