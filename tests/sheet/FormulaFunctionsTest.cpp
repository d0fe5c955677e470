/*
 * Exercises the formula function tokens, the names that start with "__", through the fixture's
 * call and expectCalls helpers, which evaluate tokens against the fixture's value slots and name
 * resolver. The cases cover number, text, condition and percentage functions, the forms an
 * argument can take, domain errors that must throw FormulaCalcError, and the sheet functions that
 * reach a host. Several tests fill slots or resolver names first and then call, so the order of
 * steps within a test matters. RecordingHost gives fixed answers and records row colour requests,
 * so the sheet functions can be checked against an in-memory grid.
 */
#include "FormulaTestSupport.h"

#include <QHash>

#include "sheet/FormulaFunctions.h"

namespace
{
// Sheet host with fixed answers: a grid for table 1 only, table 3 as the active one, row 2 as the
// last calculated row of any table, and a log of row colour requests.
class RecordingHost : public FormulaSheetHost
{
public:
    // Any index but 1 yields nullptr, which the colour test uses with table 0 to check that a call
    // without a grid does nothing.
    FormulaGrid *GridOfTable(int tableIndex) override { return tableIndex == 1 ? &grid : nullptr; }
    // The value __CURTABLE must return once this host is set.
    int ActiveTableIndex() const override { return 3; }
    // Row 2 for every table, so cell and row colouring in the tests always lands on row 2.
    int LastCalculatedRow(int) const override { return 2; }
    void SetGrideRowColor(int tableIndex, int row, TColor color) override
    {
        // Each accepted request is logged as a {table, row, colour} triple in call order, so one
        // comparison checks the whole sequence, including requests that must leave no entry.
        rowColors.append(QList<int>{tableIndex, row, color});
    }
    TQVLanguageType SheetLanguage() const override { return TQVLanguageType::lnFarsi; }

    // Four columns and five rows; row 4 is the last row, which column colouring leaves alone.
    MemoryFormulaGrid grid{4, 5};
    QList<QList<int>> rowColors;
};
} // namespace

using FormulaFunctionsTest = FormulaTest;

TEST_F(FormulaFunctionsTest, NumberFunctions)
{
    // Memory slot 3, read by the bare token __ROUND3, whose trailing digits name the memory slot:
    // 7.5 rounds to 8.
    values.Set(-3, u"7.5"_s);
    // Slot 5, read by __round.5; the lowercase name still works and the plain 5 names the slot, so
    // 200 comes back.
    values.Set(5, u"200"_s);
    // Among these cases: __ROUND takes halves away from zero (2.5 to 3, -2.5 to -3), __INT takes
    // halves to even (2.5 to 2, 3.5 to 4) and reads non-numbers as 0, and unknown names such as
    // __UNKNOWN and a lone _x give 0.
    const TokenCase cases[] = {
        {u"__ROUND.`2.5`"_s, u"3"_s},
        {u"__ROUND.`-2.5`"_s, u"-3"_s},
        {u"__ROUND.`2.4999`"_s, u"2"_s},
        {u"__TRUNC.`-2.7`"_s, u"-2"_s},
        {u"__ROUNDU.`2.1`"_s, u"3"_s},
        {u"__ROUNDU.`-2.5`"_s, u"-2.5"_s},
        {u"__ROUNDU.`4`"_s, u"4"_s},
        {u"__ROUNDU.`2.00001`"_s, u"2"_s},
        {u"__ROUNDD.`2.9`"_s, u"2"_s},
        {u"__ROUNDD.`-2.9`"_s, u"-2"_s},
        {u"__ROUND3"_s, u"8"_s},
        {u"__round.5"_s, u"200"_s},
        {u"__INT.`2.5`"_s, u"2"_s},
        {u"__INT.`3.5`"_s, u"4"_s},
        {u"__INT.`abc`"_s, u"0"_s},
        {u"__FLOAT.`1,250.5`"_s, u"1250.5"_s},
        {u"__FRAC.`-2.25`"_s, u"-0.25"_s},
        {u"__POW.`2`.`10`"_s, u"1024"_s},
        {u"__POW.`2`.`0.5`"_s, u"1.4142135623731"_s},
        {u"__CUBE.`3`"_s, u"27"_s},
        {u"__SQR.`-4`"_s, u"16"_s},
        {u"__SQRT.`16`"_s, u"4"_s},
        {u"__PI"_s, u"3.14159265358979"_s},
        {u"__SIN.`0`"_s, u"0"_s},
        {u"__COS.`0`"_s, u"1"_s},
        {u"__TAN.`0`"_s, u"0"_s},
        {u"__COT.`1`"_s, u"0.642092615934331"_s},
        {u"__ASIN.`1`"_s, u"1.5707963267949"_s},
        {u"__ACOS.`1`"_s, u"0"_s},
        {u"__ATAN.`1`"_s, u"0.785398163397448"_s},
        {u"__ACOT.`1`"_s, u"0.785398163397448"_s},
        {u"__SINH.`0`"_s, u"0"_s},
        {u"__COSH.`0`"_s, u"1"_s},
        {u"__TANH.`0`"_s, u"0"_s},
        {u"__COTH.`1`"_s, u"1.31303528549933"_s},
        {u"__UNKNOWN"_s, u"0"_s},
        {u"__ROUNDOFF"_s, u"0"_s},
        {u"_x"_s, u"0"_s},
    };
    expectCalls(cases);
}

