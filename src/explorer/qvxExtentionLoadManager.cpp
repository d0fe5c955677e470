#include "explorer/qvxExtentionLoadManager.h"

#include <algorithm>
#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>

#include "explorer/ThumbnailProtocol.h"
#include "foundation/Logging.h"

using namespace Qt::Literals::StringLiterals;
namespace Protocol = Durvan::ThumbnailProtocol;

QString ThumbnailWorkerProgram()
{
    const QFileInfo info(QDir(QCoreApplication::applicationDirPath()).filePath(u"durvan-thumbnailer"_s));
    return info.isFile() && info.isExecutable() ? info.canonicalFilePath() : QString();
}

namespace
{
// Each worker holds one job beside the one it works on, so that it never waits for the window
// to send the next: on a busy machine waking a sleeping worker costs more than a thumbnail.
constexpr size_t PIPELINE_DEPTH = 2;
// Room for the largest answer a preview asks for.
constexpr qsizetype READ_BUFFER_BYTES = 4 * 1024 * 1024;
} // namespace

struct ThumbnailWorkerPool::Worker
{
    struct Job
    {
        TQVXThumbnailJob job;
        bool cancelled = false; // nobody waits for its answer any more
    };

    bool busy() const { return !jobs.empty(); }

    // The process owns the timer, so that both go together once the process has ended.
    QProcess *process = nullptr;
    // Runs for the worker's start, then for the job at the head of the line.
    QTimer *timer = nullptr;
    // The worker has said it is ready: its start does not count against a file.
    bool ready = false;
    // Sent and not yet answered, in the order the worker takes them.
    std::deque<Job> jobs;
    QByteArray buffer;
};

ThumbnailWorkerPool::ThumbnailWorkerPool(QString program, QObject *parent)
    : QObject(parent), m_program(std::move(program))
{
    setObjectName(u"ThumbnailWorkerPool"_s);
    m_idleQuit.setSingleShot(true);
    m_idleQuit.setInterval(IdleQuitMs);
    connect(&m_idleQuit, &QTimer::timeout, this, &ThumbnailWorkerPool::quitIdleWorkers);
    m_dispatchLater.setSingleShot(true);
    connect(&m_dispatchLater, &QTimer::timeout, this, &ThumbnailWorkerPool::dispatch);
}

ThumbnailWorkerPool::~ThumbnailWorkerPool()
{
    for (const std::unique_ptr<Worker> &worker : m_workers)
    {
        worker->process->disconnect(this);
        worker->process->kill();
        worker->process->waitForFinished(1000);
        delete worker->process;
    }
}

void ThumbnailWorkerPool::setWorkerLimit(int count)
{
    m_workerLimit = std::clamp(count, 1, MaxWorkers);
}

void ThumbnailWorkerPool::Enqueue(const QList<TQVXThumbnailJob> &jobs)
{
    if (jobs.isEmpty())
        return;
    if (!IsAvailable())
    {
        if (!m_unavailableLogged)
            qCWarning(lcExplorer) << "the thumbnail worker program is missing; files keep their icons";
        m_unavailableLogged = true;
        for (const TQVXThumbnailJob &job : jobs)
            emit ThumbnailFailed(job.Generation, job.Key);
        return;
    }
    m_idleQuit.stop();
    m_queue.insert(m_queue.end(), jobs.cbegin(), jobs.cend());
    m_dispatchLater.start(0);
}

void ThumbnailWorkerPool::Cancel(quint64 generation)
{
    std::erase_if(m_queue, [generation](const TQVXThumbnailJob &job) { return job.Generation == generation; });
    for (const std::unique_ptr<Worker> &worker : m_workers)
    {
        for (Worker::Job &sent : worker->jobs)
        {
            if (sent.job.Generation == generation)
                sent.cancelled = true;
        }
    }
    checkIdle();
}

void ThumbnailWorkerPool::Prioritize(quint64 generation, const QList<quint64> &keys)
{
    QHash<quint64, qsizetype> rank;
    rank.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i)
        rank.insert(keys.at(i), i);
    std::stable_sort(m_queue.begin(), m_queue.end(), [&](const TQVXThumbnailJob &a, const TQVXThumbnailJob &b) {
        const qsizetype ra = a.Generation == generation ? rank.value(a.Key, keys.size()) : keys.size();
        const qsizetype rb = b.Generation == generation ? rank.value(b.Key, keys.size()) : keys.size();
        return ra < rb;
    });
}

