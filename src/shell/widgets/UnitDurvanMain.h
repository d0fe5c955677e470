#pragma once

#include <memory>

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include "foundation/PropertyStore.h"
#include "foundation/QVMultiLanguage.h"
#include "foundation/widgets/QVUI.h"
#include "shell/OptionsValues.h"
#include "shell/ShellServices.h"
#include "shell/StartupSequence.h"

class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QTimer;
class QWheelEvent;
class IShellPrompts;
class MainWindowTools;
class TAction;
class TDirectoryTree;
class TExplorerPage;
class TQVAlert;
class TQVRibbon;
class TShellLabel;
class TQVDurvan;
class TQVGrideTab;
class TQVECList;
class TSolarDatePicker;
class TSolarMonthCalendar;
class TStringListHolder;
class TMainWindowNames;
class TMainWindowBooks;
class TMainWindowSmsValues;
class TServiceSmsActions;

namespace Durvan
{
struct TStartupState;
}

// The program's main window: the ribbon over the page stack (editing, customer, files, seller,
// preview), the status clock, and the settings it keeps. It lives from start-up to the end of
// the run; the lower subsystems reach it only through the services handed in.
class TfrmDurvanMain final : public QMainWindow, public IQVMultiLanguage, public IQVTheme, public IStartupTarget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmDurvanMain)

public:
    enum Page
    {
        tsDurvan,
        tsCustumer,
        tsExplorer,
        tsShoper,
        tsPreview,
        PageCount
    };

    // language may be null (tests); the splash shows only when showSplash is set.
    TfrmDurvanMain(TShellServices services, Durvan::TStartupState &state, IShellPrompts &prompts,
                   TQVMultiLanguage *language, bool showSplash, QWidget *parent = nullptr);
    ~TfrmDurvanMain() override;

    void ApplySettings();
    bool ApplyMultiLanguage() override;
    // Always false: callers ignore it.
    bool ApplyTheme(TQVTheme theme) override;
    void UpdateApplicationTitle();
    void SetDocumentChanged(bool changed) override;
    // Adds a path to the recent files (an empty path only rebuilds the menu).
    void AddtoRecent(const QString &path);
    // Runs the close sequence without closing: true when the window may close.
    bool FormCloseQuery();

    TAction *action(const QString &name) const;
    TQVRibbon *ribbon() const { return m_ribbon; }
    QStackedWidget *pages() const { return m_pgcAll; }
    QTabBar *pageTabs() const { return m_dtsMain; }
    TDirectoryTree *directoryTree() const { return m_expDirectoryTree; }
    QWidget *previewRibbonPage() const { return m_rbnpgPreview; }
    PropertyStore &mainSettings() { return m_propertySettings; }
    PropertyStore &sheetSettings() { return m_psForm; }
    IOptionsValues &options() const { return *m_options; }
    // The sheet in the window, and the one chosen for output; the sheet loading fills them.
    TQVDurvan &currentSheet() const { return *CurDurvanInterface; }
    TQVDurvan &otherSheet() const { return *OtherDurvanInterface; }

    // The seller profiles: the selected number (1..7) and the combo's texts rebuilt from the
    // profile names.
    int SelectedCom() const;
    void RefreshComList();
    QStringList recentFiles() const;
    IShellDocument &document() const { return *m_document; }
    TQVAlert *alert() const { return Alert; }
    // The customer window, the warehouse command and the quick goods.
    TMainWindowBooks *books() const { return m_books.get(); }

    // The sheet held by the window: until the sheet engine is wired in, only its name and
    // whether one is loaded.
    bool IsSheetLoaded() const { return m_sheetLoaded; }
    void SetLoadedSheet(bool loaded, const QString &sheetName);

    // The customer page can leave the tab strip; its page stays in the stack.
    void SetCustomerTabShown(bool shown);

    // Puts the sheet pack at that path into the window (unloading the one there first); false,
    // after telling the user why, when it cannot be shown.
    bool LoadDurvanInterface(const QString &fileName);
    // Takes the sheet out of the window, keeping its own settings first.
    void ClearInterface();
    void SetDefaultFGID(const QString &sheetId);
    // Another sheet for a new invoice, picked in the chooser.
    void actOpenInterfaceExecute();
    // Another installed sheet, picked in the chooser, read into the other holder for output.
    void actSelPrintReportExecute();
    // Recalculates the whole invoice shown.
    void CalcAll();
    TQVGrideTab *gridTabs() const { return m_gride; }
    TQVECList *fieldList() const { return m_ecControls; }

    // The preview's ribbon tab exists only while a preview is shown.
    void ShowPreview();
    void ExitPreview();
    bool IsPreviewShowing() const;

    // Runs the status clock once.
    void UpdateStatusClock();

    // The first view (called once every long-lived form exists).
    void ExecuteNew() override;
    QString DefaultSheetId() const override;
    bool LoadInterfaceWithFGID(const QString &sheetId) override;
    void ShowStartPage() override;
    bool OpenDocument(const QString &path) override;
    bool OpenTemplate(const QString &path) override;
    bool AddOpenedAsTemplate(const QString &name) override;
    void MakeLastTemplateDefault() override;
    void UpdateEnables() override;
    QString LastIntroViewedBuild() const override;
    void ShowIntro() override;
    void ImportExcel(const QStringList &switches) override;

