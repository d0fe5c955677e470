#pragma once

#include <compare>
#include <optional>

#include <QString>
#include <QtGlobal>

namespace Durvan
{
// The fixed-point money value of the goods warehouse: a signed 64-bit count of ten-thousandths,
// exactly as the warehouse file stores it. A floating value becomes one only through
// fromDoubleRounded, which says how it rounds.
class Currency
{
public:
    static constexpr qint64 SCALE = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 raw) { return Currency(raw); }
    // value × 10,000 rounded to the nearest unit, halves to the even neighbour (the process-wide
    // floating-point rounding mode); no value when the result does not fit 64 bits.
    static std::optional<Currency> fromDoubleRounded(double value);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const;
    // The plain text: no thousands separators, "." before the decimals, trailing zeros dropped
    // ("12500", "0.5", "-3.25").
    QString toText() const;
    // The same text written into `out` (room for TEXT_CAPACITY characters); gives its length.
    static constexpr int TEXT_CAPACITY = 24;
    int writeText(char16_t *out) const;

    constexpr auto operator<=>(const Currency &) const = default;

private:
    constexpr explicit Currency(qint64 raw) : m_raw(raw) {}

    qint64 m_raw = 0;
};
} // namespace Durvan
