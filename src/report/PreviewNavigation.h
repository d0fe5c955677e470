#pragma once

#include <vector>

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace Durvan::Report
{
struct PreparedReport;

// The preview's zoom, a factor where 1 is 100 %, from 25 % to 400 %.
namespace PreviewZoom
{
inline constexpr double MIN = 0.25;
inline constexpr double MAX = 4.0;

// A tenth more, from the zoom cut to whole percent; nothing past the largest.
double zoomIn(double zoom);
// A tenth less likewise; nothing below the smallest.
double zoomOut(double zoom);
// The zoom box's text: whole percent and " %".
QString text(double zoom);
// What the user chose or typed in the zoom box: the digits read as percent, 100 when there are
// none, kept within the range.
double fromText(const QString &text);
// The zoom at which the page's width, or the whole page, fills the view.
double fitWidth(const QSizeF &pageAt100, const QSizeF &view);
double fitPage(const QSizeF &pageAt100, const QSizeF &view);

// One notch of the mouse wheel: the zoom box moves ten points, and the view moves toward the
// pointer (shift: how far the contents move, in view pixels).
struct WheelStep
{
    double zoom = 1;
    QPointF shift;
};
WheelStep wheelStep(const QString &zoomText, bool up, const QSizeF &view, const QPointF &pointer);
} // namespace PreviewZoom

// "page n of m" under the preview.
QString previewPageStatus(int page, int count);

// A memo of the laid-out report whose text holds what was searched for.
struct PreviewHit
{
    std::size_t page = 0;
    QRectF bounds; // millimetres on the page

    bool operator==(const PreviewHit &) const = default;
};

// Every hit in page order, then in the memos' drawing order; letter case is ignored.
std::vector<PreviewHit> findInReport(const PreparedReport &report, const QString &text);
} // namespace Durvan::Report
