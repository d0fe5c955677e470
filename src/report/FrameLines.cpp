/*
 * Gathers line segments by pen (colour and width). Horizontal and vertical ones are grouped by
 * their rounded coordinate; any other line is kept as it is. draw merges the spans of each group
 * and sends each pen's lines in one drawLines call. The maps are ordered, so the pens and lines
 * come out in the same order every time.
 */
#include "report/FrameLines.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPen>

namespace Durvan::Report
{
namespace
{
// Positions in hundredths of a layout pixel, so that sides computed apart still meet.
qint64 key(double position)
{
    // 10.004 and 9.996 both give the key 1000, so they land on the same line.
    return std::llround(position * 100);
}

// Joins the intervals that overlap or touch.
std::vector<std::pair<double, double>> merged(std::vector<std::pair<double, double>> spans)
{
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<double, double>> result;
    for (const auto &span : spans)
    {
        // The spans are sorted by their start. Gaps up to half a pixel still join: [0,10] and
        // [10.4,20] give [0,20], while [0,10] and [11,20] stay apart.
        if (!result.empty() && span.first <= result.back().second + 0.5)
            result.back().second = std::max(result.back().second, span.second);
        else
            result.push_back(span);
    }
    return result;
}
} // namespace

void FrameLines::add(const QLineF &line, const QColor &colour, double width)
{
    Lines &lines = m_pens[Pen{colour.rgba(), width}];
    // Only an exactly equal y or x counts; a nearly straight line goes to other, unmerged.
    if (line.y1() == line.y2())
        lines.horizontal[key(line.y1())].emplace_back(std::min(line.x1(), line.x2()), std::max(line.x1(), line.x2()));
    else if (line.x1() == line.x2())
        lines.vertical[key(line.x1())].emplace_back(std::min(line.y1(), line.y2()), std::max(line.y1(), line.y2()));
    else
        lines.other.push_back(line);
}

void FrameLines::draw(QPainter &painter) const
{
    for (const auto &[pen, lines] : m_pens)
    {
        QPen qpen(QColor::fromRgba(pen.colour), pen.width);
        // Square caps extend each end by half the width, so the ends of joined sides meet and the
        // corners close.
        qpen.setCapStyle(Qt::SquareCap);
        painter.setPen(qpen);
        painter.setBrush(Qt::NoBrush);
        std::vector<QLineF> all = lines.other;
        for (const auto &[y, spans] : lines.horizontal)
        {
            for (const auto &[x1, x2] : merged(spans))
                all.emplace_back(x1, y / 100.0, x2, y / 100.0);
        }
        for (const auto &[x, spans] : lines.vertical)
        {
            for (const auto &[y1, y2] : merged(spans))
                all.emplace_back(x / 100.0, y1, x / 100.0, y2);
        }
        painter.drawLines(all.data(), int(all.size()));
    }
}
} // namespace Durvan::Report
