#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QRect>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "foundation/CurrencyFunctions.h"
#include "sheet/GroupFill.h"
#include "sheet/LeftOutCells.h"
#include "sheet/QVGrideModel.h"
#include "support/TypedNumbers.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::LeftOutCell;

namespace Durvan
{
void PrintTo(const LeftOutCell &cell, std::ostream *out)
{
    *out << "{" << cell.row << ", " << cell.column.toStdString() << ", " << cell.text.toStdString() << "}";
}
} // namespace Durvan

namespace
{
// A table of goods: its count is a number column, its description a text column.
constexpr int COUNT = 1;
constexpr int GOODS = 2;
const QString COUNT_CAPTION = u"تعداد"_s;

// Where a road wrote and what it left out.
struct Written
{
    int row = 0;
    QList<LeftOutCell> leftOut;
};

// A way the user puts a text into the count cell of a row.
struct Road
{
    const char *name;
    std::function<Written(TQVGrideModel &grid, const QString &typed)> write;
};

class GridUserWritesTest : public ::testing::Test
{
protected:
    // Three empty rows, their numbers shown; a row loaded from a file may hold anything.
    static void fill(TQVGrideModel &grid, const QList<QStringList> &rows = {{}, {}, {}})
    {
        grid.setColCount(3);
        grid.SetAttribs(u"n,f$,n"_s);
        grid.SetCell(COUNT, 0, COUNT_CAPTION);
        grid.SetCell(GOODS, 0, u"شرح کالا"_s);
        grid.SetDataRows(rows);
    }

    // Every road by which a user's text reaches a number cell in the grid itself; the invoice
    // import and the goods of the warehouse and the quick-goods buttons are tried where they live.
    QList<Road> roads()
    {
        return {
            {"paste into the cell",
             [](TQVGrideModel &grid, const QString &typed) {
                 return Written{2, grid.PasteText(typed, QRect(COUNT, 2, 1, 1))};
             }},
            {"paste of a copied cell with its line break",
             [](TQVGrideModel &grid, const QString &typed) {
                 return Written{2, grid.PasteText(typed + u"\r\n"_s, QRect(COUNT, 2, 1, 1))};
             }},
            {"paste of a row of cells",
             [](TQVGrideModel &grid, const QString &typed) {
                 return Written{2, grid.PasteText(typed + u"\tپیچ"_s, QRect(COUNT, 2, 1, 1))};
             }},
            {"the fill handle from a cell loaded so",
             [](TQVGrideModel &grid, const QString &typed) {
                 fill(grid, {{typed}, {}, {}});
                 return Written{2, grid.FillSeries(QRect(COUNT, 1, 1, 1), QRect(COUNT, 1, 1, 2))};
             }},
            {"group fill with a fixed text",
             [](TQVGrideModel &grid, const QString &typed) {
                 Durvan::GroupFillParams params;
                 params.text = typed;
                 QList<LeftOutCell> leftOut;
                 Durvan::GroupFillCells(grid, {{COUNT, 2}}, params, &leftOut);
                 return Written{2, leftOut};
             }},
            {"group fill with the lines of a file",
             [this](TQVGrideModel &grid, const QString &typed) {
                 Durvan::GroupFillParams params;
                 params.mode = Durvan::GroupFillMode::FileLines;
                 params.filePath = dir.filePath(u"lines.txt"_s);
                 QFile file(params.filePath);
                 EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                 file.write((u"1\n"_s + typed + u"\n"_s).toUtf8());
                 file.close();
                 QList<LeftOutCell> leftOut;
                 Durvan::GroupFillCells(grid, {{COUNT, 1}, {COUNT, 2}}, params, &leftOut);
                 return Written{2, leftOut};
             }},
            {"a row of goods added",
             [](TQVGrideModel &grid, const QString &typed) {
                 QList<LeftOutCell> leftOut;
                 EXPECT_TRUE(grid.AddBuffer({QString(), typed, u"پیچ"_s}, false, false, -1, &leftOut));
                 return Written{grid.DataRowCount(), leftOut};
             }},
        };
    }

