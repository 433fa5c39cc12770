/*
 * Runs the folder browser TSHBrowseForFolderEx against a fake desktop whose whileModal hook acts
 * inside the dialog while Execute is modal. The fixture builds a tree under top with ordinary and
 * dot-named folders and makes top the manual root. The tests check how the selection-change
 * handler sets the OK button and the status line, which folders can be selected, what Execute
 * returns after OK or reject, and what an unresolvable root falls back to.
 */
#include "app/browse_for_folder.h"
#include "fake_desktop_services.h"
#include "qt_printers.h"
#include "temp_dir.h"

#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace zadariv {
namespace {

class BrowseForFolderTest : public ::testing::Test {
protected:
    BrowseForFolderTest()
    {
        // Dot-named folders are hidden; .hidden/kept lets a kept path show through a hidden
        // folder, while .other stays hidden.
        for (const char* folder : {"top/a/deep", "top/b", "top/.hidden/kept", "top/.other"})
            std::filesystem::create_directories(dir / folder);
        browser.setRootFolder(TSHBrowseForFolderEx::rfManual);
        browser.setRootFolderName(path("top"));
    }
    // Builds the absolute path of a folder under the temporary directory; an empty name gives the
    // directory itself, which lies outside top.
    QString path(const char* relative) const { return QString::fromStdString((dir / relative).string()); }

    testing::TempDir dir;
    testing::FakeDesktopServices desktop;
    QWidget owner;
    TSHBrowseForFolderEx browser{desktop, &owner};
};

TEST_F(BrowseForFolderTest, TheHandlerDecidesTheButtonAndTheStatusLine)
{
    browser.setOptions(TSHBrowseForFolderEx::sboStatusText);
    QStringList seen;
    // The handler may set the OK button and the status text for each new selection; for paths it
    // leaves alone the button keeps its state and the status is cleared.
    browser.setOnSelectionChanged([&](FolderBrowserDialog&, OkButton& ok, QString& status, const QString& path) {
        seen << path;
        if (path.endsWith(u"/b")) {
            ok = OkButton::Disable;
            status = QStringLiteral("not b");
        } else if (path.endsWith(u"/deep")) {
            ok = OkButton::Enable;
            status = QStringLiteral("deep is fine");
        }
    });
    browser.setSelectFolder(TSHBrowseForFolderEx::sfManual);
    // The dialog opens on top/b, so the handler runs once before the test selects anything.
    browser.setSelectFolderName(path("top/b"));
    desktop.whileModal = [&] {
        FolderBrowserDialog* dialog = browser.dialog();
        ASSERT_TRUE(dialog);
        // The initial selection is judged like any other.
        EXPECT_EQ(dialog->statusText(), QStringLiteral("not b"));
        EXPECT_FALSE(dialog->okButton()->isEnabled());
        ASSERT_TRUE(dialog->selectFolder(path("top/a/deep")));
        EXPECT_EQ(dialog->statusText(), QStringLiteral("deep is fine"));
        EXPECT_TRUE(dialog->okButton()->isEnabled());
        // Leave: the button keeps its state, the status line is cleared.
        ASSERT_TRUE(dialog->selectFolder(path("top/a")));
        EXPECT_EQ(dialog->statusText(), QString());
        EXPECT_TRUE(dialog->okButton()->isEnabled());
        // Outside the root, and hidden folders off the way to a kept path: not offered.
        EXPECT_FALSE(dialog->selectFolder(path("")));
        EXPECT_FALSE(dialog->selectFolder(path("top/.other")));
        // Clicking OK ends the modal run with top/a, the last selection made.
        dialog->okButton()->click();
    };
    ASSERT_TRUE(browser.Execute());
    EXPECT_EQ(browser.selectedPath(), path("top/a"));
    EXPECT_EQ(browser.displayName(), QStringLiteral("a"));
    // Only selections that were offered reached the handler, in the order made.
    EXPECT_EQ(seen, (QStringList{path("top/b"), path("top/a/deep"), path("top/a")}));
    // The dialog exists only while Execute runs.
    EXPECT_FALSE(browser.dialog());

    // A rejected dialog makes Execute return false and leaves the selected path empty.
    desktop.whileModal = [&] { browser.dialog()->reject(); };
    EXPECT_FALSE(browser.Execute());
    EXPECT_TRUE(browser.selectedPath().isEmpty());
}

TEST_F(BrowseForFolderTest, ShowPathPutsTheSelectionOnTheStatusLineAndKeptHiddenFoldersShow)
{
    // With the path option the status line shows the selected folder, replacing whatever the
    // handler wrote.
    browser.setOptions(TSHBrowseForFolderEx::sboStatusTextAndShowPath);
    browser.setKeepVisible({path("top/.hidden/kept")});
    browser.setOnSelectionChanged([](FolderBrowserDialog&, OkButton& ok, QString& status, const QString&) {
        ok = OkButton::Enable;
        status = QStringLiteral("replaced by the path");
    });
    desktop.whileModal = [&] {
        FolderBrowserDialog* dialog = browser.dialog();
        // With no starting folder given, nothing is selected and the button starts disabled.
        EXPECT_FALSE(dialog->okButton()->isEnabled()) << "nothing selected yet";
        ASSERT_TRUE(dialog->selectFolder(path("top/.hidden/kept")));
        EXPECT_EQ(dialog->statusText(), path("top/.hidden/kept"));
        dialog->okButton()->click();
    };
    ASSERT_TRUE(browser.Execute());
    EXPECT_EQ(browser.selectedPath(), path("top/.hidden/kept"));
}

TEST_F(BrowseForFolderTest, AManualRootThatDoesNotResolveShowsTheWholeTree)
{
    // top/missing does not exist, so the tree falls back to the top of the file system and folders
    // under top can still be selected.
    browser.setRootFolderName(path("top/missing"));
    // A manual root that does not resolve stands for the whole tree, as the top would.
    EXPECT_EQ(TSHBrowseForFolderEx::specialFolderPath(TSHBrowseForFolderEx::rfManual), QStringLiteral("/"));
    desktop.whileModal = [&] {
        FolderBrowserDialog* dialog = browser.dialog();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->selectFolder(path("top/b")));
        dialog->reject();
    };
    EXPECT_FALSE(browser.Execute());
}

} // namespace
} // namespace zadariv
