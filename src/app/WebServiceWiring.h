#pragma once

#include <memory>

class ISecretStore;
class TQVApiSession;
class TStoredSmsGatewaySettings;
struct TShellServices;

// The web service for the run: the SMS page's stored settings and the session the panel and the
// SMS windows share, over the program's secret store. It outlives the main window.
class TWebServiceWiring
{
public:
    explicit TWebServiceWiring(ISecretStore *secrets);
    ~TWebServiceWiring();
    TWebServiceWiring(const TWebServiceWiring &) = delete;
    TWebServiceWiring &operator=(const TWebServiceWiring &) = delete;

    // Fills in the panel and the send window the main window makes; pages open through the
    // services' web-page hook when it is set, else in the browser, told when none opens them.
    void Install(TShellServices &services);
    TQVApiSession &session() { return *m_session; }

private:
    std::unique_ptr<TStoredSmsGatewaySettings> m_gateway;
    std::unique_ptr<TQVApiSession> m_session;
};
