#include "report/CanvasPlacement.h"

#include <algorithm>

namespace Durvan::Report
{
CanvasPlacement placeOnCanvas(const QSize &picture, const QSize &page, int dpiX, int dpiY)
{
    // Whole-number division of the resolutions made pictures vanish (1200 by 600 dpi gave a
    // height of 0) or double; the factor is a real number.
    const double stretch = dpiX > 0 && dpiY > 0 ? double(dpiY) / dpiX : 1.0;
    const int width = picture.width();
    const int height = qRound(picture.height() * stretch);
    if (page.width() >= width && page.height() >= height)
        return CanvasPlacement{QRect(QPoint(0, 0), picture), QRect((page.width() - width) / 2, 0, width, height)};
    const int x = width > page.width() ? (width - page.width()) / 2 : 0;
    const int y = height > page.height() ? (height - page.height()) / 2 : 0;
    const int shownWidth = std::min(width, page.width());
    const int shownHeight = std::min(height, page.height());
    return CanvasPlacement{QRect(x, qRound(y / stretch), shownWidth, qRound(shownHeight / stretch)),
                           QRect(0, 0, shownWidth, shownHeight)};
}
} // namespace Durvan::Report
