#pragma once

#include <QByteArray>

#include "cardpay/QVPCPOSTerminal.h"

// Mabnacard's reader: a fixed 76-byte request closed by a DES CBC-MAC, and a fixed-layout answer
// of ASCII fields.
class TQVPCPOS_Mabnacard final : public IQVPCPOSTerminal
{
public:
    enum class TMsgType
    {
        mtSale,
        mtBalanceInquiry,
        mtBillPayment,
        mtSpecialPayment,
        mtStanReq
    };

    struct TResponse
    {
        QString BankingAppName;
        QString AppResponseCode;
        QString SwitchResponseCode;
        QString TerminalID;
        QString Amount;
        QString STAN;
        QString PAN;
        QString Timee;
        QString Datee;
        QString SystemTraceNumber;
        QString ApprovalCode;
        QString BillPaidDate;
        QString PaymentCode;
        QString POSSerialNo;
        TMsgType msgTyp = TMsgType::mtSale;
        bool oldResponse = false;
    };

    // The protocol constants of this reader, kept together: the request's fixed header, and the
    // eight hexadecimal digits that pick the MAC key's bytes from the frame, counted from
    // MAC_KEY_OFFSET.
    static constexpr char REQUEST_HEADER[] = "DURVANPCPOS0000000000001";
    static constexpr char MAC_KEY_PATTERN[] = "3A1F07C5";
    static constexpr int MAC_KEY_OFFSET = 0;

    int DefPort() const override { return 1024; }
    bool IsDirectConnection() const override { return true; }
    QString DefName() const override;
    QString DefKey() const override;
    bool ByteData() const override { return true; }
    TQVPCPOSResponseData ProceResponse(const QString &AData, const QByteArray &ASData,
                                       const TQVPCPOSPayData &APayData) override;
    QByteArray MakeBody(const TQVPCPOSPayData &APayData) const override;
    TAnswerState AnswerState(const QByteArray &AReceived) const override;

    // Reads the answer frame into Response: 0 when read, -1 when not.
    int ParseMessage(const QByteArray &AData, const TQVPCPOSResponseData &APayData);
    static QString GetResponseMsg(int AResCode);

    // ISO/IEC 9797-1 MAC algorithm 1, padding method 1, over single DES.
    static QByteArray ComputeMac(const QByteArray &data, const QByteArray &key);
    static QByteArray BuildMacKey(const QByteArray &frame);

    TResponse Response;
    bool MultiAccEnable = false;
};
