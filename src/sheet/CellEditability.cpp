/*
 * Decides whether a grid cell may be typed into by joining a column test (ordinary table, not
 * calculated, positive width) with a constant-cell test, and shades a colour one way or the other
 * by theme.
 */
#include "sheet/CellEditability.h"

#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "sheet/QVGrideModel.h"
#include "sheet/SheetConfig.h"

namespace Durvan
{
bool ColumnEditable(const TConfigDataTable &config, const TQVGrideModel &model, int col)
{
    // A column absent from ColumnsType counts as normal, and a width text that does not parse
    // reads as 0, so that column counts as hidden.
    return config.TableType == TTableType::ttNormal && col >= 1 && col < model.ColCount()
           && config.ColumnsType.value(col, TColumnType::ctNormal) != TColumnType::ctCalc
           && StrToIntLoose(model.ColsAttrib.at(col).Width, 0) > 0;
}

bool ConstantCell(const TConfigDataTable &config, int col, int row)
{
    // Contains returns an index, so a result of 0 or more means listed; the row list counts from
    // 0, so grid row 3 is looked up as "2".
    return config.ConstCols.Contains(QString::number(col), false) >= 0
           && config.ConstRows.Contains(QString::number(row - 1), false) >= 0;
}

bool CellEditable(const TConfigDataTable &config, const TQVGrideModel &model, int col, int row)
{
    return ColumnEditable(config, model, col) && !ConstantCell(config, col, row);
}

TColor ShadeForTheme(TColor color, float factor, bool darkTheme)
{
    // Only the sign of the factor changes with the theme.
    return AdjustColorBrightness(color, true, darkTheme ? factor : -factor);
}
} // namespace Durvan