TEST_F(FormulaFunctionsTest, DomainErrorsRaise)
{
    // Each token is outside its function's domain or too large to hold: a negative square root,
    // arcsine past 1, 10 to the 400th, a negative base with a fractional power, cotangents at 0, a
    // 301-digit number to round and the hyperbolic sine of a million.
    const QString tokens[] = {
        u"__SQRT.`-1`"_s,      u"__ASIN.`2`"_s,       u"__ACOS.`-1.5`"_s,
        u"__POW.`10`.`400`"_s, u"__POW.`-8`.`0.5`"_s, u"__COT.`0`"_s,
        u"__COTH.`0`"_s,       u"__ACOT.`0`"_s,       u"__ROUND.`1"_s + QString(300, u'0') + u"`"_s,
        u"__SINH.`1000000`"_s};
    // Each must throw rather than give a text such as 0 or an infinity.
    for (const QString &token : tokens)
        EXPECT_THROW(call(token), Durvan::FormulaCalcError) << qPrintable(token);
}

TEST_F(FormulaFunctionsTest, RoundingSwitch)
{
    // Starting from off makes the effect of __ROUNDON visible.
    values.setRoundingSwitch(false);
    // __ROUNDON answers "0" and switches rounding on as a side effect.
    EXPECT_EQ(call(u"__ROUNDON"_s), u"0"_s);
    EXPECT_TRUE(values.RoundingSwitch());
    call(u"__ROUNDOFF"_s);
    EXPECT_FALSE(values.RoundingSwitch());
}

