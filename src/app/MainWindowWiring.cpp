#include "app/MainWindowWiring.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "cardpay/ICardPayEngine.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVDialogRules.h"
#include "foundation/StartupTrace.h"
#include "foundation/widgets/FileDialogFolder.h"
#include "sheet/Invoice.h"
#include "sheet/ShellPrompts.h"
#include "shell/ServiceAddresses.h"
#include "shell/ShellDocument.h"
#include "shell/ShellServices.h"
#include "shell/ads/widgets/UnitAds.h"
#include "shell/widgets/ExplorerPage.h"
#include "shell/widgets/GridEditing.h"
#include "shell/widgets/MainWindowBooks.h"
#include "shell/widgets/MainWindowCardPay.h"
#include "shell/widgets/MainWindowDocument.h"
#include "shell/widgets/MainWindowSms.h"
#include "shell/widgets/MainWindowTools.h"
#include "shell/widgets/OptionsWindowHost.h"
#include "shell/widgets/OutputWiring.h"
#include "shell/widgets/PartyPages.h"
#include "shell/widgets/SheetLoadingCommand.h"
#include "shell/widgets/TAction.h"
#include "shell/widgets/TQVSplash.h"
#include "shell/widgets/UnitDurvanMain.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The splash closes itself after this long if the window has not been shown by then.
constexpr int SPLASH_LONGEST_MS = 3000;

// The customer and seller pages tied to the invoice, the customer book, the files tab, the
// numbering and the settings.
PartyPages &makePartyPages(TfrmDurvanMain &window, const TShellServices &services, IShellPrompts &prompts,
                           TMainWindowBooks &books, MainWindowDocument *commands)
{
    PartyPagesHost host;
    host.invoice = &window.invoice();
    host.prompts = &prompts;
    host.secrets = services.Secrets;
    host.settings = &window.settings();
    host.taxProductionAddress = services.TaxProductionAddress;
    host.customers = [&books] { return books.customers(); };
    host.checkCustomerFolder = [&window] {
        if (TExplorerPage *files = window.explorerPage())
            files->CheckRootFlder();
    };
    host.customerPageShown = [&window] { return window.CustomerTabShown(); };
    host.showCustomerPage = [&window] { window.ShowPage(IMainWindow::tsCustumer); };
    host.saveSettings = [&window] { return window.SaveMainSettings(); };
    host.sheetSettingsPath = [&window] { return window.SheetSettingsPath(); };
    host.showNextNumber = [&window, &prompts, commands](int profileIndex) {
        if (!commands || !commands->document().CanAutoChangeNumber())
            return;
        // Only shown: the counter moves when the number is taken.
        const Durvan::Result<QString> number = commands->numbering().GetNumbering(false, profileIndex);
        if (number)
            window.invoice().SetHeaderValue(u"Number"_s, number.value());
        else
            prompts.ShowMessage(number.error().message);
    };
    host.openWebPage = services.OpenWebPage;
    if (!host.openWebPage)
        host.openWebPage = [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); };
    host.chooseFile = services.ChooseOpenFile;
    if (!host.chooseFile)
    {
        host.chooseFile = [&window](const QString &title, const QString &filter) {
            return QFileDialog::getOpenFileName(&window.widget(), title, Durvan::DialogFolder(),
                                                Durvan::QtFileFilter(filter));
        };
    }
    const TfrmDurvanMain::PartyPlaces places = window.partyPlaces();
    auto *pages = new PartyPages(std::move(host), places.strip, places.selectCustomer,
                                 window.actions().actHideTopCustInfo, &window.widget());
    QObject::connect(&window.events(), &MainWindowEvents::themeApplied, pages, &PartyPages::applyTheme);
    return *pages;
}

std::unique_ptr<SheetLoadingCommand> makeSheetLoading(TfrmDurvanMain &window, const TShellServices &services,
                                                      IShellPrompts &prompts, PartyPages &parties,
                                                      TMainWindowBooks &books)
{
    TfrmDurvanMain::SheetPlaces places = window.sheetPlaces();
    SheetLoadingCommand::Parts parts{window.invoice(),
                                     window.actions(),
                                     window.settings(),
                                     window.printSettings(),
                                     places.sheetSettings,
                                     window.options(),
                                     places.page,
                                     parties,
                                     books,
                                     places.fontBox};
    parts.warehouse = services.Warehouse;
    parts.quickGoods = window.quickGoods();
    parts.chooser = services.SheetChooser;
    parts.cardPay = [&window] { return window.cardPay(); };
    parts.openWebPage = services.OpenWebPage;
    return std::make_unique<SheetLoadingCommand>(window, window.document(), prompts, std::move(parts),
                                                 std::move(places.steps));
}
// The document's next number, for an output or export that takes one.
std::function<void()> newNumberCommand(TfrmDurvanMain &window)
{
    return [&window] {
        if (MainWindowDocument *document = window.documentCommands())
            document->commands().NewNumber(true);
    };
}
// The number an output carried is the invoice's from now on.
std::function<void()> numberOnPaperCommand(TfrmDurvanMain &window)
{
    return [&window] {
        if (MainWindowDocument *document = window.documentCommands())
            document->commands().NumberOnPaper();
    };
}
} // namespace

