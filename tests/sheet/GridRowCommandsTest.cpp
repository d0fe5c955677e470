/*
 * Tests the grid's row commands on a four-column table. Inserting, deleting and moving rows keep
 * column 0 numbered 1 to n. A column sort steps through ascending, descending and back to the
 * order from before the sort. Search finds case-insensitive parts of cell text in the columns it
 * is allowed to see. Lookup completes a typed start from another row of the same column. The
 * fixture fills the grid through make and reads it back through column, while a
 * QAbstractItemModelTester checks every model signal the grid sends and stops the test at the
 * first one that breaks Qt's rules.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "sheet/GridRowCommands.h"
#include "sheet/QVGrideModel.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::RowMove;

namespace
{
class GridRowCommandsTest : public ::testing::Test
{
protected:
    // Each given row fills columns from 1 on; column 0 holds the row numbers the tests check.
    void make(const QList<QStringList> &rows)
    {
        grid.setColCount(4);
        grid.SetAttribs(u"n,n,f$,n"_s);
        grid.SetDataRows(rows);
    }
    QStringList column(int col) const
    {
        QStringList texts;
        for (int r = 1; r <= grid.DataRowCount(); ++r)
            texts.append(grid.Cell(col, r));
        return texts;
    }

    TQVGrideModel grid{0};
    // Declared after grid, so it is built on a constructed grid and watches it from before make.
    QAbstractItemModelTester tester{&grid, QAbstractItemModelTester::FailureReportingMode::Fatal};
};
} // namespace

TEST_F(GridRowCommandsTest, RowsAreInsertedDeletedAndMovedWithTheirNumbers)
{
    make({{u"a"_s}, {u"b"_s}, {u"c"_s}});
    // With false the empty row goes in at the given row; with true it goes after it, so 4 gives
    // row 5.
    EXPECT_EQ(Durvan::InsertGridRow(grid, 2, false), 2);
    EXPECT_EQ(column(1), (QStringList{u"a"_s, QString(), u"b"_s, u"c"_s}));
    EXPECT_EQ(Durvan::InsertGridRow(grid, 4, true), 5);
    EXPECT_EQ(column(0), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    // The duplicate 2 deletes once: the two empty rows, 2 and 5, go, leaving a, b and c.
    EXPECT_TRUE(Durvan::DeleteGridRows(grid, {2, 5, 2}));
    EXPECT_EQ(column(1), (QStringList{u"a"_s, u"b"_s, u"c"_s}));

    // A move that cannot happen (row 1 up, the last row down, row 0, or row 4 past three data
    // rows) returns -1 and leaves the order as it was.
    const QList<std::tuple<int, RowMove, int, QStringList>> moves{
        {3, RowMove::First, 1, {u"c"_s, u"a"_s, u"b"_s}}, {1, RowMove::Up, -1, {u"c"_s, u"a"_s, u"b"_s}},
        {1, RowMove::Down, 2, {u"a"_s, u"c"_s, u"b"_s}},  {2, RowMove::Last, 3, {u"a"_s, u"b"_s, u"c"_s}},
        {3, RowMove::Down, -1, {u"a"_s, u"b"_s, u"c"_s}}, {3, RowMove::Up, 2, {u"a"_s, u"c"_s, u"b"_s}},
        {0, RowMove::Down, -1, {u"a"_s, u"c"_s, u"b"_s}}, {4, RowMove::Up, -1, {u"a"_s, u"c"_s, u"b"_s}},
    };
    for (const auto &[row, move, target, after] : moves)
    {
        EXPECT_EQ(Durvan::MoveGridRow(grid, row, move), target) << row << ' ' << static_cast<int>(move);
        EXPECT_EQ(column(1), after);
    }
    EXPECT_EQ(column(0), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_FALSE(Durvan::DeleteGridRow(grid, 4)) << "the footer is no data row";
}

TEST_F(GridRowCommandsTest, DeletingTheSelectionNeedsTwoDataRowsOneRowDeletesAlone)
{
    make({{u"only"_s}});
    // With a single data row the selection delete refuses, while the single-row delete removes it.
    EXPECT_FALSE(Durvan::DeleteGridRows(grid, {1}));
    EXPECT_EQ(grid.DataRowCount(), 1);
    EXPECT_TRUE(Durvan::DeleteGridRow(grid, 1));
    EXPECT_EQ(grid.DataRowCount(), 0);
}

TEST_F(GridRowCommandsTest, SortingTwiceRestoresTheOrderBeforeTheSortEditsIncluded)
{
    make({{u"pear"_s, u"10"_s}, {u"apple"_s, u"9"_s}, {QString(), QString()}, {u"fig"_s, u"100"_s}});
    GridSort sort;
    sort.ColumnPressed(2);
    sort.Toggle(grid, 2, true);
    // 100 sorts after 10, and the empty row stays last.
    EXPECT_EQ(column(1), (QStringList{u"apple"_s, u"pear"_s, u"fig"_s, QString()})) << "numbers as numbers";
    EXPECT_EQ(sort.state(), GridSort::State::Ascending);
    sort.Toggle(grid, 2, false);
    EXPECT_EQ(column(1), (QStringList{u"fig"_s, u"pear"_s, u"apple"_s, QString()}));
    grid.SetCell(1, 1, u"figs"_s);
    // The third toggle sets None and puts back the rows' order from before the sort, keeping the
    // edit to figs.
    sort.Toggle(grid, 2, false);
    EXPECT_EQ(sort.state(), GridSort::State::None);
    EXPECT_EQ(column(1), (QStringList{u"pear"_s, u"apple"_s, QString(), u"figs"_s}));
    EXPECT_EQ(column(0), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));

    // Another column's header pressed: its sort sorts by it.
    sort.Toggle(grid, 2, true);
    // Pressing another header resets the state, so the next toggle on column 1 starts a new sort.
    sort.ColumnPressed(1);
    EXPECT_EQ(sort.state(), GridSort::State::None);
    sort.Toggle(grid, 1, true);
    EXPECT_EQ(column(1), (QStringList{u"apple"_s, u"figs"_s, u"pear"_s, QString()}));
    sort.Toggle(grid, 1, true);
    // The order restored is the one this sort began from, not the table's first order.
    EXPECT_EQ(column(1), (QStringList{u"apple"_s, u"pear"_s, u"figs"_s, QString()})) << "back to before this sort";
}

TEST_F(GridRowCommandsTest, SearchFindsPartsOfShownTextAndSkipsHiddenColumns)
{
    make({{u"Blue pen"_s, u"5"_s, u"blue"_s}, {u"red pen"_s, u"6"_s, u"x"_s}, {u"BLUE ink"_s, u"7"_s, u""_s}});
    GridSearch search;
    // The predicate says which columns are shown; an empty one shows them all.
    const auto hiddenThird = [](int col) { return col != 3; };
    search.Start(u"blue"_s, -1);
    // Each FindNext goes on after the last match, across a row's columns before the next row.
    EXPECT_EQ(search.FindNext(grid, hiddenThird), QPoint(1, 1));
    EXPECT_EQ(search.FindNext(grid, hiddenThird), QPoint(1, 3));
    EXPECT_EQ(search.FindNext(grid, hiddenThird), std::nullopt);
    search.Start(u"blue"_s, -1);
    EXPECT_EQ(search.FindNext(grid, {}), QPoint(1, 1));
    EXPECT_EQ(search.FindNext(grid, {}), QPoint(3, 1));

    search.Start(u"x"_s, -1);
    EXPECT_EQ(search.FindNext(grid, hiddenThird), std::nullopt) << "its only match is hidden";
    // A column given to Start limits the search to that column; -1 searches all.
    search.Start(u"6"_s, 2);
    EXPECT_EQ(search.FindNext(grid, hiddenThird), QPoint(2, 2));
    search.Start(u"pen"_s, 2);
    EXPECT_EQ(search.FindNext(grid, hiddenThird), std::nullopt) << "one column only";
}

TEST_F(GridRowCommandsTest, LookUpTakesTheFirstLongerTextOfTheColumnFromAnotherRow)
{
    make({{u"Blue Pen"_s}, {u"blue"_s}, {u"Black Ink"_s}, {u"بسته کاغذ"_s}});
    // Row 5 lies past the data rows, so every row may complete; a trailing space still matches,
    // and an empty or unmatched text gives nothing.
    const QList<std::tuple<int, QString, QString>> cases{
        {5, u"bl"_s, u"Blue Pen"_s},                               // any case, the first row that goes on
        {5, u"BLA"_s, u"Black Ink"_s},  {1, u"blue"_s, QString()}, // row 2 is no longer; row 1 is the row typed in
        {5, u"blue "_s, u"Blue Pen"_s}, {5, u"بس"_s, u"بسته کاغذ"_s}, {5, u"x"_s, QString()}, {5, QString(), QString()},
    };
    for (const auto &[row, typed, completion] : cases)
        EXPECT_EQ(Durvan::LookUpCompletion(grid, 1, row, typed), completion) << typed.toStdString();
}