TEST_F(FormulaFunctionsTest, TextFunctions)
{
    // Looked up even when written inside backquotes, as `<Note>` is below; __WORDCOUNT gives 2
    // with a second argument of 3 and all 3 words with 0.
    resolver.setValue(u"<Note>"_s, u"ab cde, fghi"_s);
    // __STRCOUNT resolves both arguments, counting "ab" in "abcabab" as 3; the unknown `empty`
    // stays as its own text and holds no "ab", so it gives 0.
    resolver.setValue(u"needle"_s, u"ab"_s);
    resolver.setValue(u"hay"_s, u"abcabab"_s);
    const TokenCase cases[] = {
        {u"__LEN.` ab `"_s, u"4"_s},
        {u"__TLEN.` ab `"_s, u"2"_s},
        {u"__TRIM.` ab `"_s, u"ab"_s},
        {u"__NUMBER.`a-1.2b3`"_s, u"123"_s},
        {u"__NUMBERS.`-1.2b3`"_s, u"-1.23"_s},
        {u"__COPY.`abcdef`.`2`.`3`"_s, u"bcd"_s},
        {u"__COPY.`abc`.`0`.`2`"_s, u"ab"_s},
        {u"__COPY.`abc`.`3`.`9`"_s, u"c"_s},
        {u"__COPY.`abc`.`4`.`1`"_s, u""_s},
        {u"__STRREP.`ab`.`3`"_s, u"ababab"_s},
        {u"__STRREP.`ab`.`0`"_s, u""_s},
        {u"__POS.`c`.`abcabc`"_s, u"3"_s},
        {u"__POS.`C`.`abc`"_s, u"0"_s},
        {u"__GETCH.`abc`.`5`"_s, u""_s},
        {u"__GETCH.`abc`.`2`"_s, u"b"_s},
        {u"__GETCH.`abc`.`0`"_s, u""_s},
        {u"__GETITEM.`a, b, c`.`1`.`none`"_s, u"b"_s},
        {u"__GETITEM.`a, b, c`.`3`.`none`"_s, u"none"_s},
        {u"__GETITEM.`a, b, c`.`-1`.`none`"_s, u"none"_s},
        {u"__WORDCOUNT.`<Note>`.`3`"_s, u"2"_s},
        {u"__WORDCOUNT.`<Note>`.`0`"_s, u"3"_s},
        {u"__STRCOUNT.`needle`.`hay`"_s, u"3"_s},
        {u"__STRCOUNT.`needle`.`empty`"_s, u"0"_s},
        {u"__AUTOFORMAT.`1234567`"_s, u"1,234,567"_s},
    };
    // The positions these cases fix: __COPY and __GETCH count from 1, a __COPY start of 0 reads
    // from the start, __GETITEM counts from 0 and falls back to its third argument when out of
    // range, and __POS is case sensitive.
    expectCalls(cases);

    // Two billion copies of eight characters would pass the text cap, so the call throws instead
    // of building the text.
    EXPECT_THROW(call(u"__STRREP.`abcdefgh`.`2000000000`"_s), Durvan::FormulaCalcError);
}

TEST_F(FormulaFunctionsTest, ArgumentsAreSlotsNamesOrLiterals)
{
    values.Set(3, u"abc"_s);
    values.Set(-2, u"xyz"_s);
    resolver.setValue(u"#3"_s, u"cell"_s);
    EXPECT_EQ(call(u"__LEN.3"_s), u"3"_s);        // a number names a slot
    EXPECT_EQ(call(u"__TRIM._MEM2"_s), u"xyz"_s); // a memory slot name too
    EXPECT_EQ(call(u"__TRIM.#3"_s), u"cell"_s);   // other names go to the resolver
    // A name the resolver does not know comes back as itself.
    EXPECT_EQ(call(u"__TRIM.unknown"_s), u"unknown"_s);
    // A backquoted number is a literal, not slot 15.
    EXPECT_EQ(call(u"__TRIM.`15`"_s), u"15"_s);
    // A name of the calling set's columns is its slot.
    EXPECT_EQ(Durvan::EvaluateFormulaFunction(context(), u"__LEN.price"_s, {u"a"_s, u"b"_s, u"c"_s, u"price"_s},
                                              QString(), 0)
                  .toText(),
              u"3"_s);
    // Without an argument list, trailing digits name a memory slot; above 32 slot 0.
    values.Set(0, u"zero"_s);
    // Trailing digit 2 names memory slot 2, which holds "xyz" from above.
    EXPECT_EQ(call(u"__TRIM2"_s), u"xyz"_s);
    // 40 is above 32, so slot 0 and its "zero" are read.
    EXPECT_EQ(call(u"__TRIM40"_s), u"zero"_s);
    // Arguments 2 to 4 land in the slots _IFEXP, _IFTRUE and _IFFALSE.
    call(u"__IFE.`1`.`2`.`yes`.`no`"_s);
    // _IFEXP is slot -30; argument 1 is not kept in any of these slots.
    EXPECT_EQ(values.Get(-30), u"2"_s);
    // _IFTRUE, slot -31.
    EXPECT_EQ(values.Get(-31), u"yes"_s);
    // _IFFALSE, slot -32.
    EXPECT_EQ(values.Get(-32), u"no"_s);
}

