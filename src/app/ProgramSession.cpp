#include "app/ProgramSession.h"

#include <cfenv>
#include <future>

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include "app/MainWindowWiring.h"
#include "app/ProgramEnvironment.h"
#include "app/ShutdownSignals.h"
#include "app/TaxWiring.h"
#include "app/WebServiceWiring.h"
#include "backup/UnitBackup.h"
#include "backup/widgets/UnitfrmBackup.h"
#include "books/BankFile.h"
#include "books/IBooksServices.h"
#include "books/Warehouse.h"
#include "books/widgets/QuickGoodsPanel.h"
#include "books/widgets/WarehouseService.h"
#include "cardpay/CardPayEngineAdapter.h"
#include "documents/SaveFolders.h"
#include "explorer/widgets/qvxFolderView.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "foundation/ProfilePermissions.h"
#include "foundation/QVIniFile.h"
#include "foundation/QVMultiLanguage.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingsKeys.h"
#include "foundation/StartupTrace.h"
#include "foundation/TrackedSaveFile.h"
#include "foundation/widgets/FileDialogFolder.h"
#include "foundation/widgets/FileDialogPaths.h"
#include "foundation/widgets/KeyringWaitDialog.h"
#include "foundation/widgets/ModalStacking.h"
#include "foundation/widgets/ProgramStyle.h"
#include "foundation/widgets/QVUI.h"
#include "foundation/widgets/WindowFit.h"
#include "sheet/Invoice.h"
#include "sheet/NumberReading.h"
#include "sheet/ShellPrompts.h"
#include "sheet/TemplateVariables.h"
#include "shell/MainWindowLogic.h"
#include "shell/ShellDocument.h"
#include "shell/backup/widgets/BackupCommands.h"
#include "shell/books/widgets/MainWindowBooks.h"
#include "shell/commands/widgets/OptionsWindowHost.h"
#include "shell/exchange/widgets/ExchangeCommands.h"
#include "shell/output/widgets/OutputWiring.h"
#include "shell/startup/FileDispatcher.h"
#include "shell/startup/FileTypeHandlers.h"
#include "shell/startup/InstalledSheets.h"
#include "shell/startup/RequiredLibraries.h"
#include "shell/startup/SheetLoading.h"
#include "shell/startup/StartupParams.h"
#include "shell/startup/StartupSequence.h"
#include "shell/startup/widgets/SheetChooserDialog.h"
#include "shell/widgets/InvoicePage.h"
#include "shell/widgets/LatinShortcutFallback.h"
#include "shell/widgets/TShellMessageBoxes.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/widgets/UnitfrmOptions.h"
#include "shell/window_api/TAction.h"
#include "tax/ITaxServices.h"
#include "tax/LevycoreProperties.h"
#include "toolwindows/RequestsWizard.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The program's own fonts live in its resources; a missing one is logged and the system font
// stands in, since a start-up without Vazir still works. A font still registered from an earlier
// preparation of the same process is not added twice.
void registerEmbeddedFonts()
{
    static int registered[2] = {-1, -1};
    int index = 0;
    for (const QString &name : {u"VAZIR"_s, u"VAZIRBOLD"_s})
    {
        int &id = registered[index++];
        if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty())
            continue;
        id = QFontDatabase::addApplicationFont(u":/fonts/"_s + name);
        if (id < 0)
            qCWarning(lcShell) << "could not register the embedded font" << name;
    }
}

// Qt loads every image format plugin it has (and the libraries behind them) when it reads its
// first picture, whatever the format. Reading one small picture on a worker thread while the
// window is built takes that off the way to the first painted window, whose ribbon draws
// pictures; plugins made there are handed to the main thread by Qt itself.
void loadImageFormatPlugins()
{
    (void)QImageReader(u":/qt-project.org/styles/commonstyle/images/file-16.png"_s).read();
}

