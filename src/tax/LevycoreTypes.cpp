/*
 * Utility code for the tax client: times in the tax time zone and their Unix forms, tax ids closed
 * by a Verhoeff check digit, random text and version-4 UUIDs drawn from OpenSSL's RAND_bytes, the
 * XOR mask applied before invoice encryption, and lookups into the tables from LevycoreTables.inc.
 * The status helpers index SEND_STATUS_INFO by enum value. The unit, payment and correction
 * lookups scan their tables in order and take the first match. A failing random generator or an
 * invalid date throws TLCException.
 */
#include "tax/LevycoreTypes.h"

#include <array>
#include <cstring>

#include <openssl/rand.h>

#include <QTimeZone>

#include "tax/TaxCalendar.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// One row of SEND_STATUS_INFO; infoOf finds a row by the status's numeric value, so the rows must
// follow the enum's order.
struct SendStatusInfo
{
    TLCSendStatus status;
    QString name;
    QString text;
    QColor color;
    int pollDelay;
};

// A rule that rewrites the value of the field called name to result; CorrectValue applies these
// rules.
struct CorrectValueRule
{
    QString name;
    QList<QStringList> alternatives; // any alternative whose words all occur; none: the default
    QString result;
};

#include "tax/LevycoreTables.inc"

// The dihedral group D5 of the Verhoeff scheme: multiplication, permutation and inverse tables.
constexpr int VERHOEFF_D[10][10] = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 0, 6, 7, 8, 9, 5},
                                    {2, 3, 4, 0, 1, 7, 8, 9, 5, 6}, {3, 4, 0, 1, 2, 8, 9, 5, 6, 7},
                                    {4, 0, 1, 2, 3, 9, 5, 6, 7, 8}, {5, 9, 8, 7, 6, 0, 4, 3, 2, 1},
                                    {6, 5, 9, 8, 7, 1, 0, 4, 3, 2}, {7, 6, 5, 9, 8, 2, 1, 0, 4, 3},
                                    {8, 7, 6, 5, 9, 3, 2, 1, 0, 4}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}};
// Row i % 8 permutes the digit at position i, counted from the right.
constexpr int VERHOEFF_P[8][10] = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 5, 7, 6, 2, 8, 3, 0, 9, 4},
                                   {5, 8, 0, 3, 7, 9, 6, 1, 4, 2}, {8, 9, 1, 6, 0, 4, 3, 5, 2, 7},
                                   {9, 4, 5, 3, 1, 2, 6, 8, 7, 0}, {4, 2, 8, 6, 5, 7, 3, 9, 0, 1},
                                   {2, 7, 9, 3, 8, 0, 6, 4, 1, 5}, {7, 0, 4, 6, 9, 1, 3, 2, 5, 8}};
constexpr int VERHOEFF_INV[10] = {0, 4, 3, 2, 1, 5, 6, 7, 8, 9};

// Runs the Verhoeff loop over the digits from the right; non-digits count as 0.
int verhoeffChecksum(const QString &digits)
{
    // Example for "2360": the positions give c = 0, 3, 1 and then 2, so the check digit for "236"
    // is VERHOEFF_INV[2] = 3.
    int c = 0;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i)
    {
        const QChar ch = digits.at(n - 1 - i);
        const int digit = (ch >= u'0' && ch <= u'9') ? ch.unicode() - u'0' : 0;
        c = VERHOEFF_D[c][VERHOEFF_P[i % 8][digit]];
    }
    return c;
}

// Draws uniform numbers below a bound from one buffer of random bytes, refilled as it runs out:
// one call to the generator for a whole text instead of one for every character. A bound up to
// 256 takes a byte a draw, a larger one four.
class RandomDraws
{
public:
    // At least 16 bytes are buffered, however small the expected need.
    explicit RandomDraws(qsizetype expected) : m_bytes(std::max<qsizetype>(expected, 16), Qt::Uninitialized) {}

