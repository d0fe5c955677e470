#pragma once

#include <QMap>

#include "cardpay/QVPCPOSTerminal.h"

// Parsian's reader: tagged fields (two letters, three-digit length, value) behind a four-digit
// total length.
class TQVPCPOS_Parsian final : public IQVPCPOSTerminal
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

    static QString PadLeft(const QString &value, QChar fill, int width);
    // The fields of a tagged list, in order; false when the text is not such a list from end
    // to end. A list that holds one envelope field around another list gives the inner fields.
    static bool ReadFields(const QString &text, QMap<QString, QString> &fields);
};
