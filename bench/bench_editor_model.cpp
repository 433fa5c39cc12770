// The editor model's speed and memory on box texts of 1 and 10 MB, generated and
// realistic: loading (plain and re-cut at wrap position 76) beside the C library's
// iconv decoding the same file in the same run, saving, the memory a load leaves and
// the peak it reaches, and typing and undoing one character at the start of a 1 MB
// paragraph.

#include "bench_texts.h"
#include "editor/model/editor_model.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace zadariv;
using namespace zadariv::bench;

void mainWindowSettings(EditorModel& model)
{
    model.setDefWrapPos(76);
    model.setOptions(kMainWindowOptions);
    model.setTabSize(4);
}

// One run of `iconv -f CP932 -t UTF-8 file` into /dev/null, started without a shell.
bool runIconv(const std::filesystem::path& file)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string path = file.string();
    char program[] = "iconv";
    char from[] = "-f";
    char fromCode[] = "CP932";
    char to[] = "-t";
    char toCode[] = "UTF-8";
    char* argv[] = {program, from, fromCode, to, toCode, path.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "iconv", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The reference for a load figure: the median of a few iconv runs on the same file,
// taken in the same process just before the load is timed, so both see the same
// machine load and the same page cache.
double iconvSeconds(const std::filesystem::path& file)
{
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        bool ok = true;
        runs.push_back(seconds([&] { ok = runIconv(file); }));
        if (!ok)
            return 0;
    }
    return median(runs);
}

