#pragma once
// What the user is told after text came in: how many characters code page 932 could
// not hold and now stand as "?", and which.

#include "store/imported_text.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace zadariv {

class UnmappableTally {
public:
    void add(const BoxText& text);
    // Empty when every character came in.
    QString notice() const;

private:
    std::size_t count_ = 0;
    std::vector<char32_t> characters_; // each once, in order of first occurrence
};

} // namespace zadariv
