/*
 * Checks how formula texts are cut into formulas and units: destinations before ':', the kind,
 * value and slot of each unit, column names looked up in FMapKeys, memory slot names, the column
 * lists a set collects, logic expressions and IF calcs. The fixture installs recordReport as the
 * formula error reporter in SetUp, so every report lands in the file-level list reported, which
 * SetUp clears first. Reports are checked after debug mode is turned on, which the tests show is
 * needed for bad addresses to be reported at all. expectUnits compares a parsed formula with a
 * list of expected units one by one.
 */
#include "FormulaTestSupport.h"

#include <QMetaEnum>

#include "foundation/QVStringTools.h"

namespace
{
// Expected value, kind and operator of one unit; the operator is the one that follows the unit, so
// the last unit of a formula has otNone.
struct UnitExpectation
{
    QString value;
    TDataValueType type;
    TOpratorType opr;
};

void expectUnits(const TFormul &formula, const QList<UnitExpectation> &expected)
{
    // ASSERT stops here on a count mismatch, so the loop never reads past the end of Units.
    ASSERT_EQ(formula.UnitsCount(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(formula.Units.at(i).Value, expected.at(i).value) << i;
        EXPECT_EQ(formula.Units.at(i).ValueType, expected.at(i).type) << i;
        EXPECT_EQ(formula.Units.at(i).Opr, expected.at(i).opr) << i;
    }
}

// File-level, so recordReport, a plain function, can reach it.
QStringList reported;

void recordReport(const QString &caption, const QString &text)
{
    // Caption and text joined by '|', so one string comparison checks both.
    reported.append(caption + u'|' + text);
}

using T = TDataValueType;
using O = TOpratorType;
} // namespace

class FormulaParserTest : public FormulaTest
{
protected:
    void SetUp() override
    {
        FormulaTest::SetUp();
        // Cleared before the reporter is installed, so each test sees only its own reports.
        reported.clear();
        Durvan::setFormulaErrorReporter(&recordReport);
    }
};

TEST_F(FormulaParserTest, TwoFormulasWithColumnsAndALiteral)
{
    TRowCalculations calc;
    calc.SetFormuls(u"3:1*2,4:3+05"_s);
    ASSERT_EQ(calc.FormulsCount(), 2);
    EXPECT_TRUE(calc.FFormuls[0].FHaveDest);
    EXPECT_EQ(calc.FFormuls[0].Dest, 3);
    // Unit 1 carries the '*' that follows it; plain numbers name columns.
    expectUnits(calc.FFormuls[0], {{u"1"_s, T::dtInTable, O::otMul}, {u"2"_s, T::dtInTable, O::otNone}});
    EXPECT_EQ(calc.FFormuls[1].Dest, 4);
    // "05" with its leading zero is a number literal, kept as text with its value 5 in Number.
    expectUnits(calc.FFormuls[1], {{u"3"_s, T::dtInTable, O::otPlus}, {u"05"_s, T::dtNumber, O::otNone}});
    EXPECT_EQ(calc.FFormuls[1].Units[1].Number, 5);
}

TEST_F(FormulaParserTest, CommaInsideBackquotesStaysInTheTextAndAddsAnEmptyFormula)
{
    TRowCalculations calc;
    // The backquoted comma stays in the text, yet the set still counts it as a separator and adds
    // an empty second formula.
    calc.SetFormuls(u"3 : `a,b` + 1"_s);
    ASSERT_EQ(calc.FormulsCount(), 2);
    EXPECT_EQ(calc.FFormuls[0].Dest, 3);
    expectUnits(calc.FFormuls[0], {{u"a,b"_s, T::dtText, O::otPlus}, {u"1"_s, T::dtInTable, O::otNone}});
    EXPECT_FALSE(calc.FFormuls[1].FHaveDest);
    EXPECT_EQ(calc.FFormuls[1].UnitsCount(), 0);
}

// In these cases the text before a minus sign that follows an operator stays while the rest is
// dropped, so "-5" has no units and "2*-1" keeps one; "a:b:c" has two ':' and so no destination.
TEST_F(FormulaParserTest, DestinationsAndTruncatedExpressions)
{
    struct Case
    {
        QString text;
        bool haveDest;
        int dest;
        int units;
    } cases[] = {
        {u"1+2"_s, false, -1, 2},    {u"a:b:c"_s, false, -1, 1}, {u"-5"_s, false, -1, 0}, {u"2*-1"_s, false, -1, 1},
        {u"_MEM3:1"_s, true, -3, 1}, {u"word:1"_s, true, -1, 1}, // a destination that is no number is slot -1
        {u"500:1"_s, true, 500, 1},  {u"501:1"_s, false, -1, 1}, // outside the buffer: no destination
        {u"-33:1"_s, false, -1, 1},  {u"200:1"_s, true, 200, 1}, // beyond a signed byte, still inside the buffer
        {u"3:`x:y`"_s, true, 3, 1},                              // a ':' inside backquotes does not count
    };
    for (const Case &c : cases)
    {
        TFormul formula;
        formula.SetFormul(c.text);
        EXPECT_EQ(formula.FHaveDest, c.haveDest) << qPrintable(c.text);
        EXPECT_EQ(formula.Dest, c.dest) << qPrintable(c.text);
        EXPECT_EQ(formula.UnitsCount(), c.units) << qPrintable(c.text);
    }
    TFormul formula;
    formula.SetFormul(u"2*-1"_s);
    // The kept unit still carries the '*' read before the cut.
    EXPECT_EQ(formula.Units[0].Opr, O::otMul);
}

// These cases show a leading zero with a digit after it marking a text column ("003", slot 3) and
// a second zero making a number ("00"), while "1.5" still names column 1; memory names give their
// negative slot as text, and an unknown or too-high memory name gives "-0", slot 0.
TEST_F(FormulaParserTest, TokenKinds)
{
    struct Case
    {
        QString token;
        TDataValueType type;
        QString value;
        int slot;
    } cases[] = {
        {u"003"_s, T::dtInTableStr, u"003"_s, 3}, {u"0"_s, T::dtInTable, u"0"_s, 0},
        {u"00"_s, T::dtNumber, u"00"_s, 0},       {u"0.25"_s, T::dtNumber, u"0.25"_s, 0},
        {u"1.5"_s, T::dtInTable, u"1.5"_s, 1},    {u"_MEM4"_s, T::dtInTable, u"-4"_s, -4},
        {u"_x"_s, T::dtInTable, u"-0"_s, 0},      {u"_MEM40"_s, T::dtInTable, u"-0"_s, 0},
        {u"`a\\sb`"_s, T::dtText, u"a b"_s, 0},   {u"__ROUND.1"_s, T::dtFunction, u"__ROUND.1"_s, 0},
        {u"__"_s, T::dtControlValue, u"__"_s, 0}, {u"#Price"_s, T::dtControlValue, u"#Price"_s, 0},
        {u"#3"_s, T::dtControlValue, u"#3"_s, 3}, {u"%Total"_s, T::dtControlValue, u"%Total"_s, 0},
    };
    for (const Case &c : cases)
    {
        TFormul formula;
        // The "1:" destination leaves the token as the formula's only unit.
        formula.SetFormul(u"1:"_s + c.token);
        ASSERT_EQ(formula.UnitsCount(), 1) << qPrintable(c.token);
        EXPECT_EQ(formula.Units[0].ValueType, c.type) << qPrintable(c.token);
        EXPECT_EQ(formula.Units[0].Value, c.value) << qPrintable(c.token);
        // Only the kinds that address a slot or name have a slot to check.
        if (c.type != T::dtNumber && c.type != T::dtText && c.type != T::dtFunction)
        {
            EXPECT_EQ(formula.Units[0].Slot, c.slot) << qPrintable(c.token);
        }
    }
}

TEST_F(FormulaParserTest, NamesResolveToTheirLastIndex)
{
    TRowCalculations calc;
    // Names match these keys regardless of case, giving the key's index.
    calc.FMapKeys = {u"qty"_s, u"price"_s, u"sum"_s};
    calc.SetFormuls(u"SUM:qty*Price"_s);
    EXPECT_EQ(calc.FFormuls[0].Dest, 2);
    // qty and Price become columns 0 and 1, and SUM becomes destination 2.
    expectUnits(calc.FFormuls[0], {{u"0"_s, T::dtInTable, O::otMul}, {u"1"_s, T::dtInTable, O::otNone}});

    // "a" matches both "a" and "A"; the later index, 2, wins.
    EXPECT_EQ(Durvan::ResolveFormulaName({u"a"_s, u"b"_s, u"A"_s}, u"a"_s), u"2"_s);
    // An unknown name comes back unchanged.
    EXPECT_EQ(Durvan::ResolveFormulaName({u"a"_s}, u"zz"_s), u"zz"_s);
    // Reserved memory names resolve even with no keys: _IFTRUE is -31.
    EXPECT_EQ(Durvan::ResolveFormulaName({}, u"_IFTRUE"_s), u"-31"_s);
}

TEST_F(FormulaParserTest, MemorySlotNames)
{
    struct Case
    {
        QString name;
        int slot;
        bool isSlotName;
    } cases[] = {
        {u"_MEM5"_s, -5, true},
        {u"_mem32"_s, -32, true},
        {u"_MEM33"_s, 0, true},
        {u"_MEM"_s, 0, true},
        {u"_MEM1x"_s, 0, true},
        {u"_ifexp"_s, -30, true},
        {u"_IFTRUE"_s, -31, true},
        {u"_IfFalse"_s, -32, true},
        {u"_word"_s, 0, true},
        {u"MEM5"_s, 0, false},
        {u"_5"_s, 0, false},
        {u"_"_s, 0, false},
        {u"_MEM99999999999"_s, 0, true},
    };
    // These cases show that an underscore followed by a letter makes a memory slot name, with slot
    // 0 for unknown names, numbers above 32 and numbers too large to read, while "_5" and "MEM5"
    // are not slot names.
    for (const Case &c : cases)
    {
        EXPECT_EQ(Durvan::MemorySlotOfName(c.name), c.slot) << qPrintable(c.name);
        EXPECT_EQ(Durvan::IsMemorySlotName(c.name), c.isSlotName) << qPrintable(c.name);
    }
    EXPECT_TRUE(Durvan::IsFunctionName(u"__x"_s));
    // A function name needs at least one character after "__".
    EXPECT_FALSE(Durvan::IsFunctionName(u"__"_s));
    EXPECT_FALSE(Durvan::IsFunctionName(u"_x_"_s));
}

TEST_F(FormulaParserTest, ColumnListsCollectDestinationsAndMentionedSlots)
{
    TRowCalculations calc;
    calc.SetFormuls(u"3:1*2,4:3+05,3:#7,1+2"_s);
    // One entry per destination in first-seen order: the second "3:" adds nothing, and the formula
    // without a destination adds -1.
    EXPECT_EQ(calc.DestCols.Items, (QList<int>{3, 4, -1}));
    // Each destination comes before the columns its formula reads, "#7" counts as column 7, no
    // column appears twice, and -1 stands for the formula without a destination.
    EXPECT_EQ(calc.EffectiveCols.Items, (QList<int>{3, 1, 2, 4, 7, -1}));
    EXPECT_EQ(calc.ColsCount(), 6);
    // Clear empties the formulas and both column lists.
    calc.Clear();
    EXPECT_EQ(calc.FormulsCount(), 0);
    EXPECT_EQ(calc.ColsCount(), 0);
    EXPECT_EQ(calc.DestCols.Count(), 0);
}

TEST_F(FormulaParserTest, ASetEvaluatesWhenAFormulaHasAPartOrADestination)
{
    const struct
    {
        QString formulas;
        bool evaluates;
    } cases[] = {
        {QString(), false}, {u","_s, false},     {u"  "_s, false},
        {u"`a,b`"_s, true}, {u"3:"_s, true}, // the destination gets the row's own text back, as the row reads it
        {u"1+2"_s, true},   {u",3:1*2"_s, true}, {u"__ROWCOLOR.`1`"_s, true},
    };
    for (const auto &c : cases)
    {
        // A fresh set for each case, so no formula carries over.
        TRowCalculations calc;
        calc.SetFormuls(c.formulas);
        EXPECT_EQ(calc.Evaluates(), c.evaluates) << qPrintable(c.formulas);
    }
}

TEST_F(FormulaParserTest, DebugModeReportsBadAddressesAndKeepsTheUnitsReadBefore)
{
    TRowCalculations calc;
    calc.FMapKeys = {u"a"_s, u"b"_s, u"c"_s};
    // Index 5 is past the three keys, but with debug mode off nothing is reported.
    calc.SetFormuls(u"2:5"_s);
    EXPECT_TRUE(reported.isEmpty());

    Durvan::setFormulaDebugMode(true);
    calc.SetFormuls(u"2:1+5+2,1:2"_s);
    // Only formula 0 holds a bad address, so one report.
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.first(), u"Code Error|Error in Code :\n2:1+5+2\n\nDetails :\n"
                                u"Error in Addressing, Index \"5\" is not valid address in table."_s);
    ASSERT_EQ(calc.FormulsCount(), 2);
    // Formula 0 keeps the unit read before the bad address, and reading goes on with formula 1.
    EXPECT_EQ(calc.FFormuls[0].UnitsCount(), 1);
    EXPECT_EQ(calc.FFormuls[1].UnitsCount(), 1);

