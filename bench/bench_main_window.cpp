// Opening a full document box in the main window against the least any program must do
// for it (list the folder, stat every file, read each first line), and leaving one box
// for the next: save 4 KB, load 4 KB, refresh both cells.

#include "app/main_window.h"
#include "app/program_entry.h"
#include "app/qt_desktop_services.h"
#include "editor/view/af_edit.h"
#include "grid/str_col_grid.h"
#include "store/box_name.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace zadariv;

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
void BM_Baseline_ListStatReadFirstLines(benchmark::State& state)
{
    const std::string folder = fullDataRoot().memo().string();
    for (auto _ : state) {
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
}
BENCHMARK(BM_Baseline_ListStatReadFirstLines)->Unit(benchmark::kMillisecond);

void BM_OpenFullDocumentBox(benchmark::State& state)
{
    QtDesktopServices desktop;
    ProgramEntry entry({fullDataRoot().root().string()}, "/nonexistent/zadariv", desktop);
    if (!entry.prepare()) {
        state.SkipWithError("cannot prepare the data root");
        return;
    }
    TForm1 window(entry.start(), desktop);
    for (auto _ : state)
        window.openDocumentBox();
}
BENCHMARK(BM_OpenFullDocumentBox)->Unit(benchmark::kMillisecond);

void BM_LeaveBoxAndLoadNext(benchmark::State& state)
{
    char pattern[] = "/tmp/zadariv-select-bench-XXXXXX";
    const std::filesystem::path root = ::mkdtemp(pattern);
    std::filesystem::create_directories(root / "memo");
    const std::string body = boxBody(4096);
    std::ofstream(root / "memo" / "A001.txt", std::ios::binary) << body;
    std::ofstream(root / "memo" / "B001.txt", std::ios::binary) << body;
    {
        QtDesktopServices desktop;
        ProgramEntry entry({root.string()}, "/nonexistent/zadariv", desktop);
        if (!entry.prepare()) {
            state.SkipWithError("cannot prepare the data root");
            return;
        }
        TForm1 window(entry.start(), desktop);
        window.openDocumentBox();
        int column = 1;
        for (auto _ : state) {
            window.editor().InsertText("x"); // an edit, so that leaving saves
            column = column == 1 ? 2 : 1;
            window.grid().setCol(column);
        }
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_LeaveBoxAndLoadNext)->Unit(benchmark::kMicrosecond);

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
