#pragma once

#include <atomic>

#include <QObject>
#include <QThreadPool>

#include "shell/UnitBackup.h"

// Runs one backup or restore at a time on a thread of its own; progress and the end come back
// as signals on the thread the job lives in.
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
    bool startRestore(const QString &fileName, const Durvan::RestoreChoice &choice, Durvan::BackupContext context);
    bool isRunning() const { return m_running; }

signals:
    void progressChanged(int percent);
    void finished(bool ok, const QString &log);

private:
    bool start(std::function<bool(QString &log)> work);

    QThreadPool m_pool;
    std::atomic<bool> m_running{false};
};
