#include "books/Currency.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
std::optional<Currency> Currency::fromDoubleRounded(double value)
{
    const double scaled = std::nearbyint(value * static_cast<double>(SCALE));
    // 2^63 is exactly representable; anything at or beyond it (or NaN) has no 64-bit value.
    constexpr double LIMIT = 9223372036854775808.0;
    if (!(scaled > -LIMIT && scaled < LIMIT))
        return std::nullopt;
    return Currency(static_cast<qint64>(scaled));
}

double Currency::toDouble() const
{
    return static_cast<double>(m_raw) / static_cast<double>(SCALE);
}

QString Currency::toText() const
{
    // Worked on the unsigned magnitude so that the smallest 64-bit value has a text too.
    const bool negative = m_raw < 0;
    const quint64 magnitude = negative ? quint64(0) - static_cast<quint64>(m_raw) : static_cast<quint64>(m_raw);
    QString text = QString::number(magnitude / SCALE);
    quint64 fraction = magnitude % SCALE;
    if (fraction != 0)
    {
        int digits = 4;
        while (fraction % 10 == 0)
        {
            fraction /= 10;
            --digits;
        }
        text += u'.' + QString::number(fraction).rightJustified(digits, u'0');
    }
    return negative ? u'-' + text : text;
}
} // namespace Durvan
