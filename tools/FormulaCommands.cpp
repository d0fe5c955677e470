#include "ToolCommand.h"

#include "sheet/FormulaContext.h"
#include "sheet/FormulaHost.h"
#include "sheet/UnitCalculations.h"

using namespace Qt::Literals::StringLiterals;

// formula eval CALCS CELL...: the cells are columns 1 and up of one row (column 0, the row
// number, stays empty); the row is printed after the formulas ran.
int runFormulaCommand(const QStringList &args, ToolIo &io)
{
    if (args.size() < 2 || args.at(0) != u"eval"_s)
    {
        io.err << "usage: durvan-tool formula eval CALCS CELL...\n";
        return 2;
    }
    const QStringList cells = args.mid(2);
    MemoryFormulaGrid grid(static_cast<int>(cells.size()) + 1, 2);
    for (int col = 0; col < cells.size(); ++col)
        grid.SetCell(col + 1, 1, cells.at(col));

    TRowCalculations calculations;
    calculations.SetFormuls(args.at(1));
    const FormulaScope scope;
    const Durvan::Result<void> result = calculations.CalculateRow(scope.context(), grid, 1, 0);
    if (!result)
    {
        io.err << "formula eval: " << result.error().message << '\n';
        return 1;
    }
    for (int col = 1; col < grid.ColCount(); ++col)
        io.out << grid.Cell(col, 1) << '\n';
    return 0;
}
