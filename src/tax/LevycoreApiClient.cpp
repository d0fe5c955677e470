/*
 * Implements the tax client. Each call builds its packet and request with the request-assembly
 * methods and posts it through an HTTP client, either blocking or on a request thread, with the
 * shared result error handler. The client keeps the server information, token, renew time and
 * server timestamp taken from answers. Authorized calls go through authorizedBlocking or
 * authorizedAsync, which first ensure server information and a token and repeat the call once
 * after a refused token. Token requests made on threads are merged: callers queue in
 * m_tokenWaiters and finishTokenRequest answers all of them with one outcome. Failures while a
 * threaded request is being built reach the error callback as "701" lists.
 */
#include "tax/LevycoreApiClient.h"

#include <algorithm>

#include "foundation/Logging.h"
#include "tax/LevycoreCrypto.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString TOKEN_HINT = u"احتمالا شناسه یکتای مالیاتی یا کلید خصوصی اشتباه هستند"_s;
const QString UNKNOWN_FAILURE_TEXT = u"خطای ناشناخته در ارسال درخواست"_s;

// expiresIn above this is an absolute time in milliseconds, below it a lifetime in seconds.
constexpr qint64 ABSOLUTE_EXPIRY_FLOOR = 100'000'000'000;
// A token is renewed this long before it runs out, or half way through a shorter life.
constexpr qint64 RENEW_MARGIN_MS = 60'000;

// Throws TLCException when the envelope held no packet, and otherwise returns a reference into the
// answer, which the caller must keep alive or copy.
template <typename TModel>
const auto &requireResult(const TLCSyncResponseModel<TModel> &AAnswer)
{
    if (!AAnswer.result)
        throw TLCException(u"the tax server's answer holds no result packet"_s);
    return AAnswer.result->data;
}

// An empty list gives nullopt, and any results after the first are dropped.
template <typename T>
std::optional<T> firstOf(const QList<T> &list)
{
    return list.isEmpty() ? std::nullopt : std::optional<T>(list.first());
}
} // namespace

// The properties start from the default client type, and one result error handler is shared by
// every HTTP client this object makes.
TLCTaxApiClient::TLCTaxApiClient(QObject *parent)
    : QObject(parent), FProperties(std::make_unique<TLCNormalProperties>(FClientType, QString())),
      FResultErrorHandler(std::make_shared<TLCResultErrorHandler>())
{
}

// Delegates first so the properties and handler exist before the setters run; setClientType then
// rebuilds the properties for the given type.
TLCTaxApiClient::TLCTaxApiClient(QString AClientId, const QByteArray &APrivateKey, TLCClientType AClientType,
                                 QString ABaseUrl, QObject *parent)
    : TLCTaxApiClient(parent)
{
    FClientId = std::move(AClientId);
    setPrivateKey(APrivateKey);
    FBaseUrl = std::move(ABaseUrl);
    setClientType(AClientType);
}

TLCTaxApiClient::~TLCTaxApiClient() = default;

void TLCTaxApiClient::setClientType(TLCClientType AClientType)
{
    FClientType = AClientType;
    // The properties are rebuilt on each change, so the API addresses follow the client type.
    FProperties = std::make_unique<TLCNormalProperties>(AClientType, QString());
}

void TLCTaxApiClient::setPrivateKey(const QByteArray &APrivateKey)
{
    // The same key text is not read again once it has produced a key. A key text that failed to
    // read is read again on each call.
    if (APrivateKey == FPriviteKey && !m_signingKey.isNull())
        return;
    FPriviteKey = APrivateKey;
    m_signingKey = TLCRsaKey::PrivateFromText(APrivateKey);
}

bool TLCTaxApiClient::HasUsableToken() const
{
    // A token of 10 characters or fewer counts as none. Without a renew time, when expiresIn was
    // not positive, a token is used until the server refuses it.
    if (!FToken || FToken->token.size() <= 10)
        return false;
    return !m_tokenRenewAt || QDateTime::currentDateTimeUtc() < *m_tokenRenewAt;
}

