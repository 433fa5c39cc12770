/*
 * Builds the HTML index page as code page 932 bytes and writes it into the document folder for the
 * browser. page() reads the column headers, the box file listing and the cell captions. publish()
 * writes the result of page() through a QSaveFile and then opens the file.
 */
#include "ops/html_index.h"

#include "store/cp932_codec.h"
#include "store/data_root.h"
#include "store/file_names.h"

#include <QFile>
#include <QSaveFile>

namespace zadariv {

namespace {

constexpr std::string_view indexFileName = "index.htm";

// Every line of the page ends in CR LF.
void line(std::string& page, std::string_view text)
{
    page.append(text).append("\r\n");
}

} // namespace

// Example: a<b becomes a&lt;b; every other byte is copied as it is.
std::string htmlEscaped(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char byte : text) {
        switch (byte) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '"': result += "&quot;"; break;
        default: result += byte;
        }
    }
    return result;
}

std::string HtmlIndex::page() const
{
    std::string page;
    line(page, "<HTML>");
    line(page, "<HEAD>");
    line(page, R"(<META http-equiv="Content-Type" content="text/html; charset=Shift_JIS">)");
    line(page, "<TITLE>ZADARIV index LIST</TITLE>");
    line(page, "</HEAD>");
    // The folder path is encoded and then escaped, since a path may hold any of the four
    // characters.
    const std::string folder = cp932::encodePath(withTrailingSlash(context_.folder)).bytes;
    line(page, htmlEscaped(folder) + cp932::encode(u"のzadariv index<BR>").bytes);

    const BoxFiles boxes = listBoxFiles(context_.folder);
    for (int column = 1; column <= BoxAddress::columnCount; ++column) {
        line(page, "<HR>");
        line(page, "<H3>" + htmlEscaped(context_.headerText(column)) + "<BR></H3>");
        for (const auto& [row, file] : columnFiles(boxes, column)) {
            // The first box past the grid's last row ends that column's links.
            if (row > context_.lastRow())
                break;
            const std::string caption = context_.cellText({column, row});
            // A box with an empty caption gets no link, even though its file exists.
            if (caption.empty())
                continue;
            line(page, "<A href=\"./" + file.filename().string() + "\">" + htmlEscaped(caption) + "</A><BR>");
        }
        line(page, "<BR>");
    }
    line(page, "</HTML>");
    return page;
}

void HtmlIndex::publish() const
{
    const std::filesystem::path file = resolveInFolder(context_.folder, indexFileName);
    const std::string bytes = page();
    // QSaveFile writes to a temporary file and replaces index.htm only on commit, so a failed
    // open, short write or failed commit leaves the old page in place and skips the browser.
    QSaveFile out(QFile::decodeName(QByteArray::fromStdString(file.native())));
    if (!out.open(QIODevice::WriteOnly)
        || out.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())
        || !out.commit()) {
        context_.desktop.showMessage(pathText(file) + QStringLiteral(" を書き込めませんでした\r\n") + out.errorString(),
                                     MessageKind::Error);
        return;
    }
    // The busy cursor covers only the hand-off of the file to the browser.
    BusyCursor busy(context_.desktop);
    if (!context_.desktop.openFile(file))
        context_.desktop.showMessage(pathText(file) + QStringLiteral(" を開けるブラウザが見つかりません"),
                                     MessageKind::Warning);
}

} // namespace zadariv
