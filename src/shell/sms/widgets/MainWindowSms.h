#pragma once

#include <functional>
#include <memory>

#include <QObject>

#include "foundation/PropertyStore.h"
#include "shell/ShellServices.h"

class IMainWindow;
class IOptionsValues;
class Invoice;
class IWebServicePanel;
class InvoiceSmsValues;
class NamedControls;
class QTimer;
class TServiceSmsActions;
struct MainWindowActions;

// The web-service panel docked at the window's bottom left, the settings it keeps, the choice of
// the service's domain after the window first shows, and the SMS commands of the ribbon. Without
// a panel (tests, a program without the service) only the invoice's SMS values exist.
class MainWindowSms final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindowSms)

public:
    // controls gives the window's named controls once they exist.
    MainWindowSms(IMainWindow &window, Invoice &invoice, const MainWindowActions &actions, IOptionsValues &options,
                  const TShellServices &services, std::function<NamedControls *()> controls);
    ~MainWindowSms() override;

    // The panel's settings: read once the window's stores are bound, saved when its token changes.
    void LoadSettings();
    // The SMS commands, once the window's actions and options exist.
    void WireCommands();
    // The service mode follows the options.
    void ApplyOptions();
    // The domain is chosen a while after the window first shows.
    void StartDomainChoice();
    void setOnDomainChanged(std::function<void(const QString &domain)> follow);

private:
    IMainWindow &m_window;
    const MainWindowActions &m_windowActions;
    IOptionsValues &m_options;
    TShellServices m_services;
    IWebServicePanel *m_panel = nullptr;
    PropertyStore m_settings;
    std::unique_ptr<InvoiceSmsValues> m_values;
    std::unique_ptr<TServiceSmsActions> m_actions;
    QTimer *m_selectDomain = nullptr;
};