TEST_F(FormulaFunctionsTest, PercentagesLeaveThePartInIfTrue)
{
    // The amount of the percentage cases: 5 in each token names this slot.
    values.Set(5, u"200"_s);
    // 10% of 200 is 20, so 200 minus 20 gives 180, and the part 20 is left in _IFTRUE.
    EXPECT_EQ(call(u"__CALCPM.`10%`.5"_s), u"180"_s);
    EXPECT_EQ(values.Get(-31), u"20"_s);
    // Without a % sign the first argument is an amount, not a share: 200 minus 15 is 185.
    EXPECT_EQ(call(u"__CALCPM.`15`.5"_s), u"185"_s);
    EXPECT_EQ(values.Get(-31), u"15"_s);
    // 9% of 200 is 18, added to give 218.
    EXPECT_EQ(call(u"__CALCPP.`9%`.5"_s), u"218"_s);
    // 12.5% of 1000.10 is 125.0125; the total keeps every decimal, 1125.1125.
    EXPECT_EQ(call(u"__CALCPP.`12.5%`.`1,000.10`"_s), u"1125.1125"_s);
    EXPECT_EQ(values.Get(-31), u"125.01"_s);               // the money text keeps two decimals
    EXPECT_EQ(call(u"__CALCPM.`0.00005%`.`1`"_s), u"1"_s); // a share below the fourth decimal rounds to even 0
}

TEST_F(FormulaFunctionsTest, Conditions)
{
    // In these cases the comparisons work on numbers when both sides read as numbers (10 is more
    // than 9) and on text otherwise, equality ignores case and surrounding spaces, __IF takes its
    // second argument only for the text TRUE in any case, and __SWITCHE with a choice past the
    // list gives the last item.
    const TokenCase cases[] = {
        {u"__IFM.`10`.`9`.`yes`.`no`"_s, u"yes"_s},
        {u"__IFM.`abc`.`abd`.`yes`.`no`"_s, u"no"_s},
        {u"__IFE.`ABC`.` abc `.`yes`.`no`"_s, u"yes"_s},
        {u"__IFME.`5`.`5`.`yes`.`no`"_s, u"yes"_s},
        {u"__IFL.`5`.`10`.`yes`.`no`"_s, u"yes"_s},
        {u"__IFL.`b`.`a`.`yes`.`no`"_s, u"no"_s},
        {u"__IFLE.`1,000`.`999`.`yes`.`no`"_s, u"no"_s},
        {u"__IF.`TRUE`.`a`.`b`"_s, u"a"_s},
        {u"__IF.` true `.`a`.`b`"_s, u"a"_s},
        {u"__IF.`1`.`a`.`b`"_s, u"b"_s},
        {u"__IFLENE.`abc`.`3`.`yes`.`no`"_s, u"yes"_s},
        {u"__IFLENM.`abc`.`3`.`yes`.`no`"_s, u"no"_s},
        {u"__IFLENL.`abc`.`4`.`yes`.`no`"_s, u"yes"_s},
        {u"__IFLENME.`abc`.`4`.`yes`.`no`"_s, u"no"_s},
        {u"__IFLENLE.`abc`.`3`.`yes`.`no`"_s, u"yes"_s},
        {u"__IFTLENE.` ab `.`2`.`yes`.`no`"_s, u"yes"_s},
        {u"__IFTLENM.` ab `.`2`.`yes`.`no`"_s, u"no"_s},
        {u"__IFTLENL.` ab `.`3`.`yes`.`no`"_s, u"yes"_s},
        {u"__IFTLENME.` ab `.`3`.`yes`.`no`"_s, u"no"_s},
        {u"__IFTLENLE.` ab `.`2`.`yes`.`no`"_s, u"yes"_s},
        {u"__IFCON.`abc`.`b`.`yes`.`no`"_s, u"yes"_s},
        {u"__IFCON.`abc`.`B`.`yes`.`no`"_s, u"no"_s},
        {u"__IFNCON.`abc`.`B`.`yes`.`no`"_s, u"yes"_s},
        {u"__SWITCH.`0`.`a`.`b`.`c`"_s, u"a"_s},
        {u"__SWITCH.`2`.`a`.`b`.`c`"_s, u"c"_s},
        {u"__SWITCHE.`1`.`a`.`b`.`c`"_s, u"b"_s},
        {u"__SWITCHE.`7`.`a`.`b`.`c`"_s, u"c"_s},
    };
    expectCalls(cases);

    // Arguments 3 and 4 keep their slots for calls that do not give them.
    EXPECT_EQ(call(u"__IFE.`1`.`1`.`yes`.`no`"_s), u"yes"_s);
    // With only two arguments given, "yes" and "no" come from _IFTRUE and _IFFALSE as the call
    // above left them; 1 and 2 differ, so "no".
    EXPECT_EQ(call(u"__IFE.`1`.`2`"_s), u"no"_s);
    // An unknown choice leaves the destination as it is.
    EXPECT_EQ(call(u"__SWITCH.`5`.`a`.`b`.`c`"_s, u"current"_s), u"current"_s);
    // The same rule inside a formula set: choice 5 writes nothing, so slot 2 keeps its value.
    TRowCalculations calc;
    values.Set(2, u"kept"_s);
    calc.SetFormuls(u"2:__SWITCH.`5`.`a`.`b`.`c`"_s);
    ASSERT_TRUE(calc.CalculateBuffer(context(), 0).ok());
    EXPECT_EQ(values.Get(2), u"kept"_s);
}

