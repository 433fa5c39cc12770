/*
 * Holds an INI file as a list of lines, each keeping its own text and line end, so serialize()
 * gives back exactly the bytes parse() took in. Each line is classed as a section header, a key or
 * other text. Look-ups go through an index of the first section and first key of each folded name;
 * the index is built lazily and dropped after every change. IniFile reads the whole file into an
 * IniDocument. Outside a batch, each write reloads the file, edits it and stores it at once;
 * inside a batch, writes edit the batch's copy and commitBatch() stores them once.
 */
#include "store/ini_file.h"

#include "store/box_files.h"
#include "store/cp932.h"
#include "store/file_error.h"
#include "store/file_names.h"

#include <cerrno>
#include <charconv>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zadariv {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Only A to Z are changed, with no locale, so bytes from 0x80 up keep their value.
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Names may hold double-byte characters whose trail byte looks like an ASCII letter
// (0x95 0x5C, 0x83 0x41): only letters outside double-byte characters are folded.
std::string foldedName(std::string_view name)
{
    std::string folded(name);
    for (std::size_t i = 0; i < folded.size();) {
        const std::size_t length = cp932::characterLength(folded, i);
        if (length == 1)
            folded[i] = asciiLower(folded[i]);
        i += length;
    }
    return folded;
}

// The section name of a `[name]` line, or nothing for any other line.
std::optional<std::string_view> sectionName(std::string_view line)
{
    // "  [ Main ] ;x" gives "Main". A line without ']' takes the rest of the line as its name,
    // since substr(0, npos) keeps everything.
    line = trimmed(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    line.remove_prefix(1);
    const std::size_t close = line.find(']');
    return trimmed(line.substr(0, close));
}

// The key of a `key=value` line; nothing for a line without '='.
std::optional<std::string_view> keyName(std::string_view line)
{
    // The first '=' splits the line, so a key can never hold '=' but a value can. "=x" is a key
    // with an empty name.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return trimmed(line.substr(0, equals));
}

// Called only on lines that keyName accepted, so the find never misses here.
std::string_view rawValue(std::string_view line) { return line.substr(line.find('=') + 1); }

// Trimming comes before the length check. The cut falls back by one when byte 2046, the last one
// kept, is classed as a lead byte; a 3000-byte value with a lead byte there comes out 2046 bytes
// long.
std::string limitedValue(std::string_view value)
{
    value = trimmed(value);
    if (value.size() > IniDocument::maxValueLength) {
        std::size_t cut = IniDocument::maxValueLength;
        // Never hand out half of a double-byte character.
        if (cp932::byteClassAt(value, cut - 1) == cp932::ByteClass::Lead)
            --cut;
        value = value.substr(0, cut);
    }
    return std::string(value);
}

// "a\r\nb=c" gives "a", so the text after a line break never reaches the file.
std::string_view firstLine(std::string_view value) { return value.substr(0, value.find_first_of("\r\n")); }

enum class ReadResult { Read, Missing, Unreadable };

// Missing means there is nothing to lose by creating the file; anything else that
// cannot be read must not be replaced by a file holding only the keys written.
ReadResult readWholeFile(const std::filesystem::path& file, std::string& bytes)
{
    // Cleared first, so callers get empty text for Missing and Unreadable alike.
    bytes.clear();
    // Non-blocking so that a FIFO in the file's place cannot hang the program.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // Only a missing path counts as Missing; EACCES or any other error is Unreadable, which later
    // stops store() from writing.
    if (fd < 0)
        return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::Missing : ReadResult::Unreadable;
    struct stat info {};
    // Directories, FIFOs and devices count as unreadable, so they are never replaced by a settings
    // file.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return ReadResult::Unreadable;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        // An interrupted read is retried rather than taken as a failure.
        if (count < 0 && errno == EINTR)
            continue;
        // Partial content is dropped, so an unreadable file never reaches the caller half read.
        if (count < 0) {
            ::close(fd);
            bytes.clear();
            return ReadResult::Unreadable;
        }
        if (count == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return ReadResult::Read;
}

} // namespace

// ---------------------------------------------------------------- IniDocument

IniDocument::Line::Line(std::string lineText, std::string lineEnd) : text(std::move(lineText)), end(std::move(lineEnd))
{
    // Headers are tested before keys, so "[a=b]" is a section.
    if (const auto section = sectionName(text)) {
        kind = Kind::Section;
        name = *section;
        folded = foldedName(name);
    } else if (const auto key = keyName(text)) {
        kind = Kind::Key;
        name = *key;
        folded = foldedName(name);
    }
}

// CR, LF and CR LF each end a line, and each line keeps its own end. "x\n\ry" becomes "x" with
// "\n", "" with "\r" and "y" with "". Empty input gives no lines.
IniDocument IniDocument::parse(std::string_view bytes)
{
    IniDocument document;
    while (!bytes.empty()) {
        const std::size_t stop = bytes.find_first_of("\r\n");
        if (stop == std::string_view::npos) {
            document.lines_.emplace_back(std::string(bytes), std::string());
            break;
        }
        // Only CR directly followed by LF forms a two-byte end; LF CR is two separate line ends.
        const std::size_t endLength = (bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n') ? 2 : 1;
        document.lines_.emplace_back(std::string(bytes.substr(0, stop)), std::string(bytes.substr(stop, endLength)));
        bytes.remove_prefix(stop + endLength);
    }
    return document;
}

std::string IniDocument::serialize() const
{
    std::string bytes;
    for (const Line& line : lines_) {
        bytes += line.text;
        bytes += line.end;
    }
    return bytes;
}

// The index is cached in the mutable index_ until a change resets it. Each header closes the open
// span at its own index. try_emplace keeps only the first section of a name, so for a later
// duplicate open is null and its keys go unindexed. Keys before the first header are never indexed
// either.
const IniDocument::Index& IniDocument::index() const
{
    if (index_)
        return *index_;
    Index built;
    Span* open = nullptr; // the first section of its name, still collecting lines
    std::string openName;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == Kind::Section) {
            if (open)
                open->end = i;
            // The last section's span runs to the end of the lines unless a later header closes
            // it.
            const auto [entry, added] = built.sections.try_emplace(line.folded, Span{i, lines_.size()});
            open = added ? &entry->second : nullptr;
            openName = line.folded;
        } else if (line.kind == Kind::Key && open) {
            // Within a section, only the first key of a name is kept.
            built.keys.try_emplace(openName + '\n' + line.folded, i);
        }
    }
    index_ = std::move(built);
    return *index_;
}

