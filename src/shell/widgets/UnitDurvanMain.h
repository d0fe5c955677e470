#pragma once

// The window is seen by its own files, src/app and the tests that build it, whose libraries link
// durvan_shell; a helper reaches it through IMainWindow (shell/window_api/IMainWindow.h).
#ifndef DURVAN_SEES_MAIN_WINDOW
#error "The main window's header is for the window's own files, src/app and the window's tests; use IMainWindow"
#endif

#include <functional>
#include <memory>

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include "foundation/PropertyStore.h"
#include "foundation/QVMultiLanguage.h"
#include "foundation/widgets/LazyStyleIcons.h"
#include "foundation/widgets/QVUI.h"
#include "sheet/InvoiceDocumentScreen.h"
#include "sheet/QVDurvan.h"
#include "shell/ISettingsFiles.h"
#include "shell/OptionsValues.h"
#include "shell/ShellServices.h"
#include "shell/commands/widgets/SheetLoadingCommand.h"
#include "shell/startup/StartupSequence.h"
#include "shell/widgets/MainWindowParts.h"
#include "shell/window_api/IMainWindow.h"
#include "shell/window_api/MainWindowActions.h"

class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QTimer;
class IShellPrompts;
class PromptedCalculationMessages;
class Invoice;
class InvoicePage;
class MainWindowTools;
class OptionsSheetControls;
class MainWindowDocument;
class GridEditing;
class TAction;
class TDirectoryTree;
class TExplorerPage;
class LazyPage;
class TFontNameBox;
class LazyAlert;
class TQVAlert;
class TQVRibbon;
class TShellLabel;
class TQVDurvan;
class TQVGrideTab;
class TQVECList;
class TSolarMonthCalendar;
class TMainWindowBooks;
class MainSettings;
class SheetPrintSettings;
class SheetSwitches;
class DeclaredControls;
class ReportWindowValues;
class NamedControls;
class ICustomerWindow;
class PartyPages;
class CustomerPage;
class SellerPage;
class CustomerStrip;
class ISellerProfiles;
class MainWindowSms;
class InvoiceHeaderBinder;

namespace Durvan
{
struct TStartupState;
}

// The program's main window: the ribbon over the page stack (editing, customer, files, seller,
// preview), the status clock, the settings it keeps and the close sequence. It shows the
// Invoice it is given (which outlives it); the lower subsystems reach it only through the
// services handed in.
class TfrmDurvanMain final : public QMainWindow,
                             public IMainWindow,
                             public ISettingsFiles,
                             public IQVMultiLanguage,
                             public IQVTheme,
                             public IStartupTarget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmDurvanMain)

public:
    // The window builds itself, calling the makers of parts at their steps in its own order: its
    // widgets, the document, the settings stores and the helpers that read them, the invoice's
    // binding, the party pages, the sheet loading, the first document, the card pay and the
    // tools. language may be null (tests).
    TfrmDurvanMain(TShellServices services, Invoice &invoice, Durvan::TStartupState &state, IShellPrompts &prompts,
                   TQVMultiLanguage *language, const MainWindowParts &parts, QWidget *parent = nullptr);
    ~TfrmDurvanMain() override;

    // What the helpers see of the window, and what the wiring gives them.
    QWidget &widget() override { return *this; }
    MainWindowEvents &events() override { return *m_events; }
    Invoice &invoice() const { return m_invoice; }
    IShellPrompts &prompts() const { return m_prompts; }
    const MainWindowActions &actions() const { return m_actions; }
    MainSettings &settings() const { return *m_settings; }
    SheetPrintSettings &printSettings() const { return *m_printSettings; }
    SheetSwitches &sheetSwitches() const { return *m_sheetSwitches; }
    IOptionsValues &options() const { return *m_options; }
    IShellDocument &document() const { return *m_document; }
    Durvan::Result<void> SaveMainSettings() override;
    Durvan::Result<void> LoadMainSettings() override;
    Durvan::Result<void> SaveSheetSettings() override;
    QString SheetSettingsPath() const override;
    bool IsSheetLoaded() const override { return m_sheetLoaded; }
    TQVDurvan &currentSheet() const;
    TQVDurvan &otherSheet() const;
    TQVDurvan &printSheet() const;
    // Puts the sheet pack at that path into the window (unloading the one there first); false,
    // after telling the user why, when it cannot be shown.
    bool LoadDurvanInterface(const QString &fileName);
    bool LoadInterfaceWithFGID(const QString &sheetId) override;
    // The program's own choice of the default sheet (the first sheet it installs): a failed
    // write is logged.
    void SetDefaultFGID(const QString &sheetId) override;
    // The user's choice of the default sheet: a failed write is told.
    void KeepDefaultSheet(const QString &sheetId);
    // Recalculates the whole invoice shown.
    void CalcAll();
    // What the window adds when a document is read into its invoice: the sheet loaded by its id
    // as the window loads sheets, taken out the same way, and the commands brought up to date.
    InvoiceDocumentScreen::Hooks DocumentScreenHooks();
    // The window's controls sheets may reach by name (the seller's fields among them).
    NamedControls *sheetControls() const;
    // The window's answers to template variables and report values, for every report it runs.
    const ReportWindowValues &reportValues() const { return *m_reportValues; }
    void ApplySettings() override;
    void UpdateEnables() override;
    void UpdateApplicationTitle() override;
    void SetDocumentChanged(bool changed) override;
    QStringList recentFiles() const override;
    // Adds a path to the recent files (an empty path only rebuilds the menu).
    void AddtoRecent(const QString &path) override;
    // The preview's ribbon tab exists only while a preview is shown.
    bool IsPreviewShowing() const override;
    void ExitPreview() override;
    // A page of the stack, for the wiring that places a helper's control on it.
    QWidget *pageWidget(Page page) const;
    void ShowPage(Page page);
    int HeightBelowPages() const override;
    int RibbonHeight() const override;
    void AddRibbonGroupsLater(std::function<void(const RibbonGroupMaker &addGroup)> fill) override;
    void PlaceBelowPages(QWidget *strip) override;
    // The customer page can leave the tab strip; its page stays in the stack.
    bool CustomerTabShown() const { return m_customerTabShown; }

    bool ApplyMultiLanguage() override;
    // Always false: callers ignore it.
    bool ApplyTheme(TQVTheme theme) override;
    // Runs the close sequence without closing: true when the window may close.
    bool FormCloseQuery();
    // The desktop ends the session (log-out, shut-down): the close sequence runs without asking
    // anything (neither the guard nor the document's question), keeps what a close keeps, and
    // the window closes for good. A changed document is not written over its file unasked.
    void CloseForShutdown();
    // Asked first when the window is to close (work of the run still under way): false keeps
    // the window, and so the program, open.
    void SetCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }

