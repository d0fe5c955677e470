/*
 * Checks the fixed-point amount type and the fold that applies one end-of-sheet operator to a
 * running total. Each fold takes a total, an operand, a percent flag and an operator, and returns
 * the new total, the amount added and that amount as a percent of the old total. The cases pin the
 * rounding to four decimal places with halves going to even. They also pin the clamping at the
 * ends of qint64 and the out-of-range text shown when a total no longer fits.
 */
#include <limits>

#include <gtest/gtest.h>

#include "sheet/ECAmount.h"
#include "sheet/QVGrideModel.h"
#include "sheet/SheetTexts.h"

using namespace Qt::Literals::StringLiterals;

using Durvan::ECAmount;
using Durvan::FoldECAmount;

namespace
{
// Builds amounts with the same rounding constructor the fold uses, so expected and actual values
// compare at one scale.
ECAmount value(double v)
{
    return ECAmount::fromFloatRounded(v);
}
} // namespace

TEST(EndCalcArithmetic, FoldsByOperatorInAmountAndPercentMode)
{
    // In amount mode, 1,000,000 minus 9 gives 999,991, and valuePercent is 9 / 1,000,000 × 100 =
    // 0.0009. In percent mode, 9 per cent of 1,000,000 is the amount 90,000. Equal, none,
    // remainder and whole quotient leave the total alone but still report the operand. Ten divided
    // by three gives 3.3333 and a percent of 30. A total of zero turns any percent into an amount
    // of zero.
    struct Case
    {
        const char *what;
        double total;
        double x;
        bool percent;
        TOpratorType opr;
        double newTotal;
        double amount;
        double valuePercent;
    } cases[] = {
        {"nine per cent added", 1000000, 9, true, TOpratorType::otPlus, 1090000, 90000, 9},
        {"nine taken away", 1000000, 9, false, TOpratorType::otMinus, 999991, 9, 0.0009},
        {"plus an amount", 100, 25.5, false, TOpratorType::otPlus, 125.5, 25.5, 25.5},
        {"times", 100, 1.5, false, TOpratorType::otMul, 150, 1.5, 1.5},
        {"divided", 100, 8, false, TOpratorType::otDiv, 12.5, 8, 8},
        {"divided, rounded to four places", 10, 3, false, TOpratorType::otDiv, 3.3333, 3, 30},
        {"divided by nothing", 100, 0, false, TOpratorType::otDiv, 0, 0, 0},
        {"equal keeps the total", 100, 7, false, TOpratorType::otEqual, 100, 7, 7},
        {"none keeps the total", 100, 7, false, TOpratorType::otNone, 100, 7, 7},
        {"remainder keeps the total", 100, 7, false, TOpratorType::otMod, 100, 7, 7},
        {"whole quotient keeps the total", 100, 7, false, TOpratorType::otIntDiv, 100, 7, 7},
        {"percent of nothing is nothing", 0, 9, true, TOpratorType::otPlus, 0, 0, 9},
        {"negative percent", 200, -10, true, TOpratorType::otPlus, 180, -20, -10},
    };
    for (const Case &c : cases)
    {
        const Durvan::ECFold fold = FoldECAmount(value(c.total), c.x, c.percent, c.opr);
        EXPECT_EQ(fold.total, value(c.newTotal)) << c.what << ": " << fold.total.raw();
        EXPECT_EQ(fold.amount, value(c.amount)) << c.what;
        EXPECT_DOUBLE_EQ(fold.valuePercent, c.valuePercent) << c.what;
    }
}

TEST(EndCalcArithmetic, AmountModeOverZeroTotalGivesZeroPercentInsteadOfDividingByZero)
{
    // ECAmount() is a zero total. The added 50 is not turned into a percent of zero, so
    // valuePercent is 0 while the total still becomes 50.
    const Durvan::ECFold fold = FoldECAmount(ECAmount(), 50, false, TOpratorType::otPlus);
    EXPECT_EQ(fold.valuePercent, 0);
    EXPECT_EQ(fold.total, value(50));
}

TEST(EndCalcArithmetic, ProductsRoundHalvesToEven)
{
    // 0.0005 × 0.5 and 0.0007 × 0.5 fall exactly half-way between two ten-thousandths.
    struct Case
    {
        // Raw units are ten-thousandths. Raw 5 × 0.5 = 2.5 rounds to 2, raw 7 × 0.5 = 3.5 rounds
        // to 4, and the negative cases mirror them.
        qint64 total;
        qint64 expected;
    } cases[] = {{5, 2}, {7, 4}, {-5, -2}, {-7, -4}, {6, 3}};
    for (const Case &c : cases)
        EXPECT_EQ(FoldECAmount(ECAmount::fromRaw(c.total), 0.5, false, TOpratorType::otMul).total.raw(), c.expected)
            << c.total;
    EXPECT_EQ(ECAmount::fromScaledRounded(2.5L).raw(), 2);
    EXPECT_EQ(ECAmount::fromScaledRounded(3.5L).raw(), 4);
    // 1250.5 at four places is raw 12,505,000, which shows the scale of 10,000 raw units per
    // whole.
    EXPECT_EQ(ECAmount::fromFloatRounded(1250.5).raw(), 12505000);
}

TEST(EndCalcArithmetic, OutOfRangeAmountsStopAtTheEndsOfTheRange)
{
    // Values beyond qint64 clamp to its largest or smallest raw value, and NaN becomes zero.
    EXPECT_EQ(ECAmount::fromFloatRounded(1e300).raw(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(ECAmount::fromFloatRounded(-1e300).raw(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(ECAmount::fromFloatRounded(std::numeric_limits<double>::quiet_NaN()).raw(), 0);
    const ECAmount big = ECAmount::fromRaw(std::numeric_limits<qint64>::max() - 10);
    // Adding 1, which is raw 10,000, to max − 10 would overflow, so the fold stops at the maximum
    // instead of wrapping.
    EXPECT_EQ(FoldECAmount(big, 1, false, TOpratorType::otPlus).total.raw(), std::numeric_limits<qint64>::max());
}

// A total past what an amount holds says so instead of printing a smaller figure.
TEST(EndCalcArithmetic, TotalsPastTheRangeShowAsOutOfRange)
{
    // The largest whole amount is qint64 max / 10,000 ≈ 922,337,203,685,477. 12,345,678,901,234 ×
    // 10 stays under it and prints in full. About 1e18, or a sum of 1.8e15, passes it and prints
    // the out-of-range text.
    struct Case
    {
        double total;
        double x;
        TOpratorType opr;
        QString expected;
    } cases[] = {
        {12345678901234.0, 10, TOpratorType::otMul, u"123,456,789,012,340"_s},
        {999999999999.0, 1000000, TOpratorType::otMul, Durvan::SheetTexts::AmountOutOfRange},
        {900000000000000.0, 900000000000000.0, TOpratorType::otPlus, Durvan::SheetTexts::AmountOutOfRange},
        {-900000000000000.0, 900000000000000.0, TOpratorType::otMinus, Durvan::SheetTexts::AmountOutOfRange},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Durvan::ECAmountText(FoldECAmount(value(c.total), c.x, false, c.opr).total, 2), c.expected)
            << c.total;
    EXPECT_TRUE(Durvan::FitsAmount(922337203685477.0));
    EXPECT_FALSE(Durvan::FitsAmount(1e15));
    // The plain double formatter applies the same limit.
    EXPECT_EQ(Durvan::FloatCellText(1e18, 2), Durvan::SheetTexts::AmountOutOfRange);
}
