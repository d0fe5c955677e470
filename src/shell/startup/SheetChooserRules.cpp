/*
 * Sizes the sheet chooser and its list panel, and keeps a dragged preview inside its panel, from
 * plain numbers.
 */
#include "shell/startup/SheetChooserRules.h"

#include <algorithm>

#include "foundation/DurvanDefines.h"

namespace
{
constexpr int MAX_CHOOSER_WIDTH = 1350;
constexpr int CHOOSER_MARGIN = 100;
constexpr int NARROW_CHOOSER_WIDTH = 800;
constexpr double WIDE_LIST_SHARE = 0.4;
constexpr double NARROW_LIST_SHARE = 0.5;

int clampAxis(int offset, int visible, int picture)
{
    // Room is negative for a larger picture: 300 visible and 500 wide keeps offsets within -200 to
    // 0.
    const int room = visible - picture;
    return std::clamp(offset, std::min(0, room), std::max(0, room));
}
} // namespace

namespace Durvan
{
int ChooserWidth(int workAreaWidth)
{
    // A 1920 work area gives 1350 - 100 = 1250; a 1000 one gives 900.
    return std::min(workAreaWidth, MAX_CHOOSER_WIDTH) - CHOOSER_MARGIN;
}

double ChooserListShare(int clientWidth)
{
    return clientWidth >= NARROW_CHOOSER_WIDTH ? WIDE_LIST_SHARE : NARROW_LIST_SHARE;
}

int ChooserListWidth(int clientWidth, double share)
{
    // Rounds half away from zero: 799 at 0.5 gives 399.5, then 400.
    return static_cast<int>(RoundHalfAwayFromZero(static_cast<long double>(clientWidth) * share));
}

QPoint ClampPictureOffset(QPoint offset, QSize visible, QSize picture)
{
    return {clampAxis(offset.x(), visible.width(), picture.width()),
            clampAxis(offset.y(), visible.height(), picture.height())};
}
} // namespace Durvan
