/*
 * Tests how one box cell is refreshed from its text file in a temporary folder, and how a whole
 * grid is filled from a folder listing. Each test writes files with chosen contents and
 * modification times through the fixture. It then calls refreshCell or fillGrid on a 27-column
 * model and reads back the caption, background and text colour. The cases show that the caption is
 * the first non-empty line and that a leading '!' with a letter or digit picks a mark colour.
 * Otherwise the file's age in local calendar days picks a band. The last test pins that day count
 * across daylight-saving changes by switching the process time zone.
 */
#include "grid/box_cell_refresh.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <ctime>
#include <unistd.h>

namespace zadariv {
namespace {

using testing::TempDir;
using testing::writeBytes;

// Builds the file time type from milliseconds since the epoch, the form setModificationTime takes
// here.
FileTime localTime(const QDateTime& time)
{
    return FileTime(std::chrono::milliseconds(time.toMSecsSinceEpoch()));
}

QDateTime todayMidnight()
{
    return QDate::currentDate().startOfDay();
}

// Every user colour slot holds the window background except the first. It gets a distinct value so
// that a '!1' mark can be told apart from a default.
UserColours userColours()
{
    UserColours colours{};
    colours.fill(colours::windowBackground);
    colours[0] = 0x123456;
    return colours;
}

class RefreshCell : public ::testing::Test {
protected:
    // Writes first and stamps the time second, because writing the file afterwards would set its
    // modification time to now.
    void put(const std::string& name, const std::string& bytes, const QDateTime& modified)
    {
        writeBytes(folder / name, bytes);
        setModificationTime(folder / name, localTime(modified));
    }

    // Every refresh uses the same user colours, so the expectations do not depend on any settings.
    void refresh(int column, int row) { refreshCell(model, folder.path(), {column, row}, userColours()); }

