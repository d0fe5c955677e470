/*
 * Puts a sheet pack into the main window and takes it out again. SheetLoadRules does the reading,
 * the settings, the template choice and the output sheet, while this code arranges the invoice
 * page, party pages, quick goods, warehouse, books and font box around it. Load always starts with
 * Clear, so the old sheet's settings are kept and its widgets emptied before the new pack is read.
 * Inside one InvoiceBatch it then loads settings, shows the sheet, fills the side panels, applies
 * the default template and recalculates. DocumentScreenHooks lets a document being opened load and
 * clear sheets through these same paths.
 */
#include "shell/commands/widgets/SheetLoadingCommand.h"

#include <optional>

#include <QFontDatabase>
#include <QUrl>

#include "books/IBooksServices.h"
#include "foundation/Logging.h"
#include "foundation/widgets/HelpLauncher.h"
#include "output/InvoicePrintSettings.h"
#include "output/SheetPrintSettings.h"
#include "sheet/DurvanDocument.h"
#include "sheet/Invoice.h"
#include "sheet/ShellPrompts.h"
#include "sheet/widgets/QVECList.h"
#include "shell/MainSettings.h"
#include "shell/SheetSwitches.h"
#include "shell/ShellDocument.h"
#include "shell/books/widgets/MainWindowBooks.h"
#include "shell/cardpay/widgets/MainWindowCardPay.h"
#include "shell/parties/widgets/PartyPages.h"
#include "shell/startup/SheetLoading.h"
#include "shell/widgets/InvoicePage.h"
#include "shell/widgets/TFontNameBox.h"
#include "shell/window_api/IMainWindow.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"

namespace
{
// Builds the rules' uses from the parts and copies the optional members over. When no web-page
// opener was given, it falls back to opening the URL with Durvan::ShowWebPage.
SheetLoadRules::Uses rulesUses(IShellDocument &document, IShellPrompts &prompts,
                               const SheetLoadingCommand::Parts &parts, ISheetPackReader &reader)
{
    SheetLoadRules::Uses uses{parts.invoice,       document,     prompts, reader, parts.sheetSettings, parts.settings,
                              parts.printSettings, parts.options};
    uses.quickGoods = parts.quickGoods;
    uses.chooser = parts.chooser;
    uses.openWebPage = parts.openWebPage;
    if (!uses.openWebPage)
        uses.openWebPage = [](const QString &url) { Durvan::ShowWebPage(QUrl(url)); };
    return uses;
}
} // namespace

// m_rules is built last from m_parts and m_reader. It can take them by reference only because the
// header declares both of them above m_rules, so that order must be kept.
SheetLoadingCommand::SheetLoadingCommand(IMainWindow &window, IShellDocument &document, IShellPrompts &prompts,
                                         Parts parts, WindowSteps steps)
    : m_window(window), m_document(document), m_prompts(prompts), m_parts(std::move(parts)), m_steps(std::move(steps)),
      m_rules(rulesUses(document, prompts, m_parts, m_reader))
{
}

SheetLoadingCommand::~SheetLoadingCommand() = default;

