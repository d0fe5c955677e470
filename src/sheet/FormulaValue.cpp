#include "sheet/FormulaValue.h"

#include <bit>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "foundation/CurrencyFunctions.h"
#include "foundation/QVStringTools.h"
#include "sheet/UnitCalculations.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
const QString FLOAT_OVERFLOW = u"Floating point overflow or invalid operation"_s;

constexpr double SCALES[] = {10, 100, 1000, 10000, 1e5, 1e6, 1e7, 1e8};

// std::nearbyint for magnitudes below 2^52, without the library call: adding 2^52 leaves no
// room for a fraction, so the sum is rounded as the current mode rounds, and taking it away
// again is exact.
inline double nearbyWhole(double value)
{
    constexpr double NO_FRACTION = 4503599627370496.0; // 2^52
    return value >= 0 ? (value + NO_FRACTION) - NO_FRACTION : (value - NO_FRACTION) + NO_FRACTION;
}

// The number of decimals less one (0 to 7) of a short decimal that reads back as the value;
// -1 for none. When that decimal has at most 15 digits, it is also the general text (15
// significant digits, trailing zeros dropped), so it can be written directly.
//
// One test at the most decimals that stay below the limit decides: if fewer decimals give the
// value, scaling it to more is off by less than a fifth of a unit, so rounding finds the same
// number with zeros appended; the zeros then tell the fewest decimals.
int shortDecimals(double value)
{
    const double magnitude = std::fabs(value);
    int d = 7;
    while (d >= 0 && magnitude * SCALES[d] >= PLAIN_WHOLE_LIMIT)
        --d;
    for (; d >= 0; --d)
    {
        const double scaled = nearbyWhole(value * SCALES[d]);
        if (std::fabs(scaled) >= PLAIN_WHOLE_LIMIT)
            continue; // rounded up to the limit: one decimal less
        if (scaled / SCALES[d] != value)
            return -1;
        // Trailing zeros of the units, found in halves: 4, 2 and 1 decimals.
        auto units = static_cast<qint64>(scaled);
        for (const auto &[zeros, power] : {std::pair{4, 10000}, std::pair{2, 100}, std::pair{1, 10}})
        {
            if (d >= zeros && units % power == 0)
            {
                units /= power;
                d -= zeros;
            }
        }
        return d;
    }
    return -1;
}

// Wide enough for a 53-bit mantissa times 5^20 and for the rest times two million.
__extension__ typedef unsigned __int128 Wide;

// The general text with 15 significant digits of a value from 1e-4 to below 1e14, worked out
// exactly in whole numbers: the value is m * 2^q, so m * 5^k * 2^(q+k) is the value times
// 10^k. Gives the length, or -1 where the digits after the fifteenth look like a half (their
// first six round to 500000): there the general conversion itself decides, as it may round a
// tie otherwise.
qsizetype roundedTo15Digits(double value, char *buffer)
{
    static constexpr quint64 POW5[] = {1ULL,
                                       5ULL,
                                       25ULL,
                                       125ULL,
                                       625ULL,
                                       3125ULL,
                                       15625ULL,
                                       78125ULL,
                                       390625ULL,
                                       1953125ULL,
                                       9765625ULL,
                                       48828125ULL,
                                       244140625ULL,
                                       1220703125ULL,
                                       6103515625ULL,
                                       30517578125ULL,
                                       152587890625ULL,
                                       762939453125ULL,
                                       3814697265625ULL,
                                       19073486328125ULL,
                                       95367431640625ULL};
    constexpr quint64 LOW = 100000000000000ULL; // 10^14: fifteen digits
    constexpr quint64 HIGH = 1000000000000000ULL;
    // A normal double in this range: 52 stored bits below an implicit one, a biased exponent.
    const auto bits = std::bit_cast<quint64>(std::fabs(value));
    const quint64 m = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
    const int q = static_cast<int>(bits >> 52) - 1075;
    // The decimal exponent from the binary one (log10(2) as 78913 / 2^18); one off at worst,
    // which the loop below corrects.
    int e = ((q + 52) * 78913) >> 18;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const int k = 14 - e;
        const int shift = -(q + k);
        if (k < 0 || k > 20 || shift <= 0 || shift >= 100)
            return -1;
        const Wide n = static_cast<Wide>(m) * POW5[k];
        const Wide whole = n >> shift;
        const Wide rest = n & ((static_cast<Wide>(1) << shift) - 1);
        if (whole >= HIGH)
        {
            ++e;
            continue;
        }
        if (whole < LOW)
        {
            --e;
            continue;
        }
        const Wide unit = static_cast<Wide>(1) << shift;
        const Wide rest2M = rest * 2000000U;
        if (rest2M >= unit * 999999U && rest2M <= unit * 1000001U)
            return -1;
        auto digits = static_cast<quint64>(whole) + (rest > (unit >> 1) ? 1 : 0);
        if (digits == HIGH)
        {
            digits = LOW;
            ++e;
        }
        char text[16];
        std::to_chars(text, text + sizeof text, digits);
        int used = 15;
        while (used > 1 && text[used - 1] == '0')
            --used;
        char *out = buffer;
        if (value < 0)
            *out++ = '-';
        if (e >= 0)
        {
            const int wholeDigits = e + 1;
            std::memcpy(out, text, static_cast<std::size_t>(wholeDigits));
            out += wholeDigits;
            if (used > wholeDigits)
            {
                *out++ = '.';
                std::memcpy(out, text + wholeDigits, static_cast<std::size_t>(used - wholeDigits));
                out += used - wholeDigits;
            }
        }
        else
        {
            *out++ = '0';
            *out++ = '.';
            for (int i = 1; i < -e; ++i)
                *out++ = '0';
            std::memcpy(out, text, static_cast<std::size_t>(used));
            out += used;
        }
        return out - buffer;
    }
    return -1;
}

