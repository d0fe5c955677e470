#include "FuzzTarget.h"
#include "sheet/FormulaContext.h"
#include "sheet/FormulaHost.h"
#include "sheet/FormulaValue.h"
#include "sheet/UnitCalculations.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A grid of a few rows, enough for the row formulas to read and write cells.
class SmallGrid final : public FormulaGrid
{
public:
    int ColCount() const override { return COLS; }
    int RowCount() const override { return ROWS; }
    QString Cell(int col, int row) const override { return inside(col, row) ? m_cells[row][col] : QString(); }
    void SetCell(int col, int row, const QString &text) override
    {
        if (inside(col, row))
            m_cells[row][col] = text;
    }
    bool IsFloatOnlyColumn(int col) const override { return col == 3; }
    void SetCellColor(int, int, TColor) override {}
    void AddBufferToRow(const QStringList &, bool, bool, int) override {}

private:
    static constexpr int COLS = 6;
    static constexpr int ROWS = 3;
    static bool inside(int col, int row) { return col >= 0 && col < COLS && row >= 0 && row < ROWS; }
    QString m_cells[ROWS][COLS] = {{u"1"_s, u"کالا"_s, u"2"_s, u"2x1500"_s, u"1402/01/05"_s, u"08:30"_s},
                                   {u"2"_s, u"abc"_s, u"-3.5"_s, u""_s, u"12"_s, u"۱۲۳"_s},
                                   {}};
};
} // namespace

// A sheet's formula text: parsed as a row formula set and run over a small grid, and read as an
// IF-calc condition. A runaway formula must end in a calculation error, never in an abort.
DURVAN_FUZZ_TARGET(formula)
{
    const QString text = QString::fromUtf8(DurvanFuzz::bytesOf(data, size));
    SmallGrid grid;
    FormulaScope scope;
    TRowCalculations calculations;
    calculations.FMapKeys = {u"radif"_s, u"sharh"_s, u"count"_s, u"fe"_s, u"date"_s, u"time"_s};
    calculations.SetFormuls(text);
    // One row: a runaway join may legitimately run up to the text cap, and doing that for every
    // row only slows the fuzzer down.
    (void)calculations.CalculateRow(scope.context(), grid, 1, 0);
    TLogicExps condition;
    condition.setExpression(text);
    // A condition answers true or false; a side that cannot be worked (a text past the cap) is
    // the calculation error the calculation shows, as it is during a recalculation.
    try
    {
        (void)condition.CalcResult(scope.context().resolver);
    }
    catch (const Durvan::FormulaCalcError &)
    {
    }
    return 0;
}
