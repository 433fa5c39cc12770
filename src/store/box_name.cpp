/*
 * Converts between box addresses and `<letter><three digits>.txt` names. The reverse direction
 * accepts any name and yields an address that callers check with isBox.
 */
#include "store/box_name.h"

#include <charconv>
#include <stdexcept>

namespace zadariv {

namespace {

constexpr std::string_view columnLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A decimal integer with an optional sign filling all of text; 1 otherwise.
int rowOrOne(std::string_view text)
{
    // One leading '+' is dropped because from_chars rejects it; a second '+' is refused outright.
    // A '-' reaches from_chars and gives a negative row, which isBox rejects.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return 1;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits followed by other bytes do not count: `A1.txt` passes "1.t", which stops at '.', so
    // the row is 1.
    return (error == std::errc() && end == text.data() + text.size()) ? value : 1;
}

} // namespace

char columnLetter(int column)
{
    if (column < 1 || column > BoxAddress::columnCount)
        throw std::out_of_range("box column out of range");
    return columnLetters[static_cast<std::size_t>(column - 1)];
}

std::string boxFileName(BoxAddress address)
{
    if (!address.isBox())
        throw std::out_of_range("not a box address");
    // Pads, then keeps the last three digits: row 7 gives "007", and row 123 gives "00123" and
    // then "123".
    std::string row = "00" + std::to_string(address.row);
    return columnLetter(address.column) + row.substr(row.size() - 3) + ".txt";
}

BoxAddress addressOfName(std::string_view fileName)
{
    const std::size_t slash = fileName.find_last_of('/');
    if (slash != std::string_view::npos)
        fileName.remove_prefix(slash + 1);

    BoxAddress address;
    // An empty name gives column 0, which no box has.
    if (fileName.empty())
        return {0, 1};
    char first = fileName.front();
    // Only ASCII lower-case letters are folded.
    if (first >= 'a' && first <= 'z')
        first = static_cast<char>(first - 'a' + 'A');
    const std::size_t position = columnLetters.find(first);
    address.column = position == std::string_view::npos ? 0 : static_cast<int>(position) + 1;
    address.row = rowOrOne(fileName.substr(1, 3));
    return address;
}

BoxAddress addressOfFileName(const std::filesystem::path& file)
{
    return addressOfName(file.filename().native());
}

int columnOfFileName(const std::filesystem::path& file)
{
    return addressOfFileName(file).column;
}

int rowOfFileName(const std::filesystem::path& file)
{
    return addressOfFileName(file).row;
}

bool isBoxName(const std::filesystem::path& file)
{
    return addressOfFileName(file).isBox();
}

} // namespace zadariv
