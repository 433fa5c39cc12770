#pragma once
// A folder of its own for each test, removed afterwards, with small helpers to put
// bytes into files and read them back exactly.

#include <QTemporaryDir>

#include <filesystem>
#include <string>

namespace zadariv::testing {

class TempDir {
public:
    TempDir();
    std::filesystem::path path() const;
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path() / name; }

private:
    QTemporaryDir dir_;
};

void writeBytes(const std::filesystem::path& file, const std::string& bytes);
std::string readBytes(const std::filesystem::path& file);
// The Shift-JIS sample texts of tests/data (the environment variable ZADARIV_TESTDATA
// names another folder).
std::filesystem::path testDataFile(const std::string& name);

} // namespace zadariv::testing
