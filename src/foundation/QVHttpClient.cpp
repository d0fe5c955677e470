/*
 * A blocking HTTP(S) client and the types that read its answers. send builds each request through
 * makeRequest and PrepareRequest and waits in a local event loop under a silence timer. It follows
 * redirects by hand and turns every outcome, answer or transport failure, into a TQVHttpResponse
 * without throwing. A process-wide registry of live replies lets AbortAllRequests end exchanges
 * running on any thread. TQVHttpResponse parses content into JSON or the result object, and
 * TQVHttpExceptionList joins its errors and warnings into display text.
 */
#include "foundation/QVHttpClient.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include <QEventLoop>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include "foundation/HttpLogging.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString TIME_OUT_TEXT = u"زمان ارتباط به پایان رسید"_s;
const QString ACCESS_DENIED_TEXT = u"دسترسی وجود ندارد"_s;
const QString ERROR_LINE_PREFIX = u"خطای "_s;
const QString WARNING_LINE_PREFIX = u"هشدار "_s;
// Sent as the User-Agent of every request built by PrepareRequest.
const QString USER_AGENT =
    u"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/114.0.0.0 Safari/537.36 Edg/114.0.1823.41"_s;
// Enough for any honest chain of redirects, few enough to stop a loop.
constexpr int MAX_REDIRECTS = 15;

// The exchanges under way, so that the end of the run can end them all.
struct LiveReplies
{
    // The mutex guards both the set and the flag, so a reply registered by LiveReply either sees
    // aborting or is reached by AbortAllRequests' loop, never neither.
    QMutex mutex;
    QSet<QNetworkReply *> replies;
    // Stays true from AbortAllRequests until ResumeRequests.
    bool aborting = false;
};

// A function-local static, built on first use with thread-safe initialisation and shared by every
// client on every thread.
LiveReplies &liveReplies()
{
    static LiveReplies live;
    return live;
}

// Registers a reply for as long as its exchange runs.
class LiveReply
{
public:
    // When an abort-all is in force, the abort is queued rather than called, so it runs on the
    // reply's own thread once send enters its event loop, and the new exchange fails at once.
    explicit LiveReply(QNetworkReply *reply) : m_reply(reply)
    {
        LiveReplies &live = liveReplies();
        const QMutexLocker lock(&live.mutex);
        live.replies.insert(reply);
        if (live.aborting)
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    }
    // In send, `live` is declared after `reply`, so this destructor removes the pointer before the
    // reply itself is deleted.
    ~LiveReply()
    {
        LiveReplies &live = liveReplies();
        const QMutexLocker lock(&live.mutex);
        live.replies.remove(m_reply);
    }
    LiveReply(const LiveReply &) = delete;
    LiveReply &operator=(const LiveReply &) = delete;

private:
    QNetworkReply *m_reply;
};

