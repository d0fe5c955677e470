#include "shell/widgets/UnitDurvanMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QSignalBlocker>
#include <QDateTime>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

#include "books/IBooksServices.h"
#include "tax/ITaxServices.h"
#include "cardpay/ICardPayEngine.h"
#include "shell/widgets/MainWindowBooks.h"
#include "explorer/IQVXFolderView.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/QVAlert.h"
#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"
#include "sheet/QVDurvan.h"
#include "sheet/widgets/QVEC.h"
#include "sheet/widgets/QVECList.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/CustomerFolder.h"
#include "shell/MainWindowLogic.h"
#include "shell/ShellDocument.h"
#include "shell/ShellPrompts.h"
#include "shell/ServiceSmsActions.h"
#include "shell/ShellTexts.h"
#include "shell/StartupParams.h"
#include "shell/widgets/ExplorerPage.h"
#include "shell/widgets/MainWindowTools.h"
#include "shell/widgets/MainWindowSmsValues.h"
#include "shell/widgets/ShellControls.h"
#include "shell/widgets/TAction.h"
#include "shell/widgets/TDirectoryTree.h"
#include "shell/widgets/TFontNameBox.h"
#include "shell/widgets/TQVRibbon.h"
#include "shell/widgets/TQVSplash.h"
#include "shell/widgets/UnitAds.h"
#include "shell/widgets/WindowNames.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int STATUS_CLOCK_MS = 10000;
constexpr int SELECT_DOMAIN_MS = 3000;
constexpr int SELLER_PROFILES = 7;
} // namespace

void TfrmDurvanMain::logFailure(const char *what, const Durvan::Result<void> &result)
{
    if (!result.ok())
        qCWarning(lcShell) << what << result.error().message;
}

TfrmDurvanMain::TfrmDurvanMain(TShellServices services, Durvan::TStartupState &state, IShellPrompts &prompts,
                               TQVMultiLanguage *language, bool showSplash, QWidget *parent)
    : QMainWindow(parent), m_services(std::move(services)), m_state(state), m_prompts(prompts), m_language(language)
{
    setObjectName(u"frmDurvanMain"_s);
    setLayoutDirection(Qt::RightToLeft);
    setMinimumSize(500, 450);
    FormCreate(showSplash);
}

TfrmDurvanMain::~TfrmDurvanMain() = default;

