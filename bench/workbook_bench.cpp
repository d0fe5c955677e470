#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "exchange/Workbook.h"
#include "exchange/WorkbookWriter.h"
#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"
#include "shell/exchange/ExcelImport.h"
#include "shell/exchange/InvoiceExchangeAccess.h"
#include "shell/exchange/UnitExport.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int ROWS = 10000;

// A 10,000-row goods workbook like a supplier's price list: a heading row, then a description,
// a count, a unit, a fee and a note per row.
const QString &goodsWorkbook()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(u"goods.xlsx"_s);
        Durvan::WorkbookWriter book(u"کالاها"_s);
        book.writeRow(0, 0, {u"شرح کالا یا خدمات"_s, u"تعداد"_s, u"واحد"_s, u"قیمت واحد"_s, u"توضیح"_s});
        for (int r = 1; r <= ROWS; ++r)
            book.writeRow(r, 0,
                          {u"کالای شماره %1 با شرح بلند"_s.arg(r), QString::number(r % 50 + 1), u"عدد"_s,
                           QString::number(1000 + r * 7), u"تحویل از انبار مرکزی"_s});
        if (!book.save(file))
            qFatal("could not write the bench workbook");
        return file;
    }();
    return path;
}

// The worksheet columns into the sample sheet's description, count, unit and fee (a choice is
// the table column plus one; 0 leaves the note out).
const QList<int> CHOICES = {2, 3, 4, 5, 0};

void BM_ReadWorkbook10k(benchmark::State &state)
{
    const QString &file = goodsWorkbook();
    for (auto _ : state)
    {
        const Durvan::Result<Durvan::Worksheet> sheet = Durvan::ReadWorksheet(file, 0);
        if (!sheet || sheet.value().rowCount != ROWS + 1)
            state.SkipWithError("the workbook did not read");
        benchmark::DoNotOptimize(sheet.value().rows.data());
    }
}
BENCHMARK(BM_ReadWorkbook10k)->Unit(benchmark::kMillisecond);

// Read, imported into the sample sales sheet's table and recalculated once: what the user
// waits for after pressing the import button.
void BM_ReadImportRecalculate10k(benchmark::State &state)
{
    const QString &file = goodsWorkbook();
    for (auto _ : state)
    {
        state.PauseTiming();
        Invoice sheetInvoice;
        if (sheetInvoice.LoadSheet(QStringLiteral(DURVAN_SALES_SHEET)) != TSheetReadOutcome::Read)
            state.SkipWithError("the sample sheet did not load");
        Durvan::InvoiceExchangeAccess invoice(sheetInvoice);
        state.ResumeTiming();
        const Durvan::Result<Durvan::Worksheet> sheet = Durvan::ReadWorksheet(file, 0);
        const int imported = Durvan::ImportRowsIntoInvoice(invoice, sheet.value(), 2, ROWS + 1, CHOICES).rows;
        if (imported != ROWS || sheetInvoice.Table(0)->DataRowCount() < ROWS)
            state.SkipWithError("the rows did not come in");
        // Counts times fees: a total that is no number means the columns landed wrong.
        if (sheetInvoice.TotalOutOfRange() || sheetInvoice.Total() <= 0)
            state.SkipWithError("the rows were not calculated as goods");
    }
}
BENCHMARK(BM_ReadImportRecalculate10k)->Unit(benchmark::kMillisecond);

void BM_ExportInvoiceWorkbook10k(benchmark::State &state)
{
    Invoice sheetInvoice;
    if (sheetInvoice.LoadSheet(QStringLiteral(DURVAN_SALES_SHEET)) != TSheetReadOutcome::Read)
        state.SkipWithError("the sample sheet did not load");
    Durvan::InvoiceExchangeAccess invoice(sheetInvoice);
    const Durvan::Result<Durvan::Worksheet> sheet = Durvan::ReadWorksheet(goodsWorkbook(), 0);
    Durvan::ImportRowsIntoInvoice(invoice, sheet.value(), 2, ROWS + 1, CHOICES);
    QTemporaryDir dir;
    const QString out = dir.filePath(u"invoice.xlsx"_s);
    for (auto _ : state)
    {
        if (!Durvan::WriteInvoiceWorkbook(invoice, TCSVConfig(), out))
            state.SkipWithError("the workbook was not written");
    }
}
BENCHMARK(BM_ExportInvoiceWorkbook10k)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
