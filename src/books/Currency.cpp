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

int Currency::writeText(char16_t *out) const
{
    // Worked on the unsigned magnitude so that the smallest 64-bit value has a text too.
    const bool negative = m_raw < 0;
    const quint64 magnitude = negative ? quint64(0) - static_cast<quint64>(m_raw) : static_cast<quint64>(m_raw);
    char16_t digits[TEXT_CAPACITY];
    int count = 0;
    quint64 rest = magnitude;
    // Four decimals first (from the right), then the whole part.
    for (int i = 0; i < 4; ++i)
    {
        digits[count++] = static_cast<char16_t>(u'0' + rest % 10);
        rest /= 10;
    }
    do
    {
        digits[count++] = static_cast<char16_t>(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);

    int fractionDigits = 4;
    int skip = 0;
    while (fractionDigits > 0 && digits[skip] == u'0')
    {
        ++skip;
        --fractionDigits;
    }
    int length = 0;
    if (negative)
        out[length++] = u'-';
    for (int i = count - 1; i >= 4; --i)
        out[length++] = digits[i];
    if (fractionDigits > 0)
    {
        out[length++] = u'.';
        for (int i = 3; i >= skip; --i)
            out[length++] = digits[i];
    }
    return length;
}

QString Currency::toText() const
{
    char16_t text[TEXT_CAPACITY];
    const int length = writeText(text);
    return QStringView(text, length).toString();
}
} // namespace Durvan
