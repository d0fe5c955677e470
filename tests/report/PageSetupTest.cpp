#include <gtest/gtest.h>

#include "report/PageSetup.h"

using namespace Durvan::Report;

namespace
{
PaperRecord paper(double width, double height, bool landscape)
{
    PaperRecord record;
    record.width = width;
    record.height = height;
    record.landscape = landscape;
    record.paperSize = 0;
    return record;
}

PaperRecord expected(double width, double height, bool landscape, int paperSize, double left, double right,
                     double top, double bottom)
{
    return PaperRecord{width, height, landscape, paperSize, left, right, top, bottom};
}
} // namespace

TEST(PageSetup, MarginsWideningTurnAndShiftOntoA4)
{
    struct Case
    {
        const char *what;
        PaperRecord page;
        PageSetup setup;
        PaperRecord result;
    };
    const Case cases[] = {
        {"plain margins", paper(210, 297, false), {12, 8, 6, 4}, expected(210, 297, false, 0, 12, 8, 6, 4)},
        {"a negative box widens the paper by twice the lower box", paper(210, 297, false), {-5, 3, 10, 10},
         expected(220, 297, false, 0, 0, 3, 10, 10)},
        {"both sides negative", paper(210, 297, false), {-2, -6, -1, 4}, expected(222, 299, false, 0, 0, 0, 0, 4)},
        {"A5 shifted right moves onto A4", paper(148, 210, false), {10, 10, 10, 10, 5, 0},
         expected(210, 297, false, 9, 46, 36, 10, 97)},
        {"A5 shifted down", paper(148, 210, false), {10, 10, 10, 10, 0, 4},
         expected(210, 297, false, 9, 41, 41, 14, 93)},
        {"portrait turned exchanges opposite margins", paper(210, 297, false), {1, 2, 3, 4, 0, 0, true},
         expected(210, 297, true, 0, 2, 1, 4, 3)},
        {"landscape turned back keeps them", paper(297, 210, true), {1, 2, 3, 4, 0, 0, true},
         expected(297, 210, false, 0, 1, 2, 3, 4)},
        {"turned and shifted: across the paper is the layout's down", paper(148, 210, false),
         {10, 10, 10, 10, 5, 2, true}, expected(297, 210, true, 9, 12, 157, 5, 15)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(setUpPaper(c.page, c.setup), c.result) << c.what;
}
