#pragma once
// The text around the caret as an input method sees it. Input methods count in UTF-16
// units; the line is code page 932 bytes. This is the one place where the two counts
// meet, so that a reconversion replaces exactly the bytes the input method meant.

#include <QString>

#include <string_view>
#include <vector>

namespace zadariv {

class InputMethodLine {
public:
    // bytes: the stored line without its CR. Only whole characters within `reach` bytes
    // of aroundOffset are taken, so that a long unwrapped line stays cheap to hand over.
    InputMethodLine(std::string_view bytes, int aroundOffset, int reach = 2048);

    const QString& text() const { return text_; }
    // The UTF-16 index of a byte offset of the line, clamped to the text taken; an
    // offset inside a double-byte character counts as its start.
    int indexOfOffset(int byteOffset) const;
    // The byte offset in the line of a UTF-16 index, clamped to the text taken; an index
    // inside a character counts as that character's start.
    int offsetOfIndex(int index) const;

private:
    QString text_;
    int base_ = 0; // byte offset of the first character taken
    // The byte offset (from base_) of the character holding each UTF-16 unit, and the
    // length taken at the end.
    std::vector<int> unitOffsets_;
    // The UTF-16 index of the character holding each byte taken, and the text's length
    // at the end.
    std::vector<int> byteIndexes_;
};

} // namespace zadariv
