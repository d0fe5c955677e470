#pragma once

#include <functional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/Result.h"

namespace Durvan
{
// Replaces several files as one: each new content is first written beside its target (and, for
// a database, opened and checked), then all targets are renamed into place. The files they
// replace are kept aside until the last one is in, and put back on any failure, so the folder
// ends either all old or all new. With a journal, the renames are recorded before the first one,
// so a process stopped between two of them is finished (or, stopped while putting files back,
// undone) by Recover at the next start.
class FileReplacement
{
public:
    using Rename = std::function<bool(const QString &from, const QString &to)>;
    using AfterRename = std::function<void(int rename)>;

    // rename moves a file onto a free name (the plain file rename unless a test gives another);
    // afterRename is told after each rename, counted from 1.
    explicit FileReplacement(Rename rename = {}, QString journalPath = {}, AfterRename afterRename = {});
    ~FileReplacement();
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;

    // Writes the content beside the target. A database must pass SQLite's quick check; its old
    // journal, WAL and shared-memory files go with the old file.
    Result<void> stage(const QString &target, const QByteArray &content, bool database);
    int stagedCount() const { return static_cast<int>(m_steps.size()); }

    // Renames every staged file into place; on failure every target is as it was before and the
    // error names the file that failed.
    Result<void> commit();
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
    // Completes what a journal left behind: the renames go on to the end when the replacement
    // was committing, back to the start when it was putting files back. The journal goes when
    // the files are whole.
    static Result<Recovery> Recover(const QString &journalPath);

private:
    struct Step
    {
        QString target;
        QString staged;
        bool database = false;
        // Files moved aside: (original, aside name).
        QList<std::pair<QString, QString>> aside;
        bool placed = false;
    };

    void rollBack();
    bool writeJournal(const QString &state) const;
    bool rename(const QString &from, const QString &to);

    Rename m_rename;
    QString m_journalPath;
    AfterRename m_afterRename;
    int m_renames = 0;
    QList<Step> m_steps;
};

} // namespace Durvan
