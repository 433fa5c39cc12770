#pragma once
// The date and time the program writes into boxes: the text the date command inserts
// and the stamp line that closes every stamped append ("# 05/06 14:03 #"), and the
// stamped append itself, which clip-in and the drop import share.

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

namespace zadariv {

// The program's date and time formats for one run. The time starts in the desktop's
// own long form and becomes "HH:mm:ss" once a stamp has been written, so a date
// inserted after a stamp reads like the stamp.
class DateTimeFormats {
public:
    explicit DateTimeFormats(QString systemTimeFormat = systemLongTimeFormat(), QLocale locale = QLocale::system());

    // The date as "yyyy/MM/dd", a blank and the time in the current time format.
    QString dateTimeText(const QDateTime& time) const;
    // "# MM/dd HH:mm #", from now on the time format is "HH:mm:ss".
    std::string stampLine(const QDateTime& time);

    // The desktop locale's long time form without its time zone: a note keeps the
    // clock time the writer saw.
    static QString systemLongTimeFormat();
    // format with every time zone field and the blanks before it taken out.
    static QString withoutTimeZone(const QString& format);

private:
    QString timeFormat_;
    QLocale locale_;
};

// Adds text, a line end, the stamp line and a line end at the end of box, creating
// the box when it is missing. All of it is written or, when the append fails, none of
// it; FileError says why (EACCES for a protected box).
void appendStamped(const std::filesystem::path& box, std::string_view text, std::string_view stampLine);

} // namespace zadariv