bool SheetLoadingCommand::Load(const QString &fileName)
{
    Clear();
    // The second argument is true unless the switches disable taxability. A failed read returns
    // false after Clear has already run, so the window is left without a sheet.
    if (!m_rules.ReadSheet(fileName, !m_parts.switches.DisableTaxability))
        return false;
    Invoice &invoice = m_parts.invoice;
    const TQVDurvan &sheet = invoice.Sheet();
    // What the loading sets in the invoice (title, captions, date) counts as one change with
    // one calculation at the end.
    std::optional<InvoiceBatch> batch(std::in_place, invoice);
    m_rules.LoadSheetSettings();
    // The quick goods host, which Clear hid, is shown again only when there is a quick goods
    // helper and QSBankShow is on.
    if (m_parts.quickGoods && m_parts.switches.QSBankShow)
        m_parts.page.quickGoodsHost()->setVisible(true);
    showSheet();

    if (m_parts.warehouse)
        m_parts.warehouse->LoadBankFile();
    if (m_parts.quickGoods)
    {
        m_parts.quickGoods->LoadQSBankMem(m_parts.settings.QSBankList);
        m_parts.quickGoods->FillQSBankSlider();
    }
    m_parts.page.FillSearchColumns();
    m_parts.books.SheetLoaded();
    // The window is marked loaded, under the sheet's name, before the font and template steps run.
    m_steps.setLoaded(true, sheet.ConfigDataInfo.Name);
    showFont();

    applyDefaultTemplate();
    m_parts.page.ShowToday();
    m_window.UpdateEnables();
    m_parts.invoice.Recalculate();
    // The batch sits in an optional so that reset can end it here, right after the single
    // Recalculate. The card payment, field sorting and changed flag that follow all run outside
    // the batch.
    batch.reset();
    if (MainWindowCardPay *cardPay = m_parts.cardPay ? m_parts.cardPay() : nullptr)
        cardPay->SheetLoaded();
    if (TQVECList *fields = m_parts.page.fieldList())
        fields->Sort();
    // The changed flag is cleared only after everything else, so nothing the loading did is
    // offered for saving. sheetLoaded is emitted after that.
    m_document.SetChanged(false);
    emit m_window.events().sheetLoaded();
    qCInfo(lcShell) << "sheet loaded:" << sheet.ConfigDataInfo.GID;
    return true;
}

// ApplySettings runs twice: once before the page lays the sheet out at the window's width, and
// again after the header defaults are applied. The summary panel is sized after the second run.
// The document learns the sheet id last.
void SheetLoadingCommand::showSheet()
{
    Invoice &invoice = m_parts.invoice;
    const TConfigDataSettings &settings = invoice.Sheet().ConfigDataSettings;
    // Header, panels, tables.
    m_steps.setCustomerTabShown(settings.SH_CustomerPage);
    m_steps.showEditingTab();
    m_window.ApplySettings();
    m_parts.page.ShowSheet(m_window.widget().width());
    Durvan::ApplySheetHeaderDefaults(invoice);
    m_window.ApplySettings();
    m_parts.page.SizeSummaryPanel(m_steps.summarySpareHeight());
    applyReportFacts();
    m_document.SetSheetId(invoice.Sheet().ConfigDataInfo.GID);
}

void SheetLoadingCommand::showFont()
{
    // The font box shows the sheet's font, or its first entry ("Default"); what it shows is what
    // printing uses, so a name it does not offer (or the text kept when no font was ever chosen)
    // is no font.
    SheetPrintSettings &settings = m_parts.printSettings;
    TFontNameBox &box = m_parts.fontBox;
    const QString fontName = Durvan::PrintFontName(settings.fontName());
    // An empty name, or a family the font database does not know, resets the setting to the box's
    // default entry and selects index 0.
    if (fontName.isEmpty() || !QFontDatabase::hasFamily(fontName))
    {
        settings.setFontName(TFontNameBox::defaultEntry());
        box.setCurrentIndex(0);
        return;
    }
    // The box lists the fonts once the window shows; until then it holds the one chosen.
    if (box.findText(fontName) < 0)
        box.addItem(fontName);
    // Right after the add, findText always finds the name, so the index set here is never -1.
    box.setCurrentIndex(box.findText(fontName));
}

void SheetLoadingCommand::applyReportFacts()
{
    // The caption boxes show only where the printout prints the caption; the customer's and
    // seller's show switches belong to their pages, which read these facts.
    const SheetReportFacts facts = m_parts.invoice.Sheet().ReportFacts();
    m_parts.partyPages.showCaptions(facts.sellerCaption, facts.customerCaption);
}

