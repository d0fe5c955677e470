/*
 * Exercises the sheet grid model under GoogleTest, with Qt's model tester attached to the grid in
 * most tests so each change is also checked for model consistency. The fixture builds a grid from
 * a column count, attribute text and data rows, and points it at an in-memory value resolver.
 * Cells are addressed as (column, row): row 0 is the header, the last row is the footer while it
 * is visible, and column 0 holds row numbers. The Qt-facing index() and rowCount() count shown
 * data rows only. Tests cover attribute parsing, footer sums, row merging, header filters,
 * pasting, series fill, widths, editor choice and the table-access cursors.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "foundation/CurrencyFunctions.h"
#include "sheet/QVGrideModel.h"
#include "sheet/SheetTexts.h"
#include "sheet/ValueResolver.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A grid of `cols` columns with the given attribute text and data rows (from column 1), run
// under the model tester for the whole test.
class GrideModelTest : public ::testing::Test
{
protected:
    // Bracketed names in captions and default values are looked up through this resolver, so a
    // test can give them values with resolver.setValue.
    void SetUp() override { grid.setResolver(&resolver); }

    // The column count comes first so each attribute item has a column to land on; rows come last
    // and start at column 1, since column 0 is filled with row numbers.
    void make(int cols, const QString &attribs, const QList<QStringList> &rows = {})
    {
        grid.setColCount(cols);
        grid.SetAttribs(attribs);
        grid.SetDataRows(rows);
    }

    Durvan::TCalcValues values;
    // Built from a reference to values, so values must be declared, and therefore constructed,
    // before it.
    MemoryValueResolver resolver{values};
    TQVGrideModel grid{0};
    // Declared after grid, so it is built after the grid and destroyed before it; Fatal mode stops
    // the test at the first inconsistency it finds.
    QAbstractItemModelTester tester{&grid, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(GrideModelTest, AttributeItemsChooseKindAndFlagsPerColumn)
{
    grid.setColCount(4);
    // The three texts split items on '|', on ',' or on both mixed; items beyond the four columns
    // (x, y, z) are ignored.
    for (const QString &text : {u"n|f$|t"_s, u"n,f$,t"_s, u"n|f$,t|x|y|z"_s})
    {
        SCOPED_TRACE(text.toStdString());
        grid.SetAttribs(text);
        EXPECT_EQ(grid.ColsAttrib.at(0).ECType, TECType::etNormal);
        EXPECT_EQ(grid.ColsAttrib.at(1).ECType, TECType::etFloatOnly);
        EXPECT_TRUE(grid.ColsAttrib.at(1).ECAttrib.has(TECATTRIBS::eaSum));
        EXPECT_EQ(grid.ColsAttrib.at(2).ECType, TECType::etDate);
        EXPECT_FALSE(grid.ColsAttrib.at(2).ECAttrib.has(TECATTRIBS::eaSum));
        EXPECT_EQ(grid.ColumnEditor(2), TQVGrideModel::EditorKind::SolarDate);
    }
    // A missing item leaves the column plain; letters are read as written.
    grid.SetAttribs(u"n,F$"_s);
    // An upper-case F is not read as f, so the column gets etOpr, while the $ in the same item
    // still adds the sum flag.
    EXPECT_EQ(grid.ColsAttrib.at(1).ECType, TECType::etOpr);
    EXPECT_TRUE(grid.ColsAttrib.at(1).ECAttrib.has(TECATTRIBS::eaSum));
    // The text has two items, so column 3 gets no item and stays etNormal with an empty attribute
    // set.
    EXPECT_EQ(grid.ColsAttrib.at(3).ECType, TECType::etNormal);
    EXPECT_EQ(grid.ColsAttrib.at(3).ECAttrib, TECATTRIB());
}

TEST_F(GrideModelTest, AddressingKeepsHeaderNumbersAndFooter)
{
    make(3, u"n,f$,n"_s, {{u"a"_s, u"1"_s}, {u"b"_s, u"2"_s}, {u"c"_s, u"3"_s}});
    // Worked example: 3 data rows plus the header and the footer give 5 rows, while rowCount()
    // counts only the 3 data rows.
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.DataRowCount(), 3);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.Cell(0, 4), u"3"_s); // the footer's row header counts the rows
    EXPECT_EQ(grid.Cell(0, 2), u"2"_s);
    // Qt's vertical section 2 is the third data row, so its header shows 3.
    EXPECT_EQ(grid.headerData(2, Qt::Vertical, Qt::DisplayRole).toString(), u"3"_s);

    // Hiding the footer removes one row from RowCount but no data row.
    grid.setFooterVisible(false);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.DataRowCount(), 3);
    // With the footer hidden, 5 data rows plus the header give 6 rows.
    grid.setDataRowCount(5);
    EXPECT_EQ(grid.RowCount(), 6);
    grid.setFooterVisible(true);
    // Shrinking to one data row keeps the first row and its text.
    grid.setDataRowCount(1);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cell(1, 1), u"a"_s);

    // Cells outside the grid read empty and ignore writes.
    grid.SetCell(7, 1, u"x"_s);
    // Column 9 and row 7 both lie outside this 3-column grid; the reads below include a negative
    // row.
    grid.SetCell(1, 9, u"x"_s);
    EXPECT_EQ(grid.Cell(7, 1), QString());
    EXPECT_EQ(grid.Cell(-1, 0), QString());
}

TEST_F(GrideModelTest, FooterSumsEvaluateCellsAndFollowEdits)
{
    // "1,000" is read past its separator, "2*3" is evaluated to 6 and "abc" adds nothing, so the
    // footer shows 1,006 with separators.
    make(3, u"n,f$,n"_s, {{u"1,000"_s}, {u"2*3"_s}, {u"abc"_s}});
    EXPECT_EQ(grid.FooterText(1), u"1,006"_s);
    EXPECT_EQ(grid.FooterText(2), QString()); // no $: no sum
    // ColumnSum takes a column and a first and last row, both inclusive; with the range given
    // backwards it returns 0.
    EXPECT_DOUBLE_EQ(grid.ColumnSum(1, 1, 3), 1006.0);
    EXPECT_DOUBLE_EQ(grid.ColumnSum(1, 3, 1), 0.0);
    // The footer row is a row like the others; rows past it add nothing.
    EXPECT_DOUBLE_EQ(grid.ColumnSum(1, 1, 9), 2012.0);

    // Qt row 2 is data row 3, so the edit replaces "abc": 1000 + 6 + 2500000 = 2,501,006,
    // announced by a single CellsChanged.
    QSignalSpy changed(&grid, &TQVGrideModel::CellsChanged);
    grid.setData(grid.index(2, 1), u"2500000"_s, Qt::EditRole);
    EXPECT_EQ(grid.FooterText(1), u"2,501,006"_s);
    EXPECT_EQ(changed.count(), 1);

    // The last row is the footer, whose row-number cell now counts four data rows.
    grid.AddRow();
    EXPECT_EQ(grid.Cell(0, grid.RowCount() - 1), u"4"_s);
    // InsertRow(0) puts a blank row in front of the first data row, so "1,000" moves to row 2 and
    // the new fifth data row is numbered 5.
    grid.InsertRow(0);
    EXPECT_EQ(grid.Cell(1, 2), u"1,000"_s);
    EXPECT_EQ(grid.Cell(0, 5), u"5"_s);

    // Header and footer remain; a column with no data rows sums to "0".
    grid.ClearDataRows();
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.DataRowCount(), 0);
    EXPECT_EQ(grid.FooterText(1), u"0"_s);
}

TEST_F(GrideModelTest, SumsReadPlainNumbersAsTheLooseReaderDoes)
{
    const QStringList texts = {u"0.1"_s,
                               u"0.2"_s,
                               u".5"_s,
                               u"5."_s,
                               u"1234567890.12345"_s,
                               u"999999999999999"_s,
                               u"0000"_s,
                               u"12345678901234567"_s,
                               u"1.2.3"_s,
                               u"."_s,
                               u"-4"_s,
                               u"1e3"_s,
                               u" 7"_s};
    make(2, u"n,$"_s);
    for (const QString &text : texts)
    {
        SCOPED_TRACE(text.toStdString());
        grid.SetDataRows({{text}});
        // Each text, including odd forms such as "1.2.3", "." and " 7", must sum to what the loose
        // reader returns for it with a default of 0.
        EXPECT_DOUBLE_EQ(grid.ColumnSum(1, 1, 1), Durvan::StrToFloatLoose(text, 0));
    }
    // The two rows are added as doubles and compared within gtest's few-ULP tolerance.
    grid.SetDataRows({{u"0.1"_s}, {u"0.2"_s}});
    EXPECT_DOUBLE_EQ(grid.ColumnSum(1, 1, 2), 0.1 + 0.2);
}

TEST_F(GrideModelTest, FloatValuesAreWrittenWithSeparators)
{
    make(2, u"n,f"_s, {{QString()}});
    // A float column cell is written with thousands separators, here "1,234.5".
    grid.SetFloatCell(1, 1, 1234.5);
    EXPECT_EQ(grid.Cell(1, 1), u"1,234.5"_s);
    // Past the amounts an invoice holds: an error, never a figure read back smaller.
    grid.SetFloatCell(1, 1, 1e21);
    EXPECT_EQ(grid.Cell(1, 1), Durvan::SheetTexts::AmountOutOfRange);
}

TEST_F(GrideModelTest, FooterKeepsTextWhenAColumnSumFails)
{
    make(2, u"n,$"_s, {{u"5"_s}});
    EXPECT_EQ(grid.FooterText(1), u"5"_s);
    // Too large for a number.
    grid.SetCell(1, 1, QString(200, u'9') + u"*"_s + QString(200, u'9'));
    // A product of two 200-digit numbers is past a double's range, so the footer keeps the "5" it
    // showed before rather than a failed sum.
    EXPECT_EQ(grid.FooterText(1), u"5"_s);
}

TEST_F(GrideModelTest, ManyChangesUpdateTheFooterOnce)
{
    make(2, u"n,$"_s);
    QSignalSpy changed(&grid, &TQVGrideModel::CellsChanged);
    grid.BeginUpdate();
    // Between BeginUpdate and EndUpdate the fifty appended rows raise one CellsChanged, and the
    // footer sums 0 + 1 + … + 49 = 1,225.
    for (int i = 0; i < 50; ++i)
        grid.AddBuffer({QString(), QString::number(i)}, false, false, -1);
    grid.EndUpdate();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(grid.FooterText(1), u"1,225"_s);
}

TEST_F(GrideModelTest, CaptionsLookUpAndBracketedNames)
{
    // Column 3's third item has no caption of its own; the captions are set below, straight on
    // ColsAttrib.
    make(4, u"n,n,f,n"_s, {{u"سیب"_s, u"1500.5"_s, u"x"_s}, {u"گلابی"_s, u"20"_s, u"y"_s}});
    const QStringList captions = {u"ردیف"_s, u" کالا "_s, u"مبلغ"_s, u"<Unit>"_s};
    for (int c = 0; c < 4; ++c)
        grid.ColsAttrib[c].Caption = captions.at(c);
    resolver.setValue(u"<Unit>"_s, u"واحد"_s);
    // Re-reads the captions: the bracketed <Unit> is replaced by the resolver's value, while a
    // plain caption is shown as written, spaces included.
    grid.UpdateColumnsCaption();
    EXPECT_EQ(grid.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), u"واحد"_s);
    EXPECT_EQ(grid.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), u" کالا "_s);

    // Lookup ignores surrounding spaces on both sides: " کالا " is found by its bare text, and a
    // trailing space in the asked name is ignored too.
    EXPECT_EQ(grid.GetColIndexByCaption(u"کالا"_s), 1);
    EXPECT_EQ(grid.GetColIndexByCaption(u"مبلغ "_s), 2);
    EXPECT_EQ(grid.GetColIndexByCaption(u"Nothing"_s), -1);
    EXPECT_EQ(grid.GetColAttribByCaption(u"مبلغ"_s).ECType, TECType::etFloatOnly);
    // With no match, the attribute of column 0 is returned rather than an error.
    EXPECT_EQ(grid.GetColAttribByCaption(u"Nothing"_s).Caption, u"ردیف"_s);

    // Columns come out in the order asked, rows are joined by newlines, an unknown name and the
    // row-number column are skipped, and the float column reads "1,500.5".
    EXPECT_EQ(grid.GetAsText(u";"_s, {u"مبلغ"_s, u"کالا"_s, u"Nothing"_s, u"ردیف"_s}), u"1,500.5;سیب\n20;گلابی"_s);
    EXPECT_EQ(grid.GetAsText(QString(), {u"کالا"_s}), u"سیب\nگلابی"_s);
    // When no usable column is left, the result is empty rather than blank lines.
    EXPECT_EQ(grid.GetAsText(u";"_s, {u"ردیف"_s, u"Nothing"_s}), QString());
}

TEST_F(GrideModelTest, AddBufferAppendsOrMergesIntoTheMatchingRow)
{
    make(4, u"n,n,$,n"_s, {{u"Apple "_s, u"2.5"_s, u"red"_s}});
    // Column 1 decides which rows match, column 2 is added up on a merge and column 3's texts are
    // collected.
    grid.DistinctData.DistinctCols = {{1, 1}};
    grid.DistinctData.MergeSumCols = {{2, 2}};
    grid.DistinctData.MergeStrCols = {{3, 3}};

    // "Apple " and "apple" match, ignoring case and trailing space: 2.5 + 1.25 = 3.75, and "green"
    // is appended to "red" after a comma.
    EXPECT_TRUE(grid.AddBuffer({QString(), u"apple"_s, u"1.25"_s, u"green"_s}, true, false, -1));
    EXPECT_EQ(grid.DataRowCount(), 1);
    EXPECT_EQ(grid.Cell(2, 1), u"3.75"_s);
    EXPECT_EQ(grid.Cell(3, 1), u"red,green"_s);
    EXPECT_EQ(grid.FooterText(2), u"3.75"_s);
    // The same text is not collected twice; sums round to four decimals, without separators.
    EXPECT_TRUE(grid.AddBuffer({QString(), u"APPLE"_s, u"1000.00001"_s, u"green"_s}, true, false, -1));
    // Worked example: 3.75 + 1000.00001 rounds to 1003.75 at four decimals, and "green", already
    // held, is not added again.
    EXPECT_EQ(grid.Cell(2, 1), u"1003.75"_s);
    EXPECT_EQ(grid.Cell(3, 1), u"red,green"_s);

    // Without the distinct flag, or without a match, a row is appended.
    EXPECT_TRUE(grid.AddBuffer({QString(), u"apple"_s, u"1"_s}, false, false, -1));
    // With the distinct flag, "pear" matches no row and becomes data row 3, after the plain
    // "apple" row appended with the flag off.
    EXPECT_TRUE(grid.AddBuffer({QString(), u"pear"_s, u"4"_s}, true, false, -1));
    EXPECT_EQ(grid.DataRowCount(), 3);
    EXPECT_EQ(grid.Cell(1, 3), u"pear"_s);

    // The count column must hold at least 1.
    for (const QString &count : {u"0"_s, u""_s, u"-3"_s, u"abc"_s})
        EXPECT_FALSE(grid.AddBuffer({QString(), u"fig"_s, count}, false, false, 2)) << count.toStdString();
    // Index 2 names the count column; "0", "", "-3" and "abc" are refused with false and add no
    // row, while "2" is accepted.
    EXPECT_TRUE(grid.AddBuffer({QString(), u"fig"_s, u"2"_s}, false, false, 2));
    // An empty buffer is refused as well, leaving Apple, apple, pear and fig.
    EXPECT_FALSE(grid.AddBuffer({}, false, false, -1));
    EXPECT_EQ(grid.DataRowCount(), 4);
}

TEST_F(GrideModelTest, ExchangeColumnsMatchCrosswise)
{
    // Columns 1 and 2 are a pair of accounts that may come the other way round; 3 must agree.
    make(5, u"n,n,n,n,$"_s, {{u"A"_s, u"B"_s, u"x"_s, u"1"_s}});
    // Columns 1, 2 and 3 must all match; column 4 is summed on a merge.
    grid.DistinctData.DistinctCols = {{1, 1}, {2, 2}, {3, 3}};
    grid.DistinctData.MergeSumCols = {{4, 4}};
    grid.DistinctData.ExchangeDistinct = {1, 2};

    // The reversed pair B, A matches nothing while the exchange argument is false, so a second row
    // is appended.
    EXPECT_TRUE(grid.AddBuffer({QString(), u"B"_s, u"A"_s, u"x"_s, u"2"_s}, true, false, -1));
    EXPECT_EQ(grid.DataRowCount(), 2); // no exchange allowed
    // Row 1 matches crosswise and row 2 directly, both ignoring case; row 1 takes the merge,
    // giving 1 + 4 = 5, so the first matching row is used.
    EXPECT_TRUE(grid.AddBuffer({QString(), u"b"_s, u"a"_s, u"X"_s, u"4"_s}, true, true, -1));
    EXPECT_EQ(grid.DataRowCount(), 2);
    EXPECT_EQ(grid.Cell(4, 1), u"5"_s);
    // Column 3 differs ("y" against "x"), so the row is appended even though the accounts match
    // crosswise.
    EXPECT_TRUE(grid.AddBuffer({QString(), u"B"_s, u"A"_s, u"y"_s, u"8"_s}, true, true, -1));
    EXPECT_EQ(grid.DataRowCount(), 3);
}

TEST_F(GrideModelTest, FormulaGridInterfaceReachesTheSameRows)
{
    make(3, u"n,n,$"_s);
    // The same grid reached through its FormulaGrid base shares rows and colours with it.
    FormulaGrid &formulas = grid;
    formulas.AddBufferToRow({QString(), u"a"_s, u"7"_s}, false, false, -1);
    EXPECT_EQ(formulas.RowCount(), 3);
    EXPECT_EQ(formulas.Cell(2, 1), u"7"_s);
    formulas.SetCellColor(1, 1, 0x0000FF);
    // Worked example: 0x0000FF is read with red in the low byte, so the cell's background is
    // QColor(255, 0, 0).
    EXPECT_EQ(grid.data(grid.index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    // A cell with no colour set reports -1.
    EXPECT_EQ(grid.CellColor(2, 1), -1);
}

TEST_F(GrideModelTest, HeaderFilterHidesRowsButKeepsThemInTheData)
{
    // Row 5 is empty; its blanks are not offered as filter items.
    make(4, u"n,n,f$,n"_s,
         {{u"Apple"_s, u"1000"_s, u"A"_s},
          {u"Pear"_s, u"2"_s, u"B"_s},
          {u"Fig"_s, u"3"_s, u"C"_s},
          {u"Apple"_s, u"4"_s, u"D"_s},
          {QString(), QString(), QString()}});
    // Text columns offer each value once, sorted.
    EXPECT_EQ(grid.FilterItems(1), (QStringList{u"Apple"_s, u"Fig"_s, u"Pear"_s}));
    // Number columns offer what they show, in the order of their values.
    EXPECT_EQ(grid.FilterItems(2), (QStringList{u"2"_s, u"3"_s, u"4"_s, u"1,000"_s}));
    // With no filter, shown and total data rows are equal.
    EXPECT_EQ(grid.DataRowCount(), grid.AllDataRowCount());

    QSignalSpy filterChanged(&grid, &TQVGrideModel::FilterChanged);
    // Only the two Apple rows, 1 and 4, stay shown; one FilterChanged is emitted.
    grid.SetColumnFilter(1, {u"Apple"_s});
    EXPECT_EQ(filterChanged.count(), 1);
    EXPECT_TRUE(grid.Filtered());
    EXPECT_TRUE(grid.ColumnFiltered(1));
    EXPECT_EQ(grid.DataRowCount(), 2);
    EXPECT_EQ(grid.AllDataRowCount(), 5);
    // The header, two shown rows and the footer make 4 rows.
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.rowCount(), 2);
    // Cell returns the stored text ("1000"), not the "1,000" shown.
    EXPECT_EQ(grid.Cell(2, 1), u"1000"_s);
    EXPECT_EQ(grid.Cell(2, 2), u"4"_s);
    EXPECT_EQ(grid.Cell(0, 2), u"2"_s); // shown rows are numbered afresh
    EXPECT_EQ(grid.FooterText(0), u"2"_s);
    // Worked example: only Apple's 1000 and 4 are summed.
    EXPECT_EQ(grid.FooterText(2), u"1,004"_s); // the sums count the shown rows
    // AllCell and RowShown address all data rows, hidden ones included.
    EXPECT_EQ(grid.AllCell(1, 2), u"Pear"_s);
    EXPECT_FALSE(grid.RowShown(2));
    EXPECT_TRUE(grid.RowShown(4));
    EXPECT_EQ(grid.DataRows().size(), 5);

    // Edits reach the row the filter shows; a hidden row changes no sum on screen.
    grid.SetCell(2, 2, u"6"_s);
    // Shown row 2 is data row 4, so the edit lands there and the footer becomes 1000 + 6.
    EXPECT_EQ(grid.AllCell(2, 4), u"6"_s);
    EXPECT_EQ(grid.FooterText(2), u"1,006"_s);
    QSignalSpy changed(&grid, &TQVGrideModel::Changed);
    // A hidden row's change raises Changed but leaves the footer, which sums shown rows only.
    grid.SetAllCell(2, 2, u"100"_s);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(grid.FooterText(2), u"1,006"_s);
    grid.SetAllFloatCell(3, 3, 1234.5);
    EXPECT_EQ(grid.AllCell(3, 3), u"1,234.5"_s);
    // Restores the text, since row 3's column-3 value is matched by the filters that follow.
    grid.SetAllCell(3, 3, u"C"_s);

    // Filters of several columns must all accept a row; numbers are matched as shown.
    grid.SetColumnFilter(3, {u"A"_s, u"B"_s});
    // Only row 1 (Apple, A) passes both filters; row 4 has D.
    EXPECT_EQ(grid.DataRowCount(), 1);
    // An empty list removes column 1's filter, letting row 2 (Pear, B) through as well.
    grid.SetColumnFilter(1, {});
    EXPECT_FALSE(grid.ColumnFiltered(1));
    EXPECT_EQ(grid.DataRowCount(), 2);
    // Row 1 matches by its shown "1,000"; row 2 now holds 100.
    grid.SetColumnFilter(2, {u"1,000"_s});
    EXPECT_EQ(grid.DataRowCount(), 1);
    EXPECT_EQ(grid.Cell(1, 1), u"Apple"_s);

    // Worked example: 1000 + 100 + 3 + 6 + the empty row's 0 = 1,109, over 5 numbered rows.
    grid.ClearFilter();
    EXPECT_FALSE(grid.Filtered());
    EXPECT_EQ(grid.DataRowCount(), 5);
    EXPECT_EQ(grid.Cell(0, 4), u"4"_s);
    EXPECT_EQ(grid.FooterText(0), u"5"_s);
    EXPECT_EQ(grid.FooterText(2), u"1,109"_s);
}

// A count of 0.001 shows as 0.001 in its cell, but the filter list offered it as 0 (rounded to the
// invoice's decimals), beside a real 0: the two could not be told apart or picked alone.
TEST_F(GrideModelTest, HeaderFilterOffersSmallFiguresAsTheirCellsShowThem)
{
    make(4, u"n,n,f$,n"_s,
         {{u"a"_s, u"0.001"_s, u"A"_s},
          {u"b"_s, u"0"_s, u"B"_s},
          {u"c"_s, u"2.5"_s, u"C"_s},
          {u"d"_s, u"0.001"_s, u"D"_s}});
    // Collects each data row's shown text of column 2, so the expectations follow the display
    // format rather than a fixed string.
    QStringList shown;
    for (int r = 1; r <= grid.DataRowCount(); ++r)
        shown.append(grid.DisplayText(2, r));
    ASSERT_EQ(shown.at(0), shown.at(3));
    EXPECT_NE(shown.at(0), shown.at(1)) << "0.001 shows apart from 0";
    // Expected items come in value order, 0 then 0.001 then 2.5, with the repeated 0.001 offered
    // once.
    EXPECT_EQ(grid.FilterItems(2), (QStringList{shown.at(1), shown.at(0), shown.at(2)}));

    grid.SetColumnFilter(2, {shown.at(0)});
    ASSERT_EQ(grid.DataRowCount(), 2);
    EXPECT_EQ(grid.Cell(1, 1), u"a"_s);
    EXPECT_EQ(grid.Cell(1, 2), u"d"_s);
    grid.SetColumnFilter(2, {shown.at(1)});
    ASSERT_EQ(grid.DataRowCount(), 1);
    EXPECT_EQ(grid.Cell(1, 1), u"b"_s);
}

TEST_F(GrideModelTest, RowsAddedUnderAFilterShowUntilItIsApplied)
{
    make(3, u"n,n,$"_s, {{u"a"_s, u"1"_s}, {u"b"_s, u"2"_s}, {u"a"_s, u"3"_s}, {u"b"_s, u"4"_s}});
    // Rows 2 and 4 hold "b" and become shown rows 1 and 2.
    grid.SetColumnFilter(1, {u"b"_s});
    // Shown row 2 is data row 4, which takes the colour.
    grid.SetCellColor(2, 2, 0x00FF00);
    // The new blank row is data row 5; it fails the filter but stays shown until the filter is
    // applied again.
    grid.AddRow();
    EXPECT_EQ(grid.DataRowCount(), 3);
    EXPECT_EQ(grid.AllDataRowCount(), 5);
    EXPECT_TRUE(grid.RowShown(5));
    EXPECT_EQ(grid.FooterText(0), u"3"_s);
    // Inserted after the first shown row, that is after data row 2 of all.
    grid.InsertRow(1);
    // The blank row now sits at data row 3, pushing the second "a" down to row 4.
    EXPECT_EQ(grid.AllCell(1, 3), QString());
    EXPECT_EQ(grid.AllCell(1, 4), u"a"_s);
    // Shown row 3 is the old data row 4, now data row 5.
    EXPECT_EQ(grid.Cell(1, 3), u"b"_s);
    EXPECT_EQ(grid.CellColor(2, 3), 0x00FF00); // the colour stays with its row
    EXPECT_TRUE(grid.AddBuffer({QString(), u"c"_s, u"9"_s}, false, false, -1));
    EXPECT_EQ(grid.Cell(1, grid.DataRowCount()), u"c"_s);
    // Worked example: the shown rows are b 2, a blank, b 4, a blank and c 9, summing to 15.
    EXPECT_EQ(grid.FooterText(2), u"15"_s);
    EXPECT_EQ(grid.AllDataRowCount(), 7);

    // Applying it again hides what it does not accept.
    grid.SetColumnFilter(1, {u"b"_s});
    // Re-applying keeps only the two "b" rows and hides the blanks and "c".
    EXPECT_EQ(grid.DataRowCount(), 2);
    // A table that gets new contents shows them all.
    grid.setDataRowCount(3);
    // setDataRowCount drops the filter, and ClearDataRows below does the same.
    EXPECT_FALSE(grid.Filtered());
    EXPECT_EQ(grid.DataRowCount(), 3);
    grid.SetColumnFilter(1, {u"a"_s});
    grid.ClearDataRows();
    EXPECT_FALSE(grid.Filtered());
}

TEST_F(GrideModelTest, PastingFillsCellsAndSeries)
{
    // Five empty data rows; QRect is read as (column, row, width, height).
    make(4, u"n,f$,n,n"_s, {{}, {}, {}, {}, {}});
    // Two values one above the other over five rows of a number column.
    EXPECT_TRUE(grid.PasteText(u"1000.5\r\n2000.5\r\n"_s, QRect(1, 1, 1, 5)).isEmpty());
    // Worked example: 1000.5 and 2000.5 set a step of 1000 running to 5,000.5 in row 5, and the
    // five values sum to 15,002.5; an empty result means no cell was left out.
    EXPECT_EQ(grid.DataRows().at(4).at(0), u"5,000.5"_s);
    EXPECT_EQ(grid.Cell(1, 2), u"2,000.5"_s);
    EXPECT_EQ(grid.FooterText(1), u"15,002.5"_s);
    // Whole numbers side by side, across a wider selection of two rows.
    EXPECT_TRUE(grid.PasteText(u"1000\t2000"_s, QRect(1, 1, 3, 2)).isEmpty());
    // The pair sets a step of 1000 across, so column 3 gets 3000; these whole numbers are stored
    // without separators.
    EXPECT_EQ((QStringList{grid.Cell(1, 2), grid.Cell(2, 2), grid.Cell(3, 2)}),
              (QStringList{u"1000"_s, u"2000"_s, u"3000"_s}));
    // One value fills the selection; cells refused, column 0 and rows past the table keep theirs.
    // The number column takes no "x": its cells are named, row by row.
    const QList<Durvan::LeftOutCell> leftOut =
        grid.PasteText(u"x"_s, QRect(0, 3, 4, 5), [](int col, int row) { return !(col == 2 && row == 4); });
    // The three cells named are column 1's rows 3 to 5, which refuse "x"; the cell the callback
    // refuses, column 0 and rows past the data are skipped without being named.
    EXPECT_EQ(leftOut.size(), 3);
    EXPECT_EQ(grid.Cell(0, 3), u"3"_s);
    EXPECT_EQ(grid.Cell(3, 5), u"x"_s);
    EXPECT_EQ(grid.Cell(2, 4), QString());
    EXPECT_EQ(grid.DataRowCount(), 5);
    // A block lands at the top-left cell and is cut at the table's edge.
    EXPECT_TRUE(grid.PasteText(u"a\tb\tc\nd\te\tf"_s, QRect(2, 5, 1, 1)).isEmpty());
    // Only a and b fit before the last column and last data row; c and the second line are
    // dropped.
    EXPECT_EQ(grid.Cell(2, 5), u"a"_s);
    EXPECT_EQ(grid.Cell(3, 5), u"b"_s);
    // Copied rows are joined by newlines and cells by tabs; row 4's empty cell leaves a leading
    // tab.
    EXPECT_EQ(grid.CopyText(QRect(2, 4, 2, 2)), u"\tx\na\tb"_s);

    // Extending a selection: its first two cells across start the series, the source stays.
    grid.SetCell(1, 4, u"7"_s);
    // Worked example: 7 then 5 gives a step of -2, so the third cell becomes 3.
    grid.SetCell(2, 4, u"5"_s);
    EXPECT_TRUE(grid.FillSeries(QRect(1, 4, 2, 1), QRect(1, 4, 3, 1)).isEmpty());
    EXPECT_EQ(grid.CopyText(QRect(1, 4, 3, 1)), u"7\t5\t3"_s);
    // A target that does not start with the source changes nothing.
    EXPECT_TRUE(grid.FillSeries(QRect(1, 4, 2, 1), QRect(2, 4, 2, 2)).isEmpty());
    // Column 2 row 5 still holds the "a" pasted earlier.
    EXPECT_EQ(grid.Cell(2, 5), u"a"_s);
}

TEST_F(GrideModelTest, RowsWithLineBreaksAreFoundAmongTheShownRows)
{
    make(3, u"n,n,f"_s, {{u"a"_s, u"1"_s}, {u"b\nc"_s, u"2"_s}, {u"d"_s, u"3"_s}, {u"e"_s, u"4\r\n"_s}});
    // Data rows 2 and 4 hold a \n or \r\n and are reported as 1 and 3, counting shown rows from 0.
    EXPECT_EQ(grid.RowsWithLineBreaks(), (QList<int>{1, 3}));
    grid.SetColumnFilter(1, {u"a"_s, u"e"_s});
    // Under the filter, "e" is shown row 1.
    EXPECT_EQ(grid.RowsWithLineBreaks(), (QList<int>{1}));
    grid.ClearFilter();
    grid.SetCell(1, 2, u"b c"_s);
    // Once row 2's break is gone, only row 4 remains.
    EXPECT_EQ(grid.RowsWithLineBreaks(), (QList<int>{3}));
}

TEST_F(GrideModelTest, DateSeriesCountOnTheColumnsCalendar)
{
    make(3, u"n,t,n"_s, {{}, {}, {}});
    // The date column of a sheet in Gregorian dates counts on that calendar, other columns on
    // the solar one, whatever the sheet.
    grid.setMiladiDate(true);
    // Each of the two columns gets the pasted pair over rows 1 and 2, and row 3 continues the
    // series by one day.
    EXPECT_TRUE(grid.PasteText(u"2024/02/28\n2024/02/29"_s, QRect(1, 1, 2, 3)).isEmpty());
    // Worked example: the date column moves from 2024/02/29 to 2024/03/01, while plain column 2
    // counts on to 2024/02/30.
    EXPECT_EQ(grid.CopyText(QRect(1, 1, 2, 3)),
              u"2024/02/28\t2024/02/28\n2024/02/29\t2024/02/29\n2024/03/01\t2024/02/30"_s);
    grid.setMiladiDate(false);
    grid.SetCell(1, 1, u"1403/12/29"_s);
    grid.SetCell(1, 2, u"1403/12/30"_s);
    EXPECT_TRUE(grid.FillSeries(QRect(1, 1, 1, 2), QRect(1, 1, 1, 3)).isEmpty());
    // On the solar calendar the day after 1403/12/30 is 1404/01/01.
    EXPECT_EQ(grid.Cell(1, 3), u"1404/01/01"_s);
}

TEST(GrideAutoDistinct, GroupsRowsByTheDistinctColumns)
{
    TQVGrideModel src(0);
    TQVGrideModel dst(1);
    QAbstractItemModelTester tester(&dst, QAbstractItemModelTester::FailureReportingMode::Fatal);
    src.setColCount(4);
    dst.setColCount(4);
    // Only the destination has attributes; its $ on column 2 gives the footer sum.
    dst.SetAttribs(u"n,n,$,n"_s);
    src.SetDataRows({{u"Apple"_s, u"2"_s, u"first"_s},
                     {u"apple "_s, u"3"_s, u"second"_s},
                     {u"Pear"_s, u"1"_s, u"third"_s},
                     {u"APPLE"_s, u"0.5"_s, u"first"_s}});
    // The destination's old row is replaced by the result.
    dst.SetDataRows({{u"old"_s, u"9"_s}});
    TAutoDistinctData data;
    data.DistinctCols = {{1, 1}};
    data.MergeSumCols = {{2, 2}};
    data.MergeStrCols = {{3, 3}};

    EXPECT_TRUE(Durvan::CalculateAutoDistinct(src, dst, data));
    ASSERT_EQ(dst.DataRowCount(), 2);
    // Worked example: three Apple spellings merge into the first one's text with 2 + 3 + 0.5 =
    // 5.5, and "first" is collected once beside "second".
    EXPECT_EQ(dst.DataRows().at(0), (QStringList{u"Apple"_s, u"5.5"_s, u"first,second"_s}));
    EXPECT_EQ(dst.DataRows().at(1), (QStringList{u"Pear"_s, u"1"_s, u"third"_s}));
    EXPECT_EQ(dst.Cell(0, 2), u"2"_s);
    // The footer sums 5.5 + 1 = 6.5, and the second row is numbered 2.
    EXPECT_EQ(dst.FooterText(2), u"6.5"_s);
}

TEST_F(GrideModelTest, ColumnWidthsInPixelsAndPercent)
{
    make(4, u"n,n,n,n"_s);
    const QStringList widths = {u"27"_s, u"30%"_s, u"120"_s, u"10%"_s};
    for (int c = 0; c < 4; ++c)
        grid.ColsAttrib[c].Width = widths.at(c);
    // Plain numbers are pixels and percentages are of the width given: 30% of 1000 = 300.
    EXPECT_EQ(grid.ColumnWidths(1000), (QList<int>{27, 300, 120, 100}));
    grid.setExtraColsWidth(5);
    // Extra width adds 5 pixels to a pixel column and 5 points to a percentage, giving 35% = 350,
    // but column 0 keeps 27.
    EXPECT_EQ(grid.ColumnWidths(1000), (QList<int>{27, 350, 125, 150}));
    grid.setExtraColsWidth(0);

    grid.setAutoAddTaxability(true);
    // With taxability added automatically, the last column is given no width until the tax code is
    // shown.
    EXPECT_EQ(grid.ColumnWidths(1000), (QList<int>{27, 300, 120, 0}));
    // Shown, the tax-code column takes its share and the others share the rest.
    grid.setShowTaxCode(true);
    // Worked example: the tax-code column takes its 10% (100), and the 30% column is reckoned on
    // the remaining 900, giving 270.
    EXPECT_EQ(grid.ColumnWidths(1000), (QList<int>{27, 270, 120, 100}));
    grid.setShowTaxCode(false);
    EXPECT_EQ(grid.ColumnWidths(1000).last(), 0);
}

TEST_F(GrideModelTest, EditorsFollowTheColumnAttributes)
{
    // Column types: l list, t date, i picture path, f float and n normal.
    make(6, u"n,l,t,i,f,n"_s);
    grid.ColsAttrib[1].DefValue = u"Kg,Box"_s;
    grid.ColsAttrib[5].DefValue = u"^<Months>"_s;
    grid.ColsAttrib[5].IsConst = true;
    grid.ColsAttrib[4].DefValue = u"<Price>"_s;
    resolver.setValue(u"<Price>"_s, u"1250"_s);
    resolver.setValue(u"<Months>"_s, u"فروردین,اردیبهشت"_s);

    using Kind = TQVGrideModel::EditorKind;
    // A list column's items come from its DefValue split on commas.
    EXPECT_EQ(grid.ColumnEditor(1), Kind::List);
    EXPECT_EQ(grid.ColumnListItems(1), (QStringList{u"Kg"_s, u"Box"_s}));
    EXPECT_EQ(grid.ColumnEditor(2), Kind::SolarDate);
    grid.setMiladiDate(true);
    EXPECT_EQ(grid.ColumnEditor(2), Kind::GregorianDate);
    EXPECT_EQ(grid.ColumnEditor(3), Kind::PicturePath);
    EXPECT_EQ(grid.ColumnEditor(4), Kind::Plain);
    // A constant column whose default starts with ^ gets the fixed-list editor.
    EXPECT_EQ(grid.ColumnEditor(5), Kind::FixedList);
    EXPECT_EQ(grid.ColumnEditor(0), Kind::Plain);

    // List, date and picture columns open their editor on a click; the float column does not.
    EXPECT_TRUE(grid.EditsOnClick(1));
    EXPECT_TRUE(grid.EditsOnClick(2));
    EXPECT_TRUE(grid.EditsOnClick(3));
    EXPECT_FALSE(grid.EditsOnClick(4));
    grid.SetAttribs(u"n,l$"_s);
    // With the sum flag, the item no longer reads as a list alone.
    EXPECT_FALSE(grid.EditsOnClick(1)); // not exactly a list

    // The default edit text is the first list item.
    EXPECT_EQ(grid.DefaultEditText(1), u"Kg"_s);
    // A bracketed default is resolved, here to "1250", while the date column has none.
    EXPECT_EQ(grid.DefaultEditText(4), u"1250"_s);
    EXPECT_EQ(grid.DefaultEditText(2), QString());
    // A leading # is dropped: the first item is still "Kg" and the editor still a list.
    grid.ColsAttrib[1].DefValue = u"#Kg,Box"_s;
    EXPECT_EQ(grid.DefaultEditText(1), u"Kg"_s);
    EXPECT_EQ(grid.ColumnEditor(1), Kind::List);
}

TEST(GrideTableAccess, CursorsStepFromTheHeaderAndResetAfterAPause)
{
    qint64 now = 50000;
    const auto saved = TTableAccess::TickCount;
    // Replaces the shared clock so the test controls time; the old clock is restored at the end.
    TTableAccess::TickCount = [&now] { return now; };
    TQVGrideModel grid(0);
    TTableAccess &access = grid.TableAccess;
    // A false argument reads a key's cursor without moving it; a true one advances it, so key 3
    // goes 1 then 2.
    EXPECT_EQ(access.AccessIndex(3, false), 0);
    EXPECT_EQ(access.AccessIndex(3, true), 1);
    EXPECT_EQ(access.AccessIndex(3, true), 2);
    // Key 4 keeps a cursor apart from key 3's.
    EXPECT_EQ(access.AccessIndex(4, true), 1);
    // A key of 100 yields -1.
    EXPECT_EQ(access.AccessIndex(100, true), -1);
    now += 2000;
    // After 2000 ticks the cursors are kept; one tick later CheckTime sets them back to 0.
    access.CheckTime();
    EXPECT_EQ(access.AccessIndex(3, false), 2);
    now += 1;
    access.CheckTime();
    EXPECT_EQ(access.AccessIndex(3, false), 0);
    access.GetTime();
    // GetTime stores the current tick in LastTime.
    EXPECT_EQ(access.LastTime, now);
    access.Reset();
    // Reset moves LastTime 100000 ticks into the past.
    EXPECT_EQ(access.LastTime, now - 100000);
    TTableAccess::TickCount = saved;
}
} // namespace
