#pragma once
// A grid client's map from cell index to its slot in that cell's list, in the order
// the entries were made. A client covers only a few cells, so a flat vector beats a
// hash map, and its buffer is reused when the grid re-files the client: moving
// clients allocates nothing in steady state.
#include <cstdint>
#include <utility>
#include <vector>

class CellSlotMap {
public:
    using Entry = std::pair<int32_t, int32_t>;  // (cell index, slot)

    // A box of up to four cells (the usual monster) never grows the map.
    CellSlotMap() { entries_.reserve(4); }

    // The slot of a cell, or -1 when the map does not hold the cell.
    int32_t Find(int32_t cell) const {
        for (const Entry& e : entries_)
            if (e.first == cell) return e.second;
        return -1;
    }
    bool Contains(int32_t cell) const { return Find(cell) >= 0; }
    // Sets a cell's slot, replacing an earlier entry of the cell.
    void Set(int32_t cell, int32_t slot) {
        for (Entry& e : entries_) {
            if (e.first == cell) {
                e.second = slot;
                return;
            }
        }
        entries_.emplace_back(cell, slot);
    }
    void Clear() { entries_.clear(); }
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};
