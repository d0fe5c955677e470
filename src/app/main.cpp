#include <cfenv>
#include <future>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <QScopeGuard>
#include <QStringList>
#include <QTimer>

#include "books/IBooksServices.h"
#include "books/Warehouse.h"
#include "books/widgets/QuickGoodsPanel.h"
#include "books/widgets/WarehouseService.h"
#include "app/ProgramEnvironment.h"
#include "app/TaxWiring.h"
#include "explorer/widgets/qvxFolderView.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "foundation/ProfilePermissions.h"
#include "foundation/QVMultiLanguage.h"
#include "foundation/SecretStore.h"
#include "foundation/StartupTrace.h"
#include "foundation/widgets/ProgramStyle.h"
#include "sheet/Invoice.h"
#include "sheet/TemplateVariables.h"
#include "shell/CardPayEngineAdapter.h"
#include "shell/FileDispatcher.h"
#include "shell/FileTypeHandlers.h"
#include "shell/MainWindowLogic.h"
#include "shell/RequiredLibraries.h"
#include "shell/SheetLoading.h"
#include "shell/StartupParams.h"
#include "shell/ShellPrompts.h"
#include "shell/StartupSequence.h"
#include "shell/UnitBackup.h"
#include "shell/widgets/ExchangeCommands.h"
#include "shell/widgets/OutputWiring.h"
#include "shell/widgets/MainWindowBooks.h"
#include "shell/widgets/SheetChooserDialog.h"
#include "shell/widgets/TAction.h"
#include "shell/widgets/TShellMessageBoxes.h"
#include "shell/widgets/OptionsWindowHost.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/widgets/UnitfrmOptions.h"
#include "shell/widgets/UnitfrmBackup.h"
#include "tax/ITaxServices.h"
#include "tax/LevycoreProperties.h"
#include "app/WebServiceWiring.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The smoke test starts the real program with this and expects a clean exit; it is no file.
const QString QUIT_AFTER_START = u"--quit-after-start"_s;
// The start-up bench starts the program with this: it ends once the first invoice is painted.
const QString QUIT_AFTER_PAINT = u"--quit-after-paint"_s;
constexpr int QUIT_WITHOUT_INVOICE_MS = 10000;

