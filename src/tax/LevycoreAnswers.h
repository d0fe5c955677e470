#pragma once

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QString>

#include "foundation/QVBaseDto.h"
#include "foundation/QVHttpClient.h"
#include "tax/LevycoreDto.h"
#include "tax/LevycoreTypes.h"

// The envelopes the tax API answers in, and the handler that turns an answer which is not the
// expected envelope (an error packet, an inquiry with error items) into an error list.

// True when the answer's result is a packet of type "ERROR".
bool IsErrorPacket(const QJsonObject &AAnswer);

template <typename T>
class TLCResponsePacketModel : public TQVBaseDto
{
public:
    std::optional<QString> uid;
    std::optional<QString> packetType;
    T data;
    std::optional<QString> encryptionKeyId;
    std::optional<QString> symmetricKey;
    std::optional<QString> iv;

    void DeclareFields(TQVDtoFields &fields) override
    {
        TQVBaseDto::DeclareFields(fields);
        fields.field(u"uid", uid);
        fields.field(u"packetType", packetType);
        fields.field(u"data", data);
        fields.field(u"encryptionKeyId", encryptionKeyId);
        fields.field(u"symmetricKey", symmetricKey);
        fields.field(u"iv", iv);
    }
};

template <typename T>
class TLCSyncResponseModel : public TLCSignedRequest
{
public:
    qint64 timestamp = 0;
    // Missing in an answer that does not carry a packet; the client refuses such an answer.
    std::optional<TLCResponsePacketModel<T>> result;
    QList<TLCErrorModel> errors;

    void DeclareFields(TQVDtoFields &fields) override
    {
        TLCSignedRequest::DeclareFields(fields);
        fields.field(u"timestamp", timestamp);
        fields.field(u"result", result);
        fields.field(u"errors", errors);
    }

    // An error packet is never a result, even where its items happen to read as one (the items
    // of an inquiry list have no member that an error item would miss).
    bool FromJsonObject(const QJsonObject &json)
    {
        if (IsErrorPacket(json))
            return false;
        return TQVBaseDto::FromJsonObject(json);
    }
};

class TLCAsyncResponseModel : public TLCSignedRequest
{
public:
    qint64 timestamp = 0;
    QList<TLCPacketResponse> result;
    QList<TLCErrorModel> errors;

    void DeclareFields(TQVDtoFields &fields) override;
};

using TLCInquiryResult = TLCInquiryResultBase<TLCInquiryResultDataModel>;
using TLCServerInformationResponse = TLCSyncResponseModel<TLCServerInformationModel>;
using TLCTokenResponse = TLCSyncResponseModel<TLCTokenModel>;
using TLCEconomicResponse = TLCSyncResponseModel<TLCResul_Economic>;
using TLCFiscalInformationResponse = TLCSyncResponseModel<TLCFiscalInformationModel>;
using TLCInquiryResponse = TLCSyncResponseModel<QList<TLCInquiryResult>>;

// The state a queued send takes from an inquiry's status word; "IN_PROGRESS" is still pending.
TLCSendStatus InquiryStatusToSendStatus(const QString &AStatus, TLCSendStatus ADefault);

class TLCResultErrorHandler final : public IResultErrorHandler
{
public:
    // Never throws for a missing or oddly typed member: what cannot be read is left out.
    std::optional<TQVHttpExceptionList> HandleResultError(const QString &AContent, bool ARise) override;
    static void HandleInquiryItem(const QJsonObject &AItem, TQVHttpExceptionList &AList, QStringList &ALines);
    // An error item's text: "msg", else "message", else "detail".
    static QString ErrorItemMessage(const QJsonObject &AItem);
};
