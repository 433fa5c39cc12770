/*
 * Builds the input method's window onto a line. It walks code page 932 characters from the line
 * start to the first whole character at or after aroundOffset - reach. It then decodes each whole
 * character that ends within aroundOffset + reach into UTF-16. For every byte it records the
 * UTF-16 index of its character, and for every UTF-16 unit the byte offset of its character. The
 * two lookups then convert in either direction by clamped reads of these tables.
 */
#include "editor/view/input_method_line.h"

#include "editor/model/display_form.h"
#include "editor/view/editor_text_codec.h"

#include <algorithm>

namespace zadariv {

InputMethodLine::InputMethodLine(std::string_view bytes, int aroundOffset, int reach)
{
    static const GlyphTable glyphs;
    const int size = static_cast<int>(bytes.size());
    const int from = aroundOffset - reach;
    const int to = aroundOffset + reach;
    // Character boundaries are known only by scanning from the start of the line.
    int i = 0;
    while (i < from)
        i += std::max(1, charLengthAt(bytes, i));
    base_ = std::min(i, size);
    text_.reserve(std::min(size, to) - base_ + 1);
    while (i < size) {
        const int length = std::max(1, charLengthAt(bytes, i));
        if (i + length > to)
            break;
        const auto lead = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
        const char32_t character =
            length == 2 ? glyphs.character(lead, static_cast<unsigned char>(bytes[static_cast<std::size_t>(i) + 1]))
                        : glyphs.character(lead);
        const int index = static_cast<int>(text_.size());
        if (QChar::requiresSurrogates(character)) {
            text_.append(QChar(QChar::highSurrogate(character)));
            text_.append(QChar(QChar::lowSurrogate(character)));
        } else {
            text_.append(QChar(static_cast<char16_t>(character)));
        }
        for (int k = 0; k < length; ++k)
            byteIndexes_.push_back(index);
        // A surrogate pair adds two units, and both get the character's offset; for example, a
        // pair starting 4 bytes after base_ pushes 4 twice.
        while (static_cast<int>(unitOffsets_.size()) < static_cast<int>(text_.size()))
            unitOffsets_.push_back(i - base_);
        i += length;
    }
    // These end entries let an offset or index just past the taken text map to its end, which the
    // clamping in both lookups relies on.
    byteIndexes_.push_back(static_cast<int>(text_.size()));
    unitOffsets_.push_back(static_cast<int>(byteIndexes_.size()) - 1);
}

int InputMethodLine::indexOfOffset(int byteOffset) const
{
    const int clamped = std::clamp(byteOffset - base_, 0, static_cast<int>(byteIndexes_.size()) - 1);
    return byteIndexes_[static_cast<std::size_t>(clamped)];
}

int InputMethodLine::offsetOfIndex(int index) const
{
    const int clamped = std::clamp(index, 0, static_cast<int>(unitOffsets_.size()) - 1);
    return base_ + unitOffsets_[static_cast<std::size_t>(clamped)];
}

} // namespace zadariv
