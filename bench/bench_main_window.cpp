// Opening a full document box in the main window, painted, against the least any
// program must do for it (list the folder, stat every file, read each first line);
// leaving an edited box of that document box for the next one, painted; and painting
// the grid with short and very long captions.

#include "bench_texts.h"

#include "app/main_window.h"
#include "app/program_entry.h"
#include "app/qt_desktop_services.h"
#include "editor/view/af_edit.h"
#include "grid/str_col_grid.h"
#include "store/box_name.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>
#include <fstream>
#include <string>

namespace {

using namespace zadariv;
using bench::median;
using bench::seconds;

std::string boxBody(std::size_t size)
{
    std::string body = "\x93\xFA\x8B\x4C caption line\r\n";
    const std::string paragraph = "\x82\xB1\x82\xEA\x82\xCD\x96\x7B\x95\xB6 text of the box, wrapped later.\r\n";
    while (body.size() + paragraph.size() <= size)
        body += paragraph;
    return body;
}

// A data root whose memo/ holds all 26 × 999 boxes of 1 KB each.
class FullDataRoot {
public:
    FullDataRoot()
    {
        char pattern[] = "/tmp/zadariv-window-bench-XXXXXX";
        root_ = ::mkdtemp(pattern);
        std::filesystem::create_directories(memo());
        // A document box that has been used has its control.ini.
        std::ofstream(memo() / "control.ini", std::ios::binary) << "[FILE]\r\ncurrent=A001.txt\r\n";
        const std::string body = boxBody(1024);
        for (int column = 1; column <= BoxAddress::columnCount; ++column)
            for (int row = 1; row <= BoxAddress::rowCount; ++row)
                std::ofstream(memo() / boxFileName({column, row}), std::ios::binary) << body;
    }
    ~FullDataRoot() { std::filesystem::remove_all(root_); }
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path memo() const { return root_ / "memo"; }

private:
    std::filesystem::path root_;
};

const FullDataRoot& fullDataRoot()
{
    static const FullDataRoot root;
    return root;
}

// The shortest program that learns what the grid shows: one directory scan, one stat
// and one read of the first line per file.
void listStatReadFirstLines(const std::string& folder)
{
    std::size_t captionBytes = 0;
    DIR* dir = ::opendir(folder.c_str());
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode))
            continue;
        const int fd = ::openat(::dirfd(dir), entry->d_name, O_RDONLY);
        char line[256];
        const ssize_t got = ::read(fd, line, sizeof line);
        ::close(fd);
        for (ssize_t i = 0; i < got && line[i] != '\r' && line[i] != '\n'; ++i)
            ++captionBytes;
    }
    ::closedir(dir);
    benchmark::DoNotOptimize(captionBytes);
}

void BM_Baseline_ListStatReadFirstLines(benchmark::State& state)
{
    const std::string folder = fullDataRoot().memo().string();
    for (auto _ : state)
        listStatReadFirstLines(folder);
}
BENCHMARK(BM_Baseline_ListStatReadFirstLines)->Unit(benchmark::kMillisecond);

