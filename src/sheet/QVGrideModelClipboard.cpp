/*
 * Turns a rectangle of grid cells into tab- and newline-separated text, and turns such text or a
 * seeded selection back into cell writes. PasteText and FillSeries each build a map from (column,
 * row) grid addresses to texts and pass it, with the caller's canWrite test, to WriteUserCells,
 * whose returned list holds the cells left out. seriesOf decides how two seed values go on:
 * repeated, counted as numbers, or through PastedSeries. writeMany applies such a map as one
 * change, signalled once over the box of cells it actually changed.
 */
#include "sheet/QVGrideModel.h"

// Copying, pasting and filling series over a table's cells.

#include "foundation/QVStringTools.h"
#include "sheet/NumberReading.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan;

// The rectangle is inclusive on all sides: left 1 to right 3 gives three tab-joined values per
// line, and no newline follows the last line.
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

QList<LeftOutCell> TQVGrideModel::PasteText(const QString &text, const QRect &cells,
                                            const std::function<bool(int col, int row)> &canWrite)
{
    QString plain = text;
    // Windows line ends become plain ones, so splitting on '\n' leaves no '\r' at the end of a
    // line's last value.
    plain.replace(u"\r\n"_s, u"\n"_s);
    // One trailing newline is dropped, or it would count as an extra empty line: "5\n" pasted is
    // the single value "5" and fills the whole selection.
    if (plain.endsWith(u'\n'))
        plain.chop(1);
    // Nothing to paste or no valid target means no writes and nothing left out.
    if (plain.isEmpty() || !cells.isValid())
        return {};
    QList<QStringList> values;
    for (const QString &line : plain.split(u'\n'))
        values.append(line.split(u'\t'));
    const int lines = static_cast<int>(values.size());
    // The width is taken from the first line only; in the general case below, each line is written
    // at its own length.
    const int width = static_cast<int>(values.first().size());

    // What goes where, in grid addresses.
    QMap<std::pair<int, int>, QString> writes;
    // Two lines of one value each, pasted over more than two rows, seed a series in each selected
    // column. It is built per column because seriesOf depends on the column: "1" and "3" over five
    // rows give 1, 3, 5, 7, 9.
    if (lines == 2 && width == 1 && values.at(1).size() == 1 && cells.height() > 2)
    {
        for (int c = cells.left(); c <= cells.right(); ++c)
        {
            const QStringList series = seriesOf(c, values.at(0).at(0), values.at(1).at(0), cells.height());
            for (int i = 0; i < cells.height(); ++i)
                writes.insert({c, cells.top() + i}, series.at(i));
        }
    }
    else if (lines == 1 && width == 2 && cells.width() > 2)
    {
        // One line of two values over more than three columns... rather, over more than two
        // columns, gives one series built with the left column's type, and it is repeated on every
        // selected row.
        const QStringList series = seriesOf(cells.left(), values.at(0).at(0), values.at(0).at(1), cells.width());
        for (int r = cells.top(); r <= cells.bottom(); ++r)
            for (int i = 0; i < cells.width(); ++i)
                writes.insert({cells.left() + i, r}, series.at(i));
    }
    else if (lines == 1 && width == 1)
    {
        // A single value fills every selected cell.
        for (int r = cells.top(); r <= cells.bottom(); ++r)
            for (int c = cells.left(); c <= cells.right(); ++c)
                writes.insert({c, r}, values.at(0).at(0));
    }
    else
    {
        // Any other block is laid out from the selection's top-left corner; the selection's size
        // does not clip it.
        for (int i = 0; i < lines; ++i)
            for (int j = 0; j < values.at(i).size(); ++j)
                writes.insert({cells.left() + j, cells.top() + i}, values.at(i).at(j));
    }

    return WriteUserCells(writes, canWrite);
}

