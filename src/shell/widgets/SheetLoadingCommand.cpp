/*
 * Loads a sheet pack into the main window's invoice and brings each window part in line with it.
 * Load clears the old sheet first, saving its per-sheet settings. It then reads the pack, loads
 * the new sheet's settings and options, copies its margins and shows its tabs and panels. Next it
 * refills the optional warehouse and quick-goods parts, the font and the default template, all
 * inside one InvoiceBatch. Beside the loaded sheet, m_other holds an output sheet:
 * ChooseOutputSheet fills it, and printSheet returns it while the other-report action is checked.
 * DocumentScreenHooks routes a document's sheet loading, clearing and refresh back through this
 * command.
 */
#include "shell/widgets/SheetLoadingCommand.h"

#include <optional>

#include <QDesktopServices>
#include <QFontDatabase>
#include <QUrl>

#include "books/IBooksServices.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "foundation/PropertyStore.h"
#include "foundation/SettingsKeys.h"
#include "output/InvoicePrintSettings.h"
#include "sheet/DurvanDocument.h"
#include "sheet/Invoice.h"
#include "sheet/InvoiceLoading.h"
#include "sheet/widgets/QVECList.h"
#include "shell/FileTypeHandlers.h"
#include "shell/MainSettings.h"
#include "shell/OptionsValues.h"
#include "shell/SheetLoading.h"
#include "shell/ShellDocument.h"
#include "shell/ShellPrompts.h"
#include "shell/ShellTexts.h"
#include "shell/TemplateList.h"
#include "shell/widgets/IMainWindow.h"
#include "shell/widgets/InvoicePage.h"
#include "shell/widgets/MainWindowActions.h"
#include "shell/widgets/MainWindowBooks.h"
#include "shell/widgets/MainWindowCardPay.h"
#include "shell/widgets/PartyPages.h"
#include "shell/widgets/TAction.h"
#include "shell/widgets/TFontNameBox.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Hands each result with its caption to Durvan::LogFailure under lcShell, so callers pass results
// straight in without checking them.
void logFailure(const char *what, const Durvan::Result<void> &result)
{
    Durvan::LogFailure(lcShell, what, result);
}
} // namespace

// m_other starts as a fresh sheet on the invoice's environment, so printSheet can dereference it
// at any time.
SheetLoadingCommand::SheetLoadingCommand(IMainWindow &window, Parts parts, WindowSteps steps)
    : m_window(window), m_parts(std::move(parts)), m_steps(std::move(steps)),
      m_other(std::make_unique<TQVDurvan>(window.invoice().Environment()))
{
}

SheetLoadingCommand::~SheetLoadingCommand() = default;

bool SheetLoadingCommand::Load(const QString &fileName)
{
    // Clear runs before the read, so a failed read leaves the window with no sheet rather than the
    // old one.
    Clear();
    if (!readPack(fileName))
        return false;
    Invoice &invoice = m_window.invoice();
    const TQVDurvan &sheet = invoice.Sheet();
    // What the loading sets in the invoice (title, captions, date) counts as one change with
    // one calculation at the end.
    std::optional<InvoiceBatch> batch(std::in_place, invoice);
    loadSheetSettings();
    applySheetMargins(sheet.ConfigDataSettings);
    // Clear hides the host and checks the action, so the quick-goods host shows after a load
    // unless the user has unchecked it.
    if (m_parts.quickGoods && m_window.actions().actQSBankShow->isChecked())
        m_parts.page.quickGoodsHost()->setVisible(true);
    showSheet();

    // The warehouse and quick-goods parts are optional; when they are null, their steps are
    // skipped.
    if (m_parts.warehouse)
        m_parts.warehouse->LoadBankFile();
    if (m_parts.quickGoods)
    {
        m_parts.quickGoods->LoadQSBankMem(m_window.settings().QSBankList);
        m_parts.quickGoods->FillQSBankSlider();
    }
    m_parts.page.FillSearchColumns();
    m_parts.books.SheetLoaded();
    // Clear calls this with false and an empty name.
    m_steps.setLoaded(true, sheet.ConfigDataInfo.Name);
    showFont();

    applyDefaultTemplate();
    m_parts.page.ShowToday(m_window.actions().actMiladiDate->isChecked());
    m_window.UpdateEnables();
    m_window.CalcAll();
    // The batch ends here rather than at scope exit, so card pay, the field sort, the changed flag
    // and the sheetLoaded signal all run after it.
    batch.reset();
    if (MainWindowCardPay *cardPay = m_parts.cardPay ? m_parts.cardPay() : nullptr)
        cardPay->SheetLoaded();
    if (TQVECList *fields = m_parts.page.fieldList())
        fields->Sort();
    // This comes after every step that writes to the invoice, so a freshly loaded sheet starts out
    // unchanged.
    m_window.document().SetChanged(false);
    emit m_window.events().sheetLoaded();
    qCInfo(lcShell) << "sheet loaded:" << sheet.ConfigDataInfo.GID;
    return true;
}

