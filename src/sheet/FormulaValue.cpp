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
        return FloatToGeneralText(m_float);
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
        return static_cast<double>(static_cast<long double>(m_int) / 10000.0L);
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
