#pragma once
// One open direction of the C library's character conversion. Opening is costly next to
// converting a short line, so callers keep one per thread and direction for its life.

#include <iconv.h>

#include <cstddef>
#include <stdexcept>
#include <string>

namespace zadariv {

class IconvConverter {
public:
    IconvConverter(const char* to, const char* from) : handle_(::iconv_open(to, from))
    {
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("the C library cannot convert ") + from + " to " + to);
    }
    ~IconvConverter() { ::iconv_close(handle_); }
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    // Converts as much as it can; false with errno set where it stopped.
    bool convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft)
    {
        char* input = const_cast<char*>(in); // iconv takes char** but never writes through it
        const std::size_t result = ::iconv(handle_, &input, &inLeft, &out, &outLeft);
        in = input;
        return result != static_cast<std::size_t>(-1);
    }
    // Forgets any state left by a conversion that stopped part-way.
    void reset() { ::iconv(handle_, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t handle_;
};

} // namespace zadariv
