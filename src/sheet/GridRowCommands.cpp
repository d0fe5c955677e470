/*
 * Carries out the grid's row commands (insert, delete, move, type-ahead look-up), its switchable
 * column sort and its cell search, all over a TQVGrideModel. Deletes, moves and sorts never edit
 * shown rows in place: they copy the full list from DataRows(), change it and hand it back through
 * SetDataRows, so rows hidden by a filter travel with the rest. Shown row numbers are turned into
 * full-list indexes by allIndex. GridSort keeps, for each row, its place before sorting, so that
 * its restore step can undo the sort. GridSearch remembers its last match so each FindNext call
 * resumes after it.
 */
#include "sheet/GridRowCommands.h"

#include <algorithm>
#include <numeric>

#include <QCollator>

#include "foundation/CurrencyFunctions.h"
#include "sheet/QVGrideModel.h"

namespace
{
bool isDataRow(const TQVGrideModel &model, int row)
{
    return row >= 1 && row <= model.DataRowCount();
}

// Data row of the grid (shown rows) as an index into DataRows() (all rows).
int allIndex(const TQVGrideModel &model, int row)
{
    int shown = 0;
    for (int all = 1; all <= model.AllDataRowCount(); ++all)
    {
        if (model.RowShown(all) && ++shown == row)
            return all - 1;
    }
    return -1;
}

bool blankRow(const QStringList &cells)
{
    return std::all_of(cells.cbegin(), cells.cend(), [](const QString &cell) { return cell.trimmed().isEmpty(); });
}
} // namespace

namespace Durvan
{
QString LookUpCompletion(const TQVGrideModel &model, int col, int row, const QString &typed)
{
    if (typed.isEmpty())
        return {};
    for (int r = 1; r <= model.DataRowCount(); ++r)
    {
        const QString text = model.Cell(col, r);
        // The longer-than-typed test means a cell equal to what was typed offers no completion;
        // the row being edited is skipped so it cannot complete itself.
        if (r != row && text.size() > typed.size() && text.startsWith(typed, Qt::CaseInsensitive))
            return text;
    }
    return {};
}

int InsertGridRow(TQVGrideModel &model, int row, bool after)
{
    // Before row 1 and after row 0 both clamp to 0 and give row 1; before row 3 gives at 2 and
    // returns 3.
    const int at = std::clamp(after ? row : row - 1, 0, model.DataRowCount());
    model.InsertRow(at);
    return at + 1;
}

bool DeleteGridRow(TQVGrideModel &model, int row)
{
    if (!isDataRow(model, row))
        return false;
    QList<QStringList> rows = model.DataRows();
    rows.removeAt(allIndex(model, row));
    model.SetDataRows(rows);
    return true;
}

bool DeleteGridRows(TQVGrideModel &model, const QList<int> &rows)
{
    if (model.DataRowCount() < 2)
        return false;
    QList<int> indexes;
    for (const int row : rows)
    {
        if (isDataRow(model, row))
            indexes.append(allIndex(model, row));
    }
    if (indexes.isEmpty())
        return false;
    // Removing from the highest index down keeps the lower indexes valid, and dropping duplicates
    // keeps a row picked twice from removing its neighbour as well.
    std::sort(indexes.begin(), indexes.end(), std::greater<>());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    QList<QStringList> data = model.DataRows();
    for (const int index : indexes)
        data.removeAt(index);
    model.SetDataRows(data);
    return true;
}

int MoveGridRow(TQVGrideModel &model, int row, RowMove move)
{
    const int last = model.DataRowCount();
    if (!isDataRow(model, row))
        return -1;
    int target = row;
    switch (move)
    {
    case RowMove::First:
        target = 1;
        break;
    case RowMove::Up:
        target = row - 1;
        break;
    case RowMove::Down:
        target = row + 1;
        break;
    case RowMove::Last:
        target = last;
        break;
    }
    if (target == row || !isDataRow(model, target))
        return -1;
    QList<QStringList> data = model.DataRows();
    // The indexes are of the full list, so a row moved up past a hidden row lands where the shown
    // target was, with the hidden row now after it.
    data.move(allIndex(model, row), allIndex(model, target));
    model.SetDataRows(data);
    return target;
}
} // namespace Durvan

