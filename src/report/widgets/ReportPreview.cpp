/*
 * Shows a prepared report as a column of pages in a scroll area, with zoom, page stepping and
 * search highlights. setReport measures every page once, at zoom 1 in screen pixels, into m_tops
 * and the content size; pageTop, pageSize and the scroll ranges scale those by m_zoom, so a zoom
 * never re-measures. m_page follows the scroll through updateCurrentPage, and m_fromRight keeps
 * the horizontal scroll measured from the right edge across zooms and resizes.
 */
#include "report/widgets/ReportPreview.h"

#include <algorithm>
#include <cmath>

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Report
{
namespace
{
// Stored unscaled in m_tops and the content size, and multiplied by the zoom wherever used.
constexpr double GAP = 12; // pixels between pages and around them
constexpr double MM_PER_INCH = 25.4;
} // namespace

ReportPreview::ReportPreview(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(u"Preview1"_s);
    // Pages are laid out left to right whatever the window's direction; the scroll bars follow.
    setLayoutDirection(Qt::LeftToRight);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::setReport(std::shared_ptr<const PreparedReport> report)
{
    m_report = std::move(report);
    m_hits.clear();
    m_tops.clear();
    m_contentWidth = 0;
    double top = GAP;
    const double dpi = logicalDpiX();
    if (m_report)
    {
        for (const PreparedPage &page : m_report->pages)
        {
            m_tops.push_back(top);
            // Millimetres to screen pixels at zoom 1: an A4 page, 297 mm, at 96 dpi is about
            // 1122.5 pixels, so the second page's top is 12 + 1122.5 + 12 = 1146.5.
            top += page.paperHeight / MM_PER_INCH * dpi + GAP;
            m_contentWidth = std::max(m_contentWidth, page.paperWidth / MM_PER_INCH * dpi + 2 * GAP);
        }
    }
    m_contentHeight = top;
    m_page = 0;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    // Invoices read from the right: a page wider than the view shows its right side first.
    m_fromRight = 0;
    horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
    viewport()->update();
    emit pageChanged(currentPage(), pageCount());
}

void ReportPreview::setBackground(const QColor &colour)
{
    // Painted by the control itself: a style sheet of the window would win over a palette.
    m_background = colour;
    viewport()->update();
}

void ReportPreview::clear()
{
    setReport(nullptr);
}

int ReportPreview::pageCount() const
{
    return m_report ? int(m_report->pages.size()) : 0;
}

QSizeF ReportPreview::pageSize(std::size_t page) const
{
    // No range check: callers need a report and an index below pageCount().
    const PreparedPage &prepared = m_report->pages[page];
    const double scale = logicalDpiX() / MM_PER_INCH * m_zoom;
    return QSizeF(prepared.paperWidth * scale, prepared.paperHeight * scale);
}

double ReportPreview::pageTop(std::size_t page) const
{
    return m_tops[page] * m_zoom;
}

void ReportPreview::updateScrollBars()
{
    const QSize view = viewport()->size();
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, int(m_contentHeight * m_zoom) - view.height()));
    // setRange and setValue can scroll and so run scrollContentsBy, which overwrites m_fromRight;
    // the saved distance is written back, so a view 100 pixels short of the right edge stays so
    // after a zoom or resize.
    const int fromRight = m_fromRight;
    horizontalScrollBar()->setRange(0, std::max(0, int(m_contentWidth * m_zoom) - view.width()));
    horizontalScrollBar()->setValue(horizontalScrollBar()->maximum() - fromRight);
    m_fromRight = fromRight;
}

void ReportPreview::setZoom(double zoom)
{
    zoom = std::clamp(zoom, PreviewZoom::MIN, PreviewZoom::MAX);
    if (std::abs(zoom - m_zoom) < 1e-9)
        return;
    // The page shown keeps its place at the top of the view.
    const double relative = m_tops.empty() ? 0 : verticalScrollBar()->value() / m_zoom;
    m_zoom = zoom;
    updateScrollBars();
    verticalScrollBar()->setValue(int(relative * m_zoom));
    viewport()->update();
    emit zoomChanged(m_zoom);
}

void ReportPreview::zoomIn()
{
    setZoom(PreviewZoom::zoomIn(m_zoom));
}

void ReportPreview::zoomOut()
{
    setZoom(PreviewZoom::zoomOut(m_zoom));
}

void ReportPreview::fitWidth()
{
    if (pageCount() == 0)
        return;
    // The current page's size at zoom 1 plus its side gaps; pageSize already holds the zoom, hence
    // the division.
    const QSizeF at100 = pageSize(std::size_t(m_page)) / m_zoom + QSizeF(2 * GAP, 0);
    setZoom(PreviewZoom::fitWidth(at100, viewport()->size()));
}

void ReportPreview::fitPage()
{
    if (pageCount() == 0)
        return;
    const QSizeF at100 = pageSize(std::size_t(m_page)) / m_zoom + QSizeF(2 * GAP, 2 * GAP);
    setZoom(PreviewZoom::fitPage(at100, viewport()->size()));
    // Brings the current page's top back into view at the new zoom.
    showPage(currentPage());
}

void ReportPreview::showPage(int page)
{
    if (pageCount() == 0)
        return;
    // Pages are counted from 1 here, and numbers out of range go to the first or last page.
    const std::size_t index = std::size_t(std::clamp(page, 1, pageCount()) - 1);
    verticalScrollBar()->setValue(int(pageTop(index) - GAP * m_zoom));
    // Set after scrolling, which runs updateCurrentPage: when the scroll bar stops short of a
    // page's top, as for a short last page, the page asked for still counts as current.
    m_page = int(index);
    viewport()->update();
    emit pageChanged(currentPage(), pageCount());
}

