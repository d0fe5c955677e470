/*
 * Exercises GroupFillCells on an empty grid of four columns and five data rows, in fixed-text,
 * number and file-line modes. It also checks ReadTextFileLines across encodings and a missing
 * file. The fixture writes files into a temporary directory and passes their paths through
 * GroupFillParams. Cells are listed as (column, row) points, sometimes out of order, and the
 * results show that filling follows row order, then column order.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "sheet/GroupFill.h"
#include "sheet/QVGrideModel.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::GroupFillMode;
using Durvan::GroupFillOutcome;
using Durvan::GroupFillParams;

namespace
{
class GroupFillTest : public ::testing::Test
{
protected:
    // The QFile closes when it goes out of scope on return, so the bytes are on disk before the
    // caller reads the path.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Cells (column, row) given out of order, as a selection may list them.
    static QList<QPoint> twoByTwo() { return {{2, 2}, {1, 2}, {2, 1}, {1, 1}}; }

    void SetUp() override
    {
        grid.setColCount(4);
        grid.setDataRowCount(5);
    }

    QTemporaryDir dir;
    TQVGrideModel grid;
};

TEST_F(GroupFillTest, FixedTextIsTrimmed)
{
    GroupFillParams params;
    params.text = u"  Kg  "_s;
    // Only the three listed cells receive the trimmed text; the unlisted (2,1) stays empty.
    EXPECT_EQ(Durvan::GroupFillCells(grid, {{1, 1}, {1, 2}, {3, 4}}, params), GroupFillOutcome::Filled);
    EXPECT_EQ(grid.Cell(1, 1), u"Kg"_s);
    EXPECT_EQ(grid.Cell(1, 2), u"Kg"_s);
    EXPECT_EQ(grid.Cell(3, 4), u"Kg"_s);
    EXPECT_EQ(grid.Cell(2, 1), QString());
}

TEST_F(GroupFillTest, IncreasingNumbersRowByRow)
{
    GroupFillParams params;
    params.mode = GroupFillMode::Number;
    params.firstNumber = 10;
    params.step = 5;
    // Although the cells are listed in reverse, the numbers run row by row: (1,1)=10, (2,1)=15,
    // (1,2)=20, (2,2)=25. The second run gives 1, -1, -3, -5.
    Durvan::GroupFillCells(grid, twoByTwo(), params);
    EXPECT_EQ(grid.Cell(1, 1), u"10"_s);
    EXPECT_EQ(grid.Cell(2, 1), u"15"_s);
    EXPECT_EQ(grid.Cell(1, 2), u"20"_s);
    EXPECT_EQ(grid.Cell(2, 2), u"25"_s);

    params.firstNumber = 1;
    params.step = -2;
    Durvan::GroupFillCells(grid, twoByTwo(), params);
    EXPECT_EQ(grid.Cell(2, 2), u"-5"_s);
}

TEST_F(GroupFillTest, FileLinesFillUntilTheFileEnds)
{
    GroupFillParams params;
    params.mode = GroupFillMode::FileLines;
    params.filePath = writeFile(u"three.txt"_s, "one\r\ntwo\nthree\n");
    const QList<QPoint> five = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}};
    // The three lines fill rows 1 to 3, with "\r\n" and "\n" ending lines alike. Rows 4 and 5 are
    // left as they were.
    grid.SetCell(1, 4, u"kept"_s);
    EXPECT_EQ(Durvan::GroupFillCells(grid, five, params), GroupFillOutcome::Filled);
    EXPECT_EQ(grid.Cell(1, 1), u"one"_s);
    EXPECT_EQ(grid.Cell(1, 3), u"three"_s);
    EXPECT_EQ(grid.Cell(1, 4), u"kept"_s);
    EXPECT_EQ(grid.Cell(1, 5), QString());

    // The number step also steps through the lines.
    params.filePath = writeFile(u"six.txt"_s, "1\n2\n3\n4\n5\n6");
    params.step = 2;
    Durvan::GroupFillCells(grid, five, params);
    EXPECT_EQ(grid.Cell(1, 1), u"1"_s);
    EXPECT_EQ(grid.Cell(1, 2), u"3"_s);
    EXPECT_EQ(grid.Cell(1, 3), u"5"_s);
    EXPECT_EQ(grid.Cell(1, 4), u"kept"_s);
}

TEST_F(GroupFillTest, MissingFileChangesNothing)
{
    GroupFillParams params;
    params.mode = GroupFillMode::FileLines;
    params.filePath = dir.filePath(u"none.txt"_s);
    // Both a path that does not exist and a directory give MissingFile, and the cell stays empty.
    EXPECT_EQ(Durvan::GroupFillCells(grid, {{1, 1}}, params), GroupFillOutcome::MissingFile);
    params.filePath = dir.path();
    EXPECT_EQ(Durvan::GroupFillCells(grid, {{1, 1}}, params), GroupFillOutcome::MissingFile);
    EXPECT_EQ(grid.Cell(1, 1), QString());
}

TEST_F(GroupFillTest, FileEncodings)
{
    const QString persian = u"کالای یک\nقیمت"_s;
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    };
    const QStringList persianLines = {u"کالای یک"_s, u"قیمت"_s};
    // Code page 1256 has only the Arabic yeh.
    const QList<Case> cases = {
        {"utf8-bom", "\xEF\xBB\xBF" + persian.toUtf8(), persianLines},
        {"utf8", persian.toUtf8(), persianLines},
        {"cp1256", QByteArray("\x98\xc7\xe1\xc7\xed \xed\x98\n\xde\xed\xe3\xca"), {u"کالاي يک"_s, u"قيمت"_s}}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        QStringList lines;
        // A byte-order mark does not become part of the first line: the files with and without one
        // give the same lines.
        EXPECT_TRUE(Durvan::ReadTextFileLines(writeFile(QString::fromLatin1(c.name), c.bytes), lines).ok());
        EXPECT_EQ(lines, c.lines);
    }
    QStringList lines{u"stale"_s};
    // A failed read clears the list instead of leaving its earlier contents.
    EXPECT_FALSE(Durvan::ReadTextFileLines(dir.filePath(u"none"_s), lines).ok());
    EXPECT_TRUE(lines.isEmpty());
}
} // namespace
