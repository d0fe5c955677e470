/*
 * Runs one JSON request on a shared network manager and turns its outcome into exactly one of two
 * signals. Start drops any earlier reply, builds the request with a bearer header when a token is
 * set, and arms a single-shot read timer. Each upload or download progress step restarts that
 * timer, so the time-out measures silence, not total duration. Either the timer fires first, and
 * the reply is aborted and reported as a 408, or the reply finishes and deliver routes its status
 * and body to OnResult or OnNotResult. Terminate is the one place a reply is let go, and the
 * destructor calls it.
 */
#include "books/ApiRequestAsync.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "books/RemoteSmsGateway.h"
#include "foundation/Logging.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString CONTENT_TYPE = u"application/json"_s;
constexpr int MAX_REDIRECTS = 15;

// Neither the query (a gateway password may stand in it) nor the body is ever logged.
QString addressForLog(const QUrl &url)
{
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}
} // namespace

// A null check is replaced by the maker's answer check, so deliver can always dereference m_check.
TApiRequestAsync::TApiRequestAsync(QNetworkAccessManager &manager, TQVApiRquest request, QString token,
                                   std::shared_ptr<const IQVSmsAnswerCheck> check, QObject *parent)
    : QObject(parent), m_manager(manager), m_request(std::move(request)), m_token(std::move(token)),
      m_check(check ? std::move(check) : std::make_shared<TMakerAnswerCheck>())
{
    m_readTimer.setSingleShot(true);
    m_readTimer.setInterval(ReadTimeoutMs);
    connect(&m_readTimer, &QTimer::timeout, this, &TApiRequestAsync::handleTimeOut);
}

TApiRequestAsync::~TApiRequestAsync()
{
    Terminate();
}

void TApiRequestAsync::Start()
{
    // Calling Start again first lets go of the previous reply, so only one reply is ever connected
    // to this object.
    Terminate();
    const QUrl url(m_request.Url);
    QNetworkRequest request = TQVHttpClient::PrepareRequest(url, CONTENT_TYPE, CONTENT_TYPE);
    // A token never follows a redirect to another origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, m_token.isEmpty()
                                                                       ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                                       : QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(MAX_REDIRECTS);
    if (!m_token.isEmpty())
        request.setRawHeader("Authorization", (u"Bearer "_s + m_token).toUtf8());
    const bool get = m_request.Method == TQVApiRquestMethod::armGet;
    qCDebug(lcBooks) << "web request:" << (get ? "GET" : "POST") << addressForLog(url);
    m_reply = get ? m_manager.get(request) : m_manager.post(request, m_request.Data.toUtf8());
    connect(m_reply, &QNetworkReply::finished, this, &TApiRequestAsync::handleFinished);
    // Any progress restarts the timer: a slow transfer that is still moving is not cut off, only
    // ReadTimeoutMs of silence is.
    connect(m_reply, &QNetworkReply::downloadProgress, &m_readTimer, qOverload<>(&QTimer::start));
    connect(m_reply, &QNetworkReply::uploadProgress, &m_readTimer, qOverload<>(&QTimer::start));
    // Started here as well, so a server that never sends a byte still times out.
    m_readTimer.start();
}

void TApiRequestAsync::Terminate()
{
    m_readTimer.stop();
    if (!m_reply)
        return;
    // m_reply is cleared and the reply disconnected before abort, so the finished signal that an
    // abort raises never reaches handleFinished.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void TApiRequestAsync::handleTimeOut()
{
    qCDebug(lcBooks) << "web request timed out:" << addressForLog(QUrl(m_request.Url));
    // Terminate runs before the signal, so a slot that calls Start again begins with no reply and
    // no running timer.
    Terminate();
    TQVHttpResponse response;
    response.ResponseCode = 408;
    response.Message = TQVHttpClient::TimeOutMessage();
    emit OnNotResult(response);
}

void TApiRequestAsync::handleFinished()
{
    m_readTimer.stop();
    // Taking and clearing m_reply first makes a second finished, or one that arrives after
    // Terminate, return at once.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    reply->disconnect(this);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    TQVHttpResponse response;
    // No HTTP status means no HTTP answer arrived at all, so the transport error becomes the
    // response.
    if (!status.isValid())
    {
        response = TQVHttpClient::TransportFailureResponse(*reply);
    }
    else
    {
        response.ResponseCode = status.toInt();
        response.Content = QString::fromUtf8(reply->readAll());
        // A 404 with the reason "Not Found" gives "HttpProtocolError: HTTP/1.1 404 Not Found", and
        // trimmed drops the trailing space when the reason is empty. The body is kept for every
        // status.
        if (response.ResponseCode != 200)
            response.Message = u"HttpProtocolError: HTTP/1.1 %1 %2"_s.arg(response.ResponseCode)
                                   .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                                   .trimmed();
    }
    qCDebug(lcBooks) << "web answer:" << response.ResponseCode << addressForLog(reply->url());
    deliver(response);
}

void TApiRequestAsync::deliver(const TQVHttpResponse &response)
{
    // A 200 whose body the check cannot read as a result falls through to OnNotResult with the
    // whole response.
    if (response.ResponseCode == 200)
    {
        if (const std::optional<TQVHttpResultDto> result = response.GetAsResultDto(*m_check))
        {
            emit OnResult(*result);
            return;
        }
    }
    emit OnNotResult(response);
}
