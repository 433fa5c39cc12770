/*
 * Drives the document box commands of a started main window: Kmemodir and the grid's N15 item open
 * the folder chooser, and K1 asks for a name and creates a new document box under the data root.
 * The fake desktop acts inside the modal chooser through whileModal and answers name prompts from
 * a queue. Each test checks the box files, memopath in the SG section of zadariv.ini, the window
 * title and the session's folder, including refused names, cancelling and reference mode, where
 * switching must write nothing.
 */
#include "app/browse_for_folder.h"
#include "qt_printers.h"
#include "window_fixture.h"

#include "editor/view/af_edit.h"
#include "store/data_root.h"
#include "store/ini_file.h"

#include <QAction>
#include <QPushButton>

namespace zadariv {
namespace {

using testing::readBytes;
using testing::writeBytes;

class DocumentBoxCommandsTest : public testing::WindowFixture {
protected:
    // Triggers a command action by its object name, as choosing the menu item would.
    void run(TForm1& window, const char* item) { window.commands().action(QString::fromLatin1(item))->trigger(); }
    // memopath is read back from zadariv.ini under the data root, empty when absent, to see what
    // was stored.
    std::string memoPathOnDisk() const { return IniFile(root() / "zadariv.ini").readString("SG", "memopath", ""); }
    // Folder text in titles and statuses carries a trailing slash.
    static QString folderText(const std::filesystem::path& folder) { return pathText(withTrailingSlash(folder)); }
};

TEST_F(DocumentBoxCommandsTest, ChoosingSavesTheBoxLeftAndOpensTheChosenFolder)
{
    writeBytes(memo() / "A001.txt", "old\r\n");
    std::filesystem::create_directories(root() / "novel");
    // control.ini names the current box of the chosen folder, so opening it shows B002's text.
    writeBytes(root() / "novel" / "control.ini", "[File]\r\ncurrent=B002.txt\r\n");
    writeBytes(root() / "novel" / "B002.txt", "chapter one\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->editor().InsertText("typed ");

    struct Step {
        std::filesystem::path folder;
        QString status;
        bool ok;
    };
    // The work folder and the open box are refused with a status and the OK button off; another
    // folder under the root is accepted and shows its own path.
    const Step steps[] = {
        {root() / "work", QStringLiteral("作業用フォルダは選べません"), false},
        {memo(), QStringLiteral("現在の綴箱です"), false},
        {root() / "novel", folderText(root() / "novel"), true},
    };
    desktop.whileModal = [&] {
        FolderBrowserDialog* dialog = window->documentBoxes().chooser().dialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("綴箱選択"));
        // The chooser opens on the current document box.
        EXPECT_EQ(dialog->selectedPath(), pathText(memo())) << "the open document box";
        EXPECT_EQ(dialog->statusText(), QStringLiteral("現在の綴箱です"));
        EXPECT_FALSE(dialog->okButton()->isEnabled());
        // The data root is the tree's top, not one of its folders.
        EXPECT_FALSE(dialog->selectFolder(pathText(root())));
        for (const Step& step : steps) {
            ASSERT_TRUE(dialog->selectFolder(pathText(step.folder))) << step.folder;
            EXPECT_EQ(dialog->statusText(), step.status);
            EXPECT_EQ(dialog->okButton()->isEnabled(), step.ok);
        }
        dialog->okButton()->click();
    };
    run(*window, "Kmemodir");

    // The edit typed into A001 was saved before the switch.
    EXPECT_EQ(readBytes(memo() / "A001.txt"), "typed old\r\n");
    EXPECT_TRUE(std::filesystem::exists(memo() / "control.ini")) << "the box left is saved as at close";
    // The new folder is stored with a trailing slash and becomes the window title and the
    // session's folder.
    EXPECT_EQ(memoPathOnDisk(), withTrailingSlash(root() / "novel").string());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("綴箱 - ") + folderText(root() / "novel"));
    EXPECT_EQ(window->session().folder(), withTrailingSlash(root() / "novel"));
    EXPECT_EQ(window->editor().GetLine(0), "chapter one\r");
    EXPECT_TRUE(desktop.messages().isEmpty());

