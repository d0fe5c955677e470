/*
 * Prints prepared pages on a QPrinter. printPages works out the page range the print dialog chose,
 * gives each page its own paper size and orientation, and hands each page to a painting callback.
 * printReport paints each page directly at the printer's resolution. printOnCanvas first renders
 * each page to an image and then draws that image where placeOnCanvas puts it. The paper layout
 * must be set before the painter begins and before each newPage, because that is when the page
 * takes its layout.
 */
#include "report/widgets/ReportPrinter.h"

#include <functional>
#include <optional>

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "report/CanvasPlacement.h"
#include "report/PreparedReport.h"
#include "report/ReportExport.h"
#include "report/ReportPainter.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Report
{
namespace
{
// The page size always gets the short side as width, and the orientation flag carries the turn: a
// 297 × 210 mm page becomes a 210 × 297 size marked Landscape. Zero margins and full-page mode put
// the painter's origin at the paper's corner.
void setPage(QPrinter &printer, const PreparedPage &page)
{
    // The sides as laid out, with the orientation flag the printer driver expects.
    const QSizeF portrait(std::min(page.paperWidth, page.paperHeight), std::max(page.paperWidth, page.paperHeight));
    const QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    printer.setPageLayout(
        QPageLayout(size, page.paperWidth > page.paperHeight ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer.setFullPage(true);
}

// The pages the print dialog chose, counted from 0; none when the range lies past the end.
std::optional<std::pair<std::size_t, std::size_t>> chosenPages(const PreparedReport &report, const QPrinter &printer)
{
    std::size_t first = 0;
    // Needs at least one page; printPages checks this before the call.
    std::size_t last = report.pages.size() - 1;
    // A fromPage of 0 means the dialog set no range, so every page is printed.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0)
    {
        first = std::size_t(printer.fromPage() - 1);
        // A toPage below fromPage counts as fromPage, and the end is capped at the last page: with
        // 5 pages, 3 to 9 gives indices 2 to 4, while 7 to 9 gives first 6 > last 4 and no range.
        last = std::min(last, std::size_t(std::max(printer.toPage(), printer.fromPage()) - 1));
        if (first > last)
            return std::nullopt;
    }
    return std::make_pair(first, last);
}

Result<void> printPages(const PreparedReport &report, QPrinter &printer,
                        const std::function<void(QPainter &, const PreparedPage &)> &paint)
{
    if (report.pages.empty())
        return makeError(1, u"the report has no pages"_s);
    const auto range = chosenPages(report, printer);
    if (!range)
        return makeError(1, u"the report has no page %1"_s.arg(printer.fromPage()));
    const auto [first, last] = *range;
    // The first page's layout must be in place before begin(), which opens the job with it.
    setPage(printer, report.pages[first]);
    QPainter painter;
    if (!painter.begin(&printer))
        return makeError(1, u"the printer cannot be opened"_s);
    for (std::size_t i = first; i <= last; ++i)
    {
        const PreparedPage &page = report.pages[i];
        // Later pages set their layout before newPage(), so the new sheet uses that page's paper.
        if (i > first)
        {
            setPage(printer, page);
            if (!printer.newPage())
                return makeError(1, u"the printer refused a new page"_s);
        }
        paint(painter, page);
    }
    // end() finishes the job; a failure here means the print was not completed.
    if (!painter.end())
        return makeError(1, u"the print job could not be finished"_s);
    return {};
}
} // namespace

Result<void> printReport(const PreparedReport &report, QPrinter &printer)
{
    // The captures are references, which is fine because printPages calls the callback before it
    // returns.
    return printPages(report, printer, [&report, &printer](QPainter &painter, const PreparedPage &page) {
        PaintOptions options;
        options.drawBackground = page.backgroundPrintable;
        options.textCache = report.texts.get();
        // Texts stay texts and lines stay lines on their way through the print system.
        options.opaque = true;
        paintPageOnDevice(painter, page, printer.resolution(), options);
    });
}

Result<void> printOnCanvas(const PreparedReport &report, QPrinter &printer)
{
    // Replaces any document name the caller set, for this print job.
    printer.setDocName(u"Quarvelton Durvan Document"_s);
    return printPages(report, printer, [&printer](QPainter &painter, const PreparedPage &page) {
        PaintOptions options;
        options.drawBackground = page.backgroundPrintable;
        const int dpiX = printer.logicalDpiX();
        const int dpiY = printer.logicalDpiY();
        // renderPageImage takes a report and an index, so the page is wrapped in a one-page report
        // and rendered at the printer's logical horizontal dpi.
        PreparedReport single;
        single.pages.push_back(page);
        const QImage picture = renderPageImage(single, 0, dpiX, options);
        // This is the whole sheet in device pixels; the margins are zero because setPage set them
        // so.
        const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
        const CanvasPlacement placement = placeOnCanvas(picture.size(), paper.size(), dpiX, dpiY);
        painter.drawImage(placement.target, picture, placement.source);
    });
}
} // namespace Durvan::Report
