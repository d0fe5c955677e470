// Putting a sheet into the window and taking it out again.
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/widgets/PartyPages.h"

#include <optional>

#include <QDesktopServices>
#include <QFontDatabase>
#include <QStackedWidget>
#include <QTabBar>
#include <QUrl>

#include "books/IBooksServices.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "foundation/SettingsKeys.h"
#include "sheet/Invoice.h"
#include "sheet/InvoiceLoading.h"
#include "sheet/QVDurvan.h"
#include "sheet/widgets/QVECList.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/FileTypeHandlers.h"
#include "shell/InvoicePrintSettings.h"
#include "shell/MainSettings.h"
#include "shell/ShellDocument.h"
#include "shell/ShellPrompts.h"
#include "shell/ShellTexts.h"
#include "shell/SheetLoading.h"
#include "shell/TemplateList.h"
#include "shell/widgets/InvoicePage.h"
#include "shell/widgets/MainWindowCardPay.h"
#include "shell/widgets/MainWindowBooks.h"
#include "shell/widgets/ShellControls.h"
#include "shell/widgets/TAction.h"
#include "shell/widgets/TFontNameBox.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Room kept for the window's own strips under the page control.
constexpr int SUMMARY_SPARE_HEIGHT = 130;
} // namespace

bool TfrmDurvanMain::LoadDurvanInterface(const QString &fileName)
{
    namespace Texts = Durvan::ShellTexts;
    ClearInterface();

    InvoiceLoadOptions options;
    options.showTaxCode = !m_actions.actDisableTaxability->isChecked();
    switch (m_invoice.LoadSheet(fileName, options))
    {
    case TSheetReadOutcome::Unreadable:
        m_prompts.ShowMessage(Texts::SheetUnreadable());
        return false;
    case TSheetReadOutcome::TooNew:
        m_prompts.ShowMessage(Texts::SheetNeedsNewerProgram());
        if (m_services.OpenWebPage)
            m_services.OpenWebPage(Durvan::ProductPageUrl());
        else
            QDesktopServices::openUrl(QUrl(Durvan::ProductPageUrl()));
        m_document->SetChanged(false);
        return false;
    case TSheetReadOutcome::Read:
        break;
    }
    const TQVDurvan &sheet = m_invoice.Sheet();
    const TConfigDataSettings &settings = sheet.ConfigDataSettings;
    // What the loading sets in the invoice (title, captions, date) counts as one change with
    // one calculation at the end.
    std::optional<InvoiceBatch> batch(std::in_place, m_invoice);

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
    logFailure("loading the sheet's options failed:",
               m_options->LoadSheetOptions(settingsPath.ok() ? settingsPath.value() : QString()));
    applySheetMargins(settings);
    if (m_quickGoods && m_actions.actQSBankShow->isChecked())
        m_page->quickGoodsHost()->setVisible(true);

    // Header, panels, tables.
    SetCustomerTabShown(settings.SH_CustomerPage);
    m_dtsMain->setCurrentIndex(0);
    ApplySettings();
    m_actions.actMiladiDate->setChecked(settings.MiladiDate);
    m_page->ShowSheet(width());
    Durvan::ApplySheetHeaderDefaults(m_invoice);
    ApplySettings();
    m_page->SizeSummaryPanel(summarySpareHeight());
    applyReportFacts();
    m_document->SetSheetId(sheet.ConfigDataInfo.GID);

    if (m_services.Warehouse)
        m_services.Warehouse->LoadBankFile();
    if (m_quickGoods)
    {
        m_quickGoods->LoadQSBankMem(m_settings->QSBankList);
        m_quickGoods->FillQSBankSlider();
    }
    m_page->FillSearchColumns();
    m_books->SheetLoaded();
    SetLoadedSheet(true, sheet.ConfigDataInfo.Name);

    // The font box shows the sheet's font, or its first entry ("Default"); what it shows is what
    // printing uses, so a name it does not offer (or the text kept when no font was ever chosen)
    // is no font.
    const QString fontName = Durvan::PrintFontName(m_settings->FontName);
    if (fontName.isEmpty() || !QFontDatabase::hasFamily(fontName))
    {
        m_settings->FontName = TFontNameBox::defaultEntry();
        m_cmbFontName->setCurrentIndex(0);
    }
    else
    {
        // The box lists the fonts once the window shows; until then it holds the one chosen.
        if (m_cmbFontName->findText(fontName) < 0)
            m_cmbFontName->addItem(fontName);
        m_cmbFontName->setCurrentIndex(m_cmbFontName->findText(fontName));
    }

    applyDefaultTemplate();
    m_page->ShowToday(m_actions.actMiladiDate->isChecked());
    UpdateEnables();
    CalcAll();
    batch.reset();
    if (m_cardPay)
        m_cardPay->SheetLoaded();
    if (TQVECList *fields = fieldList())
        fields->Sort();
    m_document->SetChanged(false);
    emit m_events->sheetLoaded();
    qCInfo(lcShell) << "sheet loaded:" << sheet.ConfigDataInfo.GID;
    return true;
}

