/*
 * Checks two page calculations against tables of worked cases. setUpPaper turns a paper record and
 * a PageSetup of margins, shifts and a turn flag into the paper and margins that are printed.
 * placeOnCanvas decides which part of a rendered picture is drawn, and where, on a printer page at
 * given horizontal and vertical resolutions. Each case's label is carried into its failure
 * message.
 */
#include <gtest/gtest.h>

#include "report/CanvasPlacement.h"
#include "report/PageSetup.h"

using namespace Durvan::Report;

namespace
{
// Builds the input record with paper-size code 0, leaving the margins as PaperRecord itself
// declares them.
PaperRecord paper(double width, double height, bool landscape)
{
    PaperRecord record;
    record.width = width;
    record.height = height;
    record.landscape = landscape;
    record.paperSize = 0;
    return record;
}

PaperRecord expected(double width, double height, bool landscape, int paperSize, double left, double right, double top,
                     double bottom)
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
    // In the A5 cases the 62 mm of extra width is split evenly: 10+31+5=46 on the left and
    // 10+31−5=36 on the right. All 87 mm of extra height goes to the bottom (10+87=97), so the
    // small page sits at the top. Negative margins become 0 and widen the paper by twice the more
    // negative margin of each pair: 210+2·6=222 and 297+2·1=299.
    const Case cases[] = {
        {"plain margins", paper(210, 297, false), {12, 8, 6, 4}, expected(210, 297, false, 0, 12, 8, 6, 4)},
        {"a negative box widens the paper by twice the lower box",
         paper(210, 297, false),
         {-5, 3, 10, 10},
         expected(220, 297, false, 0, 0, 3, 10, 10)},
        {"both sides negative", paper(210, 297, false), {-2, -6, -1, 4}, expected(222, 299, false, 0, 0, 0, 0, 4)},
        {"A5 shifted right moves onto A4",
         paper(148, 210, false),
         {10, 10, 10, 10, 5, 0},
         expected(210, 297, false, 9, 46, 36, 10, 97)},
        {"A5 shifted down",
         paper(148, 210, false),
         {10, 10, 10, 10, 0, 4},
         expected(210, 297, false, 9, 41, 41, 14, 93)},
        {"portrait turned exchanges opposite margins",
         paper(210, 297, false),
         {1, 2, 3, 4, 0, 0, true},
         expected(210, 297, true, 0, 2, 1, 4, 3)},
        {"landscape turned back keeps them",
         paper(297, 210, true),
         {1, 2, 3, 4, 0, 0, true},
         expected(297, 210, false, 0, 1, 2, 3, 4)},
        {"turned and shifted: across the paper is the layout's down",
         paper(148, 210, false),
         {10, 10, 10, 10, 5, 2, true},
         expected(297, 210, true, 9, 12, 157, 5, 15)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(setUpPaper(c.page, c.setup), c.result) << c.what;
}

TEST(CanvasPlacement, CentredWhenItFitsCutEvenlyWhenItDoesNot)
{
    struct Case
    {
        const char *what;
        QSize picture;
        QSize page;
        int dpiX;
        int dpiY;
        QRect source;
        QRect target;
    };
    // The page here is 4800 by 6600. A picture that fits is centred across, (4800−4000)/2=400, but
    // kept at the top. One that is too big keeps its middle, cutting (5000−4800)/2=100 and
    // (7000−6600)/2=200 from its edges. The last case scales 7016 down to 6600 before cutting
    // (7016−6600)/2=208.
    const Case cases[] = {
        {"fits: centred across, at the top",
         {4000, 6000},
         {4800, 6600},
         600,
         600,
         {0, 0, 4000, 6000},
         {400, 0, 4000, 6000}},
        {"wider and higher: cut evenly both ways",
         {5000, 7000},
         {4800, 6600},
         600,
         600,
         {100, 200, 4800, 6600},
         {0, 0, 4800, 6600}},
        {"only higher: kept at the left, cut top and bottom",
         {4000, 7000},
         {4800, 6600},
         600,
         600,
         {0, 200, 4000, 6600},
         {0, 0, 4000, 6600}},
        // Twice the resolution across: the picture is made at 1200 dpi and drawn half as high.
        {"1200 by 600 dpi", {9600, 13200}, {9920, 7016}, 1200, 600, {0, 0, 9600, 13200}, {160, 0, 9600, 6600}},
        {"600 by 1200 dpi, cut", {4960, 7016}, {4800, 13200}, 600, 1200, {80, 208, 4800, 6600}, {0, 0, 4800, 13200}},
    };
    for (const Case &c : cases)
    {
        const Durvan::Report::CanvasPlacement placement =
            Durvan::Report::placeOnCanvas(c.picture, c.page, c.dpiX, c.dpiY);
        EXPECT_EQ(placement.source, c.source) << c.what;
        EXPECT_EQ(placement.target, c.target) << c.what;
    }
}