void TfrmDurvanMain::FormCreate(bool withSplash)
{
    FStarting = true;
    FPrintCount = 0;
    FInPropertiesSaveLoad = true;
    FQBankInBottom = true;

    buildActions();
    buildRibbon();
    buildPages();

    CurDurvanInterface = std::make_unique<TQVDurvan>();
    OtherDurvanInterface = std::make_unique<TQVDurvan>();
    createFolderView();
    createSheetWidgets();
    // Sheets name values only through the program's resolver, so it must stand before any loads.
    m_names = std::make_unique<TMainWindowNames>(*this);
    ApplyTheme(Durvan::CurrentTheme());
    if (m_services.CreateDocument)
        m_document = m_services.CreateDocument();
    if (!m_document)
        m_document = std::make_unique<TBlankDocument>();

    if (m_services.CreateWebServicePanel)
        m_webPanel = m_services.CreateWebServicePanel(this);
    if (m_webPanel)
    {
        m_webPanel->widget()->setVisible(false);
        m_webPanel->setOnStateChanged([this](TQVApiStackItemStatus status) {
            if (Durvan::ApiStateShowsPanel(status))
                m_webPanel->widget()->setVisible(true);
        });
        m_webPanel->setOnTokenChanged([this] { logFailure("saving the service settings failed:", m_psService.Save()); });
    }
    createQuickGoods();

    createStores();
    m_books = std::make_unique<TMainWindowBooks>(*this, m_services, m_quickGoods, [this](const QStringList &lines) {
        m_lstQSBankList->Items = lines;
        logFailure("saving the sheet's settings failed:", m_psForm.Save());
    });
    logFailure("loading the main settings failed:", m_propertySettings.Load());
    logFailure("loading the service settings failed:", m_psService.Load());
    createSmsServices();
    // The program starts with the first seller profile.
    RefreshComList();
    findChild<QComboBox *>(u"cmbComSelect"_s)->setCurrentIndex(0);

    if (withSplash)
        showSplash();

    Alert = new TQVAlert(this);
    Alert->setObjectName(u"Alert"_s);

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

    logFailure("loading the recent files failed:", m_propertyRecents.Load());
    UpdateStatusClock();
    showTodayInDateBox();

    m_document->New();
    AddtoRecent(QString());
    restoreQuickAccess();
    applyDarkMode();

    if (m_services.CreateCardPayEngine)
        m_cardPay = m_services.CreateCardPayEngine();
    Alert->raise();

    m_tmrSelectDomain = new QTimer(this);
    m_tmrSelectDomain->setObjectName(u"tmrSelectDomain"_s);
    m_tmrSelectDomain->setSingleShot(true);
    m_tmrSelectDomain->setInterval(SELECT_DOMAIN_MS);
    connect(m_tmrSelectDomain, &QTimer::timeout, this, [this] {
        if (m_webPanel)
            m_webPanel->SelectDomain();
    });

    connect(m_lblStatus1, &TShellLabel::clicked, this, [this] {
        placeMonthCalendar();
        m_clMain->setVisible(!m_clMain->isVisible());
        m_clMain->raise();
    });
    connect(action(u"actDarkMode"_s), &QAction::triggered, this, [this] {
        applyDarkMode();
        if (m_state.StartupDone)
            logFailure("saving the main settings failed:", m_propertySettings.Save());
    });
    connect(action(u"actExpShowPreview"_s), &QAction::triggered, this, [this] {
        // The files tab shows or hides its preview pane itself; the choice is kept.
        if (m_state.StartupDone)
            logFailure("saving the main settings failed:", m_propertySettings.Save());
    });
    connect(action(u"actMiladiDate"_s), &QAction::triggered, this, &TfrmDurvanMain::ApplySettings);
    connect(action(u"actShowECBBorder"_s), &QAction::toggled, this, [this](bool shown) {
        if (m_ecControls)
            m_ecControls->setShowBottomBorder(shown);
    });
    // Typing a note or an end-calculation value changes the invoice.
    connect(findChild<QPlainTextEdit *>(u"mmoNote"_s), &QPlainTextEdit::textChanged, this,
            [this] { SetDocumentChanged(true); });
    // What changes the invoice's figures runs the whole calculation again.
    if (m_ecControls)
        connect(m_ecControls, &TQVECList::OnChange, this, [this] {
            CalcAll();
            SetDocumentChanged(true);
        });
    connect(m_gride, &TQVGrideTab::GrideCellsChanged, this, [this](TQVGride *grid) {
        // Tables built from other tables follow the run; they do not start one.
        if (grid->Model()->TableType() != TTableType::ttNormal)
            return;
        CalcAll();
        SetDocumentChanged(true);
    });
    connect(m_gride, &TQVGrideTab::GrideComboChange, this, [this] { CalcAll(); });
    connect(m_txtDate, &TSolarDatePicker::TextChanged, this, [this] { CalcAll(); });
    connect(action(u"actMute"_s), &QAction::toggled, Alert, &TQVAlert::setMute);
    connect(action(u"actExit"_s), &QAction::triggered, this, &QWidget::close);
    for (const QString &name : {u"actShowHelp"_s, u"actGoOnlineHelp"_s})
    {
        connect(action(name), &QAction::triggered, this, [] {
            if (const auto target = Durvan::HelpTargetForKeyword(u"index.index"_s))
                Durvan::OpenHelpTarget(*target);
        });
    }
    connect(action(u"acPreview"_s), &QAction::triggered, this, &TfrmDurvanMain::ShowPreview);
    connect(action(u"acExitPreview"_s), &QAction::triggered, this, &TfrmDurvanMain::ExitPreview);
    connect(action(u"acNew"_s), &QAction::triggered, this, &TfrmDurvanMain::ExecuteNew);
    connect(action(u"actOpenInterface"_s), &QAction::triggered, this, &TfrmDurvanMain::actOpenInterfaceExecute);
    connect(action(u"actSelPrintReport"_s), &QAction::triggered, this, &TfrmDurvanMain::actSelPrintReportExecute);
    connect(m_ribbon, &TQVRibbon::captionDoubleClicked, this, [this] {
        setWindowState(windowState() ^ Qt::WindowMaximized);
    });
    m_tools = new MainWindowTools(*this, m_state);
    if (m_webPanel)
        m_webPanel->setOnDomainChanged([this](const QString &domain) { m_tools->QVAds()->setDomain(domain); });
    UpdateApplicationTitle();
}

void TfrmDurvanMain::createFolderView()
{
    if (m_services.CreateFolderView)
        m_folderView = m_services.CreateFolderView(m_explorerPage);
    m_explorerPage->setFolderView(m_folderView);
    m_explorerPage->setCustomerFolder(std::make_unique<TCustomerFolder>(
        [this] {
            const TStoredControl *root = m_storedOptions ? m_storedOptions->control(u"edtCustsRootPath"_s) : nullptr;
            return root ? root->Text : QString();
        },
        [] { return QString(); }, m_prompts));
}

