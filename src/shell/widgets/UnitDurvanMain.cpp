#include "shell/widgets/UnitDurvanMain.h"

#include <QComboBox>
#include <QDateTime>
#include <QLayout>
#include <QMenu>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>

#include "books/IBooksServices.h"
#include "cardpay/ICardPayEngine.h"
#include "documents/CustomerFolder.h"
#include "documents/SaveFolders.h"
#include "explorer/IQVXFolderView.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "foundation/QVIniFile.h"
#include "foundation/QVTheme.h"
#include "foundation/SettingsKeys.h"
#include "foundation/StartupTrace.h"
#include "foundation/widgets/FloatingPanels.h"
#include "foundation/widgets/HelpLauncher.h"
#include "foundation/widgets/QVAlert.h"
#include "foundation/widgets/QVUI.h"
#include "foundation/widgets/ShellControls.h"
#include "foundation/widgets/SolarMonthCalendar.h"
#include "output/SheetPrintSettings.h"
#include "sheet/Invoice.h"
#include "sheet/QVDurvan.h"
#include "sheet/ShellPrompts.h"
#include "sheet/widgets/InvoiceHeaderBinder.h"
#include "sheet/widgets/QVEC.h"
#include "sheet/widgets/QVECList.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/MainSettings.h"
#include "shell/MainWindowLogic.h"
#include "shell/OptionsSheetControls.h"
#include "shell/ReportWindowValues.h"
#include "shell/SheetSwitches.h"
#include "shell/ShellDocument.h"
#include "shell/ShellTexts.h"
#include "shell/books/widgets/MainWindowBooks.h"
#include "shell/commands/widgets/MainWindowDocument.h"
#include "shell/commands/widgets/PrintSwitches.h"
#include "shell/commands/widgets/SheetLoadingCommand.h"
#include "shell/parties/CustomerCaptions.h"
#include "shell/parties/SellerProfiles.h"
#include "shell/parties/widgets/PartyPages.h"
#include "shell/sms/InvoiceSmsValues.h"
#include "shell/sms/ServiceSmsActions.h"
#include "shell/sms/widgets/MainWindowSms.h"
#include "shell/startup/FileDispatcher.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/ExplorerPage.h"
#include "shell/widgets/InvoicePage.h"
#include "shell/widgets/TDirectoryTree.h"
#include "shell/widgets/TFontNameBox.h"
#include "shell/widgets/TQVRibbon.h"
#include "shell/widgets/TQVSplash.h"
#include "shell/window_api/TAction.h"
#include "shell/window_api/WindowNames.h"
#include "tax/ITaxServices.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int STATUS_CLOCK_MS = 10000;
} // namespace

void TfrmDurvanMain::logFailure(const char *what, const Durvan::Result<void> &result)
{
    Durvan::LogFailure(lcShell, what, result);
}

TfrmDurvanMain::TfrmDurvanMain(TShellServices services, Invoice &invoice, Durvan::TStartupState &state,
                               IShellPrompts &prompts, TQVMultiLanguage *language, const MainWindowParts &parts,
                               QWidget *parent)
    : QMainWindow(parent), m_services(std::move(services)), m_invoice(invoice), m_state(state), m_prompts(prompts),
      m_language(language)
{
    m_events = new MainWindowEvents(this);
    setObjectName(u"frmDurvanMain"_s);
    setLayoutDirection(Qt::RightToLeft);
    setMinimumSize(500, 450);
    FormCreate();

    // The helpers made with the window are given the options; without the options window
    // (tests), they are the ones the settings file holds.
    m_options = m_services.Options;
    if (!m_options)
    {
        m_storedOptions = std::make_unique<TStoredOptions>();
        logFailure("loading the options failed:", m_storedOptions->Load());
        m_options = m_storedOptions.get();
    }
    // The document's number rules read the sheet's switches, and the document is made first.
    m_sheetSwitches = new SheetSwitches(this);
    assemble(parts);
}

TfrmDurvanMain::~TfrmDurvanMain()
{
    // The invoice outlives the window. A cell editor still open writes its text when the grid
    // goes, after the window's own parts are gone: the invoice's news must not reach them.
    disconnect(&m_invoice, nullptr, this, nullptr);
    m_invoice.SetMessages(nullptr);
    m_invoice.SetWindowControls(nullptr);
    m_invoice.SetWindowTemplates(nullptr);
}

