// Reading the text from a stream or file and writing it back.
#include "editor/model/editor_model.h"

#include "editor/model/line_reader.h"
#include "editor/model/native_format.h"
#include "store/box_files.h"
#include "store/file_error.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace zadariv {
namespace {

// Writes value little-endian into four bytes that already exist at at; 0x0102 becomes 02 01 00 00.
// The native header is allocated first for this reason.
void put32(std::string& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Reads to the end of the stream. End-of-file and fail flags are the normal result. Only badbit is
// reported, as ios_base::failure, which LoadFromFile turns into a FileError.
std::string readAll(std::istream& in)
{
    std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        throw std::ios_base::failure("read error");
    return data;
}

} // namespace

// Clears the text, block attributes, undo history, both selection kinds and the scroll width.
// LoadFromStream calls it only after the new text has been read in full.
void EditorModel::resetForLoad()
{
    lines_.clear();
    blockAttrs_.clear();
    topRow_ = 0;
    undo_.ClearUndo();
    fireUndoChange(false, false);
    selection_.ClearLines();
    selection_.Collapse();
    widest_ = 0;
    widestStale_ = false;
}

namespace {

// Bytes from the stream's position to its end, when it can tell.
std::optional<std::size_t> bytesLeft(std::istream& in)
{
    // A tellg of -1 means the stream cannot tell its position. Otherwise this seeks to the end,
    // clears the flags so the seek back can work, and returns to start. From 100 with the end at
    // 1100, it returns 1000. Any failure gives no value.
    const std::istream::pos_type start = in.tellg();
    if (start == std::istream::pos_type(-1))
        return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::istream::pos_type end = in.tellg();
    in.clear();
    in.seekg(start);
    if (!in || end == std::istream::pos_type(-1) || end < start)
        return std::nullopt;
    return static_cast<std::size_t>(end - start);
}

} // namespace

void EditorModel::LoadFromStream(std::istream& in, int mode)
{
    // Everything is read before the old text goes, so a failing stream loses nothing.
    LineStore loaded;
    int widest = 0;
    // Native form: the whole stream is read, and readNative yields lines with their records and
    // the widest width.
    if (mode & lmNative) {
        const std::string file = readAll(in);
        std::vector<StoredLine> lines = readNative(file, widest);
        loaded.reserve(lines.size() + 1, file.size());
        // A record never written (all zero) or with no usable wrap position gets a fresh one;
        // a line that holds a CR before its end is split there, as every edit would.
        for (auto& line : lines) {
            if (line.attr.wrapPos <= 0)
                line.attr = InitLineAttr(true, 0, defWrapPos_);
            const std::string_view text = line.text;
            std::size_t start = 0;
            // Splits at every CR that is not the line's last byte, each piece keeping its CR.
            // "ab\rcd\r" gives "ab\r" and "cd\r", both with the same record. The remainder, an
            // empty text included, is always appended.
            for (std::size_t cr = text.find('\r'); cr != std::string_view::npos && cr + 1 < text.size();
                 cr = text.find('\r', start)) {
                loaded.appendLoaded(text.substr(start, cr + 1 - start), line.attr);
                start = cr + 1;
            }
            loaded.appendLoaded(text.substr(start), line.attr);
        }
    } else {
        const LineAttrRecord templ = InitLineAttr(true, 0, defWrapPos_);
        // Room for the empty last line, and for the lines a re-cut adds, estimated from
        // the line lengths. The text goes into one block of the stream's size, which line
        // ends only shrink.
        std::size_t cutLines = 0;
        // Cut lines are counted only when a reflow is asked for and auto-format is on. A width of
        // 0 otherwise asks countLines for no cut estimate.
        const bool cuts = (mode & lmReflow) && hasOption(aoAutoFormat);
        const auto count = WindowLineReader::countLines(in, cuts ? static_cast<std::size_t>(std::max(defWrapPos_, 1)) : 0, &cutLines);
        // The line count leaves room for the empty last line, the estimated cuts and 16 more. 100
        // lines and 5 cuts reserve 122. Without a count, no lines are reserved.
        const std::size_t lines = count ? *count + 1 + cutLines + 16 : 0;
        loaded.reserve(lines, bytesLeft(in).value_or(0));
        WindowLineReader reader(in);
        std::string line;
        std::string expanded;
        while (reader.next(line)) {
            // The width comes from the raw line before tab expansion, plus 2 cells.
            widest = std::max(widest, static_cast<int>(line.size()) + 2);
            std::string_view text = line;
            if (mode & lmExpandTabs) {
                expanded = ExpandTabs(line, tabSize_, TabExpansion::Spaces);
                text = expanded;
            }
            LineAttrRecord attr = templ;
            // Leading tabs become indent, but at least one byte of text stays, so a line of only
            // tabs keeps its last tab. The indent is tabs times tab size, at most wrapPos minus 8,
            // clamped to 0..32767. With 3 tabs and a tab size of 8, it is 24 at wrapPos 80 and 12
            // at wrapPos 20.
            if (mode & lmTabsToIndent) {
                std::size_t tabs = 0;
                while (tabs + 1 < text.size() && text[tabs] == '\t')
                    ++tabs;
                if (tabs > 0) {
                    text.remove_prefix(tabs);
                    const long long wanted = static_cast<long long>(tabs) * tabSize_;
                    attr.indent = static_cast<std::int16_t>(
                        std::clamp<long long>(std::min<long long>(wanted, templ.wrapPos - 8), 0, 0x7FFF));
                }
            }
            loaded.appendLoaded(text, attr);
        }
    }

    resetForLoad();
    lines_ = std::move(loaded);
    widest_ = widest;
    finishLoad(mode);
}

// Undo recording is off while the end line is added and lines are reflowed, so neither can be
// undone. The text always ends in a line after its last hard line; an empty or hard-ended text
// gets an empty one.
void EditorModel::finishLoad(int mode)
{
    recordUndo_ = false;
    if (LineCount() == 0 || lines_.isHard(LineCount() - 1))
        AppendEndLine(std::string_view());
    if (mode & lmReflow) {
        reflowEveryLine();
        // What was read is gone; the scroll range follows the lines as cut.
        widestStale_ = true;
    }
    // The undo history, group counter, caret and repaint state start fresh, then the observer and
    // a full refresh follow.
    recordUndo_ = true;
    undo_.ClearUndo();
    fireUndoChange(false, false);
    undoGroup_ = 0;
    caret_ = {0, 0};
    clearRepaintFromRow();
    markRepaintFrom(0);
    if (observer_) {
        observer_->extentChanged();
        observer_->caretMoved();
    }
    requestRefresh(true);
}

// A directory is refused before opening; an error from the directory check itself is ignored. Open
// and read failures carry errno, or ENOENT and EIO when errno is 0. Binary mode passes CR bytes
// through unchanged.
void EditorModel::LoadFromFile(const std::filesystem::path& file, int mode)
{
    std::error_code code;
    if (std::filesystem::is_directory(file, code))
        throw FileError(file, std::make_error_code(std::errc::is_a_directory));
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw FileError(file, std::error_code(errno ? errno : ENOENT, std::generic_category()));
    try {
        LoadFromStream(in, mode);
    } catch (const std::ios_base::failure&) {
        throw FileError(file, std::error_code(errno ? errno : EIO, std::generic_category()));
    }
}

std::string EditorModel::saveToString(int mode) const
{
    std::string out;
    // Native form: zero header bytes, each line's stored text plus LF, then each line's attribute
    // bytes. The header holds the total size at 0, the attribute offset at 4 and the line count at
    // 8. Lines "a\r" and "" put the attributes 4 bytes after the header.
    if (mode & smNative) {
        out.assign(kNativeHeaderSize, '\0');
        for (int row = 0; row < LineCount(); ++row) {
            out += lines_.text(row);
            out.push_back('\n');
        }
        const std::size_t attrOffset = out.size();
        for (int row = 0; row < LineCount(); ++row) {
            const LineAttrBytes bytes = toBytes(lines_.attr(row));
            out.append(bytes.data(), bytes.size());
        }
        put32(out, 0, static_cast<std::uint32_t>(out.size()));
        put32(out, 4, static_cast<std::uint32_t>(attrOffset));
        put32(out, 8, static_cast<std::uint32_t>(LineCount()));
        return out;
    }

    // The estimate per row is text, 2 break bytes and the indent, as if indent were written as
    // spaces.
    std::size_t estimate = 0;
    for (int row = 0; row < LineCount(); ++row)
        estimate += lines_.text(row).size() + 2 + static_cast<std::size_t>(indent(row));
    out.reserve(estimate);
    std::string piece;
    // Only a line that starts a paragraph (its previous line hard, or the first line) gets its
    // indent written, unless smDisplayLines prefixes every line.
    bool previousHard = true;
    for (int row = 0; row < LineCount(); ++row) {
        const std::string_view text = lines_.text(row);
        const bool hard = lines_.isHard(row);
        // smNoEmptyEndLine drops only a trailing empty soft line, such as the one loading appends.
        if ((mode & smNoEmptyEndLine) && !hard && text.empty() && row == LineCount() - 1)
            break;
        const bool prefixed = previousHard || (mode & smDisplayLines);
        const int ind = indent(row);
        // Tabs are expanded over the prefix and the text together, so build that piece apart.
        std::string& target = (mode & smExpandTabs) ? piece : out;
        if (mode & smExpandTabs)
            piece.clear();
        // Indent as tabs rounds up: indent 10 with a tab size of 8 writes 2 tabs.
        if ((mode & smIndentAsTabs) && prefixed)
            target.append(static_cast<std::size_t>((ind + tabSize_ - 1) / tabSize_), '\t');
        else if ((mode & smIndentAsSpaces) && prefixed)
            target.append(static_cast<std::size_t>(ind), ' ');
        target += text;
        if (mode & smExpandTabs)
            out += ExpandTabs(piece, tabSize_, TabExpansion::Spaces);
        // With smDisplayLines, soft lines end in CR LF. Hard lines get an LF after their stored
        // text. Both never apply to one line.
        if ((mode & smDisplayLines) && !hard)
            out += "\r\n";
        if (hard)
            out.push_back('\n');
        previousHard = hard;
    }
    return out;
}

// The edited flag is cleared only after writeFileAtomically returns; a throw leaves it set.
void EditorModel::SaveToFile(const std::filesystem::path& file, int mode)
{
    writeFileAtomically(file, saveToString(mode));
    undo_.setEdited(false);
}

// Writes the same bytes as SaveToFile but leaves the edited flag and the stream's state unchecked.
void EditorModel::SaveToStream(std::ostream& out, int mode) const
{
    const std::string bytes = saveToString(mode);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Stored texts with an LF after each hard line; indents are not written.
std::string EditorModel::Text() const
{
    std::string text;
    for (int row = 0; row < LineCount(); ++row) {
        text += lines_.text(row);
        if (lines_.isHard(row))
            text.push_back('\n');
    }
    return text;
}

// Mode 0 loads plainly: no reflow and no tab handling. Like any load, it clears undo and puts the
// caret at the start.
void EditorModel::setText(std::string_view text)
{
    std::istringstream in{std::string(text)};
    LoadFromStream(in, 0);
}

} // namespace zadariv