bool TLCTaxApiClient::IsAuthFailure(const TQVHttpExceptionList &AList)
{
    static const QStringList TOKEN_WORDS{u"token"_s, u"unauthorized"_s, u"unauthorised"_s, u"authenticat"_s, u"توکن"_s};
    return std::any_of(AList.Errors.begin(), AList.Errors.end(), [](const TQVHttpErrorItem &item) {
        // 401 and 403 count whatever the error type.
        if (item.code == u"401" || item.code == u"403")
            return true;
        // The server also refuses a token inside the ERROR packet of a 200 answer.
        if (item.ErrorType != TQVHttpErrorType::etServerError)
            return false;
        // Code and message are searched together, case-insensitively and by substring, so
        // "authenticat" matches both "authentication" and "authenticate".
        const QString text = item.code + u' ' + item.msg;
        return std::any_of(TOKEN_WORDS.begin(), TOKEN_WORDS.end(),
                           [&text](const QString &word) { return text.contains(word, Qt::CaseInsensitive); });
    });
}

TQVHttpExceptionList TLCTaxApiClient::UnexpectedFailure(const QString &AMessage)
{
    // The list's message is the fixed failure text, and its one network error item carries the
    // exception text under code 701.
    TQVHttpExceptionList list(UNKNOWN_FAILURE_TEXT);
    list.Errors.append(TQVHttpErrorItem(u"701"_s, AMessage, TQVHttpErrorType::etNetworkError));
    return list;
}

// ---- state taken from answers -------------------------------------------------------------

void TLCTaxApiClient::updateTimeStamp(qint64 ATimeStamp)
{
    // A zero timestamp means the answer carried none, so the previous one stays.
    if (ATimeStamp != 0)
        FServerTimeStamp = static_cast<quint64>(ATimeStamp);
}

void TLCTaxApiClient::acceptServerInformation(const TLCServerInformationResponse &AAnswer)
{
    // requireResult throws before anything is stored, so a bad answer keeps the earlier
    // information and timestamp.
    FServerInformation = requireResult(AAnswer);
    updateTimeStamp(AAnswer.timestamp);
}

void TLCTaxApiClient::acceptToken(const TLCTokenResponse &AAnswer)
{
    const TLCTokenModel &token = requireResult(AAnswer);
    // This check comes before any assignment, so an empty token leaves the previous token and
    // bearer in place.
    if (token.token.isEmpty())
        throw TLCException(u"the tax server's token answer holds no token"_s);
    FToken = token;
    FTokenBearer = u"Bearer "_s + token.token;
    updateTimeStamp(AAnswer.timestamp);
    // Cleared first so a token without a positive expiresIn has no renew time.
    m_tokenRenewAt.reset();
    if (token.expiresIn > 0)
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // For expiresIn 3600, the expiry is now plus 3600 s, life is 3,600,000 ms, and renewal
        // comes min(60,000, 1,800,000) = 60 s before expiry. For expiresIn 60, life is 60,000 ms
        // and renewal comes 30 s before expiry.
        const QDateTime expiry = token.expiresIn >= ABSOLUTE_EXPIRY_FLOOR
                                     ? QDateTime::fromMSecsSinceEpoch(token.expiresIn, QTimeZone::utc())
                                     : now.addSecs(token.expiresIn);
        // An expiry already past gives a life of 0, so the renew time is the expiry itself and
        // HasUsableToken is false at once.
        const qint64 life = std::max<qint64>(0, now.msecsTo(expiry));
        m_tokenRenewAt = expiry.addMSecs(-std::min(RENEW_MARGIN_MS, life / 2));
    }
}

void TLCTaxApiClient::dropToken()
{
    // All three are cleared together, so HasUsableToken turns false and no bearer text remains.
    FToken.reset();
    FTokenBearer.clear();
    m_tokenRenewAt.reset();
}

