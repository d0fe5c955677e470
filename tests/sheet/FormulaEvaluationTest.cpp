#include "FormulaTestSupport.h"

#include "foundation/CurrencyFunctions.h"
#include "sheet/SheetTexts.h"

namespace
{
class MemoryFieldList : public FormulaFieldList
{
public:
    explicit MemoryFieldList(QStringList fields) : m_fields(std::move(fields)) {}
    int FieldCount() const override { return static_cast<int>(m_fields.size()); }
    QString FieldText(int index) const override { return m_fields.value(index); }
    void SetFieldText(int index, const QString &text) override { m_fields[index] = text; }
    QStringList m_fields;
};
} // namespace

using FormulaEvaluationTest = FormulaTest;

TEST_F(FormulaEvaluationTest, RowCalculationsOverCells)
{
    struct Case
    {
        QString formulas;
        QStringList cells;
        QStringList expected;
    } cases[] = {
        {u"4:1*2"_s, {u"2"_s, u"3"_s, u""_s, u""_s}, {u"2"_s, u"3"_s, u""_s, u"6"_s}},
        {u"4:1+3"_s, {u"2"_s, u"3"_s, u""_s, u""_s}, {u"2"_s, u"3"_s, u""_s, u"2"_s}},
        {u"4:1/3"_s, {u"2"_s, u"3"_s, u""_s, u"x"_s}, {u"2"_s, u"3"_s, u""_s, u"0"_s}},
        {u"4:1|3"_s, {u"2"_s, u"3"_s, u""_s, u"x"_s}, {u"2"_s, u"3"_s, u""_s, u"0"_s}},
        {u"4:1\\3"_s, {u"2"_s, u"3"_s, u""_s, u"x"_s}, {u"2"_s, u"3"_s, u""_s, u"0"_s}},
        {u"3:1+2"_s, {u"ab"_s, u"cd"_s, u""_s}, {u"ab"_s, u"cd"_s, u"abcd"_s}},
        {u"3:1*2"_s, {u"5"_s, u"kg"_s, u""_s}, {u"5"_s, u"kg"_s, u"5kg"_s}},
        {u"2:1+05"_s,
         {QString(QChar(0x06F1)) + QChar(0x06F2), u""_s},
         {QString(QChar(0x06F1)) + QChar(0x06F2), u"17"_s}},
        // Strictly left to right, no precedence.
        {u"4:1+2*3"_s, {u"2"_s, u"3"_s, u"4"_s, u""_s}, {u"2"_s, u"3"_s, u"4"_s, u"20"_s}},
        // Later formulas see what earlier ones wrote.
        {u"3:1*2,4:3*09"_s, {u"2"_s, u"3"_s, u""_s, u""_s}, {u"2"_s, u"3"_s, u"6"_s, u"54"_s}},
        {u"3:1*`x`+2"_s, {u"5"_s, u"1"_s, u""_s}, {u"5"_s, u"1"_s, u"5x1"_s}},
        {u"3:1+2"_s, {u"0.1"_s, u"0.2"_s, u""_s}, {u"0.1"_s, u"0.2"_s, u"0.3"_s}},
        {u"3:1*2"_s, {u"1,000"_s, u"2.5"_s, u""_s}, {u"1,000"_s, u"2.5"_s, u"2500"_s}},
        {u"3:1-2"_s, {u"-7"_s, u"1.25"_s, u""_s}, {u"-7"_s, u"1.25"_s, u"-8.25"_s}},
        // Past the amounts an invoice holds: the out-of-range text, never an exponent form.
        {u"3:1*2"_s,
         {u"1000000000"_s, u"1000000"_s, u""_s},
         {u"1000000000"_s, u"1000000"_s, Durvan::SheetTexts::AmountOutOfRange}},
        {u"3:1*2+09"_s,
         {u"1000000000"_s, u"1000000"_s, u""_s},
         {u"1000000000"_s, u"1000000"_s, Durvan::SheetTexts::AmountOutOfRange}},
        {u"3:1*2"_s, {u"92233720"_s, u"10000000"_s, u""_s}, {u"92233720"_s, u"10000000"_s, u"922337200000000"_s}},
        {u"3:1/2"_s, {u"1"_s, u"3"_s, u""_s}, {u"1"_s, u"3"_s, u"0.333333333333333"_s}},
        {u"3:`a`"_s, {u""_s, u""_s, u"b"_s}, {u""_s, u""_s, u"a"_s}},
        // A step reads the result before it through its 15-digit text when that text does not
        // give the same number back.
        {u"4:1/2*3"_s, {u"1"_s, u"3"_s, u"3"_s, u""_s}, {u"1"_s, u"3"_s, u"3"_s, u"0.999999999999999"_s}},
        // A text met after some arithmetic joins the number worked out so far.
        {u"4:1*2+3"_s, {u"2"_s, u"3"_s, u"kg"_s, u""_s}, {u"2"_s, u"3"_s, u"kg"_s, u"6kg"_s}},
        // A blank cell counts as 0.
        {u"3:1+2"_s, {u"4"_s, u""_s, u""_s}, {u"4"_s, u""_s, u"4"_s}},
        // A result stored in exponent form is a number to the next formula, not text to join:
        // the shipped sheet's "total:price-takhfif+maliyat" once wrote "-1E-16-1E-17".
        {u"4:1-2+3"_s,
         {u"0.999999999999999"_s, u"1"_s, u"-9.99200722162641E-17"_s, u""_s},
         {u"0.999999999999999"_s, u"1"_s, u"-9.99200722162641E-17"_s, u"-1.09912079437891E-15"_s}},
        // Columns without a destination are not written back.
        {u"1+2"_s, {u"1"_s, u"2"_s}, {u"1"_s, u"2"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(calculateRow(c.formulas, c.cells), c.expected) << qPrintable(c.formulas);
}

TEST_F(FormulaEvaluationTest, EveryOperator)
{
    const OperatorCase cases[] = {
        {u"7"_s, u"+"_s, u"2"_s, u"9"_s},      {u"7"_s, u"-"_s, u"2"_s, u"5"_s},
        {u"7"_s, u"*"_s, u"2"_s, u"14"_s},     {u"7"_s, u"/"_s, u"2"_s, u"3.5"_s},
        {u"7"_s, u"|"_s, u"2"_s, u"1"_s},      {u"7"_s, u"\\"_s, u"2"_s, u"3"_s},
        {u"-7"_s, u"|"_s, u"2"_s, u"-1"_s},    {u"-7"_s, u"\\"_s, u"2"_s, u"-3"_s},
        {u"7"_s, u"/"_s, u"0"_s, u"0"_s},      {u"7"_s, u"|"_s, u"0"_s, u"0"_s},
        {u"7"_s, u"\\"_s, u"0.4"_s, u"0"_s},   {u"2.5"_s, u"|"_s, u"2"_s, u"1"_s},
        {u"7.5"_s, u"\\"_s, u"2.5"_s, u"2"_s}, {u"-2.5"_s, u"\\"_s, u"1"_s, u"-3"_s},
        {u"7"_s, u"|"_s, u"-3"_s, u"1"_s},
    };
    expectOperatorCases(cases);
    EXPECT_EQ(Durvan::ApplyNumericOperator(TOpratorType::otEqual, 3, 8), 8);
    EXPECT_EQ(Durvan::ApplyNumericOperator(TOpratorType::otNone, 3, 8), 8);
}

TEST_F(FormulaEvaluationTest, WordsUnitSkipsTheRestOfTheFormula)
{
    const QStringList plain = calculateRow(u"2:001"_s, {u""_s, u""_s});
    EXPECT_EQ(plain.at(1), u""_s); // an empty slot gives an empty text, not words
    const QStringList withRest = calculateRow(u"2:001+05"_s, {u"12"_s, u""_s});
    const QStringList alone = calculateRow(u"2:001"_s, {u"12"_s, u""_s});
    EXPECT_EQ(withRest.at(1), alone.at(1));
}

TEST_F(FormulaEvaluationTest, MemorySlotsAccumulateAcrossRows)
{
    MemoryFormulaGrid grid(3, 4);
    grid.SetCell(1, 1, u"2"_s);
    grid.SetCell(1, 2, u"3"_s);
    grid.SetCell(1, 3, u"4.5"_s);
    TRowCalculations calc;
    calc.SetFormuls(u"_MEM1:1+_MEM1,2:_MEM1"_s);
    for (int row = 1; row <= 3; ++row)
        ASSERT_TRUE(calc.CalculateRow(context(), grid, row, 0).ok());
    EXPECT_EQ(values.Get(-1), u"9.5"_s);
    EXPECT_EQ(grid.Cell(2, 1), u"2"_s);
    EXPECT_EQ(grid.Cell(2, 3), u"9.5"_s);
    EXPECT_EQ(calc.FCurRow, 3);
    // Loading a row overwrites only the row's own slots.
    values.Set(7, u"kept"_s);
    ASSERT_TRUE(calc.CalculateRow(context(), grid, 1, 0).ok());
    EXPECT_EQ(values.Get(7), u"kept"_s);
}

TEST_F(FormulaEvaluationTest, NamesAreReadThroughTheResolver)
{
    resolver.setValue(u"#Price"_s, u"12"_s);
    resolver.setValue(u"%Total"_s, u"1,000"_s);
    EXPECT_EQ(evaluate(u"#Price*02"_s), u"24"_s);
    EXPECT_EQ(evaluate(u"%Total+01"_s), u"1001"_s);
    // An unknown name reads as empty, which counts as 0 in arithmetic.
    EXPECT_EQ(evaluate(u"nothing+05"_s), u"5"_s);
    EXPECT_EQ(evaluate(u"`a\\sb`"_s), u"a b"_s);
    values.Set(-4, u"40"_s);
    EXPECT_EQ(evaluate(u"_MEM4+05"_s), u"45"_s);
}

TEST_F(FormulaEvaluationTest, FloatOnlyColumnsHoldSmallCalculations)
{
    MemoryFormulaGrid grid(3, 2);
    grid.setFloatOnlyColumn(1, true);
    grid.SetCell(1, 1, u"2x1500"_s);
    TRowCalculations calc;
    calc.SetFormuls(u"2:1+01"_s);
    ASSERT_TRUE(calc.CalculateRow(context(), grid, 1, 0).ok());
    EXPECT_EQ(grid.Cell(2, 1), u"3001"_s);
    EXPECT_EQ(grid.Cell(1, 1), u"2x1500"_s); // only destinations are written back
}

TEST_F(FormulaEvaluationTest, SimpleExpressions)
{
    struct Case
    {
        QString text;
        QString expected;
    } cases[] = {
        {u"7\\2"_s, u"3"_s},
        {u"7|2"_s, u"1"_s},
        {u"-5"_s, u"-5"_s},
        {u"2x1500"_s, u"3000"_s},
        {u"10/3"_s, u"3.3333"_s},
        {u"12"_s, u"12"_s},
        {u""_s, u""_s},
        {u"1 + 2 * 3"_s, u"9"_s},
        {u"abc"_s, u"abc"_s},
        {u"5/0"_s, u"0"_s},
        {u"3+"_s, u"3"_s},
        {u"1/8"_s, u"0.125"_s},
        {u"2/3"_s, u"0.6667"_s},
        {u"1:2"_s, u"1:2"_s},
        // What a number cell of the grid takes as typed: decimals, and the separators the grid
        // puts in while typing, are part of an operand; a plain negative number keeps its decimals.
        {u"2.5*2"_s, u"5"_s},
        {u"2*3x4/2"_s, u"12"_s},
        {u"1,500x2"_s, u"3000"_s},
        {u"0.5x0.5"_s, u"0.25"_s},
        {u"1.2.3x2"_s, u"1.2.3x2"_s},
        {u"-2.123456"_s, u"-2.123456"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Durvan::EvaluateSimpleExpression(c.text), c.expected) << qPrintable(c.text);
}

TEST_F(FormulaEvaluationTest, NumberAndDigitTests)
{
    struct Case
    {
        QString text;
        bool calcNumber;
        bool digitText;
    } cases[] = {
        {u"12"_s, true, true},    {u" 12 "_s, true, true},   {u"-1,200.5"_s, true, false},
        {u"10%"_s, true, false},  {u""_s, false, true},      {u"-"_s, false, false},
        {u"1e5"_s, false, false}, {u"12kg"_s, false, false}, {u"08:00"_s, false, false},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(Durvan::IsCalcNumber(c.text), c.calcNumber) << qPrintable(c.text);
        EXPECT_EQ(Durvan::IsDigitText(c.text), c.digitText) << qPrintable(c.text);
    }
}

TEST_F(FormulaEvaluationTest, LogicExpressionsReadBothSidesThroughTheResolver)
{
    resolver.setValue(u"a"_s, u"1"_s);
    resolver.setValue(u"b"_s, u"2"_s);
    resolver.setValue(u"c"_s, u"0"_s);
    resolver.setValue(u"#2"_s, u"OK"_s);
    struct Case
    {
        QString expression;
        bool expected;
    } cases[] = {
        {u""_s, true},
        {u"a:1"_s, true},
        {u"#2:`ok`"_s, true},  // equal ignores letter case
        {u"#2``ok`"_s, false}, // two backquotes: no single comparison character
        {u"#2`NO"_s, true},
        {u"a<b"_s, true},
        {u"b>10"_s, false},
        {u"x:x"_s, true},              // unknown names read as themselves
        {u"a:1 & b:2 | c:3"_s, false}, // only the first join counts: (a and b) and c
        {u"c:3 | a:1 & b:9"_s, true},  // the first join is "or", so "& b:9" acts as one too
        {u"c:3 | c:4 | a:1"_s, true},
        {u"a:1 ^ b:2"_s, false},
        {u"a:1 ^ b:3"_s, true},
        {u"a:b:c"_s, false},
    };
    TLogicExps exps;
    for (const Case &c : cases)
    {
        exps.setExpression(c.expression);
        EXPECT_EQ(exps.CalcResult(resolver), c.expected) << qPrintable(c.expression);
        EXPECT_EQ(exps.CalcExps(c.expression, resolver), c.expected) << qPrintable(c.expression);
    }
}

TEST_F(FormulaEvaluationTest, FieldListCalculation)
{
    MemoryFieldList fields({u"100"_s, u"9"_s, QString(), u"keep"_s});
    TRowCalculations calc;
    calc.FMapKeys = {u"sum"_s, u"tax"_s, u"total"_s, u"note"_s};
    calc.SetFormuls(u"total:sum+tax,_MEM2:total"_s);
    ASSERT_TRUE(calc.CalculateECList(context(), fields).ok());
    EXPECT_EQ(fields.m_fields, (QStringList{u"100"_s, u"9"_s, u"109"_s, u"keep"_s}));
    EXPECT_EQ(values.Get(-2), u"109"_s);
}

TEST_F(FormulaEvaluationTest, DomainErrorsEndTheSetAndWriteNothingBack)
{
    MemoryFormulaGrid grid(6, 2);
    grid.SetCell(1, 1, u"4"_s);
    TRowCalculations calc;
    calc.SetFormuls(u"5:1+1,4:__SQRT.`-4`,3:1"_s);
    const Durvan::Result<void> result = calc.CalculateRow(context(), grid, 1, 0);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, Durvan::FORMULA_CALC_ERROR);
    EXPECT_EQ(values.Get(5), u"8"_s);  // slots written so far keep their values
    EXPECT_EQ(grid.Cell(5, 1), u""_s); // but nothing reaches the grid
    EXPECT_EQ(values.Get(3), u""_s);   // and later formulas do not run

    MemoryFormulaGrid huge(4, 2);
    huge.SetCell(1, 1, u"1"_s + QString(200, u'0'));
    huge.SetCell(2, 1, u"1"_s + QString(200, u'0'));
    calc.SetFormuls(u"3:1*2"_s);
    EXPECT_FALSE(calc.CalculateRow(context(), huge, 1, 0).ok());
    calc.SetFormuls(u"3:1\\2"_s);
    EXPECT_FALSE(calc.CalculateRow(context(), huge, 1, 0).ok());
}

// A formula that joins its own result doubles the text on every step: 41 terms would reach
// gigabytes. The join stops at the cap STRREP has, with the calculation error.
TEST_F(FormulaEvaluationTest, RunawayTextJoinIsACalculationError)
{
    values.Set(1, u"ab"_s);
    TRowCalculations calc;
    calc.SetFormuls(u"2:1,"_s + QStringList(40, u"2:2+2"_s).join(u','));
    const Durvan::Result<void> result = calc.CalculateBuffer(context(), 0);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, Durvan::FORMULA_CALC_ERROR);
    EXPECT_EQ(result.error().message, u"Text too long"_s);
    EXPECT_LE(values.Get(2).size(), Durvan::MAX_FORMULA_TEXT_LENGTH);
    EXPECT_GT(values.Get(2).size(), Durvan::MAX_FORMULA_TEXT_LENGTH / 4);
}

// Every formula of a list is cut out in one walk over the text (it used to walk from the start
// for each, which a list of many thousand formulas turned into hours).
TEST_F(FormulaEvaluationTest, LongFormulaListIsReadInOneWalk)
{
    TRowCalculations calc;
    calc.SetFormuls(u"3:1+`a,b`,"_s + QStringList(200000, u"4:2"_s).join(u','));
    ASSERT_EQ(calc.FormulsCount(), 200002); // the quoted comma adds an empty formula at the end
    EXPECT_EQ(calc.FFormuls.at(0).UnitsCount(), 2);
    EXPECT_EQ(calc.FFormuls.at(200000).Dest, 4);
    EXPECT_EQ(calc.FFormuls.at(200001).UnitsCount(), 0);
}

TEST_F(FormulaEvaluationTest, DestinationOutsideTheBufferWritesNothing)
{
    TRowCalculations calc;
    calc.SetFormuls(u"501:05,-33:06"_s);
    ASSERT_TRUE(calc.CalculateBuffer(context(), 0).ok());
    for (int slot = Durvan::TCalcValues::LOW; slot <= Durvan::TCalcValues::HIGH; ++slot)
        ASSERT_TRUE(values.Get(slot).isEmpty()) << slot;
    EXPECT_TRUE(values.Get(501).isEmpty());
    EXPECT_TRUE(values.Get(-33).isEmpty());
}

TEST_F(FormulaEvaluationTest, FastNumberTextsMatchTheGeneralText)
{
    // The buffer writes numbers through shortcuts; they must give the text the general
    // conversion gives, over magnitudes from tiny to beyond the plain range.
    TestRandom next{0x9E3779B97F4A7C15ULL};
    const double scales[] = {1e-7, 1e-4, 0.01, 1, 100, 1e4, 1e8, 1e13, 1e15, 1e18};
    for (int i = 0; i < 20000; ++i)
    {
        const double unit = static_cast<double>(next() % 1000000007) / 1000000007.0;
        double value = unit * scales[i % std::size(scales)];
        if (i % 3 == 0)
            value = std::round(value * 1000) / 1000; // short decimals, as prices and amounts are
        if (i % 5 == 0)
            value = value * 9 / 100; // a tax share: the floating noise of real sheets
        if (i % 2 == 0)
            value = -value;
        ASSERT_EQ(Durvan::FloatText(value), Durvan::FloatToGeneralText(value)) << value;
        double back = 0;
        if (Durvan::ReadPlainDecimal(Durvan::FloatText(value), back))
        {
            ASSERT_EQ(back, Durvan::StrToFloatLoose(Durvan::FloatText(value), 0)) << value;
        }
    }
    for (const double value : {0.0, 5.0, -5.0, 1e15, 0.5, 0.0001, 0.00001, 0.000015, 123456789012.345, 1.0 / 3,
                               6813124992308.125, 3270.59325 * 9 / 100, 0.005, -0.25, 12.5, -1234.0625})
        EXPECT_EQ(Durvan::FloatText(value), Durvan::FloatToGeneralText(value)) << value;
}

TEST_F(FormulaEvaluationTest, LongFractionTextsMatchTheGeneralText)
{
    // Values whose texts need all fifteen digits: thirds and sevenths, tax shares of odd
    // amounts, running sums, and exact halves at the sixteenth digit (odd multiples of a power
    // of two), where the rounding of the general conversion decides.
    TestRandom next{0x2545F4914F6CDD1DULL};
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i)
    {
        const double whole = static_cast<double>(next() % 100000000000ULL);
        const double divisor = static_cast<double>(next() % 97 + 3);
        const double scale = std::pow(10.0, static_cast<int>(next() % 17) - 6);
        values.push_back(whole / divisor * scale);
        values.push_back((whole + 0.37) * 9 / 100 / std::pow(10.0, static_cast<int>(next() % 8)));
    }
    double running = 0;
    for (int i = 1; i < 5000; ++i)
    {
        running += 12750.5 * (i % 7 + 1) * 1.09 - i * 0.0125;
        values.push_back(running);
    }
    for (int m = 1; m <= 40; ++m)
    {
        const double power = std::ldexp(1.0, -m);
        for (int i = 0; i < 200; ++i)
            values.push_back(static_cast<double>((next() % 9007199254740991ULL) | 1ULL) * power);
    }
    for (const double value : values)
    {
        for (const double v : {value, -value})
        {
            ASSERT_EQ(Durvan::FloatText(v), Durvan::FloatToGeneralText(v)) << v;
            QString assigned = u"12345678901234567890"_s;
            Durvan::AssignFloatText(assigned, v);
            ASSERT_EQ(assigned, Durvan::FloatToGeneralText(v)) << v;
        }
    }
}
