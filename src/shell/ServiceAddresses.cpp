/*
 * Builds and checks the web addresses the program talks to. The free functions decide whether a
 * URL may be used (https, or http to a loopback host, with no user info), compare origins and
 * recognise web links. TServiceAddresses keeps each address pattern as a property, named after its
 * settings key past the first dot, starting from the defaults. Load fills these properties from
 * the options file. resolve puts the domain into a pattern and returns an empty URL when the
 * result is not allowed.
 */
#include "shell/ServiceAddresses.h"

#include <QHostAddress>

#include "foundation/PropertyStore.h"
#include "foundation/SettingsKeys.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
QString MakerDomain()
{
    return u"quarvelton.ir"_s;
}

QUrl MakerSiteUrl(const QString &path)
{
    QUrl url;
    url.setScheme(u"https"_s);
    url.setHost(MakerDomain());
    // An empty path becomes "/", so the site's root is addressed.
    url.setPath(path.isEmpty() ? u"/"_s : path);
    return url;
}

bool IsAllowedServiceUrl(const QUrl &url)
{
    // URLs carrying user info are refused whatever their scheme.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https"_s)
        return true;
    // Plain http stays on this machine, where nobody can read or change it on the way.
    return scheme == u"http"_s && QHostAddress(url.host()).isLoopback();
}

bool IsSameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(-1) == b.port(-1);
}

bool IsWebLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http"_s || scheme == u"https"_s);
}
} // namespace Durvan

TServiceAddresses::TServiceAddresses(QObject *parent) : QObject(parent)
{
    setObjectName(u"ServiceAddresses"_s);
    for (const Durvan::PropertyStoreKey &key : Durvan::ServiceAddressKeys())
        setProperty(key.key.section(u'.', 1).toLatin1().constData(), key.defaultValue);
}

Durvan::Result<void> TServiceAddresses::Load()
{
    PropertyStore store(Durvan::OptionsIniPath(), Durvan::SettingsSection());
    store.addItems(this, Durvan::ServiceAddressKeys());
    return store.Load();
}

QString TServiceAddresses::filled(const QString &pattern, const QString &domain)
{
    QString text = pattern.trimmed();
    // Every "{domain}" in the trimmed pattern is replaced, not just the first.
    return text.replace(u"{domain}"_s, domain);
}

QUrl TServiceAddresses::resolve(const QString &pattern, const QString &domain)
{
    // Strict parsing makes malformed text invalid, which the check then turns into an empty URL.
    const QUrl url(filled(pattern, domain), QUrl::StrictMode);
    return Durvan::IsAllowedServiceUrl(url) ? url : QUrl();
}
