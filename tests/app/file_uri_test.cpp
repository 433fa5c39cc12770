#include "app/qt_desktop_services.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

// The file manager is handed URIs: a readable path with spaces or Japanese letters
// is not one, and it would not find the box.
TEST(FileUriTest, SpacesAndNonAsciiLettersArePercentEncoded)
{
    const std::pair<std::filesystem::path, QString> cases[] = {
        {"/tmp/root/memo/A001.txt", QStringLiteral("file:///tmp/root/memo/A001.txt")},
        {"/tmp/説 明/A001.txt", QStringLiteral("file:///tmp/%E8%AA%AC%20%E6%98%8E/A001.txt")},
        {"/tmp/a#b%c/A001.txt", QStringLiteral("file:///tmp/a%23b%25c/A001.txt")},
    };
    for (const auto& [file, uri] : cases)
        EXPECT_EQ(fileUri(file), uri) << file;
}

} // namespace
} // namespace zadariv