// The general text of a value in `buffer` (at least 64 characters), and its length; -1 where
// only the general conversion itself gives the text.
qsizetype floatChars(double value, char *buffer, int form)
{
    const double magnitude = std::fabs(value);
    if (form == -1 || (form < -1 && magnitude < PLAIN_WHOLE_LIMIT && value == std::trunc(value)))
        return std::to_chars(buffer, buffer + 64, static_cast<qint64>(value)).ptr - buffer;
    if (magnitude < 1e-4 || magnitude >= 1e14)
        return -1;
    // A short decimal (prices, amounts, shares) is written from its scaled whole number.
    const int d = form >= 0 ? form : shortDecimals(value);
    if (d >= 0)
    {
        const qint64 units = static_cast<qint64>(nearbyWhole(value * SCALES[d]));
        quint64 rest = units < 0 ? 0 - static_cast<quint64>(units) : static_cast<quint64>(units);
        // Written from the right: the decimals (zeros included), the point, then at least one
        // whole digit, so 5 units of 3 decimals are "0.005".
        char digits[48];
        char *start = digits + sizeof digits;
        for (int i = 0; i <= d; ++i)
        {
            *--start = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        *--start = '.';
        do
        {
            *--start = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (units < 0)
            *--start = '-';
        const auto length = static_cast<qsizetype>(digits + sizeof digits - start);
        std::memcpy(buffer, start, static_cast<std::size_t>(length));
        return length;
    }
    return roundedTo15Digits(value, buffer);
}

void assignLatin1(QString &target, const char *text, qsizetype length)
{
    // A text shared with a cell gets storage of its own; an unshared one keeps its storage.
    // New storage is made at once, of the size asked: most are the texts of freshly calculated
    // cells, made once each.
    if (!target.isDetached() || target.capacity() < length)
        target = QString(length, Qt::Uninitialized);
    else
        target.resize(length);
    char16_t *out = reinterpret_cast<char16_t *>(target.data());
    for (qsizetype i = 0; i < length; ++i)
        out[i] = static_cast<unsigned char>(text[i]);
}
} // namespace

QString FloatText(double value)
{
    char buffer[64];
    const qsizetype length = floatChars(value, buffer, -2);
    return length < 0 ? FloatToGeneralText(value) : QString::fromLatin1(buffer, length);
}

bool IsFloatText(const QString &text, double value)
{
    char buffer[64];
    const qsizetype length = floatChars(value, buffer, -2);
    if (length < 0)
        return FloatToGeneralText(value) == text;
    if (text.size() != length)
        return false;
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < length; ++i)
    {
        if (chars[i] != static_cast<unsigned char>(buffer[i]))
            return false;
    }
    return true;
}

