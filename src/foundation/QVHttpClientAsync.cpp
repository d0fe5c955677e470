/*
 * Runs one typed HTTP exchange on a pooled background thread and delivers its outcome to the
 * user-interface thread. requestWith builds a TQVHttpClient from the object's settings, sends a
 * GET or a POST, and passes a 200 answer to the caller's converter. It throws a
 * TQVHttpExceptionList when that answer cannot be read, or, when a handler is set, when the status
 * is not 200. execute wraps the call so every failure becomes an error list inside a TOutcome.
 * handOver then queues the outcome to the application object, where one callback is picked.
 */
#include "foundation/QVHttpClientAsync.h"

#include <exception>

#include <QCoreApplication>
#include <QRunnable>
#include <QThreadPool>

#include "foundation/HttpLogging.h"
#include "foundation/NetworkFailureText.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString NO_PROPER_ANSWER_TEXT = u"پیغام مناسبی از سمت سرور دریافت نشد"_s;
const QString UNKNOWN_FAILURE_TEXT = u"خطای ناشناخته در ارسال درخواست"_s;

// Wraps an exception that is not an error list into a list with one network-error item under code
// "701", keeping the exception's own text as the item's message.
TQVHttpExceptionList unexpectedFailure(const QString &message)
{
    TQVHttpExceptionList list(UNKNOWN_FAILURE_TEXT);
    list.Errors.append(TQVHttpErrorItem(u"701"_s, message, TQVHttpErrorType::etNetworkError));
    return list;
}

// The item's code is the response code as text, so a status of 404 gives an item "404".
TQVHttpExceptionList statusFailure(const TQVHttpResponse &response)
{
    // Never an empty message: callers show it as it is. A request that got no answer says what
    // the user can do about it; the code stays the socket's, which callers test.
    const QString text = response.TransportFailure    ? Durvan::NetworkFailureText(response)
                         : response.Message.isEmpty() ? u"HTTP %1"_s.arg(response.ResponseCode)
                                                      : response.Message;
    // The list's own message is the transport text only when nothing came back; otherwise it stays
    // the server's message, which may be empty even though the item's text is not.
    TQVHttpExceptionList list(response.TransportFailure ? text : response.Message);
    TQVHttpErrorItem item(QString::number(response.ResponseCode), text, TQVHttpErrorType::etNetworkError);
    item.NoAnswer = response.TransportFailure;
    list.Errors.append(item);
    return list;
}

QThreadPool &requestPool()
{
    // One pool for the whole process, created on first use and parented to the application object
    // that exists at that moment; the static initialiser runs once even with concurrent first
    // callers.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool(QCoreApplication::instance());
        p->setObjectName(u"durvan-http-requests"_s);
        // Each call holds its thread while it waits for the peer; callers keep only a few going.
        p->setMaxThreadCount(16);
        return p;
    }();
    return *pool;
}
} // namespace

TQVHttpClientAsyncBase::TQVHttpClientAsyncBase(QString AId, QString AAppVer, QString AContentType)
    : Id(std::move(AId)), HttpContentType(AContentType), HttpAccept(std::move(AContentType)), AppVer(std::move(AAppVer))
{
}

// Shared by the blocking Request and the background path. Returns true only when the status is 200
// and the converter produced an object; a 200 answer of "null" returns false without throwing.
bool TQVHttpClientAsyncBase::requestWith(const TQVApiRquest &ARequest, TQVHttpResponse &AResponse,
                                         const TConverter &convert, IResultErrorHandler *handler) const
{
    TQVHttpClient client(AppVer, HttpContentType);
    client.setHttpAccept(HttpAccept);
    client.setReadTimeout(ReadTimeout);
    client.setHttpOptions(int(TQVHttpClient::THttpOption::hoKeepOrigProtocol)
                          | int(TQVHttpClient::THttpOption::hoForceEncodeParams)
                          | int(TQVHttpClient::THttpOption::hoTreat302Like303));
    client.setBasicAuthentication(false);
    client.setHeaders(Headers);
    client.setHandleRedirects(HandleRedirects);

    AResponse = ARequest.Method == TQVApiRquestMethod::armGet ? client.Get(ARequest.Url)
                                                              : client.PostStream(ARequest.Data, ARequest.Url);
    // Only status 200 counts as an answer to convert; any other code, including other 2xx codes,
    // takes the failure path at the end.
    if (AResponse.ResponseCode == 200)
    {
        switch (convert(AResponse.Content))
        {
        case TConversion::converted:
            return true;
        case TConversion::noObject:
            return false;
        case TConversion::failed:
            // A failed conversion leaves the switch and builds an error list below.
            break;
        }
        std::optional<TQVHttpExceptionList> list;
        // The handler may read the body as the server's own error list; with no handler, or when
        // it returns nothing, the list gets the fixed text.
        if (handler)
            list = handler->HandleResultError(AResponse.Content, false);
        if (!list)
            list.emplace(NO_PROPER_ANSWER_TEXT);
        // A list with no error or warning would reach OnError in handOver; the etBadResponse item
        // "700" makes it reach OnResultError instead.
        if (!list->HaveErrorOrWarning())
            list->Errors.append(TQVHttpErrorItem(u"700"_s, NO_PROPER_ANSWER_TEXT, TQVHttpErrorType::etBadResponse));
        throw *list;
    }
    // Without a handler a non-200 status just returns false; execute then builds the same list
    // itself.
    if (handler)
        throw statusFailure(AResponse);
    return false;
}