// Ends the run once the invoice's grid has been painted: the quit is queued behind the paint,
// so the whole window has reached the screen when it runs. Other widgets paint earlier and do
// not count.
class FirstPaintQuit final : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen && watched->parent() &&
            watched->parent()->objectName() == u"grideView"_s)
        {
            m_seen = true;
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    Durvan::StartupMark("invoice painted");
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

// The program's own fonts live in its resources; a missing one is logged and the system font
// stands in, since a start-up without Vazir still works.
void registerEmbeddedFonts()
{
    for (const QString &name : {u"VAZIR"_s, u"VAZIRBOLD"_s})
    {
        if (QFontDatabase::addApplicationFont(u":/fonts/"_s + name) < 0)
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
} // namespace

int main(int argc, char *argv[])
{
    Durvan::StartupMark("main entered");
    Durvan::TStartupState &state = Durvan::AppStartupState();
    state.StartupDone = false;

    QApplication app(argc, argv);
    QApplication::setOrganizationName(u"Quarvelton"_s);
    QApplication::setApplicationName(u"Durvan"_s);
    QApplication::setApplicationVersion(Durvan::GetAppVersion());
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QApplication::setStyle(new ProgramStyle(u"Fusion"_s));
    Durvan::setProgramFolder(QApplication::applicationDirPath());
    state.DebugMode = false;
    // Customers, invoices sent and settings are the user's alone, also in a profile an earlier
    // version left open to others.
    const auto keepProfilePrivate = [] {
        if (const Durvan::Result<void> kept = Durvan::KeepProfilePrivate(); !kept)
            qCWarning(lcShell) << "the profile could not be made owner-only:" << kept.error().message;
    };
    keepProfilePrivate();
    // Folders and files the run makes (sheets, per-sheet settings) are closed again at its end,
    // however it ends.
    const auto closeProfileAtEnd = qScopeGuard(keepProfilePrivate);

    Durvan::StartupMark("application made");
    // Loading the TLS backend, OpenSSL behind it, takes as long as building half the window: it
    // is probed on a worker thread meanwhile and its answer awaited before the window shows.
    std::future<QList<Durvan::TLibraryProbe>> libraryProbes =
        std::async(std::launch::async, &Durvan::ProbeRequiredLibraries);
    std::future<void> imagePlugins = std::async(std::launch::async, &loadImageFormatPlugins);
    TShellMessageBoxes prompts;

    auto *language = new TQVMultiLanguage(&app);
    language->LoadLanguageList(Durvan::GetLanguageFolder());
    Durvan::StartupMark("languages listed");

    state.WarehouseOnlyMode = false;
    std::fesetround(FE_TONEAREST);

    QStringList arguments = QApplication::arguments().mid(1);
    const bool quitAfterStart = arguments.removeAll(QUIT_AFTER_START) > 0;
    const bool quitAfterPaint = arguments.removeAll(QUIT_AFTER_PAINT) > 0;
    prompts.setLogOnly(quitAfterStart || quitAfterPaint);
    const QString programPath = QFileInfo(QApplication::applicationFilePath()).absoluteFilePath();
    // Sheet packs and warehouse files are put in place here; a backup pack opens the backup window.
    // One store of secrets for the run, made when first needed; it says in the log which one it is.
    std::unique_ptr<SecretStore> secretStore;
    const auto secrets = [&secretStore]() -> ISecretStore * {
        if (!secretStore)
            secretStore = std::make_unique<SecretStore>(SecretStore::DefaultFileFolder());
        return secretStore.get();
    };
    BackupWizardServices backupServices;
    backupServices.secrets = secrets;
    backupServices.endProgram = [](int code) { Durvan::EndProgramNow(code); };
    TBackupWindow backupWindow(backupServices, prompts);
    TSheetPackFileReader reader;
    TProgramStarter starter;
    TFileTypeHandlers handlers(reader, starter, prompts, &backupWindow);
    if (!Durvan::ReadCommandLine(arguments, programPath, handlers, prompts, state))
        return 0;

    Durvan::FixNumberSeparators();
    registerEmbeddedFonts();
    QApplication::setFont(QFont(u"Vazir"_s, 10));
    Durvan::StartupMark("fonts registered");

    // The tax send queue starts with the program and works until its end.
    TaxWiring tax(secrets);
    TShellServices services;
    services.Tax = &tax.services();
    services.Secrets = secrets();
    // The options answer the window from its first moment; their window is finished once the
    // main window exists.
    TfrmOptions options(prompts, secrets());
    if (const Durvan::Result<void> loaded = options.LoadStored(); !loaded)
        qCWarning(lcShell) << "loading the options failed:" << loaded.error().message;
    services.Options = &options;
    Durvan::StartupMark("tax queue started, options loaded");
    const auto csvConfig = [&options] { return options.GetCSVConfig(); };
    TWebServiceWiring webService(secrets());
    webService.Install(services);
    services.CreateCardPayEngine = [] { return std::unique_ptr<ICardPayEngine>(new TCardPayEngineAdapter); };
    services.CreateFolderView = [](QWidget *parent) { return new TQVXFolderView(nullptr, parent); };
    services.TaxProductionAddress = TaxProductionAddress();
    // The warehouse follows the file the options settle on (an empty path).
    Durvan::SettleBooksPaths();
    Durvan::Warehouse warehouse{QString()};
    TWarehouseService warehouseService(warehouse, {});
    services.Warehouse = &warehouseService;
    services.CreateQuickGoods = [&warehouse](QWidget *parent) { return new TQuickGoodsPanel(warehouse, parent); };
    TBooksWiring books(prompts, csvConfig);
    services.CreateCustomerWindow = [&books](QWidget *mainWindow) { return books.MakeCustomerWindow(mainWindow); };
    TSheetChooser sheetChooser(reader, prompts, state.WarehouseOnlyMode);
    services.SheetChooser = &sheetChooser;
    // Unwatched runs answer the document's questions through the log as well.
    PromptedDocumentUi unwatchedDocumentUi(prompts);
    if (quitAfterStart || quitAfterPaint)
        services.DocumentUi = &unwatchedDocumentUi;
    // Sheets are read in one environment, the one durvan-tool reads them in.
    SheetEnvironment sheetEnvironment =
        Durvan::ProgramSheetEnvironment([&prompts](const QString &message) { prompts.ShowMessage(message); });
    Invoice invoice(sheetEnvironment);
    // Column lists ("#<Vahed>", "<Months>") resolve their template variables over the invoice.
    sheetEnvironment.listDefinitions = [&invoice](const QString &definition) {
        return invoice.Templates().ResolveListDefinition(definition);
    };
    TfrmDurvanMain window(std::move(services), invoice, state, prompts, language, !quitAfterStart);
    Durvan::StartupMark("main window made");
    if (!Durvan::CheckRequiredLibraries(libraryProbes.get(), prompts))
        return 1;
    Durvan::StartupMark("libraries checked");
    tax.AttachWindow(window, prompts);
    sheetChooser.setDefaultSheetSetter([&window](const QString &sheetId) { window.SetDefaultFGID(sheetId); });
    ExchangeServices exchangeServices;
    exchangeServices.secrets = secrets;
    exchangeServices.csvConfig = csvConfig;
    exchangeServices.closeDatabases = [&window, &tax] {
        if (ICustomerWindow *customers = window.books()->customers())
            customers->CloseConnection();
        tax.ReleaseDatabase();
    };
    const std::shared_ptr<void> exchange = WireExchangeCommands(window, prompts, exchangeServices);
    const std::shared_ptr<void> output = WireOutputCommands(window, prompts);
    books.ShareWithWarehouseWindows(warehouseService, window);
    OptionsWindowHost optionsHost(window, [&tax] { return tax.services().InvoiceUnitNames(); }, &window.sellerProfiles());
    options.FormCreate(optionsHost);
    Durvan::StartupMark("options window made");
    QObject::connect(window.action(u"actShowOptionsForm"_s), &QAction::triggered, &options,
                     [&options, &window] {
                         options.Execute();
                         window.CalcAll();
                     });
    // The sheets that come with the program are installed on the first run; the first of them
    // becomes the default sheet while the user has chosen none.
    const QStringList bundled = Durvan::InstallBundledSheets(Durvan::BundledSheetsFolder(), reader, handlers);
    if (!bundled.isEmpty() && window.DefaultSheetId().trimmed().size() <= 4)
        window.SetDefaultFGID(bundled.first());
    state.StartupDone = true;
    if (!state.WarehouseOnlyMode)
        window.show();
    Durvan::StartupMark("main window shown");

    Durvan::ProceApplicationParams(window, prompts, state);
    Durvan::StartupMark("first view prepared");

    // The warehouse-only mode shows the warehouse window alone; closing it ends the program.
    if (state.WarehouseOnlyMode)
        return Durvan::RunWarehouseOnly(window, warehouseService, quitAfterStart);
    if (quitAfterStart)
        return 0;
    FirstPaintQuit firstPaint;
    if (quitAfterPaint)
    {
        qApp->installEventFilter(&firstPaint);
        // A start that shows no invoice (the start page, say) ends too; the bench then finds no
        // painted invoice in the log and says so.
        QTimer::singleShot(QUIT_WITHOUT_INVOICE_MS, qApp, &QCoreApplication::quit);
    }
    return QApplication::exec();
}
