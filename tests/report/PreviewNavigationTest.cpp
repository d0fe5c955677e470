/*
 * Checks the preview's helpers: zoom stepping, reading and writing the zoom box, fit-to-width and
 * fit-to-page factors, wheel zooming with the scroll shift it returns, and text search over a
 * prepared report's pages.
 */
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "report/PreviewNavigation.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan::Report;

TEST(PreviewZoom, ButtonsBoxAndFits)
{
    struct Step
    {
        double zoom;
        double in;
        double out;
        const char16_t *text;
    };
    // Zoom is first brought down to a multiple of 0.05 and then moves in steps of 0.1, staying
    // within 0.25 to 4.0. For example, 1.057 reads 105 % and steps to 1.15 or 0.95, and 0.3 steps
    // down to 0.25 rather than 0.2.
    for (const Step &s :
         {Step{1.0, 1.1, 0.9, u"100 %"}, Step{1.057, 1.15, 0.95, u"105 %"}, Step{0.3, 0.4, 0.25, u"30 %"},
          Step{0.25, 0.35, 0.25, u"25 %"}, Step{3.95, 4.0, 3.85, u"395 %"}, Step{4.0, 4.0, 3.9, u"400 %"}})
    {
        EXPECT_NEAR(PreviewZoom::zoomIn(s.zoom), s.in, 1e-9) << s.zoom;
        EXPECT_NEAR(PreviewZoom::zoomOut(s.zoom), s.out, 1e-9) << s.zoom;
        EXPECT_EQ(PreviewZoom::text(s.zoom), QString::fromUtf16(s.text)) << s.zoom;
    }
    // Ten steps up from 100 % read 200 %, not 199 %.
    double zoom = 1;
    for (int i = 0; i < 10; ++i)
        zoom = PreviewZoom::zoomIn(zoom);
    EXPECT_EQ(PreviewZoom::text(zoom), u"200 %"_s);

    // Typed text is read as a percentage with or without the sign and clamped to the same range,
    // so 1000 gives 4.0 and 5 gives 0.25. Text with no number reads as 100 %.
    for (const auto &[typed, expected] : std::initializer_list<std::pair<QString, double>>{
             {u"150 %"_s, 1.5}, {u"75"_s, 0.75}, {u"zoom"_s, 1.0}, {u"1000 %"_s, 4.0}, {u"5"_s, 0.25}})
        EXPECT_DOUBLE_EQ(PreviewZoom::fromText(typed), expected) << typed.toStdString();

    const QSizeF a4(794, 1123); // at 100 % on a 96 dpi screen
    // Fit width is the view's width over the page's width, 1191/794=1.5. Fit page takes the
    // smaller of the two ratios, here the height's 600/1123.
    EXPECT_NEAR(PreviewZoom::fitWidth(a4, QSizeF(1191, 600)), 1.5, 1e-3);
    EXPECT_NEAR(PreviewZoom::fitPage(a4, QSizeF(1191, 600)), 600.0 / 1123, 1e-9);
}

TEST(PreviewZoom, WheelMovesTenPointsAndTowardThePointer)
{
    const QSizeF view(800, 600);
    // The shift is worked from the view's centre (400, 300) and the pointer (600, 100): (−200,
    // 200) halved gives (−100, 100) when zooming in.
    const auto up = PreviewZoom::wheelStep(u"100 %"_s, true, view, QPointF(600, 100));
    EXPECT_DOUBLE_EQ(up.zoom, 1.1);
    EXPECT_EQ(up.shift, QPointF((400 - 600) / 2.0, (300 - 100) / 2.0));
    const auto down = PreviewZoom::wheelStep(u"100 %"_s, false, view, QPointF(600, 100));
    EXPECT_DOUBLE_EQ(down.zoom, 0.9);
    EXPECT_EQ(down.shift, QPointF((400 - 600) / 4.0, (300 - 100) / 4.0 + 100));
    EXPECT_DOUBLE_EQ(PreviewZoom::wheelStep(u"?"_s, true, view, QPointF()).zoom, 1.1);
    EXPECT_DOUBLE_EQ(PreviewZoom::wheelStep(u"400 %"_s, true, view, QPointF()).zoom, 4.0);
    EXPECT_DOUBLE_EQ(PreviewZoom::wheelStep(u"25 %"_s, false, view, QPointF()).zoom, 0.25);
}

TEST(PreviewFind, HitsAcrossPagesInOrderIgnoringCase)
{
    ReportTest::registerFonts();
    Durvan::Report::ReportEngine engine;
    const PreparedReport report = ReportTest::prepareRows(
        engine,
        u"<memo width=\"50\" height=\"8\" text=\"Paper [Line]\"/><memo left=\"60\" width=\"50\" height=\"8\" "
        "text=\"کاغذ\"/>"_s,
        30);
    ASSERT_EQ(report.pages.size(), 2u);
    // Search ignores case and matches inside a cell's text. So "paper 2" finds Paper 2 and Paper
    // 20 to 29, which is eleven hits, ordered by page.
    const std::vector<PreviewHit> hits = findInReport(report, u"paper 2"_s);
    // "Paper 2" and "Paper 20" to "Paper 27" on the first page, "Paper 28" ... on the second.
    ASSERT_EQ(hits.size(), 11u);
    EXPECT_EQ(hits.front().page, 0u);
    EXPECT_EQ(hits.back().page, 1u);
    EXPECT_EQ(findInReport(report, u"کاغذ"_s).size(), 30u);
    EXPECT_TRUE(findInReport(report, QString()).empty());
    EXPECT_EQ(previewPageStatus(2, 14), u"صفحه 2 از 14"_s);
}