TEST_F(FormulaFunctionsTest, ComparisonsOfKeptNumbersChooseAsTheirTexts)
{
    // A number a formula keeps in its slot is compared as a number; the same slot holding the
    // number's text must choose the same, also where that text is not a plain decimal.
    const double numbers[] = {0,
                              -0.0,
                              7,
                              1000000,
                              1000000.5,
                              -1000000.25,
                              999999.75,
                              -999999.12345678,
                              -123456789012.345,
                              123456789012.345,
                              -99999999999999,
                              1e20,
                              -1e20,
                              0.1 + 0.2,
                              2.5e-9};
    // Besides plain decimals the literals include an exponent form, grouping commas, a non-number
    // and an empty text.
    const QString literals[] = {u"0"_s,    u"-0"_s,  u"1000000"_s, u"-1000000.25"_s, u"-123456789012.345"_s,
                                u"1e20"_s, u"abc"_s, QString(),    u"1,000,000"_s,   u"-99999999999999"_s};
    // The five comparisons: equal, more, more or equal, less, less or equal.
    const QString functions[] = {u"__IFE"_s, u"__IFM"_s, u"__IFME"_s, u"__IFL"_s, u"__IFLE"_s};
    for (const double number : numbers)
    {
        for (const QString &function : functions)
        {
            for (const QString &literal : literals)
            {
                // Compares slot 5, given by number, with the backquoted literal and picks "yes" or
                // "no".
                const QString token = function + u".5.`"_s + literal + u"`.`yes`.`no`"_s;
                // SetFloat keeps the value as a number; At gives the text that number shows.
                values.SetFloat(5, number);
                const QString text = values.At(5);
                const QString kept = call(token);
                // Set stores a freshly built copy of that text, so the second call compares the
                // slot as text rather than as the kept number.
                values.Set(5, QString(text.constData(), text.size()));
                EXPECT_EQ(kept, call(token)) << qPrintable(token + u" with "_s + text);
            }
            // Two slots, each compared as the other's text.
            values.SetFloat(5, number);
            // Dividing by 3 gives a second number with a long fraction to compare against.
            values.SetFloat(6, -number / 3);
            const QString left = values.At(5);
            const QString right = values.At(6);
            const QString token = function + u".5.6.`yes`.`no`"_s;
            const QString kept = call(token);
            values.Set(5, QString(left.constData(), left.size()));
            EXPECT_EQ(kept, call(token)) << qPrintable(token + u" with "_s + left + u", "_s + right);
            // Argument 2, slot 6, lands in _IFEXP as slot 6's text.
            EXPECT_EQ(values.Get(-30), right);
        }
    }
}

