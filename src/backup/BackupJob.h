#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <QObject>
#include <QThreadPool>

#include "backup/BackupRestore.h"

// Runs one backup or restore at a time on a thread of its own; progress and the end come back
// as signals on the thread the job lives in. A restore's last step (the secret store and the
// renames) runs on that thread too: the desktop's keyring answers only through it.
class BackupJob final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BackupJob)

public:
    explicit BackupJob(QObject *parent = nullptr);
    // Waits for a job still running: its files must not be left half written.
    ~BackupJob() override;

    // False when a job is already running.
    bool startBackup(const QString &fileName, Durvan::BackupContext context);
    // beforeFinish runs on the job's thread once the files are ready beside their targets and
    // before any is put in place (the program lets go of its databases there).
    bool startRestore(const QString &fileName, const Durvan::RestoreChoice &choice, Durvan::BackupContext context,
                      std::function<void()> beforeFinish = {});
    bool isRunning() const { return m_running; }
    // The last restore stopped before it changed anything (an unreadable pack, a wrong
    // passphrase, a file that failed its check), so the program may go on as it was.
    bool restoreChangedNothing() const { return m_changedNothing; }
    bool restoreWrongPassphrase() const { return m_wrongPassphrase; }

signals:
    void progressChanged(int percent);
    void finished(bool ok, const QString &log);

private:
    bool start(std::function<bool(QString &log)> work);

    void finishRestore(bool prepared);

    QThreadPool m_pool;
    std::atomic<bool> m_running{false};
    std::shared_ptr<Durvan::RestoreRun> m_restore;
    std::function<void()> m_beforeFinish;
    bool m_changedNothing = false;
    bool m_wrongPassphrase = false;
};
