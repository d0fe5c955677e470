#include "sheet/FormulaValue.h"

#include <charconv>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/CurrencyFunctions.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// Whole doubles below this magnitude have an exact plain decimal text of at most 15 digits.
constexpr double PLAIN_WHOLE_LIMIT = 1e15;

constexpr double SCALES[] = {10, 100, 1000, 10000, 1e5, 1e6, 1e7, 1e8};

// The number of decimals less one (0 to 7) of a short decimal that reads back as the value;
// -1 for none. When that decimal has at most 15 digits, it is also the general text (15
// significant digits, trailing zeros dropped), so it can be written directly.
int shortDecimals(double value)
{
    for (int d = 0; d < 8; ++d)
    {
        const double scaled = std::nearbyint(value * SCALES[d]);
        if (std::fabs(scaled) < PLAIN_WHOLE_LIMIT && scaled / SCALES[d] == value)
            return d;
    }
    return -1;
}

// Whether scientific digits (21 significant) are a 16th digit 5 followed by zeros only. The
// printed digits are rounded, so a near tie may look like one; that only costs the slow path.
bool isTieAt16(const char *begin, const char *end)
{
    int index = 0;
    for (const char *p = begin; p != end && *p != 'e'; ++p)
    {
        if (*p < '0' || *p > '9')
            continue;
        if (index == 15 && *p != '5')
            return false;
        if (index > 15 && *p != '0')
            return false;
        ++index;
    }
    return index > 15;
}
} // namespace

QString FloatText(double value)
{
    const double magnitude = std::fabs(value);
    if (magnitude < PLAIN_WHOLE_LIMIT && value == std::trunc(value))
        return QString::number(static_cast<qint64>(value));
    if (magnitude < 1e-4 || magnitude >= 1e14)
        return FloatToGeneralText(value);
    char buffer[64];
    // A short decimal (prices, amounts, shares) is written from its scaled whole number.
    const int d = shortDecimals(value);
    if (d >= 0)
    {
        const qint64 units = static_cast<qint64>(std::nearbyint(value * SCALES[d]));
        const quint64 unsignedUnits = units < 0 ? 0 - static_cast<quint64>(units) : static_cast<quint64>(units);
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, unsignedUnits).ptr;
        const int count = static_cast<int>(end - digits);
        const int decimals = d + 1;
        // At least one whole digit: 5 units of 3 decimals are "0.005".
        char padded[48];
        int n = 0;
        for (int i = count; i <= decimals; ++i)
            padded[n++] = '0';
        std::memcpy(padded + n, digits, static_cast<std::size_t>(count));
        n += count;
        char *out = buffer;
        if (units < 0)
            *out++ = '-';
        std::memcpy(out, padded, static_cast<std::size_t>(n - decimals));
        out += n - decimals;
        *out++ = '.';
        std::memcpy(out, padded + n - decimals, static_cast<std::size_t>(decimals));
        out += decimals;
        return QString::fromLatin1(buffer, out - buffer);
    }
    // The shortest text that reads back as the value: when it has at most 15 significant digits
    // it is also the general text (no exponent in this range).
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (written.ec == std::errc())
    {
        int significant = 0;
        bool leading = true;
        for (const char *p = buffer; p != written.ptr; ++p)
        {
            if (*p < '0' || *p > '9' || (leading && *p == '0'))
                continue;
            leading = false;
            ++significant;
        }
        if (significant <= 15)
            return QString::fromLatin1(buffer, written.ptr - buffer);
    }
    // Rounded to 15 digits; only an exact tie (a 16th digit 5 with nothing after it) may
    // round otherwise in the general conversion, so that one case goes there.
    char digits[64];
    const auto exact = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 20);
    if (exact.ec == std::errc() && !isTieAt16(digits, exact.ptr))
    {
        const auto rounded = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
        if (rounded.ec == std::errc())
            return QString::fromLatin1(buffer, rounded.ptr - buffer);
    }
    return FloatToGeneralText(value);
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
    FormulaValue v;
    v.m_kind = Kind::Float;
    v.m_float = CheckedFloat(value);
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
        if (isPlainWholeNumber())
            return QString::number(static_cast<qint64>(m_float));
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
            m_exact = (isPlainWholeNumber() || shortDecimals(m_float) >= 0) ? 1 : 0;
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
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(tenThousandths)
                                       : static_cast<quint64>(tenThousandths);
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
    static constexpr double POWERS[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                        1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // Both parts are exact doubles, so one division rounds correctly, as the full parser does.
    double value = static_cast<double>(mantissa) / POWERS[decimals];
    out = negative ? -value : value;
    return true;
}

double LooseNumber(const QString &text)
{
    double value = 0;
    return ReadPlainDecimal(text, value) ? value : StrToFloatLoose(text, 0);
}

double CheckedFloat(long double value)
{
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<double>::max())
        throw FormulaCalcError(u"Floating point overflow or invalid operation"_s);
    return static_cast<double>(value);
}
} // namespace Durvan
