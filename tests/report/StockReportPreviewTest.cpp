/*
 * Tests StockReportPreview: moving between sheets, the zoom limits, and printing through its
 * static printer chooser. The fixture's threeSheets builds a report of 39 rows of a tall band,
 * which the tests expect to fill three pages of the paper.
 */
#include <gtest/gtest.h>

#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "ReportTestSupport.h"
#include "report/widgets/StockReportPreview.h"

using namespace Durvan::Report;
using namespace Qt::Literals::StringLiterals;

namespace
{
class Preview : public ReportTest::EngineTest
{
protected:
    // Three sheets: thirteen lines of a tall band a sheet.
    PreparedReport threeSheets()
    {
        // 39 rows at thirteen a sheet make three sheets.
        engine.setRecordCount(u"Rows"_s, 39);
        return prepare(u"<band type=\"masterData\" name=\"Data\" dataSet=\"Rows\" height=\"20\">"
                       "<memo left=\"0\" top=\"0\" width=\"100\" height=\"10\" text=\"[Line]\"/></band>"_s);
    }
};
} // namespace

TEST_F(Preview, MovesBetweenSheetsAndZoomsWithinItsLimits)
{
    StockReportPreview preview;
    QSignalSpy pages(&preview, &StockReportPreview::pageChanged);
    // Before a report is set, the page index is -1.
    EXPECT_EQ(preview.pageIndex(), -1);
    preview.nextPage(); // nothing to move to
    preview.setReport(threeSheets());
    ASSERT_EQ(preview.pageCount(), 3);
    EXPECT_EQ(preview.pageIndex(), 0);
    // priorPage on the first sheet and nextPage on the last leave the index as it is and emit no
    // signal.
    preview.priorPage();
    EXPECT_EQ(preview.pageIndex(), 0);
    preview.lastPage();
    preview.nextPage();
    EXPECT_EQ(preview.pageIndex(), 2);
    preview.firstPage();
    // Only setReport, lastPage and firstPage changed the page, so pageChanged was emitted three
    // times.
    EXPECT_EQ(pages.count(), 3); // set, last, first
    // The signal's second argument is the page count.
    EXPECT_EQ(pages.last().at(1).toInt(), 3);

    // Rendered at the starting zoom, as the reference for the minimum-zoom check and the paper's
    // proportions.
    const QSize atOne = preview.renderCurrentPage().size();
    for (int i = 0; i < 20; ++i)
        preview.zoomIn();
    EXPECT_EQ(preview.zoom(), StockReportPreview::MAX_ZOOM);
    for (int i = 0; i < 20; ++i)
        preview.zoomOut();
    EXPECT_EQ(preview.zoom(), StockReportPreview::MIN_ZOOM);
    const QSize atQuarter = preview.renderCurrentPage().size();
    // The minimum zoom is expected to render a quarter of the starting width, within four pixels.
    EXPECT_NEAR(atQuarter.width() * 4, atOne.width(), 4);
    // The paper's proportions hold at every zoom.
    EXPECT_NEAR(double(atOne.height()) / atOne.width(), 297.0 / 210.0, 0.01);
}

TEST_F(Preview, PrintsEverySheetOnThePrinterChosen)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(u"printed.pdf"_s);
    StockReportPreview preview;
    preview.setReport(threeSheets());
    // A chooser that returns false stands for a cancelled dialog: print still succeeds and writes
    // nothing.
    StockReportPreview::setPrinterChooser([](QPrinter &, QWidget *) { return false; });
    EXPECT_TRUE(preview.print().ok());
    EXPECT_FALSE(QFile::exists(pdf));
    StockReportPreview::setPrinterChooser([&pdf](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    ASSERT_TRUE(preview.print().ok());
    // The chooser is static, so it is reset before the test ends to keep it from reaching later
    // tests.
    StockReportPreview::setPrinterChooser({});
    EXPECT_EQ(ReportTest::pdfPageCount(pdf), 3);
}