void SheetLoadingCommand::applyDefaultTemplate()
{
    // The document opens the template without its sheet; it keeps its name and stays unchanged.
    const std::optional<SheetLoadRules::DefaultTemplate> chosen = m_rules.DefaultTemplateForNewDocument();
    if (!chosen)
        return;
    // The template is read through a throwaway screen and document on the same invoice. It gets
    // this command's hooks, so a sheet the template names loads through LoadForDocument.
    InvoiceDocumentScreen screen(m_parts.invoice, DocumentScreenHooks());
    PromptedDocumentUi ui(m_prompts);
    TDurvanDocument reader(&screen, &ui);
    QByteArray stream = chosen->stream;
    // With no file name, the template is read from a copy of its in-memory stream. A read that
    // fails is only logged and does not stop the loading.
    if (!(chosen->file.isEmpty() ? reader.Open(false, QString(), false, false, &stream)
                                 : reader.Open(false, chosen->file, false, false)))
        qCWarning(lcShell) << "the default template could not be read";
}

Durvan::SettingsWrites SheetLoadingCommand::Clear()
{
    // The sheet's own settings are kept first, before any part is emptied, while IsSheetLoaded
    // still tells whether there is a sheet to keep them for. The writes that failed are returned,
    // and Load discards them.
    Durvan::SettingsWrites kept = m_rules.KeepSheetSettings(m_window.IsSheetLoaded());
    const MainWindowActions &actions = m_parts.actions;
    if (m_parts.switches.ClearCustInfoWithInterface)
        m_parts.partyPages.ClearCustInfo();
    m_rules.UnloadSheet();
    if (m_parts.warehouse)
        m_parts.warehouse->ClearItems();
    m_parts.page.ClearSheet();
    m_steps.setLoaded(false, QString());
    // The quick goods action is reset to checked and its host is hidden until the next Load shows
    // it again.
    actions.actQSBankShow->setChecked(true);
    m_parts.page.quickGoodsHost()->setVisible(false);
    if (m_parts.quickGoods)
        m_parts.quickGoods->ClearItems();
    // The rules forget the sheet's settings only after every part has been emptied.
    m_rules.ForgetSheetSettings();
    return kept;
}

bool SheetLoadingCommand::LoadById(const QString &sheetId)
{
    const std::optional<QString> file = m_rules.SheetFileForId(sheetId);
    if (!file)
    {
        // The id is trimmed only for the log message.
        qCInfo(lcShell) << "no installed sheet for id" << sheetId.trimmed();
        return false;
    }
    return Load(*file);
}

void SheetLoadingCommand::ChooseSheetForNewInvoice()
{
    IShellDocument &document = m_document;
    // Nothing happens if the user cancels either the close question or the chooser. Otherwise the
    // document is marked unchanged and a new one is started before the chosen pack loads; Load's
    // result is not checked here.
    if (!document.CloseQuery())
        return;
    const std::optional<QString> file = m_rules.ChooseSheetFile();
    if (!file)
        return;
    document.SetChanged(false);
    document.New();
    Load(*file);
}

void SheetLoadingCommand::ChooseOutputSheet()
{
    // The sheet just chosen is the one printed.
    if (m_rules.ChooseOutputSheet())
        m_parts.actions.actSelOtherPrintReport->setChecked(true);
}

TQVDurvan &SheetLoadingCommand::printSheet() const
{
    // The checked state of actSelOtherPrintReport decides between the other sheet and the
    // invoice's own.
    return m_rules.printSheet(m_parts.actions.actSelOtherPrintReport->isChecked());
}

bool SheetLoadingCommand::LoadForDocument(const QString &sheetId, bool &newerProgramNeeded)
{
    const bool loaded = LoadById(sheetId);
    // The rules are asked about a too-new sheet only after a failed load, so a success always
    // leaves newerProgramNeeded false.
    newerProgramNeeded = !loaded && m_rules.NewerProgramNeeded();
    return loaded;
}

InvoiceDocumentScreen::Hooks SheetLoadingCommand::DocumentScreenHooks()
{
    // Each hook captures this, so the hooks must not outlive the command.
    InvoiceDocumentScreen::Hooks hooks;
    hooks.loadSheet = [this](const QString &gid, bool &newerProgramNeeded) {
        return LoadForDocument(gid, newerProgramNeeded);
    };
    hooks.clearSheet = [this] { Clear(); };
    hooks.afterOpen = [this] { m_window.UpdateEnables(); };
    return hooks;
}