void TfrmDurvanMain::createSheetWidgets()
{
    // The invoice grids fill pnlEditTab and the end-calculation fields pnlSummary; the
    // warehouse-only mode has no field list.
    auto fill = [](QWidget *host, QWidget *content) {
        if (QWidget *label = host->findChild<QWidget *>(host->objectName() + u"Placeholder"_s))
            delete label;
        host->layout()->setContentsMargins(0, 0, 0, 0);
        host->layout()->addWidget(content);
    };
    auto *gridHost = findChild<QWidget *>(u"pnlEditTab"_s);
    m_gride = new TQVGrideTab(gridHost);
    m_gride->setObjectName(u"Gride"_s);
    fill(gridHost, m_gride);
    if (!m_state.WarehouseOnlyMode)
    {
        auto *summaryHost = findChild<QWidget *>(u"pnlSummary"_s);
        m_ecControls = new TQVECList(summaryHost);
        m_ecControls->setObjectName(u"ECControls"_s);
        fill(summaryHost, m_ecControls);
        m_ecControls->viewport()->installEventFilter(this);
    }
    m_clMain = new TSolarMonthCalendar(this);
    m_clMain->setObjectName(u"clMain"_s);
    m_clMain->setAutoFillBackground(true); // it floats over the page
    m_clMain->setVisible(false);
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
    auto *host = findChild<QWidget *>(u"pnlCQSBankSlider"_s);
    m_quickGoods = m_services.CreateQuickGoods(host);
    if (!m_quickGoods)
        return;
    host->layout()->addWidget(m_quickGoods->widget());
    host->setVisible(true);
}

void TfrmDurvanMain::createStores()
{
    m_propertySettings = PropertyStore(Durvan::OptionsIniPath(), Durvan::SettingsSection());
    const QStringList unbound = m_propertySettings.addItems(this, Durvan::MainSettingsKeys());
    if (!unbound.isEmpty())
        qCWarning(lcShell) << "main settings without a control:" << unbound;

    m_lstRecents = new TStringListHolder(u"lstRecents"_s, this);
    m_propertyRecents = PropertyStore(Durvan::OptionsIniPath(), Durvan::RecentsSection());
    m_propertyRecents.addItems(this, Durvan::RecentsKeys());

    m_psService = PropertyStore(Durvan::OptionsIniPath(), Durvan::ServiceSection());
    if (m_webPanel)
        m_psService.addItems(m_webPanel->settingsObject(), Durvan::ServiceKeys());

    // The sheet loading points this store at the sheet's own file; until then it only holds the
    // defaults of the per-sheet toggles.
    m_lstQSBankList = new TStringListHolder(u"lstQSBankList"_s, this);
    m_psForm = PropertyStore(QString(), Durvan::SheetFormSection());
    m_psForm.addItems(this, Durvan::SheetFormKeys());

    // The seller page's fields; the stores bind whatever of them the window holds.
    const QList<Durvan::PropertyStoreKey> profileKeys = Durvan::SellerProfileKeys(m_services.TaxProductionAddress);
    for (int profile = 1; profile <= SELLER_PROFILES; ++profile)
    {
        m_proCom.append(PropertyStore(Durvan::OptionsIniPath(), Durvan::SellerProfileSection(profile)));
        m_proCom.last().addItems(this, profileKeys);
    }

    // Until the options window exists, its values are the ones its settings file holds.
    m_options = m_services.Options;
    if (!m_options)
    {
        m_storedOptions = std::make_unique<TStoredOptions>();
        logFailure("loading the options failed:", m_storedOptions->Load());
        m_options = m_storedOptions.get();
    }
}

void TfrmDurvanMain::showSplash()
{
    auto *splash = new TQVSplash(u"Version : "_s + Durvan::GetAppVersion());
    splash->show();
    QTimer::singleShot(3000, splash, &QWidget::close);
    m_splash = splash;
}

void TfrmDurvanMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (FStarting)
        FormShow();
}

bool TfrmDurvanMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtDate && event->type() == QEvent::KeyPress)
        SetDocumentChanged(true);
    if (m_ecControls && watched == m_ecControls->viewport() && event->type() == QEvent::Wheel)
        return scrollFieldList(*static_cast<QWheelEvent *>(event));
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmDurvanMain::scrollFieldList(QWheelEvent &event)
{
    // The field list moves two steps a notch: the scroll area's own three lines overshoot
    // a list of short fields. Touch pads send parts of a notch, which add up.
    m_fieldListWheel += event.angleDelta().y();
    const int notches = m_fieldListWheel / QWheelEvent::DefaultDeltasPerStep;
    m_fieldListWheel -= notches * QWheelEvent::DefaultDeltasPerStep;
    QScrollBar *bar = m_ecControls->verticalScrollBar();
    bar->setValue(bar->value() - notches * 2 * bar->singleStep());
    event.accept();
    return true;
}

