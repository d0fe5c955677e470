// Putting a sheet into the window and taking it out again.
#include "shell/widgets/UnitDurvanMain.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabBar>
#include <QUrl>
#include <QVBoxLayout>

#include "books/IBooksServices.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "foundation/SettingsKeys.h"
#include "sheet/QVDurvan.h"
#include "sheet/widgets/QVECList.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/FileTypeHandlers.h"
#include "shell/ShellDocument.h"
#include "shell/ShellPrompts.h"
#include "shell/ShellTexts.h"
#include "shell/SheetLoading.h"
#include "shell/widgets/MainWindowBooks.h"
#include "shell/widgets/ShellControls.h"
#include "shell/widgets/TAction.h"
#include "shell/widgets/TFontNameBox.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int GRID_HEADER_HEIGHT = 48;
constexpr int GRID_MIN_HEIGHT = 150;
constexpr int SUMMARY_MIN_HEIGHT = 80;
constexpr int SUMMARY_PADDING = 8;
// Room kept for the window's own strips under the page control.
constexpr int SUMMARY_SPARE_HEIGHT = 130;
} // namespace

bool TfrmDurvanMain::LoadDurvanInterface(const QString &fileName)
{
    namespace Texts = Durvan::ShellTexts;
    ClearInterface();

    TQVDurvan &sheet = *CurDurvanInterface;
    switch (Durvan::ReadSheetForWindow(sheet, fileName))
    {
    case Durvan::TSheetReadOutcome::Unreadable:
        // Nothing half-read stays behind.
        CurDurvanInterface = std::make_unique<TQVDurvan>();
        m_prompts.ShowMessage(Texts::SheetUnreadable());
        return false;
    case Durvan::TSheetReadOutcome::TooNew:
        // The holder only says why nothing is in the window.
        CurDurvanInterface = std::make_unique<TQVDurvan>();
        CurDurvanInterface->setHaveErrorBadVerion(true);
        m_prompts.ShowMessage(Texts::SheetNeedsNewerProgram());
        if (m_services.OpenWebPage)
            m_services.OpenWebPage(Durvan::ProductPageUrl());
        else
            QDesktopServices::openUrl(QUrl(Durvan::ProductPageUrl()));
        m_document->SetChanged(false);
        return false;
    case Durvan::TSheetReadOutcome::Read:
        break;
    }
    const TConfigDataSettings &settings = sheet.ConfigDataSettings;
    const Qt::LayoutDirection direction = settings.Dir.BiDiMode();

    // The sheet's own settings; a sheet id that is no plain name gets no settings file.
    m_sheetLoaded = false;
    const Durvan::Result<QString> settingsPath = Durvan::SheetSettingsPath(sheet.ConfigDataInfo.GID);
    if (settingsPath.ok())
    {
        m_psForm.setFileName(settingsPath.value());
        logFailure("loading the sheet's settings failed:", m_psForm.Load(PropertyStore::MissingKeys::RestoreDefault));
    }
    else
    {
        m_psForm.setFileName(QString());
        m_psForm.RestoreDefaults();
        qCWarning(lcShell) << "the sheet's id cannot name a settings file:" << sheet.ConfigDataInfo.GID;
    }
    if (m_quickGoods && action(u"actQSBankShow"_s)->isChecked())
        findChild<QWidget *>(u"pnlCQSBankSlider"_s)->setVisible(true);

    // Header and panels.
    auto *notePanel = findChild<QWidget *>(u"pnlNote"_s);
    notePanel->setVisible(settings.SH_Note);
    findChild<QPlainTextEdit *>(u"mmoNote"_s)->setLayoutDirection(direction);
    auto *summary = findChild<QWidget *>(u"pnlSummary"_s);
    summary->setLayoutDirection(direction);
    notePanel->setProperty("tag", settings.NoteWidth);
    notePanel->setFixedWidth(std::max(0, width() * settings.NoteWidth / 100));
    summary->setVisible(settings.SH_SummaryPanel);
    SetCustomerTabShown(settings.SH_CustomerPage);
    m_dtsMain->setCurrentIndex(0);
    for (const QString &name : {u"edtNumber"_s, u"lblNumber"_s})
        findChild<QWidget *>(name)->setVisible(settings.SH_Number);
    ApplySettings();
    auto *title = findChild<QComboBox *>(u"cmbTittle"_s);
    title->setVisible(settings.SH_Tittle);
    action(u"actMiladiDate"_s)->setChecked(settings.MiladiDate);

    if (!settings.def_Tittle.isEmpty())
        title->setEditText(settings.def_Tittle);
    findChild<TShellEdit *>(u"edtComCaption"_s)
        ->setText(settings.def_ComCaption.isEmpty() ? Texts::DefaultSellerCaption() : settings.def_ComCaption);
    findChild<TShellEdit *>(u"edtCustCaption"_s)
        ->setText(settings.def_CustCaption.isEmpty() ? Texts::DefaultCustomerCaption() : settings.def_CustCaption);
    ApplySettings();

    // One grid per table.
    const bool showTaxCode = !action(u"actDisableTaxability"_s)->isChecked();
    for (int t = 0; t < sheet.TableCount(); ++t)
    {
        const TConfigDataTable &table = sheet.ConfigDataTable.at(static_cast<std::size_t>(t));
        const int index = m_gride->AddTab(table.Cols, table.Attrib, table.Caption);
        TQVGride *grid = m_gride->Gride(index);
        grid->setVisible(true);
        grid->setEnabled(true);
        grid->setLayoutDirection(direction);
        Durvan::FillGridFromTable(*grid->Model(), sheet, t, showTaxCode);
        grid->SetRowHeight(table.RowHeight);
        grid->Header()->setFixedHeight(GRID_HEADER_HEIGHT);
        grid->UpdateColumnWidths();
    }
    if (m_gride->Count() > 0)
        m_gride->setTabIndex(0);

    if (m_ecControls)
    {
        summary->setVisible(false);
        Durvan::FillFieldList(m_ecControls->Fields(), sheet);
        sizeSummaryPanel();
        summary->setVisible(settings.SH_SummaryPanel);
    }
    if (m_quickGoods)
        m_quickGoods->widget()->setLayoutDirection(direction);

    if (m_services.Warehouse)
        m_services.Warehouse->LoadBankFile();
    if (m_quickGoods)
    {
        m_quickGoods->LoadQSBankMem(m_lstQSBankList->Items);
        m_quickGoods->FillQSBankSlider();
    }
    m_books->SheetLoaded();

    m_gride->setEnabled(true);
    SetLoadedSheet(true, sheet.ConfigDataInfo.Name);

    // The font box shows the sheet's font, or its first entry.
    if (auto *fonts = findChild<TFontNameBox *>(u"cmbFontName"_s))
    {
        const int font = fonts->findText(action(u"actFontName"_s)->Caption());
        fonts->setCurrentIndex(font >= 0 ? font : 0);
    }

    showTodayInDateBox();
    UpdateEnables();
    m_gride->setVisible(sheet.TableCount() > 0);
    m_gride->Refresh();
    CalcAll();
    if (m_ecControls)
        m_ecControls->Sort();
    m_document->SetChanged(false);
    qCInfo(lcShell) << "sheet loaded:" << sheet.ConfigDataInfo.GID;
    return true;
}