bool SheetLoadingCommand::readPack(const QString &fileName)
{
    namespace Texts = Durvan::ShellTexts;
    InvoiceLoadOptions options;
    // Tax codes show unless the disable-taxability action is checked.
    options.showTaxCode = !m_window.actions().actDisableTaxability->isChecked();
    switch (m_window.invoice().LoadSheet(fileName, options))
    {
    case TSheetReadOutcome::Unreadable:
        m_window.prompts().ShowMessage(Texts::WithSheetRefusal(Texts::SheetUnreadable(),
                                                               m_window.invoice().SheetRefusalMessage()));
        return false;
    // A pack from a newer program opens the product page, through the injected hook when one is
    // set and otherwise through the desktop. The document is then marked unchanged.
    case TSheetReadOutcome::TooNew:
        m_window.prompts().ShowMessage(Texts::SheetNeedsNewerProgram());
        if (m_parts.openWebPage)
            m_parts.openWebPage(Durvan::ProductPageUrl());
        else
            QDesktopServices::openUrl(QUrl(Durvan::ProductPageUrl()));
        m_window.document().SetChanged(false);
        return false;
    case TSheetReadOutcome::Read:
        break;
    }
    return true;
}

void SheetLoadingCommand::loadSheetSettings()
{
    // A sheet id that is no plain name gets no settings file.
    const QString &sheetId = m_window.invoice().Sheet().ConfigDataInfo.GID;
    // When this fails, the settings store gets an empty file name and its defaults, and the
    // options load with an empty path.
    const Durvan::Result<QString> settingsPath = Durvan::SheetSettingsPath(sheetId);
    if (settingsPath.ok())
    {
        // Keys absent from the file take their default values.
        m_parts.sheetSettings.setFileName(settingsPath.value());
        logFailure("loading the sheet's settings failed:",
                   m_parts.sheetSettings.Load(PropertyStore::MissingKeys::RestoreDefault));
    }
    else
    {
        m_parts.sheetSettings.setFileName(QString());
        m_parts.sheetSettings.RestoreDefaults();
        qCWarning(lcShell) << "the sheet's id cannot name a settings file:" << sheetId;
    }
    logFailure("loading the sheet's options failed:",
               m_parts.options.LoadSheetOptions(settingsPath.ok() ? settingsPath.value() : QString()));
}

// Copies all four margins into the window settings, overwriting what was kept there.
void SheetLoadingCommand::applySheetMargins(const TConfigDataSettings &settings)
{
    // The sheet's margins stand over what its settings file kept (the invoice takes them with
    // the rest of what the sheet gives its header).
    MainSettings &kept = m_window.settings();
    kept.MarginTop = settings.margin_top;
    kept.MarginLeft = settings.margin_left;
    kept.MarginBottom = settings.margin_bottom;
    kept.MarginRight = settings.margin_right;
}