    quint32 below(quint32 bound)
    {
        // Rejection sampling keeps every draw uniform.
        if (bound <= 256)
        {
            // Example: a bound of 10 gives a limit of 250, so the bytes 250 to 255 are drawn again
            // and each digit keeps 25 of the 250 accepted values.
            const quint32 limit = 256 - (256 % bound);
            quint32 value = 0;
            do
                value = next(1);
            while (value >= limit);
            return value % bound;
        }
        // Bounds above 256 use the same scheme over 32-bit big-endian words.
        const quint32 limit = UINT32_MAX - (UINT32_MAX % bound);
        quint32 value = 0;
        do
            value = next(4);
        while (value >= limit);
        return value % bound;
    }

private:
    quint32 next(int width)
    {
        // When too few bytes are left for this draw, they are discarded and the whole buffer is
        // refilled.
        if (m_used + width > m_bytes.size())
        {
            if (RAND_bytes(reinterpret_cast<unsigned char *>(m_bytes.data()), static_cast<int>(m_bytes.size())) != 1)
                throw TLCException(u"random generator failed"_s);
            m_used = 0;
        }
        quint32 value = 0;
        for (int i = 0; i < width; ++i)
            value = (value << 8) | static_cast<quint8>(m_bytes.at(m_used++));
        return value;
    }

    QByteArray m_bytes;
    // Starting at the end forces a fill on the first draw; this relies on m_bytes being declared,
    // and so sized, before m_used.
    qsizetype m_used = m_bytes.size();
};

QString zeroFilled(qint64 value, int width, int base)
{
    // Upper-case digits padded with zeros on the left; a value wider than width is not cut, so the
    // text grows longer.
    return QString::number(value, base).toUpper().rightJustified(width, u'0');
}

const SendStatusInfo &infoOf(TLCSendStatus status)
{
    return SEND_STATUS_INFO[static_cast<int>(status)];
}
} // namespace

// The first rule with this name and no alternatives wins. Otherwise a rule applies when every word
// of one of its alternatives occurs in the value, and later rules with the same name are still
// tried. With no match the value comes back unchanged.
QString TLCUtils::CorrectValue(const QString &AName, const QString &AValue)
{
    for (const CorrectValueRule &rule : CORRECT_VALUE_RULES)
    {
        if (rule.name != AName)
            continue;
        if (rule.alternatives.isEmpty())
            return rule.result;
        for (const QStringList &words : rule.alternatives)
        {
            bool all = true;
            for (const QString &word : words)
                all = all && AValue.contains(word);
            if (all)
                return rule.result;
        }
    }
    return AValue;
}

QString TLCUtils::GenerateRandomString(int ALength, const QString &ACharSequence)
{
    if (ACharSequence.isEmpty())
        throw TLCException(u"empty character sequence"_s);
    QString result;
    result.reserve(ALength);
    // Room for a byte a character and the rare rejected draw.
    RandomDraws draws(ALength + 8);
    // A length of zero or less gives empty text; each character is drawn uniformly from the
    // sequence.
    for (int i = 0; i < ALength; ++i)
        result += ACharSequence.at(draws.below(static_cast<quint32>(ACharSequence.size())));
    return result;
}

QString TLCUtils::GenerateUID()
{
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw TLCException(u"random generator failed"_s);
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    const QString hex =
        QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes.data()), bytes.size()).toHex());
    // The hex text is cut into groups of 8, 4, 4, 4 and 12 characters, the usual UUID form.
    return hex.mid(0, 8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4) + u'-'
           + hex.mid(20, 12);
}

QTimeZone TLCUtils::TaxTimeZone()
{
    static const QTimeZone zone("Asia/Tehran");
    return zone.isValid() ? zone : QTimeZone(12600); // +03:30, Iran keeps no summer time
}

QDateTime TLCUtils::TaxNow()
{
    return QDateTime::currentDateTimeUtc().toTimeZone(TaxTimeZone());
}

qint64 TLCUtils::TaxDayNumber(qint64 AUnixMilliseconds)
{
    return GetUnixDateTimeModeFromUnixMilisecond(AUnixMilliseconds, TUnixDateTimeMode::dtmDate);
}

qint64 TLCUtils::UnixUTCDateTime(const std::optional<QString> &AFDate, std::optional<int> Hour,
                                 std::optional<int> Minute, std::optional<int> Second, TUnixDateTimeMode AResulMode)
{
    // Without a date the current moment is used. With a date, any hour, minute or second not given
    // is taken from now, as are the milliseconds.
    const QDateTime now = TaxNow();
    QDateTime moment = now;
    if (AFDate.has_value())
    {
        const QString solar = AFDate->trimmed();
        const std::optional<QDate> day = Durvan::Tax::solarTextToDate(solar);
        if (!day)
            throw TLCException(u"'%1' is not a valid date"_s.arg(solar));
        const QTime time(Hour.value_or(now.time().hour()), Minute.value_or(now.time().minute()),
                         Second.value_or(now.time().second()), now.time().msec());
        // An impossible time, such as hour 25, falls back to midnight of that day.
        moment = QDateTime(*day, time.isValid() ? time : QTime(0, 0), TaxTimeZone());
    }
    const qint64 seconds = moment.toSecsSinceEpoch();
    switch (AResulMode)
    {
    case TUnixDateTimeMode::dtmDateTime:
        return seconds;
    case TUnixDateTimeMode::dtmDate:
        return TaxDayNumber(seconds * 1000);
    case TUnixDateTimeMode::dtmMilisecond:
        return seconds * 1000;
    }
    return seconds;
}

