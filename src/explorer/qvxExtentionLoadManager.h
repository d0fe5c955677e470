#pragma once

#include <deque>
#include <memory>
#include <vector>

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

class QProcess;

// The thumbnail worker program beside the running program (the build and the install both put
// it there); empty when it is missing.
QString ThumbnailWorkerProgram();

struct TQVXThumbnailJob
{
    QString FilePath;
    QSize Box;
    quint64 Generation = 0; // the request the job belongs to
    quint64 Key = 0;        // the tile or preview that waits for it
};

// Renders thumbnails in up to five worker processes, so that a file that crashes its decoder,
// eats memory or never ends costs a worker and not the window. Each worker runs under a memory
// limit and gets a fixed time per file; one that dies or overruns is replaced and its file gets
// no thumbnail. Jobs wait in one queue that callers can reorder (what is on screen first) and
// thin out (a request nobody waits for any more).
class ThumbnailWorkerPool final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThumbnailWorkerPool)

public:
    static constexpr int MaxWorkers = 5;
    static constexpr int FileTimeoutMs = 5000;
    // A worker that is not ready this long after its start is replaced.
    static constexpr int StartTimeoutMs = 20000;
    static constexpr int MemoryLimitMb = 1024;
    // Workers with nothing to do leave after this long.
    static constexpr int IdleQuitMs = 30000;

    explicit ThumbnailWorkerPool(QString program = ThumbnailWorkerProgram(), QObject *parent = nullptr);
    ~ThumbnailWorkerPool() override;

    bool IsAvailable() const { return !m_program.isEmpty(); }
    quint64 NewGeneration() { return ++m_lastGeneration; }
    void Enqueue(const QList<TQVXThumbnailJob> &jobs);
    // Drops a request's waiting jobs and the answers of its running ones.
    void Cancel(quint64 generation);
    // Moves these jobs of a request to the front of the queue, in this order.
    void Prioritize(quint64 generation, const QList<quint64> &keys);

    void setFileTimeout(int ms) { m_fileTimeoutMs = ms; }
    void setWorkerLimit(int count);
    qsizetype PendingCount() const { return static_cast<qsizetype>(m_queue.size()); }
    int BusyCount() const;
    // The process ids of the running workers.
    QList<qint64> WorkerProcessIds() const;

signals:
    void ThumbnailReady(quint64 generation, quint64 key, const QImage &thumbnail);
    // The file got no thumbnail: no class takes it, it is damaged, or its worker died on it.
    void ThumbnailFailed(quint64 generation, quint64 key);
    // The queue ran empty and every worker is idle.
    void Idle();

private:
    struct Worker;

    void dispatch();
    Worker *startWorker();
    void send(Worker &worker, const TQVXThumbnailJob &job);
    void readAnswers(Worker &worker);
    void finishJob(Worker &worker, const QImage &image);
    // The worker goes; its job, if any, gets no thumbnail.
    void dropWorker(Worker &worker);
    void checkIdle();
    void quitIdleWorkers();

    QString m_program;
    int m_workerLimit = MaxWorkers;
    int m_fileTimeoutMs = FileTimeoutMs;
    quint64 m_lastGeneration = 0;
    std::deque<TQVXThumbnailJob> m_queue;
    std::vector<std::unique_ptr<Worker>> m_workers;
    QTimer m_idleQuit;
    // Jobs go out once the caller has had its say on their order.
    QTimer m_dispatchLater;
    bool m_unavailableLogged = false;
};

// One request's thumbnails (a folder load or a preview): the jobs are gathered, then handed to
// the pool together. The answers come from the pool, marked with Generation().
class TQVXExtentionLoadManager
{
public:
    TQVXExtentionLoadManager(ThumbnailWorkerPool &pool, int ThumbWidth, int ThumbHeight);

    quint64 Generation() const { return m_generation; }
    void AddFile(const QString &iFilePath, quint64 key);
    void StartAll();
    qsizetype Count() const { return m_jobs.size(); }

private:
    ThumbnailWorkerPool &m_pool;
    quint64 m_generation;
    QSize m_box;
    QList<TQVXThumbnailJob> m_jobs;
};