void BM_IconvDecodesTheFile(benchmark::State& state)
{
    const TextKind kind = kindArg(state, 0);
    const std::size_t bytes = sizeArg(state, 1);
    const auto& file = textFiles().file(kind, bytes);
    for (auto _ : state)
        if (!runIconv(file))
            state.SkipWithError("iconv failed");
    labelText(state, kind, bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(file)));
}
BENCHMARK(BM_IconvDecodesTheFile)
    ->ArgsProduct({{0, 1}, {1, 10}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// vs_iconv is the median load time over the median iconv time on the same file.
void BM_LoadFromFile(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    const TextKind kind = kindArg(state, 1);
    const std::size_t bytes = sizeArg(state, 2);
    const auto& file = textFiles().file(kind, bytes);
    const double reference = iconvSeconds(file);
    std::vector<double> loads;
    int lines = 0;
    for (auto _ : state) {
        auto model = std::make_unique<EditorModel>();
        mainWindowSettings(*model);
        const double took = seconds([&] { model->LoadFromFile(file, mode); });
        state.SetIterationTime(took);
        loads.push_back(took);
        lines = model->LineCount();
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    labelText(state, kind, bytes);
    state.counters["lines"] = lines;
    state.counters["iconv_ms"] = reference * 1000;
    if (reference > 0)
        state.counters["vs_iconv"] = median(loads) / reference;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(file)));
}
BENCHMARK(BM_LoadFromFile)
    ->ArgsProduct({{0, lmReflow}, {0, 1}, {1, 10}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Resident sizes in kB from /proc/self/status.
long statusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::strtol(line.c_str() + length + 1, nullptr, 10);
    return -1;
}

struct MemoryFigures {
    long before = 0; // resident kB before the load
    long after = 0;  // resident kB with the text loaded
    long peak = 0;   // the highest resident kB during the load
};

// The child's side: loads the file and writes its three figures to standard output.
int measureLoad(const std::filesystem::path& file, int mode)
{
    MemoryFigures measured;
    measured.before = statusKilobytes("VmRSS");
    EditorModel model;
    mainWindowSettings(model);
    model.LoadFromFile(file, mode);
    measured.after = statusKilobytes("VmRSS");
    measured.peak = statusKilobytes("VmHWM");
    std::printf("%ld %ld %ld\n", measured.before, measured.after, measured.peak);
    return measured.before > 0 && model.LineCount() > 0 ? 0 : 1;
}

constexpr char kMeasureOption[] = "--measure-load=";

// Each figure comes from a new process running this program (a fork would reuse the
// heap the benchmarks before it freed, and inherit their peak), so it is what a fresh
// program pays for one load.
bool measureLoadInChild(const std::filesystem::path& file, int mode, MemoryFigures& figures)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string option = std::string(kMeasureOption) + std::to_string(mode) + ":" + file.string();
    char* argv[] = {program.data(), option.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(channel[1]);
    if (spawned != 0) {
        ::close(channel[0]);
        return false;
    }
    std::string output;
    char buffer[256];
    ssize_t got = 0;
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0
        && std::sscanf(output.c_str(), "%ld %ld %ld", &figures.before, &figures.after, &figures.peak) == 3;
}

// What a process's resident size grows by with the text loaded, and at its highest
// during the load, per byte of file: the heap, the freed blocks the allocator keeps and
// every page touched while reading. The program's own start (libraries, the sample
// text) is the "before" figure and is not counted.
void BM_MemoryOfALoadedText(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    const TextKind kind = kindArg(state, 1);
    const std::size_t bytes = sizeArg(state, 2);
    const auto& file = textFiles().file(kind, bytes);
    const double size = static_cast<double>(std::filesystem::file_size(file));
    std::vector<double> resident;
    std::vector<double> peak;
    for (auto _ : state) {
        MemoryFigures figures;
        if (!measureLoadInChild(file, mode, figures)) {
            state.SkipWithError("the measuring child failed");
            return;
        }
        resident.push_back(static_cast<double>(figures.after - figures.before) * 1024 / size);
        peak.push_back(static_cast<double>(figures.peak - figures.before) * 1024 / size);
    }
    labelText(state, kind, bytes);
    state.counters["resident_per_file_byte"] = median(resident);
    state.counters["peak_per_file_byte"] = median(peak);
}
BENCHMARK(BM_MemoryOfALoadedText)
    ->ArgsProduct({{0, lmReflow}, {0, 1}, {1, 10}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_SaveToFile(benchmark::State& state)
{
    const TextKind kind = kindArg(state, 0);
    const std::size_t bytes = sizeArg(state, 1);
    const auto& file = textFiles().file(kind, bytes);
    const auto saved = std::filesystem::path(file).replace_extension(".saved");
    EditorModel model;
    mainWindowSettings(model);
    model.LoadFromFile(file, lmReflow);
    for (auto _ : state)
        model.SaveToFile(saved, smIndentAsSpaces | smDisplayLines);
    std::filesystem::remove(saved);
    labelText(state, kind, bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(file)));
}
BENCHMARK(BM_SaveToFile)->ArgsProduct({{0, 1}, {10}})->Unit(benchmark::kMillisecond)->UseRealTime();

// One 1 MB paragraph, cut at 76 as an edit would leave it. A single-byte character
// typed at its start moves every later line break by one byte: the whole paragraph is
// re-cut and recorded for undo, the worst case for one keystroke.
void loadParagraph(EditorModel& model, TextKind kind)
{
    mainWindowSettings(model);
    std::istringstream in(paragraphOf(kind, kMegabyte) + "\r\n");
    model.LoadFromStream(in, lmReflow);
}

EditorModel& paragraphModel(TextKind kind)
{
    static std::unique_ptr<EditorModel> models[2];
    auto& model = models[static_cast<int>(kind)];
    if (!model) {
        model = std::make_unique<EditorModel>();
        loadParagraph(*model, kind);
    }
    return *model;
}

// The first keystroke after a load, when the undo history has no slots to reuse yet.
void BM_TypeOneCharacterAfterLoad(benchmark::State& state)
{
    const TextKind kind = kindArg(state, 0);
    for (auto _ : state) {
        state.PauseTiming();
        EditorModel model;
        loadParagraph(model, kind);
        state.ResumeTiming();
        state.SetIterationTime(seconds([&] { model.InsertText("x"); }));
        state.counters["undo_entries"] = model.undoBuffer().entryCount();
    }
    state.SetLabel(kindName(kind));
}
BENCHMARK(BM_TypeOneCharacterAfterLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_TypeOneCharacterAtParagraphStart(benchmark::State& state)
{
    const TextKind kind = kindArg(state, 0);
    EditorModel& model = paragraphModel(kind);
    for (auto _ : state) {
        model.setCaret({0, 0});
        state.SetIterationTime(seconds([&] { model.InsertText("x"); }));
        model.Undo();
    }
    state.SetLabel(kindName(kind));
    state.counters["display_lines"] = model.LineCount();
}
BENCHMARK(BM_TypeOneCharacterAtParagraphStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_UndoThatCharacter(benchmark::State& state)
{
    const TextKind kind = kindArg(state, 0);
    EditorModel& model = paragraphModel(kind);
    for (auto _ : state) {
        model.setCaret({0, 0});
        model.InsertText("x");
        state.SetIterationTime(seconds([&] { model.Undo(); }));
    }
    // A fast undo counts only if it gave back the text and its lines as loaded.
    EditorModel fresh;
    loadParagraph(fresh, kind);
    if (model.Text() != fresh.Text() || model.LineCount() != fresh.LineCount())
        state.SkipWithError("the undo did not restore the loaded text");
    state.SetLabel(kindName(kind));
}
// A fixed count: the undo takes microseconds while the typing before each one takes
// milliseconds, so a count chosen by the undo's time would run for many minutes.
BENCHMARK(BM_UndoThatCharacter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strncmp(argv[1], kMeasureOption, std::strlen(kMeasureOption)) == 0) {
        const std::string value = argv[1] + std::strlen(kMeasureOption);
        const std::size_t colon = value.find(':');
        if (colon == std::string::npos)
            return 2;
        return measureLoad(value.substr(colon + 1), std::stoi(value.substr(0, colon)));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
