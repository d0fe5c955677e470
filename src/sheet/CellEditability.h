#pragma once

#include "foundation/ColorUtils.h"

struct TConfigDataTable;
class TQVGrideModel;

// Which cells of an invoice table the user may write into, and how cells the user cannot write
// are told apart on screen. The grids, the empty-row test, saving and pasting all ask here.
namespace Durvan
{
// A column the user fills: of an ordinary table, not calculated, and given a width by the
// sheet (a column without one is hidden). Column 0, the row number, never is.
bool ColumnEditable(const TConfigDataTable &config, const TQVGrideModel &model, int col);
// A constant cell: its column is listed among the constant columns and its data row (from 1)
// among the constant rows; a column listed alone stays editable on the other rows.
bool ConstantCell(const TConfigDataTable &config, int col, int row);
// Rows in grid addresses: data rows count from 1.
bool CellEditable(const TConfigDataTable &config, const TQVGrideModel &model, int col, int row);
// A colour a little darker in the light theme and a little lighter in the dark one.
TColor ShadeForTheme(TColor color, float factor, bool darkTheme);
} // namespace Durvan
