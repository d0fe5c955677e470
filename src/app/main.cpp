#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>

#include "app/ProgramSession.h"
#include "foundation/HeapPages.h"
#include "foundation/StartupTrace.h"
#include "shell/startup/StartupParams.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The smoke test starts the real program with this and expects a clean exit; it is no file.
const QString QUIT_AFTER_START = u"--quit-after-start"_s;
// The start-up bench starts the program with this: it ends once the first invoice is painted.
const QString QUIT_AFTER_PAINT = u"--quit-after-paint"_s;
constexpr int QUIT_WITHOUT_INVOICE_MS = 10000;

// Ends the run once the invoice's grid has been painted: the quit is queued behind the paint,
// so the whole window has reached the screen when it runs. Other widgets paint earlier and do
// not count.
class FirstPaintQuit final : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen && watched->parent()
            && watched->parent()->objectName() == u"grideView"_s)
        {
            m_seen = true;
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    Durvan::StartupMark("invoice painted");
                    // Not quit(): that asks every window to close first, and a window that
                    // refuses would keep the run going.
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};
} // namespace

int main(int argc, char *argv[])
{
    Durvan::PreferHugeHeapPages();
    Durvan::StartupMark("main entered");
    Durvan::AppStartupState().StartupDone = false;

    QApplication app(argc, argv);
    ProgramSession::PrepareApplication(QApplication::applicationDirPath());

    ProgramRunOptions options;
    options.arguments = QApplication::arguments().mid(1);
    const bool quitAfterStart = options.arguments.removeAll(QUIT_AFTER_START) > 0;
    const bool quitAfterPaint = options.arguments.removeAll(QUIT_AFTER_PAINT) > 0;
    options.unwatched = quitAfterStart || quitAfterPaint;
    options.startOnlineParts = !quitAfterStart;
    options.programPath = QFileInfo(QApplication::applicationFilePath()).absoluteFilePath();
    ProgramSession session(std::move(options));
    if (const std::optional<int> ended = session.Start())
        return *ended;
    // A log-out during the start: there is nothing of this run to keep yet.
    if (session.ShutdownRequested())
        return 0;

    // The warehouse-only mode shows the warehouse window alone; closing it ends the program.
    if (session.state().WarehouseOnlyMode)
        return session.RunWarehouseOnly(quitAfterStart);
    if (quitAfterStart)
        return 0;
    FirstPaintQuit firstPaint;
    if (quitAfterPaint)
    {
        qApp->installEventFilter(&firstPaint);
        // A start that shows no invoice (the start page, say) ends too; the bench then finds no
        // painted invoice in the log and says so.
        QTimer::singleShot(QUIT_WITHOUT_INVOICE_MS, qApp, [] { QCoreApplication::exit(0); });
    }
    return QApplication::exec();
}
