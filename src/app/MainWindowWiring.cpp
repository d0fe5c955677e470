/*
 * Builds the main window and wires its command groups. MakeMainWindow hands the window factory
 * lambdas that make the document commands, SMS, books, party pages, sheet loading, card pay and
 * tools. Each made object is recorded in a MainWindowHelpers value, returned beside the window.
 * Several lambdas read objects an earlier one recorded, so the window must run them in a fitting
 * order: books and document before party pages, party pages before sheet loading, SMS before
 * tools. The output, exchange and options wiring then take those helpers, and a null document
 * commands pointer turns their numbering callbacks into no-ops.
 */
#include "app/MainWindowWiring.h"

#include <QFileDialog>
#include <QUrl>

#include "cardpay/ICardPayEngine.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVDialogRules.h"
#include "foundation/SettingSwitch.h"
#include "foundation/widgets/FileDialogFolder.h"
#include "foundation/widgets/HelpLauncher.h"
#include "output/SheetPrintSettings.h"
#include "sheet/Invoice.h"
#include "sheet/ShellPrompts.h"
#include "shell/MainSettings.h"
#include "shell/ServiceAddresses.h"
#include "shell/SheetSwitches.h"
#include "shell/ShellDocument.h"
#include "shell/ShellServices.h"
#include "shell/ads/widgets/MainWindowTools.h"
#include "shell/ads/widgets/UnitAds.h"
#include "shell/books/widgets/MainWindowBooks.h"
#include "shell/cardpay/widgets/MainWindowCardPay.h"
#include "shell/commands/widgets/GridEditing.h"
#include "shell/commands/widgets/MainWindowDocument.h"
#include "shell/commands/widgets/OptionsWindowHost.h"
#include "shell/commands/widgets/SheetLoadingCommand.h"
#include "shell/output/widgets/OutputWiring.h"
#include "shell/parties/SellerProfiles.h"
#include "shell/parties/widgets/PartyPages.h"
#include "shell/sms/widgets/MainWindowSms.h"
#include "shell/widgets/ExplorerPage.h"
#include "shell/widgets/InvoicePage.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The customer and seller pages tied to the invoice, the customer book, the files tab, the
// numbering and the settings.
PartyPages &makePartyPages(TfrmDurvanMain &window, CustomerStrip &strip, QAction *selectCustomer,
                           const TShellServices &services, IShellPrompts &prompts, TMainWindowBooks &books,
                           MainWindowDocument *commands)
{
    // The host collects callbacks rather than objects. Each lambda captures the window or the
    // books by reference and reads them at call time, so both must outlive the pages.
    PartyPagesHost host;
    host.invoice = &window.invoice();
    host.prompts = &prompts;
    host.secrets = services.Secrets;
    host.settings = &window.settings();
    host.taxProductionAddress = services.TaxProductionAddress;
    host.customers = [&books] { return books.customers(); };
    // The files tab may be absent, in which case its folder check is skipped.
    host.checkCustomerFolder = [&window] {
        if (TExplorerPage *files = window.explorerPage())
            files->CheckRootFlder();
    };
    host.customerPageShown = [&window] { return window.CustomerTabShown(); };
    host.showCustomerPage = [&window] { window.ShowPage(IMainWindow::tsCustumer); };
    host.saveSettings = [&window] { return window.SaveMainSettings(); };
    host.sheetSettingsPath = [&window] { return window.SheetSettingsPath(); };
    // commands is null when the document did not come with document commands, and the callback
    // then does nothing.
    host.showNextNumber = [commands](int profileIndex) {
        // Only shown: the counter moves when the number is taken.
        if (commands)
            commands->commands().SellerProfileChosen(profileIndex);
    };
    // Services may leave the web page opener and the file chooser unset. The library's own URL
    // opening and open-file dialog, starting in the dialog folder, stand in for them.
    host.openWebPage = services.OpenWebPage;
    if (!host.openWebPage)
        host.openWebPage = [](const QString &url) { Durvan::ShowWebPage(QUrl(url)); };
    host.chooseFile = services.ChooseOpenFile;
    if (!host.chooseFile)
    {
        host.chooseFile = [&window](const QString &title, const QString &filter) {
            return QFileDialog::getOpenFileName(&window.widget(), title, Durvan::DialogFolder(),
                                                Durvan::QtFileFilter(filter));
        };
    }
    // The pages are parented to the window's widget, which owns them, so the returned reference
    // lasts as long as that widget. The switch binds HideTopCustInfo to its change signal.
    auto *pages = new PartyPages(std::move(host), strip, selectCustomer,
                                 SettingSwitch(window.settings(), &MainSettings::HideTopCustInfo,
                                               &MainSettings::hideTopCustInfoChanged),
                                 &window.widget());
    // Theme changes made after creation reach the pages through this connection.
    QObject::connect(&window.events(), &MainWindowEvents::themeApplied, pages, &PartyPages::applyTheme);
    return *pages;
}