signals:
    // A start-up import of spreadsheet rows, with its switches.
    void importExcelRequested(const QStringList &switches);

signals:
    void StartPageShown();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool scrollFieldList(QWheelEvent &event);

private:
    void FormCreate(bool showSplash);
    void FormShow();
    void buildActions();
    void buildRibbon();
    void buildPages();
    QWidget *buildEditPage();
    QWidget *buildSellerPage();
    QWidget *buildExplorerPage();
    QWidget *placeholderPage(const QString &name, const QString &what);
    void createFolderView();
    void createSheetWidgets();
    void placeMonthCalendar();
    void createQuickGoods();
    void createStores();
    void restoreQuickAccess();
    void showTodayInDateBox();
    void showDateKindInDateBox();
    void applyDarkMode();
    void onPageTabChanged(int index);
    void rebuildRecentMenu();
    void showSplash();
    void sizeSummaryPanel();
    // The SMS commands, the service panel's place and its status action.
    void createSmsServices();
    // A settings file that cannot be read or written is logged; the window goes on without it.
    static void logFailure(const char *what, const Durvan::Result<void> &result);

    TShellServices m_services;
    std::unique_ptr<TQVDurvan> CurDurvanInterface;
    std::unique_ptr<TQVDurvan> OtherDurvanInterface;
    Durvan::TStartupState &m_state;
    IShellPrompts &m_prompts;
    QPointer<TQVMultiLanguage> m_language;

    std::unique_ptr<IShellDocument> m_document;
    std::unique_ptr<ICardPayEngine> m_cardPay;
    IQVXFolderView *m_folderView = nullptr;
    IWebServicePanel *m_webPanel = nullptr;
    std::unique_ptr<TMainWindowSmsValues> m_smsValues;
    std::unique_ptr<TServiceSmsActions> m_smsActions;
    IQuickGoods *m_quickGoods = nullptr;
    TQVGrideTab *m_gride = nullptr;
    TQVECList *m_ecControls = nullptr;
    int m_fieldListWheel = 0; // wheel turn not yet a whole notch
    TSolarMonthCalendar *m_clMain = nullptr;
    TSolarDatePicker *m_txtDate = nullptr;
    TDirectoryTree *m_expDirectoryTree = nullptr;
    TExplorerPage *m_explorerPage = nullptr;

    QHash<QString, TAction *> m_actions;
    TQVRibbon *m_ribbon = nullptr;
    QWidget *m_rbnpgPreview = nullptr;
    QMenu *m_recentMenu = nullptr;
    QStackedWidget *m_pgcAll = nullptr;
    QTabBar *m_dtsMain = nullptr;
    TShellLabel *m_lblStatus1 = nullptr;
    TShellLabel *m_lblStatus2 = nullptr;
    QTimer *m_tmrTime = nullptr;
    QTimer *m_tmrSelectDomain = nullptr;
    TStringListHolder *m_lstRecents = nullptr;
    // The sheet's quick goods, one JSON item a line, kept with the sheet's settings.
    TStringListHolder *m_lstQSBankList = nullptr;
    QPointer<QWidget> m_splash;
    // Slide-in notes of the window and the subsystems it hosts.
    TQVAlert *Alert = nullptr;
    // The calculator, the advertisement strip, the wizard, the intro page and the about box.
    MainWindowTools *m_tools = nullptr;

    PropertyStore m_propertySettings;
    PropertyStore m_propertyRecents;
    PropertyStore m_psService;
    PropertyStore m_psForm;
    // "proCom1" .. "proCom7".
    QList<PropertyStore> m_proCom;
    std::unique_ptr<TStoredOptions> m_storedOptions;
    IOptionsValues *m_options = nullptr;

    QString m_sheetName;
    bool m_sheetLoaded = false;
    bool FInCalc = false; // a calculation run is under way
    bool m_customerTabShown = true;
    bool FStarting = true;
    int FPrintCount = 0;
    bool FInPropertiesSaveLoad = true;
    bool FQBankInBottom = true;
    int FLastEditTab = 0;
    int FLastRibbonTab = 0;
    std::unique_ptr<TMainWindowBooks> m_books;
    // Last, so the names go before anything they reach.
    std::unique_ptr<TMainWindowNames> m_names;
};
