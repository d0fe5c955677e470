#pragma once

#include <map>
#include <vector>

#include <QColor>
#include <QLineF>

class QPainter;

namespace Durvan::Report
{
// The frame sides of a page's memos, gathered and drawn together after the page's fills and
// texts. A table's cells share their sides and continue each other's, so the sides are merged
// into as few lines as there are rows and columns: every line drawn is a path and a state change
// in a PDF and on a printer.
class FrameLines
{
public:
    void add(const QLineF &line, const QColor &colour, double width);
    void draw(QPainter &painter) const;
    bool isEmpty() const { return m_pens.empty(); }

private:
    struct Pen
    {
        QRgb colour;
        double width;
        bool operator<(const Pen &other) const
        {
            return colour != other.colour ? colour < other.colour : width < other.width;
        }
    };
    struct Lines
    {
        std::map<qint64, std::vector<std::pair<double, double>>> horizontal; // y -> [x1, x2]
        std::map<qint64, std::vector<std::pair<double, double>>> vertical;   // x -> [y1, y2]
        std::vector<QLineF> other;
    };
    std::map<Pen, Lines> m_pens;
};
} // namespace Durvan::Report
