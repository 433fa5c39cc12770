/*
 * Keeps line records in a gap vector. Each record points either into the loaded blocks that
 * appendLoaded fills or at a heap copy it owns, and the top bit of extra marks the owned case. The
 * low bits of extra hold a one-based slot into colourLists_, and freed slots are reused through
 * freeColourSlots_. store chooses between pointing and copying by outlivesEdits, and ownedBytes_
 * keeps the total of owned copies for heldTextBytes. releaseAll frees the owned copies before
 * dropping blocks and lists; the destructor, clear and move assignment all call it.
 */
#include "editor/model/line_store.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <utility>

namespace zadariv {
namespace {

// Enough for many short texts in one block, small enough to waste little at the end of one.
constexpr std::size_t kMinimumBlock = 64 * 1024;

} // namespace

LineStore::~LineStore() { releaseAll(); }

// Move assignment runs on default members here, so its releaseAll finds nothing to free.
LineStore::LineStore(LineStore&& other) noexcept { *this = std::move(other); }

LineStore& LineStore::operator=(LineStore&& other) noexcept
{
    if (this == &other)
        return *this;
    // This store's own copies are freed first. Each moved-from member of other is then cleared
    // explicitly, so its destructor cannot free the moved bytes a second time.
    releaseAll();
    lines_ = std::move(other.lines_);
    other.lines_.clear();
    blocks_ = std::move(other.blocks_);
    other.blocks_.clear();
    blockUsed_ = std::exchange(other.blockUsed_, 0);
    nextBlockSize_ = std::exchange(other.nextBlockSize_, 0);
    ownedBytes_ = std::exchange(other.ownedBytes_, 0);
    colourLists_ = std::move(other.colourLists_);
    other.colourLists_.clear();
    freeColourSlots_ = std::move(other.freeColourSlots_);
    other.freeColourSlots_.clear();
    return *this;
}

void LineStore::release(Line& line)
{
    // Only a line's own copy is deleted; bytes in the loaded blocks belong to blocks_. ownedBytes_
    // is left alone here: erase subtracts before calling, and releaseAll zeroes it.
    if (line.extra & kOwnsBytes)
        delete[] line.data;
    // Clears only the ownership bit, so the colour slot survives.
    line.extra &= ~kOwnsBytes;
    line.data = nullptr;
    line.size = 0;
}

void LineStore::releaseAll()
{
    for (std::size_t i = 0; i < lines_.size(); ++i)
        release(lines_[i]);
    lines_.clear();
    blocks_.clear();
    blockUsed_ = 0;
    nextBlockSize_ = 0;
    ownedBytes_ = 0;
    colourLists_.clear();
    freeColourSlots_.clear();
}

bool LineStore::outlivesEdits(std::string_view text) const
{
    if (text.empty())
        return true;
    // Compared as addresses of unrelated objects, which only std::less makes well defined.
    const std::less<const char*> before;
    for (const Block& block : blocks_) {
        const char* start = block.bytes.get();
        // The whole text must lie inside one block. For a block at 1000 of size 64, text at 1060
        // passes with 4 bytes but fails with 5.
        if (!before(text.data(), start) && !before(start + block.size, text.data() + text.size()))
            return true;
    }
    return false;
}

void LineStore::store(Line& line, std::string_view text)
{
    // The size must stay below the ownership bit so that it fits in size without touching extra's
    // flag.
    if (text.size() >= kOwnsBytes)
        throw std::length_error("line too long");
    const bool owned = line.extra & kOwnsBytes;
    const char* old = line.data;
    const std::size_t oldSize = line.size;
    // Text in the loaded blocks is pointed at directly, without a copy. An empty text also takes
    // this path and gets a null pointer.
    if (outlivesEdits(text)) {
        line.data = text.empty() ? nullptr : text.data();
        line.extra &= ~kOwnsBytes;
    } else {
        // Copied before the old bytes go: text may be a piece of them.
        char* bytes = new char[text.size()];
        std::memcpy(bytes, text.data(), text.size());
        line.data = bytes;
        line.extra |= kOwnsBytes;
        ownedBytes_ += text.size();
    }
    line.size = static_cast<std::uint32_t>(text.size());
    // The old copy is freed only after the new bytes are in place, which is what lets text be a
    // piece of it.
    if (owned) {
        delete[] old;
        ownedBytes_ -= oldSize;
    }
}

void LineStore::setText(int row, std::string_view text) { store(lines_[index(row)], text); }

bool LineStore::isHard(int row) const
{
    const Line& line = lines_[index(row)];
    // A hard line is one whose last byte is CR.
    return line.size > 0 && line.data[line.size - 1] == '\r';
}

TColAttrList* LineStore::colours(int row) const
{
    const std::uint32_t slot = colourSlot(lines_[index(row)]);
    // Slot 0 means no list, so slot n is stored at colourLists_[n - 1].
    return slot ? colourLists_[slot - 1].get() : nullptr;
}

TColAttrList& LineStore::ensureColours(int row)
{
    if (TColAttrList* list = colours(row))
        return *list;
    // Sized to the line's byte count; value-initialised entries have active 0, which makes them
    // inactive.
    setColours(row, std::make_unique<TColAttrList>(lines_[index(row)].size));
    return *colours(row);
}

void LineStore::releaseColours(Line& line)
{
    if (const std::uint32_t slot = colourSlot(line)) {
        colourLists_[slot - 1].reset();
        freeColourSlots_.push_back(slot);
        // Keeps only the ownership bit, which clears the slot.
        line.extra &= kOwnsBytes;
    }
}

void LineStore::setColours(int row, std::unique_ptr<TColAttrList> list)
{
    Line& line = lines_[index(row)];
    // Any existing list is released first, so passing null only removes it.
    releaseColours(line);
    if (!list)
        return;
    std::uint32_t slot = 0;
    // The most recently freed slot is reused before colourLists_ grows; the first list ever stored
    // gets slot 1 at index 0.
    if (!freeColourSlots_.empty()) {
        slot = freeColourSlots_.back();
        freeColourSlots_.pop_back();
    } else {
        colourLists_.emplace_back();
        slot = static_cast<std::uint32_t>(colourLists_.size());
    }
    colourLists_[slot - 1] = std::move(list);
    // OR is enough because releaseColours has already cleared the slot bits.
    line.extra |= slot;
}

std::unique_ptr<TColAttrList> LineStore::takeColours(int row)
{
    Line& line = lines_[index(row)];
    const std::uint32_t slot = colourSlot(line);
    if (!slot)
        return nullptr;
    // The list is moved out before releaseColours resets that entry, so it reaches the caller
    // intact.
    auto list = std::move(colourLists_[slot - 1]);
    releaseColours(line);
    return list;
}

void LineStore::insert(int row, std::string_view text, const LineAttrRecord& attr)
{
    Line line;
    line.attr = attr;
    store(line, text);
    lines_.insert(index(row), std::move(line));
}

void LineStore::erase(int row)
{
    Line& line = lines_[index(row)];
    // The colour slot and the owned byte count are settled before release clears the size.
    releaseColours(line);
    ownedBytes_ -= (line.extra & kOwnsBytes) ? line.size : 0;
    release(line);
    lines_.erase(index(row));
}

void LineStore::clear() { releaseAll(); }

void LineStore::reserve(std::size_t lines, std::size_t textBytes)
{
    std::vector<Line> room;
    room.reserve(lines);
    // Lines are moved, not copied, so their data pointers stay valid. textBytes sets the size of
    // the next loaded block.
    GapVector<Line> fresh(std::move(room));
    for (std::size_t i = 0; i < lines_.size(); ++i)
        fresh.push_back(std::move(lines_[i]));
    lines_ = std::move(fresh);
    nextBlockSize_ = textBytes;
}

char* LineStore::loadedRoom(std::size_t bytes)
{
    if (blocks_.empty() || blocks_.back().size - blockUsed_ < bytes) {
        // A new block is taken when none exists or the last lacks room; whatever room is left in
        // the old block stays unused. Its size is the largest of the request, the announced size
        // and 64 KB.
        const std::size_t size = std::max({bytes, nextBlockSize_, kMinimumBlock});
        blocks_.push_back(Block{std::make_unique_for_overwrite<char[]>(size), size});
        blockUsed_ = 0;
        // A stream longer than announced goes on in blocks a quarter of the text so far.
        std::size_t total = 0;
        for (const Block& block : blocks_)
            total += block.size;
        // After a first 1 MB block the next is 256 KB; after that one the total is 1.25 MB, so the
        // next is 320 KB.
        nextBlockSize_ = total / 4;
    }
    char* room = blocks_.back().bytes.get() + blockUsed_;
    blockUsed_ += bytes;
    return room;
}

void LineStore::appendLoaded(std::string_view text, const LineAttrRecord& attr)
{
    Line line;
    line.attr = attr;
    // An empty line takes no block space and keeps a null pointer.
    if (!text.empty()) {
        if (text.size() >= kOwnsBytes)
            throw std::length_error("line too long");
        char* room = loadedRoom(text.size());
        std::memcpy(room, text.data(), text.size());
        line.data = room;
        line.size = static_cast<std::uint32_t>(text.size());
    }
    lines_.push_back(std::move(line));
}

std::size_t LineStore::heldTextBytes() const
{
    // Blocks count at full size, unused tail included.
    std::size_t held = ownedBytes_;
    for (const Block& block : blocks_)
        held += block.size;
    return held;
}

} // namespace zadariv
