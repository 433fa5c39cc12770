/*
 * Tests of HtmlIndex, which builds an index page of a document box in Shift_JIS and publishes it
 * as index.htm. The page opens with a line naming the box folder, then has one section per grid
 * column (26 in the counts checked): an H3 with the header text, and one link per box whose
 * caption comes from the box's text. The fixture places the box folder under a name holding
 * Japanese and markup characters and builds its own OperationContext on it, so escaping of the
 * folder name, headers and captions can be checked byte for byte. One test loads the published
 * page in a headless chromium, when one is installed.
 */
#include "ops_fixture.h"

#include "ops/html_index.h"
#include "qt_printers.h"
#include "grid/box_cell_refresh.h"
#include "store/box_listing.h"
#include "store/box_files.h"
#include "store/cp932_codec.h"
#include "store/data_root.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace zadariv::testing {
namespace {

// Encodes UTF-8 source text into the cp932 bytes the page is expected to contain.
std::string sjis(const char* utf8)
{
    return cp932::encode(QString::fromUtf8(utf8)).bytes;
}

// Counts overlapping matches too, since each search resumes one byte past the last hit.
std::size_t count(std::string_view text, std::string_view part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

const std::string script = "<script>alert(1)</script>&";

// A document box whose folder name, column names and captions hold Japanese and every
// character that is markup in a page.
class HtmlIndexTest : public OpsTest {
protected:
    HtmlIndexTest()
    {
        // The folder must exist before box() writes into it and before page() reads it.
        std::filesystem::create_directories(boxFolder);
        for (int column = 1; column <= BoxAddress::columnCount; ++column)
            grid.setText(column, 0, std::string(" ") + columnLetter(column));
    }
    void box(const std::string& name, const std::string& bytes) { writeBytes(boxFolder / name, bytes); }
    void fill()
    {
        // Lists this test's box folder rather than the fixture's folder(), so the grid matches
        // what the index reads.
        zadariv::fillGrid(grid, BoxListing::scan(boxFolder, ListingHeads::Read), {});
    }

    const std::filesystem::path boxFolder = dir / "下書き & <notes>";
    // An OperationContext rooted at the box folder, with the fixture's transfer area, grid,
    // desktop and selection.
    OperationContext documentBox{boxFolder, TransferArea(work()), grid, desktop, selection, {}};
    HtmlIndex index{documentBox};
};

TEST_F(HtmlIndexTest, EveryTextInThePageIsEscapedAndTheRestKeepsItsForm)
{
    grid.setText(1, 0, sjis("日記"));
    grid.setText(2, 0, "\"quoted\" & <b>");
    box("A001.txt", sjis("あいう\r\n二行目\r\n"));
    box("A002.txt", "!R\r\n");          // a colour mark and no caption: left out
    box("A003.txt", script + "\r\n");
    box("A005.txt", "\x81<b>bold?\r\n"); // a lead byte without its trail before markup
    box("B010.txt", "\r\n\r\nten\r\n");
    box("notes.txt", "not a box\r\n");
    fill();

    // The folder name is escaped for markup before it is encoded.
    const std::string folder = sjis(("下書き &amp; &lt;notes&gt;/"));
    // A002 holds only a mark and gets no link, and notes.txt is not a box. B010's caption is
    // "ten", so the leading empty lines are skipped. Column C has no boxes and gets only its
    // heading and a BR.
    const std::string expected =
        "<HTML>\r\n<HEAD>\r\n<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
        "<TITLE>ZADARIV index LIST</TITLE>\r\n</HEAD>\r\n"
        + cp932::encodePath(dir.path()).bytes + "/" + folder + sjis("のzadariv index<BR>") + "\r\n"
        + "<HR>\r\n<H3>" + sjis("日記") + "<BR></H3>\r\n"
        + "<A href=\"./A001.txt\">" + sjis("あいう") + "</A><BR>\r\n"
        + "<A href=\"./A003.txt\">&lt;script&gt;alert(1)&lt;/script&gt;&amp;</A><BR>\r\n"
        + "<A href=\"./A005.txt\">\x81&lt;b&gt;bold?</A><BR>\r\n"
        + "<BR>\r\n"
        + "<HR>\r\n<H3>&quot;quoted&quot; &amp; &lt;b&gt;<BR></H3>\r\n"
        + "<A href=\"./B010.txt\">ten</A><BR>\r\n"
        + "<BR>\r\n"
        + "<HR>\r\n<H3> C<BR></H3>\r\n<BR>\r\n";
    const std::string page = index.page();
    EXPECT_EQ(page.substr(0, expected.size()), expected);
    // One HR per column, boxes or not.
    EXPECT_EQ(count(page, "<HR>\r\n"), 26u);
    const std::string end = "<HR>\r\n<H3> Z<BR></H3>\r\n<BR>\r\n</HTML>\r\n";
    // The page ends with column Z's section and the closing HTML tag.
    EXPECT_EQ(page.substr(page.size() - end.size()), end);
}

TEST_F(HtmlIndexTest, AnEmptyDocumentBoxStillListsEveryColumn)
{
    const std::string page = index.page();
    EXPECT_EQ(count(page, "<H3>"), 26u);
    EXPECT_EQ(count(page, "<A "), 0u);
}

TEST_F(HtmlIndexTest, PublishingReplacesIndexHtmAndHandsItToTheBrowser)
{
    box("A001.txt", "one\r\n");
    box("index.htm", "old page");
    fill();
    index.publish();
    // publish writes exactly what page() builds, replacing the old file, and opens it through the
    // desktop.
    EXPECT_EQ(readBytes(boxFolder / "index.htm"), index.page());
    EXPECT_EQ(desktop.texts("openFile"), QStringList{pathText(boxFolder / "index.htm")});
    EXPECT_TRUE(desktop.messages().isEmpty());
    EXPECT_EQ(desktop.busyDepth, 0);

    // Something in the page's place that cannot be replaced: the user is told and no
    // browser opens.
    std::filesystem::remove(boxFolder / "index.htm");
    // A directory in index.htm's place makes the write fail.
    std::filesystem::create_directory(boxFolder / "index.htm");
    desktop.calls.clear();
    index.publish();
    ASSERT_EQ(desktop.messages().size(), 1);
    EXPECT_TRUE(desktop.messages().front().startsWith(pathText(boxFolder / "index.htm") + " を書き込めませんでした"));
    EXPECT_TRUE(desktop.texts("openFile").isEmpty());
}

TEST_F(HtmlIndexTest, ABrowserShowsTheJapaneseAndNoMarkupFromTheBoxes)
{
    const QString browser = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (browser.isEmpty())
        GTEST_SKIP() << "chromium is not installed";
    grid.setText(1, 0, sjis("日記 <i>"));
    box("A001.txt", sjis("あいう「かな」\r\n"));
    box("A002.txt", script + "\r\n");
    box("A003.txt", "<a href=\"https://example.org/\">link</a> <img src=x onerror=alert(2)>\r\n");
    fill();
    index.publish();

    QProcess chromium;
    // --dump-dom prints the loaded DOM to standard output; the profile lives under the fixture's
    // dir.
    chromium.start(browser, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                             QStringLiteral("--user-data-dir=") + pathText(dir / "profile"), QStringLiteral("--dump-dom"),
                             QUrl::fromLocalFile(pathText(boxFolder / "index.htm")).toString()});
    // A script that got into the page stops the browser at its alert for good.
    if (!chromium.waitForFinished(60000)) {
        chromium.kill();
        chromium.waitForFinished();
        FAIL() << "chromium did not finish: box text may have run as a script";
    }
    const QString dom = QString::fromUtf8(chromium.readAllStandardOutput());
    ASSERT_FALSE(dom.isEmpty()) << chromium.readAllStandardError().toStdString();

    // The DOM shows the folder name, header and caption as text, with markup characters kept
    // escaped.
    EXPECT_TRUE(dom.contains(QStringLiteral("下書き &amp; &lt;notes&gt;/のzadariv index"))) << dom.toStdString();
    EXPECT_TRUE(dom.contains(QStringLiteral("日記 &lt;i&gt;")));
    EXPECT_TRUE(dom.contains(QStringLiteral(">あいう「かな」</a>")));
    EXPECT_TRUE(dom.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;&amp;")));
    // The only elements are the page's own: three links to boxes, no script, image or
    // italics, and no link to anywhere else.
    EXPECT_EQ(dom.count(QStringLiteral("<a ")), 3);
    // All three links point at the page's own boxes, not at the link written in A003.
    EXPECT_EQ(dom.count(QStringLiteral("<a href=\"./A00")), 3);
    for (const char* element : {"<script", "<img", "<i>"})
        EXPECT_FALSE(dom.contains(QString::fromLatin1(element))) << element;
}

} // namespace
} // namespace zadariv::testing
