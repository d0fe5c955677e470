#include "backup/FileReplacement.h"

#include <algorithm>
#include <optional>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include "backup/DurableFiles.h"
#include "backup/SqliteFile.h"
#include "foundation/DiskFull.h"
#include "foundation/Logging.h"
#include "foundation/SaveWhole.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
using DurableFiles::Fingerprint;

enum ReplaceError
{
    StageFailed = 1,
    RenameFailed,
};

// What SQLite keeps beside a database and what belongs to the old file once it is replaced.
const QStringList DATABASE_SIDE_FILES = {u"-journal"_s, u"-wal"_s, u"-shm"_s};

bool present(const QString &path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// Written before the companion's part goes in: a stop from here on is undone.
const QString STATE_PREPARE = QStringLiteral("prepare");
// Written before the first rename: a stop from here on is finished, when the new files are whole.
const QString STATE_COMMIT = QStringLiteral("commit");
const QString STATE_ROLLBACK = QStringLiteral("rollback");
constexpr qint64 MAX_JOURNAL_SIZE = 4 * 1024 * 1024;
// Room a journal needs: a few lines per file.
constexpr qint64 JOURNAL_ROOM = 64 * 1024;

// One step as the journal keeps it. Only names made by this class are taken: the staged file is
// the target's with the staged suffix, each aside name its original's with the aside suffix.
struct JournalStep
{
    QString target;
    QList<std::pair<QString, QString>> moves;
    // The new file as it was staged; a journal without it cannot tell a whole file from a cut one.
    std::optional<Fingerprint> staged;
};

std::optional<QList<JournalStep>> parseSteps(const QJsonArray &array)
{
    QList<JournalStep> steps;
    for (const QJsonValue &value : array)
    {
        const QJsonObject object = value.toObject();
        JournalStep step{object.value(u"target"_s).toString(), {}, std::nullopt};
        if (step.target.isEmpty())
            return std::nullopt;
        for (const QJsonValue &original : object.value(u"moves"_s).toArray())
        {
            const QString name = original.toString();
            if (name != step.target && !name.startsWith(step.target + u'-'))
                return std::nullopt;
            step.moves.append({name, name + FileReplacement::asideSuffix()});
        }
        const QJsonValue size = object.value(u"size"_s);
        const QByteArray hash = QByteArray::fromHex(object.value(u"sha256"_s).toString().toLatin1());
        if (size.isDouble() && size.toDouble() >= 0 && hash.size() == 32)
            step.staged = Fingerprint{static_cast<qint64>(size.toDouble()), hash};
        steps.append(step);
    }
    return steps;
}

bool isWhole(const QString &path, const std::optional<Fingerprint> &expected)
{
    return expected && DurableFiles::FingerprintOfFile(path) == expected;
}

// The folders the steps' files live in, each once.
QStringList foldersOf(const QStringList &targets)
{
    QStringList folders;
    for (const QString &target : targets)
    {
        const QString folder = QFileInfo(target).absolutePath();
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

bool syncFolders(const QStringList &targets)
{
    bool ok = true;
    for (const QString &folder : foldersOf(targets))
        ok = DurableFiles::SyncFolder(folder) && ok;
    return ok;
}

QStringList targetsOf(const QList<JournalStep> &steps)
{
    QStringList targets;
    for (const JournalStep &step : steps)
        targets.append(step.target);
    return targets;
}

// The targets whose new file is neither in place nor whole beside it: a stop finished with them
// would leave a cut file that says nothing.
QStringList notWhole(const QList<JournalStep> &steps)
{
    QStringList broken;
    for (const JournalStep &step : steps)
    {
        const QString staged = FileReplacement::stagedPathOf(step.target);
        const bool whole = present(staged) ? isWhole(staged, step.staged) : isWhole(step.target, step.staged);
        if (!whole)
            broken.append(step.target);
    }
    return broken;
}

// The journal's renames carried on to the end: every target not yet in place has its old files
// moved aside and its new one put in. Runs only when every new file is whole.
bool rollForward(const QList<JournalStep> &steps)
{
    bool ok = true;
    for (const JournalStep &step : steps)
    {
        const QString staged = FileReplacement::stagedPathOf(step.target);
        if (!present(staged))
            continue;
        for (const auto &[original, aside] : step.moves)
        {
            if (present(original) && !present(aside))
                ok = DurableFiles::Move(original, aside) && ok;
        }
        if (present(step.target))
            ok = QFile::remove(step.target) && ok;
        ok = DurableFiles::Move(staged, step.target) && ok;
    }
    if (!ok || !syncFolders(targetsOf(steps)))
        return false;
    for (const JournalStep &step : steps)
    {
        for (const auto &[original, aside] : step.moves)
            QFile::remove(aside);
    }
    return true;
}

// The journal's renames taken back: every new file out, every old one back under its name.
bool rollBackward(const QList<JournalStep> &steps)
{
    bool ok = true;
    for (auto step = steps.crbegin(); step != steps.crend(); ++step)
    {
        const QString staged = FileReplacement::stagedPathOf(step->target);
        const bool targetWasThere = std::any_of(step->moves.cbegin(), step->moves.cend(),
                                                [&](const auto &move) { return move.first == step->target; });
        const bool targetAside = present(step->target + FileReplacement::asideSuffix());
        // The target holds the new file when it was put in place: its staged file is gone and
        // the old one is aside, or there was no old one.
        if (!present(staged) && present(step->target) && (targetAside || !targetWasThere))
            ok = QFile::remove(step->target) && ok;
        for (auto move = step->moves.crbegin(); move != step->moves.crend(); ++move)
        {
            if (!present(move->second))
                continue;
            if (present(move->first))
                ok = QFile::remove(move->first) && ok;
            ok = DurableFiles::Move(move->second, move->first) && ok;
        }
        QFile::remove(staged);
    }
    return syncFolders(targetsOf(steps)) && ok;
}
} // namespace

FileReplacement::FileReplacement(Rename rename, QString journalPath, AfterStep afterStep)
    : m_rename(rename ? std::move(rename) : Rename(DurableFiles::Move)), m_journalPath(std::move(journalPath)),
      m_afterStep(std::move(afterStep))
{
}

FileReplacement::~FileReplacement()
{
    discard();
}

QString FileReplacement::stagedSuffix()
{
    return u".restore-new"_s;
}

QString FileReplacement::asideSuffix()
{
    return u".restore-old"_s;
}

QString FileReplacement::stagedPathOf(const QString &target)
{
    return target + stagedSuffix();
}

Result<void> FileReplacement::stage(const QString &target, const QByteArray &content, bool database)
{
    const QFileInfo info(target);
    if (!QDir().mkpath(info.absolutePath()))
        return makeError(StageFailed, u"cannot make the folder %1"_s.arg(info.absolutePath()));
    const Fingerprint fingerprint = DurableFiles::FingerprintOf(content);
    Step step{target, stagedPathOf(target), database, fingerprint.size, fingerprint.sha256, {}, false};
    // The new file keeps the access rights of the one it replaces (databases may be owner-only).
    const std::optional<QFileDevice::Permissions> permissions =
        info.exists() ? std::optional(QFile::permissions(target)) : std::nullopt;
    if (const Result<void> written = DurableFiles::Write(step.staged, content, permissions); !written)
        return makeError(StageFailed, written.error().message);
    if (database)
    {
        if (const Result<void> checked = CheckDatabaseFile(step.staged); !checked)
        {
            QFile::remove(step.staged);
            return checked;
        }
    }
    m_steps.append(step);
    return {};
}

Result<void> FileReplacement::restage(const QString &target, const QByteArray &content)
{
    const auto staged = std::find_if(m_steps.begin(), m_steps.end(), [&](const Step &step) {
        return step.target == target && !step.database && !step.placed;
    });
    if (staged == m_steps.end())
        return makeError(StageFailed, u"%1 was not staged"_s.arg(target));
    const Fingerprint fingerprint = DurableFiles::FingerprintOf(content);
    if (const Result<void> written = DurableFiles::Write(staged->staged, content, QFile::permissions(staged->staged));
        !written)
        return makeError(StageFailed, written.error().message);
    staged->size = fingerprint.size;
    staged->hash = fingerprint.sha256;
    return {};
}

QString FileReplacement::journalFailure() const
{
    // Everything is put back after this failure, so a full disk has changed nothing.
    return RoomOr(u"cannot write %1"_s.arg(m_journalPath), nullptr, QFileInfo(m_journalPath).absolutePath(),
                  JOURNAL_ROOM);
}

void FileReplacement::step() const
{
    if (m_afterStep)
        m_afterStep();
}

bool FileReplacement::rename(const QString &from, const QString &to)
{
    if (!m_rename(from, to))
        return false;
    step();
    return true;
}

bool FileReplacement::writeJournal(const QString &state) const
{
    if (m_journalPath.isEmpty())
        return true;
    QJsonArray steps;
    for (const Step &step : m_steps)
    {
        QJsonArray moves;
        for (const auto &move : step.aside)
            moves.append(move.first);
        steps.append(QJsonObject{{u"target"_s, step.target},
                                 {u"moves"_s, moves},
                                 {u"size"_s, static_cast<double>(step.size)},
                                 {u"sha256"_s, QString::fromLatin1(step.hash.toHex())}});
    }
    const QByteArray bytes = QJsonDocument(QJsonObject{{u"state"_s, state}, {u"steps"_s, steps}}).toJson();
    const QString folder = QFileInfo(m_journalPath).absolutePath();
    QDir().mkpath(folder);
    const bool written = Durvan::SaveFileWhole(m_journalPath, bytes, QFile::ReadOwner | QFile::WriteOwner).ok()
                         && DurableFiles::SyncFolder(folder);
    if (written)
        step();
    return written;
}

Result<void> FileReplacement::commit(Companion *companion)
{
    // What each target replaces is settled, and recorded, before the first rename.
    for (Step &step : m_steps)
    {
        QStringList originals{step.target};
        if (step.database)
        {
            for (const QString &side : DATABASE_SIDE_FILES)
                originals.append(step.target + side);
        }
        step.aside.clear();
        for (const QString &original : originals)
        {
            if (!present(original))
                continue;
            const QString aside = original + asideSuffix();
            QFile::remove(aside);
            step.aside.append({original, aside});
        }
    }
    if (companion)
    {
        if (!writeJournal(STATE_PREPARE))
        {
            discard();
            return makeError(RenameFailed, journalFailure());
        }
        if (const Result<void> applied = companion->apply(); !applied)
        {
            rollBack(companion);
            return applied;
        }
    }
    if (!writeJournal(STATE_COMMIT))
    {
        const Error failed = makeError(RenameFailed, journalFailure());
        rollBack(companion);
        return failed;
    }
    for (Step &step : m_steps)
    {
        // The error is worded before the roll-back, which lets go of the steps.
        for (const auto &[original, aside] : step.aside)
        {
            if (!rename(original, aside))
            {
                const Error failed = makeError(RenameFailed, u"cannot move %1 aside"_s.arg(original));
                rollBack(companion);
                return failed;
            }
        }
        if (!rename(step.staged, step.target))
        {
            const Error failed = makeError(RenameFailed, u"cannot put %1 in place"_s.arg(step.target));
            rollBack(companion);
            return failed;
        }
        step.placed = true;
    }
    QStringList targets;
    for (const Step &step : std::as_const(m_steps))
        targets.append(step.target);
    // The new names reach the disk before the journal that could undo them goes.
    if (!syncFolders(targets))
    {
        const Error failed = makeError(RenameFailed, u"cannot flush %1"_s.arg(foldersOf(targets).join(u", "_s)));
        rollBack(companion);
        return failed;
    }
    for (const Step &step : std::as_const(m_steps))
    {
        for (const auto &[original, aside] : step.aside)
            QFile::remove(aside);
    }
    if (!m_journalPath.isEmpty())
        QFile::remove(m_journalPath);
    m_steps.clear();
    if (companion)
        companion->settle();
    return {};
}

void FileReplacement::rollBack(Companion *companion)
{
    // Stopped while putting things back, the next start takes the rest back too.
    (void)writeJournal(STATE_ROLLBACK);
    QStringList targets;
    for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step)
    {
        targets.append(step->target);
        if (step->placed)
            QFile::remove(step->target);
        for (auto it = step->aside.crbegin(); it != step->aside.crend(); ++it)
        {
            if (!present(it->second))
                continue;
            QFile::remove(it->first);
            if (!DurableFiles::Move(it->second, it->first))
                qCWarning(lcShell) << "could not put back" << it->first << "from" << it->second;
        }
        QFile::remove(step->staged);
    }
    const bool filesBack = syncFolders(targets);
    const bool companionBack = !companion || companion->undo();
    if (filesBack && companionBack && !m_journalPath.isEmpty())
        QFile::remove(m_journalPath);
    m_steps.clear();
}

Result<FileReplacement::Recovered> FileReplacement::Recover(const QString &journalPath, Companion *companion)
{
    if (!QFileInfo::exists(journalPath))
        return Recovered{};
    QFile file(journalPath);
    const Error unreadable = makeError(RenameFailed, u"فایل شرح بازگرداندن نیمه کاره خوانده نشد: "_s
                                                         + QDir::toNativeSeparators(journalPath));
    if (!file.open(QIODevice::ReadOnly) || file.size() > MAX_JOURNAL_SIZE)
        return unreadable;
    const QJsonObject journal = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    const QString state = journal.value(u"state"_s).toString();
    const std::optional<QList<JournalStep>> steps = parseSteps(journal.value(u"steps"_s).toArray());
    if (!steps || (state != STATE_PREPARE && state != STATE_COMMIT && state != STATE_ROLLBACK))
        return unreadable;
    Recovered recovered;
    if (state == STATE_COMMIT)
        recovered.notWhole = notWhole(*steps);
    const bool forward = state == STATE_COMMIT && recovered.notWhole.isEmpty();
    const bool done = forward ? rollForward(*steps) : rollBackward(*steps) && (!companion || companion->undo());
    if (!done)
        return makeError(RenameFailed, u"بازگرداندن نیمه کاره کامل نشد؛ فایلهای پروفایل را بررسی کنید: "_s
                                           + QDir::toNativeSeparators(journalPath));
    QFile::remove(journalPath);
    if (forward && companion)
        companion->settle();
    recovered.outcome = forward ? Recovery::Finished : Recovery::Undone;
    return recovered;
}

QStringList FileReplacement::RemoveUnclaimedStaged(const QStringList &folders)
{
    QStringList removed;
    QSet<QString> seen;
    for (const QString &folder : folders)
    {
        const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
        if (folder.isEmpty() || seen.contains(clean))
            continue;
        seen.insert(clean);
        const QStringList names =
            QDir(clean).entryList({u"*"_s + stagedSuffix()}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : names)
        {
            const QString path = clean + u'/' + name;
            if (QFile::remove(path))
                removed.append(path);
        }
    }
    return removed;
}

void FileReplacement::discard()
{
    for (const Step &step : std::as_const(m_steps))
        QFile::remove(step.staged);
    m_steps.clear();
}
} // namespace Durvan