void GridSort::ColumnPressed(int col)
{
    // Pressing the sorted column again keeps the sort and its remembered order.
    if (col == m_column)
        return;
    m_state = State::None;
    m_before.clear();
    m_column = col;
}

void GridSort::Toggle(TQVGrideModel &model, int col, bool ascending)
{
    const State wanted = ascending ? State::Ascending : State::Descending;
    if (m_state == wanted && m_column == col)
    {
        restore(model);
        return;
    }
    QList<QStringList> rows = model.DataRows();
    // The first sort remembers the order; a second one (the other way) keeps that memory.
    QList<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // A new sort, another column or a changed row count starts the memory from the identity;
    // otherwise the memory is carried through below.
    if (m_state == State::None || m_column != col || m_before.size() != rows.size())
        m_before = order;
    const int cell = col - 1;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    const auto less = [&](int a, int b) {
        const QStringList &left = rows.at(a);
        const QStringList &right = rows.at(b);
        // Rows nobody wrote in stay at the end, whichever way the sort goes.
        if (blankRow(left) != blankRow(right))
            return blankRow(right);
        const QString x = left.value(cell).trimmed();
        const QString y = right.value(cell).trimmed();
        // Numbers by the value the grid computed for them: "2x1500" is 3000, after "5".
        const auto number = [](const QString &text) { return text.isEmpty() || Durvan::IsNumberCellText(text); };
        // Only when both cells are numbers or empty are they compared by value; a number against a
        // text falls to the collator, which compares digits by value and ignores case.
        const int compared = number(x) && number(y) ? (Durvan::NumberCellValue(x) < Durvan::NumberCellValue(y)   ? -1
                                                       : Durvan::NumberCellValue(x) > Durvan::NumberCellValue(y) ? 1
                                                                                                                 : 0)
                                                    : collator.compare(x, y);
        return ascending ? compared < 0 : compared > 0;
    };
    // The stable sort keeps rows that compare equal in their current order.
    std::stable_sort(order.begin(), order.end(), less);
    QList<QStringList> sorted;
    QList<int> before;
    for (const int index : order)
    {
        sorted.append(rows.at(index));
        // Composing keeps each row's place from before the first sort: entry i is the original
        // place of the row now at i.
        before.append(m_before.at(index));
    }
    m_before = before;
    m_state = wanted;
    m_column = col;
    model.SetDataRows(sorted);
}

void GridSort::restore(TQVGrideModel &model)
{
    QList<QStringList> rows = model.DataRows();
    // Rows added or removed meanwhile leave no order to go back to: the rows stay as they are.
    if (m_before.size() == rows.size())
    {
        QList<QStringList> restored(rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i)
            restored[m_before.at(i)] = rows.at(i);
        model.SetDataRows(restored);
    }
    m_state = State::None;
    m_before.clear();
}

void GridSearch::Start(const QString &text, int column)
{
    m_text = text;
    m_column = column;
    m_last = QPoint(0, 1);
}

std::optional<QPoint> GridSearch::FindNext(const TQVGrideModel &model, const std::function<bool(int col)> &searchable)
{
    if (m_text.isEmpty())
        return std::nullopt;
    const int lastRow = model.DataRowCount();
    for (int row = m_last.y(); row <= lastRow; ++row)
    {
        // Only the row of the last match starts after that column; every later row starts at
        // column 1, and column 0 is never searched.
        const int firstCol = row == m_last.y() ? m_last.x() + 1 : 1;
        for (int col = std::max(firstCol, 1); col < model.ColCount(); ++col)
        {
            if ((m_column >= 0 && col != m_column) || (searchable && !searchable(col)))
                continue;
            if (model.DisplayText(col, row).contains(m_text, Qt::CaseInsensitive))
            {
                m_last = QPoint(col, row);
                return m_last;
            }
        }
    }
    // Left past the end, so further calls find nothing until Start begins again.
    m_last = QPoint(model.ColCount(), lastRow);
    return std::nullopt;
}
