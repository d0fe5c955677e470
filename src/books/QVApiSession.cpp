/*
 * Keeps the run-wide web account and hands out API requests on one shared network manager. The
 * account comes either from the saved properties, where setSToken looks the reference up in the
 * secret store, or from LogIn, which stores the token and keeps the reference it gets back.
 * SelectDomain probes the API on the current domain and, while probes fail, on each following one
 * in order.
 */
#include "books/QVApiSession.h"

#include <QNetworkAccessManager>

#include "books/ApiRequestAsync.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "foundation/SecretStore.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString TOKEN_SECRET = u"web-account-token"_s;
} // namespace

TQVApiSession::TQVApiSession(const TQVApiSiteSettings &site, ISecretStore *secrets, const ISmsGatewaySettings *gateway,
                             QObject *parent)
    : QObject(parent), m_addresses(site), m_secrets(secrets), m_gateway(gateway),
      m_network(std::make_unique<QNetworkAccessManager>()), m_opener([](const QUrl &url) { Durvan::openUrl(url); }),
      m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
}

TQVApiSession::~TQVApiSession()
{
    // Replies belong to the manager: they go before it.
    m_probe.reset();
}

QString TQVApiSession::TokenSecretName()
{
    return TOKEN_SECRET;
}

void TQVApiSession::setSToken(const QString &value)
{
    m_sToken = value;
    m_token.clear();
    // Only a secret reference is looked up. Any other text leaves m_token empty, so the session is
    // logged out while SToken still holds the text.
    if (m_secrets && Durvan::IsSecretReference(value))
    {
        const Durvan::Result<QByteArray> token = m_secrets->fetch(value);
        if (token)
            m_token = QString::fromUtf8(token.value());
        else
            qCInfo(lcBooks) << "the web account's token could not be read; logged out:" << token.error().message;
    }
    RefreshLoginState();
}

void TQVApiSession::setDisplayName(const QString &value)
{
    m_displayName = value;
    RefreshLoginState();
}

void TQVApiSession::RefreshLoginState()
{
    // Needs both a non-blank display name and a non-blank token. The signal goes out only on a
    // change, so loading SToken and DisplayName in either order signals once.
    const bool logedIn = !m_displayName.trimmed().isEmpty() && !m_token.trimmed().isEmpty();
    const bool changed = logedIn != m_logedIn;
    m_logedIn = logedIn;
    if (changed)
        emit loginStateChanged();
}

void TQVApiSession::LogIn(const QString &token, const QString &displayName)
{
    m_token = token;
    m_displayName = displayName;
    m_sToken.clear();
    if (m_secrets)
    {
        // If storing fails, m_sToken stays empty, so the saved settings hold no reference and the
        // next run starts logged out.
        const Durvan::Result<QString> reference = m_secrets->store(TOKEN_SECRET, token.toUtf8());
        if (reference)
            m_sToken = reference.value();
        else
            qCWarning(lcBooks) << "the web account's token could not be kept; it lasts for this run only:"
                               << reference.error().message;
    }
    // Set directly; both signals go out on every call, even when already logged in.
    m_logedIn = true;
    emit loginStateChanged();
    emit OnTokenChanged();
}

void TQVApiSession::Logout()
{
    // Only a reference is removed from the store; the fields are cleared whether or not that
    // works.
    if (m_secrets && Durvan::IsSecretReference(m_sToken))
    {
        if (const Durvan::Result<void> removed = m_secrets->remove(m_sToken); !removed)
            qCWarning(lcBooks) << "the web account's token could not be removed:" << removed.error().message;
    }
    m_token.clear();
    m_displayName.clear();
    m_sToken.clear();
    m_logedIn = false;
    emit loginStateChanged();
    emit OnTokenChanged();
}

TRemoteSmsSettings TQVApiSession::GatewaySettings() const
{
    if (!m_gateway)
        return TRemoteSmsSettings::Defaults();
    return m_gateway->RemoteSmsSettings();
}

std::unique_ptr<TApiRequestAsync> TQVApiSession::NewRequest(const TQVApiRquest &request, bool withToken,
                                                            std::shared_ptr<const IQVSmsAnswerCheck> check)
{
    // Without withToken the token is empty; with it, the current one, which is also empty when
    // logged out.
    return std::make_unique<TApiRequestAsync>(*m_network, request, withToken ? m_token : QString(), std::move(check));
}

void TQVApiSession::SelectDomain()
{
    // A running probe or a settled choice makes the call do nothing, so the domain is chosen at
    // most once per run.
    if (m_probe || m_domainSelected)
        return;
    qCDebug(lcBooks) << "Start Selecting domain.";
    m_probe =
        NewRequest(TQVApiRquest(m_addresses.EndpointUrl(u"sms/msinfo"_s), QString(), TQVApiRquestMethod::armGet), true);
    connect(m_probe.get(), &TApiRequestAsync::OnResult, this, [this] { probeAnswered(true); });
    connect(m_probe.get(), &TApiRequestAsync::OnNotResult, this, [this](const TQVHttpResponse &response) {
        // A 401 still shows the server is there; only the account was refused.
        probeAnswered(response.ResponseCode == 200 || response.ResponseCode == 401);
    });
    m_probe->Start();
}

void TQVApiSession::probeAnswered(bool reachable)
{
    // The request is still delivering: it goes once its signal has returned.
    m_probe.release()->deleteLater();
    if (reachable)
    {
        m_domainSelected = true;
        qCDebug(lcBooks) << "Selecting domain Successful :" << m_addresses.DomainIndex();
        if (const QString name = m_addresses.CurrentDomainName(); !name.isEmpty())
            emit domainSelected(name);
        return;
    }
    // m_probe was released above, so the guard in SelectDomain lets the next domain's probe start.
    if (m_addresses.NextDomain())
    {
        SelectDomain();
        return;
    }
    // When every domain fails, the index is back at the first and the choice is settled anyway,
    // without domainSelected. With two domains: 0 fails, 1 fails, NextDomain wraps to 0 and
    // returns false.
    m_domainSelected = true;
    qCDebug(lcBooks) << "Selecting domain Not Successful :" << m_addresses.DomainIndex();
}

void TQVApiSession::OpenWebPage(const QString &page, const TQueryPairs &query)
{
    OpenUrl(m_addresses.WebPageUrl(page, query));
}

void TQVApiSession::OpenUrl(const QUrl &url)
{
    if (m_opener)
        m_opener(url);
}
