// The document box folder watched while other programs change it.
#include "app/box_folder_watch.h"
#include "temp_dir.h"

#include "store/box_listing.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace zadariv {
namespace {

using testing::writeBytes;

// Runs a shell command as another process would change the folder.
void runElsewhere(const std::filesystem::path& folder, const QString& command)
{
    QProcess shell;
    shell.setWorkingDirectory(QString::fromStdString(folder.string()));
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    ASSERT_TRUE(shell.waitForFinished(10000));
    ASSERT_EQ(shell.exitCode(), 0);
}

TEST(BoxFolderWatch, ReportsTheCellsAnotherProcessChangedOnceForABurst)
{
    testing::TempDir dir;
    writeBytes(dir / "A001.txt", "gone soon\r\n");
    writeBytes(dir / "C003.txt", "written in place\r\n");
    writeBytes(dir / "D004.txt", "untouched\r\n");
    BoxFolderWatch watch;
    std::vector<std::vector<BoxAddress>> reports;
    watch.onCellsChanged = [&](const std::vector<BoxAddress>& cells) { reports.push_back(cells); };
    watch.watchFolder(dir.path(), BoxListing::scan(dir.path()));

    QElapsedTimer clock;
    clock.start();
    // A sync tool: a new box by rename, a deleted one, one appended to in place, a
    // file that is no box, and many writes in a row.
    runElsewhere(dir.path(), QStringLiteral("printf 'new\\r\\n' > .tmp && mv .tmp B002.txt && rm A001.txt"
                                            " && printf 'more\\r\\n' >> C003.txt && echo x > notes.md"
                                            " && for i in 1 2 3 4 5 6 7 8 9 10; do printf \"$i\\r\\n\" > E005.txt; done"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.empty(); }, 5000));
    QTest::qWait(1500);
    ASSERT_EQ(reports.size(), 1u) << "a burst of changes is one refresh";
    EXPECT_GE(clock.elapsed(), BoxFolderWatch::cellRefreshMilliseconds - 50);
    EXPECT_EQ(reports[0], (std::vector<BoxAddress>{{1, 1}, {2, 2}, {3, 3}, {5, 5}}));

    // Nothing changed since: no report even when asked.
    watch.compareWithListing();
    EXPECT_EQ(reports.size(), 1u);
}

TEST(BoxFolderWatch, OnlyABoxFileCallsForAComparison)
{
    testing::TempDir dir;
    writeBytes(dir / "A001.txt", "box\r\n");
    BoxFolderWatch watch;
    watch.watchFolder(dir.path(), BoxListing::scan(dir.path()));

    // The program's own control.ini, other files, and watching the folder anew (as
    // every opening of the document box does) leave the cells as they are.
    runElsewhere(dir.path(), QStringLiteral("printf '[FILE]\\r\\n' > control.ini && echo x > notes.md && mkdir sub"));
    watch.watchFolder(dir.path(), BoxListing::scan(dir.path()));
    QTest::qWait(300);
    EXPECT_FALSE(watch.comparisonPending());

    runElsewhere(dir.path(), QStringLiteral("printf 'new\\r\\n' > b002.TXT"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.comparisonPending(); }, 5000));
}

TEST(BoxFolderWatch, TheCurrentBoxIsReportedWhenWrittenReplacedOrCreated)
{
    testing::TempDir dir;
    writeBytes(dir / "A001.txt", "shown\r\n");
    BoxFolderWatch watch;
    int touched = 0;
    watch.onCurrentBoxTouched = [&] { ++touched; };
    watch.watchFolder(dir.path(), BoxListing::scan(dir.path()));

    struct Step {
        const char* box;
        const char* command;
    };
    const Step steps[] = {
        {"A001.txt", "printf 'in place\\r\\n' >> A001.txt"},
        {"A001.txt", "printf 'renamed\\r\\n' > .t && mv .t A001.txt"},
        {"A001.txt", "printf 'again after the rename\\r\\n' >> A001.txt"},
        {"B001.txt", "printf 'created\\r\\n' > B001.txt"},
    };
    for (const Step& step : steps) {
        watch.watchCurrentBox(dir / step.box);
        const int before = touched;
        runElsewhere(dir.path(), QString::fromUtf8(step.command));
        EXPECT_TRUE(QTest::qWaitFor([&] { return touched > before; }, 3000)) << step.command;
    }
}

} // namespace
} // namespace zadariv