    reported.clear();
    // "001" addresses column 1, inside the three keys.
    calc.SetFormuls(u"001"_s);
    EXPECT_TRUE(reported.isEmpty());
    // "003" addresses column 3, past them, so it is reported.
    calc.SetFormuls(u"003"_s);
    EXPECT_EQ(reported.size(), 1);
}

TEST_F(FormulaParserTest, DestinationOutsideTheBufferIsReportedInDebugMode)
{
    TRowCalculations calc;
    calc.FMapKeys = {u"a"_s, u"b"_s};
    // 600 is past the buffer, whose last slot the evaluation tests put at 500; without debug mode
    // it is dropped silently.
    calc.SetFormuls(u"600:1"_s);
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_FALSE(calc.FFormuls[0].FHaveDest);

    Durvan::setFormulaDebugMode(true);
    // In debug mode the same text is reported, and the formula still has no destination but keeps
    // its unit.
    calc.SetFormuls(u"600:1"_s);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported.first().contains(u"Index \"600\""_s));
    EXPECT_FALSE(calc.FFormuls[0].FHaveDest);
    EXPECT_EQ(calc.FFormuls[0].UnitsCount(), 1);
}

TEST_F(FormulaParserTest, LogicExpressions)
{
    TLogicExps exps;
    // ':' is equal, '`' not equal and '>' more; each item's NextExp is the join that follows it,
    // and the last has leNone.
    exps.setExpression(u"#1:1 & #2`5 | %X>3"_s);
    ASSERT_EQ(exps.Count(), 3);
    EXPECT_EQ(exps.Items[0].LeftSide, u"#1"_s);
    EXPECT_EQ(exps.Items[0].RightSide, u"1"_s);
    EXPECT_EQ(exps.Items[0].MiddleExp, TLogicType::leEqual);
    EXPECT_EQ(exps.Items[0].NextExp, TLogicType::leAND);
    EXPECT_EQ(exps.Items[1].MiddleExp, TLogicType::leNotEqual);
    EXPECT_EQ(exps.Items[1].RightSide, u"5"_s);
    EXPECT_EQ(exps.Items[1].NextExp, TLogicType::leOR);
    EXPECT_EQ(exps.Items[2].MiddleExp, TLogicType::leMore);
    EXPECT_EQ(exps.Items[2].LeftSide, u"%X"_s);
    EXPECT_EQ(exps.Items[2].NextExp, TLogicType::leNone);

    // Two ':' characters: no single comparison, so leNone.
    exps.setExpression(u"a:b:c"_s);
    ASSERT_EQ(exps.Count(), 1);
    EXPECT_EQ(exps.Items[0].MiddleExp, TLogicType::leNone);

    // '&' with no comparison character gives one item with leNone.
    exps.setExpression(u"a&b"_s);
    ASSERT_EQ(exps.Count(), 1);
    EXPECT_EQ(exps.Items[0].MiddleExp, TLogicType::leNone);

    // The comparison ends at the first join character, even one without spaces.
    exps.setExpression(u"a<1^b ^ c>2"_s);
    ASSERT_EQ(exps.Count(), 2);
    EXPECT_EQ(exps.Items[0].LeftSide, u"a"_s);
    EXPECT_EQ(exps.Items[0].RightSide, u"1"_s);
    EXPECT_EQ(exps.Items[0].NextExp, TLogicType::leXOR);
    EXPECT_EQ(exps.Items[1].LeftSide, u"c"_s);

    exps.setExpression(QString());
    EXPECT_EQ(exps.Count(), 0);
}

