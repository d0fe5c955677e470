#include "foundation/ColorUtils.h"

#include <QGuiApplication>
#include <QPalette>

namespace Durvan
{
namespace
{
// The platform's system colours are 0xFF000000 plus a colour index; the indexes stored by
// sheets map to the nearest palette role.
QPalette::ColorRole roleOfSystemIndex(int index)
{
    switch (index)
    {
    case 5:
        return QPalette::Base; // window
    case 8:
        return QPalette::Text; // window text
    case 13:
        return QPalette::Highlight;
    case 14:
        return QPalette::HighlightedText;
    case 15:
        return QPalette::Button; // button face
    case 17:
        return QPalette::PlaceholderText; // grey text
    case 18:
        return QPalette::ButtonText;
    case 24:
        return QPalette::ToolTipBase; // info background
    default:
        return QPalette::Window;
    }
}
} // namespace

QColor colorFromTColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(redOf(rgb), greenOf(rgb), blueOf(rgb));
}

TColor tcolorFromColor(const QColor &color)
{
    return makeTColor(color.red(), color.green(), color.blue());
}

TColor ColorToRGB(TColor color)
{
    if ((static_cast<quint32>(color) & 0xFF000000u) == 0xFF000000u)
    {
        const QPalette palette = QGuiApplication::palette();
        return tcolorFromColor(palette.color(roleOfSystemIndex(color & 0xFF)));
    }
    return color & 0xFFFFFF;
}
} // namespace Durvan
