#pragma once
// The display lines with their attribute records and optional colour lists. Plain
// storage: events, undo and layout are the editor model's business.
//
// A text of short lines would pay more for a heap string per line than for its bytes,
// so a line is a small record pointing at its bytes. Loaded text lies in a few large
// blocks that stay until the next load or clear; a line that is edited gets a block of
// its own, exactly its size, freed when the line changes again or goes. A line cut out
// of loaded text keeps pointing into the loaded blocks, so a load that re-cuts every
// line allocates nothing per line.

#include "editor/model/gap_vector.h"
#include "editor/model/line_attr.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace zadariv {

class LineStore {
public:
    LineStore() = default;
    ~LineStore();
    LineStore(LineStore&& other) noexcept;
    LineStore& operator=(LineStore&& other) noexcept;
    LineStore(const LineStore&) = delete;
    LineStore& operator=(const LineStore&) = delete;

    int count() const { return static_cast<int>(lines_.size()); }
    bool valid(int row) const { return row >= 0 && row < count(); }

    // Valid until that line changes or goes; bytes of loaded text stay valid until the
    // next load or clear even then (see outlivesEdits).
    std::string_view text(int row) const
    {
        const Line& line = lines_[index(row)];
        return {line.data, line.size};
    }
    // text may point into this store, also into the line it replaces.
    void setText(int row, std::string_view text);
    bool isHard(int row) const;

    LineAttrRecord& attr(int row) { return lines_[index(row)].attr; }
    const LineAttrRecord& attr(int row) const { return lines_[index(row)].attr; }

    // Null when the line has none.
    TColAttrList* colours(int row) const;
    // Created with one inactive entry per byte on first request.
    TColAttrList& ensureColours(int row);
    void freeColours(int row) { setColours(row, nullptr); }
    void setColours(int row, std::unique_ptr<TColAttrList> list);
    std::unique_ptr<TColAttrList> takeColours(int row);

    void insert(int row, std::string_view text, const LineAttrRecord& attr);
    void append(std::string_view text, const LineAttrRecord& attr) { insert(count(), text, attr); }
    void erase(int row);
    void clear();

    // Filling a fresh store from a file: room for this many lines, and for this many
    // bytes of loaded text in one block (more blocks follow when it runs out).
    void reserve(std::size_t lines, std::size_t textBytes);
    // Appends a line whose bytes are copied into the loaded blocks.
    void appendLoaded(std::string_view text, const LineAttrRecord& attr);

    // Whether text lies in the loaded blocks, so it stays readable whatever is edited
    // until the next load or clear.
    bool outlivesEdits(std::string_view text) const;
    // Bytes held for line text: the loaded blocks and every line's own block.
    std::size_t heldTextBytes() const;

private:
    struct Line {
        const char* data = nullptr;
        std::uint32_t size = 0;
        // Index + 1 into colourLists_, 0 for none; the top bit marks a block of its own.
        std::uint32_t extra = 0;
        LineAttrRecord attr;
    };
    static constexpr std::uint32_t kOwnsBytes = 0x80000000u;
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };

    static std::size_t index(int row) { return static_cast<std::size_t>(row); }
    static std::uint32_t colourSlot(const Line& line) { return line.extra & ~kOwnsBytes; }
    // Points line at text: into the loaded blocks as it is, otherwise at a copy of its own.
    void store(Line& line, std::string_view text);
    static void release(Line& line);
    void releaseColours(Line& line);
    char* loadedRoom(std::size_t bytes);
    void releaseAll();

    GapVector<Line> lines_;
    std::vector<Block> blocks_;
    std::size_t blockUsed_ = 0; // bytes taken in the last block
    std::size_t nextBlockSize_ = 0;
    std::size_t ownedBytes_ = 0;
    std::vector<std::unique_ptr<TColAttrList>> colourLists_;
    std::vector<std::uint32_t> freeColourSlots_;
};

} // namespace zadariv