void TfrmDurvanMain::FormCreate()
{
    FStarting = true;
    FPrintCount = 0;
    FInPropertiesSaveLoad = true;
    FQBankInBottom = true;

    buildActions();
    Durvan::StartupMark("  actions made");
    buildCentral();
    buildRibbon();
    Durvan::StartupMark("  ribbon made");
    buildPages();
    Durvan::StartupMark("  pages made");

    // The theme is applied once, by the dark-mode setting at the start, when the stored settings
    // are in: applying it here as well would style every control twice before anything is shown.
}

void TfrmDurvanMain::makeStores()
{
    createQuickGoods();
    createStores();
}

void TfrmDurvanMain::keepQuickGoodsList(const QStringList &lines)
{
    m_settings->QSBankList = lines;
    keepChoice("saving the quick goods list failed:", m_psForm.Save());
}

void TfrmDurvanMain::loadSettings()
{
    logFailure("loading the main settings failed:", m_propertySettings.Load());
}

void TfrmDurvanMain::bindSheetLoading(std::unique_ptr<SheetLoadingCommand> loading)
{
    m_sheetLoading = std::move(loading);
    connect(m_actions.actOpenInterface, &QAction::triggered, this,
            [this] { m_sheetLoading->ChooseSheetForNewInvoice(); });
    connect(m_actions.actSelPrintReport, &QAction::triggered, this, [this] { m_sheetLoading->ChooseOutputSheet(); });
}

void TfrmDurvanMain::start(QWidget *splash)
{
    m_splash = splash;

    // Most runs give no alert: the panel is made with the first one.
    m_alert = new LazyAlert(this, [this](TQVAlert &alert) {
        alert.setObjectName(u"Alert"_s);
        alert.setMute(m_settings->Mute);
        connect(m_actions.actMute, &QAction::toggled, &alert, &TQVAlert::setMute);
        alert.raise();
    });

    // The status clock runs once now and then every ten seconds.
    // The advertisement strip says when the maker's server answers.
    Durvan::setIsOnline(false);

    m_tmrTime = new QTimer(this);
    m_tmrTime->setObjectName(u"tmrTime"_s);
    m_tmrTime->setInterval(STATUS_CLOCK_MS);
    connect(m_tmrTime, &QTimer::timeout, this, &TfrmDurvanMain::UpdateStatusClock);
    m_tmrTime->start();

    m_pgcAll->setCurrentIndex(tsDurvan);
    m_ribbon->removePageTab(m_rbnpgPreview);
    Durvan::StartupMark("  clock started, preview tab removed");

    logFailure("loading the recent files failed:", m_propertyRecents.Load());
    Durvan::StartupMark("  recents loaded");
    UpdateStatusClock();
    m_page->ShowToday();

    Durvan::StartupMark("  status and recents");
    m_document->New();
    Durvan::StartupMark("  first document made");
    AddtoRecent(QString());
    restoreQuickAccess();
    applyDarkMode();
    Durvan::StartupMark("  theme applied");

    connect(m_lblStatus1, &TShellLabel::clicked, this, &TfrmDurvanMain::toggleMonthCalendar);
    // The choice is kept as every switch's is (keepSwitched); the files tab shows or hides its
    // preview pane itself.
    connect(m_actions.actDarkMode, &QAction::triggered, this, [this] { applyDarkMode(); });
    connect(m_actions.actMiladiDate, &QAction::triggered, this, &TfrmDurvanMain::ApplySettings);
    connect(m_actions.actShowECBBorder, &QAction::toggled, this, [this](bool shown) {
        if (fieldList())
            fieldList()->setShowBottomBorder(shown);
    });
    connect(m_actions.actExit, &QAction::triggered, this, &QWidget::close);
    connect(m_actions.actTaxStatus, &QAction::triggered, this, [this] {
        if (m_services.Tax)
            m_services.Tax->ShowTaxQueue();
    });
    for (TAction *help : {m_actions.actShowHelp, m_actions.actGoOnlineHelp})
    {
        connect(help, &QAction::triggered, this, [] {
            if (const auto target = Durvan::HelpTargetForKeyword(u"index.index"_s))
                Durvan::ShowHelp(*target);
        });
    }
    connect(m_actions.acPreview, &QAction::triggered, this, &TfrmDurvanMain::ShowPreview);
    connect(m_actions.acExitPreview, &QAction::triggered, this, &TfrmDurvanMain::ExitPreview);
    if (!m_documentCommands) // else the document's commands answer it
        connect(m_actions.acNew, &QAction::triggered, this, &TfrmDurvanMain::ExecuteNew);
    connect(m_ribbon, &TQVRibbon::captionDoubleClicked, this,
            [this] { setWindowState(windowState() ^ Qt::WindowMaximized); });
    UpdateApplicationTitle();
}

