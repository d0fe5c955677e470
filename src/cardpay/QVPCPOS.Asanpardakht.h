/*
 * Declares the Asanpardakht terminal, which defaults to port 1024 and a direct connection and has
 * static checksum and result-code helpers.
 */
#pragma once

#include "cardpay/QVPCPOSTerminal.h"

// Asanpardakht's reader: comma-separated "$" sentences with an XOR checksum, closed by CR LF.
class TQVPCPOS_Asanpardakht final : public IQVPCPOSTerminal
{
public:
    int DefPort() const override { return 1024; }
    bool IsDirectConnection() const override { return true; }
    QString DefName() const override;
    QString DefKey() const override;
    bool ByteData() const override { return false; }
    TQVPCPOSResponseData ProceResponse(const QString &AData, const QByteArray &ASData,
                                       const TQVPCPOSPayData &APayData) override;
    QByteArray MakeBody(const TQVPCPOSPayData &APayData) const override;
    TAnswerState AnswerState(const QByteArray &AReceived) const override;

    // Static and public, so the checksum and code texts can be used without a terminal object.
    static quint8 XorChecksum(const QByteArray &bytes);
    static QString ResultCodeText(int code);
};
