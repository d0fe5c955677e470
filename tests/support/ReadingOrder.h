#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

namespace DurvanTest
{
// Whether `typed` (three characters or more), found within `shown`, is drawn in its own order from
// left to right when `shown` stands in a right-to-left line, as the program's lists and grids draw
// it: each place between two of its characters lies right of the one before. "2.5*2" drawn as
// "2*2.5" does not. The places at its ends are left out: there the caret may stand on either side.
inline bool DrawnAsTyped(const QString &shown, const QString &typed, const QFont &font)
{
    const qsizetype first = shown.indexOf(typed);
    if (first < 0 || typed.size() < 3)
        return false;
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(4000);
    layout.endLayout();
    for (qsizetype i = first + 1; i + 1 < first + typed.size(); ++i)
    {
        if (line.cursorToX(static_cast<int>(i)) >= line.cursorToX(static_cast<int>(i + 1)))
            return false;
    }
    return true;
}
} // namespace DurvanTest
