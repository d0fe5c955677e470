#pragma once

#include <limits>

#include "report/ReportLayout.h"

// Reading a layout that came from outside within a budget of what it may hold together.
namespace Durvan::Report
{
struct LayoutBudget
{
    // Pages, bands, objects and highlights, all counted alike.
    qint64 maxElements = std::numeric_limits<qint64>::max();
    // The embedded pictures once drawn, four bytes a pixel, measured before they are drawn.
    qint64 maxPictureBytes = std::numeric_limits<qint64>::max();
};

// The error codes of a layout past its budget; any other failure has the code 1.
inline constexpr int LAYOUT_TOO_MANY_ELEMENTS = 2;
inline constexpr int LAYOUT_PICTURES_TOO_LARGE = 3;

// As readReportLayout, and a layout past `budget` is refused as soon as the reading gets there.
Result<ReportLayout> readReportLayout(const QByteArray &xml, const LayoutBudget &budget);
} // namespace Durvan::Report
