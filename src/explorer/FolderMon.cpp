/*
 * Watches a folder, and optionally its sub-folders, by keeping a listing of its entries and
 * diffing it against a fresh one after QFileSystemWatcher signals. The folder, the change types
 * and the sub-folder option can only be changed while inactive. Activate takes the first listing
 * and arms the watcher. noteChange debounces signals with two single-shot timers that both lead to
 * report. report rescans, has Compare sort names into renamed, removed, new and modified, re-arms
 * the watcher and emits each item in turn.
 */
#include "explorer/FolderMon.h"

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace
{
// A watcher per user is a limited resource of the system; a folder beyond these sizes is
// watched by its names only.
constexpr int MAX_LISTED_ENTRIES = 20000;
constexpr int MAX_WATCHED_FILES = 4096;

// lstat describes a symbolic link itself and not its target, so linked folders are never descended
// into. modified holds nanoseconds: 2 s and 5 ns give 2000000005.
TFolderMon::Entry statEntry(const QString &path)
{
    TFolderMon::Entry entry;
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return entry;
    entry.inode = static_cast<quint64>(st.st_ino);
    entry.size = static_cast<qint64>(st.st_size);
    entry.modified = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    entry.isDir = S_ISDIR(st.st_mode);
    return entry;
}
} // namespace

TFolderMon::TFolderMon(QObject *parent) : QObject(parent)
{
    // A coarse timer may fire early, and a report must never come sooner than promised.
    m_settle.setSingleShot(true);
    m_settle.setTimerType(Qt::PreciseTimer);
    m_longest.setSingleShot(true);
    m_longest.setTimerType(Qt::PreciseTimer);
    // Either timer may fire first, and report stops both, so one burst gives one report.
    connect(&m_settle, &QTimer::timeout, this, &TFolderMon::report);
    connect(&m_longest, &QTimer::timeout, this, &TFolderMon::report);
}

TFolderMon::~TFolderMon()
{
    m_watcher.reset();
}

Durvan::Result<void> TFolderMon::setFolder(const QString &folder)
{
    // Setting the same folder succeeds even while active; only a real change needs the monitor
    // stopped.
    if (folder == FFolder)
        return {};
    if (IsActive())
        return Durvan::makeError(1, u"Currently still actively monitoring a folder. Please deactivate before "
                                    u"changing monitored folder."_s);
    FFolder = folder;
    return {};
}

Durvan::Result<void> TFolderMon::setIsActive(bool active)
{
    if (active)
        return Activate();
    Deactivate();
    return {};
}

Durvan::Result<void> TFolderMon::setMonitoredChanges(TChangeTypes changes)
{
    if (changes == FMonitoredChanges)
        return {};
    if (IsActive())
        return Durvan::makeError(2, u"The monitor must be deactivated before changing the monitored event(s)"_s);
    FMonitoredChanges = changes;
    return {};
}

Durvan::Result<void> TFolderMon::setMonitorSubFolders(bool monitor)
{
    if (monitor == FMonitorSubFolders)
        return {};
    if (IsActive())
        return Durvan::makeError(3, u"Please deactivate the monitor first"_s);
    FMonitorSubFolders = monitor;
    return {};
}

Durvan::Result<void> TFolderMon::Activate()
{
    if (IsActive())
        return {};
    if (!FMonitoredChanges)
        return Durvan::makeError(4, u"Please specify event(s) to be monitored"_s);
    if (FFolder.isEmpty() || !QFileInfo(FFolder).isDir())
        return Durvan::makeError(5, u"Please supply valid/existing folder"_s);
    m_watcher = std::make_unique<QFileSystemWatcher>();
    connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, this, &TFolderMon::noteChange);
    connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, this, &TFolderMon::noteChange);
    // This listing is the baseline later reports compare against, so changes made before
    // activation are never reported.
    m_listing = takeListing();
    watchListing(m_listing);
    emit OnActivated();
    return {};
}

