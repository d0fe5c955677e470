#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QPoint>
#include <QString>

class TQVGrideModel;

// The row commands of an invoice grid, in grid addresses: row 0 is the header, data rows count
// from 1, the footer comes last. A command whose row is not a data row does nothing. Hidden
// rows of a filter keep their place among the others.
namespace Durvan
{
// An empty row before or after a data row (after row 0 inserts first). Gives the new row.
int InsertGridRow(TQVGrideModel &model, int row, bool after);
bool DeleteGridRow(TQVGrideModel &model, int row);
// Removes several rows, only while more than one data row would be left to remove from
// (header, footer and at least two data rows).
bool DeleteGridRows(TQVGrideModel &model, const QList<int> &rows);

enum class RowMove
{
    First,
    Up,
    Down,
    Last
};
// Moves a data row and gives the row it went to, or -1 when it cannot move that way.
int MoveGridRow(TQVGrideModel &model, int row, RowMove move);

// The look-up while typing: the text of the first other data row of the column that begins
// with what was typed (ignoring case) and goes on past it; empty when none does.
QString LookUpCompletion(const TQVGrideModel &model, int col, int row, const QString &typed);
} // namespace Durvan

// The A-Z / Z-A sort of a grid: the rows themselves are reordered, and the order from before
// the sort is kept so that choosing the sort again puts it back, edits included.
class GridSort
{
public:
    enum class State
    {
        None,
        Ascending,
        Descending
    };

    // The sort items act as switches: choosing the applied one removes the sort; choosing the
    // other sorts the other way.
    void Toggle(TQVGrideModel &model, int col, bool ascending);
    // Pressing the header on another column forgets the sort (the rows stay as they are).
    void ColumnPressed(int col);
    State state() const { return m_state; }
    int column() const { return m_column; }

private:
    void restore(TQVGrideModel &model);

    State m_state = State::None;
    int m_column = -1;
    // For each sorted row, the place it had before the sort.
    QList<int> m_before;
};

// The search over a grid: a part of a cell's shown text, ignoring case, from column 1 of row 1
// on, row by row; one column or all.
class GridSearch
{
public:
    // Starts over with a new text and column (-1: every column).
    void Start(const QString &text, int column);
    // The next matching cell after the last one found; none at the end. Cells of columns
    // `searchable` refuses (hidden ones) never match.
    std::optional<QPoint> FindNext(const TQVGrideModel &model, const std::function<bool(int col)> &searchable);

private:
    QString m_text;
    int m_column = -1;
    QPoint m_last{0, 1}; // column, row of the last match; the search goes on after it
};