TEST_F(FormulaFunctionsTest, NamedValues)
{
    resolver.setValue(u"@edtNumber"_s, u"42"_s);
    EXPECT_EQ(call(u"__GET.`@edtNumber`"_s), u"42"_s);
    // __SET copies the value of the second name into the first and answers "0".
    EXPECT_EQ(call(u"__SET.`<Copy>`.`@edtNumber`"_s), u"0"_s);
    EXPECT_EQ(resolver.value(u"<Copy>"_s), u"42"_s);
    // Memory slots and functions answer through the resolver as well.
    values.Set(-7, u"seven"_s);
    // Inside __GET a memory slot name reads the slot.
    EXPECT_EQ(call(u"__GET.`_MEM7`"_s), u"seven"_s);
    // A function name inside __GET is evaluated: __LEN2 measures memory slot 2, which is empty
    // here, giving 0.
    EXPECT_EQ(call(u"__GET.`__LEN2`"_s), u"0"_s);
}

TEST_F(FormulaFunctionsTest, ColoursRowsAndTables)
{
    RecordingHost host;
    // From here the fixture's functions reach this host.
    this->host = &host;
    // ActiveTableIndex of the host.
    EXPECT_EQ(call(u"__CURTABLE"_s), u"3"_s);

    // The third argument is the table index; table 1 has the grid, and the cell colour goes to
    // column 2 of the last calculated row, row 2.
    call(u"__CELLCOLOR.`2`.`255`"_s, QString(), 1);
    EXPECT_EQ(host.grid.CellColor(2, 2), 255);
    call(u"__CELLCOLOR.`1`.`red`"_s, QString(), 1); // no integer colour: nothing
    EXPECT_EQ(host.grid.CellColor(1, 2), -1);
    // Table 0 has no grid, so the call must return without touching anything.
    call(u"__CELLCOLOR.`2`.`255`"_s, QString(), 0); // table 0 has no grid here
    // Column 3 is coloured in rows 1 to 3 only, as the checks below show.
    call(u"__COLCOLOR.`3`.`65280`"_s, QString(), 1);
    EXPECT_EQ(host.grid.CellColor(3, 0), -1);
    EXPECT_EQ(host.grid.CellColor(3, 1), 65280);
    EXPECT_EQ(host.grid.CellColor(3, 3), 65280);
    EXPECT_EQ(host.grid.CellColor(3, 4), -1); // the last row is the footer

    // 16711680 is logged as given.
    call(u"__ROWCOLOR.`16711680`"_s, QString(), 1);
    // The name clNone is logged as 0x1FFFFFFF, while -5 below leaves no entry; the log comparison
    // checks both.
    call(u"__ROWCOLOR.`clNone`"_s, QString(), 1);
    call(u"__ROWCOLOR.`-5`"_s, QString(), 1);
    EXPECT_EQ(host.rowColors, (QList<QList<int>>{{1, 2, 16711680}, {1, 2, 0x1FFFFFFF}}));

    // Memory slots 10 and 12 supply texts for the added row.
    values.Set(-10, u"code"_s);
    values.Set(-12, u"3"_s);
    // The row is added as index 5, after the five rows the grid had; column 0 gets slot 10's text
    // and column 2 slot 12's.
    EXPECT_EQ(call(u"__ADDTOROW.`true`.`false`.`2`"_s, QString(), 1), u"0"_s);
    ASSERT_EQ(host.grid.RowCount(), 6);
    EXPECT_EQ(host.grid.Cell(0, 5), u"code"_s);
    EXPECT_EQ(host.grid.Cell(2, 5), u"3"_s);
}

TEST_F(FormulaFunctionsTest, WithoutAHostTheSheetFunctionsDoNothing)
{
    // No host is set in this test, so each sheet function answers "0".
    EXPECT_EQ(call(u"__CURTABLE"_s), u"0"_s);
    EXPECT_EQ(call(u"__CELLCOLOR.`1`.`1`"_s), u"0"_s);
    EXPECT_EQ(call(u"__ADDTOROW.`true`.`true`.`1`"_s), u"0"_s);
}
