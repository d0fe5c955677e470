/*
 * Runs backup or restore work on a one-thread pool. start claims the atomic m_running flag, runs
 * the work on the pool thread, and posts the result back to the object's own thread. There it
 * clears the flag and emits finished.
 */
#include "shell/BackupJob.h"

#include <QMetaObject>

using namespace Qt::Literals::StringLiterals;

BackupJob::BackupJob(QObject *parent) : QObject(parent)
{
    m_pool.setObjectName(u"backup"_s);
    m_pool.setMaxThreadCount(1);
}

BackupJob::~BackupJob()
{
    m_pool.waitForDone();
}

bool BackupJob::startBackup(const QString &fileName, Durvan::BackupContext context)
{
    // progressChanged is emitted from the pool thread, so receivers living on other threads get it
    // queued.
    context.progress = [this](int percent) { emit progressChanged(percent); };
    return start([fileName, context](QString &log) { return Durvan::CreateBackup(fileName, log, context); });
}

bool BackupJob::startRestore(const QString &fileName, const Durvan::RestoreChoice &choice,
                             Durvan::BackupContext context)
{
    context.progress = [this](int percent) { emit progressChanged(percent); };
    return start([fileName, choice, context](QString &log) {
        return Durvan::RestoreBackup(fileName, log, choice, context);
    });
}

bool BackupJob::start(std::function<bool(QString &log)> work)
{
    // exchange returns the old value, so only the caller that turns it from false to true goes on.
    if (m_running.exchange(true))
        return false;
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
            log += u'\n' + QString::fromLocal8Bit(error.what());
        }
        // The flag is cleared just before finished, so a handler of finished can start the next
        // job.
        QMetaObject::invokeMethod(this, [this, ok, log] {
            m_running = false;
            emit finished(ok, log);
        }, Qt::QueuedConnection);
    });
    return true;
}
