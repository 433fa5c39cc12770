/*
 * Finds the role of a byte in code page 932 text by walking whole characters from the start, so a
 * caller can find where the character holding a given byte begins.
 */
#include "store/cp932.h"

namespace zadariv::cp932 {

ByteClass byteClassAt(std::string_view text, std::size_t index)
{
    if (index >= text.size())
        return ByteClass::Single;
    std::size_t position = 0;
    while (position < index) {
        if (isLeadByte(text[position]) && position + 1 < text.size())
            position += 2;
        else
            position += 1;
    }
    // The walk jumped past index, so index is the second byte of a pair: for bytes 0x82 0xA0 at
    // index 1, position goes from 0 to 2, giving Trail.
    if (position > index)
        return ByteClass::Trail;
    return isLeadByte(text[index]) ? ByteClass::Lead : ByteClass::Single;
}

std::size_t characterStart(std::string_view text, std::size_t index)
{
    return (index < text.size() && byteClassAt(text, index) == ByteClass::Trail) ? index - 1 : index;
}

} // namespace zadariv::cp932
