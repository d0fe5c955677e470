#include <benchmark/benchmark.h>

#include "foundation/SolarCalendar.h"
#include "foundation/SolarCalendarPackage.h"
#include "foundation/UnitNumberToStr.h"

using namespace Qt::Literals::StringLiterals;

// Every date cell, date picker repaint and numbering step converts between the calendars.
static void BM_SolarToGregorianParts(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Durvan::solarToGregorian({1403, 12, 30}));
}
BENCHMARK(BM_SolarToGregorianParts);

static void BM_GregorianToSolarText(benchmark::State &state)
{
    const QString text = u"2025/03/20"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(TPublicUtils::GregorianToSolar(text));
}
BENCHMARK(BM_GregorianToSolarText);

// The exhaustive test's whole range: 200 years of days, to solar and back.
static void BM_TwoHundredYearsRoundTrip(benchmark::State &state)
{
    const qint64 first = *Durvan::solarToDayNumber(1300, 1, 1);
    const qint64 last = *Durvan::solarToDayNumber(1499, 12, 29);
    for (auto _ : state)
    {
        for (qint64 day = first; day <= last; ++day)
        {
            const auto solar = Durvan::solarFromDayNumber(day);
            benchmark::DoNotOptimize(Durvan::solarToDayNumber(solar->year, solar->month, solar->day));
        }
    }
}
BENCHMARK(BM_TwoHundredYearsRoundTrip)->Unit(benchmark::kMillisecond);

// An invoice total in words on every recalculation.
static void BM_NumberToWordsPersian(benchmark::State &state)
{
    const QString text = u"1234567890.25"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(Durvan::NumberToWords(text, 0));
}
BENCHMARK(BM_NumberToWordsPersian);

BENCHMARK_MAIN();