// A request body the network layer can read once only. Qt sends a request again by itself when
// the connection drops before the answer; for a POST that would deliver it twice (an invoice
// registered twice), so its body cannot be read again, and the drop becomes a failure the
// caller sees.
class OneShotBody final : public QIODevice
{
public:
    // Opened read-only at construction so the network layer can read from it straight away.
    explicit OneShotBody(QByteArray bytes) : m_bytes(std::move(bytes)) { open(QIODevice::ReadOnly); }
    // Sequential with a refusing reset means Qt cannot rewind the body to send it again.
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    // Bytes not yet handed out plus any held in QIODevice's own buffer.
    qint64 bytesAvailable() const override { return m_bytes.size() - m_read + QIODevice::bytesAvailable(); }
    // The whole length, matching the Content-Length that send sets.
    qint64 size() const override { return m_bytes.size(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Clamped to what remains: with 10 bytes of which 6 are read, a request for 100 gets 4; at
        // the end it returns 0, which marks the end of the data.
        const qint64 count = std::min(maxSize, static_cast<qint64>(m_bytes.size()) - m_read);
        std::memcpy(data, m_bytes.constData() + m_read, static_cast<size_t>(count));
        m_read += count;
        return count;
    }
    // Writing is refused with -1, since the device is opened read-only.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_read = 0;
};

// The enum's key, such as "TimeoutError", from Qt's meta-object data; a value without a key gets
// the generic name.
QString networkErrorName(QNetworkReply::NetworkError error)
{
    const char *key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    return key ? QString::fromLatin1(key) : u"NetworkError"_s;
}

// The Linux socket error behind a transport failure, where Qt's error names one.
std::optional<int> socketErrorNumber(QNetworkReply::NetworkError error)
{
    // Errors left out map to nothing, so send reports them by their Qt name instead of a number.
    switch (error)
    {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
        return ECONNREFUSED;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError:
    // The peer closed the connection before answering a request whose body is sent only once.
    case QNetworkReply::ContentReSendError:
        return ECONNRESET;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError:
        return EHOSTUNREACH;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return ETIMEDOUT;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return ENETDOWN;
    default:
        return std::nullopt;
    }
}

// With "text/html; Charset=\"ISO-8859-1\"; x=y", the text after "charset=" (8 characters) is cut
// at the first ';', trimmed and stripped of quotes, giving ISO-8859-1; no charset, decoding turned
// off or an unknown name all fall back to UTF-8.
QString decodeBody(const QByteArray &bytes, const QString &contentType, bool declaredCharset)
{
    if (declaredCharset)
    {
        const qsizetype at = contentType.indexOf(u"charset=", 0, Qt::CaseInsensitive);
        if (at >= 0)
        {
            QString charset = contentType.mid(at + 8).section(u';', 0, 0).trimmed();
            charset.remove(u'"');
            QStringDecoder decoder(charset.toLatin1().constData());
            if (decoder.isValid())
                return decoder.decode(bytes);
        }
    }
    return QString::fromUtf8(bytes);
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    const auto defaultPort = [](const QUrl &url) { return url.scheme() == u"https" ? 443 : 80; };
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && a.port(defaultPort(a)) == b.port(defaultPort(b));
}

// Only the address without its query: a query may carry a gateway password.
QString addressForLog(const QUrl &url)
{
    // User info and fragment are dropped as well.
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}
} // namespace

