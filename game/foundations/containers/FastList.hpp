#pragma once
// A list of distinct items with constant-time add, remove and membership test: the
// items in a vector plus a map from item to its position. Removing moves the last
// item into the freed slot, so order is not kept across removals.
//
// Walks are checked: a step of a walk that began before the list changed throws
// InvalidOperationException instead of handing out a stale or skipped item.
//
// The position map is an open-addressing table that keeps its storage: once a list
// has held its largest number of items, adding and removing allocates nothing, as
// the battle world needs for its per-frame lists.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Log.hpp"
#include "game/foundations/containers/InvalidOperationException.hpp"
#include "game/foundations/containers/NotSupportedException.hpp"

namespace Nocthar {

template <class T>
class FastList {
public:
    // A lazy walk in position order. It binds to the list at its first step.
    class Enumerator {
    public:
        explicit Enumerator(const FastList* list) : list_(list) {}

        // Advances; false at the end. Throws when the list changed since the walk began.
        bool MoveNext() {
            if (!started_) {
                started_ = true;
                version_ = list_->version_;
                index_ = -1;
            } else if (version_ != list_->version_) {
                throw InvalidOperationException("Collection was modified; enumeration operation may not execute.");
            }
            if (index_ + 1 < static_cast<int32_t>(list_->itemList.size())) {
                ++index_;
                return true;
            }
            index_ = static_cast<int32_t>(list_->itemList.size());
            return false;
        }
        const T& Current() const { return list_->itemList[static_cast<size_t>(index_)]; }
        // Restarting a walk is not supported.
        [[noreturn]] void Reset() { throw NotSupportedException("Specified method is not supported."); }

    private:
        const FastList* list_;
        bool started_ = false;
        uint64_t version_ = 0;
        int32_t index_ = -1;
    };

    // The same checked walk in range-for form: begin() is the first step, ++ the next.
    class Iterator {
    public:
        using value_type = T;
        Iterator() = default;
        Iterator(const FastList* list, bool atEnd) : walk_(list), atEnd_(atEnd) {
            if (!atEnd_) atEnd_ = !walk_.MoveNext();
        }
        const T& operator*() const { return walk_.Current(); }
        const T* operator->() const { return &walk_.Current(); }
        Iterator& operator++() {
            atEnd_ = !walk_.MoveNext();
            return *this;
        }
        bool operator==(const Iterator& o) const { return atEnd_ == o.atEnd_; }
        bool operator!=(const Iterator& o) const { return atEnd_ != o.atEnd_; }

    private:
        Enumerator walk_{nullptr};
        bool atEnd_ = true;
    };

    FastList() = default;

    int32_t Count() const { return static_cast<int32_t>(itemList.size()); }

    // Room for this many items, so that adding up to it allocates nothing.
    void Reserve(size_t items) {
        itemList.reserve(items);
        indexByItem.Reserve(items);
    }
    size_t Capacity() const { return std::min(itemList.capacity(), indexByItem.Capacity()); }

    void Add(const T& item) {
        if (indexByItem.Find(item)) {
            engine::Log::Error("Item already exists in list.");
            return;
        }
        indexByItem.Insert(item, Count());
        itemList.push_back(item);
        ++version_;
    }

    void Remove(const T& item) {
        const int32_t* found = indexByItem.Find(item);
        if (!found) {
            engine::Log::Error("Item not found in list.");
            return;
        }
        const int32_t p = *found;
        indexByItem.Erase(item);
        const int32_t last = Count() - 1;
        if (p != last) {
            T moved = itemList[static_cast<size_t>(last)];
            itemList[static_cast<size_t>(p)] = moved;
            *indexByItem.Find(moved) = p;
        }
        itemList.pop_back();
        ++version_;
    }

    bool Contains(const T& item) const { return indexByItem.Find(item) != nullptr; }

    // Empties the list and keeps its room.
    void Clear() {
        itemList.clear();
        indexByItem.Clear();
        ++version_;
    }

    Enumerator GetEnumerator() const { return Enumerator(this); }
    Iterator begin() const { return Iterator(this, false); }
    Iterator end() const { return Iterator(this, true); }

private:
    // Item -> position, linear probing with backward-shift deletion (no tombstones).
    class IndexMap {
    public:
        const int32_t* Find(const T& key) const {
            if (slots_.empty()) return nullptr;
            for (size_t i = Home(key);; i = (i + 1) & Mask()) {
                const Slot& s = slots_[i];
                if (!s.used) return nullptr;
                if (s.key == key) return &s.value;
            }
        }
        int32_t* Find(const T& key) { return const_cast<int32_t*>(static_cast<const IndexMap*>(this)->Find(key)); }
        // The key must be absent.
        void Insert(const T& key, int32_t value) {
            if ((size_ + 1) * 4 > slots_.size() * 3) Grow();
            size_t i = Home(key);
            while (slots_[i].used) i = (i + 1) & Mask();
            slots_[i] = {key, value, true};
            ++size_;
        }
        // Grows the table now so that it holds this many keys within its load limit.
        void Reserve(size_t keys) {
            if (keys <= Capacity()) return;
            size_t slots = slots_.empty() ? 16 : slots_.size();
            while (keys * 4 > slots * 3) slots *= 2;
            Rehash(slots);
        }
        void Clear() {
            std::fill(slots_.begin(), slots_.end(), Slot{});
            size_ = 0;
        }
        // The keys the table holds before it must grow.
        size_t Capacity() const { return slots_.size() * 3 / 4; }
        void Erase(const T& key) {
            size_t hole = Home(key);
            while (!(slots_[hole].used && slots_[hole].key == key)) hole = (hole + 1) & Mask();
            // Pull later members of the probe run back into the hole, so that every key
            // stays reachable from its home slot without tombstones.
            for (size_t j = (hole + 1) & Mask(); slots_[j].used; j = (j + 1) & Mask()) {
                const size_t home = Home(slots_[j].key);
                if (((j - home) & Mask()) >= ((j - hole) & Mask())) {
                    slots_[hole] = slots_[j];
                    hole = j;
                }
            }
            slots_[hole] = Slot{};
            --size_;
        }

    private:
        struct Slot {
            T key{};
            int32_t value = 0;
            bool used = false;
        };
        size_t Mask() const { return slots_.size() - 1; }
        size_t Home(const T& key) const {
            // Pointers hash to themselves; mix the bits so that aligned addresses spread.
            uint64_t h = static_cast<uint64_t>(std::hash<T>{}(key));
            h ^= h >> 33;
            h *= 0xff51afd7ed558ccdULL;
            h ^= h >> 33;
            return static_cast<size_t>(h) & Mask();
        }
        void Grow() { Rehash(slots_.empty() ? 16 : slots_.size() * 2); }
        void Rehash(size_t slots) {
            std::vector<Slot> old = std::move(slots_);
            slots_.assign(slots, Slot{});
            size_ = 0;
            for (const Slot& s : old)
                if (s.used) Insert(s.key, s.value);
        }
        std::vector<Slot> slots_;
        size_t size_ = 0;
    };

    std::vector<T> itemList;
    IndexMap indexByItem;
    // Counts the changes, so that walks can tell that the list moved under them.
    uint64_t version_ = 0;
};

}  // namespace Nocthar