signals:
    // The window closed for good: the run ends, whatever other windows are open.
    void closeAccepted();

public:
    // The window's parts, for the wiring and the tests.
    InvoicePage *invoicePage() const { return m_page; }
    TQVGrideTab *gridTabs() const;
    // The alert panel, made the first time it is asked for; none before the start.
    TQVAlert *alert() const;
    QLabel *statusLabel2() const;
    // Made when first asked for or shown.
    TExplorerPage *explorerPage() const;
    TQVECList *fieldList() const;
    void SetLoadedSheet(bool loaded, const QString &sheetName);
    void SetCustomerTabShown(bool shown);
    // Takes the sheet out of the window, keeping its own settings first; the writes that failed
    // come back, logged, for the caller to tell.
    Durvan::SettingsWrites ClearInterface();
    void ShowPreview();
    // Runs the status clock once.
    void UpdateStatusClock();

    // The first view (called once every long-lived form exists).
    void ExecuteNew() override;
    QString DefaultSheetId() const override;
    void ShowStartPage() override;
    bool OpenDocument(const QString &path) override;
    bool OpenTemplate(const QString &path) override;
    bool AddOpenedAsTemplate(const QString &name) override;
    void MakeLastTemplateDefault() override;
    QString LastIntroViewedBuild() const override;
    void ShowIntro() override;
    void ShowRequests() override;
    void ImportExcel(const QStringList &switches) override;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Keeps what closing keeps: the settings and the sheet's own when closing, the document in
    // the recent files in any case. A settings file that could not be written is told once.
    void keepForClose(bool closing);
    // Writes the file that holds a switch the user flipped (the sheet's or the program's), and
    // tells the user when the choice could not be kept.
    void keepSwitched(bool sheetFile);
    // Tells the user when a file holding one of their choices could not be written.
    void keepChoice(const char *what, const Durvan::Result<void> &written);
    void FormCreate();
    // The build's steps after the widgets, in their order, each calling its maker of parts.
    void assemble(const MainWindowParts &parts);
    void makeDocument(const MainWindowParts &parts);
    void makeStores();
    void loadSettings();
    void bindInvoice();
    void bindPartyPages(PartyPages &pages);
    MainWindowSheetPlaces sheetPlaces();
    void bindSheetLoading(std::unique_ptr<SheetLoadingCommand> loading);
    // The first document, the recent files, the quick access and the theme. splash, when given,
    // was shown while the window was made; it goes when the window is first shown.
    void start(QWidget *splash);
    QWidget *showSplash();
    void keepQuickGoodsList(const QStringList &lines);
    void FormShow();
    void buildActions();
    void buildRibbon();
    void buildCentral();
    void buildPages();
    QWidget *buildSellerPage(QWidget *place);
    QWidget *buildExplorerPage(QWidget *place);
    QWidget *placeholderPage(const QString &name, const QString &what);
    void createFolderView();
    void colourFolderView(bool dark);
    // The calculation reads the option values, never their boxes.
    void applyCalculationOptions();
    void toggleMonthCalendar();
    void placeMonthCalendar();
    void createQuickGoods();
    void createStores();
    void restoreQuickAccess();
    void applyDarkMode();
    // The pages' colours in the current theme, as one style sheet for the central widget.
    static QString centralStyleSheet(TQVTheme theme);
    void onPageTabChanged(int index);
    void rebuildRecentMenu();
    // Room the editing page has below its header for the grid and the fields.
    int summarySpareHeight() const;
    // A settings file that cannot be read or written is logged; the window goes on without it.
    static void logFailure(const char *what, const Durvan::Result<void> &result);

    TShellServices m_services;
    MainWindowEvents *m_events = nullptr;
    Invoice &m_invoice;
    Durvan::TStartupState &m_state;
    IShellPrompts &m_prompts;
    std::unique_ptr<PromptedCalculationMessages> m_calculationMessages;
    QPointer<TQVMultiLanguage> m_language;

    std::unique_ptr<IShellDocument> m_document;
    MainWindowDocument *m_documentCommands = nullptr;
    IQVXFolderView *m_folderView = nullptr;
    // The web-service panel and the SMS commands.
    MainWindowSms *m_sms = nullptr;
    IQuickGoods *m_quickGoods = nullptr;
    InvoicePage *m_page = nullptr;
    TSolarMonthCalendar *m_clMain = nullptr;
    TDirectoryTree *m_expDirectoryTree = nullptr;
    TExplorerPage *m_explorerPage = nullptr;
    LazyPage *m_explorerPlace = nullptr;
    TFontNameBox *m_cmbFontName = nullptr;

    MainWindowActions m_actions;
    LazyStyleIcons m_styleIcons;
    TQVRibbon *m_ribbon = nullptr;
    QWidget *m_rbnpgOutput = nullptr;
    QWidget *m_rbnpgPreview = nullptr;
    QMenu *m_recentMenu = nullptr;
    QStackedWidget *m_pgcAll = nullptr;
    QTabBar *m_dtsMain = nullptr;
    TShellLabel *m_lblStatus1 = nullptr;
    TShellLabel *m_lblStatus2 = nullptr;
    QTimer *m_tmrTime = nullptr;
    // What the settings files keep besides the controls' states.
    MainSettings *m_settings = nullptr;
    // How the loaded sheet prints, kept in its settings file.
    SheetPrintSettings *m_printSettings = nullptr;
    SheetSwitches *m_sheetSwitches = nullptr;
    QPointer<QWidget> m_splash;
    // Slide-in notes of the window and the subsystems it hosts.
    LazyAlert *m_alert = nullptr;
    // The calculator, the advertisement strip, the wizard, the intro page and the about box.
    MainWindowTools *m_tools = nullptr;

    PropertyStore m_propertySettings;
    PropertyStore m_propertyRecents;
    PropertyStore m_psForm;
    PartyPages *m_partyPages = nullptr;
    CustomerPage *m_customerPage = nullptr;
    LazyPage *m_customerPlace = nullptr;
    QAction *m_selectCustomer = nullptr;
    SellerPage *m_sellerPage = nullptr;
    LazyPage *m_sellerPlace = nullptr;
    CustomerStrip *m_customerStrip = nullptr;
    std::unique_ptr<TStoredOptions> m_storedOptions;
    IOptionsValues *m_options = nullptr;

    QString m_sheetName;
    bool m_sheetLoaded = false;
    bool m_customerTabShown = true;
    std::function<bool()> m_closeGuard;
    bool m_closingForShutdown = false;
    bool FStarting = true;
    bool m_introAfterPaint = false; // the quick guide waits for the window's first painting
    int FPrintCount = 0;
    bool FInPropertiesSaveLoad = true;
    bool FQBankInBottom = true;
    int FLastEditTab = 0;
    int FLastRibbonTab = 0;
    int m_ribbonTabBeforeFiles = -1; // -1 while the files page is not showing
    std::unique_ptr<TMainWindowBooks> m_books;
    // The controls sheets may reach by name, bound where the window builds them.
    std::unique_ptr<DeclaredControls> m_sheetControls;
    // The options' rounding and price unit, which a document opened sets.
    std::unique_ptr<OptionsSheetControls> m_optionsControls;
    std::unique_ptr<ReportWindowValues> m_reportValues;
    InvoiceHeaderBinder *m_headerBinder = nullptr;
    std::unique_ptr<SheetLoadingCommand> m_sheetLoading;
};
