// Negative numbers in the shipped sheet's grid as the X screen shows them: typed or worked out,
// left or still in edit, the sign stands left of the digits ("-7"), as in the footer and on paper.
// In a right-to-left grid a number left to the paragraph's direction reads "7-"; the strings the
// grid hands to its painter do not show what reached the screen, so this reads the pixels.

#include <climits>
#include <cstdlib>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include "../JourneyHarness.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/widgets/UnitDurvanMain.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;
using enum Journey::ShippedGoodsColumn;

// Whether the leftmost mark of a cell's text is a minus: a run of ink columns only a few pixels
// tall, with taller marks (the digits) right of it.
bool minusOnTheLeft(const QImage &cell)
{
    const QRgb ground = cell.pixel(1, 1);
    const auto ink = [&](int x, int y) { return std::abs(qGray(cell.pixel(x, y)) - qGray(ground)) > 90; };
    struct Run
    {
        int top = INT_MAX;
        int bottom = -1;
    };
    QList<Run> runs;
    bool inRun = false;
    for (int x = 2; x < cell.width() - 2; ++x)
    {
        Run column;
        for (int y = 2; y < cell.height() - 2; ++y)
            if (ink(x, y))
            {
                column.top = std::min(column.top, y);
                column.bottom = std::max(column.bottom, y);
            }
        if (column.bottom < 0)
        {
            inRun = false;
            continue;
        }
        if (!inRun)
            runs.append(column);
        else
        {
            runs.last().top = std::min(runs.last().top, column.top);
            runs.last().bottom = std::max(runs.last().bottom, column.bottom);
        }
        inRun = true;
    }
    const auto height = [](const Run &run) { return run.bottom - run.top + 1; };
    return runs.size() >= 2 && height(runs.first()) <= 3 && height(runs.last()) >= 6;
}

class NegativeCellsOnScreenJourney : public JourneyTest
{
protected:
    TQVGride *grid() const { return window().gridTabs()->ActiveGride(); }
    QTableView *view() const { return grid()->View(); }
    QRect cellOnScreen(int col, int row) const
    {
        const QRect cell = view()->visualRect(view()->model()->index(row - 1, col));
        return QRect(view()->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
    void clickCell(int col, int row) const
    {
        const QRect cell = view()->visualRect(view()->model()->index(row - 1, col));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void typeInto(int col, int row, const QString &text) const
    {
        clickCell(col, row);
        type(text);
        press(Qt::Key_Return);
    }
};

TEST_F(NegativeCellsOnScreenJourney, NegativesShowTheirSignOnTheLeft)
{
    ASSERT_FALSE(startProgram());
    typeInto(SHARH, 1, u"return"_s);
    typeInto(COUNT, 1, u"-1"_s);
    typeInto(FEE, 1, u"1000"_s);
    typeInto(TAKHFIF, 1, u"-7"_s);
    // Still in edit: the cell's editor is what shows there.
    clickCell(TAKHFIF, 2);
    type(u"-5"_s);
    settle(500);
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const struct
    {
        int col;
        int row;
        const char *what;
    } cells[] = {{COUNT, 1, "typed count -1"},
                 {TAKHFIF, 1, "typed discount -7"},
                 {PRICE, 1, "worked amount -1,000"},
                 {TAKHFIF, 2, "discount -5 still in edit"}};
    for (const auto &cell : cells)
        EXPECT_TRUE(minusOnTheLeft(screen.copy(cellOnScreen(cell.col, cell.row)))) << cell.what;
}
} // namespace