bool AssignFloatText(QString &target, double value, int form, QString *spare)
{
    char buffer[64];
    const qsizetype length = floatChars(value, buffer, form);
    if (length < 0)
    {
        QString text = FloatToGeneralText(value);
        if (target == text)
            return false;
        target = std::move(text);
        return true;
    }
    if (target.size() == length)
    {
        const char16_t *current = reinterpret_cast<const char16_t *>(target.constData());
        qsizetype same = 0;
        while (same < length && current[same] == static_cast<unsigned char>(buffer[same]))
            ++same;
        if (same == length)
            return false;
    }
    // The shared text is let go here, so whoever shares it holds it alone again.
    if (!target.isDetached() && spare && spare->isDetached())
        target = std::exchange(*spare, QString());
    assignLatin1(target, buffer, length);
    return true;
}

FormulaValue FormulaValue::fromText(QString text)
{
    FormulaValue v;
    v.m_kind = Kind::Text;
    v.m_text = std::move(text);
    return v;
}

FormulaValue FormulaValue::fromFloat(double value)
{
    // A double is finite exactly when it is no NaN and no infinity: no extended check needed.
    if (!std::isfinite(value))
        throw FormulaCalcError(FLOAT_OVERFLOW);
    FormulaValue v;
    v.m_kind = Kind::Float;
    v.m_float = value;
    return v;
}

FormulaValue FormulaValue::fromInteger(qint64 value)
{
    FormulaValue v;
    v.m_kind = Kind::Integer;
    v.m_int = value;
    return v;
}

FormulaValue FormulaValue::fromCurrencyUnits(qint64 tenThousandths)
{
    FormulaValue v;
    v.m_kind = Kind::Currency;
    v.m_int = tenThousandths;
    return v;
}

FormulaValue FormulaValue::fromFloatAsCurrency(long double value)
{
    return fromCurrencyUnits(CurrencyUnitsOf(value));
}

FormulaValue FormulaValue::fromExactFloat(double value)
{
    FormulaValue v;
    v.m_kind = Kind::Float;
    v.m_float = value;
    v.m_exact = 1;
    return v;
}

FormulaValue FormulaValue::fromTextWithReading(QString text, bool isNumber, double number)
{
    FormulaValue v;
    v.m_kind = Kind::Text;
    v.m_text = std::move(text);
    v.m_reading = isNumber ? 1 : 0;
    v.m_number = number;
    return v;
}

QString FormulaValue::toText() const
{
    switch (m_kind)
    {
    case Kind::Text:
        return m_text;
    case Kind::Integer:
        return QString::number(m_int);
    case Kind::Currency:
        return CurrencyUnitsToText(m_int);
    case Kind::Float:
        return FloatText(m_float);
    }
    return QString();
}

double FormulaValue::numericValue() const
{
    switch (m_kind)
    {
    case Kind::Integer:
        return static_cast<double>(m_int);
    case Kind::Currency:
        return static_cast<double>(m_int) / 10000.0; // exact operands: correctly rounded, as parsing its text
    case Kind::Float:
        return m_float;
    case Kind::Text:
        break;
    }
    return 0;
}

bool FormulaValue::isPlainWholeNumber() const
{
    switch (m_kind)
    {
    case Kind::Float:
        return std::fabs(m_float) < PLAIN_WHOLE_LIMIT && m_float == std::trunc(m_float);
    case Kind::Integer:
        return m_int > -static_cast<qint64>(PLAIN_WHOLE_LIMIT) && m_int < static_cast<qint64>(PLAIN_WHOLE_LIMIT);
    case Kind::Currency:
    case Kind::Text:
        break;
    }
    return false;
}

bool FormulaValue::readsBackExactly() const
{
    switch (m_kind)
    {
    case Kind::Float:
        if (m_exact < 0)
        {
            const int form = ExactFloatForm(m_float);
            m_exact = form != -2 ? 1 : 0;
            m_decimals = static_cast<qint8>(form == -2 ? -1 : form);
        }
        return m_exact == 1;
    case Kind::Integer:
        return isPlainWholeNumber();
    case Kind::Currency:
        return m_int > -static_cast<qint64>(PLAIN_WHOLE_LIMIT) && m_int < static_cast<qint64>(PLAIN_WHOLE_LIMIT);
    case Kind::Text:
        break;
    }
    return false;
}

