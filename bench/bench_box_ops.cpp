// Sorting a block of 999 boxes and inserting a column into a full document box,
// each beside the plain renames of the same files in the same run: the operations
// should cost at most twice those renames.

#include "grid/box_cell_refresh.h"
#include "ops/block_sort.h"
#include "ops/column_operations.h"
#include "store/box_files.h"
#include "store/box_listing.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace zadariv;

// Answers nothing and shows nothing: the operations below ask no questions.
class QuietDesktop : public DesktopServices {
public:
    void showMessage(const QString&, MessageKind) override {}
    // Every confirmation is answered yes or OK, so the operations go ahead without stopping at a
    // prompt.
    bool askOkCancel(const QString&) override { return true; }
    Answer askYesNoCancel(const QString&, const QString&) override { return Answer::Yes; }
    // Text input and the file choosers below return empty results, so any such prompt reads as
    // cancelled.
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<std::filesystem::path> chooseFileToOpen(const QString&, const std::filesystem::path&,
                                                          const QString&) override
    {
        return {};
    }
    std::optional<std::filesystem::path> chooseFileToSave(const QString&, const std::filesystem::path&,
                                                          const QString&) override
    {
        return {};
    }
    std::vector<std::filesystem::path> chooseFilesToOpen(const QString&, const std::filesystem::path&,
                                                         const QString&) override
    {
        return {};
    }
    std::optional<FontSettings> chooseFont(const FontSettings&) override { return {}; }
    std::optional<Colour> chooseColour(Colour) override { return {}; }
    // Runs the callable at once on the calling thread, so work handed to a modal dialog stays
    // inside the timed step.
    void runModal(const std::function<void()>& run) override { run(); }
    void setModalHooks(std::function<void()>, std::function<void()>) override {}
    QString clipboardText() override { return {}; }
    void setClipboardText(const QString&) override {}
    bool hasPrimarySelection() override { return false; }
    QString primarySelectionText() override { return {}; }
    void setPrimarySelectionText(const QString&) override {}
    bool openUrl(const QString&) override { return false; }
    bool openFile(const std::filesystem::path&) override { return false; }
    bool showInFileManager(const std::filesystem::path&) override { return false; }
    bool startDetached(const std::filesystem::path&, const QStringList&) override { return false; }
    void beep() override {}
    void playSound(const std::filesystem::path&) override {}
    void beginBusy() override {}
    void endBusy() override {}
    bool moveToTrash(const std::filesystem::path&) override { return false; }
    void beginProgress(const QString&, int) override {}
    void setProgress(int) override {}
    void endProgress() override {}
};

// The current cell is fixed at column 1, row 1 for every caller that asks, and reselecting always
// succeeds.
class FixedSelection : public SelectionHost {
public:
    BoxAddress cell{1, 1};
    BoxAddress currentCell() const override { return cell; }
    bool reselect() override { return true; }
    void clearEditor() override {}
    void setPanelColour(Colour) override {}
    void setEditorEnabled(bool) override {}
    bool referenceMode() const override { return false; }
};

std::filesystem::path makeFolder()
{
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/zadariv-bench-ops-XXXXXX";
    return ::mkdtemp(pattern);
}

