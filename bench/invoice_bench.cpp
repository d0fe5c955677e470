// The calculation driver over a whole invoice: one run as an edit starts it, and one over rows
// just imported, over 1,000 and 10,000 rows of goods (price = count × fee, a 5 % discount, net, 10 % tax, total and a flag
// for totals above 1,000,000), the footer sums and the end-calculation fields.
// Beside it runs the floor: the same formulas as straight loops over the same rows held as
// numbers, without texts or the formula language; the ratio of the medians is printed at the end.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/QVFilePack.h"
#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString SHEET = uR"([Info]
GID=BENCHSHEET
[Settings]
AppBuild=1007
[Table]
Cols=10
AutoAddTaxability=false
radif=0
Attrib=f,n,f,f,f,f,f,f,f,n
name0=radif
name1=name
width1=20
name2=count
width2=10
name3=fee
width3=10
name4=price
width4=10
name5=discount
width5=10
name6=net
width6=10
name7=tax
width7=10
name8=total
width8=10
name9=flag
width9=5
Calcs=price:count*fee,discount:price*05/0100,net:price-discount,tax:net*010/0100,total:net+tax
Calcs_1=flag:__IFM.total.`1000000`.`big`.``
CS=price,discount,tax,total
ES=total
[EndCalcs]
Count=4
IS=pay
ES=pay
Attrib=fd,fd,fd,:
name0=jam
name1=takhfif
name2=maliyat
name3=pay
Formul=jam:$price,takhfif:$discount,maliyat:$tax
)"_s;

QString writeSheet(const QTemporaryDir &dir)
{
    TQVFilePack pack;
    pack.setHeader(SHEET_PACK_HEADER);
    pack.AddFile(u"config.ini"_s, SHEET.toUtf8());
    pack.AddFile(u"logo"_s, QByteArray());
    pack.AddFile(u"preview"_s, QByteArray());
    pack.AddFile(u"report"_s, QByteArray("<report/>"));
    const QString path = dir.filePath(u"bench.qvd"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pack.SaveToBytes()) < 0)
        return {};
    return path;
}

QList<QStringList> goodsRows(int rows)
{
    QList<QStringList> data;
    for (int r = 1; r <= rows; ++r)
        data.append({u"Item "_s + QString::number(r), QString::number(r % 7 + 1), QString::number(12500 + r * 250)});
    return data;
}

void runDriver(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    Invoice invoice;
    if (invoice.LoadSheet(writeSheet(dir)) != TSheetReadOutcome::Read)
    {
        state.SkipWithError("the sheet did not load");
        return;
    }
    invoice.Table(0)->SetDataRows(goodsRows(rows));
    invoice.Recalculate();
    if (invoice.Cell(0, 8, 1).isEmpty() || invoice.Total() <= 0)
        state.SkipWithError("the driver calculated nothing");
    for (auto _ : state)
        invoice.Recalculate();
    state.counters["rows"] = rows;
}

// The same run over rows just put in, as an import leaves them: every result cell is empty and
// gets its text, and every input is read for the first time.
void runDriverOnNewRows(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    Invoice invoice;
    if (invoice.LoadSheet(writeSheet(dir)) != TSheetReadOutcome::Read)
    {
        state.SkipWithError("the sheet did not load");
        return;
    }
    const QList<QStringList> data = goodsRows(rows);
    for (auto _ : state)
    {
        // Inside a batch the new rows start no run of their own; its end runs the one timed.
        state.PauseTiming();
        invoice.beginBatch();
        invoice.Table(0)->SetDataRows(data);
        state.ResumeTiming();
        invoice.endBatch();
    }
    if (invoice.Cell(0, 8, 1).isEmpty() || invoice.Total() <= 0)
        state.SkipWithError("the driver calculated nothing");
    state.counters["rows"] = rows;
}

// The floor: the same formulas over the same rows as numbers in arrays, no texts and no formula
// language: the five results and the flag of each row, then the four sums and the end fields.
void runStraightLoops(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    std::vector<double> count(rows), fee(rows), price(rows), discount(rows), net(rows), tax(rows), total(rows);
    std::vector<char> big(rows);
    for (int r = 1; r <= rows; ++r)
    {
        count[r - 1] = r % 7 + 1;
        fee[r - 1] = 12500 + r * 250;
    }
    std::array<double, 4> endFields{};
    for (auto _ : state)
    {
        double sums[4] = {};
        for (int r = 0; r < rows; ++r)
        {
            price[r] = count[r] * fee[r];
            discount[r] = price[r] * 5 / 100;
            net[r] = price[r] - discount[r];
            tax[r] = net[r] * 10 / 100;
            total[r] = net[r] + tax[r];
            big[r] = total[r] > 1000000;
            sums[0] += price[r];
            sums[1] += discount[r];
            sums[2] += tax[r];
            sums[3] += total[r];
        }
        endFields = {sums[0], sums[1], sums[2], sums[0] - sums[1] + sums[2]};
        benchmark::DoNotOptimize(endFields);
        benchmark::DoNotOptimize(big.data());
        benchmark::ClobberMemory();
    }
    state.counters["rows"] = rows;
}

// Prints as the console does, and keeps each run's median for the ratio.
class MedianReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
        {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> medians;
};
} // namespace

BENCHMARK(runDriver)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(10);
BENCHMARK(runDriverOnNewRows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(10);
BENCHMARK(runStraightLoops)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(10);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char *rows : {"1000", "10000"})
    {
        const auto driver = reporter.medians.find(std::string("runDriver/") + rows + "/repeats:10");
        const auto floor = reporter.medians.find(std::string("runStraightLoops/") + rows + "/repeats:10");
        if (driver == reporter.medians.end() || floor == reporter.medians.end())
            continue;
        std::printf("%s rows: driver %.3f ms, straight loops %.3f ms, driver/loops %.2f\n", rows, driver->second,
                    floor->second, driver->second / floor->second);
        const auto fresh = reporter.medians.find(std::string("runDriverOnNewRows/") + rows + "/repeats:10");
        if (fresh != reporter.medians.end())
            std::printf("%s rows: driver over new rows %.3f ms, new rows/driver %.2f\n", rows, fresh->second,
                        fresh->second / driver->second);
    }
    benchmark::Shutdown();
    return 0;
}
