#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QRect>
#include <QRegularExpression>

#include "foundation/CurrencyFunctions.h"
#include "sheet/FormulaContext.h"
#include "sheet/FormulaValue.h"
#include "sheet/GridRowCommands.h"
#include "sheet/QVGrideModel.h"
#include "sheet/SheetTexts.h"
#include "sheet/UnitCalculations.h"
#include "sheet/ValueResolver.h"
#include "support/TypedNumbers.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The table keeps what its cells read as numbers from one calculation to the next. After every
// kind of write, its sums, the numbers it hands to formulas and what the formulas write back
// must be those of a table that has just been filled with the same texts.
struct WriteCase
{
    const char *name;
    std::function<void(TQVGrideModel &)> write;
};

class GridNumbersTest : public ::testing::Test
{
protected:
    static void fill(TQVGrideModel &grid, const QList<QStringList> &rows)
    {
        grid.setColCount(3);
        grid.SetAttribs(u"n,f$,f$"_s);
        grid.SetDataRows(rows);
    }

    // Column 2 is column 1 times one, so it shows how a formula read column 1.
    void calculate(TQVGrideModel &grid)
    {
        for (int r = 1; r <= grid.DataRowCount(); ++r)
            ASSERT_TRUE(formula.CalculateRow(context, grid, r, 0).ok());
    }

    Durvan::TCalcValues values;
    MemoryValueResolver resolver{values};
    FormulaContext context{resolver, values, nullptr};
    TRowCalculations formula;
};

TEST_F(GridNumbersTest, NumbersFollowEveryWriteOfTheTable)
{
    formula.SetFormuls(u"2:1*01"_s);
    const WriteCase cases[] = {
        {"a cell rewritten", [](TQVGrideModel &g) { g.SetCell(1, 2, u"8"_s); }},
        {"a cell cleared", [](TQVGrideModel &g) { g.SetCell(1, 2, QString()); }},
        {"a number with separators", [](TQVGrideModel &g) { g.SetCell(1, 1, u"1,000"_s); }},
        {"a negative number", [](TQVGrideModel &g) { g.SetCell(1, 1, u"-3"_s); }},
        {"a trailing zero", [](TQVGrideModel &g) { g.SetCell(1, 3, u"2.50"_s); }},
        {"a small calculation", [](TQVGrideModel &g) { g.SetCell(1, 3, u"2*3"_s); }},
        {"a text", [](TQVGrideModel &g) { g.SetCell(1, 3, u"abc"_s); }},
        {"a row inserted first", [](TQVGrideModel &g) { g.InsertRow(0); }},
        {"a row deleted", [](TQVGrideModel &g) { Durvan::DeleteGridRow(g, 1); }},
        {"a row moved", [](TQVGrideModel &g) { Durvan::MoveGridRow(g, 3, Durvan::RowMove::First); }},
        {"cells pasted", [](TQVGrideModel &g) { EXPECT_TRUE(g.PasteText(u"9\n4"_s, QRect(1, 1, 1, 2)).isEmpty()); }},
        {"a row added from a buffer",
         [](TQVGrideModel &g) {
             g.AddBuffer({QString(), u"13"_s}, false, false, -1);
         }},
        {"rows replaced",
         [](TQVGrideModel &g) {
             g.SetDataRows({{u"1"_s}, {u"7"_s}});
         }},
        {"columns cut and given back",
         [](TQVGrideModel &g) {
             g.setColCount(1);
             g.setColCount(3);
             g.SetAttribs(u"n,f$,f$"_s);
         }},
        {"rows filtered",
         [](TQVGrideModel &g) {
             g.SetColumnFilter(1, {u"7"_s, u"11"_s});
         }},
        {"the footer hidden", [](TQVGrideModel &g) { g.setFooterVisible(false); }},
        {"the data rows cleared", [](TQVGrideModel &g) { g.ClearDataRows(); }},
    };
    for (const WriteCase &c : cases)
    {
        SCOPED_TRACE(c.name);
        TQVGrideModel grid;
        fill(grid, {{u"5"_s}, {u"7"_s}, {u"11"_s}});
        // Every number read once, so the table holds them all before the write.
        calculate(grid);
        grid.ColumnSum(1, 1, grid.DataRowCount());
        grid.UpdateFooter();

        c.write(grid);
        grid.UpdateFooter();
        calculate(grid);

        QList<QStringList> shown;
        for (int r = 1; r <= grid.DataRowCount(); ++r)
            shown.append({grid.Cell(1, r), grid.Cell(2, r)});
        TQVGrideModel fresh;
        fill(fresh, shown);
        fresh.setFooterVisible(grid.FooterVisible());
        calculate(fresh);
        ASSERT_EQ(grid.DataRowCount(), fresh.DataRowCount());
        EXPECT_DOUBLE_EQ(grid.ColumnSum(1, 1, grid.DataRowCount()), fresh.ColumnSum(1, 1, fresh.DataRowCount()));
        for (int r = 1; r <= grid.DataRowCount(); ++r)
        {
            SCOPED_TRACE(r);
            EXPECT_DOUBLE_EQ(grid.ColumnSum(1, r, r), fresh.ColumnSum(1, r, r));
            double held = 0;
            double expected = 0;
            EXPECT_EQ(grid.CellNumber(1, r, held), fresh.CellNumber(1, r, expected));
            EXPECT_EQ(held, expected);
            EXPECT_EQ(grid.Cell(2, r), fresh.Cell(2, r));
        }
        EXPECT_EQ(grid.FooterText(1), fresh.FooterText(1));
        EXPECT_EQ(grid.FooterText(2), fresh.FooterText(2));
    }
}

