#pragma once
// The one error type of the file layer: what failed, on which file, with the system's
// own error text so that messages shown to the user can quote it.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace zadariv {

class FileError : public std::runtime_error {
public:
    FileError(const std::filesystem::path& file, std::error_code code)
        : std::runtime_error(file.string() + ": " + code.message()), file_(file), code_(code)
    {
    }
    FileError(const std::filesystem::path& file, const std::string& message)
        : std::runtime_error(message), file_(file)
    {
    }

    const std::filesystem::path& file() const { return file_; }
    std::error_code code() const { return code_; }

private:
    std::filesystem::path file_;
    std::error_code code_;
};

} // namespace zadariv
