// The settings files the window keeps, and its close: what is written when the user leaves.
#include "shell/widgets/UnitDurvanMain.h"

#include <QApplication>
#include <QCloseEvent>

#include "foundation/Logging.h"
#include "shell/MainSettings.h"
#include "shell/MainWindowLogic.h"
#include "shell/SettingsWrites.h"
#include "shell/ShellDocument.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/TQVRibbon.h"
#include "shell/widgets/UnitfrmOptions.h"

Durvan::Result<void> TfrmDurvanMain::SaveMainSettings()
{
    return m_propertySettings.Save();
}

Durvan::Result<void> TfrmDurvanMain::LoadMainSettings()
{
    return m_propertySettings.Load();
}

Durvan::Result<void> TfrmDurvanMain::SaveSheetSettings()
{
    return m_psForm.Save();
}

QString TfrmDurvanMain::SheetSettingsPath() const
{
    return m_psForm.fileName();
}

bool TfrmDurvanMain::FormCloseQuery()
{
    const bool canClose = (!m_closeGuard || m_closeGuard()) && m_document->CloseQuery();
    keepForClose(canClose);
    return canClose;
}

void TfrmDurvanMain::keepSwitched(bool sheetFile)
{
    // Before the start is done a switch only shows what was loaded. The options window writes
    // what its boxes switch on its OK, and its Cancel puts the program's settings back from the
    // file; while it is up (modal) the switches flipped are its boxes.
    if (!m_state.StartupDone || qobject_cast<TfrmOptions *>(QApplication::activeModalWidget()))
        return;
    if (sheetFile && (!m_sheetLoaded || m_psForm.fileName().isEmpty()))
        return;
    Durvan::SettingsWrites writes;
    if (sheetFile)
        writes.note("saving the sheet's settings failed:", m_psForm.Save());
    else
        writes.note("saving the main settings failed:", m_propertySettings.Save());
    writes.tell(m_prompts);
}

void TfrmDurvanMain::keepChoice(const char *what, const Durvan::Result<void> &written)
{
    Durvan::SettingsWrites::tellOne(m_prompts, what, written);
}

void TfrmDurvanMain::keepForClose(bool closing)
{
    Durvan::SettingsWrites writes;
    if (closing)
    {
        m_settings->QuickAccessItems = Durvan::QuickAccessCaption(m_ribbon->quickAccessNames());
        writes.note("saving the main settings failed:", m_propertySettings.Save());
    }
    // Also when the user stayed: the file they were working on is worth finding again.
    if (m_document->FileName().size() > 4)
        AddtoRecent(m_document->FileName());
    if (closing)
    {
        // Unloading the sheet keeps its own settings first.
        writes.add(ClearInterface());
    }
    // One box for the whole close; none while the session ends, with nobody to answer it.
    if (!m_closingForShutdown)
        writes.tell(m_prompts);
}

void TfrmDurvanMain::CloseForShutdown()
{
    if (m_closingForShutdown)
        return;
    m_closingForShutdown = true;
    if (m_document->Changed())
        qCWarning(lcShell) << "the session ends with a changed document that is not saved:" << m_document->FileName();
    keepForClose(true);
    if (isVisible())
        close();
    else
        emit closeAccepted();
}

void TfrmDurvanMain::closeEvent(QCloseEvent *event)
{
    if (m_closingForShutdown || FormCloseQuery())
    {
        event->accept();
        emit closeAccepted();
    }
    else
        event->ignore();
}
