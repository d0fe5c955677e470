// A full recalculation of an invoice table: every row pushed into the value buffer, the row
// script run, the destinations written back. The script is what an invoice sheet typically
// carries: amount, discount, net, tax, total, one condition, a running total and a rounding.
#include <benchmark/benchmark.h>

#include <QString>

#include "sheet/FormulaContext.h"
#include "sheet/FormulaHost.h"
#include "sheet/QVGrideModel.h"
#include "sheet/UnitCalculations.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString ROW_SCRIPT = u"amount:qty*price, 7:amount*disc/0100, net:amount-7, tax:net*09/0100, "
                           u"total:net+tax, 11:__IFM.total.`1000000`.`big`.`small`, _MEM1:_MEM1+total, "
                           u"12:__ROUND.total"_s;
const QStringList COLUMNS = {u"row"_s,      u"code"_s, u"name"_s, u"qty"_s,   u"price"_s, u"amount"_s, u"disc"_s,
                             u"discount"_s, u"net"_s,  u"tax"_s,  u"total"_s, u"size"_s,  u"rounded"_s};

void recalculateTable(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    MemoryFormulaGrid grid(static_cast<int>(COLUMNS.size()), rows + 2);
    for (int row = 1; row <= rows; ++row)
    {
        grid.SetCell(0, row, QString::number(row));
        grid.SetCell(1, row, u"G-"_s + QString::number(row));
        grid.SetCell(2, row, u"Item"_s);
        grid.SetCell(3, row, QString::number(row % 7 + 1));
        grid.SetCell(4, row, QString::number(12500 + row * 250) + u".5"_s);
        grid.SetCell(6, row, QString::number(row % 4 * 5));
    }
    FormulaScope scope;
    TRowCalculations calculations;
    calculations.FMapKeys = COLUMNS;
    calculations.SetFormuls(ROW_SCRIPT);
    for (auto _ : state)
    {
        for (int row = 1; row <= rows; ++row)
        {
            if (!calculations.CalculateRow(scope.context(), grid, row, 0).ok())
                state.SkipWithError("calculation failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// The same table in the invoice grid's model, as the sheet recalculates it: one batch of cell
// changes, the footer sums updated once at its end. `results` says what the calculated cells
// hold when the recalculation starts: 0 the results already (a saved sheet just opened: every
// write is equal), 1 nothing (rows just imported), 2 the results of other inputs (a price
// changed on every row: every cell is rewritten).
void recalculateGridTable(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    const int results = static_cast<int>(state.range(1));
    TQVGrideModel model;
    model.setColCount(static_cast<int>(COLUMNS.size()));
    model.SetAttribs(u"n,n,n,f,f,f$,f,f$,f$,f$,f$,n,f$"_s);
    QList<QStringList> data;
    data.reserve(rows);
    for (int row = 1; row <= rows; ++row)
    {
        QStringList cells(static_cast<int>(COLUMNS.size()) - 1);
        cells[0] = u"G-"_s + QString::number(row);
        cells[1] = u"Item"_s;
        cells[2] = QString::number(row % 7 + 1);
        cells[3] = QString::number(12500 + row * 250) + u".5"_s;
        cells[5] = QString::number(row % 4 * 5);
        data.append(cells);
    }
    model.SetDataRows(data);
    FormulaScope scope;
    TRowCalculations calculations;
    calculations.FMapKeys = COLUMNS;
    calculations.SetFormuls(ROW_SCRIPT);
    const auto recalculate = [&] {
        model.BeginUpdate();
        for (int row = 1; row <= rows; ++row)
        {
            if (!calculations.CalculateRow(scope.context(), model, row, 0).ok())
                state.SkipWithError("calculation failed");
        }
        model.EndUpdate();
    };
    recalculate();
    int pass = 0;
    for (auto _ : state)
    {
        if (results != 0)
        {
            state.PauseTiming();
            if (results == 1)
                model.SetDataRows(data);
            else
            {
                ++pass;
                model.BeginUpdate();
                for (int row = 1; row <= rows; ++row)
                    model.SetCell(4, row, QString::number(12500 + row * 250 + pass % 2) + u".5"_s);
                model.EndUpdate();
            }
            state.ResumeTiming();
        }
        recalculate();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// The row script alone, over a row already in the buffer: what the formulas cost without
// copying cells in and out.
void evaluateRowScript(benchmark::State &state)
{
    MemoryFormulaGrid grid(static_cast<int>(COLUMNS.size()), 2);
    grid.SetCell(3, 1, u"3"_s);
    grid.SetCell(4, 1, u"12750.5"_s);
    grid.SetCell(6, 1, u"5"_s);
    FormulaScope scope;
    TRowCalculations calculations;
    calculations.FMapKeys = COLUMNS;
    calculations.SetFormuls(ROW_SCRIPT);
    calculations.PushRow(scope.values(), grid, 1);
    for (auto _ : state)
    {
        if (!calculations.CalculateBuffer(scope.context(), 0).ok())
            state.SkipWithError("calculation failed");
    }
}
} // namespace

BENCHMARK(recalculateTable)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(recalculateGridTable)
    ->ArgNames({"rows", "results"})
    ->ArgsProduct({{1000, 10000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(evaluateRowScript)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
