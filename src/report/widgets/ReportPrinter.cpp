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
    setPage(printer, report.pages.front());
    QPainter painter;
    if (!painter.begin(&printer))
        return makeError(1, u"the printer cannot be opened"_s);
    for (std::size_t i = 0; i < report.pages.size(); ++i)
    {
        const PreparedPage &page = report.pages[i];
        if (i > 0)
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
