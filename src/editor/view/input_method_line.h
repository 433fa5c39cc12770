#pragma once
// One display line as an input method sees it. Input methods count in UTF-16 units of
// the text around the caret; the line is code page 932 bytes. This is the one place
// where the two counts meet, so that a reconversion replaces exactly the bytes the
// input method meant.

#include <QString>

#include <string_view>
#include <vector>

namespace zadariv {

class InputMethodLine {
public:
    // bytes: the stored line without its CR.
    explicit InputMethodLine(std::string_view bytes);

    const QString& text() const { return text_; }
    // The UTF-16 index of a byte offset, clamped to the line; an offset inside a
    // double-byte character counts as its start.
    int indexOfOffset(int byteOffset) const;
    // The byte offset of a UTF-16 index, clamped to the line; an index inside a
    // character counts as that character's start.
    int offsetOfIndex(int index) const;

private:
    QString text_;
    // The byte offset where the character holding each UTF-16 unit starts, and the
    // line's length at the end.
    std::vector<int> unitOffsets_;
    // The UTF-16 index of each byte's character, and the text's length at the end.
    std::vector<int> byteIndexes_;
};

} // namespace zadariv
