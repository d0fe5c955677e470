#pragma once

#include "cardpay/QVPCPOSTerminal.h"

// Mellat's PC-POS service on the network, which drives the reader: one JSON object each way.
class TQVPCPOS_Mellat final : public IQVPCPOSTerminal
{
public:
    int DefPort() const override { return 1024; }
    bool IsDirectConnection() const override { return false; }
    QString DefName() const override;
    QString DefKey() const override;
    bool ByteData() const override { return false; }
    TQVPCPOSResponseData ProceResponse(const QString &AData, const QByteArray &ASData,
                                       const TQVPCPOSPayData &APayData) override;
    QByteArray MakeBody(const TQVPCPOSPayData &APayData) const override;
    TAnswerState AnswerState(const QByteArray &AReceived) const override;

    // The text of a refusal reason 1 to 99; empty for any other code.
    static QString ReasonText(int reasonCode);
};

// The members of Mellat's answer.
struct TQVPCPOS_RESP_Mellat
{
    int ReturnCode = 0;
    int ReasonCode = 0;
    QString IDReq;
    QString SerialTransaction;
    QString TraceNumber;
    QString TerminalNo;
    QString TransactionDate;
    QString TransactionTime;
    QString PAN;
    QString BIN;
    QString AccountNo;
    QString PcID;
};