void TfrmDurvanMain::FormShow()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    if (auto *fonts = findChild<TFontNameBox *>(u"cmbFontName"_s))
        fonts->fillFonts();
    // Desktop settings may have changed the number format since start-up.
    Durvan::FixNumberSeparators();
    // Started with two or more arguments, the program was started for work: the splash goes
    // with the window's first showing.
    if (m_splash && QApplication::arguments().size() > 2)
        m_splash->close();
    FStarting = false;
    m_tmrSelectDomain->start();
}

void TfrmDurvanMain::showTodayInDateBox()
{
    m_txtDate->setDateKind(action(u"actMiladiDate"_s)->isChecked() ? TDateKind::dkGregorian : TDateKind::dkSolar);
    m_txtDate->setText(m_txtDate->Today());
}

void TfrmDurvanMain::showDateKindInDateBox()
{
    // The invoice keeps its date; only the calendar it is written in changes.
    const TDateKind kind = action(u"actMiladiDate"_s)->isChecked() ? TDateKind::dkGregorian : TDateKind::dkSolar;
    if (m_txtDate->DateKind() == kind)
        return;
    const QString converted = m_txtDate->text().trimmed().isEmpty() ? QString() : m_txtDate->ConvertDate();
    m_txtDate->setDateKind(kind);
    m_txtDate->setText(converted);
}

void TfrmDurvanMain::restoreQuickAccess()
{
    const QStringList names = Durvan::QuickAccessNamesFromCaption(action(u"actQuickAccessItems"_s)->Caption());
    if (names.isEmpty())
        return;
    QToolBar *bar = m_ribbon->quickAccessBar();
    bar->clear();
    for (const QString &name : Durvan::KnownQuickAccessNames(names, [this](const QString &n) { return action(n); }))
        bar->addAction(action(name));
}

void TfrmDurvanMain::applyDarkMode()
{
    const bool dark = action(u"actDarkMode"_s)->isChecked();
    // Every open form follows, this window among them.
    Durvan::SetApplicationTheme(dark ? TQVTheme::mtDark : TQVTheme::mtWhite);
}

TAction *TfrmDurvanMain::action(const QString &name) const
{
    return m_actions.value(name);
}

void TfrmDurvanMain::ApplySettings()
{
    const bool showDate = CurDurvanInterface->ConfigDataSettings.SH_Date;
    m_txtDate->setVisible(showDate);
    findChild<QWidget *>(u"lblDate"_s)->setVisible(showDate);
    showDateKindInDateBox();
    if (m_ecControls)
        m_ecControls->setShowBottomBorder(action(u"actShowECBBorder"_s)->isChecked());
    Alert->setMute(action(u"actMute"_s)->isChecked());

    Durvan::ResetEmptyOptionLists(*m_options, m_services.Tax ? m_services.Tax->InvoiceUnitNames() : QStringList());
    auto *title = findChild<QComboBox *>(u"cmbTittle"_s);
    const QString shownTitle = title->currentText();
    title->clear();
    title->addItems(m_options->Titles());
    title->setEditText(shownTitle);

    // A profile that cannot be read leaves the seller page as it was.
    const int profile = SelectedCom();
    if (profile >= 1 && profile <= m_proCom.size())
        logFailure("reloading the seller profile failed:", m_proCom[profile - 1].Load());
    RefreshComList();

    if (m_webPanel)
        m_webPanel->SetMode(Durvan::SmsServiceMode(*m_options));
    m_options->SetSmsGatewayControlsEnabled(m_options->SmsRemoteChecked());
    FInPropertiesSaveLoad = false;
}

int TfrmDurvanMain::SelectedCom() const
{
    return findChild<QComboBox *>(u"cmbComSelect"_s)->currentIndex() + 1;
}