void SheetLoadingCommand::showSheet()
{
    Invoice &invoice = m_window.invoice();
    const TConfigDataSettings &settings = invoice.Sheet().ConfigDataSettings;
    // Header, panels, tables.
    m_steps.setCustomerTabShown(settings.SH_CustomerPage);
    m_steps.showEditingTab();
    // ApplySettings runs once here and again after ShowSheet and the header defaults, so the
    // second call sees what those steps set.
    m_window.ApplySettings();
    m_window.actions().actMiladiDate->setChecked(settings.MiladiDate);
    // The page is laid out for the window's current width; the summary panel is sized afterwards
    // from the spare height the steps report.
    m_parts.page.ShowSheet(m_window.widget().width());
    Durvan::ApplySheetHeaderDefaults(invoice);
    m_window.ApplySettings();
    m_parts.page.SizeSummaryPanel(m_steps.summarySpareHeight());
    applyReportFacts();
    m_window.document().SetSheetId(invoice.Sheet().ConfigDataInfo.GID);
}

void SheetLoadingCommand::showFont()
{
    // The font box shows the sheet's font, or its first entry ("Default"); what it shows is what
    // printing uses, so a name it does not offer (or the text kept when no font was ever chosen)
    // is no font.
    MainSettings &settings = m_window.settings();
    TFontNameBox &box = m_parts.fontBox;
    // If the mapped name is empty or not an installed family, the kept name becomes the box's
    // default entry and index 0 is shown.
    const QString fontName = Durvan::PrintFontName(settings.FontName);
    if (fontName.isEmpty() || !QFontDatabase::hasFamily(fontName))
    {
        settings.FontName = TFontNameBox::defaultEntry();
        box.setCurrentIndex(0);
        return;
    }
    // The box lists the fonts once the window shows; until then it holds the one chosen.
    if (box.findText(fontName) < 0)
        box.addItem(fontName);
    box.setCurrentIndex(box.findText(fontName));
}

void SheetLoadingCommand::applyReportFacts()
{
    // The caption boxes show only where the printout prints the caption; the customer's and
    // seller's show switches belong to their pages, which read these facts.
    const SheetReportFacts facts = m_window.invoice().Sheet().ReportFacts();
    m_parts.partyPages.showCaptions(facts.sellerCaption, facts.customerCaption);
}

void SheetLoadingCommand::applyDefaultTemplate()
{
    // Only a new document takes a template: the user's default one for the sheet, else the
    // sheet's own; it keeps its name and stays unchanged.
    Invoice &invoice = m_window.invoice();
    QByteArray stream = invoice.Sheet().DefTemplate;
    const std::optional<QString> chosen =
        Durvan::GetDefaultTemplateFile(Durvan::GetTemplatesFolder(), invoice.Sheet().ConfigDataInfo.GID);
    // The template is skipped when the document's file name has four or more characters, or when
    // there is neither a chosen file nor an embedded stream. A chosen file takes precedence over
    // the sheet's DefTemplate stream.
    if (m_window.document().FileName().size() >= 4 || (!chosen && stream.isEmpty()))
        return;
    // The screen gets this command's hooks, so any sheet loading or clearing the reader asks for
    // goes through LoadForDocument and Clear.
    InvoiceDocumentScreen screen(invoice, DocumentScreenHooks());
    PromptedDocumentUi ui(m_window.prompts());
    TDurvanDocument reader(&screen, &ui);
    if (!(chosen ? reader.Open(false, *chosen, false, false) : reader.Open(false, QString(), false, false, &stream)))
        qCWarning(lcShell) << "the default template could not be read";
}