void TFolderMon::Deactivate()
{
    if (!IsActive())
        return;
    // The timers are stopped so a pending report does not run after deactivation.
    m_settle.stop();
    m_longest.stop();
    m_watcher.reset();
    m_listing.clear();
    emit OnDeactivated();
}

namespace
{
struct ListingWants
{
    bool files = false;
    bool folders = false;
    bool stat = false;    // sizes and times are compared
    bool recurse = false; // sub-folders too
};

// The folder's entries straight from the directory: the inode comes with each name, so only the
// sizes and times of the details mode cost a call per entry.
void listInto(const QString &folder, const QString &prefix, const ListingWants &wants, TFolderMon::Listing &listing)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    while (const dirent *item = ::readdir(dir))
    {
        // The cap applies to the whole listing shared through recursion, so deep trees stop at the
        // same total.
        if (listing.size() >= MAX_LISTED_ENTRIES)
            break;
        const QString name = QFile::decodeName(item->d_name);
        if (name == u"."_s || name == u".."_s)
            continue;
        const QString path = folder + u'/' + name;
        TFolderMon::Entry entry;
        entry.inode = static_cast<quint64>(item->d_ino);
        // Some filesystems report DT_UNKNOWN, and only lstat can then tell whether the entry is a
        // folder. statEntry also replaces the inode with st_ino.
        if (wants.stat || item->d_type == DT_UNKNOWN)
        {
            entry = statEntry(path);
        }
        else
        {
            entry.isDir = item->d_type == DT_DIR;
        }
        if (entry.isDir ? wants.folders : wants.files)
            listing.insert(prefix + name, entry);
        // Recursion happens even when folders themselves are not listed. Keys are relative to the
        // root with '/' separators, such as "a/b.txt".
        if (wants.recurse && entry.isDir)
            listInto(path, prefix + name + u'/', wants, listing);
    }
    ::closedir(dir);
}
} // namespace

TFolderMon::Listing TFolderMon::takeListing() const
{
    Listing listing;
    ListingWants wants;
    wants.files =
        FMonitoredChanges
        & (TChangeType::ctFileName | TChangeType::ctSize | TChangeType::ctLastWriteTime | TChangeType::ctAttr);
    wants.folders = FMonitoredChanges & TChangeType::ctDirName;
    // Without stat, size and modified keep their defaults and compare equal, so no modification
    // can be reported.
    wants.stat = FMonitoredChanges & (TChangeType::ctSize | TChangeType::ctLastWriteTime);
    wants.recurse = FMonitorSubFolders;
    QString folder = FFolder;
    // Trailing slashes are dropped, except for "/" itself, so joined paths never contain "//".
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    listInto(folder, QString(), wants, listing);
    return listing;
}

// Builds the set of paths that should be watched and then changes only the difference from what is
// already watched. This keeps the per-user watch count low across repeated reports.
void TFolderMon::watchListing(const Listing &listing)
{
    QSet<QString> wanted{FFolder};
    const bool watchFiles =
        FMonitoredChanges & (TChangeType::ctSize | TChangeType::ctLastWriteTime | TChangeType::ctAttr);
    int files = 0;
    const QDir root(FFolder);
    if (FMonitorSubFolders)
    {
        // Sub-folders are watched for their names even when only file names are asked for.
        QDirIterator it(FFolder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext() && wanted.size() < MAX_LISTED_ENTRIES)
            wanted.insert(it.next());
    }
    if (watchFiles)
    {
        for (auto it = listing.cbegin(); it != listing.cend() && files < MAX_WATCHED_FILES; ++it)
        {
            if (!it.value().isDir)
            {
                wanted.insert(root.filePath(it.key()));
                ++files;
            }
        }
    }
    QStringList watched = m_watcher->directories() + m_watcher->files();
    QStringList stale;
    for (const QString &path : watched)
    {
        // A path already watched and still wanted is taken out of wanted, so it is not added
        // again.
        if (!wanted.remove(path))
            stale.append(path);
    }
    if (!stale.isEmpty())
        m_watcher->removePaths(stale);
    if (!wanted.isEmpty())
        m_watcher->addPaths(QStringList(wanted.cbegin(), wanted.cend()));
}