std::optional<IniDocument::Span> IniDocument::findSection(std::string_view section) const
{
    const Index& found = index();
    const auto entry = found.sections.find(foldedName(section));
    if (entry == found.sections.end())
        return std::nullopt;
    return entry->second;
}

std::optional<std::size_t> IniDocument::findKey(std::string_view section, std::string_view key) const
{
    const Index& found = index();
    // The search key is built exactly as the index built it: folded section, a line feed, folded
    // key.
    const auto entry = found.keys.find(foldedName(section) + '\n' + foldedName(key));
    if (entry == found.keys.end())
        return std::nullopt;
    return entry->second;
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const
{
    const auto line = findKey(section, key);
    if (!line)
        return std::nullopt;
    return limitedValue(rawValue(lines_[*line].text));
}

bool IniDocument::hasSection(std::string_view section) const { return findSection(section).has_value(); }

// Unlike the index, this lists every key line of the first matching section, duplicates included,
// with names as written.
std::vector<std::string> IniDocument::keys(std::string_view section) const
{
    std::vector<std::string> names;
    if (const auto span = findSection(section)) {
        for (std::size_t i = span->header + 1; i < span->end; ++i) {
            if (lines_[i].kind == Kind::Key)
                names.push_back(lines_[i].name);
        }
    }
    return names;
}

// New lines follow the file's own style; a file without any terminated line gets CR LF.
std::string IniDocument::newLineEnd() const
{
    for (const Line& line : lines_) {
        if (!line.end.empty())
            return line.end;
    }
    return "\r\n";
}

void IniDocument::appendLine(std::string text)
{
    const std::string end = newLineEnd();
    // An unterminated last line gets an end first; otherwise the new line would join it when
    // serialized.
    if (!lines_.empty() && lines_.back().end.empty())
        lines_.back().end = end;
    lines_.emplace_back(std::move(text), end);
    index_.reset();
}

void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    value = firstLine(value);
    const auto span = findSection(section);
    if (!span) {
        // A missing section is appended at the file's end, named as the caller spelled it.
        appendLine("[" + std::string(section) + "]");
        appendLine(std::string(key) + "=" + std::string(value));
        return;
    }
    // In place: the key keeps its name and every line its place, so the index holds.
    if (const auto line = findKey(section, key)) {
        const std::string& text = lines_[*line].text;
        // The key keeps its spelling and leading blanks, and blanks before '=' are dropped: "
        // Width = 10 ;c" set to 20 becomes "  Width=20". The old line end is kept.
        std::string_view written = std::string_view(text).substr(0, text.find('='));
        while (!written.empty() && isBlank(written.back()))
            written.remove_suffix(1);
        lines_[*line] = Line(std::string(written) + "=" + std::string(value), lines_[*line].end);
        return;
    }
    // After the section's last non-blank line, so blank lines before the next section stay.
    std::size_t at = span->end;
    while (at > span->header + 1 && trimmed(lines_[at - 1].text).empty())
        --at;
    const std::string end = newLineEnd();
    // The line before the insertion point may be the file's unterminated last line, which needs an
    // end so that the key does not join it.
    if (lines_[at - 1].end.empty())
        lines_[at - 1].end = end;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line(std::string(key) + "=" + std::string(value), end));
    index_.reset();
}

