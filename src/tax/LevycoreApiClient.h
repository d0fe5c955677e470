#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "foundation/DurvanException.h"
#include "foundation/QVHttpClientAsync.h"
#include "tax/LevycoreAnswers.h"
#include "tax/LevycoreCrypto.h"
#include "tax/LevycoreDto.h"
#include "tax/LevycoreProperties.h"

// A 200 answer that held no object at all.
class TQVHttpException : public Durvan::DurvanException
{
public:
    using DurvanException::DurvanException;
};

// The one way the program speaks to the tax API, for one seller identity at a time. Every call
// exists blocking (throws TQVHttpExceptionList, TQVHttpException or TLCException) and on a request
// thread (never throws; exactly one callback, on the user-interface thread, and none after the
// client is destroyed). The client fetches the server information and a token by itself before
// the calls that need them, renews the token before it expires, and after a refusal of the token
// (401, 403, or an ERROR packet that names the token) fetches a new one and repeats the call once.
//
// The caller hands over the seller's private key; the client keeps it in memory only, read once
// into a key object that signs every request.
class TLCTaxApiClient final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TLCTaxApiClient)

public:
    using TOnOk = std::function<void()>;
    using TOnError = TQVHttpClientAsyncBase::TOnErrorList;
    template <typename T>
    using TOnResult = std::function<void(const QString &AId, const T &AResult)>;
    using TInquiryList = QList<TLCInquiryResult>;
    using TInquiryOne = std::optional<TLCInquiryResult>;

    // What one request carries: where it goes, its JSON body and its HTTP headers.
    struct TPreparedRequest
    {
        QString Url;
        QString Body;
        QHash<QString, QString> Headers;
    };

    explicit TLCTaxApiClient(QObject *parent = nullptr);
    TLCTaxApiClient(QString AClientId, const QByteArray &APrivateKey, TLCClientType AClientType, QString ABaseUrl,
                    QObject *parent = nullptr);
    ~TLCTaxApiClient() override;

    // The identity may change between calls; each call uses the values in force when it starts.
    const QString &ClientId() const { return FClientId; }
    void setClientId(const QString &AClientId) { FClientId = AClientId; }
    void setPrivateKey(const QByteArray &APrivateKey);
    TLCClientType ClientType() const { return FClientType; }
    void setClientType(TLCClientType AClientType);
    const QString &BaseUrl() const { return FBaseUrl; }
    void setBaseUrl(const QString &ABaseUrl) { FBaseUrl = ABaseUrl; }
    int ReadTimeout() const { return m_readTimeout; }
    void setReadTimeout(int AMilliseconds) { m_readTimeout = AMilliseconds; }

    const std::optional<TLCTokenModel> &Token() const { return FToken; }
    bool HasUsableToken() const;
    const std::optional<TLCServerInformationModel> &ServerInformation() const { return FServerInformation; }
    // Takes server information as an answer would bring it (a copy kept from an earlier answer).
    void setServerInformation(const TLCServerInformationModel &AInformation) { FServerInformation = AInformation; }
    quint64 ServerTimeStamp() const { return FServerTimeStamp; }
    // The material of the last invoice packet.
    const QString &SecretKey() const { return FSecretKey; }
    const QString &IV() const { return FIV; }

    // Requests under way still end and call back.
    void CloseAllClients() {}

    // ---- assembling requests (LevycoreRequest.cpp) ----
    // The base address joined with a packet address; throws TLCException unless it is https (or
    // plain http to this machine, for tests).
    QString GetUrl(const QString &adr) const;
    TLCPacket PacketDtoBuilder(const TQVAnyJson &AData, const QString &APacketType, const std::optional<QString> &AUid,
                               const QString &AFiscalId) const;
    QHash<QString, QString> RequestHeaders() const;
    TPreparedRequest BuildSyncRequest(const TLCPacket &APacket, const QString &AAddress, bool ASign,
                                      bool AHeaders) const;
    // With AInvoice the invoice is signed, encrypted and put into the packet's data.
    TPreparedRequest BuildAsyncRequest(const TLCPacket &APacket, const TLCInvoiceDto *AInvoice, const QString &AAddress,
                                       bool ASign, bool AHeaders);
    // Draws a new secret key and IV and encrypts the invoice text with them.
    QString EncryptPacketData(const QString &APlainJson);
    // The packets of the calls that carry a data object.
    TLCPacket tokenPacket() const;
    TLCPacket economicPacket(const QString &economicCode) const;
    TLCPacket fiscalPacket(const QString &fiscalId) const;
    TLCPacket inquiryByReferencePacket(const QStringList &ARefs) const;
    TLCPacket inquiryByUidPacket(const QList<TLCPacketData_UidAndFiscalId> &AUF) const;

    // ---- blocking calls ----
    TLCServerInformationModel GetServerInformation();
    TLCTokenModel RequestToken();
    bool NeedServerInformation();
    bool NeedToken();
    QList<TLCPacketResponse> SendInvoice(const TLCInvoiceDto &AInvoice, const std::optional<QString> &AUid);
    TLCResul_Economic GetEconomicCodeInformation(const QString &economicCode);
    TLCFiscalInformationModel GetFiscalInformation(const QString &fiscalId);
    TInquiryList InquiryByReferenceId(const QStringList &ARefs);
    TInquiryOne InquiryByReferenceId(const QString &ARef);
    TInquiryList InquiryByUidAndFiscalId(const QList<TLCPacketData_UidAndFiscalId> &AUF);
    TInquiryOne InquiryByUidAndFiscalId(const QString &AUid, const QString &AFiscalId);

    // ---- calls on request threads ----
    void GetServerInformationAsync(TOnOk AOnResult, TOnError AOnError, const QString &AId);
    // A second request while one runs sends nothing and is answered by the running one.
    void RequestTokenAsync(TOnOk AOnResult, TOnError AOnError, const QString &AId);
    void NeedServerInformationAsync(TOnOk AOnOk, TOnError AOnError, const QString &AId);
    // With a usable token AOnOk runs before this returns.
    void NeedTokenAsync(TOnOk AOnOk, TOnError AOnError, const QString &AId);
    // AOnDispatched runs just before the signed and encrypted invoice goes to the network: a
    // failure reported before it never reached the server, one after it may have.
    void SendInvoiceAsync(const TLCInvoiceDto &AInvoice, const std::optional<QString> &AUid, const QString &AId,
                          TOnResult<QList<TLCPacketResponse>> AOnResult, TOnError AOnResultError, TOnError AOnError,
                          TOnOk AOnDispatched = {});
    void GetEconomicCodeInformationAsync(const QString &economicCode, const QString &AId,
                                         TOnResult<TLCResul_Economic> AOnResult, TOnError AOnResultError,
                                         TOnError AOnError);
    void GetFiscalInformationAsync(const QString &fiscalId, const QString &AId,
                                   TOnResult<TLCFiscalInformationModel> AOnResult, TOnError AOnResultError,
                                   TOnError AOnError);
    void InquiryByReferenceIdAsync(const QStringList &ARefs, const QString &AId, TOnResult<TInquiryList> AOnResult,
                                   TOnError AOnResultError, TOnError AOnError);
    void InquiryByReferenceIdAsync(const QString &ARef, const QString &AId, TOnResult<TInquiryOne> AOnResult,
                                   TOnError AOnResultError, TOnError AOnError);
    void InquiryByUidAndFiscalIdAsync(const QList<TLCPacketData_UidAndFiscalId> &AUF, const QString &AId,
                                      TOnResult<TInquiryList> AOnResult, TOnError AOnResultError, TOnError AOnError);
    void InquiryByUidAndFiscalIdAsync(const QString &AUid, const QString &AFiscalId, const QString &AId,
                                      TOnResult<TInquiryOne> AOnResult, TOnError AOnResultError, TOnError AOnError);

    // True for the errors of a refused token: HTTP 401 or 403, or an error of an ERROR packet
    // whose code or message names the token or the authentication.
    static bool IsAuthFailure(const TQVHttpExceptionList &AList);
    // The "701" list of a failure that happened while a request was being made.
    static TQVHttpExceptionList UnexpectedFailure(const QString &AMessage);

