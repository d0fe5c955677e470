#pragma once

#include <QRect>
#include <QSize>

namespace Durvan::Report
{
// Where a page picture goes on a printer page when it is drawn as a picture (for printers that
// print the report badly otherwise). The picture is made at the printer's horizontal resolution
// and stretched by vertical over horizontal resolution, so that it keeps its size on paper also
// when the two differ. A picture that fits is centred across the page at its top; a larger one is
// cut evenly on the sides where it is larger and drawn from the page's corner.
struct CanvasPlacement
{
    QRect source; // the part of the picture, in its pixels
    QRect target; // where it goes, in printer pixels
};

CanvasPlacement placeOnCanvas(const QSize &picture, const QSize &page, int dpiX, int dpiY);
} // namespace Durvan::Report