void TfrmDurvanMain::createFolderView()
{
    if (m_services.CreateFolderView)
        m_folderView = m_services.CreateFolderView(m_explorerPage);
    m_explorerPage->setFolderView(m_folderView);
    m_explorerPage->setCustomerFolder(std::make_unique<TCustomerFolder>(
        [this] { return m_storedOptions ? m_storedOptions->CustomersRootFolder() : QString(); },
        [this] { return m_invoice.HeaderValue(u"CustCode"_s); }, m_prompts));
    // The customers' folder the first-run wizard asked for; the file dialogs keep the save folder.
    m_explorerPage->setRootFolder([this] {
        return Durvan::FilesTabRootFolder(options().CustomersRootFolder(),
                                          Durvan::DialogStartFolder(QString(), options().DefaultSaveFolder()));
    });
    if (!m_folderView)
        return;
    colourFolderView(Durvan::CurrentTheme() == TQVTheme::mtDark);
    // Documents and templates open here, after the question about unsaved changes: a second
    // copy of the program would run on the same profile and write the same files.
    m_folderView->setOnOpenFile([this](const QString &path) {
        const Durvan::TWindowFileKind kind = Durvan::WindowFileKind(path);
        if (kind == Durvan::TWindowFileKind::wfNone)
            return false;
        if (kind == Durvan::TWindowFileKind::wfTemplate ? OpenTemplate(path) : OpenDocument(path))
            ShowPage(tsDurvan);
        return true;
    });
}

void TfrmDurvanMain::bindInvoice()
{
    // Every change of the invoice's data reaches the document; every calculation the titles.
    connect(&m_invoice, &Invoice::changed, this, [this] {
        if (m_sheetLoaded)
            SetDocumentChanged(true);
    });
    connect(&m_invoice, &Invoice::recalculated, this, &TfrmDurvanMain::UpdateApplicationTitle);
    m_calculationMessages = std::make_unique<PromptedCalculationMessages>(m_prompts);
    m_invoice.SetMessages(m_calculationMessages.get());
    connect(m_actions.actRoundSums, &QAction::toggled, this, [this] {
        applyCalculationOptions();
        CalcAll();
    });
    m_headerBinder = new InvoiceHeaderBinder(m_invoice, this);
}

void TfrmDurvanMain::bindPartyPages(PartyPages &pages)
{
    m_partyPages = &pages;
    m_partyPages->bindHeader(*m_headerBinder);
    m_headerBinder->bind(m_actions.actMiladiDate, u"MiladiDate"_s);
    // Only the listed controls, bound here once: a sheet reaches nothing else of the window.
    m_sheetControls =
        DeclaredControls::OfWindow([this](const QString &name) -> QObject * { return m_actions.named(name); },
                                   m_page->numberLabel(), m_page->dateLabel());
    m_sheetControls->setCaptionService([this](const QString &name, bool read, QString &value) {
        ICustomerWindow *customers = m_books ? m_books->customers() : nullptr;
        return customers && customers->GetSetCapByName(name, read, value);
    });
    m_partyPages->bindSheetNames(*m_sheetControls);
    m_optionsControls = std::make_unique<OptionsSheetControls>(*m_options, [this] { applyCalculationOptions(); });
    m_invoice.SetWindowControls(m_sheetControls.get(), m_optionsControls.get());
    m_reportValues = std::make_unique<ReportWindowValues>(
        *m_settings,
        ReportWindowValues::Controls{
            [this] { return m_sheetSwitches->MiladiDate; }, [this] { return m_sheetSwitches->PrintRemark; },
            [this](const QString &prefix, const QString &caption) {
                QString value;
                m_partyPages->GetValueByCaption(caption, prefix, value);
                if (!value.isEmpty() || prefix != u"lblCust"_s)
                    return value;
                return CustomerValueByCaption(m_books ? m_books->customers() : nullptr, m_invoice, caption);
            },
            [this]() -> const IOptionsValues * { return m_options; }});
    m_invoice.SetWindowTemplates(m_reportValues.get());
}