std::unique_ptr<SheetLoadingCommand> makeSheetLoading(TfrmDurvanMain &window, MainWindowSheetPlaces places,
                                                      const TShellServices &services, IShellPrompts &prompts,
                                                      PartyPages &parties, TMainWindowBooks &books,
                                                      std::function<MainWindowCardPay *()> cardPay)
{
    // Brace initialisation is positional, so this order must match the fields of
    // SheetLoadingCommand::Parts. Card pay comes as a callback because it may be made only after
    // sheet loading.
    SheetLoadingCommand::Parts parts{window.invoice(),
                                     window.actions(),
                                     window.settings(),
                                     window.printSettings(),
                                     window.sheetSwitches(),
                                     places.sheetSettings,
                                     window.options(),
                                     places.page,
                                     parties,
                                     books,
                                     places.fontBox,
                                     services.Warehouse,
                                     places.quickGoods,
                                     services.SheetChooser,
                                     std::move(cardPay),
                                     services.OpenWebPage};
    return std::make_unique<SheetLoadingCommand>(window, window.document(), prompts, std::move(parts),
                                                 std::move(places.steps));
}
// The document's next number, for an output or export that takes one.
std::function<void()> newNumberCommand(MainWindowDocument *document)
{
    // The document pointer is checked on each call, so a null one makes the command a no-op.
    return [document] {
        if (document)
            document->commands().NewNumber(true);
    };
}
// An output is on its way: the number it carries is drawn for it.
std::function<void()> numberForPaperCommand(MainWindowDocument *document)
{
    return [document] {
        if (document)
            document->commands().NumberForPaper();
    };
}
// The number an output carried is the invoice's from now on, or given back when it did not go out.
std::function<void(bool)> numberOnPaperCommand(MainWindowDocument *document)
{
    return [document](bool wentOut) {
        if (document)
            document->commands().NumberOnPaper(wentOut);
    };
}
} // namespace

// Valid only once the party pages part has run and set partyPages.
ISellerProfiles &MainWindowHelpers::sellerProfiles() const
{
    return partyPages->profiles();
}

