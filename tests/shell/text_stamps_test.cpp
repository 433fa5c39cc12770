/*
 * Tests DateTimeFormats, which builds the date-time text and a "# MM/dd HH:mm #" stamp line, and
 * whose withoutTimeZone drops the zone field from the desktop's long time format. Also tests
 * appendStamped, which adds text and a stamp line to a box file with CRLF line ends.
 */
#include "shell/text_stamps.h"

#include "qt_printers.h"
#include "temp_dir.h"

#include "store/box_files.h"
#include "store/file_error.h"

#include <gtest/gtest.h>

namespace zadariv {
namespace {

using testing::readBytes;
using testing::writeBytes;

const QDateTime morning(QDate(2026, 5, 6), QTime(9, 3, 7));

TEST(TextStamps, TheStampIsMonthDayHourAndMinuteAndTheTimeFormatFollowsIt)
{
    DateTimeFormats formats(QStringLiteral("H:mm:ss"), QLocale::c());
    EXPECT_EQ(formats.dateTimeText(morning), QStringLiteral("2026/05/06 9:03:07"));
    EXPECT_EQ(formats.stampLine(morning), "# 05/06 09:03 #");
    // The same call now pads the hour to two digits, so building a stamp line changes the time
    // format dateTimeText uses.
    EXPECT_EQ(formats.dateTimeText(morning), QStringLiteral("2026/05/06 09:03:07"));
    EXPECT_EQ(formats.stampLine(QDateTime(QDate(2026, 12, 31), QTime(0, 0))), "# 12/31 00:00 #");
}

TEST(TextStamps, TheDesktopsLongTimeFormLosesOnlyItsTimeZone)
{
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"HH:mm:ss t", "HH:mm:ss"},
        {"h:mm:ss AP t", "h:mm:ss AP"},
        {"H時mm分ss秒 t", "H時mm分ss秒"},
        {"t HH:mm", "HH:mm"},
        {"H 'o''clock' mm 'at' t", "H 'o''clock' mm 'at'"},
        {"HH:mm:ss", "HH:mm:ss"},
    };
    // 't' is removed wherever it stands, along with the space beside it; a 't' inside quoted text
    // stays.
    for (const auto& c : cases)
        EXPECT_EQ(DateTimeFormats::withoutTimeZone(QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
            << c.format;
}

TEST(TextStamps, StampedAppendsFollowEachOtherAndCreateAMissingBox)
{
    testing::TempDir dir;
    const std::filesystem::path box = dir / "A001.txt";
    // The missing box is created; each append ends its text and its stamp with CRLF.
    appendStamped(box, "first\r\nlines", "# 05/06 09:03 #");
    appendStamped(box, "second", "# 05/06 09:04 #");
    EXPECT_EQ(readBytes(box), "first\r\nlines\r\n# 05/06 09:03 #\r\nsecond\r\n# 05/06 09:04 #\r\n");

    protectFile(box);
    // A protected box makes the append throw, and the unchanged contents show it wrote nothing;
    // the box is unprotected before reading.
    EXPECT_THROW(appendStamped(box, "third", "# 05/06 09:05 #"), FileError);
    unprotectFile(box);
    EXPECT_EQ(readBytes(box), "first\r\nlines\r\n# 05/06 09:03 #\r\nsecond\r\n# 05/06 09:04 #\r\n");
}

} // namespace
} // namespace zadariv
