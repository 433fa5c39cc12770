/*
 * Tests that HelpLauncher finds its pages in share/zadariv/help beside the bin folder holding the
 * program, and hands them to the desktop's openFile. It also tests that a missing page or a failed
 * launch is reported through the desktop's messages. The fixture only makes the folders, and each
 * test decides which pages exist.
 */
#include "shell/help_launcher.h"
#include "fake_desktop_services.h"
#include "qt_printers.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

struct HelpLauncherTest : ::testing::Test {
    HelpLauncherTest()
    {
        std::filesystem::create_directories(dir / "usr" / "bin");
        std::filesystem::create_directories(dir / "usr" / "share" / "zadariv" / "help");
    }
    // Only the program's path is needed; the file itself is never created.
    std::filesystem::path program() const { return dir / "usr" / "bin" / "zadariv"; }
    std::filesystem::path helpFolder() const { return dir / "usr" / "share" / "zadariv" / "help"; }

    testing::TempDir dir;
    testing::FakeDesktopServices desktop;
};

TEST_F(HelpLauncherTest, InstalledPagesOpenInTheDesktopBrowser)
{
    testing::writeBytes(helpFolder() / "index.html", "<html></html>");
    testing::writeBytes(helpFolder() / "support.html", "<html></html>");
    HelpLauncher help(desktop, program());

    help.openContents();
    help.openSupportPage();

    // Both pages are opened by their full paths, in call order, with no message.
    EXPECT_EQ(desktop.texts(QStringLiteral("openFile")),
              (QStringList{QString::fromStdString((helpFolder() / "index.html").string()),
                           QString::fromStdString((helpFolder() / "support.html").string())}));
    EXPECT_TRUE(desktop.messages().isEmpty());
}

TEST_F(HelpLauncherTest, MissingHelpOrNoBrowserIsSaidRatherThanIgnored)
{
    HelpLauncher help(desktop, program());
    help.openContents();
    EXPECT_EQ(desktop.messages(), QStringList{QStringLiteral("ヘルプが見つかりません（help/index.html）")});
    EXPECT_TRUE(desktop.texts(QStringLiteral("openFile")).isEmpty());

    testing::writeBytes(helpFolder() / "index.html", "<html></html>");
    // The page now exists but the launch fails; the count is 2 because the earlier message stays
    // recorded.
    desktop.launchSucceeds = false;
    help.openContents();
    EXPECT_EQ(desktop.messages().size(), 2);
    EXPECT_TRUE(desktop.messages().back().startsWith(QStringLiteral("ヘルプを開くプログラムがありません")));
}

} // namespace
} // namespace zadariv
