#pragma once

#include <optional>

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// Where the maker's web API and web site live. Each of the two domains is either a bare domain
// name (the API then lives on "api." + the domain, the log-in on the domain itself, both over
// https) or a whole origin ("https://host:port", or plain http to a loopback address only), which
// then serves both. The web site is an origin with an optional path.
struct TQVApiSiteSettings
{
    QString Domain1;
    QString Domain2;
    QString WebSite;
};

using TQueryPairs = QList<QPair<QString, QString>>;

class TQVApiAddresses
{
public:
    // A setting that is no acceptable domain or origin falls back to the deployment's default.
    explicit TQVApiAddresses(const TQVApiSiteSettings &settings = DefaultSite());

    static TQVApiSiteSettings DefaultSite();
    // What section "Service" of the settings file names; empty entries stand for the defaults.
    static TQVApiSiteSettings LoadSite(const QString &iniPath);
    // The origin a domain setting stands for, or nothing when it is not acceptable.
    static std::optional<QUrl> DomainOrigin(const QString &setting, bool forApi);
    static std::optional<QUrl> WebSiteOrigin(const QString &setting);

    // The API's base address on the current domain, ending with "/".
    QString GetApiBaseUrl() const;
    QString GetLoginUrl() const;
    // The base followed by the endpoint ("sms/send", ...).
    QString EndpointUrl(const QString &endpoint) const;
    // The status address of a sent message: the reference travels as one path segment.
    QString StatusUrl(const QString &reference) const;
    // A page of the maker's web site ("account", "account/services", ...) with its query.
    QUrl WebPageUrl(const QString &page, const TQueryPairs &query = {}) const;

    // Moves to the next domain; false (and back to the first) after the last one.
    bool NextDomain();
    int DomainIndex() const { return m_domainIndex; }
    // The current domain setting as it was taken.
    QString CurrentDomain() const;
    // The current domain's bare name, as the advertisement strip builds its hosts from it;
    // empty when the setting is a whole origin.
    QString CurrentDomainName() const;
    int DomainCount() const { return static_cast<int>(m_domains.size()); }

private:
    QList<QString> m_domains;
    QList<QUrl> m_apiOrigins;
    QList<QUrl> m_loginOrigins;
    QUrl m_webSite;
    int m_domainIndex = 0;
};