// ---- the exchange ---------------------------------------------------------------------------

template <typename TModel>
TModel TLCTaxApiClient::postBlocking(const TPreparedRequest &ARequest) const
{
    // An empty id, JSON content and no redirects. The handler is set through the class, per model
    // type, not on this one client.
    TQVHttpClientAsync<TModel> http(QString(), QString(), u"application/json"_s);
    http.Headers = ARequest.Headers;
    http.ReadTimeout = m_readTimeout;
    http.HandleRedirects = false;
    TQVHttpClientAsync<TModel>::SetResultErrorHandler(FResultErrorHandler);
    TQVHttpResponse response;
    TModel model;
    // A failed request becomes a TQVHttpException built from the response code and message.
    if (!http.Request(TQVApiRquest(ARequest.Url, ARequest.Body, TQVApiRquestMethod::armPost), response, model))
        throw TQVHttpException(QString::number(response.ResponseCode) + u"Erorr in Request:"_s + response.Message);
    return model;
}

template <typename TModel>
void TLCTaxApiClient::postThreaded(const TPreparedRequest &ARequest, const QString &AId,
                                   std::function<void(const TModel &)> AOnModel, TOnError AOnResultError,
                                   TOnError AOnError)
{
    // AId tags the request, and the error callbacks receive it.
    TQVHttpClientAsync<TModel> http(AId, QString(), u"application/json"_s);
    http.Headers = ARequest.Headers;
    http.ReadTimeout = m_readTimeout;
    http.HandleRedirects = false;
    TQVHttpClientAsync<TModel>::SetResultErrorHandler(FResultErrorHandler);
    qCDebug(lcTax) << "tax request" << ARequest.Url;
    // The success wrapper drops the id and hands only the model to AOnModel.
    http.RequestAsync(
        TQVApiRquest(ARequest.Url, ARequest.Body, TQVApiRquestMethod::armPost), this,
        [AOnModel](const QString &, const TModel &model) { AOnModel(model); }, std::move(AOnResultError),
        std::move(AOnError));
}

template <typename R>
R TLCTaxApiClient::authorizedBlocking(const std::function<R()> &ACall)
{
    // Server information first, then the token, before the first try.
    NeedServerInformation();
    NeedToken();
    try
    {
        return ACall();
    }
    catch (const TQVHttpExceptionList &list)
    {
        // Only error lists are caught; other lists and other exception types pass to the caller
        // unchanged.
        if (!IsAuthFailure(list))
            throw;
    }
    // The refused token is dropped so NeedToken fetches a fresh one instead of trusting a renew
    // time that has not come. The second call's failure propagates, so there is at most one
    // repeat.
    dropToken();
    NeedServerInformation();
    NeedToken();
    return ACall();
}

void TLCTaxApiClient::authorizedAsync(const QString &AId, TSender ASend, TOnError AOnError, bool ARetried)
{
    // The chain is server information, then token, then ASend. A failure in either of the first
    // two goes straight to AOnError and is never retried.
    NeedServerInformationAsync(
        [this, AId, ASend, AOnError, ARetried] {
            NeedTokenAsync(
                [this, AId, ASend, AOnError, ARetried] {
                    // This wraps the caller's error path. The first token refusal drops the token
                    // and restarts the whole chain with ARetried set; any later failure goes to
                    // AOnError.
                    TOnError failed = [this, AId, ASend, AOnError, ARetried](const QString &id,
                                                                             const TQVHttpExceptionList &list) {
                        if (!ARetried && IsAuthFailure(list))
                        {
                            dropToken();
                            authorizedAsync(AId, ASend, AOnError, true);
                        }
                        else if (AOnError)
                        {
                            AOnError(id, list);
                        }
                    };
                    try
                    {
                        // ASend builds and posts the request, so an exception while building lands
                        // here and is reported under the caller's AId.
                        ASend(failed);
                    }
                    catch (const std::exception &e)
                    {
                        if (AOnError)
                            AOnError(AId, UnexpectedFailure(QString::fromUtf8(e.what())));
                    }
                },
                AOnError, AId);
        },
        AOnError, AId);
}

