#pragma once
// Builds a line from pieces of other lines, which are views, in one allocation.

#include <initializer_list>
#include <string>
#include <string_view>

namespace zadariv {

inline std::string joinedText(std::initializer_list<std::string_view> pieces)
{
    std::size_t size = 0;
    for (std::string_view piece : pieces)
        size += piece.size();
    std::string joined;
    joined.reserve(size);
    for (std::string_view piece : pieces)
        joined.append(piece);
    return joined;
}

} // namespace zadariv
