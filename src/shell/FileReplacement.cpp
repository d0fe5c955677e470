#include "shell/FileReplacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/Logging.h"
#include "shell/SqliteFile.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
enum ReplaceError
{
    StageFailed = 1,
    RenameFailed,
};

// What SQLite keeps beside a database and what belongs to the old file once it is replaced.
const QStringList DATABASE_SIDE_FILES = {u"-journal"_s, u"-wal"_s, u"-shm"_s};

bool plainRename(const QString &from, const QString &to)
{
    return QFile::rename(from, to);
}
} // namespace

FileReplacement::FileReplacement(Rename rename) : m_rename(rename ? std::move(rename) : Rename(plainRename))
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
        if (const Result<void> checked = CheckDatabaseFile(step.staged); !checked)
        {
            QFile::remove(step.staged);
            return checked;
        }
    }
    m_steps.append(step);
    return {};
}

Result<void> FileReplacement::commit()
{
    for (Step &step : m_steps)
    {
        QStringList originals{step.target};
        if (step.database)
        {
            for (const QString &side : DATABASE_SIDE_FILES)
                originals.append(step.target + side);
        }
        for (const QString &original : originals)
        {
            if (!QFileInfo::exists(original) && !QFileInfo(original).isSymLink())
                continue;
            const QString aside = original + asideSuffix();
            QFile::remove(aside);
            if (!m_rename(original, aside))
            {
                rollBack();
                return makeError(RenameFailed, u"cannot move %1 aside"_s.arg(original));
            }
            step.aside.append({original, aside});
        }
        if (!m_rename(step.staged, step.target))
        {
            rollBack();
            return makeError(RenameFailed, u"cannot put %1 in place"_s.arg(step.target));
        }
        step.placed = true;
    }
    for (const Step &step : std::as_const(m_steps))
    {
        for (const auto &[original, aside] : step.aside)
            QFile::remove(aside);
    }
    m_steps.clear();
    return {};
}

void FileReplacement::rollBack()
{
    for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step)
    {
        if (step->placed)
            QFile::remove(step->target);
        for (auto it = step->aside.crbegin(); it != step->aside.crend(); ++it)
        {
            QFile::remove(it->first);
            if (!QFile::rename(it->second, it->first))
                qCWarning(lcShell) << "could not put back" << it->first << "from" << it->second;
        }
        QFile::remove(step->staged);
    }
    m_steps.clear();
}

void FileReplacement::discard()
{
    for (const Step &step : std::as_const(m_steps))
        QFile::remove(step.staged);
    m_steps.clear();
}
} // namespace Durvan