template <typename TData>
TData TLCTaxApiClient::authorizedSyncBlocking(const std::function<TLCPacket()> &APacket, TAddress AAddress)
{
    // The packet and request are built inside the call, so the repeat builds them again after the
    // new token is fetched.
    return authorizedBlocking<TData>([&] {
        // The member pointer picks the packet address from the properties in force at that moment.
        return requireResult(postBlocking<TLCSyncResponseModel<TData>>(
            BuildSyncRequest(APacket(), ((*FProperties).*AAddress)(), true, true)));
    });
}

// ---- blocking calls ------------------------------------------------------------------------

TLCServerInformationModel TLCTaxApiClient::GetServerInformation()
{
    // Neither signed nor with headers, so this works before any token exists.
    const TPreparedRequest request =
        BuildSyncRequest(PacketDtoBuilder(QJsonValue(), u"GET_SERVER_INFORMATION"_s, QString(), QString()),
                         FProperties->GetServerInformationApiAddress(), false, false);
    acceptServerInformation(postBlocking<TLCServerInformationResponse>(request));
    // Safe to dereference because acceptServerInformation either stored the information or threw.
    return *FServerInformation;
}

TLCTokenModel TLCTaxApiClient::RequestToken()
{
    const TPreparedRequest request = BuildSyncRequest(tokenPacket(), FProperties->GetTokenApiAddress(), true, true);
    acceptToken(postBlocking<TLCTokenResponse>(request));
    return *FToken;
}

bool TLCTaxApiClient::NeedServerInformation()
{
    // Always fetches, with no check of stored information, and always returns true.
    GetServerInformation();
    return true;
}

bool TLCTaxApiClient::NeedToken()
{
    // Returns false when nothing had to be fetched.
    if (HasUsableToken())
        return false;
    // An expired token in the headers would only confuse the token request.
    dropToken();
    RequestToken();
    return true;
}

QList<TLCPacketResponse> TLCTaxApiClient::SendInvoice(const TLCInvoiceDto &AInvoice, const std::optional<QString> &AUid)
{
    // Packet, signing and encryption all happen inside the call, so the repeat redoes them. Only
    // the async envelope's result list is returned.
    return authorizedBlocking<QList<TLCPacketResponse>>([&] {
        const TLCPacket packet = PacketDtoBuilder(QJsonValue(), u"INVOICE.V01"_s, AUid, QString());
        return postBlocking<TLCAsyncResponseModel>(BuildAsyncRequest(packet, &AInvoice,
                                                                     FProperties->SendInvoiceApiAddress(), true, true))
            .result;
    });
}

TLCResul_Economic TLCTaxApiClient::GetEconomicCodeInformation(const QString &economicCode)
{
    // Not authorized: no token is fetched and no refusal is retried, and the request is sent
    // unsigned but with headers.
    const TLCEconomicResponse answer = postBlocking<TLCEconomicResponse>(BuildSyncRequest(
        economicPacket(economicCode), FProperties->GetEconomicCodeInformationApiAddress(), false, true));
    const TLCResul_Economic result = requireResult(answer);
    // The timestamp is taken only after a packet was found.
    updateTimeStamp(answer.timestamp);
    return result;
}

TLCFiscalInformationModel TLCTaxApiClient::GetFiscalInformation(const QString &fiscalId)
{
    return authorizedSyncBlocking<TLCFiscalInformationModel>([&] { return fiscalPacket(fiscalId); },
                                                             &ILCProperties::GetFiscalInformationApiAddress);
}

TLCTaxApiClient::TInquiryList TLCTaxApiClient::InquiryByReferenceId(const QStringList &ARefs)
{
    return authorizedSyncBlocking<TInquiryList>([&] { return inquiryByReferencePacket(ARefs); },
                                                &ILCProperties::InquiryByReferenceNumberApiAddress);
}

