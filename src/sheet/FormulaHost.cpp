/*
 * Base behaviour for formula grids, and a grid held in lists of rows. The optional methods of
 * FormulaGrid report that there is nothing to give, so callers fall back to Cell and SetCell.
 * MemoryFormulaGrid keeps texts and colours in parallel row lists and ignores any address outside
 * them.
 */
#include "sheet/FormulaHost.h"

#include "sheet/FormulaValue.h"

const QStringList *FormulaGrid::RowCells(int) const
{
    // Without row lists of its own, a grid is read cell by cell through Cell.
    return nullptr;
}

bool FormulaGrid::CellNumber(int, int, double &) const
{
    return false;
}

bool FormulaGrid::RowNumbers(int, int, bool *, double *) const
{
    return false;
}

bool FormulaGrid::CellChanges(quint64 &) const
{
    return false;
}

// Formats the number as text and hands it to SetCell, so a grid that keeps no numbers still gets
// the same text.
void FormulaGrid::SetNumberCell(int col, int row, double number, int form)
{
    QString text;
    Durvan::AssignFloatText(text, number, form);
    SetCell(col, row, text);
}

// Negative counts are treated as 0. Every row starts with empty texts and with colour -1, meaning
// no colour of its own.
MemoryFormulaGrid::MemoryFormulaGrid(int colCount, int rowCount)
    : m_colCount(std::max(colCount, 0)), m_floatOnly(m_colCount, false)
{
    for (int row = 0; row < std::max(rowCount, 0); ++row)
    {
        m_cells.append(QStringList(m_colCount, QString()));
        m_colors.append(QList<TColor>(m_colCount, -1));
    }
}

bool MemoryFormulaGrid::contains(int col, int row) const
{
    return col >= 0 && col < m_colCount && row >= 0 && row < m_cells.size();
}

QString MemoryFormulaGrid::Cell(int col, int row) const
{
    return contains(col, row) ? m_cells.at(row).at(col) : QString();
}

const QStringList *MemoryFormulaGrid::RowCells(int row) const
{
    return row >= 0 && row < m_cells.size() ? &m_cells.at(row) : nullptr;
}

void MemoryFormulaGrid::SetCell(int col, int row, const QString &text)
{
    if (contains(col, row))
        m_cells[row][col] = text;
}

bool MemoryFormulaGrid::IsFloatOnlyColumn(int col) const
{
    return col >= 0 && col < m_colCount && m_floatOnly.at(col);
}

void MemoryFormulaGrid::setFloatOnlyColumn(int col, bool on)
{
    if (col >= 0 && col < m_colCount)
        m_floatOnly[col] = on;
}

void MemoryFormulaGrid::SetCellColor(int col, int row, TColor color)
{
    if (contains(col, row))
        m_colors[row][col] = color;
}

TColor MemoryFormulaGrid::CellColor(int col, int row) const
{
    return contains(col, row) ? m_colors.at(row).at(col) : -1;
}

// The merge, exchange and count-column arguments are ignored. Extra cells are dropped and missing
// ones stay empty, so every row keeps m_colCount columns.
void MemoryFormulaGrid::AddBufferToRow(const QStringList &cells, bool, bool, int)
{
    QStringList row(m_colCount, QString());
    for (int col = 0; col < m_colCount && col < cells.size(); ++col)
        row[col] = cells.at(col);
    m_cells.append(row);
    m_colors.append(QList<TColor>(m_colCount, -1));
}
