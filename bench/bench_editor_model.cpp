// The editor model's speed and memory on a 10 MB box text: loading (plain and re-cut at
// wrap position 76) side by side with the C library's iconv decoding the same file,
// saving, the memory a loaded text takes, and typing and undoing one character at the
// start of a 1 MB paragraph.

#include "editor/model/editor_model.h"
#include "store/cp932_codec.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace zadariv;

std::string sjis(const QString& text) { return cp932::encode(text).bytes; }

// Paragraphs of 100 to 700 bytes of Japanese prose with Latin words, some indented by a tab.
std::string boxText(std::size_t bytes)
{
    const std::string sentences[] = {
        sjis(QStringLiteral("吾輩は猫である。名前はまだ無い。")),
        sjis(QStringLiteral("どこで生れたかとんと見当がつかぬ。")),
        sjis(QStringLiteral("「何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。」")),
        "The quick brown fox jumps over the lazy dog. ",
        sjis(QStringLiteral("（注：ここは括弧書き、句読点の多い文です。）")),
        sjis(QStringLiteral("ｶﾀｶﾅ混じりの文、12345 という数字もある。")),
    };
    std::string text;
    text.reserve(bytes + 1024);
    unsigned state = 12345;
    while (text.size() < bytes) {
        state = state * 1103515245u + 12345u;
        if (state % 7 == 0)
            text += '\t';
        const unsigned count = 2 + (state >> 8) % 12;
        for (unsigned i = 0; i < count; ++i)
            text += sentences[(state >> (i % 16)) % 6];
        text += "\r\n";
    }
    return text;
}

struct Fixture {
    QTemporaryDir dir;
    std::filesystem::path file;
    std::filesystem::path saved;
    std::uintmax_t size = 0;

    Fixture()
    {
        file = std::filesystem::path(dir.path().toStdString()) / "B001.txt";
        saved = std::filesystem::path(dir.path().toStdString()) / "B002.txt";
        const std::string text = boxText(10 * 1024 * 1024);
        std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
        size = std::filesystem::file_size(file);
    }
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

void mainWindowSettings(EditorModel& model)
{
    model.setDefWrapPos(76);
    model.setOptions(kMainWindowOptions);
    model.setTabSize(4);
}

void BM_IconvDecodesTheFile(benchmark::State& state)
{
    const std::string command = "iconv -f CP932 -t UTF-8 '" + fixture().file.string() + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("iconv failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture().size));
}
BENCHMARK(BM_IconvDecodesTheFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadFromFile(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    EditorModel model;
    mainWindowSettings(model);
    for (auto _ : state)
        model.LoadFromFile(fixture().file, mode);
    state.counters["lines"] = model.LineCount();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture().size));
}
BENCHMARK(BM_LoadFromFile)->Arg(lmTabsToIndent)->Arg(lmReflow)->Unit(benchmark::kMillisecond)->UseRealTime();

// Heap bytes the model holds for the loaded text, per byte of file.
void BM_MemoryOfALoadedText(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    double ratio = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        auto model = std::make_unique<EditorModel>();
        mainWindowSettings(*model);
        model->LoadFromFile(fixture().file, mode);
        const std::size_t after = mallinfo2().uordblks;
        ratio = static_cast<double>(after - before) / static_cast<double>(fixture().size);
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["heap_per_file_byte"] = ratio;
}
BENCHMARK(BM_MemoryOfALoadedText)->Arg(lmTabsToIndent)->Arg(lmReflow)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SaveToFile(benchmark::State& state)
{
    EditorModel model;
    mainWindowSettings(model);
    model.LoadFromFile(fixture().file, lmTabsToIndent);
    for (auto _ : state)
        model.SaveToFile(fixture().saved, smIndentAsSpaces | smDisplayLines);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture().size));
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// One 1 MB paragraph of double-byte text, cut at 76 as an edit would leave it. A
// single-byte character typed at its start moves every later line break by one byte:
// the whole paragraph is re-cut and recorded for undo, the worst case for one keystroke.
std::string paragraphBytes()
{
    std::string paragraph;
    const std::string sentence = sjis(QStringLiteral("漢字仮名交じり文章"));
    while (paragraph.size() < 1024 * 1024)
        paragraph += sentence;
    return paragraph + "\r\n";
}

void loadParagraph(EditorModel& model)
{
    mainWindowSettings(model);
    std::istringstream in(paragraphBytes());
    model.LoadFromStream(in, lmReflow);
}

EditorModel& paragraphModel()
{
    static EditorModel model;
    static bool ready = false;
    if (!ready) {
        loadParagraph(model);
        ready = true;
    }
    return model;
}

template <class Fn>
double seconds(Fn fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The first keystroke after a load, when the undo history has no slots to reuse yet.
void BM_TypeOneCharacterAfterLoad(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        EditorModel model;
        loadParagraph(model);
        state.ResumeTiming();
        state.SetIterationTime(seconds([&] { model.InsertText("x"); }));
        state.counters["undo_entries"] = model.undoBuffer().entryCount();
    }
}
BENCHMARK(BM_TypeOneCharacterAfterLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_TypeOneCharacterAtParagraphStart(benchmark::State& state)
{
    EditorModel& model = paragraphModel();
    for (auto _ : state) {
        model.setCaret({0, 0});
        state.SetIterationTime(seconds([&] { model.InsertText("x"); }));
        model.Undo();
    }
    state.counters["display_lines"] = model.LineCount();
}
BENCHMARK(BM_TypeOneCharacterAtParagraphStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(50);

void BM_UndoThatCharacter(benchmark::State& state)
{
    EditorModel& model = paragraphModel();
    for (auto _ : state) {
        model.setCaret({0, 0});
        model.InsertText("x");
        state.SetIterationTime(seconds([&] { model.Undo(); }));
    }
}
BENCHMARK(BM_UndoThatCharacter)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(50);

} // namespace

BENCHMARK_MAIN();