void ReportPreview::firstPage()
{
    showPage(1);
}

void ReportPreview::previousPage()
{
    showPage(currentPage() - 1);
}

void ReportPreview::nextPage()
{
    showPage(currentPage() + 1);
}

void ReportPreview::lastPage()
{
    showPage(pageCount());
}

bool ReportPreview::find(const QString &text)
{
    m_hits = m_report ? findInReport(*m_report, text) : std::vector<PreviewHit>();
    const auto from =
        std::find_if(m_hits.begin(), m_hits.end(), [this](const PreviewHit &hit) { return int(hit.page) >= m_page; });
    m_hit = from == m_hits.end() ? 0 : std::size_t(from - m_hits.begin());
    showHit();
    return !m_hits.empty();
}

bool ReportPreview::findNext()
{
    if (m_hits.empty())
        return false;
    m_hit = (m_hit + 1) % m_hits.size();
    showHit();
    return true;
}

void ReportPreview::showHit()
{
    if (m_hits.empty())
    {
        viewport()->update();
        return;
    }
    const PreviewHit &hit = m_hits[m_hit];
    const double scale = logicalDpiX() / MM_PER_INCH * m_zoom;
    const double y = pageTop(hit.page) + hit.bounds.top() * scale;
    // The view scrolls only when the hit's top is above it or within its last 40 pixels, and then
    // puts the hit a third of the way down.
    if (y < verticalScrollBar()->value() || y > verticalScrollBar()->value() + viewport()->height() - 40)
        verticalScrollBar()->setValue(int(y - viewport()->height() / 3.0));
    updateCurrentPage();
    viewport()->update();
}

void ReportPreview::updateCurrentPage()
{
    if (pageCount() == 0)
        return;
    // The page that holds the view's upper third.
    const double probe = verticalScrollBar()->value() + viewport()->height() / 3.0;
    int page = 0;
    for (std::size_t i = 0; i < m_tops.size(); ++i)
    {
        // The last page whose top is at or above the probe wins, since m_tops is in page order.
        if (pageTop(i) <= probe)
            page = int(i);
    }
    if (page != m_page)
    {
        m_page = page;
        emit pageChanged(currentPage(), pageCount());
    }
}

void ReportPreview::scrollContentsBy(int, int)
{
    // The viewport is repainted whole rather than shifted, so the offsets go unused.
    m_fromRight = horizontalScrollBar()->maximum() - horizontalScrollBar()->value();
    updateCurrentPage();
    viewport()->update();
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReportPreview::wheelEvent(QWheelEvent *event)
{
    // A purely sideways wheel does nothing; any vertical turn zooms rather than scrolls.
    if (event->angleDelta().y() == 0)
        return;
    const PreviewZoom::WheelStep step = PreviewZoom::wheelStep(PreviewZoom::text(m_zoom), event->angleDelta().y() > 0,
                                                               viewport()->size(), event->position());
    setZoom(step.zoom);
    // The shift that wheelStep gives for the cursor position is applied after the zoom has reset
    // the scroll ranges.
    verticalScrollBar()->setValue(verticalScrollBar()->value() - int(step.shift.y()));
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - int(step.shift.x()));
    emit wheelZoomed(m_zoom);
    event->accept();
}

void ReportPreview::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), m_background);
    if (!m_report)
        return;
    const double scrollY = verticalScrollBar()->value();
    const double scrollX = horizontalScrollBar()->value();
    const QRectF visible(scrollX, scrollY, viewport()->width(), viewport()->height());
    // Pages are drawn at the screen's resolution times the zoom, and the report's text cache keeps
    // laid-out memo texts from one repaint to the next.
    const double screenDpi = logicalDpiX() * m_zoom;
    PaintOptions options;
    options.textCache = m_report->texts.get();
    for (std::size_t i = 0; i < m_report->pages.size(); ++i)
    {
        const QSizeF size = pageSize(i);
        // A page narrower than the view is centred in it: view 800 and page 600 give 100 +
        // scrollX, so 100 on screen.
        const double left = std::max(GAP * m_zoom, (viewport()->width() - size.width()) / 2 + scrollX);
        const QRectF pageRect(QPointF(left, pageTop(i)), size);
        // Pages outside the view, in content coordinates, and outside the exposed area, in screen
        // coordinates, are skipped.
        if (!pageRect.intersects(visible))
            continue;
        const QRectF onScreen = pageRect.translated(-scrollX, -scrollY);
        if (!onScreen.intersects(event->rect()))
            continue;
        painter.fillRect(onScreen.translated(2, 2), QColor(0, 0, 0, 60));
        painter.fillRect(onScreen, Qt::white);
        painter.save();
        painter.translate(onScreen.topLeft());
        painter.setClipRect(QRectF(QPointF(0, 0), size));
        paintPageOnDevice(painter, m_report->pages[i], screenDpi, options);
        const double scale = screenDpi / MM_PER_INCH;
        for (std::size_t h = 0; h < m_hits.size(); ++h)
        {
            if (m_hits[h].page != i)
                continue;
            const QRectF r(m_hits[h].bounds.left() * scale, m_hits[h].bounds.top() * scale,
                           m_hits[h].bounds.width() * scale, m_hits[h].bounds.height() * scale);
            // Highlights lie over the painted text: the current hit in orange, the others in
            // yellow.
            painter.fillRect(r, h == m_hit ? QColor(255, 140, 0, 110) : QColor(255, 230, 0, 90));
        }
        painter.restore();
    }
}
} // namespace Durvan::Report
