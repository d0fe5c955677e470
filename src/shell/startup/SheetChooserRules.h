#pragma once

#include <QPoint>
#include <QSize>

// The sheet chooser's geometry, kept free of widgets so it can be checked without a screen.
namespace Durvan
{
// The chooser's width on a screen whose work area is that wide.
int ChooserWidth(int workAreaWidth);

// The list's share of the chooser's width after a resize, and the list panel's width for a share.
double ChooserListShare(int clientWidth);
int ChooserListWidth(int clientWidth, double share);

// Where a dragged picture may stand: each coordinate stays between 0 and the visible size less
// the picture's, so no gap opens at the edges of a picture larger than its panel.
QPoint ClampPictureOffset(QPoint offset, QSize visible, QSize picture);

// The wheel moves the list or the preview by this many steps per notch.
constexpr int CHOOSER_WHEEL_STEPS = 2;
} // namespace Durvan