    // The grid pop-up item leads to the same chooser; cancelling changes nothing.
    desktop.whileModal = [&] { window->documentBoxes().chooser().dialog()->reject(); };
    run(*window, "N15");
    EXPECT_EQ(memoPathOnDisk(), withTrailingSlash(root() / "novel").string());
    EXPECT_EQ(window->session().folder(), withTrailingSlash(root() / "novel"));
}

TEST_F(DocumentBoxCommandsTest, ACopyForViewingSwitchesWithoutWritingTheSettings)
{
    std::filesystem::create_directories(root() / "novel");
    writeBytes(root() / "novel" / "A001.txt", "chapter one\r\n");
    writeBytes(root() / "zadariv.ini", "[SG]\r\nmemopath=" + withTrailingSlash(memo()).string() + "\r\n");
    // In one round the window starts with -r; in the other it starts normally, then zadariv.ini is
    // made read-only and the box reopened, which also gives reference mode.
    for (const bool protectedSettings : {false, true}) {
        SCOPED_TRACE(protectedSettings ? "read-only zadariv.ini" : "started with -r");
        auto window = startWindow(!protectedSettings);
        ASSERT_TRUE(window);
        const std::filesystem::path ini = root() / "zadariv.ini";
        if (protectedSettings) {
            using std::filesystem::perms;
            // Removing every write bit makes the settings file read-only before the reopen.
            std::filesystem::permissions(ini, perms::owner_write | perms::group_write | perms::others_write,
                                         std::filesystem::perm_options::remove);
            window->openDocumentBox();
        }
        ASSERT_TRUE(window->referenceMode());
        const std::string settingsBefore = readBytes(ini);
        desktop.whileModal = [&] {
            FolderBrowserDialog* dialog = window->documentBoxes().chooser().dialog();
            ASSERT_TRUE(dialog->selectFolder(pathText(root() / "novel")));
            dialog->okButton()->click();
        };
        run(*window, "Kmemodir");
        EXPECT_EQ(window->session().folder(), withTrailingSlash(root() / "novel"));
        EXPECT_EQ(window->editor().GetLine(0), "chapter one\r");
        EXPECT_TRUE(window->referenceMode());
        // Switching in reference mode leaves zadariv.ini byte for byte as it was and writes no
        // control.ini into the chosen folder.
        EXPECT_EQ(readBytes(ini), settingsBefore);
        EXPECT_FALSE(std::filesystem::exists(root() / "novel" / "control.ini"));
        EXPECT_TRUE(desktop.messages().isEmpty());
        // Write permission is restored so the file can be written again afterward.
        std::filesystem::permissions(ini, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    }
}

TEST_F(DocumentBoxCommandsTest, FoldersOutsideTheDataRootAreOfferedOnlyWithTheOption)
{
    std::filesystem::create_directories(dir / "elsewhere");
    auto window = startWindow();
    ASSERT_TRUE(window);
    for (const bool allFolders : {false, true}) {
        // Reopening after writing AllFld lets the window take the new value.
        IniFile(root() / "zadariv.ini").writeBool("SG", "AllFld", allFolders);
        window->openDocumentBox();
        bool offered = false;
        desktop.whileModal = [&] {
            FolderBrowserDialog* dialog = window->documentBoxes().chooser().dialog();
            // selectFolder returns false for a folder the tree does not offer.
            offered = dialog->selectFolder(pathText(dir / "elsewhere"));
            if (offered) {
                EXPECT_EQ(dialog->statusText(),
                          folderText(dir / "elsewhere") + QStringLiteral(" -> 現在綴箱ではありません"));
            }
            dialog->reject();
        };
        run(*window, "Kmemodir");
        EXPECT_EQ(offered, allFolders);
    }
}

TEST_F(DocumentBoxCommandsTest, CreatingMakesTheFolderAndOpensIt)
{
    writeBytes(memo() / "A001.txt", "old\r\n");
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->editor().InsertText("typed ");
    // The queued answer is the name typed into the prompt.
    desktop.inputAnswers.push_back(QStringLiteral("小説"));
    run(*window, "K1");

    const std::filesystem::path made = root() / "小説";
    EXPECT_EQ(desktop.texts(QStringLiteral("input")).size(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(made));
    EXPECT_EQ(window->session().folder(), withTrailingSlash(made));
    EXPECT_EQ(readBytes(memo() / "A001.txt"), "typed old\r\n");
    EXPECT_EQ(memoPathOnDisk(), withTrailingSlash(made).string());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("綴箱 - ") + folderText(made));
    // The new box opens with a single empty line.
    EXPECT_EQ(window->editor().LineCount(), 1);
    EXPECT_EQ(window->editor().GetLine(0), "");
    EXPECT_TRUE(desktop.messages().isEmpty());
}

TEST_F(DocumentBoxCommandsTest, RefusedNamesChangeNothing)
{
    writeBytes(memo() / "A001.txt", "old\r\n");
    std::filesystem::create_directories(dir / "outside");
    auto window = startWindow();
    ASSERT_TRUE(window);
    window->editor().InsertText("typed ");
    const std::string memoPath = memoPathOnDisk();
    // Work is refused as existing although the folder is named work, so names are compared without
    // regard to case; a name leaving the root or holding a slash cannot be created.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("memo"), QStringLiteral("既にある綴箱の名前です")},
        {QStringLiteral("Work"), QStringLiteral("既にある綴箱の名前です")},
        {QStringLiteral("../outside/new"), QStringLiteral("新しい綴箱は作れませんでした")},
        {QStringLiteral("a/b"), QStringLiteral("新しい綴箱は作れませんでした")},
    };
    for (const auto& [name, message] : cases) {
        // Clearing the call record lets each case see only its own message.
        desktop.calls.clear();
        desktop.inputAnswers.push_back(name);
        run(*window, "K1");
        EXPECT_EQ(desktop.messages(), QStringList{message}) << name.toStdString();
    }
    // Cancelling and an empty name stop quietly.
    desktop.calls.clear();
    // nullopt answers the prompt as cancelled and an empty QString as an empty name.
    desktop.inputAnswers.push_back(std::nullopt);
    desktop.inputAnswers.push_back(QString());
    run(*window, "K1");
    run(*window, "K1");
    EXPECT_TRUE(desktop.messages().isEmpty());

    EXPECT_FALSE(std::filesystem::exists(dir / "outside" / "new"));
    EXPECT_FALSE(std::filesystem::exists(root() / "a"));
    EXPECT_EQ(readBytes(memo() / "A001.txt"), "old\r\n") << "refused before anything is saved";
    EXPECT_EQ(memoPathOnDisk(), memoPath);
    EXPECT_EQ(window->session().folder(), withTrailingSlash(memo()));
}

} // namespace
} // namespace zadariv