// The colours the user chose, before anything shows: a file handled from the command line (a
// sheet installed, a backup opened) speaks in boxes of the user's theme, not in the light one
// the window would set only later.
void applyStoredTheme()
{
    QString text;
    bool dark = false;
    if (Durvan::ReadIniValue(Durvan::OptionsIniPath(), Durvan::SettingsSection(), Durvan::DarkModeSettingKey(),
                             u"False"_s, text))
        Durvan::IniTextToBool(text, dark);
    Durvan::SetApplicationTheme(dark ? TQVTheme::mtDark : TQVTheme::mtWhite);
}

// Starts the program again as the run was told to, or as a new process.
class RunStarter final : public IProgramStarter
{
public:
    bool StartAgain(const QStringList &arguments) override
    {
        return start ? start(arguments) : m_process.StartAgain(arguments);
    }

    std::function<bool(const QStringList &)> start;

private:
    TProgramStarter m_process;
};
} // namespace

// Declared in the order they are made: each may lean on those above it, and they go in reverse.
struct ProgramSession::Parts
{
    // A log-out or shut-down of the desktop closes the program as the user would.
    std::unique_ptr<ShutdownSignals> shutdownSignals;
    std::future<QList<Durvan::TLibraryProbe>> libraryProbes;
    std::future<void> imagePlugins;
    TShellMessageBoxes prompts;
    std::unique_ptr<TQVMultiLanguage> language;
    // What shows while the desktop's keyring asks the user something; made before the store
    // that shows it, so it goes after.
    KeyringWaitDialog keyringWait;
    // One store of secrets for the run, made when first needed; it says in the log which one it is.
    std::unique_ptr<SecretStore> secretStore;
    std::unique_ptr<TBackupWindow> backupWindow;
    TSheetPackFileReader reader;
    RunStarter starter;
    std::unique_ptr<TFileTypeHandlers> handlers;
    std::unique_ptr<TaxWiring> tax;
    std::unique_ptr<TfrmOptions> options;
    std::unique_ptr<TWebServiceWiring> webService;
    std::unique_ptr<Durvan::Warehouse> warehouse;
    std::unique_ptr<TWarehouseService> warehouseService;
    std::unique_ptr<TBooksWiring> books;
    std::unique_ptr<TSheetChooser> sheetChooser;
    std::unique_ptr<PromptedDocumentUi> unwatchedDocumentUi;
    std::unique_ptr<SheetEnvironment> sheetEnvironment;
    std::unique_ptr<Invoice> invoice;
    std::unique_ptr<TfrmDurvanMain> window;
    // The window's helpers, as the wiring hands them on; the window owns them.
    MainWindowHelpers helpers;
    std::shared_ptr<void> exchange;
    std::shared_ptr<void> output;
    std::unique_ptr<OptionsWindowHost> optionsHost;

    ISecretStore *secrets()
    {
        if (!secretStore)
        {
            secretStore = std::make_unique<SecretStore>(SecretStore::DefaultFileFolder());
            secretStore->setFallbackNotice([this](const QString &text) { prompts.ShowMessage(text); });
            secretStore->setPromptWait(&keyringWait);
        }
        return secretStore.get();
    }
};

ProgramSession::ProgramSession(ProgramRunOptions options) : m_options(std::move(options))
{
}

namespace
{
// Customers, invoices sent and settings are the user's alone, also in a profile an earlier
// version left open to others.
void keepProfilePrivate()
{
    if (const Durvan::Result<void> kept = Durvan::KeepProfilePrivate(); !kept)
        qCWarning(lcShell) << "the profile could not be made owner-only:" << kept.error().message;
}
} // namespace

ProgramSession::~ProgramSession()
{
    // The run's parts go first, since they may still write; then the folders and files the run
    // made (sheets, per-sheet settings) are closed as well.
    Durvan::setDialogFolderSource({});
    m_parts.reset();
    keepProfilePrivate();
}