MadeMainWindow MakeMainWindow(const TShellServices &services, Invoice &invoice, Durvan::TStartupState &state,
                              IShellPrompts &prompts, TQVMultiLanguage *language, bool showSplash)
{
    MainWindowHelpers made;
    // The sheet loading is made before the card pay, and asks for it once a sheet loads.
    auto cardPay = std::make_shared<MainWindowCardPay *>(nullptr);
    MainWindowParts parts;
    parts.document = [&](TfrmDurvanMain &window, InvoiceDocumentScreen::Hooks hooks) {
        // A test may give the window a document of its own; the program's has the document commands.
        MainWindowDocumentPart document;
        // A document from services takes precedence; only the window's own document gets document
        // commands.
        document.document = services.CreateDocument ? services.CreateDocument() : nullptr;
        if (!document.document)
        {
            MainWindowDocument::SheetLoads sheets;
            sheets.fromFile = [&window](const QString &fileName) { return window.LoadDurvanInterface(fileName); };
            sheets.byId = [&window](const QString &sheetId) { return window.LoadInterfaceWithFGID(sheetId); };
            auto own =
                std::make_unique<MainWindowDocument>(window, window.invoice(), window.actions(), window.sheetSwitches(),
                                                     window.options(), *window.invoicePage(), std::move(hooks),
                                                     std::move(sheets), prompts, services.DocumentUi);
            // The raw pointer is taken before the move, after which own is empty.
            document.commands = own.get();
            document.document = std::move(own);
        }
        // Recorded here because the party pages and the later wiring read made.documentCommands.
        made.documentCommands = document.commands;
        // The grid's editing works on the document just made, so it comes with it.
        new GridEditing(window, window.invoice(), window.actions(), *window.invoicePage(), *document.document, prompts,
                        SettingSwitch(window.sheetSwitches(), &SheetSwitches::AutoCorrect,
                                      &SheetSwitches::autoCorrectChanged),
                        window.options().AutoHeightRows());
        return document;
    };
    parts.sms = [&](TfrmDurvanMain &window) -> MainWindowSms & {
        made.sms = new MainWindowSms(window, window.invoice(), window.actions(), window.options(), services,
                                     [&window] { return window.sheetControls(); });
        return *made.sms;
    };
    parts.books = [&](TfrmDurvanMain &window, IQuickGoods *quickGoods,
                      std::function<void(const QStringList &)> keepQuickGoodsList) {
        // Ownership goes to the window through the returned pointer; made.books keeps only a raw
        // pointer to it.
        auto books = std::make_unique<TMainWindowBooks>(
            window, window.invoice(), window.actions(), window.sheetSwitches(), window, *window.gridTabs(),
            [&window] { return window.alert(); }, services, quickGoods, std::move(keepQuickGoodsList));
        made.books = books.get();
        return books;
    };
    parts.partyPages = [&](TfrmDurvanMain &window, CustomerStrip &strip, QAction *selectCustomer) -> PartyPages & {
        // Dereferences made.books, so the books part must already have run.
        made.partyPages =
            &makePartyPages(window, strip, selectCustomer, services, prompts, *made.books, made.documentCommands);
        return *made.partyPages;
    };
    parts.sheetLoading = [&](TfrmDurvanMain &window, MainWindowSheetPlaces places) {
        // Needs both the party pages and the books to be made already.
        return makeSheetLoading(window, std::move(places), services, prompts, *made.partyPages, *made.books,
                                [cardPay] { return *cardPay; });
    };
    parts.showSplash = showSplash;
    if (services.CreateCardPayEngine)
    {
        // This part exists only when a card pay engine factory is given; otherwise parts.cardPay
        // stays empty.
        parts.cardPay = [&](TfrmDurvanMain &window) {
            made.cardPay = new MainWindowCardPay(window, *window.pageWidget(IMainWindow::tsDurvan), window.invoice(),
                                                 window.actions(), window.settings(), window.sheetSwitches(), window,
                                                 services.CreateCardPayEngine(), prompts, services.OpenWebPage);
            *cardPay = made.cardPay;
        };
    }
    parts.tools = [&](TfrmDurvanMain &window) -> MainWindowTools & {
        made.tools = new MainWindowTools(
            window, window.invoice(), window.actions(), window.settings(), window, window.options(),
            [&window] { return window.alert(); }, state);
        // The advertisement strip follows the maker's domain the SMS commands settle on.
        made.sms->setOnDomainChanged([tools = made.tools](const QString &domain) {
            tools->QVAds()->setDomain(domain);
        });
        return *made.tools;
    };
    // The [&] parts capture this function's locals, so they may only run while this constructor
    // builds the window. made is copied into the result only afterwards, so it carries every
    // pointer the parts set.
    auto window = std::make_unique<TfrmDurvanMain>(services, invoice, state, prompts, language, parts);
    return {std::move(window), made};
}