// A function may change the table while a row is worked out (a row added or merged into): the
// row's results are then compared with the table as it is, never with what the row held when it
// was loaded, or a result equal to the old text would be left unwritten.
TEST_F(GridNumbersTest, ResultsAreComparedWithTheTableAsItIsWhenWritten)
{
    formula.SetFormuls(u"2:1*01"_s);
    const WriteCase cases[] = {
        {"nothing changed", [](TQVGrideModel &) {}},
        {"the result's cell rewritten", [](TQVGrideModel &g) { g.SetCell(2, 1, u"9"_s); }},
        {"a row inserted before", [](TQVGrideModel &g) { g.InsertRow(0); }},
        {"a row added from a buffer",
         [](TQVGrideModel &g) {
             g.AddBuffer({QString(), u"13"_s, u"5"_s}, false, false, -1);
         }},
    };
    for (const WriteCase &c : cases)
    {
        SCOPED_TRACE(c.name);
        TQVGrideModel grid;
        fill(grid, {{u"5"_s}});
        calculate(grid);
        ASSERT_EQ(grid.Cell(2, 1), u"5"_s);

        TRowCalculations::LoadedRow loaded;
        formula.PushRow(values, grid, 1, &loaded);
        ASSERT_TRUE(formula.CalculateBuffer(context, 0).ok());
        c.write(grid);
        formula.PopRow(values, grid, 1, &loaded);
        EXPECT_EQ(grid.Cell(2, 1), u"5"_s);
    }
}