    TempDir folder;
    // 27 columns by 1000 rows. Cells are addressed as (column, row) throughout.
    CellModel model{27, 1000};
};

TEST_F(RefreshCell, CaptionAndAgeFromTheFile)
{
    const QDateTime midnight = todayMidnight();
    // A second before today's midnight already counts as one day old. A file dated three days
    // ahead lands in the same band as a one-day-old file.
    const struct {
        const char* name;
        QDateTime modified;
        Colour background;
    } cases[] = {
        {"A001.txt", midnight, 0x00FFFF},
        {"A002.txt", midnight.addSecs(-1), 0x90FFFF},
        {"A003.txt", midnight.addDays(-8), 0xB0FFFF},
        {"A004.txt", midnight.addDays(-32), 0xD0FFFF},
        {"A005.txt", midnight.addDays(-367), 0xF0FFFF},
        {"A006.txt", midnight.addDays(3), 0x90FFFF},
    };
    // Each case goes on its own row of column 1, so no record from an earlier case is reused.
    int row = 1;
    for (const auto& c : cases) {
        // The leading empty line shows that blank lines are skipped, and the following line "more"
        // shows that only one line becomes the caption.
        put(c.name, "\r\nNotes\r\nmore\r\n", c.modified);
        refresh(1, row);
        EXPECT_EQ(model.text(1, row), "Notes") << c.name;
        EXPECT_EQ(model.background(1, row), c.background) << c.name;
        ++row;
    }
}

TEST_F(RefreshCell, ProtectedRedMarkAndUserColour)
{
    // Read-only mode makes the box protected. Together with the R mark this gives a red background
    // with dark red text.
    put("C007.txt", "!R\r\nShopping\r\n", todayMidnight().addDays(-40));
    ::chmod((folder / "C007.txt").c_str(), 0444);
    put("c008.TXT", "!1Memo\r\n", todayMidnight().addDays(-40)); // found without regard to case
    refresh(3, 7);
    refresh(3, 8);
    EXPECT_EQ(model.text(3, 7), "Shopping");
    EXPECT_EQ(model.background(3, 7), colours::red);
    EXPECT_EQ(model.textColour(3, 7), colours::darkRed);
    EXPECT_EQ(model.text(3, 8), "Memo");
    // The '1' mark takes the first user colour, which userColours set to 0x123456, while the text
    // keeps the grid's font colour.
    EXPECT_EQ(model.background(3, 8), 0x123456u);
    EXPECT_EQ(model.textColour(3, 8), model.fontColour());
}

TEST_F(RefreshCell, MissingAndUnreadableBoxes)
{
    put("B002.txt", "gone soon\r\n", todayMidnight());
    refresh(2, 2);
    // The second refresh after the file is removed must clear both the caption and the colour that
    // the first refresh wrote.
    std::filesystem::remove(folder / "B002.txt");
    refresh(2, 2);
    EXPECT_EQ(model.text(2, 2), "");
    EXPECT_EQ(model.background(2, 2), colours::white);

    // A link to itself cannot be examined at all.
    std::filesystem::create_symlink("B003.txt", folder / "B003.txt");
    refresh(2, 3);
    // A failure to examine the file shows as a red error caption, unlike a missing box, which
    // shows empty and white.
    EXPECT_EQ(model.text(2, 3), "I/O ERR");
    EXPECT_EQ(model.background(2, 3), colours::red);
}

TEST_F(RefreshCell, FillingShowsEveryListedBoxThatFitsTheGrid)
{
    put("A001.txt", "first\r\n", todayMidnight());
    put("b012.txt", "!GMemo\r\n", todayMidnight().addDays(-100));
    put("Z999.txt", "last\r\n", todayMidnight());
    // With only 100 rows Z999 has no place. fillGrid must skip it, and the last cell (26, 99) must
    // stay without a record.
    model.setRowCount(100);
    fillGrid(model, BoxListing::scan(folder.path()), userColours());
    EXPECT_EQ(model.text(1, 1), "first");
    EXPECT_EQ(model.background(1, 1), 0x00FFFFu);
    // The lower-case b012 still lands at column 2, row 12, and its G mark replaces the age band of
    // a 100-day-old file.
    EXPECT_EQ(model.text(2, 12), "Memo");
    EXPECT_EQ(model.background(2, 12), 0x008000u);
    EXPECT_EQ(model.findRecord(26, 99), nullptr);
}

// Restores the time zone of the process when the test ends.
class LocalTimeZone {
public:
    // Records whether TZ was set at all, so the destructor can unset it instead of leaving an
    // empty value behind.
    explicit LocalTimeZone(const char* zone) : old_(qgetenv("TZ")), hadOne_(qEnvironmentVariableIsSet("TZ"))
    {
        // tzset makes the C library reread TZ. Without it, local-time conversions in this process
        // would keep the old zone.
        qputenv("TZ", zone);
        ::tzset();
    }
    ~LocalTimeZone()
    {
        if (hadOne_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        ::tzset();
    }

private:
    QByteArray old_;
    bool hadOne_;
};

// Across a clock change, eight calendar days span 191 or 193 hours. Dividing elapsed time by 24
// hours would therefore pick the wrong band, so days must be counted on local dates.
TEST(DayScaleTest, AgeBandsCountLocalCalendarDaysAcrossADaylightSavingChange)
{
    const LocalTimeZone berlin("Europe/Berlin");
    const struct {
        const char* name;
        QDate today;
        QDateTime modified;
        Colour band;
    } cases[] = {
        // Clocks went forward on 29 March 2026: eight calendar days back are eight days
        // less an hour of elapsed time.
        {"spring, eight days", {2026, 3, 30}, {{2026, 3, 22}, {0, 0}}, 0xB0FFFF},
        {"spring, under eight days", {2026, 3, 30}, {{2026, 3, 22}, {0, 30}}, 0x90FFFF},
        // Clocks went back on 25 October 2026: just under eight calendar days are more
        // than eight days of elapsed time.
        {"autumn, under eight days", {2026, 10, 26}, {{2026, 10, 18}, {0, 30}}, 0x90FFFF},
        {"autumn, eight days", {2026, 10, 26}, {{2026, 10, 18}, {0, 0}}, 0xB0FFFF},
        {"autumn, today's midnight", {2026, 10, 26}, {{2026, 10, 26}, {0, 0}}, 0x00FFFF},
        {"older than the table", {2026, 10, 26}, {{2024, 10, 27}, {0, 0}}, 0xF0FFFF},
    };
    for (const auto& c : cases) {
        // DayScale fixes "today" to the case's date, so the result does not depend on when the
        // test runs. The age is the difference of two local day numbers.
        const DayScale days(c.today);
        const FileTime modified{std::chrono::milliseconds(c.modified.toMSecsSinceEpoch())};
        EXPECT_EQ(ageColour(days.today() - days.dayOf(modified)), c.band) << c.name;
    }
}

} // namespace
} // namespace zadariv
