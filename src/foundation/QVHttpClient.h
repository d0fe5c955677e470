#pragma once

#include <memory>
#include <optional>

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

#include "foundation/DurvanException.h"
#include "foundation/IQVSmsAnswerCheck.h"

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QUrl;

enum class TQVApiRquestMethod
{
    armPost,
    armGet
};

// One request to be sent. Plain value: whoever builds it keeps it.
struct TQVApiRquest
{
    TQVApiRquest() = default;
    TQVApiRquest(QString iUrl, QString iData, TQVApiRquestMethod iMethod)
        : Url(std::move(iUrl)), Data(std::move(iData)), Method(iMethod)
    {
    }

    QString Url;
    QString Data; // the body; empty for GET
    TQVApiRquestMethod Method = TQVApiRquestMethod::armPost;
};

// The maker's standard answer object.
struct TQVHttpResultDto
{
    bool IsOk = false;
    QString Msg;
    QString Title;
    QString Body;
    QString Param1;
    QString Param2;
    qint32 Count = 0;
    bool ShowMsg = false;
    qint32 Icon = 0;

    bool operator==(const TQVHttpResultDto &) const = default;
};

// The raw answer of one call. ResponseCode is the HTTP status, or one of the substitute codes
// below when the call failed before an answer came; Message is empty on success.
struct TQVHttpResponse
{
    int ResponseCode = -1;
    QString Content;
    QString Message;
    // No answer came: the server was not reached, refused, went silent or failed the TLS
    // handshake. ResponseCode then holds the socket error number (408 for a time-out, 403 for
    // access denied) and Message the system's text.
    bool TransportFailure = false;

    // The trimmed content as a JSON object when it looks like JSON and parses as an object.
    std::optional<QJsonObject> GetAsJson() const;
    // The maker's answer object read from Content, or, with the user's own gateway, an answer
    // judged by the gateway's success rule with the whole content as its message.
    std::optional<TQVHttpResultDto> GetAsResultDto(const IQVSmsAnswerCheck &smsCheck) const;
};

enum class TQVHttpErrorType
{
    etNetworkError,
    etServerError,
    etRequestError,
    etBadResponse
};

class TQVHttpErrorTypes
{
public:
    TQVHttpErrorTypes(std::initializer_list<TQVHttpErrorType> types)
    {
        for (const TQVHttpErrorType type : types)
            m_bits |= bit(type);
    }
    bool contains(TQVHttpErrorType type) const { return (m_bits & bit(type)) != 0; }

private:
    static unsigned bit(TQVHttpErrorType type) { return 1u << static_cast<unsigned>(type); }
    unsigned m_bits = 0;
};

struct TQVHttpErrorItem
{
    TQVHttpErrorItem() = default;
    TQVHttpErrorItem(QString ACode, QString AMsg, TQVHttpErrorType AType)
        : code(std::move(ACode)), msg(std::move(AMsg)), ErrorType(AType)
    {
    }

    QString code;
    QString msg;
    TQVHttpErrorType ErrorType = TQVHttpErrorType::etNetworkError;
    QVariant detail; // free for whoever produces the item
    // The server was not reached or did not answer: nothing it holds (an id, a key) is to blame.
    bool NoAnswer = false;
};

// The errors and warnings of one call; thrown by the blocking typed request, handed to the
// callbacks of the background one.
class TQVHttpExceptionList : public Durvan::DurvanException
{
public:
    explicit TQVHttpExceptionList(QString AMessage) : DurvanException(std::move(AMessage)) {}

    QList<TQVHttpErrorItem> Errors;
    QList<TQVHttpErrorItem> Warnings;

    bool HaveError() const { return !Errors.isEmpty(); }
    bool HaveError(TQVHttpErrorType type) const;
    // Also puts AAppendMsg and a line break in front of the message of every matching error,
    // again on every call, when the trimmed AAppendMsg is not empty.
    bool HaveError(TQVHttpErrorTypes types, const QString &AAppendMsg);
    bool HaveWarning() const { return !Warnings.isEmpty(); }
    bool HaveWarning(TQVHttpErrorType type) const;
    bool HaveErrorOrWarning() const { return HaveError() || HaveWarning(); }
    bool HaveErrorOrWarning(TQVHttpErrorType type) const { return HaveError(type) || HaveWarning(type); }

    QString GetAllErrorMsg() const;
    QString GetAllWarningMsg() const;
    QString GetAllMsg() const;
};

