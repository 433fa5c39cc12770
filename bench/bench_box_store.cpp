// Opening a full document box: one folder scan and the head of all 26 × 999 boxes, as
// the grid does when it fills; and saving one box through the atomic write.

#include "store/box_files.h"
#include "store/box_head.h"
#include "store/box_listing.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace zadariv;

class FullFolder {
public:
    FullFolder()
    {
        char pattern[] = "/tmp/zadariv-bench-XXXXXX";
        folder_ = ::mkdtemp(pattern);
        // A typical box: a mark line, a caption, then a few paragraphs.
        const std::string body = "!R\r\n\x93\xFA\x8B\x4C\x81\x40" "caption line\r\n" + std::string(600, 'x') + "\r\n";
        for (int column = 1; column <= BoxAddress::columnCount; ++column) {
            for (int row = 1; row <= BoxAddress::rowCount; ++row) {
                std::ofstream out(folder_ / boxFileName({column, row}), std::ios::binary);
                out << body;
            }
        }
    }
    ~FullFolder() { std::filesystem::remove_all(folder_); }
    const std::filesystem::path& path() const { return folder_; }

private:
    std::filesystem::path folder_;
};

const FullFolder& fullFolder()
{
    static const FullFolder folder;
    return folder;
}

void BM_ScanFullFolder(benchmark::State& state)
{
    const auto& folder = fullFolder().path();
    for (auto _ : state) {
        const BoxListing listing = BoxListing::scan(folder);
        benchmark::DoNotOptimize(listing.boxes().size());
    }
}
BENCHMARK(BM_ScanFullFolder)->Unit(benchmark::kMillisecond);

void BM_ScanAndReadEveryHead(benchmark::State& state)
{
    const auto& folder = fullFolder().path();
    for (auto _ : state) {
        const BoxListing listing = BoxListing::scan(folder);
        std::size_t captionBytes = 0;
        for (const ListedBox& box : listing.boxes())
            captionBytes += readBoxHead(box.path).caption.size();
        benchmark::DoNotOptimize(captionBytes);
    }
}
BENCHMARK(BM_ScanAndReadEveryHead)->Unit(benchmark::kMillisecond);

void BM_SaveBoxAtomically(benchmark::State& state)
{
    const auto file = fullFolder().path() / "A001.txt";
    const std::string text(static_cast<std::size_t>(state.range(0)), 'y');
    for (auto _ : state)
        writeFileAtomically(file, text);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SaveBoxAtomically)->Arg(1024)->Arg(32 * 1024)->Unit(benchmark::kMillisecond);

// A transfer copy as column and block operations make them by the hundred.
void BM_CopyBoxUnsynced(benchmark::State& state)
{
    const auto source = fullFolder().path() / "B001.txt";
    const auto target = fullFolder().path() / "clip0001.tmp";
    for (auto _ : state)
        copyFile(source, target, Durability::Unsynced);
}
BENCHMARK(BM_CopyBoxUnsynced)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
