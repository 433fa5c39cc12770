// Saves killed at random moments. A child process saves boxes and control.ini over and
// over through the file layer, as leaving a box and closing the window do, and the test
// kills it with SIGKILL after a random delay, a few dozen times. After every kill each
// box holds the whole of a version it was saved with: the one before the killed save or
// the one of it, never a mixture, a truncation or an older version. The next opening
// clears away the temporary files the killed saves left.
#include "store/box_files.h"
#include "store/box_name.h"
#include "store/control_ini.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zadariv {
namespace {

namespace fs = std::filesystem;

constexpr int boxCount = 4;
// Each child starts its versions this far above the last child's, so a version tells
// which child wrote it.
constexpr long versionsPerChild = 1'000'000;

fs::path boxPath(const fs::path& folder, int box) { return folder / boxFileName({1 + box, 1 + box}); }

// From a few hundred bytes to several pages, so a kill lands as often while writing
// as while renaming.
std::string boxContent(int box, long version)
{
    std::string text = "version " + std::to_string(version) + "\r\n";
    const std::string line = "箱" + std::to_string(box) + " の本文 " + std::to_string(version) + " ………\r\n";
    const long lines = 8 + (version * 7919 + box * 104729) % 700;
    for (long i = 0; i < lines; ++i)
        text += line;
    return text;
}

ControlIni controlContent(long version)
{
    ControlIni content;
    content.currentBox = boxFileName({1 + static_cast<int>(version % 26), 1 + static_cast<int>(version % 999)});
    for (std::size_t column = 0; column < content.columnNames.size(); ++column) {
        content.columnNames[column] = "列" + std::to_string(version) + "-" + std::to_string(column);
        content.columnWidths[column] = static_cast<std::int32_t>(40 + (version + static_cast<long>(column)) % 300);
    }
    for (std::size_t n = 0; n < content.history.size(); ++n)
        content.history[n] = {static_cast<std::int32_t>(1001 + (version + static_cast<long>(n)) % 26000),
                              "履歴" + std::to_string(version)};
    return content;
}

long versionOf(const std::string& text)
{
    if (text.rfind("version ", 0) != 0)
        return -1;
    return std::stol(text.substr(8, text.find('\r') - 8));
}

long versionOf(const ControlIni& content)
{
    const std::string& title = content.history[0].title;
    const std::string prefix = "履歴";
    if (title.rfind(prefix, 0) != 0)
        return -1;
    return std::stol(title.substr(prefix.size()));
}

[[noreturn]] void saveForever(const fs::path& folder, long firstVersion)
{
    try {
        for (long version = firstVersion;; ++version) {
            for (int box = 0; box < boxCount; ++box)
                writeFileAtomically(boxPath(folder, box), boxContent(box, version));
            writeControlIni(folder, controlContent(version));
        }
    } catch (...) {
        ::_exit(3);
    }
}

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(SaveKill, EveryFileHoldsAWholeVersionAfterEachKillAndTheNextOpeningLeavesNoTemporaryFile)
{
    testing::TempDir dir;
    const fs::path folder = dir.path();
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayMicroseconds(0, 30'000);

    std::array<long, boxCount> lastBox;
    lastBox.fill(-1);
    long lastControl = -1;
    int kills = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);

    for (; kills < 40 && std::chrono::steady_clock::now() < deadline; ++kills) {
        const long firstVersion = (kills + 1) * versionsPerChild;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            saveForever(folder, firstVersion);
        // The first child must get its first files written before it dies, or nothing
        // is ever checked.
        const int delay = delayMicroseconds(random) + (kills == 0 ? 200'000 : 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself with status " << status;

        for (int box = 0; box < boxCount; ++box) {
            const fs::path file = boxPath(folder, box);
            if (!fileExists(file)) {
                ASSERT_EQ(lastBox[box], -1) << file << " vanished after kill " << kills;
                continue;
            }
            const std::string text = readFile(file);
            const long version = versionOf(text);
            ASSERT_EQ(text, boxContent(box, version)) << file << " is not whole after kill " << kills;
            ASSERT_GE(version, lastBox[box]) << file << " went back to an older version after kill " << kills;
            ASSERT_TRUE(version == lastBox[box] || version >= firstVersion);
            lastBox[box] = version;
        }
        if (fileExists(folder / "control.ini")) {
            const ControlIni content = readControlIni(folder);
            const long version = versionOf(content);
            ASSERT_EQ(content, controlContent(version)) << "control.ini is not whole after kill " << kills;
            ASSERT_GE(version, lastControl);
            lastControl = version;
        }
    }
    EXPECT_GE(kills, 20) << "too few kills in the time allowed";
    EXPECT_GE(lastBox[0], versionsPerChild) << "no child ever finished a save";
    const auto before = namesIn(folder);
    const auto temporaries = std::count_if(before.begin(), before.end(), [](const std::string& name) { return isTemporarySaveName(name); });
    RecordProperty("kills", kills);
    RecordProperty("temporariesLeft", static_cast<int>(temporaries));
    EXPECT_GT(temporaries, 0) << "no kill interrupted a save";

    removeStaleTemporaryFiles(folder);
    std::set<std::string> expected;
    if (lastControl >= 0)
        expected.insert("control.ini");
    for (int box = 0; box < boxCount; ++box)
        if (fileExists(boxPath(folder, box)))
            expected.insert(boxPath(folder, box).filename().string());
    EXPECT_EQ(namesIn(folder), expected);
}

} // namespace
} // namespace zadariv
