#include "report/widgets/ReportPrinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "report/PreparedReport.h"
#include "report/ReportPainter.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Report
{
namespace
{
void setPage(QPrinter &printer, const PreparedPage &page)
{
    // The sides as laid out, with the orientation flag the printer driver expects.
    const QSizeF portrait(std::min(page.paperWidth, page.paperHeight), std::max(page.paperWidth, page.paperHeight));
    const QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    printer.setPageLayout(QPageLayout(size, page.paperWidth > page.paperHeight ? QPageLayout::Landscape
                                                                                : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer.setFullPage(true);
}
} // namespace

Result<void> printReport(const PreparedReport &report, QPrinter &printer)
{
    if (report.pages.empty())
        return makeError(1, u"the report has no pages"_s);
    // The range the print dialog chose, pages counted from 1.
    std::size_t first = 0;
    std::size_t last = report.pages.size() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0)
    {
        first = std::size_t(printer.fromPage() - 1);
        last = std::min(last, std::size_t(std::max(printer.toPage(), printer.fromPage()) - 1));
        if (first > last)
            return makeError(1, u"the report has no page %1"_s.arg(printer.fromPage()));
    }
    setPage(printer, report.pages[first]);
    QPainter painter;
    if (!painter.begin(&printer))
        return makeError(1, u"the printer cannot be opened"_s);
    for (std::size_t i = first; i <= last; ++i)
    {
        const PreparedPage &page = report.pages[i];
        if (i > first)
        {
            setPage(printer, page);
            if (!printer.newPage())
                return makeError(1, u"the printer refused a new page"_s);
        }
        PaintOptions options;
        options.drawBackground = page.backgroundPrintable;
        paintPageOnDevice(painter, page, printer.resolution(), options);
    }
    if (!painter.end())
        return makeError(1, u"the print job could not be finished"_s);
    return {};
}
} // namespace Durvan::Report
