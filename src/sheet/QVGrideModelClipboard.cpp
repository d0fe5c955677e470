#include "sheet/QVGrideModel.h"

// Copying, pasting and filling series over a table's cells.

#include "foundation/QVStringTools.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan;

QString TQVGrideModel::CopyText(const QRect &cells) const
{
    QStringList lines;
    for (int r = cells.top(); r <= cells.bottom(); ++r)
    {
        QStringList values;
        for (int c = cells.left(); c <= cells.right(); ++c)
            values.append(Cell(c, r));
        lines.append(values.join(u'\t'));
    }
    return lines.join(u'\n');
}

void TQVGrideModel::PasteText(const QString &text, const QRect &cells,
                              const std::function<bool(int col, int row)> &canWrite)
{
    QString plain = text;
    plain.replace(u"\r\n"_s, u"\n"_s);
    if (plain.endsWith(u'\n'))
        plain.chop(1);
    if (plain.isEmpty() || !cells.isValid())
        return;
    QList<QStringList> values;
    for (const QString &line : plain.split(u'\n'))
        values.append(line.split(u'\t'));
    const int lines = static_cast<int>(values.size());
    const int width = static_cast<int>(values.first().size());

    // What goes where, in grid addresses.
    QMap<std::pair<int, int>, QString> writes;
    if (lines == 2 && width == 1 && values.at(1).size() == 1 && cells.height() > 2)
    {
        for (int c = cells.left(); c <= cells.right(); ++c)
        {
            const QStringList series = PastedSeries(values.at(0).at(0), values.at(1).at(0), cells.height(),
                                                    MoneyDecimals(), SeriesCalendar(c));
            for (int i = 0; i < cells.height(); ++i)
                writes.insert({c, cells.top() + i}, series.at(i));
        }
    }
    else if (lines == 1 && width == 2 && cells.width() > 2)
    {
        const QStringList series = PastedSeries(values.at(0).at(0), values.at(0).at(1), cells.width(), MoneyDecimals(),
                                                SeriesCalendar(cells.left()));
        for (int r = cells.top(); r <= cells.bottom(); ++r)
            for (int i = 0; i < cells.width(); ++i)
                writes.insert({cells.left() + i, r}, series.at(i));
    }
    else if (lines == 1 && width == 1)
    {
        for (int r = cells.top(); r <= cells.bottom(); ++r)
            for (int c = cells.left(); c <= cells.right(); ++c)
                writes.insert({c, r}, values.at(0).at(0));
    }
    else
    {
        for (int i = 0; i < lines; ++i)
            for (int j = 0; j < values.at(i).size(); ++j)
                writes.insert({cells.left() + j, cells.top() + i}, values.at(i).at(j));
    }

    writeMany(writes, canWrite);
}

void TQVGrideModel::FillSeries(const QRect &source, const QRect &target,
                               const std::function<bool(int col, int row)> &canWrite)
{
    if (!source.isValid() || !target.contains(source) || target == source)
        return;
    QMap<std::pair<int, int>, QString> writes;
    if (target.height() > source.height())
    {
        for (int c = source.left(); c <= source.right(); ++c)
        {
            const QString first = Cell(c, source.top());
            const QString second = source.height() >= 2 ? Cell(c, source.top() + 1) : first;
            const QStringList series = PastedSeries(first, second, target.height(), MoneyDecimals(), SeriesCalendar(c));
            for (int r = source.bottom() + 1; r <= target.bottom(); ++r)
                writes.insert({c, r}, series.at(r - target.top()));
        }
    }
    else
    {
        for (int r = source.top(); r <= source.bottom(); ++r)
        {
            const QString first = Cell(source.left(), r);
            const QString second = source.width() >= 2 ? Cell(source.left() + 1, r) : first;
            const QStringList series =
                PastedSeries(first, second, target.width(), MoneyDecimals(), SeriesCalendar(source.left()));
            for (int c = source.right() + 1; c <= target.right(); ++c)
                writes.insert({c, r}, series.at(c - target.left()));
        }
    }
    writeMany(writes, canWrite);
}

void TQVGrideModel::writeMany(const QMap<std::pair<int, int>, QString> &writes,
                              const std::function<bool(int col, int row)> &canWrite)
{
    // One change for them all: one footer update, one repaint.
    int fromCol = ColCount(), toCol = -1, fromRow = RowCount(), toRow = -1;
    for (auto it = writes.cbegin(); it != writes.cend(); ++it)
    {
        const auto [c, r] = it.key();
        if (c < 1 || c >= ColCount() || !isData(r) || (canWrite && !canWrite(c, r)))
            continue;
        if (!m_cells.setText(c, allRow(r), it.value()))
            continue;
        fromCol = std::min(fromCol, c);
        toCol = std::max(toCol, c);
        fromRow = std::min(fromRow, r);
        toRow = std::max(toRow, r);
    }
    if (toCol < 0)
        return;
    if (m_updateDepth == 0)
        emit dataChanged(index(fromRow - 1, fromCol), index(toRow - 1, toCol));
    cellsChanged(fromCol, fromRow, toCol, toRow);
}
