/*
 * Saves an invoice through a document whose screen tables are real grid models, opens the saved
 * file into a second screen, and compares the grids. GrideScreen builds one grid per sheet table
 * and keeps it alive in `owned`. It registers the same grid in `tables`, and every FakeScreen
 * override forwards there, so the document and the test see one set of grids. Each test fills the
 * first screen, saves with `ui.saveAs` naming the file, then opens `doc.FileName()` with a fresh
 * screen and FakeUi. The checks cover stored texts, footers, display text, line breaks inside
 * cells, and saving either all rows or only the rows a filter shows.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QTemporaryDir>

#include "DocumentTestSupport.h"
#include "sheet/QVGrideModel.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A screen whose tables are real grids.
class GrideScreen : public FakeScreen
{
public:
    // Builds one grid per sheet table with that table's column count and a single data row; only
    // table 0 gets the float-money column "f$" as its third column.
    GrideScreen()
    {
        for (int t = 0; t < sheet.TableCount(); ++t)
        {
            auto grid = std::make_unique<TQVGrideModel>(t);
            grid->setColCount(sheet.ConfigDataTable.at(t).Cols);
            grid->SetAttribs(t == 0 ? u"n,n,f$"_s : u"n,n"_s);
            grid->setDataRowCount(1);
            // `tables` keeps raw pointers while `owned` keeps the grids; moving the unique_ptr
            // does not move the grid, so the pointer stays valid as long as the screen lives.
            tables.Tables.append(grid.get());
            owned.push_back(std::move(grid));
        }
    }

    int RowCount(int table) override { return tables.RowCount(table); }
    QString Cell(int table, int col, int row) override { return tables.Cell(table, col, row); }
    void SetRowCount(int table, int rows) override { tables.SetRowCount(table, rows); }
    void SetCell(int table, int col, int row, const QString &text) override { tables.SetCell(table, col, row, text); }
    bool RowVisible(int table, int row) override { return tables.RowVisible(table, row); }

    // `at()` throws std::out_of_range for an index past the sheet's tables instead of reading
    // beyond the vector.
    TQVGrideModel &grid(int t) { return *owned.at(static_cast<std::size_t>(t)); }

    TGrideScreenTables tables;
    std::vector<std::unique_ptr<TQVGrideModel>> owned;
};

TEST(GrideDocument, AnInvoiceRoundTripsThroughTheGrids)
{
    QTemporaryDir dir;
    GrideScreen screen;
    FakeUi ui;
    TDurvanDocument doc(&screen, &ui);
    // Column 2 is the float column: its footer sums 1250000.5 + 3 + 8, reading "2*4" as 8, which
    // gives 1,250,011.5.
    screen.grid(0).SetDataRows({{u"خودکار آبی"_s, u"1250000.5"_s}, {u"دفتر"_s, u"3"_s}, {u"مداد"_s, u"2*4"_s}});
    screen.grid(1).SetDataRows({{u"X-1"_s}});
    EXPECT_EQ(screen.grid(0).FooterText(2), u"1,250,011.5"_s);
    ui.saveAs = dir.filePath(u"invoice"_s);
    ASSERT_TRUE(doc.Save(true, Durvan::TDurvanSaveMode::smNormal, u".qkf"_s, false, false));

    GrideScreen other;
    FakeUi otherUi;
    TDurvanDocument opened(&other, &otherUi);
    ASSERT_TRUE(opened.Open(true, doc.FileName(), false, false));
    for (int t = 0; t < 2; ++t)
        EXPECT_EQ(other.grid(t).DataRows(), screen.grid(t).DataRows()) << t;
    // Column 0 is not part of the data rows the test wrote, yet the third row reads "3" and the
    // footer reads "3" for three rows.
    EXPECT_EQ(other.grid(0).Cell(0, 3), u"3"_s);
    EXPECT_EQ(other.grid(0).FooterText(0), u"3"_s);
    EXPECT_EQ(other.grid(0).FooterText(2), u"1,250,011.5"_s);
    // The stored text stays "1250000.5"; only the displayed text gains separators.
    EXPECT_EQ(other.grid(0).index(0, 2).data().toString(), u"1,250,000.5"_s);
}

TEST(GrideDocument, CellsWithLineBreaksKeepTheirLines)
{
    QTemporaryDir dir;
    GrideScreen screen;
    FakeUi ui;
    TDurvanDocument doc(&screen, &ui);
    // The second value mixes "\r\n", a blank line and a trailing "\n", so the check at 326 sees
    // how each one survives the file.
    const QList<QStringList> rows = {{u"خودکار\nآبی"_s, u"12"_s}, {u"first\r\nsecond\n\nfourth\n"_s, u"3"_s}};
    screen.grid(0).SetDataRows(rows);
    ui.saveAs = dir.filePath(u"lines"_s);
    ASSERT_TRUE(doc.Save(true, Durvan::TDurvanSaveMode::smNormal, u".qkf"_s, false, false));

    GrideScreen other;
    FakeUi otherUi;
    TDurvanDocument opened(&other, &otherUi);
    ASSERT_TRUE(opened.Open(true, doc.FileName(), false, false));
    EXPECT_EQ(other.grid(0).Cell(1, 1), u"خودکار\nآبی"_s);
    // The lines inside a value stay as they were; the file keeps no value's trailing blanks.
    EXPECT_EQ(other.grid(0).Cell(1, 2), u"first\r\nsecond\n\nfourth"_s);
    // Model rows are counted from 0 here, and both data rows hold a line break.
    EXPECT_EQ(other.grid(0).RowsWithLineBreaks(), (QList<int>{0, 1}));
}

TEST(GrideDocument, AFilteredGridSavesAllRowsOrOnlyTheShownOnes)
{
    QTemporaryDir dir;
    GrideScreen screen;
    FakeUi ui;
    TDurvanDocument doc(&screen, &ui);
    // Row 2 ("b") fails the first filter. Row 1 ("1") fails the second filter, which matches the
    // separated text "4,000". That leaves 300 + 4000 = 4,300.
    screen.grid(0).SetDataRows({{u"a"_s, u"1"_s}, {u"b"_s, u"20"_s}, {u"a"_s, u"300"_s}, {u"c"_s, u"4000"_s}});
    screen.grid(0).SetColumnFilter(1, {u"a"_s, u"c"_s});
    screen.grid(0).SetColumnFilter(2, {u"300"_s, u"4,000"_s});
    ASSERT_EQ(screen.grid(0).DataRowCount(), 2);
    EXPECT_EQ(screen.grid(0).FooterText(2), u"4,300"_s);

    // Returns the new screen because it owns the grids; the opened document and its FakeUi are
    // discarded once loading is done.
    auto reopened = [&dir](TDurvanDocument &saved) {
        auto other = std::make_unique<GrideScreen>();
        FakeUi otherUi;
        TDurvanDocument opened(other.get(), &otherUi);
        EXPECT_TRUE(opened.Open(true, saved.FileName(), false, false));
        return other;
    };
    ui.saveAs = dir.filePath(u"all"_s);
    ASSERT_TRUE(doc.Save(true, Durvan::TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
    const auto all = reopened(doc);
    EXPECT_EQ(all->grid(0).DataRows(), screen.grid(0).DataRows());
    // A normal save ignores the filter: all four rows give 1 + 20 + 300 + 4000 = 4,321.
    EXPECT_EQ(all->grid(0).FooterText(2), u"4,321"_s);

    ui.saveAs = dir.filePath(u"shown"_s);
    // With the fourth flag set, only the two shown rows reach the file, so the reopened footer
    // counts 2 rows.
    ASSERT_TRUE(doc.Save(true, Durvan::TDurvanSaveMode::smNormal, u".qkf"_s, true, false));
    const auto shown = reopened(doc);
    EXPECT_EQ(shown->grid(0).DataRows(), (QList<QStringList>{{u"a"_s, u"300"_s}, {u"c"_s, u"4000"_s}}));
    EXPECT_EQ(shown->grid(0).FooterText(0), u"2"_s);
    // Saving leaves the filter as it was.
    EXPECT_EQ(screen.grid(0).DataRowCount(), 2);
}
} // namespace