void TfrmDurvanMain::applyCalculationOptions()
{
    m_invoice.SetOptions(Durvan::CalculationOptionsOf(*m_options, m_sheetSwitches->RoundSums));
}

NamedControls *TfrmDurvanMain::sheetControls() const
{
    return m_sheetControls.get();
}

TQVGrideTab *TfrmDurvanMain::gridTabs() const
{
    return m_page->gridTabs();
}

TQVECList *TfrmDurvanMain::fieldList() const
{
    return m_page->fieldList();
}

TQVDurvan &TfrmDurvanMain::currentSheet() const
{
    return m_invoice.Sheet();
}

void TfrmDurvanMain::toggleMonthCalendar()
{
    // The month calendar is made the first time the date is clicked: most runs never show it.
    if (!m_clMain)
    {
        m_clMain = new TSolarMonthCalendar(this);
        m_clMain->setObjectName(u"clMain"_s);
        m_clMain->setAutoFillBackground(true); // it floats over the page
        m_clMain->setVisible(false);
        Durvan::ApplyThemeToControls(m_clMain);
        m_page->panelsOverGrids().add(m_clMain);
    }
    placeMonthCalendar();
    m_clMain->setVisible(!m_clMain->isVisible());
    m_clMain->raise();
}

void TfrmDurvanMain::placeMonthCalendar()
{
    // Beside the right edge, under the page tabs; the window is right-to-left, so "right" is
    // where the page control begins.
    const QPoint pageTop = m_pgcAll->mapTo(this, QPoint(0, 0));
    m_clMain->adjustSize();
    m_clMain->move(width() - m_clMain->width() - 10, pageTop.y() + 30);
}

void TfrmDurvanMain::createQuickGoods()
{
    if (!m_services.CreateQuickGoods)
        return;
    QWidget *host = m_page->quickGoodsHost();
    m_quickGoods = m_services.CreateQuickGoods(host);
    if (!m_quickGoods)
        return;
    host->layout()->addWidget(m_quickGoods->widget());
    host->setVisible(true);
}

void TfrmDurvanMain::createStores()
{
    m_settings = new MainSettings(this);
    m_propertySettings = PropertyStore(Durvan::OptionsIniPath(), Durvan::SettingsSection());
    QStringList unbound = m_settings->bind(m_propertySettings, Durvan::MainSettingsKeys());
    BindProgramSwitches(*m_settings, m_actions, [this] { keepSwitched(false); });

    m_propertyRecents = PropertyStore(Durvan::OptionsIniPath(), Durvan::RecentsSection());
    unbound += m_settings->bind(m_propertyRecents, Durvan::RecentsKeys());

    // The sheet loading points this store at the sheet's own file; until then it only holds the
    // defaults of the per-sheet toggles.
    m_psForm = PropertyStore(QString(), Durvan::SheetFormSection());
    m_printSettings = new SheetPrintSettings(this);
    // Key by key, so the file keeps its keys in the table's order.
    for (const Durvan::PropertyStoreKey &key : Durvan::SheetFormKeys())
    {
        if (!m_printSettings->bind(m_psForm, key) && !m_sheetSwitches->bind(m_psForm, key))
            unbound += m_settings->bind(m_psForm, {key});
    }
    if (!unbound.isEmpty())
        qCWarning(lcShell) << "settings nobody keeps:" << unbound;
    BindPrintSwitches(*m_printSettings, m_actions, [this] { keepSwitched(true); });
    BindSheetSwitches(*m_sheetSwitches, m_actions, [this] { keepSwitched(true); });

    // The books open in the database folder the options name, the application-data folder
    // otherwise.
    Durvan::SettleDataPaths(m_options->DatabaseFolder());
}

void TfrmDurvanMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (FStarting)
        FormShow();
}

void TfrmDurvanMain::FormShow()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    m_cmbFontName->fillFonts();
    // Desktop settings may have changed the number format since start-up.
    Durvan::FixNumberSeparators();
    // The splash goes with the window's first showing: a window manager keeps it above the
    // ready window for the rest of its time otherwise.
    if (m_splash)
        m_splash->close();
    FStarting = false;
    m_sms->StartDomainChoice();
}

void TfrmDurvanMain::restoreQuickAccess()
{
    const QStringList names = Durvan::QuickAccessNamesFromCaption(m_settings->QuickAccessItems);
    if (names.isEmpty())
        return;
    QToolBar *bar = m_ribbon->quickAccessBar();
    bar->clear();
    for (const QString &name :
         Durvan::KnownQuickAccessNames(names, [this](const QString &n) { return m_actions.named(n); }))
        bar->addAction(m_actions.named(name));
}

void TfrmDurvanMain::applyDarkMode()
{
    const bool dark = m_settings->DarkMode;
    // Every open form follows, this window among them.
    Durvan::SetApplicationTheme(dark ? TQVTheme::mtDark : TQVTheme::mtWhite);
}

QWidget *TfrmDurvanMain::pageWidget(Page page) const
{
    return m_pgcAll->widget(page);
}

void TfrmDurvanMain::ShowPage(Page page)
{
    m_pgcAll->setCurrentIndex(page);
    // Without the customer tab, the tabs after it stand one place nearer; the strip's own change
    // would otherwise move the pages on to another one.
    int tab = page;
    if (!m_customerTabShown && page >= tsCustumer)
        tab = page == tsCustumer ? -1 : page - 1;
    if (tab >= 0 && tab < m_dtsMain->count())
        m_dtsMain->setCurrentIndex(tab);
}

int TfrmDurvanMain::HeightBelowPages() const
{
    return height() - m_pgcAll->mapTo(this, QPoint(0, m_pgcAll->height())).y();
}

int TfrmDurvanMain::RibbonHeight() const
{
    return m_ribbon->height();
}

void TfrmDurvanMain::AddRibbonGroupsLater(std::function<void(const RibbonGroupMaker &addGroup)> fill)
{
    m_ribbon->fillPagesLater([this, fill = std::move(fill)] {
        fill([this](RibbonPage page, const QString &caption) {
            return m_ribbon->addGroup(page == RibbonPage::Preview ? m_rbnpgPreview : m_rbnpgOutput, caption);
        });
    });
}

TQVAlert *TfrmDurvanMain::alert() const
{
    return m_alert ? m_alert->alert() : nullptr;
}

void TfrmDurvanMain::PlaceBelowPages(QWidget *strip)
{
    if (auto *column = qobject_cast<QBoxLayout *>(centralWidget()->layout()))
        column->addWidget(strip);
}

void TfrmDurvanMain::ApplySettings()
{
    // The date box follows the invoice's calendar by itself, whichever road set it.
    m_page->SetDateShown(m_invoice.Sheet().ConfigDataSettings.SH_Date);
    if (fieldList())
        fieldList()->setShowBottomBorder(m_settings->ShowECBBorder);
    if (m_alert->isMade())
        m_alert->alert()->setMute(m_settings->Mute);

    Durvan::ResetEmptyOptionLists(*m_options, m_services.Tax ? m_services.Tax->InvoiceUnitNames() : QStringList());
    m_page->SetTitles(m_options->Titles());
    m_invoice.SetDefaultUnit(m_options->DefaultUnit());
    applyCalculationOptions();

    m_partyPages->profiles().Reload();
    m_partyPages->refreshProfileList();

    m_sms->ApplyOptions();
    m_options->SetSmsGatewayControlsEnabled(m_options->SmsRemoteChecked());
    FInPropertiesSaveLoad = false;
}

