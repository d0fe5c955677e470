#pragma once

#include <memory>

#include <QFlags>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include "foundation/Result.h"

class QFileSystemWatcher;

enum class TFolderAction
{
    faNew,
    faRemoved,
    faModified,
    faRenamedOld,
    faRenamedNew,
};

struct TFolderItemInfo
{
    QString Name; // relative to the watched folder
    TFolderAction Action = TFolderAction::faNew;

    bool operator==(const TFolderItemInfo &) const = default;
};

enum class TChangeType
{
    ctFileName = 0x1,
    ctDirName = 0x2,
    ctAttr = 0x4,
    ctSize = 0x8,
    ctLastWriteTime = 0x10,
    ctLastAccessTime = 0x20,
    ctCreationTime = 0x40,
    ctSecurityAttr = 0x100,
};
Q_DECLARE_FLAGS(TChangeTypes, TChangeType)
Q_DECLARE_OPERATORS_FOR_FLAGS(TChangeTypes)

// Watches one folder and reports what changed in it, one item at a time, at least 500 ms after
// a change and once per burst of changes. What changed is found by comparing the folder's
// listing before and after; a renamed entry keeps its inode and is reported as its old name,
// then its new one. The errors are in English: they are meant for the program, not the user.
class TFolderMon final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFolderMon)

public:
    // Quiet time after the last change of a burst, and the longest a burst may hold a report.
    static constexpr int SettleMs = 500;
    static constexpr int LongestBurstMs = 2000;

    explicit TFolderMon(QObject *parent = nullptr);
    ~TFolderMon() override;

    const QString &Folder() const { return FFolder; }
    Durvan::Result<void> setFolder(const QString &folder);
    bool IsActive() const { return m_watcher != nullptr; }
    Durvan::Result<void> setIsActive(bool active);
    TChangeTypes MonitoredChanges() const { return FMonitoredChanges; }
    Durvan::Result<void> setMonitoredChanges(TChangeTypes changes);
    bool MonitorSubFolders() const { return FMonitorSubFolders; }
    Durvan::Result<void> setMonitorSubFolders(bool monitor);

    Durvan::Result<void> Activate();
    void Deactivate();

    // The listing compared between reports: relative path to what identifies the entry.
    struct Entry
    {
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modified = 0;
        bool isDir = false;
    };
    using Listing = QHash<QString, Entry>;
    // The names the watcher saw when it started or last reported (relative paths).
    QStringList ListedNames() const { return m_listing.keys(); }
    // What changed between two listings, in the order the reports go out.
    static QList<TFolderItemInfo> Compare(const Listing &before, const Listing &after, TChangeTypes watched);

signals:
    void OnFolderChange(const TFolderItemInfo &item);
    void OnActivated();
    void OnDeactivated();

private:
    Listing takeListing() const;
    void watchListing(const Listing &listing);
    void noteChange();
    void report();

    QString FFolder;
    TChangeTypes FMonitoredChanges;
    bool FMonitorSubFolders = false;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    Listing m_listing;
    QTimer m_settle;
    QTimer m_longest;
};
