#include <benchmark/benchmark.h>

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "report/ReportEngine.h"
#include "report/ReportExport.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
QByteArray sampleLayout()
{
    QFile file(QStringLiteral(DURVAN_SOURCE_DIR "/resources/sheets/sales/report.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The sample invoice with 300 rows, each cell answered the way the program's row cursors do.
Durvan::Report::PreparedReport prepareInvoice(const QByteArray &layout, benchmark::State &state)
{
    Durvan::Report::ReportEngine engine;
    if (!engine.loadLayout(layout).ok())
    {
        state.SkipWithError("the sample layout cannot be read");
        return {};
    }
    engine.setRecordCount(u"UserDataSet1"_s, 300);
    int row = 0;
    engine.setGetValue([&row](const QString &name) -> QString {
        if (name == u"#radif"_s)
            return QString::number(++row);
        if (name == u"#sharh"_s)
            return u"Printer paper, A4, 80 g, box of five packs"_s;
        if (name.startsWith(u'#') || name.startsWith(u'$') || name.startsWith(u'%'))
            return u"1250000"_s;
        return name;
    });
    auto prepared = engine.prepare();
    if (!prepared.ok())
    {
        state.SkipWithError("the sample invoice cannot be laid out");
        return {};
    }
    return std::move(prepared).value();
}
} // namespace

// Preview and export should feel instant: the whole document, laid out and written as PDF.
static void BM_ReportInvoice300RowsToPdf(benchmark::State &state)
{
    const QByteArray layout = sampleLayout();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"invoice.pdf"_s);
    std::size_t pages = 0;
    for (auto _ : state)
    {
        const Durvan::Report::PreparedReport report = prepareInvoice(layout, state);
        pages = report.pages.size();
        if (!Durvan::Report::exportPdf(report, path, Durvan::Report::PdfInfo()).ok())
            state.SkipWithError("the PDF cannot be written");
    }
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_ReportInvoice300RowsToPdf)->Unit(benchmark::kMillisecond);

// The layout pass alone, which a preview repeats on every change.
static void BM_ReportInvoice300RowsLayout(benchmark::State &state)
{
    const QByteArray layout = sampleLayout();
    for (auto _ : state)
        benchmark::DoNotOptimize(prepareInvoice(layout, state));
}
BENCHMARK(BM_ReportInvoice300RowsLayout)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFontDatabase::addApplicationFont(u":/fonts/VAZIR"_s);
    QFontDatabase::addApplicationFont(u":/fonts/VAZIRBOLD"_s);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