// A data root whose memo/ holds nothing but its control.ini.
class EmptyDataRoot {
public:
    EmptyDataRoot()
    {
        char pattern[] = "/tmp/zadariv-empty-bench-XXXXXX";
        root_ = ::mkdtemp(pattern);
        std::filesystem::create_directories(root_ / "memo");
        std::ofstream(root_ / "memo" / "control.ini", std::ios::binary) << "[FILE]\r\ncurrent=A001.txt\r\n";
    }
    ~EmptyDataRoot() { std::filesystem::remove_all(root_); }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

// Opening a document box in a shown main window until its grid is painted.
class OpeningWindow {
public:
    explicit OpeningWindow(const std::filesystem::path& root)
        : entry_({root.string()}, "/nonexistent/zadariv", desktop_)
    {
        if (!entry_.prepare())
            return;
        window_ = std::make_unique<TForm1>(entry_.start(), desktop_);
        window_->resize(1600, 1000);
        window_->show();
        QApplication::processEvents();
    }
    bool ready() const { return window_ != nullptr; }
    TForm1& window() { return *window_; }
    double openAndPaint()
    {
        return seconds([&] {
            window_->openDocumentBox();
            QApplication::processEvents();
        });
    }

private:
    QtDesktopServices desktop_;
    ProgramEntry entry_;
    std::unique_ptr<TForm1> window_;
};

// vs_baseline: the open of the full document box less the open of an empty one, over
// the baseline program's pass over the same folder, all medians of this run.
void BM_OpenFullDocumentBox(benchmark::State& state)
{
    OpeningWindow full(fullDataRoot().root());
    EmptyDataRoot emptyRoot;
    OpeningWindow empty(emptyRoot.root());
    if (!full.ready() || !empty.ready()) {
        state.SkipWithError("cannot prepare the data root");
        return;
    }
    std::vector<double> opens;
    for (auto _ : state) {
        const double took = full.openAndPaint();
        state.SetIterationTime(took);
        opens.push_back(took);
    }
    std::vector<double> emptyOpens;
    std::vector<double> baselines;
    const std::string folder = fullDataRoot().memo().string();
    for (std::size_t i = 0; i < std::max<std::size_t>(opens.size(), 3); ++i) {
        emptyOpens.push_back(empty.openAndPaint());
        baselines.push_back(seconds([&] { listStatReadFirstLines(folder); }));
    }
    state.counters["empty_open_ms"] = median(emptyOpens) * 1000;
    state.counters["baseline_ms"] = median(baselines) * 1000;
    state.counters["vs_baseline"] = (median(opens) - median(emptyOpens)) / median(baselines);
}
BENCHMARK(BM_OpenFullDocumentBox)->Unit(benchmark::kMillisecond)->UseManualTime();

// Leaving an edited box of the full document box for the next one: the save, the load,
// both cells refreshed and the window painted.
void BM_LeaveBoxAndLoadNext(benchmark::State& state)
{
    OpeningWindow opening(fullDataRoot().root());
    if (!opening.ready()) {
        state.SkipWithError("cannot prepare the data root");
        return;
    }
    TForm1& window = opening.window();
    window.openDocumentBox();
    QApplication::processEvents();
    int column = 1;
    for (auto _ : state) {
        window.editor().InsertText("x"); // an edit, so that leaving saves
        column = column == 1 ? 2 : 1;
        window.grid().setCol(column);
        QApplication::processEvents();
    }
    if (window.grid().col() != column)
        state.SkipWithError("the grid did not move");
}
BENCHMARK(BM_LeaveBoxAndLoadNext)->Unit(benchmark::kMicrosecond);

// One full paint of a grid of boxes with 40-byte captions, one of which has a caption
// of 40 bytes, 100 KB or 10 MB: only what fits a cell may cost anything.
void BM_PaintGridCaptions(benchmark::State& state)
{
    const auto captionBytes = static_cast<std::size_t>(state.range(0));
    TStrColGrid grid(BoxAddress::columnCount + 1, BoxAddress::rowCount + 1);
    grid.resize(1600, 600);
    std::string caption;
    const std::string piece = "\x93\xFA\x8B\x4C caption ";
    while (caption.size() < captionBytes)
        caption += piece;
    caption.resize(captionBytes);
    for (int column = 1; column <= BoxAddress::columnCount; ++column)
        for (int row = 1; row <= 40; ++row)
            grid.model().setText(column, row, caption.substr(0, 40));
    grid.model().setText(2, 2, caption);
    QImage image(grid.size(), QImage::Format_RGB32);
    for (auto _ : state)
        grid.render(&image);
}
BENCHMARK(BM_PaintGridCaptions)->Arg(40)->Arg(100 * 1024)->Arg(10 * 1024 * 1024)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
