#pragma once
// Shared by the fuzz targets: a property check that stops the run with a readable
// message, and a reader that takes the parameters of a case from the input's front.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#define FUZZ_CHECK(condition)                                                                         \
    do {                                                                                              \
        if (!(condition)) {                                                                           \
            std::fprintf(stderr, "%s:%d: property does not hold: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                             \
        }                                                                                             \
    } while (0)

namespace zadariv::fuzz {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

    // 0 once the input is used up, so every case is defined whatever its length.
    std::uint8_t byte()
    {
        if (rest_.empty())
            return 0;
        const auto value = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return value;
    }
    // A string whose length (at most maxLength) is told by the byte before it.
    std::string string(std::size_t maxLength)
    {
        const std::size_t wanted = byte() % (maxLength + 1);
        const std::size_t length = wanted < rest_.size() ? wanted : rest_.size();
        std::string text(rest_.substr(0, length));
        rest_.remove_prefix(length);
        return text;
    }
    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
};

} // namespace zadariv::fuzz
