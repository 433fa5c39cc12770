/*
 * Matches names inside a folder ignoring ASCII case only; bytes from 0x80 up must match exactly,
 * so non-ASCII letters that differ in case stay distinct.
 */
#include "store/file_names.h"

#include <algorithm>
#include <optional>
#include <string>

namespace zadariv {

namespace {

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

std::filesystem::path resolveInFolder(const std::filesystem::path& folder, std::string_view name)
{
    const std::filesystem::path exact = folder / std::string(name);
    std::error_code error;
    // symlink_status lets a dangling link still count as the exact match.
    if (std::filesystem::exists(std::filesystem::symlink_status(exact, error)))
        return exact;

    std::optional<std::string> best;
    // A folder that cannot be read ends the scan and leaves the exact path as the answer.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string candidate = it->path().filename().string();
        // Example: with entries Memo and MEMO and name memo, "MEMO" is byte-wise smaller, so MEMO
        // wins.
        if (equalsIgnoringCase(candidate, name) && (!best || candidate < *best))
            best = std::move(candidate);
    }
    return best ? folder / *best : exact;
}

} // namespace zadariv