// Lines of the Shift-JIS sample text, which give the boxes real captions.
std::vector<std::string> sampleLines()
{
    // The sample is found relative to this source file's compile-time location, so the benchmark
    // must run where the source tree still sits.
    const auto sample =
        std::filesystem::path(__FILE__).parent_path() / ".." / "tests" / "data" / "aozora-notation-sample.sjis.txt";
    std::ifstream in(sample, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // Drops the carriage return of CRLF lines so captions carry no stray '\r'.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    // Callers pick lines with "% lines.size()", so an empty list would divide by zero; one
    // fallback line keeps that size at least one.
    if (lines.empty())
        lines.push_back("sample text missing");
    return lines;
}

struct Fixture {
    explicit Fixture(std::filesystem::path box) : folder(std::move(box)) {}
    // Deletes the whole temporary tree, including anything written under it during the run.
    ~Fixture() { std::filesystem::remove_all(folder); }

    void fill()
    {
        // Lists the folder, reading each box's head, and loads the grid from it; call this only
        // after the box files are written, or the grid stays empty.
        zadariv::fillGrid(grid, BoxListing::scan(folder, ListingHeads::Read), {});
    }

    std::filesystem::path folder;
    QuietDesktop desktop;
    FixedSelection selection;
    CellModel grid{27, 1000};
    // Declared last so the folder, grid, desktop and selection it refers to are all constructed
    // before it.
    OperationContext context{folder, TransferArea(folder / "work"), grid, desktop, selection};
};

void writeBox(const std::filesystem::path& file, const std::string& caption)
{
    std::ofstream out(file, std::ios::binary);
    // A caption line, then a 400-byte body, both ending in CRLF.
    out << caption << "\r\n" << std::string(400, 'x') << "\r\n";
}

// Each pass sorts by text and then by age, two unrelated orders, so every pass moves
// nearly every box of the block.
void sortBlock(benchmark::State& state, bool realText)
{
    Fixture fixture(makeFolder());
    const std::vector<std::string> lines = sampleLines();
    // A fixed seed, so every run writes the same captions and times.
    std::mt19937 random(11);
    const FileTime base = FileTime(std::chrono::seconds(1'700'000'000));
    for (int row = 1; row <= BoxAddress::rowCount; ++row) {
        // Generated captions are numbers from 0 to 99999 written as text, so they sort by their
        // characters rather than by value.
        const std::string caption = realText ? lines[random() % lines.size()] : std::to_string(random() % 100000);
        const std::filesystem::path file = fixture.folder / boxFileName({1, row});
        writeBox(file, caption);
        // Modification times fall between the base and 199998 seconds after it, in steps of two
        // seconds.
        setModificationTime(file, base + std::chrono::seconds(2 * (random() % 100000)));
    }
    fixture.fill();
    BlockSort sort(fixture.context);
    bool byText = true;
    for (auto _ : state) {
        sort.sort(byText ? SortOrder::Ascending : SortOrder::NewestFirst);
        // Alternating between the two orders means each pass starts from the other order's result
        // rather than from an already sorted block.
        byText = !byText;
    }
    state.counters["boxes"] = BoxAddress::rowCount;
}

void BM_SortBlockOf999_GeneratedText(benchmark::State& state) { sortBlock(state, false); }
void BM_SortBlockOf999_SampleText(benchmark::State& state) { sortBlock(state, true); }
BENCHMARK(BM_SortBlockOf999_GeneratedText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SortBlockOf999_SampleText)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: every file of the block renamed once, with the same no-replace rename.
void BM_Rename999Boxes(benchmark::State& state)
{
    Fixture fixture(makeFolder());
    for (int row = 1; row <= BoxAddress::rowCount; ++row)
        writeBox(fixture.folder / boxFileName({1, row}), std::to_string(row));
    int from = 1;
    for (auto _ : state) {
        // from takes the values 1, 2, 1, and so on: 3 - 1 = 2, then 3 - 2 = 1. Each pass therefore
        // moves column 1's names to column 2 or back, and every target name is free for the
        // no-replace rename.
        const int to = 3 - from;
        for (int row = 1; row <= BoxAddress::rowCount; ++row)
            renameWithoutReplacing(fixture.folder / boxFileName({from, row}), fixture.folder / boxFileName({to, row}));
        from = to;
    }
}
BENCHMARK(BM_Rename999Boxes)->Unit(benchmark::kMillisecond)->UseRealTime();

std::filesystem::path fullFolderWithoutZ(const std::vector<std::string>& lines)
{
    const std::filesystem::path folder = makeFolder();
    std::size_t line = 0;
    // Stops before the last column and leaves it empty, so an insert has a free column to shift
    // into.
    for (int column = 1; column < BoxAddress::columnCount; ++column)
        for (int row = 1; row <= BoxAddress::rowCount; ++row)
            writeBox(folder / boxFileName({column, row}), lines[line++ % lines.size()]);
    return folder;
}

// Inserting at column A moves the 25 full columns one to the right. Deleting the now
// empty column A (untimed) moves them back for the next pass.
void BM_ColumnInsertOnAFullDocumentBox(benchmark::State& state)
{
    Fixture fixture(fullFolderWithoutZ(sampleLines()));
    fixture.fill();
    for (int column = 1; column <= BoxAddress::columnCount; ++column)
        fixture.grid.setText(column, 0, std::string(" ") + columnLetter(column));
    ColumnOperations columns(fixture.context);
    for (auto _ : state) {
        columns.insert();
        // Only the insert is timed; the untimed remove restores the layout so every pass starts
        // alike.
        state.PauseTiming();
        columns.remove();
        state.ResumeTiming();
    }
    state.counters["boxes"] = 25 * BoxAddress::rowCount;
}
// A fixed count of six passes, the same as its rename reference.
BENCHMARK(BM_ColumnInsertOnAFullDocumentBox)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

void BM_Rename25ColumnsOf999Boxes(benchmark::State& state)
{
    Fixture fixture(fullFolderWithoutZ({"x"}));
    const std::filesystem::path other = fixture.folder / "other";
    std::filesystem::create_directory(other);
    bool there = false;
    for (auto _ : state) {
        // The direction flips each pass, so the files always move into the folder that holds none
        // of their names.
        const std::filesystem::path& from = there ? other : fixture.folder;
        const std::filesystem::path& to = there ? fixture.folder : other;
        for (int column = 1; column < BoxAddress::columnCount; ++column)
            for (int row = 1; row <= BoxAddress::rowCount; ++row) {
                const std::string name = boxFileName({column, row});
                renameWithoutReplacing(from / name, to / name);
            }
        there = !there;
    }
}
BENCHMARK(BM_Rename25ColumnsOf999Boxes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

} // namespace

// Defines main, which runs every benchmark registered above.
BENCHMARK_MAIN();
