/*
 * Builds the date text and the stamp line, and writes stamped appends. A DateTimeFormats holds the
 * time format for the run. stampLine switches it to programTimeFormat, so every dateTimeText
 * called after a stamp uses that format. appendStamped composes the bytes and leaves the write,
 * and any failure, to appendToFile.
 */
#include "shell/text_stamps.h"

#include "store/box_files.h"

namespace zadariv {

namespace {

const QString programTimeFormat = QStringLiteral("HH:mm:ss");

} // namespace

DateTimeFormats::DateTimeFormats(QString systemTimeFormat, QLocale locale)
    : timeFormat_(std::move(systemTimeFormat)), locale_(std::move(locale))
{
}

QString DateTimeFormats::dateTimeText(const QDateTime& time) const
{
    // The date stays in ASCII digits whatever the locale, as box names and stamps do.
    return QLocale::c().toString(time.date(), QStringLiteral("yyyy/MM/dd")) + QLatin1Char(' ')
        + locale_.toString(time.time(), timeFormat_);
}

std::string DateTimeFormats::stampLine(const QDateTime& time)
{
    // Only later date texts use this; the stamp line itself has its own fixed format.
    timeFormat_ = programTimeFormat;
    return "# " + QLocale::c().toString(time, QStringLiteral("MM/dd HH:mm")).toStdString() + " #";
}

QString DateTimeFormats::systemLongTimeFormat()
{
    return withoutTimeZone(QLocale::system().timeFormat(QLocale::LongFormat));
}

// For "h:mm:ss AP t" the result is "h:mm:ss AP". A quoted 't', as in "'t'", is literal text and is
// kept.
QString DateTimeFormats::withoutTimeZone(const QString& format)
{
    QString result;
    bool quoted = false;
    for (qsizetype index = 0; index < format.size(); ++index) {
        const QChar c = format.at(index);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            result += c;
        } else if (!quoted && c == QLatin1Char('t')) {
            // Blanks before a zone field go with it. Blanks after it stay until the final trim.
            while (!result.isEmpty() && result.back().isSpace())
                result.chop(1);
        } else {
            result += c;
        }
    }
    return result.trimmed();
}

void appendStamped(const std::filesystem::path& box, std::string_view text, std::string_view stampLine)
{
    std::string bytes;
    // The extra 4 bytes are for the two "\r\n" line ends.
    bytes.reserve(text.size() + stampLine.size() + 4);
    bytes.append(text).append("\r\n").append(stampLine).append("\r\n");
    appendToFile(box, bytes);
}

} // namespace zadariv