qint64 TLCUtils::UnixTimeInDateTime()
{
    return QDateTime::currentSecsSinceEpoch();
}

qint64 TLCUtils::UnixTimeInMilliseconds()
{
    return QDateTime::currentSecsSinceEpoch() * 1000;
}

qint64 TLCUtils::GetUnixDateTimeModeFromUnixMilisecond(qint64 AUnixTimeMil, TUnixDateTimeMode AResulMode)
{
    switch (AResulMode)
    {
    case TUnixDateTimeMode::dtmDateTime:
        return AUnixTimeMil / 1000;
    case TUnixDateTimeMode::dtmDate:
        // Counts whole UTC days since the epoch: 172800000 ms gives 2.
        return AUnixTimeMil / 86400000;
    case TUnixDateTimeMode::dtmMilisecond:
        return AUnixTimeMil;
    }
    return AUnixTimeMil;
}

QDateTime TLCUtils::UnixUTCToLocalDateTime(quint64 ATimeStamp)
{
    quint64 seconds = ATimeStamp;
    // A value of more than ten digits is read as milliseconds and divided by 1000; ten digits or
    // fewer is read as seconds.
    if (QString::number(ATimeStamp).size() > 10)
        seconds = ATimeStamp / 1000;
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds), TaxTimeZone());
}

QString TLCUtils::UnixUTCToLocalFDateTime(quint64 ATimeStamp, bool AWidthTime)
{
    const QDateTime local = UnixUTCToLocalDateTime(ATimeStamp);
    const QString date = Durvan::Tax::dateToSolarText(local.date());
    if (!AWidthTime)
        return date;
    // With the time, the result is HH:mm, two spaces, then the solar date.
    return local.toString(u"HH:mm"_s) + u"  "_s + date;
}

QString TLCUtils::GetTaxId(const QString &ACientId, qint64 AUnixDate, qint64 ANO)
{
    QString memory;
    // Digits are kept and every other character is replaced by its code (A becomes 65), so the
    // check digit runs over digits only.
    for (const QChar c : ACientId)
        memory += (c >= u'0' && c <= u'9') ? QString(c) : QString::number(c.unicode());
    // Example: day 19000 and number 1 put the hex parts 04A38 and 0000000001 into the id, while
    // the checked text uses 019000 and 000000000001.
    const QString checked = memory + zeroFilled(AUnixDate, 6, 10) + zeroFilled(ANO, 12, 10);
    return ACientId + zeroFilled(AUnixDate, 5, 16) + zeroFilled(ANO, 10, 16) + VerhoeffCheckDigit(checked);
}

QString TLCUtils::GetTaxId(const QString &ACientId, const QString &AFDate, qint64 ANO)
{
    // The solar date is turned into a day number first; an invalid date throws from
    // UnixUTCDateTime.
    return GetTaxId(ACientId,
                    UnixUTCDateTime(AFDate, std::nullopt, std::nullopt, std::nullopt, TUnixDateTimeMode::dtmDate), ANO);
}

QChar TLCUtils::VerhoeffCheckDigit(const QString &s)
{
    // Appending 0 and taking the inverse of the checksum makes the whole text, check digit
    // included, check to 0.
    return QChar(u'0' + VERHOEFF_INV[verhoeffChecksum(s + u'0')]);
}

bool TLCUtils::VerhoeffIsValid(const QString &s)
{
    // True only when the last digit closes the checksum; "2363" passes.
    return verhoeffChecksum(s) == 0;
}

void TLCUtils::VerhoeffValidateCheckDigit(const QString &s)
{
    if (!VerhoeffIsValid(s))
        throw TLCException(VERHOEFF_INVALID_MESSAGE + u'"' + s + u'"');
}

QString TLCUtils::String2Hex(const QByteArray &Buffer)
{
    // Upper-case hex, two characters for each byte.
    return QString::fromLatin1(Buffer.toHex().toUpper());
}

