/*
 * Checks Durvan::CellEditable against a five-column model. The row-number column, calculated
 * columns and zero-width columns are refused. So is any cell where a constant column meets a
 * constant row, and every cell once the table is auto-distinct.
 */
#include <gtest/gtest.h>

#include "sheet/CellEditability.h"
#include "sheet/QVGrideModel.h"
#include "sheet/SheetConfig.h"

using namespace Qt::Literals::StringLiterals;

TEST(CellEditability, ConstantCellsCalculatedAndHiddenColumnsAreNotWritten)
{
    TQVGrideModel model{0};
    model.setColCount(5);
    model.SetAttribs(u"n,n,n,n,n"_s);
    // Column 3 gets width "0", which the {3,2} case expects to be read as hidden.
    const QStringList widths{u"10"_s, u"30"_s, u"20"_s, u"0"_s, u"20"_s};
    for (int c = 0; c < 5; ++c)
        model.ColsAttrib[c].Width = widths.at(c);
    TConfigDataTable config;
    config.ColumnsType = {TColumnType::ctNormal, TColumnType::ctNormal, TColumnType::ctNormal, TColumnType::ctNormal,
                          TColumnType::ctCalc};
    config.ConstCols = TQKStrings(u"2"_s);
    config.ConstRows = TQKStrings(u"0,2"_s); // data rows 1 and 3

    // Each tuple is column, row, expected. Column 2 with data rows 1 and 3 are the only places a
    // constant column crosses a constant row, so only those two cells are refused for constancy.
    const QList<std::tuple<int, int, bool>> cells{
        {0, 1, false}, // the row number
        {1, 1, true},  {2, 1, false}, {2, 2, true},
        {2, 3, false}, {1, 3, true}, // a constant row alone leaves other columns open
        {3, 2, false},               // no width: hidden
        {4, 2, false},               // calculated
    };
    for (const auto &[col, row, editable] : cells)
        EXPECT_EQ(Durvan::CellEditable(config, model, col, row), editable) << col << ',' << row;
    // Changing only the table type turns cell (1,1), open above, into a refused one.
    config.TableType = TTableType::ttAutoDistinct;
    EXPECT_FALSE(Durvan::CellEditable(config, model, 1, 1)) << "a table the sheet builds";
}
