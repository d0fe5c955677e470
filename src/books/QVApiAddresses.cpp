/*
 * Turns the site settings into the addresses of the web API, its log-in and the web site, and
 * tracks which of the two domains is in use. Each domain setting is checked by DomainOrigin, with
 * its default used instead when it fails. Each is then kept in three parallel lists (the setting,
 * its API origin, its log-in origin) indexed by m_domainIndex. Every URL builder reads the current
 * index; NextDomain moves it on and wraps to the first domain after the last.
 */
#include "books/QVApiAddresses.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrlQuery>

#include "foundation/Logging.h"
#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Placeholders until a deployment names its own servers.
const QString DEFAULT_DOMAIN1 = u"quarvelton.ir"_s;
const QString DEFAULT_DOMAIN2 = u"durvan.quarvelton.ir"_s;
const QString DEFAULT_WEB_SITE = u"https://quarvelton.ir/"_s;

// Only an IPv4 literal counts, so "localhost" (a null address) and "::1" (IPv6) are refused.
bool isLoopback(const QString &host)
{
    const QHostAddress address(host);
    return !address.isNull() && address.protocol() == QHostAddress::IPv4Protocol && address.isLoopback();
}

// Only https anywhere, or http to this machine (for local servers and tests); no credentials,
// query or fragment.
std::optional<QUrl> acceptableOrigin(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    if (url.scheme() == u"https" || (url.scheme() == u"http" && isLoopback(url.host())))
        return url;
    return std::nullopt;
}

QString withSlash(const QString &text)
{
    return text.endsWith(u'/') ? text : text + u'/';
}

QUrl originOnly(const QUrl &url)
{
    QUrl origin;
    origin.setScheme(url.scheme());
    origin.setHost(url.host());
    origin.setPort(url.port());
    origin.setPath(u"/"_s);
    return origin;
}
} // namespace

TQVApiAddresses::TQVApiAddresses(const TQVApiSiteSettings &settings)
{
    const QString defaults[] = {DEFAULT_DOMAIN1, DEFAULT_DOMAIN2};
    const QString given[] = {settings.Domain1, settings.Domain2};
    for (int i = 0; i < 2; ++i)
    {
        QString domain = given[i].trimmed();
        // The check is the same for both uses, so a setting that yields an API origin also yields
        // a log-in origin. The defaults pass it too, which lets the dereferences below hold.
        if (!DomainOrigin(domain, true))
        {
            if (!domain.isEmpty())
                qCWarning(lcBooks) << "web service domain setting not used:" << domain;
            domain = defaults[i];
        }
        m_domains.append(domain);
        m_apiOrigins.append(*DomainOrigin(domain, true));
        m_loginOrigins.append(*DomainOrigin(domain, false));
    }
    std::optional<QUrl> site = WebSiteOrigin(settings.WebSite);
    if (!site)
    {
        if (!settings.WebSite.trimmed().isEmpty())
            qCWarning(lcBooks) << "web site setting not used:" << settings.WebSite;
        site = WebSiteOrigin(DEFAULT_WEB_SITE);
    }
    m_webSite = *site;
}

TQVApiSiteSettings TQVApiAddresses::DefaultSite()
{
    return {DEFAULT_DOMAIN1, DEFAULT_DOMAIN2, DEFAULT_WEB_SITE};
}

TQVApiSiteSettings TQVApiAddresses::LoadSite(const QString &iniPath)
{
    const TQVIniFiles ini(iniPath);
    QStringList values;
    for (const Durvan::PropertyStoreKey &key : Durvan::WebServiceSiteKeys())
    {
        QString value;
        ini.ReadString(Durvan::ServiceSection(), key.key, key.defaultValue.toString(), value);
        values << value;
    }
    return {values.value(0), values.value(1), values.value(2)};
}

std::optional<QUrl> TQVApiAddresses::DomainOrigin(const QString &setting, bool forApi)
{
    const QString text = setting.trimmed();
    if (text.contains(u"://"))
    {
        const std::optional<QUrl> url = acceptableOrigin(text);
        if (!url || (url->path() != u"" && url->path() != u"/"))
            return std::nullopt;
        return originOnly(*url);
    }
    static const QRegularExpression domainName(
        u"^(?=.{1,253}$)([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.)+[A-Za-z]{2,63}$"_s);
    if (!domainName.match(text).hasMatch())
        return std::nullopt;
    QUrl url;
    url.setScheme(u"https"_s);
    url.setHost(forApi ? u"api."_s + text : text);
    url.setPath(u"/"_s);
    return url;
}

std::optional<QUrl> TQVApiAddresses::WebSiteOrigin(const QString &setting)
{
    std::optional<QUrl> url = acceptableOrigin(setting);
    if (url)
        url->setPath(withSlash(url->path()));
    return url;
}

QString TQVApiAddresses::GetApiBaseUrl() const
{
    return m_apiOrigins.at(m_domainIndex).toString();
}

QString TQVApiAddresses::GetLoginUrl() const
{
    return m_loginOrigins.at(m_domainIndex).toString() + u"api/auth/login"_s;
}

QString TQVApiAddresses::EndpointUrl(const QString &endpoint) const
{
    return GetApiBaseUrl() + endpoint;
}

QString TQVApiAddresses::StatusUrl(const QString &reference) const
{
    // Percent-encoding turns "/" into "%2F", so the reference "a/b" gives
    // ".../sms/sendStatus/a%2Fb", one segment.
    return EndpointUrl(u"sms/sendStatus/"_s) + QString::fromLatin1(QUrl::toPercentEncoding(reference));
}

QUrl TQVApiAddresses::WebPageUrl(const QString &page, const TQueryPairs &query) const
{
    QUrl url = m_webSite;
    url.setPath(m_webSite.path() + page);
    if (!query.isEmpty())
    {
        QUrlQuery pairs;
        // Keys and values are encoded before QUrlQuery sees them, so "&", "=" or "+" in a value
        // cannot split the pair; ("id", "a b") gives "?id=a%20b".
        for (const auto &[key, value] : query)
            pairs.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(key)),
                               QString::fromLatin1(QUrl::toPercentEncoding(value)));
        url.setQuery(pairs.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    }
    return url;
}

bool TQVApiAddresses::NextDomain()
{
    // With two domains, 0 → 1 returns true; 1 → 2 wraps to 0 and returns false.
    ++m_domainIndex;
    if (m_domainIndex >= DomainCount())
    {
        m_domainIndex = 0;
        return false;
    }
    return true;
}

QString TQVApiAddresses::CurrentDomain() const
{
    return m_domains.at(m_domainIndex);
}

QString TQVApiAddresses::CurrentDomainName() const
{
    const QString domain = CurrentDomain();
    return domain.contains(u"://") ? QString() : domain;
}