TEST_F(FormulaParserTest, OperatorCharacters)
{
    EXPECT_EQ(Durvan::OperatorOfChar(u'\\'), O::otIntDiv);
    EXPECT_EQ(Durvan::OperatorOfChar(u':'), O::otEqual);
    EXPECT_EQ(Durvan::OperatorOfChar(u'x'), O::otNone);
    EXPECT_EQ(Durvan::OperatorInText(u"a+b*c"_s, O::otNone), O::otMul);
    EXPECT_EQ(Durvan::OperatorInText(u"\\a+"_s, O::otNone), O::otIntDiv);
    // A text with no operator character gives back the default passed in.
    EXPECT_EQ(Durvan::OperatorInText(u"abc"_s, O::otDiv), O::otDiv);
    EXPECT_EQ(Durvan::RemoveOperatorChars(u"a+b-c*d/e:f|g\\h"_s), u"abcdefgh"_s);
    // Index 0 is skipped; every other character maps to the operator whose enum value is its
    // index, so reordering either side breaks the mapping.
    for (std::size_t i = 1; i < OPERATOR_CHARS.size(); ++i)
        EXPECT_EQ(Durvan::OperatorOfChar(OPERATOR_CHARS[i]), static_cast<TOpratorType>(i));
    // Settings and sheets may store them by name.
    EXPECT_STREQ(QMetaEnum::fromType<TOpratorType>().valueToKey(static_cast<int>(O::otIntDiv)), "otIntDiv");
    EXPECT_STREQ(QMetaEnum::fromType<TLogicType>().valueToKey(static_cast<int>(TLogicType::leXOR)), "leXOR");
}