std::optional<QJsonObject> TQVHttpResponse::GetAsJson() const
{
    const QString text = Content.trimmed();
    // The cheap prefix test keeps plain-text answers away from the JSON parser.
    if (text.isEmpty() || !(text.startsWith(u'{') || text.startsWith(u'[')))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // A JSON array parses but is refused, since only an object is wanted.
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<TQVHttpResultDto> TQVHttpResponse::GetAsResultDto(const IQVSmsAnswerCheck &smsCheck) const
{
    TQVHttpResultDto result;
    // With the user's own gateway the content is not JSON at all; the gateway's rule alone decides
    // IsOk.
    if (smsCheck.UsesOwnGateway())
    {
        result.IsOk = smsCheck.CheckRemoteSMSResult(Content);
        result.Msg = Content;
        return result;
    }
    const std::optional<QJsonObject> json = GetAsJson();
    if (!json)
        return std::nullopt;
    // Through QVariant, a JSON number or bool also becomes text; an absent member keeps its
    // default.
    const auto text = [&](const QString &key, QString &target) {
        if (json->contains(key))
            target = json->value(key).toVariant().toString();
    };
    // Only "true", in any case, counts: JSON true becomes "true", but 1 or "yes" gives false.
    const auto flag = [&](const QString &key, bool &target) {
        if (json->contains(key))
            target = json->value(key).toVariant().toString().toLower() == u"true";
    };
    // A member that is not a whole number stops the reading; what was read so far stays.
    const auto number = [&](const QString &key, qint32 &target) {
        if (!json->contains(key))
            return true;
        const QJsonValue value = json->value(key);
        bool ok = false;
        if (value.isString())
        {
            const int parsed = value.toString().trimmed().toInt(&ok);
            if (ok)
                target = parsed;
            return ok;
        }
        const double d = value.toDouble();
        ok = value.isDouble() && std::trunc(d) == d && d >= std::numeric_limits<qint32>::min()
             && d <= std::numeric_limits<qint32>::max();
        if (ok)
            target = static_cast<qint32>(d);
        return ok;
    };
    flag(u"isOk"_s, result.IsOk);
    flag(u"showMsg"_s, result.ShowMsg);
    text(u"msg"_s, result.Msg);
    text(u"title"_s, result.Title);
    text(u"body"_s, result.Body);
    text(u"param1"_s, result.Param1);
    text(u"param2"_s, result.Param2);
    // icon is read only when count was read without trouble.
    if (number(u"count"_s, result.Count))
        number(u"icon"_s, result.Icon);
    return result;
}

bool TQVHttpExceptionList::HaveError(TQVHttpErrorType type) const
{
    return std::any_of(Errors.begin(), Errors.end(), [type](const auto &e) { return e.ErrorType == type; });
}

bool TQVHttpExceptionList::HaveError(TQVHttpErrorTypes types, const QString &AAppendMsg)
{
    bool found = false;
    // found is reported even when no prefix is applied.
    const bool prefix = !AAppendMsg.trimmed().isEmpty();
    for (TQVHttpErrorItem &item : Errors)
    {
        if (!types.contains(item.ErrorType))
            continue;
        found = true;
        if (prefix)
            item.msg = AAppendMsg + u"\r\n" + item.msg;
    }
    return found;
}

bool TQVHttpExceptionList::HaveWarning(TQVHttpErrorType type) const
{
    return std::any_of(Warnings.begin(), Warnings.end(), [type](const auto &e) { return e.ErrorType == type; });
}

// Each line is prefix, code, ". ", message.
static QStringList messageLines(const QList<TQVHttpErrorItem> &items, const QString &prefix)
{
    QStringList lines;
    for (const TQVHttpErrorItem &item : items)
        lines << prefix + item.code + u". " + item.msg;
    return lines;
}

QString TQVHttpExceptionList::GetAllErrorMsg() const
{
    return messageLines(Errors, ERROR_LINE_PREFIX).join(u"\r\n").trimmed();
}

QString TQVHttpExceptionList::GetAllWarningMsg() const
{
    return messageLines(Warnings, WARNING_LINE_PREFIX).join(u"\r\n").trimmed();
}

QString TQVHttpExceptionList::GetAllMsg() const
{
    QStringList lines = messageLines(Errors, ERROR_LINE_PREFIX);
    // A line holding one space separates the errors from the warnings; the final trim removes it
    // again when there are no warnings.
    if (!Errors.isEmpty())
        lines << u" "_s;
    lines << messageLines(Warnings, WARNING_LINE_PREFIX);
    return lines.join(u"\r\n").trimmed();
}

// AppVer is not used; Accept starts equal to the content type.
TQVHttpClient::TQVHttpClient(const QString &AppVer, const QString &AContentType)
    : m_manager(std::make_unique<QNetworkAccessManager>()), m_contentType(AContentType), m_accept(AContentType)
{
    Q_UNUSED(AppVer)
}

TQVHttpClient::~TQVHttpClient() = default;

// Does not change m_basicAuthentication.
void TQVHttpClient::setAuthorizeBearerToken(const QString &token)
{
    m_bearerToken = token;
    m_authorize = u"Bearer "_s + token;
}

void TQVHttpClient::setBasicCredentials(const QString &user, const QString &password)
{
    m_bearerToken.clear();
    m_basicAuthentication = true;
    // user "a" with password "b" gives "a:b", whose Base64 is "YTpi", so the header is "Basic
    // YTpi".
    m_authorize = u"Basic "_s + QString::fromLatin1((user + u':' + password).toUtf8().toBase64());
}

QString TQVHttpClient::TimeOutMessage()
{
    return TIME_OUT_TEXT;
}

TQVHttpResponse TQVHttpClient::SocketFailureResponse(int errorNumber, const QString &errorText)
{
    TQVHttpResponse response;
    response.TransportFailure = true;
    // Only access denied and time-out get fixed codes and texts; any other number becomes the
    // ResponseCode itself, with the system's text.
    if (errorNumber == EACCES)
    {
        response.ResponseCode = 403;
        response.Message = ACCESS_DENIED_TEXT;
    }
    else if (errorNumber == ETIMEDOUT)
    {
        response.ResponseCode = 408;
        response.Message = TIME_OUT_TEXT;
    }
    else
    {
        response.ResponseCode = errorNumber;
        response.Message = errorText;
    }
    return response;
}

TQVHttpResponse TQVHttpClient::Get(const QString &Url)
{
    // A read time-out of a GET is reported like any other failure, as it always was.
    return send(u"GET"_s, Url, {}, BodyDecoding::declaredCharset, false);
}

TQVHttpResponse TQVHttpClient::Post(const QString &Data, const QString &Url)
{
    return send(u"POST"_s, Url, Data.toUtf8(), BodyDecoding::declaredCharset, true);
}

TQVHttpResponse TQVHttpClient::PostStream(const QString &Data, const QString &Url)
{
    return send(u"POST"_s, Url, Data.toUtf8(), BodyDecoding::utf8, true);
}

QNetworkRequest TQVHttpClient::PrepareRequest(const QUrl &url, const QString &contentType, const QString &accept)
{
    QNetworkRequest request(url);
    // Redirects are manual so that send can check each target's scheme and decide about
    // Authorization itself.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);

    // "; charset=utf-8" is always appended, since send encodes bodies as UTF-8.
    request.setRawHeader("Content-Type", (contentType + u"; charset=utf-8").toUtf8());
    request.setRawHeader("Accept", accept.toUtf8());
    request.setRawHeader("Content-Encoding", "utf-8");
    request.setRawHeader("User-Agent", USER_AGENT.toUtf8());
    return request;
}

TQVHttpResponse TQVHttpClient::TransportFailureResponse(const QNetworkReply &reply)
{
    if (const std::optional<int> number = socketErrorNumber(reply.error()))
        return SocketFailureResponse(*number, reply.errorString());
    // Without a socket error number, ResponseCode stays -1 and the message carries the Qt error
    // name.
    TQVHttpResponse response;
    response.TransportFailure = true;
    response.Message = networkErrorName(reply.error()) + u": " + reply.errorString();
    return response;
}

QNetworkRequest TQVHttpClient::makeRequest(const QUrl &url, bool withAuthorization) const
{
    QNetworkRequest request = PrepareRequest(url, m_contentType, m_accept);
    // An Authorization among the custom headers is dropped too when the target is another origin.
    for (auto it = m_headers.begin(); it != m_headers.end(); ++it)
    {
        if (!withAuthorization && it.key().compare(u"Authorization", Qt::CaseInsensitive) == 0)
            continue;
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    }
    // Set after the custom headers, so the client's own authorisation replaces any Authorization
    // in m_headers.
    if (withAuthorization && !m_authorize.isEmpty())
        request.setRawHeader("Authorization", m_authorize.toUtf8());
    return request;
}

void TQVHttpClient::AbortAllRequests()
{
    LiveReplies &live = liveReplies();
    const QMutexLocker lock(&live.mutex);
    // The flag is set under the same lock LiveReply takes, so a reply registering right now either
    // sees the flag or is in the set.
    live.aborting = true;
    // Each reply belongs to the thread of its exchange; the abort is handed to that thread.
    for (QNetworkReply *reply : std::as_const(live.replies))
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

void TQVHttpClient::ResumeRequests()
{
    LiveReplies &live = liveReplies();
    const QMutexLocker lock(&live.mutex);
    live.aborting = false;
}

TQVHttpResponse TQVHttpClient::send(const QString &method, const QString &urlText, const QByteArray &body,
                                    BodyDecoding decoding, bool readTimeoutIsFailureRow)
{
    TQVHttpResponse response;
    // The origin stays fixed for the whole chain; every hop is compared with it, not with the
    // previous hop.
    const QUrl origin = QUrl::fromUserInput(urlText);
    QUrl url = origin;
    QByteArray verb = method.toLatin1();
    QByteArray payload = body;
    int lastStatus = -1;

    // lastStatus is -1 until some answer arrives; after a redirect it holds that redirect's
    // status, such as 302 for too many redirects.
    const auto failure = [&](const QString &name, const QString &text) {
        response.ResponseCode = lastStatus;
        response.Message = name + u": " + text;
        qCDebug(lcHttpTraffic) << "request failed:" << addressForLog(url) << response.Message;
        return response;
    };

    // One pass per request: hop 0 is the first, so at most 15 redirects are followed, in 16
    // requests.
    for (int hop = 0;; ++hop)
    {
        qCDebug(lcHttpTraffic) << "request:" << verb << addressForLog(url) << payload.size() << "bytes";
        QNetworkRequest request = makeRequest(url, sameOrigin(url, origin));
        // Declared before reply, so the reply, which reads from this device, is destroyed first.
        std::unique_ptr<OneShotBody> upload;
        std::unique_ptr<QNetworkReply> reply;
        if (verb == "GET")
        {
            reply.reset(m_manager->get(request));
        }
        else
        {
            // Every verb but GET sends a body, even an empty one.
            upload = std::make_unique<OneShotBody>(payload);
            request.setHeader(QNetworkRequest::ContentLengthHeader, payload.size());
            // Without buffering, Qt holds no copy of the body to send again; together with
            // OneShotBody, a dropped connection becomes a visible failure.
            request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
            reply.reset(m_manager->sendCustomRequest(request, verb, upload.get()));
        }
        const LiveReply live(reply.get());
        bool requestSent = false;
        bool timedOut = false;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setInterval(m_readTimeout);
        // The abort finishes the reply, and finished quits the loop.
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            reply->abort();
        });
        // The timer measures silence, not total time: it restarts when the request is sent and on
        // every bit of upload or download progress.
        QObject::connect(reply.get(), &QNetworkReply::requestSent, &loop, [&] {
            requestSent = true;
            timer.start();
        });
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&] { timer.start(); });
        QObject::connect(reply.get(), &QNetworkReply::uploadProgress, &loop, [&] { timer.start(); });
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Started before the loop, so it also covers connecting.
        timer.start();
        // A reply already finished has already emitted finished, and waiting would never end.
        if (!reply->isFinished())
            loop.exec();
        timer.stop();

        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (timedOut)
        {
            // Time-out before the request was sent, while connecting, is reported as ETIMEDOUT,
            // which gives 408 with the time-out text, for GET as well.
            if (!requestSent)
                return SocketFailureResponse(ETIMEDOUT, {});
            response.TransportFailure = true;
            if (readTimeoutIsFailureRow)
            {
                response.ResponseCode = 408;
                response.Message = TIME_OUT_TEXT;
                return response;
            }
            return failure(u"ReadTimeout"_s, reply->errorString());
        }
        // No status means no HTTP answer came: refused, unreachable, aborted or failed in TLS.
        if (!statusAttribute.isValid())
        {
            response.TransportFailure = true;
            if (socketErrorNumber(reply->error()))
                return TransportFailureResponse(*reply);
            return failure(networkErrorName(reply->error()), reply->errorString());
        }

        const int status = statusAttribute.toInt();
        lastStatus = status;
        const QByteArray bytes = reply->readAll();
        const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        const bool isRedirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        const QVariant location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
        // With redirects turned off or no Location header, a 3xx falls through to the error-status
        // failure below.
        if (isRedirect && m_handleRedirects && location.isValid())
        {
            // A relative Location is resolved against the current address.
            const QUrl target = url.resolved(location.toUrl());
            if (hop >= MAX_REDIRECTS)
                return failure(u"TooManyRedirects"_s, u"more than %1 redirects"_s.arg(MAX_REDIRECTS));
            if (target.scheme() != u"http" && target.scheme() != u"https")
                return failure(u"InsecureRedirectError"_s, u"redirect to an unsupported scheme refused"_s);
            if (url.scheme() == u"https" && target.scheme() == u"http")
                return failure(u"InsecureRedirectError"_s, u"redirect from https to http refused"_s);
            // A POST answered by 301 becomes a GET without body, as does any 303; 307 and 308 keep
            // the verb and body; 302 keeps them unless hoTreat302Like303 is set.
            const bool toGet = status == 303 || (status == 302 && (m_options & int(THttpOption::hoTreat302Like303)))
                               || (status == 301 && verb == "POST");
            if (toGet)
            {
                verb = "GET";
                payload.clear();
            }
            url = target;
            continue;
        }

        // Content is filled for error statuses too, so the caller still sees the server's error
        // body.
        response.Content = decodeBody(bytes, contentType, decoding == BodyDecoding::declaredCharset);
        if (status >= 200 && status < 300)
        {
            response.ResponseCode = status;
            response.Message.clear();
            qCDebug(lcHttpTraffic) << "answer:" << status << addressForLog(url) << bytes.size() << "bytes";
            return response;
        }
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        // For example "HttpProtocolError: HTTP/1.1 404 Not Found"; the trim drops the trailing
        // space when there is no reason phrase.
        return failure(u"HttpProtocolError"_s, u"HTTP/1.1 %1 %2"_s.arg(status).arg(reason).trimmed());
    }
}
