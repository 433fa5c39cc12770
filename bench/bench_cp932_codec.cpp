// Conversion cost per editor line (the editor decodes each line it paints) and the
// cost of a close-time control.ini write of about a thousand keys.

#include "store/cp932_codec.h"
#include "store/ini_file.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 38 cells of Japanese text with some ASCII: a typical wrapped line.
const std::string japaneseLine = "\x82\xB1\x82\xEA\x82\xCD\x95\x5C\x8E\xA6\x82\xCC\x8E\x8E\x8C\xB1 ABC 123 "
                                 "\x83\x65\x83\x4C\x83\x58\x83\x67\x81\x42";
// A pure-ASCII line of similar length, a baseline for the Japanese line's decoding cost.
const std::string asciiLine = "The quick brown fox jumps over the dog.";

void BM_DecodeJapaneseLine(benchmark::State& state)
{
    // DoNotOptimize keeps the decoded result alive so the compiler cannot drop the call.
    for (auto _ : state)
        benchmark::DoNotOptimize(zadariv::cp932::decode(japaneseLine));
    // Throughput is counted in input bytes: iterations times the encoded line's length.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * japaneseLine.size()));
}
BENCHMARK(BM_DecodeJapaneseLine);

void BM_DecodeAsciiLine(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(zadariv::cp932::decode(asciiLine));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * asciiLine.size()));
}
BENCHMARK(BM_DecodeAsciiLine);

void BM_EncodeJapaneseLine(benchmark::State& state)
{
    // Decoded once outside the loop so only the encoding is timed.
    const QString text = zadariv::cp932::decode(japaneseLine);
    for (auto _ : state)
        benchmark::DoNotOptimize(zadariv::cp932::encode(text));
}
BENCHMARK(BM_EncodeJapaneseLine);

void BM_IniBatchOfThousandKeys(benchmark::State& state)
{
    // The temporary directory and the ini file inside it are removed when this object goes at
    // function end.
    QTemporaryDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "control.ini";
    zadariv::IniFile ini(file);
    for (auto _ : state) {
        // One batch per pass, so the 999 writes share a single commit.
        zadariv::IniFile::Batch batch(ini);
        for (int i = 1; i <= 999; ++i)
            ini.writeInteger("SETRow", "RowHeight" + std::to_string(i), i);
        batch.commit();
    }
}
BENCHMARK(BM_IniBatchOfThousandKeys)->Unit(benchmark::kMillisecond);

void BM_IniReadThousandKeys(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "control.ini";
    {
        zadariv::IniFile ini(file);
        zadariv::IniFile::Batch batch(ini);
        for (int i = 1; i <= 999; ++i)
            ini.writeInteger("SETRow", "RowHeight" + std::to_string(i), i);
        batch.commit();
    }
    for (auto _ : state) {
        // A new IniFile each pass, so opening the file is part of every timed read; a missing key
        // would add 0 to the sum.
        const zadariv::IniFile ini(file);
        int sum = 0;
        for (int i = 1; i <= 999; ++i)
            sum += ini.readInteger("SETRow", "RowHeight" + std::to_string(i), 0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_IniReadThousandKeys)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
