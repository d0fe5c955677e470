#include "sheet/QVGrideModel.h"

// Rows gathered from a buffer of cells: merged into a matching row or added, and a table
// built from the distinct rows of another.

#include <cmath>

#include "foundation/CurrencyFunctions.h"
#include "foundation/QVStringTools.h"
#include "sheet/NumberReading.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan;

namespace
{
QString sameText(const QString &text)
{
    return text.trimmed().toLower();
}

// Four decimals at most, "." as the point, no separators and no trailing zeros.
QString plainDecimal(double value)
{
    const double rounded = std::round(value * 10000.0) / 10000.0;
    QString text = QString::number(rounded, 'f', 4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    if (text == u"-0"_s)
        text = u"0"_s;
    return text;
}

QString addedNumbers(const QString &a, const QString &b)
{
    return plainDecimal(NumberCellValue(a) + NumberCellValue(b));
}

// The comma list `list` with `item` appended unless it already holds it.
QString collectedText(const QString &list, const QString &item)
{
    TQKStrings items;
    items.Init(u',', false);
    items.SetText(list);
    if (items.Contains(item, true) < 0)
        items.Add(item);
    return items.Text();
}
} // namespace

bool TQVGrideModel::AddBuffer(const QStringList &iBuff, bool iDistict, bool iCanExchange, int iCountColIndex,
                              QList<LeftOutCell> *leftOut)
{
    if (iBuff.isEmpty())
        return false;
    // The values go in as a user's write: a number column takes no text that is no number, and
    // a count it refuses adds no goods.
    QStringList buff = iBuff;
    QList<int> refused;
    for (int c = 1; c < ColCount() && c < buff.size(); ++c)
    {
        if (const std::optional<QString> text = UserCellText(c, buff.at(c)))
            buff[c] = *text;
        else
        {
            refused.append(c);
            buff[c].clear();
        }
    }
    // A count below one, as a whole number, adds no goods: "0", "0.4" and "1-1" alike.
    if (iCountColIndex >= 0 && std::nearbyint(NumberCellValue(buff.value(iCountColIndex))) < 1)
        return false;
    const int match = iDistict ? firstMatchingRow(buff, iCanExchange) : -1;
    int row = match;
    if (match > 0)
        mergeInto(match, buff);
    else
    {
        row = appendRow();
        const int all = allRow(row);
        for (int c = 0; c < ColCount() && c < buff.size(); ++c)
            m_cells.setText(c, all, buff.at(c));
        if (m_updateDepth == 0)
            emit dataChanged(index(row - 1, 0), index(row - 1, ColCount() - 1));
        cellsChanged(0, row, ColCount() - 1, row);
    }
    if (leftOut)
    {
        for (const int c : std::as_const(refused))
            leftOut->append(leftOutCell(c, row, iBuff.at(c)));
    }
    return true;
}

void TQVGrideModel::AddBufferToRow(const QStringList &cells, bool merge, bool allowExchange, int countCol)
{
    AddBuffer(cells, merge, allowExchange, countCol);
}

int TQVGrideModel::firstMatchingRow(const QStringList &buff, bool canExchange) const
{
    const QList<int> &exchange = DistinctData.ExchangeDistinct;
    for (int r = 1; r <= DataRowCount(); ++r)
    {
        bool allEqual = true;
        bool othersEqual = true;
        for (const auto &[src, dst] : DistinctData.DistinctCols)
        {
            Q_UNUSED(src);
            if (sameText(buff.value(dst)) == sameText(Cell(dst, r)))
                continue;
            allEqual = false;
            if (!exchange.contains(dst))
                othersEqual = false;
        }
        if (allEqual)
            return r;
        if (!canExchange || !othersEqual || exchange.isEmpty())
            continue;
        bool crosswise = true;
        const qsizetype k = exchange.size();
        for (qsizetype j = 0; j < k && crosswise; ++j)
            crosswise = sameText(buff.value(exchange.at(j))) == sameText(Cell(exchange.at(k - 1 - j), r));
        if (crosswise)
            return r;
    }
    return -1;
}

void TQVGrideModel::mergeInto(int row, const QStringList &buff)
{
    for (const auto &[src, dst] : DistinctData.MergeSumCols)
    {
        Q_UNUSED(src);
        SetCell(dst, row, addedNumbers(buff.value(dst), Cell(dst, row)));
    }
    for (const auto &[src, dst] : DistinctData.MergeStrCols)
    {
        Q_UNUSED(src);
        SetCell(dst, row, collectedText(Cell(dst, row), buff.value(dst)));
    }
}

namespace Durvan
{
bool CalculateAutoDistinct(const TQVGrideModel &src, TQVGrideModel &dst, const TAutoDistinctData &data)
{
    dst.BeginUpdate();
    dst.ClearDataRows();
    for (int i = 1; i <= src.DataRowCount(); ++i)
    {
        int match = -1;
        for (int j = 1; j <= dst.DataRowCount() && match < 0; ++j)
        {
            bool equal = true;
            for (const auto &[s, d] : data.DistinctCols)
                equal = equal && sameText(src.Cell(s, i)) == sameText(dst.Cell(d, j));
            if (equal)
                match = j;
        }
        if (match < 0)
        {
            dst.AddRow();
            const int row = dst.DataRowCount();
            // The first row of a group brings its merge-text values too, or they would be lost.
            for (const auto *pairs : {&data.DistinctCols, &data.MergeSumCols, &data.MergeStrCols})
                for (const auto &[s, d] : *pairs)
                    dst.SetCell(d, row, src.Cell(s, i));
            continue;
        }
        for (const auto &[s, d] : data.MergeSumCols)
            dst.SetCell(d, match, addedNumbers(src.Cell(s, i), dst.Cell(d, match)));
        for (const auto &[s, d] : data.MergeStrCols)
            dst.SetCell(d, match, collectedText(dst.Cell(d, match), src.Cell(s, i)));
    }
    dst.EndUpdate();
    return true;
}
} // namespace Durvan
