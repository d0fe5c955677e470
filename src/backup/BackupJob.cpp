/*
 * Runs one backup or restore at a time on a one-thread pool and reports progress and the end back
 * to the object's thread. A start claims the job through m_running. The work then runs on the
 * pool, where any std::exception becomes a failed run. Its end is posted as a queued call, so
 * finished is emitted on the object's thread. A restore has two steps: prepare runs on the pool,
 * then beforeFinish and finish run on the object's thread.
 */
#include "backup/BackupJob.h"

#include <QMetaObject>

#include "foundation/Logging.h"

using namespace Qt::Literals::StringLiterals;

BackupJob::BackupJob(QObject *parent) : QObject(parent)
{
    m_pool.setObjectName(u"backup"_s);
    m_pool.setMaxThreadCount(1);
}

BackupJob::~BackupJob()
{
    // Blocks until the pool's work ends, since that work captures this.
    m_pool.waitForDone();
}

bool BackupJob::startBackup(const QString &fileName, Durvan::BackupContext context)
{
    context.progress = [this](int percent) { emit progressChanged(percent); };
    return start([fileName, context](QString &log) { return Durvan::CreateBackup(fileName, log, context); });
}

bool BackupJob::startRestore(const QString &fileName, const Durvan::RestoreChoice &choice,
                             Durvan::BackupContext context, std::function<void()> beforeFinish)
{
    // exchange returns the earlier value; true means a run is already going, so this start is
    // refused and nothing is changed.
    if (m_running.exchange(true))
        return false;
    context.progress = [this](int percent) { emit progressChanged(percent); };
    m_restore = std::make_shared<Durvan::RestoreRun>(choice, std::move(context));
    m_beforeFinish = std::move(beforeFinish);
    m_changedNothing = false;
    m_wrongPassphrase = false;
    m_pool.start([this, run = m_restore, fileName] {
        bool prepared = false;
        try
        {
            prepared = run->prepare(fileName);
        }
        catch (const std::exception &error)
        {
            qCWarning(lcShell) << "restore stopped:" << error.what();
        }
        QMetaObject::invokeMethod(
            this, [this, prepared] { finishRestore(prepared); }, Qt::QueuedConnection);
    });
    return true;
}

void BackupJob::finishRestore(bool prepared)
{
    const std::shared_ptr<Durvan::RestoreRun> run = std::exchange(m_restore, nullptr);
    bool ok = false;
    // When prepare fails or throws, finish is never called and ok stays false.
    m_changedNothing = !prepared;
    m_wrongPassphrase = run->wrongPassphrase();
    if (prepared)
    {
        if (m_beforeFinish)
            m_beforeFinish();
        ok = run->finish();
    }
    // Cleared before emitting, so a receiver of finished can start the next run at once.
    m_running = false;
    emit finished(ok, run->log());
}

bool BackupJob::start(std::function<bool(QString &log)> work)
{
    if (m_running.exchange(true))
        return false;
    m_changedNothing = false;
    m_wrongPassphrase = false;
    m_pool.start([this, work = std::move(work)] {
        QString log;
        bool ok = false;
        // Nothing may leave the thread; a failure is a failed run like any other.
        try
        {
            ok = work(log);
        }
        catch (const std::exception &error)
        {
            // The exception's text becomes the log's last line.
            log += u'\n' + QString::fromLocal8Bit(error.what());
        }
        QMetaObject::invokeMethod(
            this,
            [this, ok, log] {
                m_running = false;
                emit finished(ok, log);
            },
            Qt::QueuedConnection);
    });
    return true;
}
