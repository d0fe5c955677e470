#include "sheet/ECAmount.h"

#include <cmath>
#include <limits>

#include "foundation/CurrencyFunctions.h"
#include "sheet/SheetTexts.h"

namespace Durvan
{
ECAmount ECAmount::fromFloatRounded(long double value)
{
    return fromScaledRounded(value * SCALE);
}

ECAmount ECAmount::fromScaledRounded(long double scaled)
{
    if (std::isnan(scaled))
        return ECAmount(0);
    // The default floating-point mode rounds halves to the even neighbour.
    const long double rounded = std::nearbyint(scaled);
    constexpr long double top = static_cast<long double>(std::numeric_limits<qint64>::max());
    constexpr long double bottom = static_cast<long double>(std::numeric_limits<qint64>::min());
    if (rounded >= top)
        return ECAmount(std::numeric_limits<qint64>::max());
    if (rounded <= bottom)
        return ECAmount(std::numeric_limits<qint64>::min());
    return ECAmount(static_cast<qint64>(rounded));
}

QString ECAmountText(ECAmount amount, int decimals)
{
    return amount.outOfRange() ? SheetTexts::AmountOutOfRange : FloatToMoneyText(amount.toDouble(), decimals);
}

bool FitsAmount(double value)
{
    static_assert(MAX_AMOUNT_VALUE == static_cast<double>(std::numeric_limits<qint64>::max() / ECAmount::SCALE));
    return FitsAmountValue(value);
}

bool IsOutOfRangeText(const QString &text)
{
    return text.trimmed() == SheetTexts::AmountOutOfRange;
}

ECAmount AmountOfText(const QString &text)
{
    if (IsOutOfRangeText(text))
        return ECAmount::OutOfRange();
    return ECAmount::fromFloatRounded(StrToFloatLoose(text, 0));
}

ECFold FoldECAmount(ECAmount total, double x, bool percent, TOpratorType opr)
{
    const long double t = static_cast<long double>(total.raw());
    ECFold fold;
    fold.percentMode = percent;
    if (percent)
    {
        const ECAmount p = ECAmount::fromFloatRounded(x);
        fold.valuePercent = p.toDouble();
        fold.amount = ECAmount::fromScaledRounded(static_cast<long double>(p.raw()) * t / 100 / ECAmount::SCALE);
    }
    else
    {
        fold.amount = ECAmount::fromFloatRounded(x);
        // With nothing to take a share of, the share is none rather than a division by zero.
        fold.valuePercent =
            total.raw() == 0 ? 0 : static_cast<double>(static_cast<long double>(fold.amount.raw()) * 100 / t);
    }
    const long double a = static_cast<long double>(fold.amount.raw());
    switch (opr)
    {
    case TOpratorType::otPlus:
        fold.total = ECAmount::fromScaledRounded(t + a);
        break;
    case TOpratorType::otMinus:
        fold.total = ECAmount::fromScaledRounded(t - a);
        break;
    case TOpratorType::otMul:
        fold.total = ECAmount::fromScaledRounded(t * a / ECAmount::SCALE);
        break;
    case TOpratorType::otDiv:
        fold.total = fold.amount.raw() == 0 ? ECAmount() : ECAmount::fromScaledRounded(t / a * ECAmount::SCALE);
        break;
    // Sheets made so far expect the remainder and the whole quotient to leave the total alone.
    case TOpratorType::otNone:
    case TOpratorType::otEqual:
    case TOpratorType::otMod:
    case TOpratorType::otIntDiv:
        fold.total = total;
        break;
    }
    // Once beyond the range, always beyond: the held end of the range is no figure to go on with,
    // and taking one away from it would show a real-looking, smaller amount.
    const bool folded = opr == TOpratorType::otPlus || opr == TOpratorType::otMinus || opr == TOpratorType::otMul
                        || opr == TOpratorType::otDiv;
    if (total.outOfRange() || (folded && fold.amount.outOfRange()))
        fold.total = ECAmount::OutOfRange();
    return fold;
}
} // namespace Durvan
