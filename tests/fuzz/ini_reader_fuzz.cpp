// The INI reader on any bytes: the lines are kept byte for byte, a value read back is
// trimmed, on one line and within the length limit, and a key written is read back
// while the other keys keep their values.
#include "fuzz_support.h"

#include "store/ini_file.h"

#include <algorithm>

namespace {

using zadariv::IniDocument;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Names the program itself writes: no line break, no '=' or brackets, no blank at
// either end.
bool usableName(std::string_view name)
{
    return !name.empty() && name.find_first_of("\r\n=[]") == std::string_view::npos && !isBlank(name.front())
           && !isBlank(name.back());
}

std::string expectedValue(std::string_view value)
{
    value = value.substr(0, value.find_first_of("\r\n"));
    while (!value.empty() && isBlank(value.front()))
        value.remove_prefix(1);
    while (!value.empty() && isBlank(value.back()))
        value.remove_suffix(1);
    return std::string(value);
}

void checkReadValue(const std::optional<std::string>& value)
{
    if (!value)
        return;
    FUZZ_CHECK(value->size() <= IniDocument::maxValueLength);
    FUZZ_CHECK(value->find_first_of("\r\n") == std::string::npos);
    FUZZ_CHECK(value->empty() || (!isBlank(value->front()) && !isBlank(value->back())));
}

bool sameName(std::string_view a, std::string_view b)
{
    // ASCII letters fold; the names used here are short, and a double-byte character in
    // them only makes the check stricter (never a false alarm: unequal bytes stay unequal
    // unless only letter case differs, which the reader also ignores).
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zadariv::fuzz::Input input(data, size);
    const std::string section = input.string(12);
    const std::string key = input.string(12);
    const std::string value = input.string(40);
    const std::string otherKey = input.string(12);
    const std::string_view file = input.rest();

    IniDocument document = IniDocument::parse(file);
    FUZZ_CHECK(document.serialize() == file);
    checkReadValue(document.value(section, key));
    checkReadValue(document.value(section, otherKey));
    for (const std::string& name : document.keys(section))
        checkReadValue(document.value(section, name));

    if (!usableName(section) || !usableName(key))
        return 0;
    const std::optional<std::string> otherBefore = document.value(section, otherKey);
    document.setValue(section, key, value);
    const IniDocument again = IniDocument::parse(document.serialize());
    FUZZ_CHECK(again.value(section, key) == expectedValue(value));
    // A double-byte name may fold differently from this ASCII-only comparison; those
    // cases are left out rather than guessed.
    const bool plainNames = std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })
                            && std::all_of(otherKey.begin(), otherKey.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (plainNames && !sameName(key, otherKey))
        FUZZ_CHECK(again.value(section, otherKey) == otherBefore);
    return 0;
}