// Every reader of a number cell takes the number the grid computed for it, as its formulas and
// sums do: the sort, the filter list, a merge into a row or into a summary table, and a table in
// a template text. Read loosely, "2x1500" was 21500 and "2*3x4/2" 2342.
TEST_F(GridNumbersTest, EveryReaderTakesTheNumberTheGridComputedForTheTyping)
{
    formula.SetFormuls(u"2:1*01"_s);
    QList<QStringList> all;
    for (const TypedNumbers::Form &form : TypedNumbers::Forms())
    {
        SCOPED_TRACE(form.typed.toStdString());
        all.append({form.typed});
        EXPECT_DOUBLE_EQ(Durvan::NumberCellValue(form.typed), form.value);
        EXPECT_TRUE(Durvan::IsNumberCellText(form.typed));
        EXPECT_EQ(Durvan::IsCalculationText(form.typed), form.calculation);

        TQVGrideModel grid;
        fill(grid, {{form.typed}});
        calculate(grid);
        EXPECT_DOUBLE_EQ(Durvan::StrToFloatLoose(grid.Cell(2, 1), 0), form.value) << "the formula";
        EXPECT_DOUBLE_EQ(grid.ColumnSum(1, 1, 1), form.value) << "the sum";
        EXPECT_DOUBLE_EQ(grid.CellValue(1, 1), form.value);

        grid.ColsAttrib[1].Caption = u"count"_s;
        const QString shown =
            form.calculation ? Durvan::FloatCellText(form.value, grid.MoneyDecimals()) : grid.DisplayText(1, 1);
        EXPECT_EQ(grid.GetAsText(QString(), {u"count"_s}), shown) << "a table in a template text";
        EXPECT_EQ(grid.ValueText(1, 1), shown);

        // Gathered into a summary table with another row of the same goods (no distinct column:
        // every row is the same goods), and merged into its row.
        grid.DistinctData.MergeSumCols = {{1, 1}};
        TQVGrideModel summary;
        fill(summary, {});
        grid.AddRow();
        grid.SetCell(1, 2, u"1"_s);
        Durvan::CalculateAutoDistinct(grid, summary, grid.DistinctData);
        ASSERT_EQ(summary.DataRowCount(), 1);
        EXPECT_DOUBLE_EQ(summary.CellValue(1, 1), form.value + 1) << summary.Cell(1, 1).toStdString();
        EXPECT_TRUE(grid.AddBuffer({QString(), u"1"_s}, true, false, 1));
        EXPECT_DOUBLE_EQ(grid.CellValue(1, 1), form.value + 1) << "merged: " << grid.Cell(1, 1).toStdString();
        // A count given as a calculation that makes no goods adds none (read loosely, "2x0" was 20).
        EXPECT_FALSE(grid.AddBuffer({QString(), u"2x0"_s}, false, false, 1));
    }

    // A sign alone, a number with separators, a code and a text with an operator at either end
    // are no calculation.
    for (const QString &text : {u"-5"_s, u"1,500"_s, u"A4"_s, u"x2"_s, u"3x"_s, u"2 boxes"_s})
        EXPECT_FALSE(Durvan::IsCalculationText(text)) << text.toStdString();

    // The sort and the filter list order by the value: 5, 12, 50, 1500, 2500, 3000.
    TQVGrideModel grid;
    fill(grid, all);
    GridSort sort;
    sort.ColumnPressed(1);
    sort.Toggle(grid, 1, true);
    QStringList sorted;
    for (int r = 1; r <= grid.DataRowCount(); ++r)
        sorted.append(grid.Cell(1, r));
    const QStringList byValue{u"2.5*2"_s, u"2*3x4/2"_s, u"50%"_s, u"1,500"_s, u"\u06F2\u06F5\u06F0\u06F0"_s,
                              u"2x1500"_s};
    EXPECT_EQ(sorted, byValue);
    EXPECT_EQ(grid.FilterItems(1), byValue);
}

// Every text a user may type for a number has one reading in a number column: what its formula
// takes, what its sum adds, what it shows and what it is as a typed number. "2e3" from a CSV file
// was shown as 2,000 and summed as 2000 but joined as text by the formula ("3" x "2e3" made
// "32e3"); "(1+2)*2" and "2×3" were summed as 122 and 23. A text that is no number stays text.
TEST_F(GridNumbersTest, EveryTypedTextHasOneReadingInANumberColumn)
{
    formula.SetFormuls(u"2:1*03"_s);
    for (const auto &[typed, value] : TypedNumbers::Readings())
    {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(Durvan::TypedNumberValue(typed), value);
        TQVGrideModel grid;
        fill(grid, {{typed}});
        calculate(grid);
        EXPECT_EQ(Durvan::IsNumberCellText(typed), value.has_value());
        if (value)
        {
            EXPECT_DOUBLE_EQ(grid.ColumnSum(1, 1, 1), *value) << "the sum";
            EXPECT_DOUBLE_EQ(grid.CellValue(1, 1), *value);
            EXPECT_DOUBLE_EQ(Durvan::StrToFloatLoose(grid.Cell(2, 1), 0), *value * 3) << "the formula";
            EXPECT_EQ(grid.ValueText(1, 1), Durvan::FloatCellText(*value, grid.MoneyDecimals())) << "shown";
            continue;
        }
        // Such a text reaches a cell only from a file, which keeps it as it was written. No figure
        // is made of it; a figure no amount holds keeps the sum out of range rather than smaller,
        // a word adds its digits as an older document's "12 000 ریال" always has, and digits
        // across a sign add nothing.
        const double loose = Durvan::StrToFloatLoose(Durvan::LatinNumberText(typed), 0);
        if (!Durvan::FitsAmountValue(loose))
        {
            EXPECT_FALSE(Durvan::FitsAmountValue(grid.ColumnSum(1, 1, 1))) << "the sum";
            EXPECT_EQ(grid.Cell(2, 1), Durvan::SheetTexts::AmountOutOfRange) << "the formula";
            EXPECT_EQ(grid.ValueText(1, 1), Durvan::SheetTexts::AmountOutOfRange) << "shown";
            continue;
        }
        const bool word = typed.contains(QRegularExpression(u"\\p{L}{2,}"_s));
        EXPECT_DOUBLE_EQ(grid.ColumnSum(1, 1, 1), word ? loose : 0) << "the sum";
        EXPECT_DOUBLE_EQ(grid.CellValue(1, 1), word ? loose : 0);
        EXPECT_EQ(grid.Cell(2, 1), Durvan::LatinNumberText(typed) + u"3"_s) << "text joined as text";
        EXPECT_EQ(grid.ValueText(1, 1), typed) << "shown";
    }
}

