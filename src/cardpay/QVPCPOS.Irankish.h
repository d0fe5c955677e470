#pragma once

#include "cardpay/QVPCPOSTerminal.h"

// Irankish's reader: one ASCII record of "|"-separated, zero-padded fields between STX and EOT.
class TQVPCPOS_Irankish final : public IQVPCPOSTerminal
{
public:
    // The answer record as we read it: the same STX ... EOT envelope as the request, fields in
    // this order. Kept in one place because it has not yet been checked against a reader.
    struct AnswerLayout
    {
        static constexpr int SerialNo = 0;
        static constexpr int ResponseCode = 1;
        static constexpr int Amount = 2;
        static constexpr int Card = 3;
        static constexpr int TraceNo = 4;
        static constexpr int ReferenceNo = 5;
        static constexpr int DateTime = 6;
        static constexpr int TerminalId = 7;
        static constexpr int AcceptorId = 8;
        static constexpr int FieldCount = 9;
        static constexpr char ApprovedCode[] = "00";
    };

    int DefPort() const override { return 1024; }
    bool IsDirectConnection() const override { return true; }
    QString DefName() const override;
    QString DefKey() const override;
    bool ByteData() const override { return false; }
    TQVPCPOSResponseData ProceResponse(const QString &AData, const QByteArray &ASData,
                                       const TQVPCPOSPayData &APayData) override;
    QByteArray MakeBody(const TQVPCPOSPayData &APayData) const override;
    TAnswerState AnswerState(const QByteArray &AReceived) const override;
};
