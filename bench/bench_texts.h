#pragma once
// The texts the benchmarks measure on. A generated text of long mixed paragraphs (about
// 350 bytes a line), and a realistic one: the Shift-JIS sample that travels with the
// tests, repeated, which has the short lines (about 30 bytes) of real Japanese prose.
// Per-line costs only show on the second, so every size figure is taken on both.

#include "store/cp932_codec.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>

namespace zadariv::bench {

enum class TextKind { generated = 0, realistic = 1 };

inline const char* kindName(TextKind kind) { return kind == TextKind::generated ? "generated" : "realistic"; }

inline std::string sjis(const QString& text) { return cp932::encode(text).bytes; }

// Wall-clock seconds fn takes.
template <class Fn>
double seconds(Fn fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The median of a set of timings; 0 for none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Paragraphs of 100 to 700 bytes of Japanese prose with Latin words, some indented by a tab.
inline std::string generatedText(std::size_t bytes)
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

inline const std::string& sampleText()
{
    static const std::string sample = [] {
        const std::filesystem::path file = std::filesystem::path(ZADARIV_BENCH_DATA_DIR) / "aozora-notation-sample.sjis.txt";
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.empty())
            throw std::runtime_error("cannot read " + file.string());
        return bytes;
    }();
    return sample;
}

// Whole copies of the sample until the size is reached, so no line is cut short.
inline std::string realisticText(std::size_t bytes)
{
    std::string text;
    text.reserve(bytes + sampleText().size());
    while (text.size() < bytes)
        text += sampleText();
    return text;
}

inline std::string textOf(TextKind kind, std::size_t bytes)
{
    return kind == TextKind::generated ? generatedText(bytes) : realisticText(bytes);
}

// One paragraph of about the given size without line ends: the generated sentence, or
// the sample's lines joined, so a paragraph of real prose has its punctuation mix.
inline std::string paragraphOf(TextKind kind, std::size_t bytes)
{
    std::string piece;
    if (kind == TextKind::generated) {
        piece = sjis(QStringLiteral("日本語の文章と Latin words が混ざった段落。"));
    } else {
        for (char c : sampleText())
            if (c != '\r' && c != '\n')
                piece += c;
    }
    std::string paragraph;
    paragraph.reserve(bytes + piece.size());
    while (paragraph.size() < bytes)
        paragraph += piece;
    return paragraph;
}

// Text files written once per run into a folder removed at exit.
class TextFiles {
public:
    ~TextFiles()
    {
        if (!folder_.empty() && ::getpid() == owner_)
            std::filesystem::remove_all(folder_);
    }

    const std::filesystem::path& file(TextKind kind, std::size_t bytes)
    {
        const auto key = std::make_pair(static_cast<int>(kind), bytes);
        auto found = files_.find(key);
        if (found != files_.end())
            return found->second;
        if (folder_.empty()) {
            char pattern[] = "/tmp/zadariv-texts-XXXXXX";
            folder_ = ::mkdtemp(pattern);
            owner_ = ::getpid();
        }
        const std::filesystem::path path = folder_ / (std::string(kindName(kind)) + "-" + std::to_string(bytes) + ".txt");
        const std::string text = textOf(kind, bytes);
        std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
        return files_.emplace(key, path).first->second;
    }

private:
    std::filesystem::path folder_;
    pid_t owner_ = 0;
    std::map<std::pair<int, std::size_t>, std::filesystem::path> files_;
};

inline TextFiles& textFiles()
{
    static TextFiles files;
    return files;
}

constexpr std::size_t kMegabyte = 1024 * 1024;

// Benchmark arguments: the text kind and its size in megabytes.
inline TextKind kindArg(const benchmark::State& state, int index) { return static_cast<TextKind>(state.range(index)); }
inline std::size_t sizeArg(const benchmark::State& state, int index)
{
    return static_cast<std::size_t>(state.range(index)) * kMegabyte;
}

inline void labelText(benchmark::State& state, TextKind kind, std::size_t bytes)
{
    state.SetLabel(std::string(kindName(kind)) + " " + std::to_string(bytes / kMegabyte) + " MB");
}

} // namespace zadariv::bench
