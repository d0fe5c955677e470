#pragma once

#include <limits>

#include <QString>
#include <QtGlobal>

#include "sheet/UnitCalculations.h"

namespace Durvan
{
// An amount of the end calculation: a signed 64-bit count of ten-thousandths (12.5 is 125000).
// A floating value becomes one only through fromFloatRounded.
class ECAmount
{
public:
    static constexpr qint64 SCALE = 10000;

    constexpr ECAmount() = default;
    static constexpr ECAmount fromRaw(qint64 raw) { return ECAmount(raw); }
    // value × 10,000 rounded to the nearest unit, halves to the even neighbour. A value beyond
    // the 64-bit range, or no number at all, gives the nearest end of the range (0 for NaN), so a
    // runaway total stays visible as an absurd figure instead of wrapping round.
    static ECAmount fromFloatRounded(long double value);
    // An already scaled floating result (a product or quotient of raw amounts), rounded alike.
    static ECAmount fromScaledRounded(long double scaled);

    // The amount that stands for "beyond what the invoice holds".
    static constexpr ECAmount OutOfRange() { return ECAmount(std::numeric_limits<qint64>::max()); }

    constexpr qint64 raw() const { return m_raw; }
    // A result that did not fit and was held at an end of the range: its figure means nothing.
    constexpr bool outOfRange() const
    {
        return m_raw == std::numeric_limits<qint64>::max() || m_raw == std::numeric_limits<qint64>::min();
    }
    double toDouble() const { return static_cast<double>(m_raw) / SCALE; }

    constexpr bool operator==(const ECAmount &) const = default;

private:
    constexpr explicit ECAmount(qint64 raw) : m_raw(raw) {}

    qint64 m_raw = 0;
};

// What one operator field does to the running total.
struct ECFold
{
    ECAmount total;  // the new running total
    ECAmount amount; // the field's own amount (A)
    double valuePercent = 0;
    bool percentMode = false;
};

// The amount grouped as every amount is shown, with the invoice's decimals, or the out-of-range
// text instead of a figure.
QString ECAmountText(ECAmount amount, int decimals);
// Whether a value read from a cell fits an amount; a cell beyond shows the out-of-range text.
bool FitsAmount(double value);
// Whether a cell or field holds the out-of-range text that a calculation writes instead of a
// figure too large to hold.
bool IsOutOfRangeText(const QString &text);
// The amount a field's text gives: the out-of-range text stays out of range, anything else is
// read loosely as a number (0 when it is none).
ECAmount AmountOfText(const QString &text);

// Folds the entered number x into the running total by the operator; in percent mode x is a
// percentage of the total.
ECFold FoldECAmount(ECAmount total, double x, bool percent, TOpratorType opr);
} // namespace Durvan

using Durvan::ECAmount;
