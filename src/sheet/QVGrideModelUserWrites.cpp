#include "sheet/QVGrideModel.h"

// The one rule of what a user's write puts into a cell, held here so that no way of writing
// (typing, paste, fill, group fill, goods, an import) can miss it.

#include <algorithm>
#include <tuple>

#include "foundation/CurrencyFunctions.h"
#include "sheet/NumberReading.h"

using namespace Durvan;

std::optional<QString> TQVGrideModel::UserCellText(int col, const QString &text) const
{
    if (!IsFloatOnlyColumn(col))
        return text;
    const NumberReading reading = ReadNumberText(text);
    if (reading.kind == NumberReading::Kind::Blank)
        return text;
    // A sign alone ("x", "-") is no figure, whatever the calculation makes of it.
    const QString latin = LatinNumberText(text);
    if (!reading.isNumber() || std::none_of(latin.cbegin(), latin.cend(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    // A number in exponent form, as a spreadsheet may write it, is kept as the figure it stands
    // for, so that the cell, the file and the exports show the number the sums take.
    double value = 0;
    if (ReadExponentNumber(text, value))
        return FloatToGeneralText(reading.value);
    return text;
}

QList<LeftOutCell> TQVGrideModel::WriteUserCell(int col, int row, const QString &text)
{
    return WriteUserCells({{{col, row}, text}});
}

QList<LeftOutCell> TQVGrideModel::WriteUserCells(const QMap<std::pair<int, int>, QString> &writes,
                                                 const std::function<bool(int col, int row)> &canWrite)
{
    QMap<std::pair<int, int>, QString> taken;
    // Named row by row, as the user reads the table.
    QList<std::tuple<int, int, QString>> refused;
    for (auto it = writes.cbegin(); it != writes.cend(); ++it)
    {
        const auto [c, r] = it.key();
        if (c < 1 || c >= ColCount() || !isData(r) || (canWrite && !canWrite(c, r)))
            continue;
        if (const std::optional<QString> text = UserCellText(c, it.value()))
            taken.insert(it.key(), *text);
        else
            refused.append({r, c, it.value()});
    }
    writeMany(taken);
    std::sort(refused.begin(), refused.end());
    QList<LeftOutCell> leftOut;
    for (const auto &[r, c, text] : refused)
        leftOut.append(leftOutCell(c, r, text));
    return leftOut;
}

LeftOutCell TQVGrideModel::leftOutCell(int col, int row, const QString &text) const
{
    // The row as its number shows it, which under a filter is not its place on screen.
    bool numbered = false;
    const int shown = Cell(0, row).trimmed().toInt(&numbered);
    return {numbered ? shown : row, Cell(col, 0), text};
}
