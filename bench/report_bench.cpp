/*
 * Times the report path on the sample sales sheet: layout alone, layout plus PDF export,
 * preparation through PrintPreparation plus export, and repainting one laid-out page as an image.
 * prepareInvoice feeds the engine fixed cell values. SampleInvoice plays the program's sheet,
 * table and hook interfaces from a JSON file of sample values. main selects the offscreen platform
 * and registers the bundled fonts before any benchmark runs, so pages are measured with those
 * fonts and no display is needed.
 */
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "report/PrintPreparation.h"
#include "report/ReportEngine.h"
#include "report/ReportExport.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
QByteArray sampleLayout()
{
    QFile file(QStringLiteral(DURVAN_SOURCE_DIR "/resources/sheets/sales/report.xml"));
    // An unreadable file gives an empty layout instead of stopping here; prepareInvoice then skips
    // the benchmark if loading it fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The sample invoice with 300 rows, each cell answered the way the program's row cursors do.
Durvan::Report::PreparedReport prepareInvoice(const QByteArray &layout, benchmark::State &state)
{
    // A fresh engine on every call, so each timed iteration lays the invoice out from nothing.
    Durvan::Report::ReportEngine engine;
    if (!engine.loadLayout(layout).ok())
    {
        state.SkipWithError("the sample layout cannot be read");
        return {};
    }
    engine.setRecordCount(u"UserDataSet1"_s, 300);
    int row = 0;
    // row is shared by every call of the lambda, so each request for #radif returns the next
    // number (1, 2, 3 and so on) in the order the engine asks. Other #, $ and % names get one
    // fixed amount, and any other name comes back as itself.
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
        // Layout runs inside the loop, so the PDF timing includes it; pages keeps the count from
        // the last iteration for the counter below.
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

namespace
{
// The program's side of a preview: the sample sheet's layout, a 300-row table and the sample
// invoice's values, each row taking the next sample row's cells.
class SampleInvoice final : public Durvan::Report::IPrintSheet,
                            public Durvan::Report::IInvoiceTables,
                            public Durvan::Report::IReportHooks
{
public:
    SampleInvoice()
    {
        QFile file(QStringLiteral(DURVAN_SOURCE_DIR "/resources/sheets/sales/sample-values.json"));
        if (file.open(QIODevice::ReadOnly))
            m_values = QJsonDocument::fromJson(file.readAll()).object();
    }
    QByteArray reportLayout() const override { return sampleLayout(); }
    void prepareOutput() override {}
    int tableCount() const override { return 1; }
    QString dataSetName(int) const override { return u"UserDataSet1"_s; }
    int dataRowCount(int) const override { return 300; }
    // Clearing the read counts lets the next run start again at each array's first row.
    void resetTableAccess() override { m_reads.clear(); }
    void install(Durvan::Report::ReportEngine &engine, std::function<void()> beforeRun) override
    {
        engine.setGetValue([this](const QString &name) { return reportValue(name); });
        engine.setBeginDocument(std::move(beforeRun));
    }

private:
    // A non-array value is returned as its string; a missing name or a non-string scalar gives an
    // empty text. For an array, each read of the name takes the next row and wraps: with four
    // rows, the sixth read uses row 5 % 4 = 1. #radif ignores its array and numbers the reads from
    // 1.
    QString reportValue(const QString &name)
    {
        const QJsonValue value = m_values.value(name);
        if (!value.isArray())
            return value.toString();
        const QJsonArray rows = value.toArray();
        const int row = m_reads[name]++;
        if (name == u"#radif"_s)
            return QString::number(row + 1);
        return rows.at(row % rows.size()).toString();
    }

    QJsonObject m_values;
    QHash<QString, int> m_reads;
};
} // namespace

// The way the program runs it: prepared from the sheet with the invoice's own values.
static void BM_ReportPrepairPreviewAndPdf(benchmark::State &state)
{
    SampleInvoice invoice;
    // One object serves as the sheet, the tables and the hooks.
    Durvan::Report::PrintPreparation preparation(invoice, invoice, invoice);
    Durvan::Report::PrintSettings settings;
    settings.page = Durvan::Report::PageSetup{10, 10, 10, 10};
    QTemporaryDir dir;
    const QString path = dir.filePath(u"invoice.pdf"_s);
    std::size_t pages = 0;
    for (auto _ : state)
    {
        Durvan::Report::ReportEngine engine;
        if (!preparation.PrepairPreview(engine, settings).ok())
            state.SkipWithError("the sample sheet cannot be prepared");
        const auto report = engine.prepare();
        // Export runs only when prepare succeeded; pages falls back to 0 after a failed one.
        if (!report.ok() || !Durvan::Report::exportPdf(report.value(), path, Durvan::Report::PdfInfo()).ok())
            state.SkipWithError("the PDF cannot be written");
        pages = report.ok() ? report.value().pages.size() : 0;
    }
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_ReportPrepairPreviewAndPdf)->Unit(benchmark::kMillisecond);

// One page of the preview drawn again at 100 % on a screen, as a scroll or a repaint does; the
// report keeps its laid-out texts between repaints.
static void BM_PreviewPageRepaintAt100(benchmark::State &state)
{
    // Laid out once before the loop, so only drawing the page is timed.
    const Durvan::Report::PreparedReport report = prepareInvoice(sampleLayout(), state);
    Durvan::Report::PaintOptions options;
    for (auto _ : state)
        benchmark::DoNotOptimize(Durvan::Report::renderPageImage(report, 1, 96, options));
}
BENCHMARK(BM_PreviewPageRepaintAt100)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Set before QGuiApplication is made, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFontDatabase::addApplicationFont(u":/fonts/VAZIR"_s);
    QFontDatabase::addApplicationFont(u":/fonts/VAZIRBOLD"_s);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
