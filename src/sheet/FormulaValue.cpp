#include "sheet/FormulaValue.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include "foundation/CurrencyFunctions.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// Whole doubles below this magnitude have an exact plain decimal text of at most 15 digits.
constexpr double PLAIN_WHOLE_LIMIT = 1e15;

// The general text of a value with at most four decimals, written directly: when the decimal
// with d digits reads back as the same double and has at most 15 digits, the general text
// (15 significant digits, trailing zeros dropped) is exactly that decimal.
constexpr double SCALES[] = {10, 100, 1000, 10000, 1e5, 1e6, 1e7, 1e8};

// The number of decimals less one (0 to 7) of a short decimal that reads back as the value;
// -1 for none.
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

QString shortDecimalText(double value)
{
    const int d = shortDecimals(value);
    if (d >= 0)
    {
        const double scaled = std::nearbyint(value * SCALES[d]);
        const qint64 units = static_cast<qint64>(scaled);
        const quint64 magnitude = units < 0 ? 0 - static_cast<quint64>(units) : static_cast<quint64>(units);
        QString digits = QString::number(magnitude).rightJustified(d + 2, u'0');
        digits.insert(digits.size() - (d + 1), u'.');
        if (units < 0)
            digits.prepend(u'-');
        return digits;
    }
    return FloatToGeneralText(value);
}
} // namespace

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
        return shortDecimalText(m_float);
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

double CheckedFloat(long double value)
{
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<double>::max())
        throw FormulaCalcError(u"Floating point overflow or invalid operation"_s);
    return static_cast<double>(value);
}
} // namespace Durvan
