#pragma once

#include <functional>
#include <memory>

#include <QDateTime>
#include <QObject>
#include <QString>

#include "books/QVApiAddresses.h"
#include "books/RemoteSmsGateway.h"
#include "foundation/QVHttpClient.h"

class ISecretStore;
class QNetworkAccessManager;
class TApiRequestAsync;

// What every user of the maker's web service shares for the whole run: the addresses and the
// choice of domain, the account (its token lives in the secret store, the settings keep only a
// reference), the SMS page's settings, the network manager, the clock and the way web pages
// open. The panel owns one and hands it to the log-in dialog and the SMS windows.
//
// Its properties "SToken" (the token's secret reference) and "DisplayName" are what the
// "Service" section keeps; the token itself is never a property.
class TQVApiSession final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQVApiSession)
    Q_PROPERTY(QString SToken READ SToken WRITE setSToken)
    Q_PROPERTY(QString DisplayName READ DisplayName WRITE setDisplayName)

public:
    using TClock = std::function<QDateTime()>;
    using TPageOpener = std::function<void(const QUrl &url)>;

    // secrets may be null (the account is then kept for the run only); gateway may be null (the
    // maker's service is then the only one).
    TQVApiSession(const TQVApiSiteSettings &site, ISecretStore *secrets, const ISmsGatewaySettings *gateway,
                  QObject *parent = nullptr);
    ~TQVApiSession() override;

    TQVApiAddresses &Addresses() { return m_addresses; }
    const TQVApiAddresses &Addresses() const { return m_addresses; }

    // The account.
    QString SToken() const { return m_sToken; }
    // A reference is looked up in the secret store; anything else, or a reference that cannot be
    // read, means no token (logged out).
    void setSToken(const QString &value);
    QString DisplayName() const { return m_displayName; }
    void setDisplayName(const QString &value);
    QString Token() const { return m_token; }
    bool LogedIn() const { return m_logedIn; }
    // After a successful log-in: the token goes to the secret store.
    void LogIn(const QString &token, const QString &displayName);
    void Logout();

    // The SMS page: the maker's service unless the settings choose the own gateway.
    TRemoteSmsSettings GatewaySettings() const;
    bool UsesOwnGateway() const { return !GatewaySettings().UseApi; }

    // The choice of domain: one probe per run, each domain once, in order.
    bool DomainSelected() const { return m_domainSelected; }
    bool DomainProbeRunning() const { return m_probe != nullptr; }
    void SelectDomain();

    // A request on the shared network manager; with the token when asked for and logged in.
    std::unique_ptr<TApiRequestAsync> NewRequest(const TQVApiRquest &request, bool withToken,
                                                 std::shared_ptr<const IQVSmsAnswerCheck> check = {});
    QNetworkAccessManager &Network() { return *m_network; }

    // A page of the maker's web site, or any other address, opened in the user's browser.
    void OpenWebPage(const QString &page, const TQueryPairs &query = {});
    void OpenUrl(const QUrl &url);
    void setPageOpener(TPageOpener opener) { m_opener = std::move(opener); }

    QDateTime Now() const { return m_clock(); }
    void setClock(TClock clock) { m_clock = std::move(clock); }

    // The token's name in the secret store.
    static QString TokenSecretName();

signals:
    // After every log-in and log-out: the settings are to be saved.
    void OnTokenChanged();
    // The log-in state may have changed (a log-in, a log-out, a stored token read).
    void loginStateChanged();
    // The probe has settled on a domain given by its name (the advertisement strip follows it;
    // a domain given as a whole origin is not told).
    void domainSelected(const QString &domain);

private:
    void RefreshLoginState();
    void probeAnswered(bool reachable);

    TQVApiAddresses m_addresses;
    ISecretStore *m_secrets = nullptr;
    const ISmsGatewaySettings *m_gateway = nullptr;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QString m_sToken;
    QString m_token;
    QString m_displayName;
    bool m_logedIn = false;
    bool m_domainSelected = false;
    std::unique_ptr<TApiRequestAsync> m_probe;
    TPageOpener m_opener;
    TClock m_clock;
};