TEST_F(FormulaParserTest, IfCalcsKnowTheirDestinations)
{
    TIFCalcs calcs;
    // A new list starts with IfBreak set.
    EXPECT_TRUE(calcs.IfBreak);
    // The third argument gives the column keys for the formulas, so "qty" becomes destination 1.
    calcs.AddIFCalc(u"#1:1"_s, u"qty:5,3:1"_s, {u"a"_s, u"qty"_s});
    calcs.AddIFCalc(u"a>1"_s, u"7:1"_s, {});
    ASSERT_EQ(calcs.Count(), 2);
    EXPECT_EQ(calcs.Item(0).LogicExp.Count(), 1);
    EXPECT_EQ(calcs.Item(0).CalcFormul.FFormuls[0].Dest, 1);
    // DestsContains looks at the destinations of every added calc; 5 appears only as a value, so
    // it is not one.
    EXPECT_TRUE(calcs.DestsContains(3));
    EXPECT_TRUE(calcs.DestsContains(7));
    EXPECT_FALSE(calcs.DestsContains(5));
}

TEST_F(FormulaParserTest, ListAccessWithAFormulaValue)
{
    TQVStrings list(u"a,b"_s, u',');
    TDataValue value;
    value.Value = u"x,y,z"_s;
    value.ValueType = TDataValueType::dtText;
    // With false the value's text replaces the list, "a,b" giving way to three items, and the
    // returned value is empty.
    const TDataValue written = Durvan::TQVStringsGetSet(list, value, false);
    EXPECT_TRUE(written.Value.isEmpty());
    EXPECT_EQ(list.Count(), 3);
    value.Value = u"other"_s;
    // With true the list is read back as text, whatever the passed value holds.
    const TDataValue read = Durvan::TQVStringsGetSet(list, value, true);
    EXPECT_EQ(read.Value, u"x,y,z"_s);
    EXPECT_EQ(read.ValueType, TDataValueType::dtText);
}
