#pragma once

#include <optional>

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimeZone>

#include "foundation/DurvanException.h"

// Small rules and tables shared by the whole tax client: value correction, random texts and
// ids, unix times of solar dates in Tehran time, the unique tax number with its Verhoeff check
// digit, byte-wise XOR, the measurement unit and payment method tables, and the send states.

class TaxEnums
{
    Q_GADGET

public:
    // The unit of a unix time value.
    enum class TUnixDateTimeMode
    {
        dtmDateTime,
        dtmDate,
        dtmMilisecond
    };
    Q_ENUM(TUnixDateTimeMode)

    // The state of one queued send.
    enum class TLCSendStatus
    {
        ssQueue,
        ssSending,
        ssSended,
        ssPending,
        ssSuccess,
        ssFailed,
        ssNot_Found,
        ssSendError,
        ssQueryError
    };
    Q_ENUM(TLCSendStatus)
};

using TUnixDateTimeMode = TaxEnums::TUnixDateTimeMode;
using TLCSendStatus = TaxEnums::TLCSendStatus;

// Raised inside the tax client; caught at its edge.
class TLCException : public Durvan::DurvanException
{
public:
    using DurvanException::DurvanException;
};

struct TLCInvoiceUnit
{
    quint16 Code = 0;
    QString Name;
};

// Lets a text travel where an object is expected (the field name behind a choice-list entry).
class TPrimitiveObject
{
public:
    explicit TPrimitiveObject(QString AValue) : FValue(std::move(AValue)) {}
    QString FValue;
};

class TLCUtils
{
public:
    TLCUtils() = delete;

    static QString CorrectValue(const QString &AName, const QString &AValue);
    // Cryptographically random draws (OpenSSL), never a clock-seeded generator.
    static QString GenerateRandomString(int ALength, const QString &ACharSequence);
    static QString GenerateUID();

    // The time zone of every conversion between solar dates and unix time: Iran's, whatever zone
    // the machine is set to. A seller reads and types dates and times on Iran's calendar and clock;
    // what is sent is the instant they name.
    static QTimeZone TaxTimeZone();
    // Now on Iran's calendar and clock.
    static QDateTime TaxNow();
    // The day inside a tax number: whole UTC days of the issue instant since 1970-01-01, as the
    // tax system and every client of it count them. Between 00:00 and 03:30 Tehran time this is
    // the day before the one on Iran's calendar, and it must be.
    static qint64 TaxDayNumber(qint64 AUnixMilliseconds);
    // Throws TLCException when AFDate has a value that is not a valid solar date.
    static qint64 UnixUTCDateTime(const std::optional<QString> &AFDate, std::optional<int> Hour,
                                  std::optional<int> Minute, std::optional<int> Second, TUnixDateTimeMode AResulMode);
    static qint64 UnixTimeInDateTime();
    static qint64 UnixTimeInMilliseconds();
    static qint64 GetUnixDateTimeModeFromUnixMilisecond(qint64 AUnixTimeMil, TUnixDateTimeMode AResulMode);
    static QDateTime UnixUTCToLocalDateTime(quint64 ATimeStamp);
    static QString UnixUTCToLocalFDateTime(quint64 ATimeStamp, bool AWidthTime);

    static QString GetTaxId(const QString &ACientId, qint64 AUnixDate, qint64 ANO);
    // Throws TLCException for an invalid solar date.
    static QString GetTaxId(const QString &ACientId, const QString &AFDate, qint64 ANO);
    static QChar VerhoeffCheckDigit(const QString &s);
    // Throws TLCException when s does not end in a valid check digit.
    static void VerhoeffValidateCheckDigit(const QString &s);
    static bool VerhoeffIsValid(const QString &s);

    static QString String2Hex(const QByteArray &Buffer);
    // RS256 signature of APayload with the private key text, standard Base64 on one line
    // (LevycoreCrypto.cpp). Throws TLCException.
    static QString RSA_Sign(const QByteArray &APayload, const QByteArray &APrivateKey);
    static QByteArray XorArray(const QByteArray &a, const QByteArray &b);

    static bool TryGetUnitCodeByName(const QString &AName, quint16 &ACode);
    static bool TryGetUnitNameByCode(quint16 ACode, QString &AName);
    static bool TryGetPmtByName(const QString &AName, quint16 &ACode);
    static const QList<TLCInvoiceUnit> &InvoiceUnits();
};

QString GetSendStatusText(TLCSendStatus status);
// An invalid colour means the list's own background.
QColor GetSendStatusColor(TLCSendStatus status);
// Seconds after the last request before the row is due again; -1 for never.
int GetSendStatusPollDelay(TLCSendStatus status);
TLCSendStatus SendStatusFromName(const QString &AName, TLCSendStatus ADefault);
QString SendStatusName(TLCSendStatus status);
// Leave the text unchanged for a code outside the table.
void GetPaymentMethodText(int code, QString &text);
void GetInvoiceSubjectText(int code, QString &text);