    QTemporaryDir dir;
};

// A pasted "abc" went into the count as it was and the row's formulas joined it into the sums
// ("abc1,000", a payable of 1,000,100,011,200); group fill wrote "(1+2)*2", goods their own
// texts. Every road takes the one reading of a typed number: the same figure as the grid computes
// for the typing, or the same refusal, the cell left as it was and named to the road.
TEST_F(GridUserWritesTest, EveryRoadTakesTheOneReadingOrLeavesTheTextOutNamed)
{
    for (const Road &road : roads())
    {
        for (const auto &[typed, value] : TypedNumbers::Readings())
        {
            SCOPED_TRACE(road.name);
            SCOPED_TRACE(typed.toStdString());
            TQVGrideModel grid;
            fill(grid);
            const Written written = road.write(grid, typed);
            if (value)
            {
                EXPECT_TRUE(written.leftOut.isEmpty());
                EXPECT_DOUBLE_EQ(grid.CellValue(COUNT, written.row), *value);
                EXPECT_EQ(grid.ValueText(COUNT, written.row), Durvan::FloatCellText(*value, grid.MoneyDecimals()));
                EXPECT_FALSE(grid.Cell(COUNT, written.row).contains(u'e', Qt::CaseInsensitive))
                    << "the figure, not its exponent form: " << grid.Cell(COUNT, written.row).toStdString();
            }
            else
            {
                EXPECT_EQ(written.leftOut, (QList<LeftOutCell>{{written.row, COUNT_CAPTION, typed}}));
                EXPECT_EQ(grid.Cell(COUNT, written.row), QString()) << "nothing for the formulas to join";
            }
        }
    }
}

// Typing commits through the model's setData: it keeps the same rule, and names what it refused
// for the grid to tell.
TEST_F(GridUserWritesTest, TypingIntoANumberColumnKeepsTheSameRule)
{
    for (const auto &[typed, value] : TypedNumbers::Readings())
    {
        SCOPED_TRACE(typed.toStdString());
        TQVGrideModel grid;
        QAbstractItemModelTester tester(&grid);
        fill(grid);
        QSignalSpy leftOut(&grid, &TQVGrideModel::UserTextLeftOut);
        EXPECT_EQ(grid.setData(grid.index(0, COUNT), typed, Qt::EditRole), value.has_value());
        EXPECT_DOUBLE_EQ(grid.CellValue(COUNT, 1), value.value_or(0));
        ASSERT_EQ(leftOut.count(), value ? 0 : 1);
        if (!value)
        {
            EXPECT_EQ(leftOut.first().first().value<QList<LeftOutCell>>(),
                      (QList<LeftOutCell>{{1, COUNT_CAPTION, typed}}));
        }
        // A text column takes any text.
        EXPECT_TRUE(grid.setData(grid.index(0, GOODS), typed, Qt::EditRole));
        EXPECT_EQ(grid.Cell(GOODS, 1), typed);
    }
}

// A paste of many cells leaves out only what the number columns refuse, names each once row by
// row, and puts in the rest; a blank clears a count. Cells the edit hook refuses are not named.
TEST_F(GridUserWritesTest, APasteOfManyCellsNamesWhatItLeftOutRowByRow)
{
    TQVGrideModel grid;
    fill(grid, {{u"3"_s, u"مهره"_s}, {u"4"_s}, {u"5"_s}});
    const QList<LeftOutCell> leftOut = grid.PasteText(u"abc\tپیچ\n\tمیخ\n۱۲ عدد\tپیچ"_s, QRect(COUNT, 1, 2, 3),
                                                      [](int col, int row) { return !(col == COUNT && row == 3); });
    EXPECT_EQ(grid.DataRows(), (QList<QStringList>{{u"3"_s, u"پیچ"_s}, {QString(), u"میخ"_s}, {u"5"_s, u"پیچ"_s}}));
    EXPECT_EQ(leftOut, (QList<LeftOutCell>{{1, COUNT_CAPTION, u"abc"_s}}));
    EXPECT_EQ(grid.FooterText(COUNT), u"8"_s);
}

// A document opened from a file keeps every cell as the file holds it, and the formulas write
// what they compute: neither is a user's write.
TEST_F(GridUserWritesTest, ADocumentAndTheFormulasKeepTheirTexts)
{
    TQVGrideModel grid;
    fill(grid, {{u"abc"_s}, {u"1e400"_s}});
    EXPECT_EQ(grid.Cell(COUNT, 1), u"abc"_s);
    EXPECT_EQ(grid.Cell(COUNT, 2), u"1e400"_s);
    grid.SetCell(COUNT, 3, u"(1+2)*2"_s);
    EXPECT_EQ(grid.Cell(COUNT, 3), u"(1+2)*2"_s);
}

// The fill handle and a paste of two values went on from the cells' digits read loosely: "1.5x2"
// and "2.5x2" (3 and 5) gave 3.52 and 4.52, "0.5*4" and "1" gave 0.54, 1, 1.46. A series in a
// number column goes on from the numbers the grid reads in its two cells; dates keep their own
// series, and texts are repeated in turn.
TEST_F(GridUserWritesTest, ASeriesGoesOnFromTheNumbersTheGridReads)
{
    struct Case
    {
        QString attribs;
        QString first;
        QString second;
        QStringList next;
    };
    const QList<Case> cases = {
        {u"n,f$,n"_s, u"1.5x2"_s, u"2.5x2"_s, {u"7"_s, u"9"_s}},
        {u"n,f$,n"_s, u"0.5*4"_s, u"1"_s, {u"0"_s, u"-1"_s}},
        {u"n,f$,n"_s, u"3"_s, u"5"_s, {u"7"_s, u"9"_s}},
        {u"n,f$,n"_s, u"2e3"_s, u"3e3"_s, {u"4000"_s, u"5000"_s}},
        {u"n,f$,n"_s, u"1,000"_s, u"1,500"_s, {u"2000"_s, u"2500"_s}},
        {u"n,f$,n"_s, u"1000.5"_s, u"2000.5"_s, {u"3,000.5"_s, u"4,000.5"_s}},
        {u"n,f$,n"_s, u"10/3"_s, u"2x3"_s, {u"8.67"_s, u"11.33"_s}},
        {u"n,f$,n"_s, u"1403/01/30"_s, u"1403/01/31"_s, {u"1403/02/01"_s, u"1403/02/02"_s}},
        {u"n,n,n"_s, u"A"_s, u"B"_s, {u"A"_s, u"B"_s}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(QString(c.first + u" " + c.second + u" in " + c.attribs).toStdString());
        TQVGrideModel filled;
        filled.setColCount(3);
        filled.SetAttribs(c.attribs);
        filled.SetDataRows({{c.first}, {c.second}, {}, {}});
        EXPECT_TRUE(filled.FillSeries(QRect(COUNT, 1, 1, 2), QRect(COUNT, 1, 1, 4)).isEmpty());
        EXPECT_EQ((QStringList{filled.Cell(COUNT, 3), filled.Cell(COUNT, 4)}), c.next) << "the fill handle";

        TQVGrideModel pasted;
        pasted.setColCount(3);
        pasted.SetAttribs(c.attribs);
        pasted.SetDataRows({{}, {}, {}, {}});
        EXPECT_TRUE(pasted.PasteText(c.first + u"\n"_s + c.second, QRect(COUNT, 1, 1, 4)).isEmpty());
        EXPECT_EQ((QStringList{pasted.Cell(COUNT, 3), pasted.Cell(COUNT, 4)}), c.next) << "two values pasted";
    }
}
} // namespace