TLCTaxApiClient::TInquiryOne TLCTaxApiClient::InquiryByReferenceId(const QString &ARef)
{
    // The reference is sent as a one-item list, and the first inquiry result or nullopt comes
    // back.
    return firstOf(InquiryByReferenceId(QStringList{ARef}));
}

TLCTaxApiClient::TInquiryList TLCTaxApiClient::InquiryByUidAndFiscalId(const QList<TLCPacketData_UidAndFiscalId> &AUF)
{
    return authorizedSyncBlocking<TInquiryList>([&] { return inquiryByUidPacket(AUF); },
                                                &ILCProperties::InquiryByUidApiAddress);
}

TLCTaxApiClient::TInquiryOne TLCTaxApiClient::InquiryByUidAndFiscalId(const QString &AUid, const QString &AFiscalId)
{
    return firstOf(InquiryByUidAndFiscalId({TLCPacketData_UidAndFiscalId(AUid, AFiscalId)}));
}

// ---- calls on request threads ---------------------------------------------------------------

void TLCTaxApiClient::GetServerInformationAsync(TOnOk AOnResult, TOnError AOnError, const QString &AId)
{
    // Building may throw, for example on an address that is neither https nor local http; threaded
    // calls report that through the callback instead.
    TPreparedRequest request;
    try
    {
        request = BuildSyncRequest(PacketDtoBuilder(QJsonValue(), u"GET_SERVER_INFORMATION"_s, QString(), QString()),
                                   FProperties->GetServerInformationApiAddress(), false, false);
    }
    catch (const std::exception &e)
    {
        if (AOnError)
            AOnError(AId, UnexpectedFailure(QString::fromUtf8(e.what())));
        return;
    }
    // AOnError serves both as the result error path and as the transport error path.
    postThreaded<TLCServerInformationResponse>(
        request, AId,
        [this, AOnResult](const TLCServerInformationResponse &answer) {
            acceptServerInformation(answer);
            if (AOnResult)
                AOnResult();
        },
        AOnError, AOnError);
}

void TLCTaxApiClient::RequestTokenAsync(TOnOk AOnResult, TOnError AOnError, const QString &AId)
{
    // The caller is queued before anything else, so even a build failure answers it through
    // finishTokenRequest.
    m_tokenWaiters.append({std::move(AOnResult), std::move(AOnError), AId});
    // A request is already running, and its outcome will answer this caller too.
    if (FOnRequetingToken)
        return;
    FOnRequetingToken = true;
    TPreparedRequest request;
    try
    {
        request = BuildSyncRequest(tokenPacket(), FProperties->GetTokenApiAddress(), true, true);
    }
    catch (const std::exception &e)
    {
        finishTokenRequest(UnexpectedFailure(QString::fromUtf8(e.what())));
        return;
    }
    postThreaded<TLCTokenResponse>(
        request, AId,
        [this](const TLCTokenResponse &answer) {
            // acceptToken throws on a missing packet or an empty token, and that becomes a 701
            // failure for every waiter.
            try
            {
                acceptToken(answer);
            }
            catch (const std::exception &e)
            {
                finishTokenRequest(UnexpectedFailure(QString::fromUtf8(e.what())));
                return;
            }
            finishTokenRequest(std::nullopt);
        },
        [this](const QString &, const TQVHttpExceptionList &list) { finishTokenRequest(list); },
        [this](const QString &, const TQVHttpExceptionList &list) {
            TQVHttpExceptionList hinted = list;
            // The hint blames the seller's id or key; a server that was never reached says
            // nothing of them, and the user would look in the wrong place.
            const bool answered = std::none_of(list.Errors.begin(), list.Errors.end(),
                                               [](const TQVHttpErrorItem &item) { return item.NoAnswer; });
            // The hint is added only when every item got an answer from the server.
            if (answered)
                hinted.HaveError({TQVHttpErrorType::etNetworkError, TQVHttpErrorType::etServerError}, TOKEN_HINT);
            finishTokenRequest(hinted);
        });
}