std::shared_ptr<void> WireMainWindowOutput(TfrmDurvanMain &window, const MainWindowHelpers &helpers,
                                           IShellPrompts &prompts, Durvan::IPrinterBackend *printers)
{
    OutputWindowParts parts;
    parts.printers = printers;
    // Every field points into the window, so each stays valid only as long as the window does.
    parts.invoice = &window.invoice();
    parts.actions = &window.actions();
    parts.settings = &window.settings();
    parts.printSettings = &window.printSettings();
    parts.options = &window.options();
    parts.files = &window;
    parts.previewPage = window.pageWidget(IMainWindow::tsPreview);
    parts.document = &window.document();
    parts.newNumber = newNumberCommand(helpers.documentCommands);
    parts.numberForPaper = numberForPaperCommand(helpers.documentCommands);
    parts.numberOnPaper = numberOnPaperCommand(helpers.documentCommands);
    parts.status = window.statusLabel2();
    parts.reportValues = &window.reportValues();
    // The sheets are fetched through the window at each call, not taken once here.
    parts.printSheet = [&window]() -> TQVDurvan & { return window.printSheet(); };
    parts.otherSheet = [&window]() -> const TQVDurvan & { return window.otherSheet(); };
    parts.seller = &helpers.sellerProfiles();
    parts.panelsOverGrids = &window.invoicePage()->panelsOverGrids();
    return WireOutputCommands(window, prompts, std::move(parts));
}

// services comes by value, so the copy filled here is moved on without touching the caller's.
std::shared_ptr<void> WireMainWindowExchange(TfrmDurvanMain &window, const MainWindowHelpers &helpers,
                                             IShellPrompts &prompts, ExchangeServices services)
{
    services.newNumber = newNumberCommand(helpers.documentCommands);
    services.numberForPaper = numberForPaperCommand(helpers.documentCommands);
    services.numberOnPaper = numberOnPaperCommand(helpers.documentCommands);
    services.sheetControls = window.sheetControls();
    // The print settings and options are captured by reference and read on each call. A changed
    // NewNumberExport or ShowEmptyCustMsg therefore takes effect without rewiring.
    services.newNumberOnExport = [&print = window.printSettings()] { return print.NewNumberExport; };
    services.showEmptyCustMsg = [&options = window.options()] { return options.ShowEmptyCustMsg(); };
    return WireExchangeCommands(window, window.invoice(), window.actions(), prompts, std::move(services));
}

std::unique_ptr<OptionsWindowHost> MakeOptionsWindowHost(TfrmDurvanMain &window, const MainWindowHelpers &helpers,
                                                         std::function<QStringList()> taxUnits,
                                                         ISellerProfiles *profiles,
                                                         std::function<QString(const QString &)> sheetCaption)
{
    OptionsWindowReach reach;
    // Numbering and refreshing are set only when document commands exist; otherwise reach keeps
    // its defaults for them.
    if (MainWindowDocument *commands = helpers.documentCommands)
    {
        reach.numbering = &commands->numbering();
        reach.refreshShownNumber = [commands] { commands->commands().RefreshShownNumber(); };
    }
    reach.grids = window.gridTabs();
    reach.switches = &window.sheetSwitches();
    // Without a books part there are no customers to reach.
    reach.customers = helpers.books ? helpers.books->customers() : nullptr;
    // Falls back to MakerDomain when the tools were never made or have no advertisement strip.
    reach.makerDomain = [tools = helpers.tools] {
        return tools && tools->QVAds() ? tools->QVAds()->Domain() : Durvan::MakerDomain();
    };
    return std::make_unique<OptionsWindowHost>(window, window.invoice(), window.actions(), window.settings(), window,
                                               std::move(reach), std::move(taxUnits), profiles,
                                               std::move(sheetCaption));
}
