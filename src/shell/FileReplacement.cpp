/*
 * Carries out the staged, all-or-nothing swap of files and the recovery from a journal left by a
 * stopped one. stage writes each new content under the target's name plus stagedSuffix. commit
 * then settles which originals go aside (the target and, for a database, its SQLite side files)
 * and writes the journal in the commit state. After that it renames each original to its aside
 * name and each staged file onto its target. A failed rename runs rollBack, which rewrites the
 * journal as rollback and restores the asides. Recover reads a leftover journal and, through
 * parseSteps, rollForward or rollBackward, finishes the direction it names.
 */
#include "shell/FileReplacement.h"

#include <algorithm>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "foundation/Logging.h"
#include "shell/SqliteFile.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// Error codes for makeError: one for staging failures, one for failed renames and journal writes
// or reads.
enum ReplaceError
{
    StageFailed = 1,
    RenameFailed,
};

// What SQLite keeps beside a database and what belongs to the old file once it is replaced.
const QStringList DATABASE_SIDE_FILES = {u"-journal"_s, u"-wal"_s, u"-shm"_s};

// The default rename. QFile::rename returns false when the new name is already taken, so aside and
// target names are cleared before anything is renamed onto them.
bool plainRename(const QString &from, const QString &to)
{
    return QFile::rename(from, to);
}

bool present(const QString &path)
{
    // exists follows links and reports false for a dangling one, so isSymLink makes such a link
    // count as present too.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

const QString STATE_COMMIT = QStringLiteral("commit");
const QString STATE_ROLLBACK = QStringLiteral("rollback");
constexpr qint64 MAX_JOURNAL_SIZE = 4 * 1024 * 1024;

// One step as the journal keeps it. Only names made by this class are taken: the staged file is
// the target's with the staged suffix, each aside name its original's with the aside suffix.
struct JournalStep
{
    QString target;
    QList<std::pair<QString, QString>> moves;
};

// The whole journal is refused when any step lacks a target or names a move that is neither the
// target nor a name starting with the target and "-". Recovery therefore only touches a target and
// its side files. Aside names are rebuilt from asideSuffix and never read from the journal.
std::optional<QList<JournalStep>> parseSteps(const QJsonArray &array)
{
    QList<JournalStep> steps;
    for (const QJsonValue &value : array)
    {
        const QJsonObject object = value.toObject();
        JournalStep step{object.value(u"target"_s).toString(), {}};
        if (step.target.isEmpty())
            return std::nullopt;
        for (const QJsonValue &original : object.value(u"moves"_s).toArray())
        {
            const QString name = original.toString();
            if (name != step.target && !name.startsWith(step.target + u'-'))
                return std::nullopt;
            step.moves.append({name, name + FileReplacement::asideSuffix()});
        }
        steps.append(step);
    }
    return steps;
}

// The journal's renames carried on to the end: every target not yet in place has its old files
// moved aside and its new one put in.
bool rollForward(const QList<JournalStep> &steps)
{
    bool ok = true;
    for (const JournalStep &step : steps)
    {
        const QString staged = step.target + FileReplacement::stagedSuffix();
        // A step whose staged file is gone is taken as already in place.
        if (!present(staged))
            continue;
        for (const auto &[original, aside] : step.moves)
        {
            // An aside name that already exists was made before the stop, so that original is not
            // moved again.
            if (present(original) && !present(aside))
                ok = QFile::rename(original, aside) && ok;
        }
        if (present(step.target))
            ok = QFile::remove(step.target) && ok;
        ok = QFile::rename(staged, step.target) && ok;
    }
    // On any failure the aside files stay, and Recover keeps the journal for another try.
    if (!ok)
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
        const QString staged = step->target + FileReplacement::stagedSuffix();
        const bool targetWasThere = std::any_of(step->moves.cbegin(), step->moves.cend(),
                                                [&](const auto &move) { return move.first == step->target; });
        const bool targetAside = present(step->target + FileReplacement::asideSuffix());
        // The target holds the new file when it was put in place: its staged file is gone and
        // the old one is aside, or there was no old one.
        if (!present(staged) && present(step->target) && (targetAside || !targetWasThere))
            ok = QFile::remove(step->target) && ok;
        // Moves are undone last to first, as the steps are, with each aside renamed back over
        // whatever now holds the original name.
        for (auto move = step->moves.crbegin(); move != step->moves.crend(); ++move)
        {
            if (!present(move->second))
                continue;
            if (present(move->first))
                ok = QFile::remove(move->first) && ok;
            ok = QFile::rename(move->second, move->first) && ok;
        }
        QFile::remove(staged);
    }
    return ok;
}
} // namespace

FileReplacement::FileReplacement(Rename rename, QString journalPath, AfterRename afterRename)
    : m_rename(rename ? std::move(rename) : Rename(plainRename)), m_journalPath(std::move(journalPath)),
      m_afterRename(std::move(afterRename))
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

Result<void> FileReplacement::stage(const QString &target, const QByteArray &content, bool database)
{
    const QFileInfo info(target);
    if (!QDir().mkpath(info.absolutePath()))
        return makeError(StageFailed, u"cannot make the folder %1"_s.arg(info.absolutePath()));
    Step step{target, target + stagedSuffix(), database, {}, false};
    // A staged file left from an earlier run is removed first, so the write starts from an empty
    // file.
    QFile::remove(step.staged);
    QFile file(step.staged);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.flush())
    {
        const QString why = file.errorString();
        file.close();
        QFile::remove(step.staged);
        return makeError(StageFailed, why);
    }
    file.close();
    // The new file keeps the access rights of the one it replaces (databases may be owner-only).
    if (info.exists())
        QFile::setPermissions(step.staged, QFile::permissions(target));
    if (database)
    {
        // A database that fails the check is removed, and its error is returned unchanged, so a
        // failed stage adds no step.
        if (const Result<void> checked = CheckDatabaseFile(step.staged); !checked)
        {
            QFile::remove(step.staged);
            return checked;
        }
    }
    m_steps.append(step);
    return {};
}