void TLCTaxApiClient::finishTokenRequest(const std::optional<TQVHttpExceptionList> &AFailure)
{
    // The flag is cleared and the queue taken out before any callback runs. A waiter that asks for
    // a token again starts a new request and a new queue, instead of growing the list being
    // walked.
    FOnRequetingToken = false;
    const QList<TTokenWaiter> waiters = std::exchange(m_tokenWaiters, {});
    for (const TTokenWaiter &waiter : waiters)
    {
        if (AFailure)
        {
            if (waiter.onError)
                waiter.onError(waiter.id, *AFailure);
        }
        else if (waiter.onOk)
        {
            waiter.onOk();
        }
    }
}

// Always fetches, the same as the blocking form.
void TLCTaxApiClient::NeedServerInformationAsync(TOnOk AOnOk, TOnError AOnError, const QString &AId)
{
    GetServerInformationAsync(std::move(AOnOk), std::move(AOnError), AId);
}

void TLCTaxApiClient::NeedTokenAsync(TOnOk AOnOk, TOnError AOnError, const QString &AId)
{
    if (HasUsableToken())
    {
        if (AOnOk)
            AOnOk();
        return;
    }
    // While a request is running its token state is left alone, and the caller just joins the
    // queue.
    if (!FOnRequetingToken)
        dropToken();
    RequestTokenAsync(std::move(AOnOk), std::move(AOnError), AId);
}

void TLCTaxApiClient::SendInvoiceAsync(const TLCInvoiceDto &AInvoice, const std::optional<QString> &AUid,
                                       const QString &AId, TOnResult<QList<TLCPacketResponse>> AOnResult,
                                       TOnError AOnResultError, TOnError AOnError, TOnOk AOnDispatched)
{
    authorizedAsync(
        AId,
        [this, AInvoice, AUid, AId, AOnResult, AOnResultError, AOnDispatched](TOnError onError) {
            const TLCPacket packet = PacketDtoBuilder(QJsonValue(), u"INVOICE.V01"_s, AUid, QString());
            const TPreparedRequest request =
                BuildAsyncRequest(packet, &AInvoice, FProperties->SendInvoiceApiAddress(), true, true);
            // This runs only after packet, signing and encryption succeeded. A build failure is
            // reported by authorizedAsync as 701 without it, and it runs again on a retry.
            if (AOnDispatched)
                AOnDispatched();
            // Only failures on the wrapped onError path can trigger the token renewal, and
            // AOnResultError goes straight to the caller.
            postThreaded<TLCAsyncResponseModel>(
                request, AId,
                [AId, AOnResult](const TLCAsyncResponseModel &answer) {
                    if (AOnResult)
                        AOnResult(AId, answer.result);
                },
                AOnResultError, onError);
        },
        AOnError, false);
}

void TLCTaxApiClient::GetEconomicCodeInformationAsync(const QString &economicCode, const QString &AId,
                                                      TOnResult<TLCResul_Economic> AOnResult, TOnError AOnResultError,
                                                      TOnError AOnError)
{
    TPreparedRequest request;
    try
    {
        // Not authorized and unsigned but with headers; build failures become 701 like the other
        // threaded calls.
        request = BuildSyncRequest(economicPacket(economicCode), FProperties->GetEconomicCodeInformationApiAddress(),
                                   false, true);
    }
    catch (const std::exception &e)
    {
        if (AOnError)
            AOnError(AId, UnexpectedFailure(QString::fromUtf8(e.what())));
        return;
    }
    postThreaded<TLCEconomicResponse>(
        request, AId,
        [AId, AOnResult](const TLCEconomicResponse &answer) {
            const TLCResul_Economic result = requireResult(answer);
            if (AOnResult)
                AOnResult(AId, result);
        },
        std::move(AOnResultError), std::move(AOnError));
}

