#pragma once

#include <memory>

#include <QByteArray>
#include <QString>

#include "cardpay/QVPCPOSTypes.h"

// One reader protocol. A driver holds no connection: it turns the payment into the request
// bytes and the reader's answer into a result, or throws TQVPCPOSError for a refusal or an answer
// it cannot read.
class IQVPCPOSTerminal
{
public:
    // Whether the bytes received so far hold the whole answer. A reader may send its answer in
    // several TCP pieces; an answer read from its first piece alone can lose the result.
    enum class TAnswerState
    {
        NeedMore,
        Complete
    };

    virtual ~IQVPCPOSTerminal() = default;

    virtual int DefPort() const = 0;
    // True when we talk to the reader itself, false for a vendor service in between.
    virtual bool IsDirectConnection() const = 0;
    virtual QString DefName() const = 0;
    QString DefFullName() const;
    virtual QString DefKey() const = 0;
    // True when the answer is a byte frame, false when it is text.
    virtual bool ByteData() const = 0;

    // AData carries a text answer, ASData a byte answer; APayData is the payment asked for.
    virtual TQVPCPOSResponseData ProceResponse(const QString &AData, const QByteArray &ASData,
                                               const TQVPCPOSPayData &APayData) = 0;
    virtual QByteArray MakeBody(const TQVPCPOSPayData &APayData) const = 0;

    // Complete also for bytes that can never become an answer, so that the driver refuses them at
    // once instead of the customer waiting for the time-out.
    virtual TAnswerState AnswerState(const QByteArray &AReceived) const = 0;

    // The answer as it may appear in a log line: card numbers masked.
    virtual QByteArray MaskForLog(const QByteArray &AReceived) const;

protected:
    IQVPCPOSTerminal() = default;
};

// One entry of the terminal list.
struct TQVPCPosTerminalsItem
{
    QString Key;
    std::shared_ptr<IQVPCPOSTerminal> Terminal;
    QString Name;

    TQVPCPosTerminalsItem() = default;
    // An empty (after trimming) key or name falls back to the driver's own.
    TQVPCPosTerminalsItem(std::shared_ptr<IQVPCPOSTerminal> ATerminal, const QString &AKey = {},
                          const QString &AName = {});
};