bool FormulaValue::calcNumber(double &out) const
{
    if (m_kind != Kind::Text && readsBackExactly())
    {
        out = numericValue();
        return true;
    }
    if (m_reading < 0)
    {
        double number = 0;
        bool read = ReadCalcNumber(m_kind == Kind::Text ? m_text : toText(), number);
        // A number a formula made stays one whatever its text: past 15 digits that text is an
        // exponent form, read back whole, never joined as text by the next step.
        if (!read && m_kind != Kind::Text)
        {
            number = StrToFloatLoose(toText(), 0);
            read = true;
        }
        m_reading = read ? 1 : 0;
        m_number = number;
    }
    out = m_number;
    return m_reading == 1;
}

int FormulaValue::knownReading(double &number) const
{
    number = m_number;
    return m_kind == Kind::Text ? m_reading : -1;
}

int FractionFloatForm(double value)
{
    const int decimals = shortDecimals(value);
    return decimals >= 0 ? decimals : -2;
}

bool ReadBackFloat(double &value)
{
    if (!std::isfinite(value))
        throw FormulaCalcError(FLOAT_OVERFLOW);
    return ExactFloatForm(value) != -2 || ReadCalcNumber(FloatText(value), value);
}

qint64 CurrencyUnitsOf(long double value)
{
    const long double scaled = value * 10000.0L;
    // The limits of the 64-bit count, kept a little inside so the conversion cannot overflow.
    constexpr long double LIMIT = 9.2e18L;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= LIMIT)
        throw FormulaCalcError(u"Currency overflow"_s);
    const int savedMode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long double rounded = std::nearbyint(scaled);
    std::fesetround(savedMode);
    return static_cast<qint64>(rounded);
}

QString CurrencyUnitsToText(qint64 tenThousandths)
{
    const bool negative = tenThousandths < 0;
    // The magnitude as unsigned, so the most negative count does not overflow.
    const quint64 magnitude =
        negative ? 0 - static_cast<quint64>(tenThousandths) : static_cast<quint64>(tenThousandths);
    QString text = QString::number(magnitude / 10000);
    quint64 fraction = magnitude % 10000;
    if (fraction != 0)
    {
        QString decimals = QString::number(fraction).rightJustified(4, u'0');
        while (decimals.endsWith(u'0'))
            decimals.chop(1);
        text += u'.' + decimals;
    }
    return negative ? u'-' + text : text;
}

bool ReadPlainDecimal(const QString &text, double &out)
{
    const qsizetype n = text.size();
    if (n == 0 || n > 16)
        return false;
    const QChar *p = text.constData();
    qsizetype i = 0;
    const bool negative = p[0] == u'-';
    if (negative)
        i = 1;
    qint64 mantissa = 0;
    int decimals = 0;
    bool point = false;
    int digits = 0;
    for (; i < n; ++i)
    {
        const char16_t c = p[i].unicode();
        if (c >= u'0' && c <= u'9')
        {
            mantissa = mantissa * 10 + (c - u'0');
            ++digits;
            if (point)
                ++decimals;
        }
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    // Up to 15 digits the mantissa is an exact double.
    if (digits == 0 || digits > 15)
        return false;
    static constexpr double POWERS[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // Both parts are exact doubles, so one division rounds correctly, as the full parser does.
    double value = static_cast<double>(mantissa) / POWERS[decimals];
    out = negative ? -value : value;
    return true;
}

bool IsPlainDecimal(const QString &text)
{
    const qsizetype n = text.size();
    if (n == 0 || n > 16)
        return false;
    const QChar *p = text.constData();
    bool point = false;
    int digits = 0;
    for (qsizetype i = p[0] == u'-' ? 1 : 0; i < n; ++i)
    {
        const char16_t c = p[i].unicode();
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    return digits > 0 && digits <= 15;
}

double LooseNumber(const QString &text)
{
    double value = 0;
    return ReadPlainDecimal(text, value) ? value : StrToFloatLoose(text, 0);
}

bool ReadCalcNumber(const QString &text, double &out)
{
    if (ReadPlainDecimal(text, out))
        return true;
    if (TrimText(text).isEmpty())
    {
        out = 0;
        return true;
    }
    if (!IsCalcNumber(text))
        return false;
    out = StrToFloatLoose(text, 0);
    return true;
}

void ThrowFloatOverflow()
{
    throw FormulaCalcError(FLOAT_OVERFLOW);
}
} // namespace Durvan
