#pragma once

#include <concepts>
#include <functional>
#include <memory>

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QString>

#include "foundation/QVBaseDto.h"
#include "foundation/QVHttpClient.h"

class QObject;

// What the typed request does apart from the answer's type: the exchange, the error lists and
// the hand-over to the user-interface thread.
class TQVHttpClientAsyncBase
{
public:
    using TOnErrorList = std::function<void(const QString &Id, const TQVHttpExceptionList &list)>;

    TQVHttpClientAsyncBase(QString AId, QString AAppVer, QString AContentType);

    QString Id;    // handed back to every callback
    QString Token; // kept for the caller
    QHash<QString, QString> Headers;
    int ReadTimeout = 5000;
    QString HttpContentType;
    QString HttpAccept;
    QString AppVer;
    // The tax API answers in place; its client turns this off.
    bool HandleRedirects = true;

protected:
    enum class TConversion
    {
        converted,
        noObject,
        failed
    };
    using TConverter = std::function<TConversion(const QString &content)>;

    struct TOutcome
    {
        bool ok = false;
        TQVHttpExceptionList errors{QString()};
    };

    // Throws TQVHttpExceptionList for an unreadable 200 answer, and, when a handler is set, for
    // any other status.
    bool requestWith(const TQVApiRquest &ARequest, TQVHttpResponse &AResponse, const TConverter &convert,
                     IResultErrorHandler *handler) const;
    // The body of the request thread: never throws.
    TOutcome execute(const TQVApiRquest &ARequest, const TConverter &convert, IResultErrorHandler *handler) const;
    // Runs job on a request thread of its own.
    static void startThread(std::function<void()> job);
    // Calls exactly one callback on the user-interface thread, unless the receiver is gone.
    static void handOver(const QPointer<QObject> &receiver, bool hadReceiver, const QString &id, TOutcome outcome,
                         std::function<void()> onResult, TOnErrorList onResultError, TOnErrorList onError);
};

// One typed call of a JSON API: a 200 answer becomes a T (a TQVBaseDto), anything else an error
// list. Configure a value, then RequestAsync; the object may go out of scope right after, since
// the request thread works on its own copy.
//
// Routing of the background call (one callback per request, on the user-interface thread):
//   the answer read as T                                  -> OnResult
//   a 200 answer that is not a T (error "700" or the handler's errors) -> OnResultError
//   a failed transfer, another status, an unexpected failure ("701")   -> OnError
// A receiver that is destroyed before the hand-over gets no call.
template <typename T>
requires std::derived_from<T, TQVBaseDto>
class TQVHttpClientAsync final : public TQVHttpClientAsyncBase
{
public:
    using TOnResult = std::function<void(const QString &Id, const T &result)>;

    TQVHttpClientAsync(QString AId, QString AAppVer, QString AContentType)
        : TQVHttpClientAsyncBase(std::move(AId), std::move(AAppVer), std::move(AContentType))
    {
    }

    // The blocking exchange on the calling thread. True with AResult filled when the 200 answer
    // was a T; may throw TQVHttpExceptionList.
    bool Request(const TQVApiRquest &ARequest, TQVHttpResponse &AResponse, T &AResult) const
    {
        return requestWith(ARequest, AResponse, converter(AResult), ResultErrorHandler().get());
    }

    // receiver: the object the callbacks belong to, living on the user-interface thread; nullptr
    // when they belong to nothing that can go away.
    void RequestAsync(const TQVApiRquest &ARequest, QObject *receiver, TOnResult AOnResult, TOnErrorList AOnResultError,
                      TOnErrorList AOnError) const
    {
        const TQVHttpClientAsync self = *this;
        const std::shared_ptr<IResultErrorHandler> handler = ResultErrorHandler();
        const QPointer<QObject> guard(receiver);
        const bool hadReceiver = receiver != nullptr;
        startThread([self, ARequest, handler, guard, hadReceiver, AOnResult, AOnResultError, AOnError] {
            auto result = std::make_shared<T>();
            TOutcome outcome = self.execute(ARequest, converter(*result), handler.get());
            handOver(
                guard, hadReceiver, self.Id, std::move(outcome),
                [AOnResult, result, id = self.Id] {
                    if (AOnResult)
                        AOnResult(id, *result);
                },
                AOnResultError, AOnError);
        });
    }

    // One handler per answer type, shared by every request of that type; set it on the
    // user-interface thread before starting requests (a running request keeps the one it took).
    static void SetResultErrorHandler(std::shared_ptr<IResultErrorHandler> handler)
    {
        const QMutexLocker lock(&s_handlerMutex);
        s_handler = std::move(handler);
    }
    static std::shared_ptr<IResultErrorHandler> ResultErrorHandler()
    {
        const QMutexLocker lock(&s_handlerMutex);
        return s_handler;
    }

private:
    static TConverter converter(T &target)
    {
        return [&target](const QString &content) {
            if (content.trimmed() == u"null")
                return TConversion::noObject;
            const std::optional<QJsonObject> json = TQVBaseDto::JsonObjectFromJson(content);
            if (!json)
                return TConversion::failed;
            T object;
            if (!object.FromJsonObject(*json))
                return TConversion::failed;
            target = std::move(object);
            return TConversion::converted;
        };
    }

    static inline QMutex s_handlerMutex;
    static inline std::shared_ptr<IResultErrorHandler> s_handler;
};
