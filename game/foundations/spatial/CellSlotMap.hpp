#pragma once
// A grid client's map from cell index to its slot in that cell's list, in the order
// the entries were made. A client covers only a few cells, so a flat list beats a
// hash map. Up to four entries (the usual monster's box) live inside the map itself,
// so the grid's check of a moving client reads no memory of its own; a larger box
// moves them to a buffer that is kept when the grid re-files the client: moving
// clients allocates nothing in steady state.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class CellSlotMap {
public:
    using Entry = std::pair<int32_t, int32_t>;  // (cell index, slot)
    static constexpr size_t INLINE_ENTRIES = 4;

    CellSlotMap() = default;
    CellSlotMap(const CellSlotMap& other) { *this = other; }
    CellSlotMap& operator=(const CellSlotMap& other) {
        if (this == &other) return *this;
        Clear();
        for (const Entry& e : other) Append(e);
        return *this;
    }

    // The slot of a cell, or -1 when the map does not hold the cell.
    int32_t Find(int32_t cell) const {
        for (const Entry& e : *this)
            if (e.first == cell) return e.second;
        return -1;
    }
    bool Contains(int32_t cell) const { return Find(cell) >= 0; }
    // Sets a cell's slot, replacing an earlier entry of the cell.
    void Set(int32_t cell, int32_t slot) {
        for (Entry* e = Data(); e != Data() + count_; ++e) {
            if (e->first == cell) {
                e->second = slot;
                return;
            }
        }
        Append({cell, slot});
    }
    void Clear() {
        count_ = 0;
        spilled_.clear();
    }
    int32_t Count() const { return static_cast<int32_t>(count_); }
    const Entry* begin() const { return spilled_.empty() ? inline_.data() : spilled_.data(); }
    const Entry* end() const { return begin() + count_; }

private:
    Entry* Data() { return spilled_.empty() ? inline_.data() : spilled_.data(); }
    void Append(Entry e) {
        if (spilled_.empty() && count_ < INLINE_ENTRIES) {
            inline_[count_++] = e;
            return;
        }
        if (spilled_.empty()) spilled_.assign(inline_.begin(), inline_.begin() + static_cast<std::ptrdiff_t>(count_));
        spilled_.push_back(e);
        ++count_;
    }

    std::array<Entry, INLINE_ENTRIES> inline_{};
    size_t count_ = 0;
    std::vector<Entry> spilled_;  // every entry, once there are more than fit inline
};
