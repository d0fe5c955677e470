// The calculation driver over a whole invoice: one run as an edit starts it, over 1,000 and
// 10,000 rows of goods (price = count × fee, a 5 % discount, net, 10 % tax, total and a flag
// for totals above 1,000,000), the footer sums and the end-calculation fields.
#include <benchmark/benchmark.h>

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
    QList<QStringList> data;
    for (int r = 1; r <= rows; ++r)
        data.append({u"Item "_s + QString::number(r), QString::number(r % 7 + 1), QString::number(12500 + r * 250)});
    invoice.Table(0)->SetDataRows(data);
    invoice.Recalculate();
    if (invoice.Cell(0, 8, 1).isEmpty() || invoice.Total() <= 0)
        state.SkipWithError("the driver calculated nothing");
    for (auto _ : state)
        invoice.Recalculate();
    state.counters["rows"] = rows;
}
} // namespace

BENCHMARK(runDriver)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
