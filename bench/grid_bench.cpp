// The invoice grid with a 10,000-row table: loading the rows a document holds, repainting the
// visible part, scrolling one screen, an edit that updates the footer sums, and a header filter.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>

#include "sheet/widgets/QVGride.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// This is the row count for documentRows and for the loop that adds extra lines to descriptions.
constexpr int ROWS = 10000;

// Builds eight texts per row: description, count cycling 1..17, unit, fee, price = count × fee,
// then fixed texts. For r=20: count 4, fee 1140, price 4560.
QList<QStringList> documentRows()
{
    QList<QStringList> rows;
    rows.reserve(ROWS);
    for (int r = 0; r < ROWS; ++r)
    {
        const QString count = QString::number(r % 17 + 1);
        const QString fee = QString::number(1000 + r * 7);
        rows.append({u"Item "_s + QString::number(r), count, u"Box"_s, fee,
                     QString::number((r % 17 + 1) * (1000 + r * 7)), u"0"_s, u"1250.5"_s, u"1/01/15"_s});
    }
    return rows;
}

struct Fixture
{
    // Sets the columns and attributes on the grid's own model and shows the widget, so render
    // paints a laid-out view.
    Fixture()
    {
        grid.resize(1200, 700);
        TQVGrideModel *model = grid.Model();
        model->setColCount(9);
        model->SetAttribs(u"n,n,f$,l,f$,f$,f$,f$,t"_s);
        grid.show();
    }
    // `table` is declared before `grid`, so it is built first and outlives the grid that holds its
    // address.
    TQVGrideModel table;
    TQVGride grid{&table};
    // The canvas matches the grid's size, so each render paints the whole widget.
    QPixmap canvas{1200, 700};
};

void BM_LoadRows(benchmark::State &state)
{
    Fixture f;
    const QList<QStringList> rows = documentRows();
    for (auto _ : state)
    {
        f.grid.Model()->SetDataRows(rows);
        // Processing events runs queued updates before the render, so each iteration includes that
        // work.
        QApplication::processEvents();
        f.grid.render(&f.canvas);
    }
}
BENCHMARK(BM_LoadRows)->Unit(benchmark::kMillisecond);

// The same table with every tenth description over two lines: those rows grow to show them.
void BM_LoadRowsWithLines(benchmark::State &state)
{
    Fixture f;
    QList<QStringList> rows = documentRows();
    for (int r = 0; r < ROWS; r += 10)
        rows[r][0] += u"\nsecond line"_s;
    for (auto _ : state)
    {
        f.grid.Model()->SetDataRows(rows);
        QApplication::processEvents();
        f.grid.render(&f.canvas);
    }
}
BENCHMARK(BM_LoadRowsWithLines)->Unit(benchmark::kMillisecond);

void BM_ScrollOneScreen(benchmark::State &state)
{
    Fixture f;
    f.grid.Model()->SetDataRows(documentRows());
    QApplication::processEvents();
    QScrollBar *bar = f.grid.View()->verticalScrollBar();
    int position = 0;
    for (auto _ : state)
    {
        // Each step moves one viewport height and wraps at the scroll maximum; max(1, …) avoids a
        // modulo by zero when everything fits and the maximum is 0.
        position = (position + f.grid.View()->viewport()->height()) % std::max(1, bar->maximum());
        bar->setValue(position);
        f.grid.render(&f.canvas);
    }
}
BENCHMARK(BM_ScrollOneScreen)->Unit(benchmark::kMillisecond);

void BM_EditWithFooterSums(benchmark::State &state)
{
    Fixture f;
    f.grid.Model()->SetDataRows(documentRows());
    int i = 0;
    for (auto _ : state)
    {
        // ++i makes every write a new value in row 5000, so no edit is equal to the previous one.
        f.grid.Model()->SetCell(4, 5000, QString::number(++i));
        f.grid.render(&f.canvas);
    }
}
BENCHMARK(BM_EditWithFooterSums)->Unit(benchmark::kMillisecond);
void BM_RepaintOnly(benchmark::State &state)
{
    Fixture f;
    f.grid.Model()->SetDataRows(documentRows());
    QApplication::processEvents();
    for (auto _ : state)
        f.grid.render(&f.canvas);
}
BENCHMARK(BM_RepaintOnly)->Unit(benchmark::kMillisecond);

// A header filter over the 10,000 rows, applied and taken off again, each time repainted.
void BM_FilterAndClear(benchmark::State &state)
{
    Fixture f;
    f.grid.Model()->SetDataRows(documentRows());
    QApplication::processEvents();
    for (auto _ : state)
    {
        // Each iteration applies the filter and clears it, repainting after both, so one timing
        // covers both repaints.
        f.grid.Model()->SetColumnFilter(2, {u"1"_s, u"2"_s, u"3"_s});
        f.grid.render(&f.canvas);
        f.grid.Model()->ClearFilter();
        f.grid.render(&f.canvas);
    }
}
BENCHMARK(BM_FilterAndClear)->Unit(benchmark::kMillisecond);

void BM_LoadRowsModelOnly(benchmark::State &state)
{
    // Same columns and attributes as Fixture, but no widget and no repaint, so only the model's
    // loading is timed.
    TQVGrideModel model(0);
    model.setColCount(9);
    model.SetAttribs(u"n,n,f$,l,f$,f$,f$,f$,t"_s);
    const QList<QStringList> rows = documentRows();
    for (auto _ : state)
        model.SetDataRows(rows);
}
BENCHMARK(BM_LoadRowsModelOnly)->Unit(benchmark::kMillisecond);
} // namespace
