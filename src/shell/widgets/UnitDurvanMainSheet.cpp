// The window's side of putting a sheet in and taking it out: the command does the work.
#include "shell/widgets/UnitDurvanMain.h"

#include <QStackedWidget>
#include <QTabBar>

#include "sheet/Invoice.h"
#include "shell/MainSettings.h"
#include "shell/commands/widgets/SheetLoadingCommand.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Room kept for the window's own strips under the page control.
constexpr int SUMMARY_SPARE_HEIGHT = 130;
} // namespace

bool TfrmDurvanMain::LoadDurvanInterface(const QString &fileName)
{
    return m_sheetLoading->Load(fileName);
}

bool TfrmDurvanMain::LoadInterfaceWithFGID(const QString &sheetId)
{
    return m_sheetLoading->LoadById(sheetId);
}

Durvan::SettingsWrites TfrmDurvanMain::ClearInterface()
{
    return m_sheetLoading->Clear();
}

TQVDurvan &TfrmDurvanMain::otherSheet() const
{
    return m_sheetLoading->otherSheet();
}

TQVDurvan &TfrmDurvanMain::printSheet() const
{
    return m_sheetLoading->printSheet();
}

InvoiceDocumentScreen::Hooks TfrmDurvanMain::DocumentScreenHooks()
{
    // Asked for before the command exists (the document's commands are made first); the hooks
    // reach it when a document is read.
    InvoiceDocumentScreen::Hooks hooks;
    hooks.loadSheet = [this](const QString &gid, bool &newerProgramNeeded) {
        return m_sheetLoading->LoadForDocument(gid, newerProgramNeeded);
    };
    hooks.clearSheet = [this] { m_sheetLoading->Clear(); };
    hooks.afterOpen = [this] { UpdateEnables(); };
    return hooks;
}

MainWindowSheetPlaces TfrmDurvanMain::sheetPlaces()
{
    SheetLoadingCommand::WindowSteps steps;
    steps.setCustomerTabShown = [this](bool shown) { SetCustomerTabShown(shown); };
    steps.showEditingTab = [this] { m_dtsMain->setCurrentIndex(0); };
    steps.summarySpareHeight = [this] { return summarySpareHeight(); };
    steps.setLoaded = [this](bool loaded, const QString &name) { SetLoadedSheet(loaded, name); };
    return {m_psForm, *m_page, *m_cmbFontName, m_quickGoods, std::move(steps)};
}

int TfrmDurvanMain::summarySpareHeight() const
{
    const int pageTop = m_pgcAll->mapTo(this, QPoint(0, 0)).y();
    return height() - pageTop - m_dtsMain->height() - SUMMARY_SPARE_HEIGHT;
}

void TfrmDurvanMain::SetDefaultFGID(const QString &sheetId)
{
    m_settings->DefaultFGID = sheetId;
    logFailure("saving the main settings failed:", m_propertySettings.Save());
}

void TfrmDurvanMain::KeepDefaultSheet(const QString &sheetId)
{
    m_settings->DefaultFGID = sheetId;
    keepChoice("saving the default sheet failed:", m_propertySettings.Save());
}

void TfrmDurvanMain::CalcAll()
{
    m_invoice.Recalculate();
}