bool TfrmDurvanMain::ApplyMultiLanguage()
{
    // Our pages are laid out, not placed, so following the language's direction is mirroring.
    const bool leftToRight = m_language && m_language->Loaded() && m_language->BidiMode() == Qt::LeftToRight;
    const Qt::LayoutDirection direction = leftToRight ? Qt::LeftToRight : Qt::RightToLeft;
    for (int page : {tsCustumer, tsShoper, tsDurvan})
        m_pgcAll->widget(page)->setLayoutDirection(direction);
    return true;
}

void TfrmDurvanMain::UpdateEnables()
{
    const bool loaded = m_sheetLoaded;
    for (TAction *act : m_actions.needingSheet())
        act->setEnabled(loaded);
    // The choice of the other output sheet also needs that choice made.
    m_actions.actSelPrintReport->setEnabled(loaded && m_actions.actSelOtherPrintReport->isChecked());
    const bool previewing = loaded && IsPreviewShowing();
    // A preview that is showing cannot be asked for again.
    m_actions.acPreview->setEnabled(loaded && !previewing);
    for (TAction *act : m_actions.previewNavigation())
        act->setEnabled(previewing);
    gridTabs()->ResetAllTableAccess();
    emit m_events->taxStatusDue();
}

void TfrmDurvanMain::UpdateApplicationTitle()
{
    const Durvan::TTitleTexts titles = Durvan::MakeTitleTexts(m_sheetName, m_document->FileName());
    m_ribbon->setCaption(titles.RibbonCaption);
    m_ribbon->setDocumentName(titles.DocumentName);
    setWindowTitle(titles.ApplicationTitle);
    // Every new, opened or saved document shows its name here.
    emit m_events->taxStatusDue();
}

void TfrmDurvanMain::SetDocumentChanged(bool changed)
{
    m_document->SetChanged(changed);
}

void TfrmDurvanMain::SetLoadedSheet(bool loaded, const QString &sheetName)
{
    m_sheetLoaded = loaded;
    m_sheetName = loaded ? sheetName : QString();
    UpdateApplicationTitle();
    UpdateEnables();
}

void TfrmDurvanMain::ShowPreview()
{
    if (!m_sheetLoaded)
        return;
    m_actions.acPreview->setEnabled(false);
    if (m_pgcAll->currentIndex() != tsPreview)
        FLastEditTab = m_pgcAll->currentIndex();
    m_pgcAll->setCurrentIndex(tsPreview);
    if (m_ribbon->pageAt(m_ribbon->currentTab()) != m_rbnpgPreview)
        FLastRibbonTab = m_ribbon->currentTab();
    m_ribbon->showPageTab(m_rbnpgPreview);
    m_ribbon->setCurrentTab(m_ribbon->tabCount() - 1);
    UpdateEnables();
}

void TfrmDurvanMain::ExitPreview()
{
    m_actions.acPreview->setEnabled(true);
    m_pgcAll->setCurrentIndex(FLastEditTab);
    m_dtsMain->setCurrentIndex(std::min(FLastEditTab, m_dtsMain->count() - 1));
    m_ribbon->removePageTab(m_rbnpgPreview);
    m_ribbon->setCurrentTab(FLastRibbonTab);
    m_lblStatus2->clear();
    UpdateEnables();
}

QLabel *TfrmDurvanMain::statusLabel2() const
{
    return m_lblStatus2;
}

bool TfrmDurvanMain::IsPreviewShowing() const
{
    return m_pgcAll->currentIndex() == tsPreview;
}

void TfrmDurvanMain::UpdateStatusClock()
{
    m_lblStatus1->setText(Durvan::StatusClockText(QDateTime::currentDateTime()));
}

void TfrmDurvanMain::onPageTabChanged(int index)
{
    // Without the customer tab, every tab after the first stands one page further on.
    const int page = m_customerTabShown || index < tsCustumer ? index : index + 1;
    if (page >= 0 && page < tsPreview)
        m_pgcAll->setCurrentIndex(page);
}

void TfrmDurvanMain::SetCustomerTabShown(bool shown)
{
    if (shown == m_customerTabShown)
        return;
    m_customerTabShown = shown;
    if (shown)
        m_dtsMain->insertTab(tsCustumer, Durvan::ShellTexts::PageTabCustomer());
    else
        m_dtsMain->removeTab(tsCustumer);
    if (m_partyPages)
        m_partyPages->updateStrip();
}
