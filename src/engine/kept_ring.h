// The newest `capacity` entries of a running record (what was heard, what was shown), oldest
// first, in a fixed ring: once full, a new entry takes the oldest's slot as it stands, so the
// caller overwrites it in place and the slot's own room (a string's, an object it owns) serves
// again instead of going back to the heap.
//
//   engine::KeptRing<Record> kept(1000);
//   Record& newest = kept.Next();  // every field set by the caller: a reused slot holds an old entry
//   for (const Record& r : kept) ...
#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

namespace engine {

template <typename T>
class KeptRing {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;
        Iterator() = default;
        Iterator(const KeptRing* ring, std::size_t index) : ring_(ring), index_(index) {}
        reference operator*() const { return (*ring_)[index_]; }
        pointer operator->() const { return &(*ring_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        const KeptRing* ring_ = nullptr;
        std::size_t index_ = 0;
    };

    explicit KeptRing(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

    [[nodiscard]] std::size_t capacity() const { return capacity_; }
    [[nodiscard]] std::size_t size() const { return count_; }
    [[nodiscard]] bool empty() const { return count_ == 0; }
    // The `i`-th oldest entry kept.
    [[nodiscard]] const T& operator[](std::size_t i) const { return slots_[(oldest_ + i) % capacity_]; }
    [[nodiscard]] const T& front() const { return (*this)[0]; }
    [[nodiscard]] const T& back() const { return (*this)[count_ - 1]; }
    [[nodiscard]] Iterator begin() const { return {this, 0}; }
    [[nodiscard]] Iterator end() const { return {this, count_}; }

    // Makes every slot at once, each readied by `ready` (room reserved, say), so that no entry
    // from then on takes memory for its slot.
    template <typename Ready>
    void MakeSlots(Ready ready) {
        slots_.reserve(capacity_);
        while (slots_.size() < capacity_) ready(slots_.emplace_back());
    }

    // The slot of the new newest entry: a fresh one while there is room, then the oldest's,
    // left as it was.
    T& Next() {
        if (count_ < capacity_) {
            if (count_ == slots_.size()) {
                if (slots_.capacity() == 0) slots_.reserve(capacity_);
                slots_.emplace_back();
            }
            return slots_[count_++];
        }
        T& slot = slots_[oldest_];
        oldest_ = (oldest_ + 1) % capacity_;
        return slot;
    }

    // Empty again; the slots, as they stand, serve the next entries.
    void Clear() {
        count_ = 0;
        oldest_ = 0;
    }

private:
    std::size_t capacity_;
    std::vector<T> slots_;
    std::size_t count_ = 0;
    std::size_t oldest_ = 0;  // once full; until then the entries run from slot 0
};

}  // namespace engine