template <typename TData>
void TLCTaxApiClient::authorizedSyncAsync(std::function<TLCPacket()> APacket, TAddress AAddress, const QString &AId,
                                          TOnResult<TData> AOnResult, TOnError AOnResultError, TOnError AOnError)
{
    using TAnswer = TLCSyncResponseModel<TData>;
    authorizedAsync(
        AId,
        [this, APacket, AAddress, AId, AOnResult, AOnResultError](TOnError onError) {
            // The request is built inside the sender, so a build exception is caught by
            // authorizedAsync and the retry builds it again.
            postThreaded<TAnswer>(
                BuildSyncRequest(APacket(), ((*FProperties).*AAddress)(), true, true), AId,
                [AId, AOnResult](const TAnswer &answer) {
                    const TData result = requireResult(answer);
                    if (AOnResult)
                        AOnResult(AId, result);
                },
                AOnResultError, onError);
        },
        AOnError, false);
}

void TLCTaxApiClient::GetFiscalInformationAsync(const QString &fiscalId, const QString &AId,
                                                TOnResult<TLCFiscalInformationModel> AOnResult, TOnError AOnResultError,
                                                TOnError AOnError)
{
    authorizedSyncAsync<TLCFiscalInformationModel>([this, fiscalId] { return fiscalPacket(fiscalId); },
                                                   &ILCProperties::GetFiscalInformationApiAddress, AId,
                                                   std::move(AOnResult), std::move(AOnResultError),
                                                   std::move(AOnError));
}

void TLCTaxApiClient::InquiryByReferenceIdAsync(const QStringList &ARefs, const QString &AId,
                                                TOnResult<TInquiryList> AOnResult, TOnError AOnResultError,
                                                TOnError AOnError)
{
    authorizedSyncAsync<TInquiryList>([this, ARefs] { return inquiryByReferencePacket(ARefs); },
                                      &ILCProperties::InquiryByReferenceNumberApiAddress, AId, std::move(AOnResult),
                                      std::move(AOnResultError), std::move(AOnError));
}

void TLCTaxApiClient::InquiryByReferenceIdAsync(const QString &ARef, const QString &AId,
                                                TOnResult<TInquiryOne> AOnResult, TOnError AOnResultError,
                                                TOnError AOnError)
{
    // The one reference is sent as a list, and only the first result, or nullopt, goes to the
    // caller.
    InquiryByReferenceIdAsync(
        QStringList{ARef}, AId,
        [AOnResult](const QString &id, const TInquiryList &list) {
            if (AOnResult)
                AOnResult(id, firstOf(list));
        },
        std::move(AOnResultError), std::move(AOnError));
}

void TLCTaxApiClient::InquiryByUidAndFiscalIdAsync(const QList<TLCPacketData_UidAndFiscalId> &AUF, const QString &AId,
                                                   TOnResult<TInquiryList> AOnResult, TOnError AOnResultError,
                                                   TOnError AOnError)
{
    authorizedSyncAsync<TInquiryList>([this, AUF] { return inquiryByUidPacket(AUF); },
                                      &ILCProperties::InquiryByUidApiAddress, AId, std::move(AOnResult),
                                      std::move(AOnResultError), std::move(AOnError));
}

void TLCTaxApiClient::InquiryByUidAndFiscalIdAsync(const QString &AUid, const QString &AFiscalId, const QString &AId,
                                                   TOnResult<TInquiryOne> AOnResult, TOnError AOnResultError,
                                                   TOnError AOnError)
{
    // Wrapped the same way, as a single uid and fiscal id pair.
    InquiryByUidAndFiscalIdAsync(
        {TLCPacketData_UidAndFiscalId(AUid, AFiscalId)}, AId,
        [AOnResult](const QString &id, const TInquiryList &list) {
            if (AOnResult)
                AOnResult(id, firstOf(list));
        },
        std::move(AOnResultError), std::move(AOnError));
}
