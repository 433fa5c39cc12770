#pragma once
// Where a display line may be cut: the Japanese rules (no closing punctuation or small
// kana at the start of a line, no opening bracket at its end) with a bounded allowance
// for hanging characters past the margin or pulling them back, and whole Latin words.

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zadariv {

// The strings the main window sets, as code page 932 bytes.
std::string defaultBanHead();
std::string defaultBanEnd();

class LineBreaker {
public:
    LineBreaker();

    void setBanHead(std::string characters);
    void setBanEnd(std::string characters);
    const std::string& banHead() const { return banHead_; }
    const std::string& banEnd() const { return banEnd_; }
    void setJapaneseRules(bool on) { japaneseRules_ = on; }
    void setWordWrap(bool on) { wordWrap_ = on; }
    int wrapTrailBytes = 4; // hang budget
    int wrapLeadBytes = 10; // pull-back budget

    // Letters plus every byte of every keyword.
    void setKeywords(const std::vector<std::string>& keywords);
    bool isKeywordByte(unsigned char byte) const { return keywordSet_[byte]; }

    // When set, decides every break alone; its answer is kept inside the line.
    std::function<std::optional<int>(std::string_view line, int candidate)> wordBreak;

    // The cell at which the next display line starts, for a break wanted at candidate,
    // never moving back to minimum or before. Each call is one fresh search.
    int WrapPosition(std::string_view form, int candidate, int minimum);

private:
    int search(std::string_view form, int candidate, int minimum);
    // One bit per single byte (0-255) and per double-byte code (lead << 8 | trail).
    using CharacterSet = std::bitset<65536>;
    static bool inSet(const CharacterSet& set, std::string_view character);
    void resetBudgets() { hangUsed_ = pullUsed_ = 0; }

    std::string banHead_;
    std::string banEnd_;
    CharacterSet banHeadSet_;
    CharacterSet banEndSet_;
    std::bitset<256> keywordSet_;
    bool japaneseRules_ = false;
    bool wordWrap_ = false;
    int hangUsed_ = 0;
    int pullUsed_ = 0;
};

} // namespace zadariv
