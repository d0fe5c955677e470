#include "sheet/LeftOutCells.h"

#include <QStringList>

#include "foundation/QVStringTools.h"

namespace Durvan
{
namespace
{
// The cells a message lists by name; the rest are counted.
constexpr qsizetype LEFT_OUT_LISTED = 10;
} // namespace

QString LeftOutCellsMessage(const QList<LeftOutCell> &cells)
{
    if (cells.isEmpty())
        return {};
    QStringList lines{LeftOutTexts::Cells};
    for (const LeftOutCell &cell : cells.mid(0, LEFT_OUT_LISTED))
    {
        // The text as it was written, whatever the sentence's direction around it: "(1+2)*2"
        // would read "2*(1+2)" in a Persian line, and "۱۲ عدد" set left to right "عدد ۱۲".
        lines.append(LeftOutTexts::Cell.arg(QString::number(cell.row), cell.column.trimmed(),
                                            IsolatedInItsOwnDirection(cell.text.trimmed())));
    }
    if (cells.size() > LEFT_OUT_LISTED)
        lines.append(LeftOutTexts::More.arg(cells.size() - LEFT_OUT_LISTED));
    lines.append(LeftOutTexts::Hint);
    return lines.join(u'\n');
}
} // namespace Durvan