private:
    struct TTokenWaiter
    {
        TOnOk onOk;
        TOnError onError;
        QString id;
    };
    using TSender = std::function<void(TOnError AOnError)>;

    template <typename TModel>
    TModel postBlocking(const TPreparedRequest &ARequest) const;
    template <typename TModel>
    void postThreaded(const TPreparedRequest &ARequest, const QString &AId,
                      std::function<void(const TModel &)> AOnModel, TOnError AOnResultError, TOnError AOnError);
    template <typename R>
    R authorizedBlocking(const std::function<R()> &ACall);
    // Server information, token, then ASend; a refused token is renewed and ASend runs once more.
    void authorizedAsync(const QString &AId, TSender ASend, TOnError AOnError, bool ARetried);
    using TAddress = QString (ILCProperties::*)() const;
    // A signed call in the synchronous envelope behind server information and token; the answer's
    // data goes to AOnResult.
    template <typename TData>
    TData authorizedSyncBlocking(const std::function<TLCPacket()> &APacket, TAddress AAddress);
    template <typename TData>
    void authorizedSyncAsync(std::function<TLCPacket()> APacket, TAddress AAddress, const QString &AId,
                             TOnResult<TData> AOnResult, TOnError AOnResultError, TOnError AOnError);

    // The request signature over the normalised text; throws TLCException without a usable key.
    QString signText(const QString &normalised) const;
    // The server's first public key, read once per key text.
    const TLCRsaKey &serverKey(const QString &text);
    void acceptServerInformation(const TLCServerInformationResponse &AAnswer);
    void acceptToken(const TLCTokenResponse &AAnswer);
    void updateTimeStamp(qint64 ATimeStamp);
    void dropToken();
    void finishTokenRequest(const std::optional<TQVHttpExceptionList> &AFailure);

    QString FClientId;
    QByteArray FPriviteKey;
    TLCRsaKey m_signingKey;
    QString m_serverKeyText;
    TLCRsaKey m_serverKey;
    mutable QString m_checkedUrl;
    TLCClientType FClientType = TLCClientType::ctSELF_TSP;
    QString FBaseUrl;
    std::unique_ptr<ILCProperties> FProperties;
    std::optional<TLCTokenModel> FToken;
    QString FTokenBearer;
    std::optional<QDateTime> m_tokenRenewAt;
    std::optional<TLCServerInformationModel> FServerInformation;
    quint64 FServerTimeStamp = 0;
    QString FSecretKey;
    QString FIV;
    std::shared_ptr<TLCResultErrorHandler> FResultErrorHandler;
    bool FOnRequetingToken = false;
    QList<TTokenWaiter> m_tokenWaiters;
    int m_readTimeout = 5000;
};
