#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include "foundation/DurvanException.h"

// The payment asked for; the engine keeps its own copy while a payment is under way.
struct TQVPCPOSPayData
{
    qint64 Amount = 0;  // rial
    QDateTime DateTime; // an invalid value means "now" to the drivers that send a date
    QString InvoiceNo;
    QString Id;
    QString AppId;
    QString PayedId;
    QString SerialNo;
    QString AcceptorId;
    QString TerminalId;

    // Amount arrives as text from callers that read it off a form; text that is not a whole
    // number gives 0, which no reader will charge.
    static TQVPCPOSPayData Create(const QString &AAmount, const QDateTime &ADateTime, const QString &AInvoiceNo,
                                  const QString &AId, const QString &AAppId, const QString &APayedId);

    bool operator==(const TQVPCPOSPayData &) const = default;
};

// The outcome of a payment as a driver reports it; fields a protocol does not carry stay empty.
struct TQVPCPOSResponseData
{
    qint64 Amount = 0;
    QString TrackNum;
    QString RefNum;
    QString TerminalId;
    QString MerchantId;
    QString Card;
    QString DateTime;
    QString Id;

    bool operator==(const TQVPCPOSResponseData &) const = default;
};

// Connection settings of one device, as the device settings keep them.
struct TQVPOSData
{
    QString Name;
    QString Key;
    int Port = 0;
    QString IP;

    bool operator==(const TQVPOSData &) const = default;
};

// A refusal or an unreadable answer; drivers throw it, the engine turns it into a failed payment.
class TQVPCPOSError : public Durvan::DurvanException
{
public:
    TQVPCPOSError(QString AMessage, int AErrorCode);
    int ErrorCode() const { return m_errorCode; }

private:
    int m_errorCode = 0;
};

namespace Durvan::CardPay
{
// One row of a reader's table of result codes.
struct CodeText
{
    int code;
    QString text;
};

// The text of code in rows; empty when the table does not hold it.
QString findCodeText(const QList<CodeText> &rows, int code);

// Messages of our own that the reader protocols do not define.
QString textUnreadableAnswer();
QString textAmountMismatch(qint64 reported, qint64 asked);
QString textAnswerTimeout();
QString textClosedBeforeAnswer();
QString textNoTerminalSelected();
QString textConnectTimeout();
// The device's settings name no address for the reader.
QString textNoAddress();
// The address in the device's settings is none a reader can have, or no such one is found.
QString textWrongAddress(const QString &address);

// Request text goes out as 7-bit ASCII; anything else becomes "?", as the readers expect.
QByteArray toAsciiBytes(const QString &text);

// The first 6 and last 4 digits stay visible, the rest becomes "*".
QString maskCardNumber(const QString &card);

// Every run of 13 or more ASCII digits is masked like a card number, so a log line never
// carries a full card number whatever the protocol's layout.
QByteArray maskDigitRunsForLog(const QByteArray &data);

bool isDigitText(const QString &text);

// A decimal amount of any sign that fits 64 bits; false for anything else.
bool parseAmount(const QString &text, qint64 &amount);

// Throws unless the reader's amount is a number equal to the amount asked for: money charged for
// another amount must never be booked as this invoice's payment.
void requireAskedAmount(const QString &reportedText, qint64 asked);

// A reference, trace, merchant or terminal number: digits only and not all zeros.
bool isPositiveDigitText(const QString &text);
} // namespace Durvan::CardPay