// Counts only successful renames. The count is never reset, so a second commit goes on numbering
// from where the first stopped.
bool FileReplacement::rename(const QString &from, const QString &to)
{
    if (!m_rename(from, to))
        return false;
    if (m_afterRename)
        m_afterRename(++m_renames);
    return true;
}

bool FileReplacement::writeJournal(const QString &state) const
{
    // Without a journal path nothing is written, and the call counts as a success.
    if (m_journalPath.isEmpty())
        return true;
    QJsonArray steps;
    for (const Step &step : m_steps)
    {
        QJsonArray moves;
        // Only the original names are recorded; Recover derives their aside names from
        // asideSuffix.
        for (const auto &move : step.aside)
            moves.append(move.first);
        steps.append(QJsonObject{{u"target"_s, step.target}, {u"moves"_s, moves}});
    }
    const QByteArray bytes = QJsonDocument(QJsonObject{{u"state"_s, state}, {u"steps"_s, steps}}).toJson();
    QDir().mkpath(QFileInfo(m_journalPath).absolutePath());
    // QSaveFile writes to a temporary file and replaces the journal only on commit, so a stop
    // mid-write leaves the previous journal whole.
    QSaveFile file(m_journalPath);
    return file.open(QIODevice::WriteOnly) && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
           && file.write(bytes) == bytes.size() && file.commit();
}

Result<void> FileReplacement::commit()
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
            // A stale aside file would make the rename onto its name fail.
            QFile::remove(aside);
            step.aside.append({original, aside});
        }
    }
    if (!writeJournal(STATE_COMMIT))
    {
        // No rename has happened yet, so dropping the staged files leaves every target as it was.
        discard();
        return makeError(RenameFailed, u"cannot write %1"_s.arg(m_journalPath));
    }
    for (Step &step : m_steps)
    {
        // The error is worded before the roll-back, which lets go of the steps.
        for (const auto &[original, aside] : step.aside)
        {
            if (!rename(original, aside))
            {
                const Error failed = makeError(RenameFailed, u"cannot move %1 aside"_s.arg(original));
                rollBack();
                return failed;
            }
        }
        if (!rename(step.staged, step.target))
        {
            const Error failed = makeError(RenameFailed, u"cannot put %1 in place"_s.arg(step.target));
            rollBack();
            return failed;
        }
        // placed tells rollBack that this target now holds the new file and must be removed before
        // its old one returns.
        step.placed = true;
    }
    // Asides are deleted only once every target is in place, so until then any of them can still
    // be put back.
    for (const Step &step : std::as_const(m_steps))
    {
        for (const auto &[original, aside] : step.aside)
            QFile::remove(aside);
    }
    if (!m_journalPath.isEmpty())
        QFile::remove(m_journalPath);
    m_steps.clear();
    return {};
}

void FileReplacement::rollBack()
{
    // Stopped while putting files back, the next start takes the rest back too.
    (void)writeJournal(STATE_ROLLBACK);
    for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step)
    {
        if (step->placed)
            QFile::remove(step->target);
        for (auto it = step->aside.crbegin(); it != step->aside.crend(); ++it)
        {
            if (!present(it->second))
                continue;
            QFile::remove(it->first);
            // A failed put-back is only logged, and the loop goes on with the remaining files.
            if (!QFile::rename(it->second, it->first))
                qCWarning(lcShell) << "could not put back" << it->first << "from" << it->second;
        }
        QFile::remove(step->staged);
    }
    if (!m_journalPath.isEmpty())
        QFile::remove(m_journalPath);
    m_steps.clear();
}

Result<FileReplacement::Recovery> FileReplacement::Recover(const QString &journalPath)
{
    if (!QFileInfo::exists(journalPath))
        return Recovery::Nothing;
    QFile file(journalPath);
    const Error unreadable = makeError(RenameFailed, u"فایل شرح بازگرداندن نیمه کاره خوانده نشد: "_s
                                                         + QDir::toNativeSeparators(journalPath));
    if (!file.open(QIODevice::ReadOnly) || file.size() > MAX_JOURNAL_SIZE)
        return unreadable;
    // Malformed JSON gives an empty object, and its missing state makes the journal unreadable.
    const QJsonObject journal = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    const QString state = journal.value(u"state"_s).toString();
    const std::optional<QList<JournalStep>> steps = parseSteps(journal.value(u"steps"_s).toArray());
    if (!steps || (state != STATE_COMMIT && state != STATE_ROLLBACK))
        return unreadable;
    const bool forward = state == STATE_COMMIT;
    // The commit state rolls forward and the rollback state rolls back. On failure the journal
    // stays, so the next start tries again.
    if (!(forward ? rollForward(*steps) : rollBackward(*steps)))
        return makeError(RenameFailed, u"بازگرداندن نیمه کاره کامل نشد؛ فایلهای پروفایل را بررسی کنید: "_s
                                           + QDir::toNativeSeparators(journalPath));
    QFile::remove(journalPath);
    return forward ? Recovery::Finished : Recovery::Undone;
}

void FileReplacement::discard()
{
    // Only staged files are removed and aside files are left as they are. After commit or rollBack
    // the list is already empty, so the destructor then does nothing.
    for (const Step &step : std::as_const(m_steps))
        QFile::remove(step.staged);
    m_steps.clear();
}
} // namespace Durvan