// "x" alone was a calculation of 0: typed as a warehouse's order count or a tax editor's amount
// it ordered or sent nothing without a word. A sign without a digit is no number anywhere.
TEST_F(GridNumbersTest, ASignWithoutADigitIsNoNumber)
{
    for (const QString &typed : {u"x"_s, u"-"_s, u"*"_s, u"/"_s, u"x-"_s})
    {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(Durvan::TypedNumberValue(typed), std::nullopt);
        EXPECT_FALSE(Durvan::IsNumberCellText(typed));
    }
}

// Only a text that a formula would write for its number stands for it; any other keeps its own
// text on the way through a formula.
TEST_F(GridNumbersTest, OnlyTheGeneralTextOfANumberStandsForIt)
{
    struct Case
    {
        QString text;
        bool standsForNumber;
    };
    const Case cases[] = {
        {u"12750"_s, true}, {u"0.5"_s, true}, {u"0"_s, true},      {u"0.50"_s, false}, {u".5"_s, false},
        {u"007"_s, false},  {u"-4"_s, false}, {u"1,000"_s, false}, {u"1e3"_s, false},  {QString(), false},
    };
    TQVGrideModel grid;
    fill(grid, {{}});
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text.toStdString());
        grid.SetCell(1, 1, c.text);
        double value = 0;
        EXPECT_EQ(grid.CellNumber(1, 1, value), c.standsForNumber);
    }
}
} // namespace

// A formula hands the table each number it writes with its text, so the text is not read back.
// The table must then hold what reading the text gives: the same number standing for the text,
// a signed or exponent text standing for none, a number whose text rounds it held as the text's.
TEST_F(GridNumbersTest, ANumberWrittenWithItsTextIsTheNumberTheTextReads)
{
    const double values[] = {5,
                             0.5,
                             12750.25,
                             0,
                             -0.0,
                             -4,
                             -2.25,
                             0.1 + 0.2,
                             123456789012345.0,
                             1234567890123456.0,
                             1e-7,
                             987654321.123,
                             0.000123456789012,
                             -98765432109.125};
    // With the form a formula knows for a number whose text reads back as itself, and without.
    std::vector<std::pair<double, int>> handedNumbers;
    for (const double value : values)
    {
        handedNumbers.emplace_back(value, -2);
        const Durvan::FormulaValue kept = Durvan::FormulaValue::fromFloat(value);
        if (kept.readsBackExactly())
            handedNumbers.emplace_back(value, kept.textForm());
    }
    for (const auto &[value, form] : handedNumbers)
    {
        const QString text = Durvan::FloatText(value);
        SCOPED_TRACE(text.toStdString() + " form " + std::to_string(form));
        TQVGrideModel handed;
        TQVGrideModel read;
        fill(handed, {{u"1"_s}, {}});
        fill(read, {{u"1"_s}, {}});
        handed.SetNumberCell(1, 2, value, form);
        read.SetCell(1, 2, text);
        EXPECT_EQ(handed.Cell(1, 2), text);
        double held = 0;
        double expected = 0;
        const bool exact = read.CellNumber(1, 2, expected);
        EXPECT_EQ(handed.CellNumber(1, 2, held), exact);
        if (exact)
        {
            EXPECT_EQ(held, expected);
        }
        EXPECT_EQ(handed.ColumnSum(1, 1, 2), read.ColumnSum(1, 1, 2));
        handed.UpdateFooter();
        read.UpdateFooter();
        EXPECT_EQ(handed.FooterText(1), read.FooterText(1));
    }
}
