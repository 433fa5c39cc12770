/*
 * Tests how ProgramEntry decides whether a start may go on, and that the application sets no
 * display name of its own. A start with no arguments takes a lock in the locks folder, so a second
 * such start is refused with a desktop message while the first is alive. Starts given "-r", "-R"
 * or a folder take no lock. A missing folder argument ends preparation with a message and creates
 * nothing. The fixture points XDG_DATA_HOME into the temporary folder, so the data root resolves
 * under it.
 */
#include "app/program_entry.h"
#include "fake_desktop_services.h"
#include "qt_printers.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace zadariv {
namespace {

class ProgramEntryTest : public ::testing::Test {
protected:
    // Both folders must exist before any entry is made, because entry() hands them to ProgramEntry
    // as its executable and lock locations.
    ProgramEntryTest()
    {
        std::filesystem::create_directory(dir / "bin");
        std::filesystem::create_directory(dir / "locks");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((dir / "data").string()));
    }
    // Unset so that later tests do not inherit a data home inside a deleted temporary folder.
    ~ProgramEntryTest() override { qunsetenv("XDG_DATA_HOME"); }

    // Every entry shares the one fake desktop, so messages from several entries pile up in one
    // list.
    ProgramEntry entry(std::vector<std::string> arguments)
    {
        return ProgramEntry(std::move(arguments), dir / "bin" / "zadariv", desktop,
                            QString::fromStdString((dir / "locks").string()));
    }

    testing::TempDir dir;
    testing::FakeDesktopServices desktop;
};

TEST_F(ProgramEntryTest, SecondStartWithoutArgumentsIsRefused)
{
    ProgramEntry first = entry({});
    ASSERT_TRUE(first.prepare());
    // The trailing empty component makes the expected path end in a separator, as dataRoot does.
    EXPECT_EQ(first.start().folders.dataRoot, dir / "data" / "zadariv" / "");

    ProgramEntry second = entry({});
    // This refusal depends on `first` still being in scope and holding the lock.
    EXPECT_FALSE(second.prepare());
    EXPECT_EQ(desktop.messages(), QStringList{QStringLiteral("既に起動済みです")});
}

TEST_F(ProgramEntryTest, StartsWithArgumentsTakeNoLock)
{
    std::filesystem::create_directory(dir / "root");
    ProgramEntry first = entry({});
    ASSERT_TRUE(first.prepare());

    // `first` still holds the lock here, so these succeeding shows that they never ask for it.
    ProgramEntry viewer1 = entry({"-r"});
    ProgramEntry viewer2 = entry({"-R"});
    ProgramEntry withFolder = entry({(dir / "root").string()});
    EXPECT_TRUE(viewer1.prepare());
    EXPECT_TRUE(viewer2.prepare());
    EXPECT_TRUE(withFolder.prepare());
    EXPECT_TRUE(viewer1.start().commandLine.referenceMode);
    EXPECT_EQ(withFolder.start().folders.memoFolder, dir / "root" / "memo" / "");
    EXPECT_TRUE(desktop.messages().isEmpty());
}

TEST_F(ProgramEntryTest, MissingFolderArgumentEndsTheProgram)
{
    const std::string missing = (dir / "nowhere").string();
    ProgramEntry start = entry({missing, "-r"});
    EXPECT_FALSE(start.prepare());
    EXPECT_EQ(desktop.messages(),
              QStringList{QStringLiteral("起動パラメータ１のフォルダ \"%1\" がありません").arg(QString::fromStdString(missing))});
    // The missing folder is reported only; it is not created.
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
}

TEST(ApplicationName, NoDisplayNameIsAddedToTheWindowTitles)
{
    nameApplication();
    // Without a display name of its own, Qt answers with the application name; with one,
    // the window system would show it after every title.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("zadariv"));
}

} // namespace
} // namespace zadariv