void TFolderMon::noteChange()
{
    // The settle timer restarts on every signal, but the longest timer starts only on a burst's
    // first signal, so a steady stream of changes is still reported once that timer runs out.
    m_settle.start(SettleMs);
    if (!m_longest.isActive())
        m_longest.start(LongestBurstMs);
}

void TFolderMon::report()
{
    m_settle.stop();
    m_longest.stop();
    if (!IsActive())
        return;
    Listing now = takeListing();
    const QList<TFolderItemInfo> items = Compare(m_listing, now, FMonitoredChanges);
    m_listing = std::move(now);
    watchListing(m_listing);
    // Remembers the current watcher so the loop can tell whether a handler re-armed the monitor.
    const QFileSystemWatcher *watcher = m_watcher.get();
    for (const TFolderItemInfo &item : items)
    {
        // A handler that re-arms the watcher drops the rest of this report, as it has seen the
        // folder as it is now.
        if (m_watcher.get() != watcher)
            break;
        emit OnFolderChange(item);
    }
}

QList<TFolderItemInfo> TFolderMon::Compare(const Listing &before, const Listing &after, TChangeTypes watched)
{
    QStringList removed;
    QStringList added;
    QStringList modified;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
    {
        const auto now = after.constFind(it.key());
        if (now == after.cend())
        {
            removed.append(it.key());
            continue;
        }
        // A name present in both listings counts as modified only for a change type that is
        // watched.
        const bool sizeChanged = (watched & TChangeType::ctSize) && now->size != it->size;
        const bool timeChanged = (watched & TChangeType::ctLastWriteTime) && now->modified != it->modified;
        if (sizeChanged || timeChanged)
            modified.append(it.key());
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it)
    {
        if (!before.contains(it.key()))
            added.append(it.key());
    }
    // Sorting makes the order of reported items independent of hash order.
    removed.sort();
    added.sort();
    modified.sort();

    QList<TFolderItemInfo> items;
    // An entry that left under one name and came under another with the same inode was renamed.
    QHash<quint64, QString> removedByInode;
    for (const QString &name : std::as_const(removed))
    {
        // An inode of 0 means it is unknown, and such a name is never paired as a rename.
        if (before.value(name).inode != 0)
            removedByInode.insert(before.value(name).inode, name);
    }
    QSet<QString> renamedOld;
    QSet<QString> renamedNew;
    for (const QString &name : std::as_const(added))
    {
        const Entry entry = after.value(name);
        const auto old = removedByInode.constFind(entry.inode);
        // A pairing also needs both entries to be of the same kind. The removed inode is erased,
        // so it pairs only once. If "a.txt" and "b.txt" share inode 42, the result is faRenamedOld
        // a.txt followed by faRenamedNew b.txt, and neither name is reported as removed or new.
        if (entry.inode == 0 || old == removedByInode.cend() || before.value(*old).isDir != entry.isDir)
            continue;
        items.append({*old, TFolderAction::faRenamedOld});
        items.append({name, TFolderAction::faRenamedNew});
        renamedOld.insert(*old);
        renamedNew.insert(name);
        removedByInode.erase(old);
    }
    for (const QString &name : std::as_const(removed))
    {
        if (!renamedOld.contains(name))
            items.append({name, TFolderAction::faRemoved});
    }
    for (const QString &name : std::as_const(added))
    {
        if (!renamedNew.contains(name))
            items.append({name, TFolderAction::faNew});
    }
    // The items are emitted in this order: rename pairs, removals, new names, then modifications.
    for (const QString &name : std::as_const(modified))
        items.append({name, TFolderAction::faModified});
    return items;
}
