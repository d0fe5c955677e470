/*
 * Shows one page of a prepared report inside a scroll area, on a child widget sized to the paper
 * at the current zoom. The preview holds its own copy of the report, the page index and the zoom.
 * Each change to them calls relayout, which resizes the child and schedules a repaint, and then a
 * signal is emitted. When it paints, the child reads the report, index and zoom back from the
 * preview. Printing asks a process-wide chooser, or else QPrintDialog, for a printer and then
 * calls printReport.
 */
#include "report/widgets/StockReportPreview.h"

#include <algorithm>
#include <cmath>

#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "report/ReportPainter.h"
#include "report/widgets/ReportPrinter.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Report
{
namespace
{
// A function-local static shared by every preview; it is empty until setPrinterChooser installs a
// chooser.
StockReportPreview::PrinterChooser &printerChooser()
{
    static StockReportPreview::PrinterChooser chooser;
    return chooser;
}
} // namespace

// The paper of the sheet shown; it paints only when asked, and only the part asked for.
class StockReportPreviewPage final : public QWidget
{
public:
    explicit StockReportPreviewPage(const StockReportPreview &preview, QWidget *parent) : QWidget(parent), m_preview(preview)
    {
        // paint fills the whole rect white before drawing, so Qt need not clear the background
        // first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Pixels per millimetre at the zoom.
    double scale() const { return m_preview.zoom() * logicalDpiX() / 25.4; }

    // Millimetres times pixels per millimetre: at zoom 1 and 96 dpi, 210 mm gives 210 × 96 / 25.4
    // ≈ 793.7, rounded to 794 pixels.
    QSize paperSize() const
    {
        const int index = m_preview.pageIndex();
        if (index < 0)
            return QSize(0, 0);
        const PreparedPage &page = m_preview.report().pages.at(static_cast<std::size_t>(index));
        return QSize(static_cast<int>(std::lround(page.paperWidth * scale())),
                     static_cast<int>(std::lround(page.paperHeight * scale())));
    }

    void paint(QPainter &painter) const
    {
        const int index = m_preview.pageIndex();
        painter.fillRect(rect(), Qt::white);
        if (index < 0)
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // scale() × 25.4 equals zoom × logicalDpiX, which is the dpi the page is drawn at.
        paintPageOnDevice(painter, m_preview.report().pages.at(static_cast<std::size_t>(index)), scale() * 25.4,
                          PaintOptions());
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        // Only the exposed region is changed on screen, even though the whole page is drawn.
        painter.setClipRegion(event->region());
        paint(painter);
    }

private:
    const StockReportPreview &m_preview;
};

// The canvas is parented to the preview and then handed to setWidget, which takes ownership of it.
StockReportPreview::StockReportPreview(QWidget *parent) : QScrollArea(parent), m_canvas(new StockReportPreviewPage(*this, this))
{
    setObjectName(u"StockReportPreview"_s);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    setWidget(m_canvas);
    // The canvas keeps the paper's size instead of being stretched to the viewport; centring and
    // scroll bars handle the rest.
    setWidgetResizable(false);
    relayout();
}

StockReportPreview::~StockReportPreview() = default;

void StockReportPreview::setPrinterChooser(PrinterChooser chooser)
{
    printerChooser() = std::move(chooser);
}

void StockReportPreview::setReport(PreparedReport report)
{
    m_report = std::move(report);
    // -1 marks "no page"; the canvas then paints only white.
    m_page = m_report.pages.empty() ? -1 : 0;
    relayout();
    // Emitted on every new report, even when the index is unchanged.
    emit pageChanged(m_page, pageCount());
}

void StockReportPreview::setPageIndex(int index)
{
    if (pageCount() == 0)
        return;
    // Out-of-range requests snap to the ends: index 7 with 5 pages becomes 4, and -1 becomes 0.
    index = std::clamp(index, 0, pageCount() - 1);
    if (index == m_page)
        return;
    m_page = index;
    relayout();
    emit pageChanged(m_page, pageCount());
}

void StockReportPreview::setZoom(double zoom)
{
    zoom = std::clamp(zoom, MIN_ZOOM, MAX_ZOOM);
    // After the clamp, repeated requests past a limit match the current zoom and emit nothing.
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    relayout();
    emit zoomChanged(m_zoom);
}

void StockReportPreview::zoomIn()
{
    // A step that overshoots is clamped by setZoom: 3.9 goes to 4, not 4.15.
    if (m_zoom < MAX_ZOOM)
        setZoom(m_zoom + ZOOM_STEP);
}

void StockReportPreview::zoomOut()
{
    if (m_zoom > MIN_ZOOM)
        setZoom(m_zoom - ZOOM_STEP);
}

void StockReportPreview::relayout()
{
    // The size is kept at least 1 × 1, so there is still a canvas when there are no pages or the
    // zoom is tiny.
    m_canvas->resize(m_canvas->paperSize().expandedTo(QSize(1, 1)));
    m_canvas->update();
}

QImage StockReportPreview::renderCurrentPage() const
{
    // The same pixel size as on screen. paint fills it white first, so no uninitialised pixels
    // remain.
    QImage image(m_canvas->paperSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter painter(&image);
    m_canvas->paint(painter);
    return image;
}

Result<void> StockReportPreview::printTo(QPrinter &printer) const
{
    return printReport(m_report, printer);
}

Result<void> StockReportPreview::print()
{
    // A high-resolution printer, so the chooser or dialog starts from the device's finest mode.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_report.name);
    bool chosen = false;
    if (printerChooser())
    {
        chosen = printerChooser()(printer, this);
    }
    else
    {
        QPrintDialog dialog(&printer, this);
        chosen = dialog.exec() == QDialog::Accepted;
    }
    // A cancel is a success with nothing printed.
    if (!chosen)
        return {};
    return printTo(printer);
}
} // namespace Durvan::Report