QByteArray TLCUtils::XorArray(const QByteArray &a, const QByteArray &b)
{
    // The shorter array is the key, repeated over the longer one; when the key is empty, the
    // longer array comes back as it is.
    const QByteArray &longer = a.size() >= b.size() ? a : b;
    const QByteArray &shorter = a.size() >= b.size() ? b : a;
    if (shorter.isEmpty())
        return longer;
    QByteArray result(longer.size(), Qt::Uninitialized);
    const char *from = longer.constData();
    const char *key = shorter.constData();
    char *to = result.data();
    const qsizetype keyLength = shorter.size();
    qsizetype i = 0;
    // A key of whole words, as the packet's 32-byte key is, goes a word at a time.
    if (keyLength % 8 == 0)
    {
        // Whole key lengths are processed eight bytes at a time. The remainder, and any key whose
        // length is not a multiple of 8, goes byte by byte in the loop below.
        for (; i + keyLength <= longer.size(); i += keyLength)
        {
            for (qsizetype w = 0; w < keyLength; w += 8)
            {
                quint64 data = 0;
                quint64 mask = 0;
                std::memcpy(&data, from + i + w, 8);
                std::memcpy(&mask, key + w, 8);
                data ^= mask;
                std::memcpy(to + i + w, &data, 8);
            }
        }
    }
    // k starts at 0 because i is on a key boundary after the word loop.
    for (qsizetype k = 0; i < longer.size(); ++i)
    {
        to[i] = static_cast<char>(from[i] ^ key[k]);
        if (++k == keyLength)
            k = 0;
    }
    // Trailing zero bytes are dropped, so the result can be shorter than the longer input.
    while (!result.isEmpty() && result.back() == '\0')
        result.chop(1);
    return result;
}

const QList<TLCInvoiceUnit> &TLCUtils::InvoiceUnits()
{
    // Copied once from INVOICE_UNITS on first use.
    static const QList<TLCInvoiceUnit> units(std::begin(INVOICE_UNITS), std::end(INVOICE_UNITS));
    return units;
}

bool TLCUtils::TryGetUnitCodeByName(const QString &AName, quint16 &ACode)
{
    // Names are compared after toLower; the first unit with an equal name wins.
    const QString wanted = AName.toLower();
    for (const TLCInvoiceUnit &unit : InvoiceUnits())
    {
        if (unit.Name.toLower() == wanted)
        {
            ACode = unit.Code;
            return true;
        }
    }
    return false;
}

bool TLCUtils::TryGetUnitNameByCode(quint16 ACode, QString &AName)
{
    for (const TLCInvoiceUnit &unit : InvoiceUnits())
    {
        if (unit.Code == ACode)
        {
            AName = unit.Name;
            return true;
        }
    }
    return false;
}

bool TLCUtils::TryGetPmtByName(const QString &AName, quint16 &ACode)
{
    const QString wanted = AName.toLower();
    // Payment codes run from 1 to 8 and map to PAYMENT_METHOD_TEXTS[code - 1].
    for (int code = 1; code <= 8; ++code)
    {
        if (PAYMENT_METHOD_TEXTS[code - 1].toLower() == wanted)
        {
            ACode = static_cast<quint16>(code);
            return true;
        }
    }
    return false;
}

QString GetSendStatusText(TLCSendStatus status)
{
    return infoOf(status).text;
}
QColor GetSendStatusColor(TLCSendStatus status)
{
    return infoOf(status).color;
}
int GetSendStatusPollDelay(TLCSendStatus status)
{
    return infoOf(status).pollDelay;
}
QString SendStatusName(TLCSendStatus status)
{
    return infoOf(status).name;
}

TLCSendStatus SendStatusFromName(const QString &AName, TLCSendStatus ADefault)
{
    for (const SendStatusInfo &info : SEND_STATUS_INFO)
    {
        // Names are compared without regard to case; an unknown name yields ADefault.
        if (info.name.compare(AName, Qt::CaseInsensitive) == 0)
            return info.status;
    }
    return ADefault;
}

void GetPaymentMethodText(int code, QString &text)
{
    // Codes outside 1 to 8 leave text as it was.
    if (code >= 1 && code <= 8)
        text = PAYMENT_METHOD_TEXTS[code - 1];
}

void GetInvoiceSubjectText(int code, QString &text)
{
    // Codes outside 1 to 4 leave text as it was.
    if (code >= 1 && code <= 4)
        text = INVOICE_SUBJECT_TEXTS[code - 1];
}
