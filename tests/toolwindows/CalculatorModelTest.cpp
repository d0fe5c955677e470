/*
 * Drives CalculatorModel by key captions and checks its result text, history lines and what each
 * key asks for. The press helper turns a space-separated line into single presses. The
 * parameterized vectors cover ordinary arithmetic, percents, groups and editing keys, and each
 * runs on a fresh model. The remaining tests each pin one behaviour: percent keys that beep,
 * return mode, text taken from a control, empty input, changing a picked line's operator,
 * effective numbers, and a result too large to be a number.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "toolwindows/CalculatorModel.h"
#include "toolwindows/ToolWindowTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Key = CalculatorModel::KeyResult;

// Presses the keys of a line such as "12 + (  ) 3": numbers type digit by digit, "(" is the
// parenthesis key. Returns what the last key asked for.
Key press(CalculatorModel &calculator, const QString &keys)
{
    // An empty or all-space line presses nothing and reports Done.
    Key last = Key::Done;
    for (const QString &word : keys.split(u' ', Qt::SkipEmptyParts))
    {
        // One "(" word presses the single group key, and a second press closes the group, as in "(
        // 3 + 4 (".
        if (word == u"("_s)
            last = calculator.PressButtonByCaption(u"(  )"_s);
        else if (word != u"000"_s && word.size() > 1 && word.at(0).isDigit())
        {
            // Words of several characters that start with a digit, such as "123" or "0.1", are
            // typed one key at a time. "000" is a key of its own and stays whole. Operators and
            // words like "CE", "←" or "=" go through as one caption.
            for (const QChar c : word)
                last = calculator.PressButtonByCaption(QString(c));
        }
        else
            last = calculator.PressButtonByCaption(word);
    }
    return last;
}

// Keeps only each line's text, so a whole history compares against one QStringList.
QStringList lineTexts(const CalculatorModel &calculator)
{
    QStringList texts;
    for (const CalculatorModel::Line &line : calculator.lines())
        texts.append(line.text);
    return texts;
}

struct Vector
{
    const char *name;
    QString keys;
    QString result;
    QStringList lines; // empty: not checked
};

class CalculatorVectors : public ::testing::TestWithParam<Vector>
{
};

// Lines are compared only when the vector lists any, so several vectors check just the result.
TEST_P(CalculatorVectors, ShowsResultAndLines)
{
    const Vector &v = GetParam();
    CalculatorModel calculator;
    press(calculator, v.keys);
    EXPECT_EQ(calculator.resultText(), v.result) << v.keys.toStdString();
    if (!v.lines.isEmpty())
    {
        EXPECT_EQ(lineTexts(calculator), v.lines) << v.keys.toStdString();
    }
}

// Keys are applied left to right with no precedence: "2 + 3 × 4 =" gives (2+3)×4 = 20. A percent
// takes that share of the running value before it. 200 + 10% of 200 = 220. 200 × 20 = 4,000. 100 ÷
// 4 = 25. 10 − 0.5 = 9.5. Inside an open group the base is the group's value, so 50 + (200 + 20) =
// 270. History lines show three spaces before the first number and the operator plus two spaces
// before the others.
INSTANTIATE_TEST_SUITE_P(
    Keys, CalculatorVectors,
    ::testing::Values(
        // No precedence; "=" standalone starts again from the result with an empty history.
        Vector{"LeftToRight", u"2 + 3 × 4 ="_s, u"20"_s, {u"   20"_s}},
        Vector{"PercentOfRunningResult", u"200 + 10 %"_s, u"220"_s, {u"   200"_s, u"+  10%"_s}},
        Vector{"PercentTimes", u"200 × 10 %"_s, u"4,000"_s, {}}, Vector{"DivisionByZero", u"7 ÷ 0"_s, u"0"_s, {}},
        Vector{"Halves", u"5 ÷ 2"_s, u"2.5"_s, {}}, Vector{"PercentDivisor", u"100 ÷ 4 %"_s, u"25"_s, {}},
        Vector{"PercentSubtracted", u"10 - 5 %"_s, u"9.5"_s, {}},
        // The operator after a group replaces its "+" with nothing typed.
        Vector{"GroupThenOperator", u"( 3 + 4 ( × 2"_s, u"14"_s, {u"   (3 + 4)"_s, u"×  2"_s}},
        // A typed zero closes a group like any number.
        Vector{"GroupClosedByZero", u"( 5 + 0 ( × 3"_s, u"15"_s, {u"   (5 + 0)"_s, u"×  3"_s}},
        // Nothing typed in the group drops it; the history keeps 12 and its plus.
        Vector{"EmptyGroupDropped", u"12 + ( ("_s, u"12"_s, {u"   12"_s, u"+  0"_s}},
        Vector{"GroupOfOneNumber", u"( 7 ( × 3"_s, u"21"_s, {u"   7"_s, u"×  3"_s}},
        Vector{"PointOnEmptyInput", u". ."_s, u"0"_s, {u"   0."_s}},
        Vector{"TypedAsWritten", u"12 ."_s, u"12"_s, {u"   12."_s}},
        Vector{"ThousandOnEmptyInput", u"000"_s, u"0"_s, {u"   0"_s}},
        Vector{"DecimalsRounded", u"0.1 + 0.2"_s, u"0.3"_s, {}},
        Vector{"EightDecimals", u"2 ÷ 3"_s, u"0.66666667"_s, {}},
        Vector{"ClearEntryKeepsHistory", u"5 + 6 CE"_s, u"5"_s, {u"   5"_s, u"+  0"_s}},
        Vector{"ClearAll", u"5 + 6 C"_s, u"0"_s, {u"   0"_s}}, Vector{"Backspace", u"123 ←"_s, u"12"_s, {}},
        Vector{"OperatorReplaced", u"9 + -"_s, u"9"_s, {u"   9"_s, u"-  0"_s}},
        Vector{"PercentInsideGroup", u"50 + ( 200 + 10 %"_s, u"270"_s, {}}),
    [](const ::testing::TestParamInfo<Vector> &info) { return std::string(info.param.name); });

// A percent beeps with nothing typed, with a number that has no operator before it, and with an
// operator or an open group that has no number after it. chopped(1) drops the trailing "%" so that
// key can be pressed alone and its answer checked.
TEST(CalculatorModel, PercentWhereNoneMayStandBeeps)
{
    for (const QString &keys : {u"%"_s, u"5 %"_s, u"5 + %"_s, u"5 + ( %"_s})
    {
        CalculatorModel calculator;
        press(calculator, keys.chopped(1));
        EXPECT_EQ(calculator.PressButtonByCaption(u"%"_s), Key::Beep) << keys.toStdString();
        EXPECT_FALSE(calculator.CurPercent());
    }
}

// In return mode "=" answers Accept instead of starting over. The history keeps its item, and the
// group separator in "1,250" is dropped from the taken text.
TEST(CalculatorModel, EqualsInReturnModeAcceptsAndKeepsTheHistory)
{
    CalculatorModel calculator;
    calculator.setMode(TCalculatorMode::cmReturnValue);
    calculator.TakeText(u"1,250"_s);
    EXPECT_EQ(calculator.CurInput(), u"1250"_s);
    EXPECT_EQ(press(calculator, u"× 2 ="_s), Key::Accept);
    EXPECT_EQ(calculator.resultText(), u"2,500"_s);
    EXPECT_EQ(calculator.CalcList().size(), 1u);
}

// Keeps the digits, the minus sign and the point, and drops separators, the percent sign and any
// trailing text. Persian digits become ASCII digits, and empty text stays empty.
TEST(CalculatorModel, ControlTextKeepsSignAndPointAndDropsTheRest)
{
    const QList<std::pair<QString, QString>> cases{
        {u"-1,250.75 ریال"_s, u"-1250.75"_s}, {u"12%"_s, u"12"_s}, {u"۱۲۳"_s, u"123"_s}, {QString(), QString()}};
    for (const auto &[text, input] : cases)
    {
        CalculatorModel calculator;
        calculator.TakeText(text);
        EXPECT_EQ(calculator.CurInput(), input) << text.toStdString();
    }
}

// After an operator the input is empty rather than "0". Typed zeros collapse to a single "0".
TEST(CalculatorModel, EmptyInputStaysEmptyWhileTypedZerosCollapse)
{
    CalculatorModel calculator;
    press(calculator, u"4 +"_s);
    EXPECT_TRUE(calculator.CurInput().isEmpty());
    // With nothing typed the next operator still replaces the last one.
    press(calculator, u"×"_s);
    EXPECT_EQ(calculator.CalcList().back().Opr, TCalcOprator::coMultiple);
    press(calculator, u"00"_s);
    EXPECT_EQ(calculator.CurInput(), u"0"_s);
    EXPECT_EQ(calculator.resultText(), u"0"_s);
}

TEST(CalculatorModel, OperatorWithoutInputChangesTheLineThePickedLineStartsWith)
{
    CalculatorModel calculator;
    press(calculator, u"1 + 2 + 3 +"_s);
    calculator.setSelectedLine(2); // the line "+  3": its "+" belongs to the second item
    press(calculator, u"×"_s);
    EXPECT_EQ(lineTexts(calculator), (QStringList{u"   1"_s, u"+  2"_s, u"×  3"_s, u"+  0"_s}));
    EXPECT_EQ(calculator.resultText(), u"9"_s);
    // The first line has no operator in front of it: nothing changes.
    calculator.setSelectedLine(0);
    press(calculator, u"-"_s);
    EXPECT_EQ(calculator.resultText(), u"9"_s);
}

TEST(CalculatorModel, EffectiveNumbersShowBesidePercentsAndGroups)
{
    CalculatorModel calculator;
    press(calculator, u"( 2 + 3 ( 200 + 10 %"_s);
    const QList<CalculatorModel::Line> &lines = calculator.lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.at(0).showEffective);
    EXPECT_EQ(lines.at(0).effective, 5);
    EXPECT_FALSE(lines.at(1).showEffective);
    // The input line carries the percent: 10% of 205.
    EXPECT_TRUE(lines.at(2).showEffective);
    EXPECT_DOUBLE_EQ(lines.at(2).effective, 20.5);
}

// 1 followed by 300 zeros is 1e300, and 1e300 × 1e300 = 1e600 is past the largest double. The
// result is therefore not a number and the error text shows. "=" then starts again from empty
// input with result 0 rather than carrying the error on.
TEST(CalculatorModel, ResultThatIsNotANumberShowsTheErrorAndStartsNothing)
{
    CalculatorModel calculator;
    const QString huge = u"1"_s + QString(300, u'0');
    press(calculator, huge + u" × "_s + huge);
    EXPECT_FALSE(calculator.resultIsNumber());
    EXPECT_EQ(calculator.resultText(), Durvan::ToolWindowTexts::CalculatorError());
    press(calculator, u"="_s);
    EXPECT_TRUE(calculator.CurInput().isEmpty());
    EXPECT_EQ(calculator.resultText(), u"0"_s);
}
} // namespace
