/*
 * Tests LinkLauncher against a fake desktop that records each call by kind. launch takes box text
 * in code page 932 and either opens a URL, opens a file, jumps to a box of the document box, or
 * beeps. Links to programs, scripts and desktop entries are refused with a message. The jump
 * callback records every address and returns jumpSucceeds, so a test can make the grid refuse to
 * move.
 */
#include "shell/link_launcher.h"
#include "fake_desktop_services.h"
#include "qt_printers.h"
#include "temp_dir.h"

#include "store/cp932_codec.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

namespace fs = std::filesystem;

struct LinkLauncherTest : ::testing::Test {
    LinkLauncherTest()
    {
        fs::create_directories(folder());
        // Box references are resolved against this folder.
        launcher.setDocumentBoxFolder(folder());
    }
    fs::path folder() const { return dir / "memo"; }
    QString pathOf(const fs::path& file) const { return QString::fromStdString(file.string()); }

    testing::TempDir dir;
    testing::FakeDesktopServices desktop;
    std::vector<BoxAddress> jumps;
    bool jumpSucceeds = true;
    LinkLauncher launcher{desktop, [this](BoxAddress box) {
                              jumps.push_back(box);
                              return jumpSucceeds;
                          }};
};

TEST_F(LinkLauncherTest, AddressesGoToTheDesktopAsUrls)
{
    // A later address is taken when an earlier word is no link; a bare mail address gains mailto,
    // a www name gains a scheme and slash, line ends are dropped and a space is percent-encoded.
    const struct {
        const char* text;
        const char* url;
    } cases[] = {
        {"http://example.jp/a?b=c", "http://example.jp/a?b=c"},
        {"ftp:x http://example.jp/", "http://example.jp/"},
        {"taro@example.jp", "mailto:taro@example.jp"},
        {"www.example.jp", "http://www.example.jp/"},
        {"http://example.jp/\r\n", "http://example.jp/"},
        {"http://example.jp/a b", "http://example.jp/a%20b"},
    };
    for (const auto& c : cases) {
        // Cleared per case so each case sees only its own calls.
        desktop.calls.clear();
        launcher.launch(c.text);
        EXPECT_EQ(desktop.texts(QStringLiteral("openUrl")), QStringList{QString::fromUtf8(c.url)}) << c.text;
        EXPECT_TRUE(desktop.texts(QStringLiteral("startDetached")).isEmpty());
    }
}

TEST_F(LinkLauncherTest, TextMatchingNoRuleOnlyBeeps)
{
    // Each text, including an empty one and two addresses split by a line break, yields exactly
    // one call: a beep.
    for (const char* text : {"plain words", "", "ab:cd", "../a.txt:", "http://a\nhttp://b"}) {
        desktop.calls.clear();
        launcher.launch(text);
        ASSERT_EQ(desktop.calls.size(), 1u) << text;
        EXPECT_EQ(desktop.calls[0].kind, QStringLiteral("beep")) << text;
    }
    EXPECT_TRUE(jumps.empty());
}

TEST_F(LinkLauncherTest, FileLinksToProgramsScriptsAndDesktopEntriesAreRefused)
{
    const fs::path program = dir / "tool";
    // Each file is caught by a different trait: the program by its contents and execute
    // permission, notes.txt by its first line despite its name, setup.SH by its extension in upper
    // case, and harmless.txt by the program it links to.
    testing::writeBytes(program, std::string("\x7f" "ELF", 4));
    fs::permissions(program, fs::perms::owner_all);
    const fs::path script = dir / "notes.txt";
    testing::writeBytes(script, "#!/bin/sh\necho hi\n");
    const fs::path entry = dir / "start.desktop";
    testing::writeBytes(entry, "[Desktop Entry]\nExec=sh\n");
    const fs::path shellScript = dir / "setup.SH";
    testing::writeBytes(shellScript, "echo hi\n");
    const fs::path linkToProgram = dir / "harmless.txt";
    fs::create_symlink(program, linkToProgram);

    for (const fs::path& file : {fs::path("/bin/sh"), program, script, entry, shellScript, linkToProgram}) {
        desktop.calls.clear();
        launcher.launch("file://" + file.string());
        EXPECT_TRUE(desktop.texts(QStringLiteral("openFile")).isEmpty()) << file;
        EXPECT_TRUE(desktop.texts(QStringLiteral("openUrl")).isEmpty()) << file;
        // Exactly one refusal message per file, and nothing opened.
        ASSERT_EQ(desktop.messages().size(), 1) << file;
        EXPECT_TRUE(desktop.messages()[0].startsWith(QStringLiteral("プログラムやスクリプトはリンクから開きません")))
            << desktop.messages()[0].toStdString();
    }
}

TEST_F(LinkLauncherTest, OtherFileLinksOpenWithTheirDefaultApplication)
{
    const fs::path picture = dir / "絵.png";
    testing::writeBytes(picture, "png");
    // Box text is code page 932; the name is Unicode on disk.
    launcher.launch(cp932::encode(QString::fromStdString("file://" + picture.string())).bytes);
    // The single-slash form opens a folder as well.
    launcher.launch("file:" + dir.path().string());
    EXPECT_EQ(desktop.texts(QStringLiteral("openFile")), (QStringList{pathOf(picture), pathOf(dir.path())}));

    desktop.calls.clear();
    // A missing file and a file on another host open nothing.
    launcher.launch("file:///no/such/file");
    launcher.launch("file://otherhost/x");
    EXPECT_TRUE(desktop.texts(QStringLiteral("openFile")).isEmpty());
    EXPECT_TRUE(desktop.texts(QStringLiteral("openUrl")).isEmpty());
}

TEST_F(LinkLauncherTest, BoxReferenceJumpsOnlyToAnExistingBox)
{
    testing::writeBytes(folder() / "B017.txt", "x\r\n");
    // The lower-case name still matches B017, column 2 row 17; text after the colon is ignored and
    // the desktop is not called.
    launcher.launch("b017.txt: see there");
    EXPECT_EQ(jumps, (std::vector<BoxAddress>{{2, 17}}));
    EXPECT_TRUE(desktop.calls.empty());

    // C001 has no file, so there is no jump, only a beep.
    launcher.launch("C001.txt:");
    EXPECT_EQ(jumps.size(), 1u);
    EXPECT_EQ(desktop.texts(QStringLiteral("beep")).size(), 1);

    // The grid refused to move (the box left could not be saved).
    jumpSucceeds = false;
    launcher.launch("B017.txt:");
    EXPECT_EQ(desktop.texts(QStringLiteral("beep")).size(), 2);
}

TEST_F(LinkLauncherTest, ABoxReferenceNeverLeavesTheDocumentBox)
{
    // A box-like name outside the folder must not be found through the reference.
    testing::writeBytes(dir / "A001.txt", "outside\r\n");
    fs::create_directories(folder() / "sub");
    // A001.txt exists only in the parent folder, so the reference must not find it; the
    // parent-path form is refused as well.
    launcher.launch("A001.txt:");
    launcher.launch("../A001.:");
    EXPECT_TRUE(jumps.empty());
    EXPECT_EQ(desktop.texts(QStringLiteral("beep")).size(), 2);
}

} // namespace
} // namespace zadariv
