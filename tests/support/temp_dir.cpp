/*
 * Gives each test a QTemporaryDir and adds byte-exact file helpers plus a lookup of the sample
 * data folder. Problems are reported as non-fatal gtest failures, not thrown.
 */
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace zadariv::testing {

TempDir::TempDir()
{
    if (!dir_.isValid())
        ADD_FAILURE() << "cannot create a temporary folder";
}

std::filesystem::path TempDir::path() const
{
    return std::filesystem::path(dir_.path().toStdString());
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes)
{
    // Binary mode with truncation means no newline translation, and an existing file is replaced
    // whole.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        ADD_FAILURE() << "cannot write " << file;
}

std::string readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A missing file yields an empty string with no failure.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::filesystem::path testDataFile(const std::string& name)
{
    const char* folder = std::getenv("ZADARIV_TESTDATA");
    // The environment variable wins over the compiled-in folder.
    return std::filesystem::path(folder ? folder : ZADARIV_TESTDATA_DIR) / name;
}

} // namespace zadariv::testing
