// The folder view over 2,000 photographs: how soon the first screen of tiles stands after the
// folder is set, how long the thumbnails take to fill, and the longest single step the window's
// thread takes meanwhile (a step over 16 ms is a frame the user sees dropped).
#include <ctime>
#include <memory>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "explorer/qvxExtentionLoadManager.h"
#include "explorer/qvxFilePreview.h"
#include "explorer/qvxFolderContents.h"
#include "explorer/widgets/qvxFolderView.h"

#include "WindowBenchMain.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int PICTURES = 2000;

qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Times every event the window's thread handles at the top level.
class TimedApplication final : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_depth++ > 0)
        {
            const bool handled = QApplication::notify(receiver, event);
            --m_depth;
            return handled;
        }
        QElapsedTimer step;
        step.start();
        const qint64 cpuStart = threadCpuNs();
        const QString what = QString::fromLatin1(receiver->metaObject()->className()) + u'/'
                             + QString::number(static_cast<int>(event->type()));
        const bool handled = QApplication::notify(receiver, event);
        if (step.nsecsElapsed() > longestStepNs)
        {
            longestStepNs = step.nsecsElapsed();
            longestStep = what;
        }
        longestStepCpuNs = std::max(longestStepCpuNs, threadCpuNs() - cpuStart);
        --m_depth;
        return handled;
    }

    // Wall time includes the moments a loaded machine gives the thread no processor; the
    // thread's own processor time does not.
    qint64 longestStepNs = 0;
    qint64 longestStepCpuNs = 0;
    QString longestStep; // receiver class and event type of the longest step

private:
    int m_depth = 0;
};

std::unique_ptr<QApplication> makeTimedApplication(int &argc, char **argv)
{
    return std::make_unique<TimedApplication>(argc, argv);
}
// The shared main makes the application; this program's is the timed one.
[[maybe_unused]] const bool timedApplication = DurvanBench::setApplicationFactory(&makeTimedApplication);

const QString &pictureFolder()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        for (int i = 0; i < PICTURES; ++i)
        {
            QImage photo(640, 480, QImage::Format_RGB32);
            photo.fill(QColor::fromHsv(i % 360, 160, 200));
            QPainter painter(&photo);
            painter.drawEllipse(100 + i % 200, 80, 200, 200);
            painter.end();
            photo.save(dir.filePath(u"photo-%1.jpg"_s.arg(i, 4, 10, QChar(u'0'))), "JPG", 85);
        }
        return true;
    }();
    Q_UNUSED(made);
    static const QString path = dir.path();
    return path;
}

bool firstScreenFilled(const TQVXFolderView &view)
{
    const QRect screen = view.viewport()->rect();
    for (const TQVXFilePreview *tile : view.Items())
    {
        if (tile->Visible && view.VisualRect(tile).intersects(screen) && tile->FThumb.isNull())
            return false;
    }
    return true;
}

// From setting Folder to the first screen of tiles painted, icons in place of the thumbnails
// still to come.
void BM_FirstScreenOfTiles(benchmark::State &state)
{
    const QString folder = pictureFolder();
    TQVXFolderView view;
    view.resize(1280, 800);
    view.show();
    QImage canvas(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
    {
        view.setFolder(folder);
        view.viewport()->render(&canvas);
        state.PauseTiming();
        view.setFolder(QString());
        QApplication::processEvents();
        state.ResumeTiming();
    }
    view.setFolder(folder);
    state.counters["tiles"] = static_cast<double>(view.Items().size());
}
BENCHMARK(BM_FirstScreenOfTiles)->Unit(benchmark::kMillisecond)->Iterations(10);

// The parts of the first screen: reading the folder's entries, and painting the screen again.
void BM_ListEntries(benchmark::State &state)
{
    const QString folder = pictureFolder();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadFolderEntries(folder));
}
BENCHMARK(BM_ListEntries)->Unit(benchmark::kMillisecond);

void BM_RepaintScreen(benchmark::State &state)
{
    TQVXFolderView view;
    view.resize(1280, 800);
    view.show();
    view.setFolder(pictureFolder());
    QImage canvas(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        view.viewport()->render(&canvas);
}
BENCHMARK(BM_RepaintScreen)->Unit(benchmark::kMillisecond);

// From setting Folder until every thumbnail has come, with the window painting as it goes.
void BM_ThumbnailFill(benchmark::State &state)
{
    auto *app = static_cast<TimedApplication *>(QCoreApplication::instance());
    const QString folder = pictureFolder();
    double firstScreenMs = 0;
    for (auto _ : state)
    {
        TQVXFolderView view;
        view.resize(1280, 800);
        view.show();
        int done = 0;
        QObject::connect(&view, &TQVXFolderView::ThumbnailsDone, [&done] { ++done; });
        // Warm the workers up so that their start does not count as filling.
        view.setFolder(folder);
        QDeadlineTimer warm(60000);
        while (done == 0 && !warm.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        done = 0;
        view.setFolder(QString());
        QApplication::processEvents();

        app->longestStepNs = 0;
        app->longestStepCpuNs = 0;
        app->longestStep.clear();
        QElapsedTimer clock;
        clock.start();
        view.setFolder(folder);
        bool firstScreen = false;
        QDeadlineTimer deadline(120000);
        while (done == 0 && !deadline.hasExpired())
        {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            if (!firstScreen && firstScreenFilled(view))
            {
                firstScreen = true;
                firstScreenMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            }
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    // Setting the folder is one step too; the steps after it are what the thumbnails cost.
    state.counters["longest_gui_step_ms"] = static_cast<double>(app->longestStepNs) / 1e6;
    state.counters["longest_gui_step_cpu_ms"] = static_cast<double>(app->longestStepCpuNs) / 1e6;
    state.counters["first_screen_thumbs_ms"] = firstScreenMs;
    state.SetLabel(app->longestStep.toStdString());
}
BENCHMARK(BM_ThumbnailFill)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
// The workers alone: 2,000 thumbnails through the pool, without a view to paint them.
void BM_WorkerPoolOnly(benchmark::State &state)
{
    const QString folder = pictureFolder();
    const QStringList files = QDir(folder).entryList(QDir::Files);
    ThumbnailWorkerPool pool;
    int answers = 0;
    QObject::connect(&pool, &ThumbnailWorkerPool::ThumbnailReady, [&answers] { ++answers; });
    QObject::connect(&pool, &ThumbnailWorkerPool::ThumbnailFailed, [&answers] { ++answers; });
    auto runAll = [&] {
        answers = 0;
        TQVXExtentionLoadManager manager(pool, 128, 128);
        for (qsizetype i = 0; i < files.size(); ++i)
            manager.AddFile(folder + u'/' + files.at(i), static_cast<quint64>(i));
        manager.StartAll();
        QDeadlineTimer deadline(120000);
        while (answers < files.size() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    };
    runAll(); // the workers start
    for (auto _ : state)
        runAll();
}
BENCHMARK(BM_WorkerPoolOnly)->Unit(benchmark::kMillisecond)->Iterations(2);
} // namespace