std::unique_ptr<TfrmDurvanMain> MakeMainWindow(const TShellServices &services, Invoice &invoice,
                                               Durvan::TStartupState &state, IShellPrompts &prompts,
                                               TQVMultiLanguage *language, bool showSplash)
{
    auto made = std::make_unique<TfrmDurvanMain>(services, invoice, state, prompts, language);
    TfrmDurvanMain &window = *made;

    // A test may give the window a document of its own; the program's has the document commands.
    std::unique_ptr<IShellDocument> document = services.CreateDocument ? services.CreateDocument() : nullptr;
    MainWindowDocument *commands = nullptr;
    if (!document)
    {
        MainWindowDocument::SheetLoads sheets;
        sheets.fromFile = [&window](const QString &fileName) { return window.LoadDurvanInterface(fileName); };
        sheets.byId = [&window](const QString &sheetId) { return window.LoadInterfaceWithFGID(sheetId); };
        auto own = std::make_unique<MainWindowDocument>(window, window.invoice(), window.actions(), window.options(),
                                                        *window.invoicePage(), window.DocumentScreenHooks(),
                                                        std::move(sheets), prompts, services.DocumentUi);
        commands = own.get();
        document = std::move(own);
    }
    window.SetDocument(std::move(document), commands);
    new GridEditing(window, window.invoice(), window.actions(), *window.invoicePage(), window.document(), prompts);
    Durvan::StartupMark("  document and grid editing made");

    auto *sms = new MainWindowSms(window, window.invoice(), window.actions(), window.options(), services,
                                  [&window] { return window.sheetControls(); });
    window.MakeStores();
    Durvan::StartupMark("  quick goods made");
    auto books = std::make_unique<TMainWindowBooks>(
        window, window.invoice(), window.actions(), window, *window.gridTabs(), [&window] { return window.alert(); },
        services, window.quickGoods(), [&window](const QStringList &lines) { window.KeepQuickGoodsList(lines); });
    TMainWindowBooks &booksRef = *books;
    window.SetEditing(*sms, std::move(books));
    Durvan::StartupMark("  books made");
    window.LoadSettings();
    Durvan::StartupMark("  main settings loaded");
    sms->LoadSettings();
    sms->WireCommands();

    // The seller profiles read their names from the settings, loaded above.
    window.BindInvoice();
    PartyPages &parties = makePartyPages(window, services, prompts, booksRef, commands);
    window.SetPartyPages(parties);
    Durvan::StartupMark("  invoice and party pages bound");
    window.SetSheetLoading(makeSheetLoading(window, services, prompts, parties, booksRef));
    Durvan::StartupMark("  sheet loading made");

    // The splash stands from here until the window is first shown. Showing a splash runs the
    // events waiting, the window's among them: the ribbon's tab row takes its height then (shown
    // before the window is built, the row would come out two pixels taller).
    QPointer<QWidget> splash;
    if (showSplash)
    {
        splash = new TQVSplash(u"Version : "_s + Durvan::GetAppVersion());
        splash->show();
        QTimer::singleShot(SPLASH_LONGEST_MS, splash, &QWidget::close);
        Durvan::StartupMark("  splash shown");
    }
    window.Start(splash);

    // Placed on the editing page in the start's theme.
    if (services.CreateCardPayEngine)
        window.SetCardPay(new MainWindowCardPay(window, *window.pageWidget(IMainWindow::tsDurvan), window.invoice(),
                                                window.actions(), window.settings(), window,
                                                services.CreateCardPayEngine(), prompts, services.OpenWebPage));
    Durvan::StartupMark("  card pay and connections");
    auto *tools = new MainWindowTools(
        window, window.invoice(), window.actions(), window.settings(), window, window.options(),
        [&window] { return window.alert(); }, state);
    window.SetTools(*tools);
    Durvan::StartupMark("  tools and ads strip made");
    sms->setOnDomainChanged([tools](const QString &domain) { tools->QVAds()->setDomain(domain); });
    return made;
}

std::shared_ptr<void> WireMainWindowOutput(TfrmDurvanMain &window, IShellPrompts &prompts)
{
    OutputWindowParts parts;
    parts.invoice = &window.invoice();
    parts.actions = &window.actions();
    parts.settings = &window.settings();
    parts.printSettings = &window.printSettings();
    parts.options = &window.options();
    parts.files = &window;
    parts.previewPage = window.pageWidget(IMainWindow::tsPreview);
    parts.document = &window.document();
    parts.newNumber = newNumberCommand(window);
    parts.numberOnPaper = numberOnPaperCommand(window);
    parts.status = window.statusLabel2();
    parts.reportValues = &window.reportValues();
    parts.printSheet = [&window]() -> TQVDurvan & { return window.printSheet(); };
    parts.otherSheet = [&window]() -> const TQVDurvan & { return window.otherSheet(); };
    parts.seller = &window.sellerProfiles();
    return WireOutputCommands(window, prompts, std::move(parts));
}

std::shared_ptr<void> WireMainWindowExchange(TfrmDurvanMain &window, IShellPrompts &prompts, ExchangeServices services)
{
    services.newNumber = newNumberCommand(window);
    services.numberOnPaper = numberOnPaperCommand(window);
    services.sheetControls = window.sheetControls();
    return WireExchangeCommands(window, window.invoice(), window.actions(), prompts, std::move(services));
}

std::unique_ptr<OptionsWindowHost> MakeOptionsWindowHost(TfrmDurvanMain &window, std::function<QStringList()> taxUnits,
                                                         ISellerProfiles *profiles,
                                                         std::function<QString(const QString &)> sheetCaption)
{
    OptionsWindowReach reach;
    if (MainWindowDocument *commands = window.documentCommands())
        reach.numbering = &commands->numbering();
    reach.grids = window.gridTabs();
    reach.customers = window.books() ? window.books()->customers() : nullptr;
    reach.makerDomain = [&window] {
        const MainWindowTools *tools = window.tools();
        return tools && tools->QVAds() ? tools->QVAds()->Domain() : Durvan::MakerDomain();
    };
    return std::make_unique<OptionsWindowHost>(window, window.invoice(), window.actions(), window.settings(), window,
                                               std::move(reach), std::move(taxUnits), profiles,
                                               std::move(sheetCaption));
}
