/*
 * Times the file pack's save and load, and an INI file's parse plus one lookup, using the
 * benchmark library. Each benchmark builds its input once, before the timed loop, so only the
 * measured call repeats. The pack sizes are 1 MiB and 16 MiB; the INI sizes are 200 and 2000 keys.
 */
#include <benchmark/benchmark.h>

#include "foundation/QVFilePack.h"
#include "foundation/QVIniFile.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A sheet pack's usual shape: a few large pictures and fonts among small text entries.
TQVFilePack samplePack(qsizetype totalBytes)
{
    TQVFilePack pack;
    pack.setHeader(SHEET_PACK_HEADER);
    // Twenty equal entries: 1 << 20 gives 1048576 / 20 = 52428 bytes each, so the pack holds
    // 1048560 bytes, a little under the argument.
    const int entries = 20;
    for (int i = 0; i < entries; ++i)
        pack.AddFile(u"entry%1.bin"_s.arg(i), QByteArray(totalBytes / entries, static_cast<char>(i)));
    return pack;
}
} // namespace

static void BM_PackSave(benchmark::State &state)
{
    const TQVFilePack pack = samplePack(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(pack.SaveToBytes());
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PackSave)->Arg(1 << 20)->Arg(16 << 20);

static void BM_PackLoad(benchmark::State &state)
{
    const QByteArray bytes = samplePack(state.range(0)).SaveToBytes();
    TQVFilePack pack;
    for (auto _ : state)
        benchmark::DoNotOptimize(pack.LoadFromBytes(bytes).ok());
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PackLoad)->Arg(1 << 20)->Arg(16 << 20);

static void BM_IniParseAndLookup(benchmark::State &state)
{
    TQVIniFiles source;
    for (int i = 0; i < state.range(0); ++i)
        source.WriteString(u"Section%1"_s.arg(i % 10), u"key%1"_s.arg(i), u"مقدار %1"_s.arg(i));
    const QByteArray bytes = source.SaveToBytes();
    for (auto _ : state)
    {
        TQVIniFiles ini;
        ini.LoadFromBytes(bytes);
        QString value;
        // Asks for the last key written: for 200 that is key199, which went into Section(199 % 10)
        // = Section9. The lookup therefore always hits a real key after a full parse.
        benchmark::DoNotOptimize(ini.ReadString(u"Section9"_s, u"key%1"_s.arg(state.range(0) - 1), QString(), value));
    }
}
BENCHMARK(BM_IniParseAndLookup)->Arg(200)->Arg(2000);

BENCHMARK_MAIN();
