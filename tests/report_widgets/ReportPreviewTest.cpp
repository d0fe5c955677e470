/*
 * Tests the ReportPreview widget on a prepared report of 70 right-to-left Persian lines over three
 * pages. It covers paging and the 1-based page status, zoom steps and fit modes, the page
 * following the scroll position, wheel zoom toward the pointer, and text search across pages. The
 * fixture prepares the report once and shares it with the preview through a shared pointer. Each
 * test then calls setReport itself.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

#include "ReportTestSupport.h"
#include "report/widgets/ReportPreview.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan::Report;

namespace
{
class ReportPreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fonts are registered before preparing, so the Persian text is measured with them.
        ReportTest::registerFonts();
        ASSERT_TRUE(engine
                        .loadLayout(ReportTest::pageLayout(
                            u"<band type=\"masterData\" dataSet=\"D\" height=\"10\">"
                            "<memo width=\"90\" height=\"8\" frame=\"all\" rtl=\"true\" align=\"right\" "
                            "text=\"کاغذ [Line]\"/></band>"_s))
                        .ok());
        // 70 records give three pages, which later tests assert.
        engine.setRecordCount(u"D"_s, 70);
        auto prepared = engine.prepare();
        ASSERT_TRUE(prepared.ok());
        report = std::make_shared<const PreparedReport>(std::move(prepared).value());
        // A fixed, shown widget gives the viewport real geometry, so the fit, scroll and wheel
        // results are repeatable.
        preview.resize(900, 700);
        preview.show();
    }

    ReportEngine engine;
    std::shared_ptr<const PreparedReport> report;
    ReportPreview preview;
};
} // namespace

TEST_F(ReportPreviewTest, PagesZoomAndStatus)
{
    QSignalSpy pages(&preview, &ReportPreview::pageChanged);
    preview.setReport(report);
    EXPECT_EQ(preview.objectName(), u"Preview1"_s);
    ASSERT_EQ(preview.pageCount(), 3);
    ASSERT_FALSE(pages.isEmpty());
    // The signal carries the current page counted from 1, then the page count.
    EXPECT_EQ(pages.last().at(0).toInt(), 1);
    EXPECT_EQ(pages.last().at(1).toInt(), 3);

    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), 2);
    preview.lastPage();
    EXPECT_EQ(preview.currentPage(), 3);
    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), 3);
    preview.firstPage();
    EXPECT_EQ(preview.currentPage(), 1);

    preview.zoomIn();
    // Each zoom step is 0.1.
    EXPECT_DOUBLE_EQ(preview.zoom(), 1.1);
    preview.zoomOut();
    preview.zoomOut();
    // Two steps down from 1.1 land near 0.9, so the comparison allows for floating-point drift.
    EXPECT_NEAR(preview.zoom(), 0.9, 1e-9);
    preview.fitPage();
    EXPECT_LT(preview.zoom(), 0.9);
    preview.fitWidth();
    EXPECT_GT(preview.zoom(), preview.viewport()->width() / 1000.0);

    // Scrolling moves the status with the page in view.
    preview.setZoom(1);
    // At zoom 1, scrolling to the bottom must move the status to the last page.
    preview.verticalScrollBar()->setValue(preview.verticalScrollBar()->maximum());
    EXPECT_EQ(preview.currentPage(), 3);
}

TEST_F(ReportPreviewTest, WheelZoomsTenPointsTowardThePointer)
{
    preview.setReport(report);
    QSignalSpy wheeled(&preview, &ReportPreview::wheelZoomed);
    const QPointF pointer(700, 600);
    // A vertical angle delta of 120 is one standard wheel notch.
    QWheelEvent up(pointer, preview.viewport()->mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(preview.viewport(), &up);
    EXPECT_DOUBLE_EQ(preview.zoom(), 1.1);
    ASSERT_EQ(wheeled.size(), 1);
    // Pointer below the middle: the view moved down toward it.
    EXPECT_GT(preview.verticalScrollBar()->value(), 0);
    QWheelEvent down(pointer, preview.viewport()->mapToGlobal(pointer), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(preview.viewport(), &down);
    // One notch back returns exactly to 1.0.
    EXPECT_DOUBLE_EQ(preview.zoom(), 1.0);
}

TEST_F(ReportPreviewTest, FindMarksHitsAndFindNextWalksThePages)
{
    preview.setReport(report);
    EXPECT_TRUE(preview.find(u"کاغذ 6"_s));
    // "کاغذ 6" and "کاغذ 60" to "کاغذ 69": the last ones on page 3.
    EXPECT_EQ(preview.hits().size(), 11u);
    EXPECT_EQ(preview.currentPage(), 1);
    for (int i = 0; i < 10; ++i)
        preview.findNext();
    EXPECT_EQ(preview.currentPage(), 3);
    const QImage shown = preview.grab().toImage();
    EXPECT_FALSE(shown.isNull());
    // A screenshot is saved only when DURVAN_SCREENSHOTS names a folder.
    if (!qEnvironmentVariableIsEmpty("DURVAN_SCREENSHOTS"))
        shown.save(qEnvironmentVariable("DURVAN_SCREENSHOTS") + u"/preview-find.png"_s);
    // A search with no match clears the earlier hits.
    EXPECT_FALSE(preview.find(u"nowhere"_s));
    EXPECT_TRUE(preview.hits().empty());
}
