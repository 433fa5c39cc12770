// The search across boxes on a full document box (26 × 999 boxes of about 1 KB) beside
// `grep -rlF` with LC_ALL=C on the same folder in the same run: the search must take at
// most twice grep's time. Both the generated and the real Shift-JIS sample text.

#include "bench_texts.h"

#include "shell/box_search.h"
#include "store/box_name.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

using namespace zadariv;
using namespace zadariv::bench;

// A word placed in one box of every 500, Japanese so that grep and the search compare
// the same bytes (grep does no case folding here).
const std::string& word()
{
    static const std::string bytes = sjis(QStringLiteral("目印語"));
    return bytes;
}

class SearchFolder {
public:
    explicit SearchFolder(TextKind kind)
    {
        char pattern[] = "/tmp/zadariv-search-bench-XXXXXX";
        root_ = ::mkdtemp(pattern);
        folder_ = root_ / "memo";
        std::filesystem::create_directories(folder_);
        const std::string source = textOf(kind, 256 * 1024);
        std::size_t at = 0;
        int count = 0;
        for (int column = 1; column <= BoxAddress::columnCount; ++column) {
            for (int row = 1; row <= BoxAddress::rowCount; ++row) {
                // About 1 KB cut at a line end, taken from a moving place in the text.
                std::size_t end = source.find('\n', at + 1024);
                if (end == std::string::npos) {
                    at = 0;
                    end = source.find('\n', 1024);
                }
                std::string body = source.substr(at, end + 1 - at);
                at = end + 1;
                if (++count % 500 == 0)
                    body += word() + "\r\n";
                std::ofstream out(folder_ / boxFileName({column, row}), std::ios::binary);
                out << body;
            }
        }
        std::ofstream(root_ / "pattern", std::ios::binary) << word() << '\n';
    }
    ~SearchFolder() { std::filesystem::remove_all(root_); }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path patternFile() const { return root_ / "pattern"; }

private:
    std::filesystem::path root_;
    std::filesystem::path folder_;
};

const SearchFolder& folderOf(TextKind kind)
{
    static std::unique_ptr<SearchFolder> folders[2];
    auto& folder = folders[static_cast<int>(kind)];
    if (!folder)
        folder = std::make_unique<SearchFolder>(kind);
    return *folder;
}

void BM_SearchFullDocumentBox(benchmark::State& state)
{
    const TextKind kind = kindArg(state, 0);
    const SearchFolder& folder = folderOf(kind);
    const std::atomic<bool> stop{false};
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        searchBoxes(folder.folder(), word(), [&](const SearchHit&) { ++hits; }, stop);
    }
    state.counters["hits"] = hits;
    state.SetLabel(kindName(kind));
}
BENCHMARK(BM_SearchFullDocumentBox)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: grep reading the same files, started and waited for as a whole.
void BM_GrepReference(benchmark::State& state)
{
    const TextKind kind = kindArg(state, 0);
    const SearchFolder& folder = folderOf(kind);
    const std::string command = "LC_ALL=C grep -rlF -f '" + folder.patternFile().string() + "' '"
        + folder.folder().string() + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) == -1)
            state.SkipWithError("grep could not be started");
    }
    state.SetLabel(kindName(kind));
}
BENCHMARK(BM_GrepReference)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
