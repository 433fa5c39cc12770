#pragma once
// What the editor shows besides the text itself, and the colours it draws with.

#include "editor/model/line_attr.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zadariv {

enum ViewOption : std::uint32_t {
    voDependence = 1u << 0,
    voHankana = 1u << 1,
    voCr = 1u << 2,
    voAnsiSpace = 1u << 3,
    voTab = 1u << 4,
    voIndent = 1u << 5,
    voColIndicate = 1u << 6,
    voKeyWord = 1u << 7,
    voRowNum = 1u << 8,
    voWrapLine = 1u << 9,
    voFoldMark = 1u << 10,
};
using TViewOptions = std::uint32_t;

constexpr TViewOptions kAllViewOptions = (voFoldMark << 1) - 1;
constexpr TViewOptions kDefaultViewOptions = kAllViewOptions & ~TViewOptions{voFoldMark};

constexpr Color clHighlight = 0x8000000D;
constexpr Color clHighlightText = 0x8000000E;
constexpr Color clBtnFace = 0x8000000F;

// The words drawn in the keyword font: a sorted list matched without regard to ASCII
// case, and the bytes that may belong to a word (letters plus every keyword byte).
class KeywordSet {
public:
    KeywordSet();
    void assign(std::vector<std::string> words);
    const std::vector<std::string>& words() const { return words_; }
    bool isWordByte(unsigned char byte) const { return wordBytes_[byte]; }
    bool contains(std::string_view word) const;

private:
    std::vector<std::string> words_;
    std::bitset<256> wordBytes_;
};

// Double-byte characters drawn in the dependence colour, by their two-byte code.
class CharacterSet {
public:
    void assign(std::string_view cp932Text);
    bool contains(unsigned char lead, unsigned char trail) const
    {
        return codes_[static_cast<std::size_t>(lead) << 8 | trail];
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    std::bitset<65536> codes_;
};

// Everything a row needs to be laid out for drawing, shared by all rows.
struct PaintSettings {
    TViewOptions view = kDefaultViewOptions;
    int tabSize = 4;
    bool autoFormat = true;
    Color color = clWindow;          // the control's background
    Color fontColor = clWindowText;  // the editor font's colour
    std::uint8_t fontStyle = 0;      // the editor font's own style
    Color markColor = 0x808080;      // marks: a shade of the window colour
    Color colCr = 0x000080;
    Color colSelText = clHighlightText;
    Color colSelBrush = clHighlight;
    Color colDependence = 0xFF00FF;
    Color colKeyWord = clWindowText;
    std::uint8_t keywordStyle = 0;
    const KeywordSet* keywords = nullptr;
    const CharacterSet* dependence = nullptr;
    std::string crMarkText; // drawn instead of the carriage-return bitmap when not empty
};

} // namespace zadariv