// Carries the source cells on into the target: downward when the target is taller, otherwise to
// the right. The target must contain the source and differ from it. Each series is as long as the
// target and indexed from the target's first row or column, so the source cells stand at the start
// of it and only the cells past the source are written. With source rows 2 and 3 holding 10 and 20
// and a target of rows 2 to 6, rows 4 to 6 get 30, 40 and 50.
QList<LeftOutCell> TQVGrideModel::FillSeries(const QRect &source, const QRect &target,
                                             const std::function<bool(int col, int row)> &canWrite)
{
    if (!source.isValid() || !target.contains(source) || target == source)
        return {};
    QMap<std::pair<int, int>, QString> writes;
    if (target.height() > source.height())
    {
        for (int c = source.left(); c <= source.right(); ++c)
        {
            const QString first = Cell(c, source.top());
            // A one-row source seeds with the same value twice, so seriesOf repeats it; a taller
            // source uses only its first two rows.
            const QString second = source.height() >= 2 ? Cell(c, source.top() + 1) : first;
            const QStringList series = seriesOf(c, first, second, target.height());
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
            const QStringList series = seriesOf(source.left(), first, second, target.width());
            for (int c = source.right() + 1; c <= target.right(); ++c)
                writes.insert({c, r}, series.at(c - target.left()));
        }
    }
    return WriteUserCells(writes, canWrite);
}

QStringList TQVGrideModel::seriesOf(int col, const QString &first, const QString &second, int count) const
{
    // One cell is repeated as it was written, whatever figures it holds ("10/3" stays 10/3, not
    // 3.33; "Model 1.5" in a description stays whole).
    if (first == second)
        return QStringList(count, first);
    // Only float-only columns read the seeds as the grid's numbers; in any other column they go to
    // PastedSeries as text.
    if (IsFloatOnlyColumn(col))
    {
        // Two cells the grid reads as numbers go on from those numbers, not from their digits
        // read loosely ("1.5x2" is 3, not 1.52). A date keeps its own series.
        const NumberReading a = ReadNumberText(first);
        const NumberReading b = ReadNumberText(second);
        // Seeds that DateSeries can read as dates are left to PastedSeries. NumberSeries is told
        // the series is decimal when either seed has a '.'.
        if (a.isNumber() && b.isNumber() && DateSeries(first, second, count, SeriesCalendar(col)).isEmpty())
            return NumberSeries(a.value, b.value, count, MoneyDecimals(),
                                first.contains(u'.') || second.contains(u'.'));
    }
    // PastedSeries tries decimals, dates, times and whole numbers in that order, and otherwise
    // alternates the two texts.
    return PastedSeries(first, second, count, MoneyDecimals(), SeriesCalendar(col));
}

// The bounds start inverted, so the first accepted write sets them and later ones only widen them.
void TQVGrideModel::writeMany(const QMap<std::pair<int, int>, QString> &writes)
{
    // One change for them all: one footer update, one repaint.
    int fromCol = ColCount(), toCol = -1, fromRow = RowCount(), toRow = -1;
    for (auto it = writes.cbegin(); it != writes.cend(); ++it)
    {
        const auto [c, r] = it.key();
        // Column 0 and grid rows that are not data rows are never written.
        if (c < 1 || c >= ColCount() || !isData(r))
            continue;
        // A write that setText reports as not made leaves the changed range as it was.
        if (!m_cells.setText(c, allRow(r), it.value()))
            continue;
        fromCol = std::min(fromCol, c);
        toCol = std::max(toCol, c);
        fromRow = std::min(fromRow, r);
        toRow = std::max(toRow, r);
    }
    // Nothing changed, so neither signal is sent.
    if (toCol < 0)
        return;
    // Grid data rows count from 1, model rows from 0, hence row - 1. Inside an update bracket
    // (m_updateDepth above 0) dataChanged is held back, but cellsChanged is always called.
    if (m_updateDepth == 0)
        emit dataChanged(index(fromRow - 1, fromCol), index(toRow - 1, toCol));
    cellsChanged(fromCol, fromRow, toCol, toRow);
}
