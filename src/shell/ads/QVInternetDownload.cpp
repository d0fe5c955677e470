/*
 * Wraps QNetworkAccessManager so every request goes only to allowed service addresses. Each
 * request uses TLS 1.2 or later with peer verification, a transfer timeout and at most five
 * redirects. get follows only the redirects it approves and caps the body size, while head only
 * reports whether any HTTP status came back and backs the connectivity probe. m_pending counts
 * requests whose callback has not yet run, including refusals that fail delivers later.
 */
#include "shell/ads/QVInternetDownload.h"

#include <memory>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include "foundation/DurvanDefines.h"
#include "shell/ServiceAddresses.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int MAX_REDIRECTS = 5;
constexpr int PROBE_TIMEOUT_MS = 5000;
} // namespace

GuardedFetcher::GuardedFetcher(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    setObjectName(u"GuardedFetcher"_s);
}

GuardedFetcher::~GuardedFetcher() = default;

QNetworkReply *GuardedFetcher::start(const QUrl &url, int timeoutMs, bool headOnly)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString(u"Durvan/"_s + Durvan::GetAppVersion()));
    request.setTransferTimeout(timeoutMs);
    request.setMaximumRedirectsAllowed(MAX_REDIRECTS);
    // A HEAD probe does not follow redirects, so a 3xx answer itself counts as reached. A GET
    // follows a redirect only after the redirected handler emits redirectAllowed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, headOnly
                                                                       ? QNetworkRequest::ManualRedirectPolicy
                                                                       : QNetworkRequest::UserVerifiedRedirectPolicy);
    QSslConfiguration tls = request.sslConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
    ++m_pending;
    return headOnly ? m_manager->head(request) : m_manager->get(request);
}

void GuardedFetcher::fail(const QString &error, Done done)
{
    // The answer is always asynchronous, so callers see one order of events.
    ++m_pending;
    QTimer::singleShot(0, this, [this, error, done = std::move(done)] {
        --m_pending;
        FetchResult result;
        result.error = error;
        done(result);
    });
}

void GuardedFetcher::get(const QUrl &url, qint64 maxBytes, int timeoutMs, Origin origin, Done done)
{
    if (!Durvan::IsAllowedServiceUrl(url))
    {
        fail(u"address not allowed: "_s + url.toDisplayString(), std::move(done));
        return;
    }
    QNetworkReply *reply = start(url, timeoutMs, false);
    auto tooLarge = std::make_shared<bool>(false);
    // The target is resolved against the reply's current address. With Origin::Any only the
    // allow-list applies; otherwise the hop must keep the first request's origin. A refused hop
    // aborts the reply, which then finishes with an error.
    connect(reply, &QNetworkReply::redirected, this, [reply, url, origin](const QUrl &target) {
        const QUrl next = reply->url().resolved(target);
        const bool allowed =
            Durvan::IsAllowedServiceUrl(next) && (origin == Origin::Any || Durvan::IsSameOrigin(url, next));
        if (allowed)
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    // total is -1 while the size is unknown, so then only received can trip the cap. The flag is
    // shared so that finished reports the size, not the error the abort sets.
    connect(reply, &QNetworkReply::downloadProgress, this, [reply, maxBytes, tooLarge](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes)
        {
            *tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, tooLarge, done = std::move(done)] {
        reply->deleteLater();
        --m_pending;
        FetchResult result;
        result.url = reply->url();
        if (*tooLarge)
            result.error = u"answer larger than allowed"_s;
        else if (reply->error() != QNetworkReply::NoError)
            result.error = reply->errorString();
        else
        {
            result.body = reply->readAll();
            result.ok = true;
        }
        done(result);
    });
}

void GuardedFetcher::head(const QUrl &url, int timeoutMs, std::function<void(bool answered)> done)
{
    if (!Durvan::IsAllowedServiceUrl(url))
    {
        // A refused address answers false later, through the same deferred path as other refusals.
        fail(QString(), [done = std::move(done)](const FetchResult &) { done(false); });
        return;
    }
    QNetworkReply *reply = start(url, timeoutMs, true);
    connect(reply, &QNetworkReply::finished, this, [this, reply, done = std::move(done)] {
        reply->deleteLater();
        --m_pending;
        // Any status line counts: the server was reached over a connection we accepted.
        done(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
    });
}

namespace Durvan
{
void IsInternetConnected(GuardedFetcher &fetcher, const QUrl &probe, std::function<void(bool connected)> done)
{
    // The probe waits at most five seconds.
    fetcher.head(probe, PROBE_TIMEOUT_MS, std::move(done));
}
} // namespace Durvan