// Turns the body of a 200 answer that was not the expected object into the server's errors
// (nothing when it finds none). Called on request threads: implementations keep no unguarded
// state.
class IResultErrorHandler
{
public:
    virtual ~IResultErrorHandler() = default;
    virtual std::optional<TQVHttpExceptionList> HandleResultError(const QString &AContent, bool ARise) = 0;
};

// Blocking HTTP(S) client for one thread: it waits in a local event loop, so it is made, used and
// destroyed on the same thread. No call throws for a network or HTTP failure; every failure ends
// in the response:
//
//   failure                               ResponseCode        Message
//   read time-out (POST)                  408                 the time-out text
//   connection refused / timed out (all)  13 -> 403, 110 -> 408, other Linux errno: the number
//   read time-out (GET), TLS failure,     the last status     "<error name>: <error text>"
//   HTTP error status, refused redirect   received, or -1
//
// TLS peers are verified against the system store and by host name, TLS 1.2 or newer. A redirect
// is followed only from http to http(s) or https to https, and carries the Authorization header
// only to the same scheme, host and port.
class TQVHttpClient final
{
public:
    enum class THttpOption
    {
        hoKeepOrigProtocol = 1,
        hoForceEncodeParams = 2,
        hoTreat302Like303 = 4
    };

    explicit TQVHttpClient(const QString &AppVer, const QString &AContentType);
    ~TQVHttpClient();
    TQVHttpClient(const TQVHttpClient &) = delete;
    TQVHttpClient &operator=(const TQVHttpClient &) = delete;

    TQVHttpResponse Get(const QString &Url);
    TQVHttpResponse Post(const QString &Data, const QString &Url);
    // As Post, but the answer is always read as UTF-8, whatever charset it declares.
    TQVHttpResponse PostStream(const QString &Data, const QString &Url);

    const QString &AuthorizeBearerToken() const { return m_bearerToken; }
    void setAuthorizeBearerToken(const QString &token);
    // Basic authorisation from a user name and password; replaces any bearer token.
    void setBasicCredentials(const QString &user, const QString &password);
    bool BasicAuthentication() const { return m_basicAuthentication; }
    void setBasicAuthentication(bool on) { m_basicAuthentication = on; }
    // Copied into every request; a later change of the caller's table is not seen.
    const QHash<QString, QString> &Headers() const { return m_headers; }
    void setHeaders(const QHash<QString, QString> &headers) { m_headers = headers; }
    int ReadTimeout() const { return m_readTimeout; }
    void setReadTimeout(int milliseconds) { m_readTimeout = milliseconds; }
    const QString &HttpAccept() const { return m_accept; }
    void setHttpAccept(const QString &accept) { m_accept = accept; }
    const QString &HttpContentType() const { return m_contentType; }
    void setHttpContentType(const QString &contentType) { m_contentType = contentType; }
    int HttpOptions() const { return m_options; }
    void setHttpOptions(int options) { m_options = options; }
    bool HandleRedirects() const { return m_handleRedirects; }
    void setHandleRedirects(bool on) { m_handleRedirects = on; }

    // Ends every exchange under way on any thread at once, as a failure; exchanges started later
    // fail at once too. For the end of the run, which never waits for the network.
    static void AbortAllRequests();
    // A new run of the program in the same process (the end-to-end tests start one after another)
    // sends again.
    static void ResumeRequests();

    // The response for a transport failure that carried a Linux socket error number.
    static TQVHttpResponse SocketFailureResponse(int errorNumber, const QString &errorText);
    // The response of a reply that ended without an HTTP status (refused, unreachable, TLS).
    static TQVHttpResponse TransportFailureResponse(const QNetworkReply &reply);
    static QString TimeOutMessage();
    // A request as every exchange of the program starts it: TLS 1.2 or newer with the peer
    // verified, the content type with its charset, Accept, no cache, HTTP/1.1, redirects left to
    // the caller. No Authorization.
    static QNetworkRequest PrepareRequest(const QUrl &url, const QString &contentType, const QString &accept);

private:
    enum class BodyDecoding
    {
        declaredCharset,
        utf8
    };

    TQVHttpResponse send(const QString &method, const QString &url, const QByteArray &body, BodyDecoding decoding,
                         bool readTimeoutIsFailureRow);
    QNetworkRequest makeRequest(const QUrl &url, bool withAuthorization) const;

    std::unique_ptr<QNetworkAccessManager> m_manager;
    QString m_authorize;
    QString m_bearerToken;
    bool m_basicAuthentication = false;
    QHash<QString, QString> m_headers;
    QString m_contentType;
    QString m_accept;
    int m_readTimeout = 5000;
    int m_options = 0;
    bool m_handleRedirects = true;
};
