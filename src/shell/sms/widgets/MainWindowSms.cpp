/*
 * Sets up the main window's web-service panel when the services can create one. The panel starts
 * hidden and appears once it reports a state that ApiStateShowsPanel accepts. Its settings are
 * kept in the options file's service section, and PanelDock keeps it placed. The owner then calls
 * LoadSettings, WireCommands, ApplyOptions and StartDomainChoice; WireCommands gives the panel the
 * invoice values and connects the status and SMS actions. Without a panel, WireCommands,
 * ApplyOptions and setOnDomainChanged do nothing, and the domain timer fires with nothing
 * connected.
 */
#include "shell/sms/widgets/MainWindowSms.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "books/IBooksServices.h"
#include "foundation/Logging.h"
#include "foundation/SettingsKeys.h"
#include "shell/MainWindowLogic.h"
#include "shell/OptionsValues.h"
#include "shell/sms/InvoiceSmsValues.h"
#include "shell/sms/ServiceSmsActions.h"
#include "shell/window_api/IMainWindow.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Delay in milliseconds between StartDomainChoice and the panel's SelectDomain.
constexpr int SELECT_DOMAIN_MS = 3000;
constexpr int PANEL_WIDTH = 500;
constexpr int PANEL_BOTTOM_GAP = 61;
constexpr int PANEL_HEIGHT_LESS = 64;

// Keeps the service panel docked at the window's bottom left, under the ribbon.
class PanelDock final : public QObject
{
public:
    PanelDock(IMainWindow &window, QWidget *panel) : QObject(panel), m_window(window), m_panel(panel)
    {
        // Placed once right away, so the panel sits correctly before the window's first resize;
        // PanelDock is parented to the panel and goes away with it.
        window.widget().installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window.widget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            place();
        // The filter only watches, so every event still reaches the window.
        return QObject::eventFilter(watched, event);
    }

private:
    void place()
    {
        const int client = m_window.widget().height();
        // A window 800 high with a 120-high ribbon gives 800-120-64 = 616, and the top is
        // 800-616-61 = 123. The height never goes under 100, and the top never above 0.
        const int height = std::max(100, client - m_window.RibbonHeight() - PANEL_HEIGHT_LESS);
        m_panel->setGeometry(0, std::max(0, client - height - PANEL_BOTTOM_GAP), PANEL_WIDTH, height);
        // Raised at each placement so it stays above the window's other children.
        m_panel->raise();
    }

    IMainWindow &m_window;
    QWidget *m_panel;
};
} // namespace

MainWindowSms::MainWindowSms(IMainWindow &window, Invoice &invoice, const MainWindowActions &actions,
                             IOptionsValues &options, const TShellServices &services,
                             std::function<NamedControls *()> controls)
    : QObject(&window.widget()), m_window(window), m_windowActions(actions), m_options(options), m_services(services),
      m_settings(Durvan::OptionsIniPath(), Durvan::ServiceSection()),
      m_values(std::make_unique<InvoiceSmsValues>(invoice, std::move(controls)))
{
    setObjectName(u"MainWindowSms"_s);
    m_selectDomain = new QTimer(this);
    m_selectDomain->setObjectName(u"tmrSelectDomain"_s);
    m_selectDomain->setSingleShot(true);
    m_selectDomain->setInterval(SELECT_DOMAIN_MS);
    // A missing factory, or one that gives nullptr, leaves m_panel null and skips all the wiring
    // below.
    if (m_services.CreateWebServicePanel)
        m_panel = m_services.CreateWebServicePanel(&window.widget());
    if (!m_panel)
        return;
    connect(m_selectDomain, &QTimer::timeout, this, [this] { m_panel->SelectDomain(); });
    // State changes only ever show the panel; hiding it is left to the status action.
    m_panel->widget()->setVisible(false);
    m_panel->setOnStateChanged([this](TQVApiStackItemStatus status) {
        if (Durvan::ApiStateShowsPanel(status))
            m_panel->widget()->setVisible(true);
    });
    m_panel->setOnTokenChanged([this] {
        // Each token change saves every setting at once; a failure is only logged.
        if (const Durvan::Result<void> saved = m_settings.Save(); !saved)
            qCWarning(lcShell) << "saving the service settings failed:" << saved.error().message;
    });
    // Binds the panel's settings object to the service keys; their values are read only when
    // LoadSettings runs.
    m_settings.addItems(m_panel->settingsObject(), Durvan::ServiceKeys());
}

MainWindowSms::~MainWindowSms() = default;

void MainWindowSms::LoadSettings()
{
    if (const Durvan::Result<void> loaded = m_settings.Load(); !loaded)
        qCWarning(lcShell) << "loading the service settings failed:" << loaded.error().message;
}

void MainWindowSms::WireCommands()
{
    if (!m_panel)
        return;
    m_panel->setInvoiceValues(m_values.get());
    new PanelDock(m_window, m_panel->widget());
    const MainWindowActions &actions = m_windowActions;
    connect(actions.actServiceStatus, &QAction::triggered, this,
            [this] { m_panel->widget()->setVisible(!m_panel->widget()->isVisible()); });
    // Each command asks for a new send window over the main window, reading the invoice values;
    // without a factory the command does nothing.
    auto createForm = [this]() -> std::unique_ptr<ISendSmsForm> {
        return m_services.CreateSendSmsForm ? m_services.CreateSendSmsForm(&m_window.widget(), *m_values) : nullptr;
    };
    m_actions = std::make_unique<TServiceSmsActions>(*m_panel, m_options, *m_values, createForm);
    connect(actions.actServiceSendSMS, &QAction::triggered, this, [this] { m_actions->actServiceSendSMSExecute(); });
    connect(actions.actServiceSendSMSAd, &QAction::triggered, this,
            [this] { m_actions->actServiceSendSMSAdExecute(); });
}

void MainWindowSms::ApplyOptions()
{
    if (m_panel)
        m_panel->SetMode(Durvan::SmsServiceMode(m_options));
}

void MainWindowSms::StartDomainChoice()
{
    m_selectDomain->start();
}

void MainWindowSms::setOnDomainChanged(std::function<void(const QString &domain)> follow)
{
    // Without a panel the follower is dropped.
    if (m_panel)
        m_panel->setOnDomainChanged(std::move(follow));
}
