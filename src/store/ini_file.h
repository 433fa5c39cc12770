#pragma once
// INI files of the program (zadariv.ini, color.ini, control.ini): `[section]` headers
// followed by `key=value` lines. Section and key names match without regard to ASCII
// letter case; so does the file name inside its folder. Values are bytes (code page 932
// text or path bytes) and are handed out as stored, minus surrounding blanks.
//
// Writing one key rewrites the file with every other line kept byte for byte: comments,
// garbage, order and line ends. The file is replaced as a whole through a temporary file
// in the same folder, so a failed or interrupted write leaves the old file intact.

#include "store/colour.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zadariv {

// The lines of one INI file in memory. No file access; IniFile adds that.
class IniDocument {
public:
    // Longest value handed out by value(); longer ones are cut (never mid-character).
    static constexpr std::size_t maxValueLength = 2047;

    IniDocument() = default;
    static IniDocument parse(std::string_view bytes);
    std::string serialize() const;

    // The value of the first matching key of the first matching section, trimmed of
    // spaces and tabs, at most maxValueLength bytes. Nothing for a missing key.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;
    // Key names of a section in file order (first section of that name).
    std::vector<std::string> keys(std::string_view section) const;

    // Replaces the value in place, else adds the key at the end of its section, else
    // appends the section. A line break in value ends it: the rest would become lines
    // of their own and could inject keys.
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    // Removes every section of that name with all its lines. True when one was found.
    bool eraseSection(std::string_view section);

    bool empty() const { return lines_.empty(); }

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "\r\n", "\n", "\r" or "" for an unterminated last line
        Kind kind = Kind::Other;
        std::string name;    // section or key name, trimmed
        std::string folded;  // name for comparing without regard to case

        Line(std::string text, std::string end);
    };
    struct Span {
        std::size_t header;  // index of the `[section]` line
        std::size_t end;     // one past the section's last line
    };

    // Where the first section of each name and the first key of each name in it lie.
    // Built on the first look-up after a change of the lines, so a reader asking for a
    // thousand keys walks the file once, not once per key.
    struct Index {
        std::unordered_map<std::string, Span> sections;
        std::unordered_map<std::string, std::size_t> keys; // folded section '\n' folded key
    };
    const Index& index() const;

    std::optional<Span> findSection(std::string_view section) const;
    std::optional<std::size_t> findKey(std::string_view section, std::string_view key) const;
    std::string newLineEnd() const;
    void appendLine(std::string text);

    std::vector<Line> lines_;
    mutable std::optional<Index> index_;
};

// Integer and boolean text of INI values, shared with readers of other files.
namespace ini_values {
// Decimal with an optional sign, or hexadecimal after `0x`, `0X` or `$` (up to 32 bits,
// so `$80000008` is a negative number). Anything else, also overflow: nothing.
std::optional<std::int32_t> parseInteger(std::string_view text);
std::string formatInteger(std::int32_t value);
} // namespace ini_values

// One INI file on disk. The file is read once when the object is made; reads come
// from that copy. A write goes to disk at once, unless a batch is open: then writes
// collect in memory and commitBatch() stores them with one file replacement (for
// writers of hundreds of keys).
//
// Every write that the file system refuses throws FileError with the message
// "<path> に書き込めません". A file without any write permission bit is refused too,
// even for root: the program treats such a file as protected.
class IniFile {
public:
    // file's folder is searched for the name without regard to case.
    explicit IniFile(const std::filesystem::path& file);

    const std::filesystem::path& path() const { return path_; }
    // Whether the file existed when last read.
    bool exists() const { return exists_; }
    // Reads the file again (missing or unreadable: empty; an unreadable file is never
    // written over).
    void reload();

    std::string readString(std::string_view section, std::string_view key, std::string_view fallback) const;
    std::int32_t readInteger(std::string_view section, std::string_view key, std::int32_t fallback) const;
    bool readBool(std::string_view section, std::string_view key, bool fallback) const;
    Colour readColour(std::string_view section, std::string_view key, Colour fallback) const;
    bool hasSection(std::string_view section) const { return document_.hasSection(section); }
    std::vector<std::string> keys(std::string_view section) const { return document_.keys(section); }

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);
    void writeBool(std::string_view section, std::string_view key, bool value);
    // Written as signed decimal: system colours come out negative.
    void writeColour(std::string_view section, std::string_view key, Colour value);
    void eraseSection(std::string_view section);

    // Opens a batch: the file is read again so that the batch starts from what is on
    // disk. Batches do not nest.
    void beginBatch();
    // Stores the batch's changes (if any) and closes it. On failure the batch stays
    // closed and the changes stay in memory only.
    void commitBatch();
    // Closes the batch without storing it; the file is read again.
    void discardBatch();
    bool inBatch() const { return inBatch_; }

    // Commits on commit(); a batch left by an exception is discarded, never half stored.
    class Batch {
    public:
        explicit Batch(IniFile& file) : file_(file) { file_.beginBatch(); }
        ~Batch()
        {
            if (file_.inBatch())
                file_.discardBatch();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        void commit() { file_.commitBatch(); }

    private:
        IniFile& file_;
    };

private:
    void changed();
    void store();

    std::filesystem::path path_;
    IniDocument document_;
    bool exists_ = false;
    bool unreadable_ = false;  // something is there that could not be read: never replace it
    bool inBatch_ = false;
    bool dirty_ = false;
};

// The message of a refused write, with the path as the file system names it.
std::string cannotWriteMessage(const std::filesystem::path& file);

// Replaces a settings file's whole content the way IniFile stores (temporary file in the
// same folder, permissions kept, protected files refused); throws FileError with
// cannotWriteMessage(file).
void writeSettingsFile(const std::filesystem::path& file, std::string_view bytes);

} // namespace zadariv