void TfrmDurvanMain::applySheetMargins(const TConfigDataSettings &settings)
{
    // The sheet's margins stand over what its settings file kept (the invoice takes them with
    // the rest of what the sheet gives its header).
    m_settings->MarginTop = settings.margin_top;
    m_settings->MarginLeft = settings.margin_left;
    m_settings->MarginBottom = settings.margin_bottom;
    m_settings->MarginRight = settings.margin_right;
}

void TfrmDurvanMain::applyReportFacts()
{
    // The caption boxes show only where the printout prints the caption; the customer's and
    // seller's show switches belong to their pages, which read these facts.
    m_reportFacts = m_invoice.Sheet().ReportFacts();
    m_edtComCaption->setVisible(m_reportFacts.sellerCaption);
    m_edtCustCaption->setVisible(m_reportFacts.customerCaption);
}

void TfrmDurvanMain::applyDefaultTemplate()
{
    // Only a new document takes a template: the user's default one for the sheet, else the
    // sheet's own; it keeps its name and stays unchanged.
    QByteArray stream = m_invoice.Sheet().DefTemplate;
    const std::optional<QString> chosen =
        Durvan::GetDefaultTemplateFile(Durvan::GetTemplatesFolder(), m_invoice.Sheet().ConfigDataInfo.GID);
    if (m_document->FileName().size() >= 4 || (!chosen && stream.isEmpty()))
        return;
    InvoiceDocumentScreen screen(m_invoice, DocumentScreenHooks());
    PromptedDocumentUi ui(m_prompts);
    TDurvanDocument reader(&screen, &ui);
    if (!(chosen ? reader.Open(false, *chosen, false, false) : reader.Open(false, QString(), false, false, &stream)))
        qCWarning(lcShell) << "the default template could not be read";
}

TQVDurvan &TfrmDurvanMain::printSheet() const
{
    if (m_actions.actSelOtherPrintReport->isChecked() && OtherDurvanInterface->Loaded())
        return *OtherDurvanInterface;
    return m_invoice.Sheet();
}

int TfrmDurvanMain::summarySpareHeight() const
{
    const int pageTop = m_pgcAll->mapTo(this, QPoint(0, 0)).y();
    return height() - pageTop - m_dtsMain->height() - SUMMARY_SPARE_HEIGHT;
}

void TfrmDurvanMain::ClearInterface()
{
    if (m_sheetLoaded && !m_psForm.fileName().isEmpty())
    {
        if (m_quickGoods)
            m_settings->QSBankList = m_quickGoods->SaveQSBankList();
        logFailure("saving the sheet's settings failed:", m_psForm.Save());
        logFailure("saving the sheet's options failed:", m_options->SaveSheetOptions());
    }
    if (m_actions.actClearCustInfoWithInterface->isChecked())
        m_partyPages->ClearCustInfo();
    m_invoice.ClearSheet();
    OtherDurvanInterface = std::make_unique<TQVDurvan>(m_invoice.Environment());
    if (m_services.Warehouse)
        m_services.Warehouse->ClearItems();
    m_page->ClearSheet();
    SetLoadedSheet(false, QString());
    m_actions.actQSBankShow->setChecked(true);
    m_page->quickGoodsHost()->setVisible(false);
    if (m_quickGoods)
        m_quickGoods->ClearItems();
    m_settings->QSBankList.clear();
    m_settings->MultiPrinterSelected.clear();
    m_reportFacts = {};
    m_settings->NumberColor = u"clDefault"_s;
    m_settings->SumAllColor = u"clDefault"_s;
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
    m_settings->DefaultFGID = sheetId;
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

InvoiceDocumentScreen::Hooks TfrmDurvanMain::DocumentScreenHooks()
{
    InvoiceDocumentScreen::Hooks hooks;
    hooks.loadSheet = [this](const QString &gid, bool &newerProgramNeeded) {
        const bool loaded = LoadInterfaceWithFGID(gid);
        newerProgramNeeded = !loaded && currentSheet().HaveErrorBadVerion();
        return loaded;
    };
    hooks.clearSheet = [this] { ClearInterface(); };
    hooks.afterOpen = [this] { UpdateEnables(); };
    return hooks;
}

void TfrmDurvanMain::actSelPrintReportExecute()
{
    QString file;
    if (!m_services.SheetChooser || !m_services.SheetChooser->ChooseSheet(QString(), file))
        return;
    auto other = std::make_unique<TQVDurvan>(m_invoice.Environment());
    const TSheetReadOutcome read = Durvan::ReadSheetPack(*other, file);
    if (read != TSheetReadOutcome::Read)
    {
        m_prompts.ShowMessage(read == TSheetReadOutcome::TooNew ? Durvan::ShellTexts::SheetNeedsNewerProgram()
                                                                         : Durvan::ShellTexts::SheetUnreadable());
        return;
    }
    OtherDurvanInterface = std::move(other);
    // The sheet just chosen is the one printed.
    m_actions.actSelOtherPrintReport->setChecked(true);
}

void TfrmDurvanMain::CalcAll()
{
    m_invoice.Recalculate();
}