void TfrmDurvanMain::sizeSummaryPanel()
{
    // Without a table the fields take the whole editing area; otherwise they take what they
    // need below the rows, but leave the grid room to work in.
    auto *host = findChild<QWidget *>(u"pnlSummaryHost"_s);
    auto *page = static_cast<QVBoxLayout *>(m_pgcAll->widget(tsDurvan)->layout());
    const bool tables = CurDurvanInterface->TableCount() > 0;
    auto *gridHost = findChild<QWidget *>(u"pnlEditTab"_s);
    gridHost->setVisible(tables);
    for (int i = 0; i < page->count(); ++i)
    {
        if (QLayout *row = page->itemAt(i)->layout(); row && row->indexOf(gridHost) >= 0)
            page->setStretch(i, tables ? 1 : 0);
    }
    page->setStretchFactor(host, tables ? 0 : 1);
    if (!tables)
    {
        host->setMinimumHeight(0);
        host->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    const int fieldsHeight = m_ecControls ? m_ecControls->ItemsHeight() : 0;
    const bool noteShown = !findChild<QWidget *>(u"pnlNote"_s)->isHidden();
    const int minimum = fieldsHeight > 0 || noteShown ? SUMMARY_MIN_HEIGHT : 0;
    const int wanted = minimum > 0 ? fieldsHeight + SUMMARY_PADDING : 0;
    const int pageTop = m_pgcAll->mapTo(this, QPoint(0, 0)).y();
    const int limit = height() - pageTop - GRID_MIN_HEIGHT - m_dtsMain->height() - SUMMARY_SPARE_HEIGHT;
    host->setFixedHeight(std::max(minimum, std::min(wanted, limit)));
}

void TfrmDurvanMain::ClearInterface()
{
    if (m_sheetLoaded && !m_psForm.fileName().isEmpty())
    {
        if (m_quickGoods)
            m_lstQSBankList->Items = m_quickGoods->SaveQSBankList();
        logFailure("saving the sheet's settings failed:", m_psForm.Save());
    }
    CurDurvanInterface = std::make_unique<TQVDurvan>();
    OtherDurvanInterface = std::make_unique<TQVDurvan>();
    if (m_services.Warehouse)
        m_services.Warehouse->ClearItems();
    m_gride->Clear();
    m_gride->setEnabled(false);
    if (m_ecControls)
        m_ecControls->Clear();
    findChild<QPlainTextEdit *>(u"mmoNote"_s)->clear();
    findChild<QWidget *>(u"pnlNote"_s)->setVisible(false);
    SetLoadedSheet(false, QString());
    action(u"actQSBankShow"_s)->setChecked(true);
    findChild<QWidget *>(u"pnlCQSBankSlider"_s)->setVisible(false);
    if (m_quickGoods)
        m_quickGoods->ClearItems();
    m_lstQSBankList->Items.clear();
    action(u"actNumberColor"_s)->setCaption(u"clDefault"_s);
    action(u"actSumAllColor"_s)->setCaption(u"clDefault"_s);
}

bool TfrmDurvanMain::LoadInterfaceWithFGID(const QString &sheetId)
{
    TSheetPackFileReader reader;
    const std::optional<QString> file = Durvan::FindSheetFileForId(sheetId, reader, m_services.SheetChooser);
    if (!file)
    {
        qCInfo(lcShell) << "no installed sheet for id" << sheetId.trimmed();
        return false;
    }
    return LoadDurvanInterface(*file);
}

void TfrmDurvanMain::SetDefaultFGID(const QString &sheetId)
{
    action(u"actDefaultFGID"_s)->setCaption(sheetId);
    logFailure("saving the main settings failed:", m_propertySettings.Save());
}

void TfrmDurvanMain::actOpenInterfaceExecute()
{
    if (!m_document->CloseQuery())
        return;
    QString file;
    if (!m_services.SheetChooser || !m_services.SheetChooser->ChooseSheet(QString(), file))
        return;
    m_document->SetChanged(false);
    m_document->New();
    LoadDurvanInterface(file);
}

void TfrmDurvanMain::actSelPrintReportExecute()
{
    QString file;
    if (!m_services.SheetChooser || !m_services.SheetChooser->ChooseSheet(QString(), file))
        return;
    auto other = std::make_unique<TQVDurvan>();
    const Durvan::TSheetReadOutcome read = Durvan::ReadSheetForWindow(*other, file);
    if (read != Durvan::TSheetReadOutcome::Read)
    {
        m_prompts.ShowMessage(read == Durvan::TSheetReadOutcome::TooNew ? Durvan::ShellTexts::SheetNeedsNewerProgram()
                                                                         : Durvan::ShellTexts::SheetUnreadable());
        return;
    }
    OtherDurvanInterface = std::move(other);
}

void TfrmDurvanMain::CalcAll()
{
    // The run's own cell writes come back here through the grids' change events: one user
    // action gives one run.
    if (!m_sheetLoaded || FInCalc)
        return;
    const QScopedValueRollback inCalc(FInCalc, true);
    QList<TQVGrideModel *> grids;
    for (int i = 0; i < m_gride->Count(); ++i)
        grids.append(m_gride->Gride(i)->Model());
    Durvan::CalculateSheet(*CurDurvanInterface, grids, m_ecControls ? &m_ecControls->Fields() : nullptr);
}
