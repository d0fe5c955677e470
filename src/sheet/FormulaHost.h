#pragma once

#include <QString>
#include <QStringList>

#include "foundation/ColorUtils.h"
#include "foundation/QVLanguage.h"

// What the formula engine needs from an invoice grid: its cells, the float-only attribute of a
// column, cell colours and adding a row. The real grid implements it; tests use a table.
class FormulaGrid
{
public:
    virtual ~FormulaGrid() = default;

    virtual int ColCount() const = 0;
    virtual int RowCount() const = 0;
    virtual QString Cell(int col, int row) const = 0;
    // The texts of a whole row, column 0 first, for grids that keep rows that way: reading a
    // row at once spares a call and a copy per cell. nullptr for a row outside the grid, or
    // when the grid keeps its cells otherwise (Cell then serves).
    virtual const QStringList *RowCells(int row) const;
    // True when the cell's text is exactly the general text of a number without a sign (as a
    // formula writes it), so that the number can stand for the text; `value` is that number.
    // False for any other text, and from grids that keep no numbers: the text then serves.
    virtual bool CellNumber(int col, int row, double &value) const;
    // CellNumber for the first `count` cells of a row at once (count at most ColCount): its
    // answers in `exact`, its numbers in `values`. A row's formulas read every cell of it, and
    // one call per row spares a call and the address checks per cell. False, with nothing
    // written, from grids that keep no numbers and for a row outside the grid.
    virtual bool RowNumbers(int row, int count, bool *exact, double *values) const;
    // A count that grows with every change of the grid's texts or rows, so that numbers read
    // from it may be used again while the count stays; false from grids that keep none, whose
    // cells are then read again.
    virtual bool CellChanges(quint64 &count) const;
    // A cell outside the grid is ignored.
    virtual void SetCell(int col, int row, const QString &text) = 0;
    // SetCell with the general text of `number` (AssignFloatText's, `form` as there), as a
    // formula writes a number it kept: a grid may write the text straight into the cell, and
    // keep the number rather than read it back from the text.
    virtual void SetNumberCell(int col, int row, double number, int form);
    virtual bool IsFloatOnlyColumn(int col) const = 0;
    virtual void SetCellColor(int col, int row, TColor color) = 0;
    // Cells are the new row's columns from 0; countCol is the count column (-1 for none).
    virtual void AddBufferToRow(const QStringList &cells, bool merge, bool allowExchange, int countCol) = 0;
};

// What the engine needs from the end-calculation field list: the texts of its fields.
class FormulaFieldList
{
public:
    virtual ~FormulaFieldList() = default;

    virtual int FieldCount() const = 0;
    virtual QString FieldText(int index) const = 0;
    virtual void SetFieldText(int index, const QString &text) = 0;
};

// What the formula functions need from the window that shows the sheet: its grids, the active
// table, the row each table calculated last, row colours and the sheet's language.
class FormulaSheetHost
{
public:
    virtual ~FormulaSheetHost() = default;

    // nullptr when the table has no grid.
    virtual FormulaGrid *GridOfTable(int tableIndex) = 0;
    virtual int ActiveTableIndex() const = 0;
    virtual int LastCalculatedRow(int tableIndex) const = 0;
    virtual void SetGrideRowColor(int tableIndex, int row, TColor color) = 0;
    // The language of the current sheet, for numbers in words.
    virtual TQVLanguageType SheetLanguage() const = 0;
};

// A grid held in memory, row 0 being the header row: for the command line and tests.
class MemoryFormulaGrid : public FormulaGrid
{
public:
    MemoryFormulaGrid(int colCount, int rowCount);

    int ColCount() const override { return m_colCount; }
    int RowCount() const override { return static_cast<int>(m_cells.size()); }
    QString Cell(int col, int row) const override;
    const QStringList *RowCells(int row) const override;
    void SetCell(int col, int row, const QString &text) override;
    bool IsFloatOnlyColumn(int col) const override;
    void SetCellColor(int col, int row, TColor color) override;
    void AddBufferToRow(const QStringList &cells, bool merge, bool allowExchange, int countCol) override;

    void setFloatOnlyColumn(int col, bool on);
    // -1 when the cell has no colour of its own.
    TColor CellColor(int col, int row) const;

private:
    bool contains(int col, int row) const;

    int m_colCount = 0;
    QList<QStringList> m_cells;
    QList<QList<TColor>> m_colors;
    QList<bool> m_floatOnly;
};