// The index knows only the first section of a name. After each erase and reset, the next section
// of that name becomes the first, so the loop removes every one. A span runs up to the next
// header, so comments and blank lines before that header go too.
bool IniDocument::eraseSection(std::string_view section)
{
    bool found = false;
    while (const auto span = findSection(section)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(span->header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(span->end));
        index_.reset();
        found = true;
    }
    return found;
}

// ---------------------------------------------------------------- values

namespace ini_values {

std::optional<std::int32_t> parseInteger(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // Sign first, then prefix: "-$10" gives -16, while "$-5" is refused below.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    }
    // from_chars would take a second sign or prefix; digits only from here on.
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // Trailing text ("12ab") and values too large for 64 bits are refused.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (base == 16) {
        // Hexadecimal covers all 32 bits: $80000008 is the negative number of that pattern.
        if (magnitude > 0xFFFFFFFFu)
            return std::nullopt;
        std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
        // The negation wraps modulo 2^32: "-$1" gives -1, and "$80000008" gives -2147483640.
        if (negative)
            bits = 0u - bits;
        return static_cast<std::int32_t>(bits);
    }
    // -2147483648 passes but 2147483648 does not. The 64-bit step keeps the negation of 2147483648
    // from overflowing.
    if (magnitude > (negative ? 2147483648u : 2147483647u))
        return std::nullopt;
    const auto signedMagnitude = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -signedMagnitude : signedMagnitude);
}

// Always decimal, so a value read as "$FF" is written back as "255"; parseInteger reads both as
// the same number.
std::string formatInteger(std::int32_t value) { return std::to_string(value); }

} // namespace ini_values

// ---------------------------------------------------------------- IniFile

std::string cannotWriteMessage(const std::filesystem::path& file) { return file.string() + " に書き込めません"; }

void writeSettingsFile(const std::filesystem::path& file, std::string_view bytes)
{
    try {
        writeFileAtomically(file, bytes);
    } catch (const FileError&) {
        // Only FileError is reworded; other exceptions pass through unchanged.
        throw FileError(file, cannotWriteMessage(file));
    }
}

IniFile::IniFile(const std::filesystem::path& file)
    : path_(resolveInFolder(file.parent_path(), file.filename().string()))
{
    reload();
}

// The document is replaced by what is on disk, and unsaved changes are lost. Both Missing and
// Unreadable give an empty document.
void IniFile::reload()
{
    std::string bytes;
    const ReadResult result = readWholeFile(path_, bytes);
    exists_ = result == ReadResult::Read;
    unreadable_ = result == ReadResult::Unreadable;
    document_ = IniDocument::parse(bytes);
    dirty_ = false;
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    auto value = document_.value(section, key);
    // A present but empty value gives an empty string, not the fallback.
    return value ? std::move(*value) : std::string(fallback);
}

std::int32_t IniFile::readInteger(std::string_view section, std::string_view key, std::int32_t fallback) const
{
    const auto value = document_.value(section, key);
    if (!value)
        return fallback;
    // A key whose text does not parse, such as "abc" or an empty value, gives the fallback.
    return ini_values::parseInteger(*value).value_or(fallback);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const
{
    // Any nonzero number counts as true ("2", "-1"); "yes" does not parse and gives the fallback.
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

Colour IniFile::readColour(std::string_view section, std::string_view key, Colour fallback) const
{
    return static_cast<Colour>(readInteger(section, key, static_cast<std::int32_t>(fallback)));
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    // Reloading first keeps changes that others made to other keys on disk.
    if (!inBatch_)
        reload();
    document_.setValue(section, key, value);
    changed();
}

void IniFile::writeInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    writeString(section, key, ini_values::formatInteger(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value)
{
    writeString(section, key, value ? "1" : "0");
}

void IniFile::writeColour(std::string_view section, std::string_view key, Colour value)
{
    writeInteger(section, key, static_cast<std::int32_t>(value));
}

void IniFile::eraseSection(std::string_view section)
{
    if (!inBatch_)
        reload();
    // Nothing is stored when no section was removed.
    if (document_.eraseSection(section))
        changed();
}

void IniFile::changed()
{
    if (inBatch_) {
        dirty_ = true;
        return;
    }
    try {
        store();
    } catch (...) {
        // The failed edit is undone in memory by reading the file again before the error goes on.
        reload();  // what is in memory stays what is on disk
        throw;
    }
}

void IniFile::store()
{
    // Refused before the file is touched, so an unreadable file is never overwritten.
    if (unreadable_)
        throw FileError(path_, cannotWriteMessage(path_));
    writeSettingsFile(path_, document_.serialize());
    exists_ = true;
    dirty_ = false;
}

void IniFile::beginBatch()
{
    reload();
    inBatch_ = true;
}

void IniFile::commitBatch()
{
    // The batch is closed before storing. If store() throws, dirty_ stays true, but the next write
    // outside a batch reloads and drops those changes.
    inBatch_ = false;
    if (dirty_)
        store();
}

void IniFile::discardBatch()
{
    inBatch_ = false;
    reload();
}

} // namespace zadariv
