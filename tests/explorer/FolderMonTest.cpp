/*
 * Tests TFolderMon, which watches a folder and emits OnFolderChange with an item name and an
 * action. Setters and Activate return a result whose error carries an English message. Setters are
 * refused while the monitor is active, so the order of calls is setMonitoredChanges, setFolder,
 * optionally setMonitorSubFolders, then Activate. Compare is tested directly on two listings. The
 * live tests record signals with Recorder and check that changes close together arrive as one
 * report after TFolderMon::SettleMs.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "ExplorerFixtures.h"
#include "explorer/FolderMon.h"
#include "support/WaitUntil.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Entry = TFolderMon::Entry;

// Records each reported item and the time of the first one, measured from construction, so a test
// can check that the report waited for the settle delay.
struct Recorder
{
    explicit Recorder(TFolderMon &monitor)
    {
        QObject::connect(&monitor, &TFolderMon::OnFolderChange, [this](const TFolderItemInfo &item) {
            items.append(item);
            if (firstAt < 0)
                firstAt = clock.elapsed();
        });
        clock.start();
    }
    // Waits for at least count reports, then a little longer for any stray one.
    bool waitFor(qsizetype count)
    {
        // Gives up after 4000 ms. The result says only whether count was reached.
        const bool came = DurvanTest::waitUntil([this, count] { return items.size() >= count; }, 4000);
        // The predicate is never true, so this just runs the event loop for 100 ms and lets any
        // extra report land in items.
        DurvanTest::waitUntil([] { return false; }, 100);
        return came;
    }
    QList<TFolderItemInfo> items;
    QElapsedTimer clock;
    qint64 firstAt = -1;
};
} // namespace

TEST(FolderMon, WrongUseIsRefusedInEnglishAndChangesNothing)
{
    QTemporaryDir dir;
    TFolderMon monitor;
    // The events are checked before the folder, so each missing setting yields its own message in
    // turn.
    EXPECT_EQ(monitor.Activate().error().message, u"Please specify event(s) to be monitored"_s);
    ASSERT_TRUE(monitor.setMonitoredChanges(TChangeType::ctFileName).ok());
    EXPECT_EQ(monitor.Activate().error().message, u"Please supply valid/existing folder"_s);
    ASSERT_TRUE(monitor.setFolder(dir.path()).ok());
    int activated = 0;
    QObject::connect(&monitor, &TFolderMon::OnActivated, [&activated] { ++activated; });
    ASSERT_TRUE(monitor.Activate().ok());
    // A second Activate also succeeds, but OnActivated fires only once.
    ASSERT_TRUE(monitor.Activate().ok());
    EXPECT_EQ(activated, 1) << "activating an active watcher starts nothing more";

    // While the monitor is active, only a setFolder to the same path is accepted.
    EXPECT_TRUE(monitor.setFolder(dir.path()).ok()) << "the same folder is no change";
    EXPECT_EQ(monitor.setFolder(dir.path() + u"/other"_s).error().message,
              u"Currently still actively monitoring a folder. Please deactivate before changing monitored folder."_s);
    EXPECT_EQ(monitor.setMonitoredChanges(TChangeType::ctDirName).error().message,
              u"The monitor must be deactivated before changing the monitored event(s)"_s);
    EXPECT_EQ(monitor.setMonitorSubFolders(true).error().message, u"Please deactivate the monitor first"_s);
    // The refused calls left the folder and the events as they were.
    EXPECT_EQ(monitor.Folder(), dir.path());
    EXPECT_EQ(monitor.MonitoredChanges(), TChangeTypes(TChangeType::ctFileName));
    monitor.Deactivate();
    EXPECT_FALSE(monitor.IsActive());
    // Deactivate lifts the lock on the setters.
    EXPECT_TRUE(monitor.setMonitorSubFolders(true).ok());
}

TEST(FolderMon, ComparingListingsNamesEachChange)
{
    // Entries with the same first value under different names pair up as a rename, as 3 does for
    // "old name" and "new name".
    const TFolderMon::Listing before{{u"kept"_s, Entry{1, 10, 100, false}},
                                     {u"gone"_s, Entry{2, 10, 100, false}},
                                     {u"old name"_s, Entry{3, 10, 100, false}},
                                     {u"grown"_s, Entry{4, 10, 100, false}}};
    const TFolderMon::Listing after{{u"kept"_s, Entry{1, 10, 100, false}},
                                    {u"new name"_s, Entry{3, 10, 100, false}},
                                    {u"grown"_s, Entry{4, 99, 200, false}},
                                    {u"fresh"_s, Entry{5, 0, 300, false}}};
    // The results come in this order: renames as old then new, then removals, then new names.
    // "grown" is left out because sizes were not asked for.
    const QList<TFolderItemInfo> names = TFolderMon::Compare(before, after, TChangeType::ctFileName);
    EXPECT_EQ(names, (QList<TFolderItemInfo>{{u"old name"_s, TFolderAction::faRenamedOld},
                                             {u"new name"_s, TFolderAction::faRenamedNew},
                                             {u"gone"_s, TFolderAction::faRemoved},
                                             {u"fresh"_s, TFolderAction::faNew}}));
    const QList<TFolderItemInfo> sizes =
        TFolderMon::Compare(before, after, TChangeType::ctFileName | TChangeType::ctSize);
    // With ctSize, the changed values of "grown" add a modified item at the end.
    EXPECT_EQ(sizes.last(), (TFolderItemInfo{u"grown"_s, TFolderAction::faModified}));
}

TEST(FolderMon, ReportsNewRenamedAndRemovedFilesOncePerBurstAfterHalfASecond)
{
    QTemporaryDir dir;
    TFolderMon monitor;
    ASSERT_TRUE(monitor.setMonitoredChanges(TChangeType::ctFileName | TChangeType::ctDirName).ok());
    ASSERT_TRUE(monitor.setFolder(dir.path()).ok());
    ASSERT_TRUE(monitor.Activate().ok());
    // The Recorder connects after Activate. Reports arrive only through the event loop that
    // waitFor runs, so none is missed.
    Recorder recorder(monitor);

    ASSERT_TRUE(ExplorerFixtures::writeFile(dir.filePath(u"a.txt"_s), "a"));
    ASSERT_TRUE(recorder.waitFor(1));
    // The first report waits at least SettleMs after the write.
    EXPECT_GE(recorder.firstAt, TFolderMon::SettleMs);
    EXPECT_EQ(recorder.items, (QList<TFolderItemInfo>{{u"a.txt"_s, TFolderAction::faNew}}));

    recorder.items.clear();
    ASSERT_TRUE(QFile::rename(dir.filePath(u"a.txt"_s), dir.filePath(u"b.txt"_s)));
    ASSERT_TRUE(recorder.waitFor(2));
    EXPECT_EQ(recorder.items, (QList<TFolderItemInfo>{{u"a.txt"_s, TFolderAction::faRenamedOld},
                                                      {u"b.txt"_s, TFolderAction::faRenamedNew}}));

    recorder.items.clear();
    // Several changes close together come as one report.
    ASSERT_TRUE(QFile::remove(dir.filePath(u"b.txt"_s)));
    // The removal and the new folder fall within one settle window and arrive together.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"sub"_s));
    ASSERT_TRUE(recorder.waitFor(2));
    EXPECT_EQ(recorder.items,
              (QList<TFolderItemInfo>{{u"b.txt"_s, TFolderAction::faRemoved}, {u"sub"_s, TFolderAction::faNew}}));
}

TEST(FolderMon, SubFoldersAreWatchedOnlyWhenAsked)
{
    for (const bool subFolders : {false, true})
    {
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkdir(u"sub"_s));
        TFolderMon monitor;
        ASSERT_TRUE(monitor.setMonitoredChanges(TChangeType::ctFileName).ok());
        ASSERT_TRUE(monitor.setMonitorSubFolders(subFolders).ok());
        ASSERT_TRUE(monitor.setFolder(dir.path()).ok());
        ASSERT_TRUE(monitor.Activate().ok());
        Recorder recorder(monitor);
        ASSERT_TRUE(ExplorerFixtures::writeFile(dir.filePath(u"sub/deep.txt"_s), "x"));
        if (subFolders)
        {
            ASSERT_TRUE(recorder.waitFor(1));
            // The item is named by its path relative to the watched folder.
            EXPECT_EQ(recorder.items, (QList<TFolderItemInfo>{{u"sub/deep.txt"_s, TFolderAction::faNew}}));
        }
        else
        {
            // Waits past the settle delay with 300 ms to spare before concluding that no report
            // came.
            DurvanTest::waitUntil([] { return false; }, TFolderMon::SettleMs + 300);
            EXPECT_TRUE(recorder.items.isEmpty());
        }
    }
}

TEST(FolderMon, WatchesSizesOfListedFilesWhenAsked)
{
    QTemporaryDir dir;
    ASSERT_TRUE(ExplorerFixtures::writeFile(dir.filePath(u"grows.txt"_s), "a"));
    TFolderMon monitor;
    ASSERT_TRUE(monitor.setMonitoredChanges(TChangeType::ctFileName | TChangeType::ctSize).ok());
    ASSERT_TRUE(monitor.setFolder(dir.path()).ok());
    ASSERT_TRUE(monitor.Activate().ok());
    Recorder recorder(monitor);
    QFile file(dir.filePath(u"grows.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("more");
    file.close();
    // The file existed before activation, so appending shows up as modified, not new.
    ASSERT_TRUE(recorder.waitFor(1));
    EXPECT_EQ(recorder.items, (QList<TFolderItemInfo>{{u"grows.txt"_s, TFolderAction::faModified}}));
}
