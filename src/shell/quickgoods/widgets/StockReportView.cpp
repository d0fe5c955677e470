/*
 * Wraps a report preview control as the warehouse window's stock report view. ShowReport lays the
 * stock report out with the context the callback gives at that moment and hands the prepared pages
 * to the preview; printing, zoom and paging pass straight through to it. Page changes in the
 * preview are forwarded to the one handler set through setOnPageChanged. The preview counts its
 * pages from 1, and PageIndex gives them out from 0.
 */
#include "shell/quickgoods/widgets/StockReportView.h"

#include "books/StockReport.h"
#include "foundation/Logging.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "report/widgets/ReportPreview.h"
#include "report/widgets/SystemPrinters.h"

TStockReportView::TStockReportView(std::function<Durvan::StockReportContext()> context, QWidget *parent)
    : QObject(parent), m_context(std::move(context)), m_preview(new Durvan::Report::ReportPreview(parent))
{
    // The lambda reads m_onPageChanged at each signal, so a handler set or replaced later still
    // receives it; with none set the signal is dropped.
    connect(m_preview, &Durvan::Report::ReportPreview::pageChanged, this, [this] {
        if (m_onPageChanged)
            m_onPageChanged();
    });
}

TStockReportView::~TStockReportView() = default;

QWidget *TStockReportView::widget()
{
    return m_preview;
}

void TStockReportView::ShowReport(const Durvan::StockReport &report)
{
    // Without a context callback the report is laid out with a default-constructed context.
    const Durvan::StockReportContext context = m_context ? m_context() : Durvan::StockReportContext();
    Durvan::Result<Durvan::Report::PreparedReport> prepared = Durvan::PrepareStockReport(report, context);
    // On a failed layout the message is shown and the preview keeps whatever report it held
    // before.
    if (!prepared)
    {
        Durvan::ShowMessageDialog(prepared.error().message, QString(), 0);
        return;
    }
    m_preview->setReport(std::make_shared<const Durvan::Report::PreparedReport>(std::move(prepared).value()));
}

void TStockReportView::Print()
{
    const Durvan::Report::PreparedReport *report = m_preview->report();
    // There is nothing to print before a report is shown, or when it has no pages.
    if (!report || report->pages.empty())
        return;
    if (const Durvan::Result<bool> printed = Durvan::Report::printWithDialog(*report, 1, false, m_preview); !printed)
        Durvan::ShowMessageDialog(printed.error().message, QString(), 0);
}

void TStockReportView::ZoomIn()
{
    m_preview->zoomIn();
}

void TStockReportView::ZoomOut()
{
    m_preview->zoomOut();
}

void TStockReportView::FirstPage()
{
    m_preview->firstPage();
}

void TStockReportView::PriorPage()
{
    m_preview->previousPage();
}

void TStockReportView::NextPage()
{
    m_preview->nextPage();
}

void TStockReportView::LastPage()
{
    m_preview->lastPage();
}

int TStockReportView::PageIndex() const
{
    // On page 3 of 5 this gives 2; with no pages it gives -1, whatever the current page reads.
    return m_preview->pageCount() > 0 ? m_preview->currentPage() - 1 : -1;
}

int TStockReportView::PageCount() const
{
    return m_preview->pageCount();
}

void TStockReportView::setOnPageChanged(std::function<void()> handler)
{
    m_onPageChanged = std::move(handler);
}
