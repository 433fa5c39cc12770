#include "editor/view/input_method_line.h"

#include "editor/model/display_form.h"
#include "editor/view/editor_text_codec.h"

#include <algorithm>

namespace zadariv {

InputMethodLine::InputMethodLine(std::string_view bytes)
{
    static const GlyphTable glyphs;
    const int size = static_cast<int>(bytes.size());
    byteIndexes_.reserve(bytes.size() + 1);
    for (int i = 0; i < size;) {
        const int length = std::max(1, charLengthAt(bytes, i));
        const auto lead = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
        const char32_t character =
            length == 2 ? glyphs.character(lead, static_cast<unsigned char>(bytes[static_cast<std::size_t>(i) + 1]))
                        : glyphs.character(lead);
        const int index = static_cast<int>(text_.size());
        text_ += QString::fromUcs4(&character, 1);
        for (int k = 0; k < length; ++k)
            byteIndexes_.push_back(index);
        while (static_cast<int>(unitOffsets_.size()) < static_cast<int>(text_.size()))
            unitOffsets_.push_back(i);
        i += length;
    }
    byteIndexes_.push_back(static_cast<int>(text_.size()));
    unitOffsets_.push_back(size);
}

int InputMethodLine::indexOfOffset(int byteOffset) const
{
    const int clamped = std::clamp(byteOffset, 0, static_cast<int>(byteIndexes_.size()) - 1);
    return byteIndexes_[static_cast<std::size_t>(clamped)];
}

int InputMethodLine::offsetOfIndex(int index) const
{
    const int clamped = std::clamp(index, 0, static_cast<int>(unitOffsets_.size()) - 1);
    return unitOffsets_[static_cast<std::size_t>(clamped)];
}

} // namespace zadariv