void SheetLoadingCommand::Clear()
{
    MainSettings &settings = m_window.settings();
    // Settings are saved only for a loaded sheet whose settings file has a name; loadSheetSettings
    // leaves the name empty when the sheet id cannot name a file.
    if (m_window.IsSheetLoaded() && !m_parts.sheetSettings.fileName().isEmpty())
    {
        // The quick-goods list is copied into the settings before they are saved, and cleared
        // further below.
        if (m_parts.quickGoods)
            settings.QSBankList = m_parts.quickGoods->SaveQSBankList();
        logFailure("saving the sheet's settings failed:", m_parts.sheetSettings.Save());
        logFailure("saving the sheet's options failed:", m_parts.options.SaveSheetOptions());
    }
    const MainWindowActions &actions = m_window.actions();
    if (actions.actClearCustInfoWithInterface->isChecked())
        m_parts.partyPages.ClearCustInfo();
    m_window.invoice().ClearSheet();
    // The output sheet is replaced as well, so one chosen for the old sheet is dropped with it.
    m_other = std::make_unique<TQVDurvan>(m_window.invoice().Environment());
    if (m_parts.warehouse)
        m_parts.warehouse->ClearItems();
    m_parts.page.ClearSheet();
    m_steps.setLoaded(false, QString());
    // The action is checked and the host hidden; Load shows the host again while the action stays
    // checked.
    actions.actQSBankShow->setChecked(true);
    m_parts.page.quickGoodsHost()->setVisible(false);
    if (m_parts.quickGoods)
        m_parts.quickGoods->ClearItems();
    settings.QSBankList.clear();
    settings.MultiPrinterSelected.clear();
    settings.NumberColor = u"clDefault"_s;
    settings.SumAllColor = u"clDefault"_s;
}

bool SheetLoadingCommand::LoadById(const QString &sheetId)
{
    TSheetPackFileReader reader;
    // On success, the file found for the id is loaded; otherwise the trimmed id is logged and
    // false is returned.
    const std::optional<QString> file = Durvan::FindSheetFileForId(sheetId, reader, m_parts.chooser);
    if (!file)
    {
        qCInfo(lcShell) << "no installed sheet for id" << sheetId.trimmed();
        return false;
    }
    return Load(*file);
}

void SheetLoadingCommand::ChooseSheetForNewInvoice()
{
    IShellDocument &document = m_window.document();
    // Nothing changes if the user cancels closing the current document or picking a sheet; a null
    // chooser counts as a cancel.
    if (!document.CloseQuery())
        return;
    QString file;
    if (!m_parts.chooser || !m_parts.chooser->ChooseSheet(QString(), file))
        return;
    document.SetChanged(false);
    document.New();
    Load(file);
}

void SheetLoadingCommand::ChooseOutputSheet()
{
    QString file;
    if (!m_parts.chooser || !m_parts.chooser->ChooseSheet(QString(), file))
        return;
    // The sheet is read into a temporary, so a failed read keeps the previous output sheet.
    auto other = std::make_unique<TQVDurvan>(m_window.invoice().Environment());
    const TSheetReadOutcome read = Durvan::ReadSheetPack(*other, file);
    if (read != TSheetReadOutcome::Read)
    {
        namespace Texts = Durvan::ShellTexts;
        m_window.prompts().ShowMessage(read == TSheetReadOutcome::TooNew
                                           ? Texts::SheetNeedsNewerProgram()
                                           : Texts::WithSheetRefusal(Texts::SheetUnreadable(),
                                                                     other->RefusalMessage()));
        return;
    }
    m_other = std::move(other);
    // The sheet just chosen is the one printed.
    m_window.actions().actSelOtherPrintReport->setChecked(true);
}

TQVDurvan &SheetLoadingCommand::printSheet() const
{
    // The output sheet is used only while the action is checked and it has loaded; otherwise
    // printing uses the invoice's sheet.
    if (m_window.actions().actSelOtherPrintReport->isChecked() && m_other->Loaded())
        return *m_other;
    return m_window.invoice().Sheet();
}

bool SheetLoadingCommand::LoadForDocument(const QString &sheetId, bool &newerProgramNeeded)
{
    const bool loaded = LoadById(sheetId);
    // This is set only on failure, and only when the invoice's sheet reports a version error.
    newerProgramNeeded = !loaded && m_window.invoice().Sheet().HaveErrorBadVerion();
    return loaded;
}

InvoiceDocumentScreen::Hooks SheetLoadingCommand::DocumentScreenHooks()
{
    InvoiceDocumentScreen::Hooks hooks;
    // The hooks capture this, so they must not outlive the command.
    hooks.loadSheet = [this](const QString &gid, bool &newerProgramNeeded) {
        return LoadForDocument(gid, newerProgramNeeded);
    };
    hooks.clearSheet = [this] { Clear(); };
    hooks.afterOpen = [this] { m_window.UpdateEnables(); };
    return hooks;
}
