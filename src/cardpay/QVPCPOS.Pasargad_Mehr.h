#pragma once

#include "cardpay/QVPCPOSTerminal.h"

// The readers of Pasargad and Mehr: byte frames with a 16-byte header, FS-separated ASCII fields
// and a SHA-1 digest of everything before it.
class TQVPCPOS_Pasargad_Mehr final : public IQVPCPOSTerminal
{
public:
    int DefPort() const override { return 1024; }
    bool IsDirectConnection() const override { return true; }
    QString DefName() const override;
    QString DefKey() const override;
    bool ByteData() const override { return true; }
    TQVPCPOSResponseData ProceResponse(const QString &AData, const QByteArray &ASData,
                                       const TQVPCPOSPayData &APayData) override;
    QByteArray MakeBody(const TQVPCPOSPayData &APayData) const override;
    TAnswerState AnswerState(const QByteArray &AReceived) const override;

    // The text of a response code; empty for a code the reader does not define.
    static QString ResponseCodeText(int code);

private:
    static void RaiseResponseCode(int code);
    static void CheckResponseCode(const QByteArray &frame);
    static TQVPCPOSResponseData ParseFrameFields(const QByteArray &frame, qint64 askedAmount);
};
