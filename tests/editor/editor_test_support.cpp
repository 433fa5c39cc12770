/*
 * Helpers the editor tests share: UTF-8 to code page 932 conversion that refuses lossy input,
 * loading bytes into a model, reading the stored display lines back, setting a model up as the
 * main window does, and building native-format files. RecordingObserver turns each editor
 * notification into a short string, so tests can check order and counts.
 */
#include "editor_test_support.h"

#include "store/cp932_codec.h"

#include <sstream>
#include <stdexcept>

namespace zadariv::testing {

std::string sjis(const std::string& utf8)
{
    cp932::Encoded encoded = cp932::encode(QString::fromStdString(utf8));
    // A test literal that code page 932 cannot hold fails loudly, instead of testing '?' bytes by
    // accident.
    if (!encoded.lossless())
        throw std::runtime_error("not code page 932: " + utf8);
    return encoded.bytes;
}

std::vector<std::string> linesOf(const EditorModel& model)
{
    std::vector<std::string> lines;
    for (int row = 0; row < model.LineCount(); ++row)
        lines.emplace_back(model.GetLine(row));
    return lines;
}

void configureLikeMainWindow(EditorModel& model)
{
    model.setDefWrapPos(76);
    model.setOptions(kMainWindowOptions);
    model.setTabSize(4);
}

void loadBytes(EditorModel& model, const std::string& bytes, int mode)
{
    std::istringstream in(bytes);
    model.LoadFromStream(in, mode);
}

std::string nativeFile(const std::vector<std::string>& lines, const std::vector<LineAttrRecord>& records)
{
    // The header is 268 zero bytes, then each display line followed by "\n", then one record per
    // line. For lines {"a\r", ""}, the text takes 3 + 1 bytes, so the records start at offset 272.
    std::string file(268, '\0');
    for (const auto& line : lines)
        file += line + "\n";
    const auto attrOffset = static_cast<std::uint32_t>(file.size());
    for (const auto& record : records) {
        const LineAttrBytes bytes = toBytes(record);
        file.append(bytes.data(), bytes.size());
    }
    // Writes the value as four bytes, low byte first.
    auto put = [&file](std::size_t at, std::uint32_t value) {
        for (std::size_t i = 0; i < 4; ++i)
            file[at + i] = static_cast<char>(value >> (8 * i));
    };
    // The first three 32-bit header fields get the total size, the offset of the records, and the
    // line count.
    put(0, static_cast<std::uint32_t>(file.size()));
    put(4, attrOffset);
    put(8, static_cast<std::uint32_t>(lines.size()));
    return file;
}

void RecordingObserver::lineInsert(int index, std::string&) { events.push_back("insert " + std::to_string(index)); }
void RecordingObserver::lineDelete(int index) { events.push_back("delete " + std::to_string(index)); }
void RecordingObserver::beforeChange(int index, std::string&, bool&)
{
    events.push_back("before " + std::to_string(index));
}
void RecordingObserver::change() { events.push_back("change"); }
void RecordingObserver::undoChange(bool canUndo, bool canRedo)
{
    events.push_back("undo " + std::to_string(canUndo) + " " + std::to_string(canRedo));
}

int RecordingObserver::count(const std::string& prefix) const
{
    int n = 0;
    // rfind from position 0 only matches at the start, so this counts events that begin with the
    // prefix. For example, "undo" counts every undo notification.
    for (const auto& event : events)
        n += event.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

} // namespace zadariv::testing
