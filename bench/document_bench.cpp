/*
 * Times three document paths: parsing the sales sheet pack from bytes in memory, saving a
 * 1,000-row invoice, and opening that saved file again. BenchScreen serves the document's screen
 * interface from memory, with the rows held as texts and named values in a hash. BenchUi answers
 * every question without a user and returns `target` as the file to save to. The open benchmark
 * saves once before timing so that its file exists. `main` points HOME and XDG_DATA_HOME at a
 * temporary folder before it builds the application object.
 */
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include "sheet/DurvanDocument.h"
#include "sheet/QVDurvan.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The sample sales sheet with a 1,000-row invoice held as plain cell texts.
class BenchScreen final : public IDurvanDocumentScreen
{
public:
    BenchScreen()
    {
        sheet.ReadFromFile(QStringLiteral(DURVAN_SALES_SHEET), false);
        // The column count comes from the first table's Cols; checking TableCount first keeps
        // front() off an empty list, and with no table every row is an empty list.
        const int cols = sheet.TableCount() > 0 ? sheet.ConfigDataTable.front().Cols : 0;
        rows.resize(1000, QStringList(cols));
        for (int r = 0; r < 1000; ++r)
            for (int c = 0; c < cols; ++c)
                rows[r][c] = c == 1 ? u"کالای شماره %1 با شرح بلند"_s.arg(r) : QString::number(r * 10 + c);
        values.insert(u"@custname"_s, u"شرکت نمونه"_s);
    }
    TQVDurvan *Sheet() override { return &sheet; }
    bool LoadSheetByGID(const QString &gid, bool &newer) override
    {
        newer = false;
        // Loading succeeds only for the sheet's own GID, and it never reports a newer copy.
        return gid == sheet.ConfigDataInfo.GID;
    }
    void ClearSheet() override {}
    // Both get and set lowercase the name, so "@CustName" finds the "@custname" entry the
    // constructor stored.
    QString GetValue(const QString &name) override { return values.value(name.toLower()); }
    void SetValue(const QString &name, const QString &value) override { values.insert(name.toLower(), value); }
    QString DefaultValue(const QString &) override { return {}; }
    bool HasOperatorSelector(int) override { return false; }
    // Only table 0 has rows; any other table reads as empty.
    int RowCount(int table) override { return table == 0 ? static_cast<int>(rows.size()) : 0; }
    QString Cell(int, int col, int row) override { return rows.at(row).value(col); }
    // New rows get as many columns as the first row has, or none when there are no rows.
    void SetRowCount(int, int n) override { rows.resize(n, QStringList(rows.isEmpty() ? 0 : rows.first().size())); }
    void SetCell(int, int col, int row, const QString &text) override { rows[row][col] = text; }

    TQVDurvan sheet;
    QList<QStringList> rows;
    QHash<QString, QString> values;
};

class BenchUi final : public IDurvanDocumentUi
{
public:
    void ShowMessage(const QString &, bool) override {}
    // The only question a save asks here is whether to write over the bench's own file: yes,
    // as a user saving over their own invoice says.
    Answer Ask(const QString &, bool) override { return Answer::Yes; }
    // Every save dialog returns `target`, so each save writes to the path the benchmark sets.
    QString ChooseSaveFile(const QString &, const QString &, const QString &) override { return target; }
    QString ChooseOpenFile(const QString &, const QString &) override { return {}; }
    bool AskPassword(PasswordMode, QString &, QString &, const QString &,
                     const std::function<bool(const QString &)> &) override
    {
        // Every password prompt is declined.
        return false;
    }
    QString target;
};
} // namespace

static void BM_SheetPackRead(benchmark::State &state)
{
    QFile file(QStringLiteral(DURVAN_SALES_SHEET));
    file.open(QIODevice::ReadOnly);
    // The file is read once outside the loop, so the iterations time parsing alone.
    const QByteArray bytes = file.readAll();
    TQVDurvan sheet;
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet.ReadFromBytes(bytes, false));
}
BENCHMARK(BM_SheetPackRead)->Unit(benchmark::kMillisecond);

static void BM_DocumentSave1000Rows(benchmark::State &state)
{
    QTemporaryDir dir;
    BenchScreen screen;
    BenchUi ui;
    ui.target = dir.filePath(u"bench.qkf"_s);
    // `screen` and `ui` are declared before `doc`, so they are destroyed after the document that
    // points at them.
    TDurvanDocument doc(&screen, &ui);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.Save(true, Durvan::TDurvanSaveMode::smNormal, u".qkf"_s, false, false));
}
BENCHMARK(BM_DocumentSave1000Rows)->Unit(benchmark::kMillisecond);

static void BM_DocumentOpen1000Rows(benchmark::State &state)
{
    QTemporaryDir dir;
    BenchScreen screen;
    BenchUi ui;
    ui.target = dir.filePath(u"bench.qkf"_s);
    TDurvanDocument doc(&screen, &ui);
    // One untimed save writes the file at `target` so that Open has something to read.
    doc.Save(true, Durvan::TDurvanSaveMode::smNormal, u".qkf"_s, false, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.Open(true, ui.target, false, false));
}
BENCHMARK(BM_DocumentOpen1000Rows)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Saving keeps backup copies in the data folder: keep them out of the user's own.
    QTemporaryDir home;
    // Both variables are set before the application object exists and before any benchmark runs;
    // `home` lives until main returns.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + u"/data"_s).toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
