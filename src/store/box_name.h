#pragma once
// Box addresses and box file names. A box at column 3, row 7 lives in `C007.txt`; the
// reverse rule reads any name (`c007.TXT`, `A1.txt`, `Apple.txt`) back to an address,
// including names the program would never write itself.

#include <compare>
#include <filesystem>
#include <string>
#include <string_view>

namespace zadariv {

struct BoxAddress {
    static constexpr int columnCount = 26; // columns 1 to 26 stand for the letters A to Z
    static constexpr int rowCount = 999;

    int column = 0;
    int row = 0;

    // Whether the address names a box at all (header cells and 0 do not).
    constexpr bool isBox() const { return column >= 1 && column <= columnCount && row >= 1 && row <= rowCount; }

    friend constexpr auto operator<=>(const BoxAddress&, const BoxAddress&) = default;
};

// The letter of a box column (1 → 'A'); column must be 1 to 26.
char columnLetter(int column);

// `<letter><row, three digits>.txt`. Throws std::out_of_range unless address.isBox().
std::string boxFileName(BoxAddress address);

// The address read from the name part of fileName. Column: the first character in
// upper case, 1 to 26 for A to Z, else 0. Row: characters 2 to 4 as a decimal integer,
// 1 when they do not form one (so `A1000.txt` is row 100 and `Apple.txt` row 1).
BoxAddress addressOfFileName(const std::filesystem::path& file);
// The same for a name or path already held as bytes (the folder listing's hot path).
BoxAddress addressOfName(std::string_view name);

int columnOfFileName(const std::filesystem::path& file);
int rowOfFileName(const std::filesystem::path& file);

// A name whose address is a box (any extension; the folder listing also wants `.txt`).
bool isBoxName(const std::filesystem::path& file);

} // namespace zadariv
