#include <gtest/gtest.h>

#include <QProcess>

#include "BackupTestSupport.h"
#include "shell/FileReplacement.h"
#include "shell/UnitBackup.h"

using namespace Qt::Literals::StringLiterals;
using namespace BackupTestSupport;

namespace
{
// The profile files a restore touches, as the test compares them: databases by their rows.
QMap<QString, QByteArray> profileState(const Profile &profile)
{
    QMap<QString, QByteArray> state = snapshot(profile.paths.appDataFolder);
    for (const QString &db : {u"qdata.db3"_s, u"qtax.db3"_s})
    {
        if (state.contains(db))
            state[db] = QByteArray::number(countRows(profile.paths.appDataFolder + db));
    }
    return state;
}

// An older profile than the one in the pack: every file differs, the customer book has a journal.
void fillOld(Profile &profile)
{
    writeFile(profile.paths.appDataFolder + u"Options.ini"_s, "[Settings]\nold=1\n");
    writeFile(profile.paths.appDataFolder + u"Service.SMS.ini"_s, "old sms");
    writeFile(profile.paths.warehouseFile, "old warehouse");
    makeDatabase(profile.paths.customerDb, 7);
    writeFile(profile.paths.customerDb + u"-journal"_s, "");
    writeFile(profile.paths.settingsFolder + u"QVSALES0001.ini"_s, "old sheet");
    writeFile(profile.paths.templatesFolder + u"Templates.ini"_s, "old list");
}

void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        const QString path = it.next();
        const QString copy = to + QDir(from).relativeFilePath(path);
        QDir().mkpath(QFileInfo(copy).absolutePath());
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(path, copy)) << qPrintable(path);
    }
}

int runProbe(const QString &pack, const QString &root, int stopAfter)
{
    QProcess probe;
    probe.start(QStringLiteral(DURVAN_RESTORE_KILL_PROBE), {pack, root, QString::number(stopAfter)});
    EXPECT_TRUE(probe.waitForFinished(60000));
    return probe.exitCode();
}
} // namespace

// Killed after each rename of a restore, the profile is whole at the next start: the restore
// is finished (the journal was written before the first rename), or, killed while a failed
// restore was putting files back, undone.
TEST(RestoreJournal, AKillAfterAnyRenameLeavesTheNextStartAWholeProfile)
{
    Profile source;
    source.fill();
    QTemporaryDir out;
    const QString pack = out.filePath(u"all.qvdb"_s);
    QString log;
    // Without secrets: sealing them has tests of its own, and each stop below runs a process.
    ASSERT_TRUE(Durvan::CreateBackup(pack, log, source.context(QString()))) << qPrintable(log);

    Profile untouched;
    fillOld(untouched);
    const QMap<QString, QByteArray> before = profileState(untouched);
    Profile restored;
    fillOld(restored);
    ASSERT_TRUE(Durvan::RestoreBackup(pack, log, {}, restored.context(QString()))) << qPrintable(log);
    const QMap<QString, QByteArray> after = profileState(restored);
    ASSERT_NE(before, after);
    EXPECT_FALSE(QFileInfo::exists(Durvan::RestoreJournalPath(restored.paths)));

    for (int stopAfter = 1;; ++stopAfter)
    {
        Profile killed;
        fillOld(killed);
        const int exit = runProbe(pack, killed.dir.path(), stopAfter);
        if (exit == 0)
        {
            // The restore ran to its end before that rename: every stop was tried.
            EXPECT_GT(stopAfter, 10);
            EXPECT_EQ(profileState(killed), after);
            return;
        }
        ASSERT_EQ(exit, 9) << stopAfter;
        ASSERT_TRUE(QFileInfo::exists(Durvan::RestoreJournalPath(killed.paths))) << stopAfter;
        // The same stop, as if a rename had failed there and the kill came while the files
        // were being put back.
        Profile failed;
        copyTree(killed.paths.appDataFolder, failed.paths.appDataFolder);
        const QString failedJournal = Durvan::RestoreJournalPath(failed.paths);
        QByteArray text = readFile(failedJournal);
        writeFile(
            failedJournal,
            text.replace(killed.dir.path().toUtf8(), failed.dir.path().toUtf8()).replace("\"commit\"", "\"rollback\""));

        for (Profile *target : {&killed, &failed})
        {
            const QStringList said = Durvan::FinishInterruptedRestore(target->paths);
            ASSERT_EQ(said.size(), 1) << stopAfter;
            EXPECT_EQ(profileState(*target), target == &killed ? after : before) << stopAfter;
            EXPECT_FALSE(QFileInfo::exists(Durvan::RestoreJournalPath(target->paths)));
            // The next start after that has nothing left to do.
            EXPECT_TRUE(Durvan::FinishInterruptedRestore(target->paths).isEmpty());
        }
    }
}
