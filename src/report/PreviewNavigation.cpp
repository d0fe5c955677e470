/*
 * Pure helpers for the preview window. Zoom steps, fits and the zoom box's text all work on a
 * factor kept between MIN and MAX. The wheel step starts from the box's percent text rather than
 * from the live factor. findInReport only reads a prepared report's memos and keeps no state of
 * its own.
 */
#include "report/PreviewNavigation.h"

#include <algorithm>
#include <cmath>

#include "foundation/CurrencyFunctions.h"
#include "report/NumberIsolation.h"
#include "report/PreparedReport.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Report
{
namespace PreviewZoom
{
namespace
{
double wholePercent(double zoom)
{
    // A hair above, so that 1.1 read back from binary still counts as 110 %.
    return std::floor(zoom * 100 + 1e-9) / 100;
}

double clamped(double zoom)
{
    return std::clamp(zoom, MIN, MAX);
}
} // namespace

double zoomIn(double zoom)
{
    // At MAX the zoom comes back unchanged. Otherwise the cut value gains a tenth and is capped:
    // 3.956 is cut to 3.95, and min(4.0, 4.05) gives 4.0.
    return zoom >= MAX ? zoom : std::min(MAX, wholePercent(zoom) + 0.1);
}

double zoomOut(double zoom)
{
    return zoom <= MIN ? zoom : std::max(MIN, wholePercent(zoom) - 0.1);
}

QString text(double zoom)
{
    // Floors with the same nudge as wholePercent, so 1.999 shows as "199 %" and is never rounded
    // up to 200.
    return QString::number(qint64(std::floor(zoom * 100 + 1e-9))) + u" %"_s;
}

double fromText(const QString &text)
{
    bool ok = false;
    // Only the digits are kept, so "150 %" reads as 150. Text with no number falls back to 100,
    // and the clamp then holds the range: "1000" gives 4.0.
    const int percent = CleanNumberText(text, true, false).toInt(&ok);
    return clamped((ok ? percent : 100) / 100.0);
}

double fitWidth(const QSizeF &pageAt100, const QSizeF &view)
{
    return pageAt100.width() > 0 ? clamped(view.width() / pageAt100.width()) : 1;
}

double fitPage(const QSizeF &pageAt100, const QSizeF &view)
{
    // A zero or negative width or height would divide by zero, so such a page falls back to a zoom
    // of 1.
    if (pageAt100.isEmpty())
        return 1;
    return clamped(std::min(view.width() / pageAt100.width(), view.height() / pageAt100.height()));
}

WheelStep wheelStep(const QString &zoomText, bool up, const QSizeF &view, const QPointF &pointer)
{
    bool ok = false;
    // Steps from the text in the box, so a typed but unapplied value is the base. 395 notched up
    // gives 405, which the clamp turns into 4.0.
    int percent = CleanNumberText(zoomText, true, false).toInt(&ok);
    if (!ok)
        percent = 100;
    percent += up ? 10 : -10;
    // The offset from the pointer to the view's centre. Zooming in moves the contents by half of
    // it; zooming out moves them by a quarter of it, plus 100 pixels on y.
    const double towardY = view.height() / 2 - pointer.y();
    const double towardX = view.width() / 2 - pointer.x();
    WheelStep step;
    step.zoom = clamped(percent / 100.0);
    step.shift = up ? QPointF(towardX / 2, towardY / 2) : QPointF(towardX / 4, towardY / 4 + 100);
    return step;
}
} // namespace PreviewZoom

QString previewPageStatus(int page, int count)
{
    return u"صفحه "_s + QString::number(page) + u" از "_s + QString::number(count);
}

std::vector<PreviewHit> findInReport(const PreparedReport &report, const QString &text)
{
    std::vector<PreviewHit> hits;
    if (text.isEmpty())
        return hits;
    for (std::size_t page = 0; page < report.pages.size(); ++page)
    {
        for (const ReportObject &object : report.pages[page].objects)
        {
            if (object.kind != ObjectKind::Memo)
                continue;
            // A number among words is set apart by isolate marks the user never sees or types.
            QString shown = object.text;
            shown.remove(LEFT_TO_RIGHT_ISOLATE).remove(POP_DIRECTIONAL_ISOLATE);
            // Each matching memo gives one hit with its bounds, however often the text occurs in
            // it.
            if (shown.contains(text, Qt::CaseInsensitive))
                hits.push_back(PreviewHit{page, object.bounds});
        }
    }
    return hits;
}
} // namespace Durvan::Report