TQVHttpClientAsyncBase::TOutcome TQVHttpClientAsyncBase::execute(const TQVApiRquest &ARequest,
                                                                 const TConverter &convert,
                                                                 IResultErrorHandler *handler) const
{
    // A 200 "null" answer leaves ok false and errors as the default empty list, so handOver routes
    // it to onError.
    TOutcome outcome;
    try
    {
        TQVHttpResponse response;
        outcome.ok = requestWith(ARequest, response, convert, handler);
        qCDebug(lcHttpTraffic) << "typed request done:" << Id << response.ResponseCode;
        // Without a handler a failed status raises nothing; the callback still gets what failed.
        if (!outcome.ok && response.ResponseCode != 200)
            outcome.errors = statusFailure(response);
    }
    catch (const TQVHttpExceptionList &list)
    {
        outcome.errors = list;
        qCDebug(lcHttpTraffic) << "typed request error list:" << Id << list.message().left(100);
    }
    catch (const std::exception &e)
    {
        outcome.errors = unexpectedFailure(QString::fromUtf8(e.what()));
        qCDebug(lcHttpTraffic) << "typed request error:" << Id << QString::fromUtf8(e.what()).left(100);
    }
    catch (...)
    {
        // Exceptions of other types carry no text, so a fixed message is used.
        outcome.errors = unexpectedFailure(u"unknown failure"_s);
    }
    return outcome;
}

void TQVHttpClientAsyncBase::startThread(std::function<void()> job)
{
    // With all 16 threads busy, the job waits in the pool's queue.
    requestPool().start(std::move(job));
}

void TQVHttpClientAsyncBase::handOver(const QPointer<QObject> &receiver, bool hadReceiver, const QString &id,
                                      TOutcome outcome, std::function<void()> onResult, TOnErrorList onResultError,
                                      TOnErrorList onError)
{
    // Posted to the application object, which outlives every receiver; the receiver itself is
    // checked on the user-interface thread, where it would be destroyed.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [receiver, hadReceiver, id, outcome = std::move(outcome), onResult = std::move(onResult),
         onResultError = std::move(onResultError), onError = std::move(onError)] {
            // A receiver given at start but since destroyed cancels every callback; with no
            // receiver at all, the callbacks always run.
            if (hadReceiver && !receiver)
                return;
            try
            {
                // Success comes first, then any bad-response item sends the list to onResultError,
                // and everything else goes to onError. A missing onResultError drops a
                // bad-response outcome rather than falling through to onError.
                if (outcome.ok)
                {
                    onResult();
                }
                else if (outcome.errors.HaveErrorOrWarning(TQVHttpErrorType::etBadResponse))
                {
                    if (onResultError)
                        onResultError(id, outcome.errors);
                }
                else if (onError)
                {
                    onError(id, outcome.errors);
                }
            }
            catch (const std::exception &e)
            {
                // The receiver is checked again because the callback that threw ran first and may
                // have destroyed it.
                if (onError && (!hadReceiver || receiver))
                    onError(id, unexpectedFailure(QString::fromUtf8(e.what())));
            }
            catch (...)
            {
                if (onError && (!hadReceiver || receiver))
                    onError(id, unexpectedFailure(u"unknown failure"_s));
            }
        },
        Qt::QueuedConnection);
}
