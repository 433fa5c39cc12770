/*
 * Tests ClipIn, which appends the desktop clipboard's text to the current box, followed by a stamp
 * line built from the date and time it is given, after saving any pending edit. The clipIn helper
 * sets the fixture's clipboard and runs ClipIn at a fixed date and the given time. It returns the
 * encoded text that was appended, or nothing when the append is refused.
 */
#include "ops_fixture.h"

#include "ops/clip_in.h"
#include "qt_printers.h"
#include "store/box_files.h"

namespace zadariv::testing {
namespace {

class ClipInTest : public OpsTest {
protected:
    std::optional<cp932::Encoded> clipIn(const QString& clipboard, QTime time)
    {
        desktop.clipboard = clipboard;
        // The date is fixed and only the time varies; the stamp shows month/day hour:minute, so
        // 09:03:59 becomes 09:03.
        return ClipIn(context, formats).run(QDateTime(QDate(2026, 5, 6), time));
    }

    DateTimeFormats formats{QStringLiteral("H:mm:ss"), QLocale::c()};
};

TEST_F(ClipInTest, EachClipInAppendsItsTextAndOneStampLine)
{
    const struct {
        const char* before; // nullptr: no box yet
        const char* expected;
    } cases[] = {
        {nullptr, "first\r\nline two\r\n# 05/06 09:03 #\r\nsecond\r\n# 05/06 09:04 #\r\n"},
        {"old\r\n", "old\r\nfirst\r\nline two\r\n# 05/06 09:03 #\r\nsecond\r\n# 05/06 09:04 #\r\n"},
    };
    // Each case first removes or rewrites B2, so both runs append the same two clips to a known
    // starting text.
    for (const auto& c : cases) {
        std::filesystem::remove(file("B2"));
        if (c.before)
            writeBytes(file("B2"), c.before);
        fillGrid();
        select("B2");
        desktop.calls.clear();
        // The clipboard's newline becomes CRLF in the box.
        ASSERT_TRUE(clipIn(QStringLiteral("first\nline two"), QTime(9, 3, 59)));
        ASSERT_TRUE(clipIn(QStringLiteral("second"), QTime(9, 4)));
        EXPECT_EQ(readBytes(file("B2")), c.expected);
        // The grid shows the box's first line: old when the box already existed, otherwise the
        // first clipped line.
        EXPECT_EQ(grid.text(2, 2), c.before ? "old" : "first");
        // One beep for each successful append.
        EXPECT_EQ(desktop.texts("beep").size(), 2);
    }
    // The stamp makes the date command's time read like it.
    EXPECT_EQ(formats.dateTimeText(QDateTime(QDate(2026, 5, 6), QTime(9, 5))), QStringLiteral("2026/05/06 09:05:00"));
}

TEST_F(ClipInTest, PendingEditsAreSavedBeforeTheAppendSoNeitherIsLost)
{
    put("A1", "saved");
    fillGrid();
    select("A1");
    selection.pendingEdit = "saved\r\nedited\r\n";
    ASSERT_TRUE(clipIn(QStringLiteral("clipped"), QTime(14, 3)));
    // The edit is saved first, so the file holds the edited text, then the clip, then the stamp.
    EXPECT_EQ(readBytes(file("A1")), "saved\r\nedited\r\nclipped\r\n# 05/06 14:03 #\r\n");
    // Once to save the edits, once to show the result.
    EXPECT_EQ(selection.reselects, 2);
}

TEST_F(ClipInTest, NothingIsAppendedWhenThereIsNoTextTheSaveFailsOrTheBoxIsProtected)
{
    put("A1", "saved");
    put("A2", "guarded", true);
    fillGrid();

    // An empty clipboard gives a message, no beep and no result.
    EXPECT_FALSE(clipIn(QString(), QTime(9, 0)));
    EXPECT_EQ(desktop.messages(), QStringList{QStringLiteral("クリップボードにテキストを入れてください")});
    EXPECT_TRUE(desktop.texts("beep").isEmpty());

    selection.saveFails = true;
    // The save of the current box fails, so nothing is appended to A1.
    EXPECT_FALSE(clipIn(QStringLiteral("text"), QTime(9, 0)));
    selection.saveFails = false;
    EXPECT_EQ(readBytes(file("A1")), "saved\r\n");

    select("A2");
    desktop.calls.clear();
    EXPECT_FALSE(clipIn(QStringLiteral("text"), QTime(9, 0)));
    // A protected box is refused with a message naming its file.
    EXPECT_EQ(desktop.messages(), QStringList{QStringLiteral("A002.txt が保護されているので、ｸﾘｯﾌﾟ貼り込みはできません")});
    unprotectFile(file("A2"));
    EXPECT_EQ(readBytes(file("A2")), "guarded\r\n");

    // Reference mode refuses the append even though A2 is no longer protected.
    selection.reference = true;
    EXPECT_FALSE(clipIn(QStringLiteral("text"), QTime(9, 0)));
    EXPECT_EQ(readBytes(file("A2")), "guarded\r\n");
}

TEST_F(ClipInTest, CharactersCodePage932CannotHoldBecomeQuestionMarksAndAreNamed)
{
    fillGrid();
    select("C3");
    const std::optional<cp932::Encoded> appended = clipIn(QStringLiteral("A😀B"), QTime(9, 0));
    ASSERT_TRUE(appended);
    EXPECT_EQ(appended->unmappableText(), QStringLiteral("😀"));
    // 😀 has no code page 932 form, so it is written as ? and is also reported by unmappableText.
    EXPECT_EQ(readBytes(file("C3")), "A?B\r\n# 05/06 09:00 #\r\n");
}

} // namespace
} // namespace zadariv::testing
