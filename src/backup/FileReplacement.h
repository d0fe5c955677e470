#pragma once

#include <functional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/Result.h"

namespace Durvan
{
// Replaces several files as one: each new content is first written beside its target and
// flushed to the disk (and, for a database, opened and checked), then all targets are renamed
// into place. The files they replace are kept aside until the last one is in, and put back on
// any failure, so the folder ends either all old or all new. A file moves only by the system's
// atomic rename: a rename that fails fails the whole replacement, it is never turned into a
// copy. With a journal, the renames are recorded, with each new file's size and hash, before
// the first one, so a process stopped between two of them is finished (when every new file is
// whole) or undone by Recover at the next start.
class FileReplacement
{
public:
    using Rename = std::function<bool(const QString &from, const QString &to)>;
    using AfterStep = std::function<void()>;

    // What is replaced together with the files but lives elsewhere (the secrets): put in while
    // the journal says the replacement is about to start, and taken back with the files.
    class Companion
    {
    public:
        virtual ~Companion() = default;
        // Before the first rename; a failure fails the replacement.
        virtual Result<void> apply() = 0;
        // After a failure, before the journal goes; false leaves the journal for the next start.
        virtual bool undo() = 0;
        // Once the replacement is whole and its journal gone.
        virtual void settle() = 0;
    };

    // rename moves a file onto a free name (the system's rename unless a test gives another);
    // afterStep is told after each step that reached the disk (the journal written, each
    // rename), so a test can stop the process there.
    explicit FileReplacement(Rename rename = {}, QString journalPath = {}, AfterStep afterStep = {});
    ~FileReplacement();
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;

    // Writes the content beside the target and flushes it to the disk. A database must pass
    // SQLite's quick check; its old journal, WAL and shared-memory files go with the old file.
    Result<void> stage(const QString &target, const QByteArray &content, bool database);
    // Writes other content for a target staged before, in its place; only before the first
    // rename (a companion's apply may still change what goes in). Not for a database.
    Result<void> restage(const QString &target, const QByteArray &content);
    int stagedCount() const { return static_cast<int>(m_steps.size()); }
    // The path the content for a target is written to.
    static QString stagedPathOf(const QString &target);

    // Renames every staged file into place, the companion's part first; on failure every target
    // (and the companion's part) is as it was before and the error names the file that failed.
    Result<void> commit(Companion *companion = nullptr);
    // Drops what was staged and not committed. Run by the destructor too.
    void discard();

    // The suffixes of the files beside a target while the replacement runs.
    static QString stagedSuffix();
    static QString asideSuffix();

    enum class Recovery
    {
        Nothing,
        Finished,
        Undone,
    };
    struct Recovered
    {
        Recovery outcome = Recovery::Nothing;
        // The files found cut short or gone, the reason a commit was undone instead of finished.
        QStringList notWhole;
    };
    // Completes what a journal left behind: the renames go on to the end when the replacement
    // was committing and every new file is whole, back to the start otherwise. The companion
    // takes its part back with the files. The journal goes when the files are whole.
    static Result<Recovered> Recover(const QString &journalPath, Companion *companion = nullptr);

    // Removes the staged files beside the targets in these folders that no journal claims
    // (left by a process stopped while it staged them). Run after Recover.
    static QStringList RemoveUnclaimedStaged(const QStringList &folders);

private:
    struct Step
    {
        QString target;
        QString staged;
        bool database = false;
        qint64 size = 0;
        QByteArray hash;
        // Files moved aside: (original, aside name).
        QList<std::pair<QString, QString>> aside;
        bool placed = false;
    };

    void rollBack(Companion *companion);
    bool writeJournal(const QString &state) const;
    QString journalFailure() const;
    bool rename(const QString &from, const QString &to);
    void step() const;

    Rename m_rename;
    QString m_journalPath;
    AfterStep m_afterStep;
    QList<Step> m_steps;
};

} // namespace Durvan
