// What the start-up sequence asks of the main window, and its recent files.
#include "shell/widgets/UnitDurvanMain.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>

#include "foundation/Logging.h"
#include "shell/MainSettings.h"
#include "shell/MainWindowLogic.h"
#include "shell/ShellDocument.h"
#include "shell/ads/widgets/MainWindowTools.h"
#include "shell/commands/widgets/MainWindowDocument.h"
#include "shell/startup/StartupParams.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;

QStringList TfrmDurvanMain::recentFiles() const
{
    return m_settings->Recents;
}

void TfrmDurvanMain::AddtoRecent(const QString &path)
{
    Durvan::AddToRecentList(m_settings->Recents, path);
    rebuildRecentMenu();
    if (!path.trimmed().isEmpty())
        logFailure("saving the recent files failed:", m_propertyRecents.Save());
}

void TfrmDurvanMain::rebuildRecentMenu()
{
    m_recentMenu->clear();
    const QStringList &items = m_settings->Recents;
    for (qsizetype i = items.size() - 1; i >= 0; --i)
    {
        const QString path = items.at(i);
        QAction *entry = m_recentMenu->addAction(Durvan::RecentItemMenuText(path));
        connect(entry, &QAction::triggered, this, [this, path] { OpenDocument(path); });
    }
    m_recentMenu->setEnabled(!items.isEmpty());
}

// The first view.
void TfrmDurvanMain::ExecuteNew()
{
    m_document->New();
    UpdateApplicationTitle();
}

QString TfrmDurvanMain::DefaultSheetId() const
{
    return m_settings->DefaultFGID;
}

void TfrmDurvanMain::ShowStartPage()
{
    m_pgcAll->setCurrentIndex(tsDurvan);
    m_dtsMain->setCurrentIndex(tsDurvan);
    if (m_documentCommands)
        m_documentCommands->ShowStart();
    emit m_events->StartPageShown();
}

bool TfrmDurvanMain::OpenDocument(const QString &path)
{
    return m_documentCommands && m_documentCommands->commands().OpenDurvan(path, false, false, true);
}

bool TfrmDurvanMain::OpenTemplate(const QString &path)
{
    return m_documentCommands && m_documentCommands->commands().CallUpTemplate(path);
}

bool TfrmDurvanMain::AddOpenedAsTemplate(const QString &name)
{
    return m_documentCommands && m_documentCommands->InstallTemplate(name);
}

void TfrmDurvanMain::MakeLastTemplateDefault()
{
    if (m_documentCommands)
        m_documentCommands->MakeLastTemplateDefault();
}

QString TfrmDurvanMain::LastIntroViewedBuild() const
{
    return m_settings->LastIntroViewedBuild;
}

void TfrmDurvanMain::ShowIntro()
{
    // The quick guide stands over the ready window: it opens once the window has been drawn,
    // not in the middle of the start. A window not shown (the warehouse-only mode) draws nothing.
    if (isVisible())
        m_introAfterPaint = true;
    else
        QTimer::singleShot(0, this, [this] { m_actions.actShowIntro->trigger(); });
}

void TfrmDurvanMain::ShowRequests()
{
    // The warehouse-only mode shows no main window for the wizard to stand over; a run nobody
    // watches has nobody to answer it.
    if (!m_state.WarehouseOnlyMode && !m_state.Unwatched)
        m_tools->ShowRequests();
}

bool TfrmDurvanMain::event(QEvent *event)
{
    // The window is drawn in one pass, itself first. The guide is asked for at the back of the
    // queue, behind everything the pass queues, so it opens over the drawn window.
    static const auto showIntroEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
    if (event->type() == QEvent::Paint && m_introAfterPaint)
    {
        m_introAfterPaint = false;
        QCoreApplication::postEvent(this, new QEvent(showIntroEvent), Qt::LowEventPriority);
    }
    else if (event->type() == showIntroEvent)
    {
        m_actions.actShowIntro->trigger();
        return true;
    }
    return QMainWindow::event(event);
}

void TfrmDurvanMain::ImportExcel(const QStringList &switches)
{
    emit m_events->importExcelRequested(switches);
}
