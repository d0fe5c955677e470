#include "shell/ads/widgets/MainWindowTools.h"

#include <QBoxLayout>

#include "foundation/Logging.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/HelpLauncher.h"
#include "sheet/Invoice.h"
#include "sheet/QVDurvan.h"
#include "shell/ISettingsFiles.h"
#include "shell/MainSettings.h"
#include "shell/OptionsValues.h"
#include "shell/ServiceAddresses.h"
#include "shell/ads/AdsFeed.h"
#include "shell/ads/widgets/UnitAds.h"
#include "shell/ads/widgets/UnitfrmAbout.h"
#include "shell/ads/widgets/UnitfrmIntro.h"
#include "shell/startup/StartupParams.h"
#include "shell/window_api/IMainWindow.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"
#include "toolwindows/RequestsWizard.h"
#include "toolwindows/widgets/UnitFormCalculator.h"
#include "toolwindows/widgets/UnitfrmRequests.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
void logFailure(const char *what, const Durvan::Result<void> &result)
{
    Durvan::LogFailure(lcShell, what, result);
}
} // namespace

MainWindowTools::MainWindowTools(IMainWindow &window, const Invoice &invoice, const MainWindowActions &actions,
                                 MainSettings &settings, ISettingsFiles &files, IOptionsValues &options,
                                 std::function<TQVAlert *()> alert, Durvan::TStartupState &state)
    : QObject(&window.widget()), m_window(window), m_invoice(invoice), m_actions(actions), m_settings(settings),
      m_files(files), m_options(options), m_state(state)
{
    setObjectName(u"MainWindowTools"_s);
    m_pagesAtStart = Durvan::RequestPagesNeeded(Durvan::OptionsIniPath());
    m_calculator = new TfrmCalculator(&window.widget());
    m_calculator->setObjectName(u"Calculator"_s);

    m_ads = new TQVAds(std::move(alert), &window.widget());
    m_ads->setMaximumHeight(TQVAds::StripHeight);
    logFailure("loading the service addresses failed:", m_ads->feed().addresses().Load());
    m_ads->feed().setSheetIdSource([this] {
        return m_window.IsSheetLoaded() ? m_invoice.Sheet().ConfigDataInfo.GID : QString();
    });
    window.PlaceBelowPages(m_ads);
    // The guide and the wizard stand above the window, where the new-version notice slides in.
    m_ads->setNoticeCover([this]() -> QWidget * {
        if (m_requests && m_requests->isVisible())
            return m_requests.data();
        return m_intro && m_intro->isVisible() ? m_intro.data() : nullptr;
    });
    connect(m_ads, &TQVAds::OnNewRemark, this, [this] { m_actions.actRemark->setCaption(m_ads->Remark()); });

    connect(actions.actCalculator, &QAction::triggered, this, [this] {
        TfrmCalculator::ShowCalculator(&m_window.widget(), false, TCalculatorMode::cmStandAlone, m_calculator);
    });
    connect(actions.actCalculatorWithEdit, &QAction::triggered, this, [this] {
        TfrmCalculator::ShowCalculator(&m_window.widget(), true, TCalculatorMode::cmReturnValue, nullptr);
    });
    connect(actions.actShowIntro, &QAction::triggered, this, &MainWindowTools::ShowIntro);
    connect(actions.actAbout, &QAction::triggered, this, &MainWindowTools::ShowAbout);
    // The maker's page of the program, opened as the help is: a missing browser is told, with the
    // address.
    connect(actions.actWebsite, &QAction::triggered, this, [] { Durvan::ShowProductPage(); });
    // A new theme asks for the page in its colours at once.
    connect(actions.actDarkMode, &QAction::triggered, this, [this] {
        if (m_state.StartupDone)
            m_ads->RenewAds();
    });
    // After whatever opened the start page has finished.
    connect(&window.events(), &MainWindowEvents::StartPageShown, this, &MainWindowTools::ShowRequests,
            Qt::QueuedConnection);
}

MainWindowTools::~MainWindowTools()
{
    // The wizard stands on its own; it does not outlive the window it serves.
    delete m_requests;
}

TfrmRequests *MainWindowTools::requests() const
{
    return m_requests;
}

void MainWindowTools::saveMainSettings()
{
    logFailure("saving the main settings failed:", m_files.SaveMainSettings());
}

void MainWindowTools::storeCustsRootPath(const QString &folder)
{
    // Through the options the program runs with: a copy of its own would leave them with the
    // old folder, and the next save of the options would write that back.
    logFailure("saving the customers' folder failed:", m_options.StoreCustomersRootFolder(folder));
}

void MainWindowTools::ShowRequests()
{
    if (m_requests)
        return;
    TRequestsHost host;
    host.SaveMainSettings = [this] { saveMainSettings(); };
    host.SetDarkMode = [this](bool dark) {
        TAction *darkMode = m_actions.actDarkMode;
        // Triggering flips the check and runs the window's handler, as a click on the ribbon would.
        if (m_settings.DarkMode != dark)
            darkMode->activate(QAction::Trigger);
    };
    host.StoreCustsRootPath = [this](const QString &folder) { storeCustsRootPath(folder); };
    TRequestsPage pages = Durvan::RequestPagesNeeded(Durvan::OptionsIniPath());
    for (const TRequestPages page : {TRequestPages::rpDarkMode, TRequestPages::rpUserRootFolder})
    {
        if (m_pagesAtStart.contains(page))
            pages.insert(page);
    }
    // Once asked, a page counts only while its setting is missing from the file.
    m_pagesAtStart = {};
    m_requests = Durvan::ShowRequests(&m_window.widget(), std::move(host), pages);
}

void MainWindowTools::ShowIntro()
{
    // The wizard blocks every other window while it asks; a guide opened over it could be
    // neither read through nor closed, and would hide the wizard's buttons. It waits its turn.
    if (m_requests && m_requests->isVisible())
    {
        connect(m_requests.data(), &QDialog::finished, this, &MainWindowTools::ShowIntro,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        return;
    }
    // It belongs to the window only so that it goes with it; it stands on its own on the desktop.
    TServiceAddresses addresses;
    logFailure("loading the service addresses failed:", addresses.Load());
    auto *intro = new TfrmIntro(
        &m_settings, [this] { saveMainSettings(); }, addresses.introPage(m_ads->Domain()), &m_window.widget());
    intro->setAttribute(Qt::WA_DeleteOnClose);
    m_intro = intro;
    intro->show();
}

void MainWindowTools::ShowAbout()
{
    auto *about = new TfrmAbout(&m_window.widget());
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->move(m_window.widget().geometry().center() - about->rect().center());
    about->open();
}
