#pragma once
// A vector with a movable hole: inserting or erasing next to the last edit is cheap,
// so re-cutting a long paragraph line by line does not shift the whole text each time.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace zadariv {

template <class T>
class GapVector {
public:
    GapVector() = default;
    // Room reserved in the vector beyond its items becomes the gap, so the first
    // insertions after adopting it copy nothing.
    explicit GapVector(std::vector<T>&& items) : items_(std::move(items)), gapStart_(items_.size())
    {
        items_.resize(items_.capacity());
        gapEnd_ = items_.size();
    }

    std::size_t size() const { return items_.size() - gapLength(); }
    bool empty() const { return size() == 0; }

    T& operator[](std::size_t index) { return items_[slot(index)]; }
    const T& operator[](std::size_t index) const { return items_[slot(index)]; }

    void insert(std::size_t index, T&& item)
    {
        assert(index <= size());
        if (gapLength() == 0)
            grow(index);
        else
            moveGap(index);
        items_[gapStart_++] = std::move(item);
    }

    void push_back(T&& item) { insert(size(), std::move(item)); }

    void erase(std::size_t index)
    {
        assert(index < size());
        moveGap(index);
        items_[gapEnd_++] = T{};
    }

    void clear()
    {
        items_.clear();
        items_.shrink_to_fit();
        gapStart_ = gapEnd_ = 0;
    }

private:
    std::size_t gapLength() const { return gapEnd_ - gapStart_; }
    std::size_t slot(std::size_t index) const
    {
        assert(index < size());
        return index < gapStart_ ? index : index + gapLength();
    }

    void moveGap(std::size_t index)
    {
        if (gapLength() == 0) {
            gapStart_ = gapEnd_ = index; // nothing to move, and no element may be moved onto itself
            return;
        }
        if (index < gapStart_) {
            const std::size_t count = gapStart_ - index;
            std::move_backward(items_.begin() + static_cast<std::ptrdiff_t>(index),
                               items_.begin() + static_cast<std::ptrdiff_t>(gapStart_),
                               items_.begin() + static_cast<std::ptrdiff_t>(gapEnd_));
            gapStart_ -= count;
            gapEnd_ -= count;
        } else if (index > gapStart_) {
            const std::size_t count = index - gapStart_;
            std::move(items_.begin() + static_cast<std::ptrdiff_t>(gapEnd_),
                      items_.begin() + static_cast<std::ptrdiff_t>(gapEnd_ + count),
                      items_.begin() + static_cast<std::ptrdiff_t>(gapStart_));
            gapStart_ += count;
            gapEnd_ += count;
        }
    }

    // Rebuilds the storage with a fresh gap at index.
    void grow(std::size_t index)
    {
        const std::size_t count = size();
        const std::size_t gap = std::max<std::size_t>(16, count / 2);
        std::vector<T> fresh;
        fresh.reserve(count + gap);
        for (std::size_t i = 0; i < index; ++i)
            fresh.push_back(std::move(items_[slot(i)]));
        fresh.resize(index + gap);
        for (std::size_t i = index; i < count; ++i)
            fresh.push_back(std::move(items_[slot(i)]));
        items_ = std::move(fresh);
        gapStart_ = index;
        gapEnd_ = index + gap;
    }

    std::vector<T> items_;
    std::size_t gapStart_ = 0;
    std::size_t gapEnd_ = 0;
};

} // namespace zadariv
