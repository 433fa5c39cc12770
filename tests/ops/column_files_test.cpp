/*
 * Tests of the column export and column import operations, run against the fake desktop, grid and
 * selection from OpsTest. Export asks for a save path, writes a name line built from the column's
 * header text, then the bytes of each box that shows text in the column, and puts the written path
 * on the clipboard. Import asks for several files, converts each to code page 932 and fills boxes
 * downward from the current row, stopping with a message at an existing box, at row 999, or at a
 * file that is not text. Each test writes box files, calls fillGrid so the grid reflects them,
 * runs the operation and then checks the files, grid cells and recorded desktop calls.
 */
#include "ops_fixture.h"

#include "ops/column_files.h"
#include "store/box_files.h"
#include "store/cp932_codec.h"

#include <QDir>

namespace zadariv::testing {
namespace {

using namespace std::string_literals;

// The filter text both file dialogs receive; the expectations compare it verbatim against the
// recorded call.
const QString filter = QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ (*.txt);;全てのﾌｧｲﾙ (*)");
// The message import is expected to show when it reaches a row whose box already exists.
const QString targetExists = QStringLiteral("入力先に既にファイルがあります\r\n入力処理を中断します");
// Import is expected to turn the UTF-8 constant below into exactly these bytes.
const std::string nihongoSjis = "\x93\xFA\x96\x7B\x8C\xEA";
const std::string nihongoUtf8 = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";

// Builds expected bytes through the same cp932 codec the operations use, so the comparisons are
// byte for byte.
std::string sjis(const QString& text)
{
    return cp932::encode(text).bytes;
}

class ColumnFilesTest : public OpsTest {
protected:
    // Files the dialogs return live directly under the fixture's dir, apart from the box files
    // made by put and file().
    std::filesystem::path outside(const std::string& name) const { return dir / name; }
    QString home() const { return QDir::homePath(); }
};

TEST_F(ColumnFilesTest, ExportWritesTheNameLineThenEveryShownBoxFollowedByAnEmptyLine)
{
    put("B2", "two");
    writeBytes(file("B3"), "!R\r\n");      // a mark alone: its cell shows nothing
    put("B5", "five");
    writeBytes(file("B7"), "\x82\xA0\r\n\r\nlast"); // bytes as they are, no line end added
    put("C1", "other column");
    fillGrid();
    // Column 2, row 0 is the header cell of B; its leading space is carried into the name line
    // after the colon.
    grid.setText(2, 0, sjis(QStringLiteral(" 予定")));
    select("B5");
    // Unsaved typing in B5 is expected to be written in place of the box's saved bytes.
    selection.pendingEdit = "five, edited\r\n";
    // 500 bytes is longer than the expected output, so an exact match shows the old file is
    // replaced whole rather than overwritten in place.
    writeBytes(outside("retu.txt"), std::string(500, 'x'));
    // Each entry answers one save dialog, in order.
    desktop.fileAnswers = {outside("retu.txt")};
    ColumnExport(context).run();

    // The fake joins the dialog title, default path (home folder plus retu.txt) and filter with
    // '|'.
    EXPECT_EQ(desktop.texts("save"), QStringList{QStringLiteral("1列ﾌｧｲﾙ出力|") + home() + "/retu.txt|" + filter});
    // Name line, then for each box its bytes followed by CR LF CR LF: B2, B5 with the pending
    // edit, and B7 unchanged. B3 holds only a mark and is left out, and C1 belongs to another
    // column.
    EXPECT_EQ(readBytes(outside("retu.txt")), sjis(QStringLiteral("列名： 予定")) + "\r\n\r\n"
                                                  "two\r\n\r\n\r\n"
                                                  "five, edited\r\n\r\n\r\n"
                                                  "\x82\xA0\r\n\r\nlast\r\n\r\n");
    // On success the written file's path is placed on the clipboard.
    EXPECT_EQ(desktop.clipboard, QString::fromStdString(outside("retu.txt").string()));
    EXPECT_TRUE(desktop.messages().isEmpty());
}

TEST_F(ColumnFilesTest, ExportWritesNothingWhenCancelledOrWhenTheFileIsProtected)
{
    put("A1", "one");
    fillGrid();
    desktop.clipboard = QStringLiteral("before");
    // A null answer stands for a cancelled dialog, so nothing is written.
    desktop.fileAnswers = {std::nullopt};
    ColumnExport(context).run();
    EXPECT_FALSE(std::filesystem::exists(outside("retu.txt")));

    writeBytes(outside("guarded.txt"), "keep\r\n");
    // A protected target must survive the export: one message, the same bytes, and a clipboard
    // still holding its earlier text.
    protectFile(outside("guarded.txt"));
    desktop.fileAnswers = {outside("guarded.txt")};
    ColumnExport(context).run();
    EXPECT_EQ(readBytes(outside("guarded.txt")), "keep\r\n");
    EXPECT_EQ(desktop.messages().size(), 1);
    EXPECT_EQ(desktop.clipboard, QStringLiteral("before"));
}

TEST_F(ColumnFilesTest, ImportFillsRowsDownwardsInConvertedTextAndStopsWhereItMust)
{
    struct Source {
        std::string name;
        std::string bytes;
    };
    struct Case {
        const char* what;
        std::string start;
        std::vector<std::string> existing;
        // Unsaved text in the start cell; the cases show it is saved as a box before any file is
        // placed, so the next file meets an existing box.
        std::optional<std::string> pendingEdit; // typed into the start cell, not yet saved
        // The expectations show the files are placed in reverse list order: the last one listed
        // goes into the start row.
        std::vector<Source> files;              // as the dialog lists them
        std::string column;
        QStringList messages;
    };
    const Source utf8{"utf8.txt", nihongoUtf8 + "\nsecond line\n"};
    const Source sjisFile{"sjis.txt", "sjis " + nihongoSjis + "\r\n"};
    const Source plain{"plain.txt", "plain\n"};
    const Source image{"image.png", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s};
    const Source hangul{"hangul.txt", "a\xED\x95\x9C\xED\x95\x9C b\xF0\x9F\x98\x80\n"};
    // First case: utf8 goes to B10 and sjisFile to B11, then plain meets B12 and stops. At B998
    // one file is left over past 999. image comes second in its list and stops the run after plain
    // has gone into B1. Each hangul file loses three characters, six in all, and a single message
    // reports the total and the characters.
    const Case cases[] = {
        {"three files, a box in the third row", "B10", {"B12"}, {}, {plain, sjisFile, utf8},
         "10:" + nihongoSjis + " 11:sjis " + nihongoSjis + " 12:kept", {targetExists}},
        {"the current cell holds unsaved typing", "B10", {}, "typed\r\n", {plain}, "10:typed", {targetExists}},
        {"no row past 999", "B998", {}, {}, {plain, sjisFile, utf8},
         "998:" + nihongoSjis + " 999:sjis " + nihongoSjis,
         {QStringLiteral("999番目の箱より下には入力できません\r\n残りの 1 個のﾌｧｲﾙは取り込みませんでした")}},
        {"a file that is not text", "B1", {}, {}, {image, plain}, "1:plain",
         {QStringLiteral("image.png はテキストではありません\r\n入力処理を中断します")}},
        {"characters code page 932 cannot hold", "B1", {}, {}, {hangul, hangul}, "1:a?? b? 2:a?? b?",
         {QStringLiteral("取り込んだテキストの 6 文字はシフトJISで表せないため「?」に置き換えました：한😀")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty box folder and an empty call log, so messages() sees only
        // that case.
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        desktop.calls.clear();
        for (const std::string& box : c.existing)
            put(box, "kept");
        fillGrid();
        select(c.start);
        selection.pendingEdit = c.pendingEdit;
        std::vector<std::filesystem::path> chosen;
        for (const Source& source : c.files) {
            writeBytes(outside(source.name), source.bytes);
            chosen.push_back(outside(source.name));
        }
        // One answer from the multi-file dialog: every file written above, in list order.
        desktop.filesAnswers = {chosen};
        ColumnImport(context).run();

        EXPECT_EQ(desktop.texts("openFiles"), QStringList{QStringLiteral("ﾌｧｲﾙの取り込み|") + home() + "|" + filter});
        EXPECT_EQ(columnBoxes('B'), c.column);
        EXPECT_EQ(desktop.messages(), c.messages);
    }
    // Every line of an imported file ends CR LF, and its cell shows it.
    EXPECT_EQ(readBytes(file("B1")), "a?? b?\r\n");
    // Grid cells are addressed (column, row), so (2, 1) is B1, shown without its line end.
    EXPECT_EQ(grid.text(2, 1), "a?? b?");
}

} // namespace
} // namespace zadariv::testing