int ThumbnailWorkerPool::BusyCount() const
{
    return static_cast<int>(std::count_if(m_workers.cbegin(), m_workers.cend(),
                                          [](const std::unique_ptr<Worker> &w) { return w->busy(); }));
}

QList<qint64> ThumbnailWorkerPool::WorkerProcessIds() const
{
    QList<qint64> ids;
    for (const std::unique_ptr<Worker> &worker : m_workers)
    {
        if (worker->process->processId() > 0)
            ids.append(worker->process->processId());
    }
    return ids;
}

void ThumbnailWorkerPool::dispatch()
{
    while (!m_queue.empty())
    {
        // An idle worker first, then a new one, then a second job for a busy one.
        auto withLoad = [this](size_t load) {
            const auto it = std::find_if(m_workers.begin(), m_workers.end(),
                                         [load](const std::unique_ptr<Worker> &w) { return w->jobs.size() == load; });
            return it != m_workers.end() ? it->get() : nullptr;
        };
        Worker *worker = withLoad(0);
        if (!worker && static_cast<int>(m_workers.size()) < m_workerLimit && IsAvailable())
            worker = startWorker();
        for (size_t load = 1; !worker && load < PIPELINE_DEPTH; ++load)
            worker = withLoad(load);
        if (!worker)
            return;
        const TQVXThumbnailJob job = m_queue.front();
        m_queue.pop_front();
        send(*worker, job);
    }
}

ThumbnailWorkerPool::Worker *ThumbnailWorkerPool::startWorker()
{
    auto worker = std::make_unique<Worker>();
    Worker *raw = worker.get();
    raw->process = new QProcess(this);
    raw->process->setProgram(m_program);
    raw->process->setArguments({u"--memory-mb"_s, QString::number(MemoryLimitMb)});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    raw->process->setProcessEnvironment(environment);
    raw->process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    raw->buffer.reserve(READ_BUFFER_BYTES);
    raw->timer = new QTimer(raw->process);
    raw->timer->setSingleShot(true);
    connect(raw->timer, &QTimer::timeout, this, [this, raw] {
        if (!raw->ready)
            qCWarning(lcExplorer) << "a thumbnail worker did not get ready; it is replaced";
        else if (raw->busy())
            qCWarning(lcExplorer) << "thumbnail of" << raw->jobs.front().job.FilePath
                                  << "took too long; the worker is replaced";
        dropWorker(*raw);
    });
    connect(raw->process, &QProcess::readyReadStandardOutput, this, [this, raw] { readAnswers(*raw); });
    connect(raw->process, &QProcess::finished, this, [this, raw] { dropWorker(*raw); });
    connect(raw->process, &QProcess::errorOccurred, this, [this, raw](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
        {
            qCWarning(lcExplorer) << "the thumbnail worker program does not start:" << m_program;
            m_program.clear();
            // Whatever waits gets no thumbnail.
            const std::deque<TQVXThumbnailJob> waiting = std::exchange(m_queue, {});
            dropWorker(*raw);
            for (const TQVXThumbnailJob &job : waiting)
                emit ThumbnailFailed(job.Generation, job.Key);
        }
    });
    qCDebug(lcExplorer).noquote() << u"========== Sart ExtThread "_s;
    m_workers.push_back(std::move(worker));
    raw->timer->start(StartTimeoutMs);
    raw->process->start();
    // A program that cannot start says so at once, and the worker is gone again.
    const bool running = std::any_of(m_workers.cbegin(), m_workers.cend(),
                                     [raw](const std::unique_ptr<Worker> &w) { return w.get() == raw; });
    return running ? raw : nullptr;
}

void ThumbnailWorkerPool::send(Worker &worker, const TQVXThumbnailJob &job)
{
    worker.jobs.push_back({job, false});
    worker.process->write(Protocol::EncodeRequest(job.FilePath, job.Box));
    if (worker.ready && worker.jobs.size() == 1)
        worker.timer->start(m_fileTimeoutMs);
}

