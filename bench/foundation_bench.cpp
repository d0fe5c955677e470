#include <benchmark/benchmark.h>

#include "foundation/CurrencyFunctions.h"
#include "foundation/QVStringTools.h"

using namespace Qt::Literals::StringLiterals;

// Every numeric cell is reformatted on each keystroke and on every grid repaint.
static void BM_AutoFormatNumberText(benchmark::State &state)
{
    const QString text = u"1234567.50"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(Durvan::AutoFormatNumberText(text, Durvan::DEFAULT_MONEY_DECIMALS));
}
BENCHMARK(BM_AutoFormatNumberText);

// Delimited sheet settings are read item by item, each read walking the text from its start.
static void BM_TQKStringsReadAllItems(benchmark::State &state)
{
    QStringList items;
    for (int i = 0; i < state.range(0); ++i)
        items << u"item"_s + QString::number(i);
    TQKStrings list;
    list.Init(u',', false);
    list.SetText(items.join(u','));
    for (auto _ : state)
    {
        for (int i = 0; i < state.range(0); ++i)
            benchmark::DoNotOptimize(list.GetItem(i, QString(), true));
    }
}
BENCHMARK(BM_TQKStringsReadAllItems)->Arg(16)->Arg(128);

BENCHMARK_MAIN();