void TfrmDurvanMain::RefreshComList()
{
    auto *profiles = findChild<QComboBox *>(u"cmbComSelect"_s);
    const int index = profiles->currentIndex();
    const QSignalBlocker quiet(profiles);
    profiles->clear();
    for (int i = 1; i <= SELLER_PROFILES; ++i)
        profiles->addItem(u"%1. "_s.arg(i) + findChild<TShellEdit *>(u"edtCom%1"_s.arg(i))->text());
    profiles->setCurrentIndex(index);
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
    for (const QString &name : Durvan::SheetActionNames())
    {
        if (TAction *act = action(name))
            act->setEnabled(loaded);
    }
    action(u"actSelPrintReport"_s)->setEnabled(loaded && action(u"actSelOtherPrintReport"_s)->isChecked());
    const bool previewing = loaded && IsPreviewShowing();
    // A preview that is showing cannot be asked for again.
    action(u"acPreview"_s)->setEnabled(loaded && !previewing);
    for (const QString &name : Durvan::PreviewNavigationActionNames())
        action(name)->setEnabled(previewing);
    m_gride->ResetAllTableAccess();
}

void TfrmDurvanMain::UpdateApplicationTitle()
{
    const Durvan::TTitleTexts titles = Durvan::MakeTitleTexts(m_sheetName, m_document->FileName());
    m_ribbon->setCaption(titles.RibbonCaption);
    m_ribbon->setDocumentName(titles.DocumentName);
    setWindowTitle(titles.ApplicationTitle);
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

QStringList TfrmDurvanMain::recentFiles() const
{
    return m_lstRecents->Items;
}

void TfrmDurvanMain::AddtoRecent(const QString &path)
{
    Durvan::AddToRecentList(m_lstRecents->Items, path);
    rebuildRecentMenu();
    if (!path.trimmed().isEmpty())
        logFailure("saving the recent files failed:", m_propertyRecents.Save());
}

void TfrmDurvanMain::rebuildRecentMenu()
{
    m_recentMenu->clear();
    const QStringList &items = m_lstRecents->Items;
    for (qsizetype i = items.size() - 1; i >= 0; --i)
    {
        const QString path = items.at(i);
        QAction *entry = m_recentMenu->addAction(Durvan::RecentItemText(path));
        connect(entry, &QAction::triggered, this, [this, path] { OpenDocument(path); });
    }
    m_recentMenu->setEnabled(!items.isEmpty());
}

void TfrmDurvanMain::ShowPreview()
{
    if (!m_sheetLoaded)
        return;
    action(u"acPreview"_s)->setEnabled(false);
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
    action(u"acPreview"_s)->setEnabled(true);
    m_pgcAll->setCurrentIndex(FLastEditTab);
    m_dtsMain->setCurrentIndex(std::min(FLastEditTab, m_dtsMain->count() - 1));
    m_ribbon->removePageTab(m_rbnpgPreview);
    m_ribbon->setCurrentTab(FLastRibbonTab);
    m_lblStatus2->clear();
    UpdateEnables();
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
}

bool TfrmDurvanMain::FormCloseQuery()
{
    const bool canClose = m_document->CloseQuery();
    if (canClose)
    {
        action(u"actQuickAccessItems"_s)->setCaption(Durvan::QuickAccessCaption(m_ribbon->quickAccessNames()));
        logFailure("saving the main settings failed:", m_propertySettings.Save());
    }
    // Also when the user stayed: the file they were working on is worth finding again.
    if (m_document->FileName().size() > 4)
        AddtoRecent(m_document->FileName());
    if (canClose)
    {
        // Unloading the sheet keeps its own settings first.
        ClearInterface();
    }
    return canClose;
}

void TfrmDurvanMain::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

// The first view. Documents and templates answer these once they are wired in.
void TfrmDurvanMain::ExecuteNew()
{
    m_document->New();
    UpdateApplicationTitle();
}

QString TfrmDurvanMain::DefaultSheetId() const
{
    return action(u"actDefaultFGID"_s)->Caption();
}

void TfrmDurvanMain::ShowStartPage()
{
    m_pgcAll->setCurrentIndex(tsDurvan);
    m_dtsMain->setCurrentIndex(tsDurvan);
    emit StartPageShown();
}

bool TfrmDurvanMain::OpenDocument(const QString &path)
{
    qCInfo(lcShell) << "documents cannot be opened yet:" << path;
    return false;
}

bool TfrmDurvanMain::OpenTemplate(const QString &path)
{
    qCInfo(lcShell) << "templates cannot be opened yet:" << path;
    return false;
}

bool TfrmDurvanMain::AddOpenedAsTemplate(const QString &)
{
    return false;
}

void TfrmDurvanMain::MakeLastTemplateDefault()
{
}

QString TfrmDurvanMain::LastIntroViewedBuild() const
{
    return action(u"actLastIntroViewedBuild"_s)->Caption();
}

void TfrmDurvanMain::ShowIntro()
{
    action(u"actShowIntro"_s)->trigger();
}

void TfrmDurvanMain::ImportExcel(const QStringList &switches)
{
    emit importExcelRequested(switches);
}