void ThumbnailWorkerPool::readAnswers(Worker &worker)
{
    // Read into the worker's own buffer, whose room is kept: fresh large blocks for every answer
    // cost the window more than the copying does.
    const qint64 available = worker.process->bytesAvailable();
    const qsizetype before = worker.buffer.size();
    worker.buffer.resize(before + available);
    const qint64 got = worker.process->read(worker.buffer.data() + before, available);
    worker.buffer.resize(before + std::max<qint64>(got, 0));
    if (!worker.ready)
    {
        const Protocol::Answer greeting = Protocol::TakeReady(worker.buffer);
        if (greeting == Protocol::Answer::NeedMore)
            return;
        if (greeting == Protocol::Answer::Broken)
        {
            dropWorker(worker);
            return;
        }
        worker.ready = true;
        if (worker.busy())
            worker.timer->start(m_fileTimeoutMs);
        else
            worker.timer->stop();
    }
    for (;;)
    {
        QImage image;
        const Protocol::Answer answer = Protocol::TakeAnswer(worker.buffer, image);
        if (answer == Protocol::Answer::NeedMore)
            return;
        if (answer == Protocol::Answer::Broken || !worker.busy())
        {
            dropWorker(worker);
            return;
        }
        finishJob(worker, image);
    }
}

void ThumbnailWorkerPool::finishJob(Worker &worker, const QImage &image)
{
    const Worker::Job done = worker.jobs.front();
    worker.jobs.pop_front();
    // The worker is on its next job already; that one's time starts now.
    if (worker.busy())
        worker.timer->start(m_fileTimeoutMs);
    else
        worker.timer->stop();
    dispatch();
    if (!done.cancelled)
    {
        if (image.isNull())
            emit ThumbnailFailed(done.job.Generation, done.job.Key);
        else
            emit ThumbnailReady(done.job.Generation, done.job.Key, image);
    }
    checkIdle();
}

void ThumbnailWorkerPool::dropWorker(Worker &worker)
{
    const auto it = std::find_if(m_workers.begin(), m_workers.end(),
                                 [&worker](const std::unique_ptr<Worker> &w) { return w.get() == &worker; });
    if (it == m_workers.end())
        return;
    std::unique_ptr<Worker> gone = std::move(*it);
    m_workers.erase(it);
    gone->timer->stop();
    gone->timer->disconnect(this);
    gone->process->disconnect(this);
    gone->process->kill();
    // Reaped once the event loop runs again; a killed process ends at once.
    connect(gone->process, &QProcess::finished, gone->process, &QObject::deleteLater);
    if (gone->process->state() == QProcess::NotRunning)
        gone->process->deleteLater();
    // The job it died on gets no thumbnail; the ones waiting behind it go to another worker.
    std::optional<TQVXThumbnailJob> lost;
    if (gone->busy() && !gone->jobs.front().cancelled)
        lost = gone->jobs.front().job;
    std::vector<TQVXThumbnailJob> waiting;
    for (size_t i = 1; i < gone->jobs.size(); ++i)
    {
        if (!gone->jobs[i].cancelled)
            waiting.push_back(gone->jobs[i].job);
    }
    m_queue.insert(m_queue.begin(), waiting.cbegin(), waiting.cend());
    dispatch();
    if (lost)
        emit ThumbnailFailed(lost->Generation, lost->Key);
    checkIdle();
}

void ThumbnailWorkerPool::checkIdle()
{
    if (!m_queue.empty() || BusyCount() > 0)
        return;
    m_idleQuit.start();
    emit Idle();
}

void ThumbnailWorkerPool::quitIdleWorkers()
{
    for (const std::unique_ptr<Worker> &worker : m_workers)
    {
        // A worker ends when its input does; its finished signal takes it out of the pool.
        if (!worker->busy())
            worker->process->closeWriteChannel();
    }
}

TQVXExtentionLoadManager::TQVXExtentionLoadManager(ThumbnailWorkerPool &pool, int ThumbWidth, int ThumbHeight)
    : m_pool(pool), m_generation(pool.NewGeneration()), m_box(ThumbWidth, ThumbHeight)
{
}

void TQVXExtentionLoadManager::AddFile(const QString &iFilePath, quint64 key)
{
    m_jobs.append({iFilePath, m_box, m_generation, key});
}

void TQVXExtentionLoadManager::StartAll()
{
    m_pool.Enqueue(std::exchange(m_jobs, {}));
}
