#pragma once

#include <QColor>

// Colours in settings, sheets and themes are stored as $BBGGRR: blue in the high byte, then
// green, then red. These are the only conversions between that form and QColor.
using TColor = qint32;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

namespace Durvan
{
QColor colorFromTColor(TColor color);
TColor tcolorFromColor(const QColor &color);
// Resolves the platform's system colours (high byte set) to plain $BBGGRR values.
TColor ColorToRGB(TColor color);
constexpr int redOf(TColor c)
{
    return c & 0xFF;
}
constexpr int greenOf(TColor c)
{
    return (c >> 8) & 0xFF;
}
constexpr int blueOf(TColor c)
{
    return (c >> 16) & 0xFF;
}
constexpr TColor makeTColor(int red, int green, int blue)
{
    return red + green * 256 + blue * 65536;
}
} // namespace Durvan