void ProgramSession::PrepareApplication(const QString &programFolder)
{
    QApplication::setOrganizationName(u"Quarvelton"_s);
    QApplication::setApplicationName(u"Durvan"_s);
    QApplication::setApplicationVersion(Durvan::GetAppVersion());
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QApplication::setStyle(new ProgramStyle(u"Fusion"_s));
    Durvan::setProgramFolder(programFolder);
    installQtTexts();
    // Before any message can show: a box drawn in a fallback font loses letters of its Persian
    // words where the fallback has no joining forms for them.
    registerEmbeddedFonts();
    QApplication::setFont(QFont(u"Vazir"_s, 10));
    Durvan::StartupMark("fonts registered");
    // Every window and dialog opens within the screen, however large its content asks to be.
    if (qApp)
    {
        Durvan::InstallWindowFitter(*qApp);
        Durvan::InstallFileDialogPaths(*qApp);
        // A modal dialog stands above every other window of the program, those that stay on top too.
        Durvan::InstallModalStacking(*qApp);
        // Ctrl shortcuts answer on a keyboard with only the Persian layout as well.
        Durvan::InstallLatinShortcutFallback(*qApp);
    }
}

void ProgramSession::installQtTexts()
{
    // Qt's own dialogs (the file choosers above all) speak Persian like every window of ours,
    // not English; a run that prepares the application again keeps the one translator it has.
    const QString name = u"durvanQtTexts"_s;
    if (!qApp || qApp->findChild<QTranslator *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *texts = new QTranslator(qApp);
    texts->setObjectName(name);
    if (texts->load(QLocale(QLocale::Persian, QLocale::Iran), u"qtbase"_s, u"_"_s,
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(texts);
    else
        delete texts;
}

std::optional<int> ProgramSession::Start()
{
    Durvan::TStartupState &state = Durvan::AppStartupState();
    state.StartupDone = false;
    state.DebugMode = false;
    m_parts = std::make_unique<Parts>();

    startProfileAndSignals();
    settleProfile(state);
    makeFileHandlers();
    if (!Durvan::ReadCommandLine(m_options.arguments, m_options.programPath, *m_parts->handlers, m_parts->prompts,
                                 state))
        return 0;

    Durvan::FixNumberSeparators();
    TShellServices services = makeServices(state);
    makeWindow(services, state);
    Durvan::StartupMark("main window made");
    if (!Durvan::CheckRequiredLibraries(m_parts->libraryProbes.get(), m_parts->prompts))
        return 1;
    Durvan::StartupMark("libraries checked");
    attachWindow();
    wireWindowCommands();
    makeOptionsWindow();
    showFirstView(state);
    return std::nullopt;
}

std::function<ISecretStore *()> ProgramSession::secrets() const
{
    return [&p = *m_parts]() { return p.secrets(); };
}

std::function<TCSVConfig()> ProgramSession::csvConfig() const
{
    return [&options = *m_parts->options] { return options.GetCSVConfig(); };
}

void ProgramSession::startProfileAndSignals()
{
    Parts &p = *m_parts;
    keepProfilePrivate();
    p.shutdownSignals = std::make_unique<ShutdownSignals>();
    QObject::connect(p.shutdownSignals.get(), &ShutdownSignals::shutdownRequested, p.shutdownSignals.get(),
                     [this] { closeForShutdown(0); });
    Durvan::StartupMark("application made");
    // Loading the TLS backend, OpenSSL behind it, takes as long as building half the window: it
    // is probed on a worker thread meanwhile and its answer awaited before the window shows.
    p.libraryProbes = std::async(std::launch::async, &Durvan::ProbeRequiredLibraries);
    p.imagePlugins = std::async(std::launch::async, &loadImageFormatPlugins);

    p.language = std::make_unique<TQVMultiLanguage>();
    p.language->LoadLanguageList(Durvan::GetLanguageFolder());
    Durvan::StartupMark("languages listed");
}

void ProgramSession::settleProfile(Durvan::TStartupState &state)
{
    Parts &p = *m_parts;
    state.WarehouseOnlyMode = false;
    std::fesetround(FE_TONEAREST);

    p.prompts.setLogOnly(m_options.unwatched);
    state.Unwatched = m_options.unwatched;
    // A restore stopped between its renames is finished (or undone) before anything reads the
    // profile, so the program never runs on half of one and half of the other.
    for (const QString &line : Durvan::FinishInterruptedRestore(Durvan::BackupPaths::current(), p.secrets()))
        p.prompts.ShowMessage(line);
    // Likewise what a warehouse save stopped part way left beside the warehouse's backup, and the
    // temporary of any save stopped between its last two steps.
    (void)Durvan::RemoveUnfinishedBankFileCopies(Durvan::WarehouseFilePath());
    for (const QString &file : Durvan::RemoveUnfinishedSaves())
        qCInfo(lcShell) << "removed what a stopped save left:" << file;
}

void ProgramSession::makeFileHandlers()
{
    Parts &p = *m_parts;
    // Sheet packs and warehouse files are put in place here; a backup pack opens the backup window.
    BackupWizardServices backupServices;
    backupServices.secrets = secrets();
    backupServices.endProgram = [](int code) { Durvan::EndProgramNow(code); };
    p.backupWindow = std::make_unique<TBackupWindow>(backupServices, p.prompts);
    p.starter.start = m_options.startAgain;
    p.handlers = std::make_unique<TFileTypeHandlers>(p.reader, p.starter, p.prompts, p.backupWindow.get());
    applyStoredTheme();
}

TShellServices ProgramSession::makeServices(Durvan::TStartupState &state)
{
    Parts &p = *m_parts;
    // The tax send queue starts with the program and works until its end.
    p.tax = std::make_unique<TaxWiring>(secrets(), m_options.taxTiming);
    TShellServices services;
    services.Tax = &p.tax->services();
    services.Secrets = p.secrets();
    // The options answer the window from its first moment; their window is finished once the
    // main window exists.
    p.options = std::make_unique<TfrmOptions>(p.prompts, p.secrets());
    TfrmOptions &options = *p.options;
    if (const Durvan::Result<void> loaded = options.LoadStored(); !loaded)
        qCWarning(lcShell) << "loading the options failed:" << loaded.error().message;
    services.Options = &options;
    Durvan::StartupMark("tax queue started, options loaded");
    p.webService = std::make_unique<TWebServiceWiring>(p.secrets());
    p.webService->Install(services);
    services.CreateCardPayEngine = [] { return std::unique_ptr<ICardPayEngine>(new TCardPayEngineAdapter); };
    services.CreateFolderView = [](QWidget *parent) { return new TQVXFolderView(nullptr, parent); };
    services.TaxProductionAddress = TaxProductionAddress();
    // The warehouse follows the file the options settle on (an empty path).
    Durvan::SettleBooksPaths();
    p.warehouse = std::make_unique<Durvan::Warehouse>(QString());
    Durvan::Warehouse &warehouse = *p.warehouse;
    p.warehouseService = std::make_unique<TWarehouseService>(warehouse, TBankWindowHost{});
    services.Warehouse = p.warehouseService.get();
    services.CreateQuickGoods = [&warehouse](QWidget *parent) {
        auto *panel = new TQuickGoodsPanel(warehouse, parent);
        // A button's count is read as the invoice reads its count cells.
        panel->setCountValue([](const QString &text) { return Durvan::TypedNumberValue(text); });
        return panel;
    };
    p.books = std::make_unique<TBooksWiring>(p.prompts, csvConfig());
    TBooksWiring &books = *p.books;
    services.CreateCustomerWindow = [&books](QWidget *mainWindow) {
        // Over the main window, a chosen customer fills its invoice and the list's order is kept
        // in its settings.
        TBooksWiring::CustomerWindowReach reach;
        if (auto *window = qobject_cast<TfrmDurvanMain *>(mainWindow))
        {
            reach.invoice = &window->invoice();
            reach.settings = &window->settings();
            reach.files = window;
        }
        return books.MakeCustomerWindow(mainWindow, reach);
    };
    p.sheetChooser = std::make_unique<TSheetChooser>(p.reader, p.prompts, state.WarehouseOnlyMode);
    services.SheetChooser = p.sheetChooser.get();
    // Unwatched runs answer the document's questions through the log as well.
    p.unwatchedDocumentUi = std::make_unique<PromptedDocumentUi>(p.prompts);
    if (m_options.unwatched)
        services.DocumentUi = p.unwatchedDocumentUi.get();
    if (m_options.documentUi)
        services.DocumentUi = m_options.documentUi;
    if (m_options.adjustServices)
        m_options.adjustServices(services);
    return services;
}

void ProgramSession::makeWindow(const TShellServices &services, Durvan::TStartupState &state)
{
    Parts &p = *m_parts;
    // Sheets are read in one environment, the one durvan-tool reads them in.
    p.sheetEnvironment = std::make_unique<SheetEnvironment>(
        Durvan::ProgramSheetEnvironment([&p](const QString &message) { p.prompts.ShowMessage(message); }));
    p.invoice = std::make_unique<Invoice>(*p.sheetEnvironment);
    Invoice &invoice = *p.invoice;
    // Column lists ("#<Vahed>", "<Months>") resolve their template variables over the invoice.
    p.sheetEnvironment->listDefinitions = [&invoice](const QString &definition) {
        return invoice.Templates().ResolveListDefinition(definition);
    };
    MadeMainWindow made =
        MakeMainWindow(services, invoice, state, p.prompts, p.language.get(), m_options.startOnlineParts);
    p.window = std::move(made.window);
    p.helpers = made.helpers;
    TfrmDurvanMain &window = *p.window;
    Durvan::setDialogFolderSource([&window] {
        return Durvan::DialogStartFolder(window.document().FileName(), window.options().DefaultSaveFolder());
    });
}

void ProgramSession::attachWindow()
{
    Parts &p = *m_parts;
    TfrmDurvanMain &window = *p.window;
    p.tax->AttachWindow(window, p.helpers.documentCommands, p.prompts, &p.helpers.sellerProfiles(),
                        p.warehouseService.get());
    // Closing the main window ends the program, whatever other windows (the send queue's above
    // all, which only hides when closed) are open; the queue is asked first whether it may end.
    window.SetCloseGuard([&tax = *p.tax, &prompts = p.prompts] { return tax.MayEndRun(prompts); });
    QObject::connect(
        &window, &TfrmDurvanMain::closeAccepted, &window,
        [&tax = *p.tax, endRun = m_options.endRun] {
            tax.EndRun();
            if (endRun)
                endRun();
            else
                // Not quit(): that asks every window to close first, and the queue's window
                // only hides.
                QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
    p.sheetChooser->setDefaultSheetSetter([&window](const QString &sheetId) { window.KeepDefaultSheet(sheetId); });
}

void ProgramSession::wireWindowCommands()
{
    Parts &p = *m_parts;
    TfrmDurvanMain &window = *p.window;
    ExchangeServices exchangeServices;
    exchangeServices.csvConfig = csvConfig();
    p.exchange = WireMainWindowExchange(window, p.helpers, p.prompts, exchangeServices);
    TaxWiring &tax = *p.tax;
    BackupCommandServices backupCommand;
    backupCommand.secrets = secrets();
    backupCommand.closeDatabases = [books = p.helpers.books, &tax] {
        if (ICustomerWindow *customers = books->customers())
            customers->CloseConnection();
        tax.ReleaseDatabase();
    };
    WireBackupCommands(window, window.actions(), window.document(), p.prompts, backupCommand);
    p.output = WireMainWindowOutput(window, p.helpers, p.prompts, m_options.printers);
    p.books->ShareWithWarehouseWindows(*p.warehouseService, window.actions(), window.sheetSwitches(), window.options());
}

void ProgramSession::makeOptionsWindow()
{
    Parts &p = *m_parts;
    TfrmDurvanMain &window = *p.window;
    TfrmOptions &options = *p.options;
    p.optionsHost = MakeOptionsWindowHost(
        window, p.helpers, [&tax = *p.tax] { return tax.services().InvoiceUnitNames(); }, &p.helpers.sellerProfiles(),
        [&p](const QString &sheetId) { return Durvan::InstalledSheetName(p.reader, sheetId); });
    options.FormCreate(*p.optionsHost);
    Durvan::StartupMark("options window made");
    // The options are shown modally and the invoice calculated again after, whatever was changed.
    QObject::connect(window.actions().actShowOptionsForm, &QAction::triggered, &options, [&options, &window] {
        options.Execute();
        window.CalcAll();
    });
    // The button beside the invoice number opens them on the numbering.
    QObject::connect(window.invoicePage()->numberSettingsButton(), &QToolButton::clicked, &options,
                     [&options, &window] {
                         options.ExecuteOnNumbering();
                         window.CalcAll();
                     });
}

void ProgramSession::showFirstView(Durvan::TStartupState &state)
{
    Parts &p = *m_parts;
    TfrmDurvanMain &window = *p.window;
    // The sheets that come with the program are installed on the first run; the first of them
    // becomes the default sheet while the user has chosen none.
    const QStringList bundled = Durvan::InstallBundledSheets(Durvan::BundledSheetsFolder(), p.reader, *p.handlers);
    if (!bundled.isEmpty() && !Durvan::NamesASheet(window.DefaultSheetId()))
        window.SetDefaultFGID(bundled.first());
    state.StartupDone = true;
    if (!state.WarehouseOnlyMode)
        window.show();
    Durvan::StartupMark("main window shown");

    Durvan::ProceApplicationParams(window, p.prompts, state);
    Durvan::StartupMark("first view prepared");
}

void ProgramSession::closeForShutdown(int tries)
{
    // Boxes and dialogs still open are closed unanswered first, as with Cancel, and the close
    // comes once their loops have ended, so the window never closes under a dialog's feet.
    constexpr int MAX_TRIES = 20;
    // A wait for the keyring that these closes end is the program's end, not the user's stop.
    if (tries == 0 && m_parts && m_parts->secretStore)
        m_parts->secretStore->setProgramEnding();
    if (QWidget *modal = QApplication::activeModalWidget(); modal && tries < MAX_TRIES)
    {
        modal->close();
        QTimer::singleShot(0, qApp, [this, tries] { closeForShutdown(tries + 1); });
        return;
    }
    TfrmDurvanMain *main = window();
    // Still starting, or the warehouse window alone: nothing of the main window to keep.
    if (!main || state().WarehouseOnlyMode || !state().StartupDone)
    {
        QCoreApplication::exit(0);
        return;
    }
    main->CloseForShutdown();
}

bool ProgramSession::ShutdownRequested() const
{
    return m_parts && m_parts->shutdownSignals && m_parts->shutdownSignals->received();
}

int ProgramSession::RunWarehouseOnly(bool closeAtOnce)
{
    TfrmDurvanMain &window = *m_parts->window;
    return Durvan::RunWarehouseOnly(window, window.invoice(), window, *m_parts->warehouseService, closeAtOnce);
}

TfrmDurvanMain *ProgramSession::window() const
{
    return m_parts ? m_parts->window.get() : nullptr;
}

Invoice *ProgramSession::invoice() const
{
    return m_parts ? m_parts->invoice.get() : nullptr;
}

const MainWindowHelpers *ProgramSession::windowHelpers() const
{
    return m_parts && m_parts->window ? &m_parts->helpers : nullptr;
}

TaxWiring *ProgramSession::tax() const
{
    return m_parts ? m_parts->tax.get() : nullptr;
}

TWarehouseService *ProgramSession::warehouse() const
{
    return m_parts ? m_parts->warehouseService.get() : nullptr;
}

IShellPrompts &ProgramSession::prompts() const
{
    return m_parts->prompts;
}

Durvan::TStartupState &ProgramSession::state() const
{
    return Durvan::AppStartupState();
}
