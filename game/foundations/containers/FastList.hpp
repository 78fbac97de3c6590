#pragma once
// A list of distinct items with constant-time add, remove and membership test: the
// items in a vector plus a map from item to its position. Removing moves the last
// item into the freed slot, so order is not kept across removals.
//
// Walks are checked: a step of a walk that began before the list changed throws
// InvalidOperationException instead of handing out a stale or skipped item.
#include <cstdint>
#include <unordered_map>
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

    void Add(const T& item) {
        if (indexByItem.find(item) != indexByItem.end()) {
            engine::Log::Error("Item already exists in list.");
            return;
        }
        indexByItem.emplace(item, Count());
        itemList.push_back(item);
        ++version_;
    }

    void Remove(const T& item) {
        auto found = indexByItem.find(item);
        if (found == indexByItem.end()) {
            engine::Log::Error("Item not found in list.");
            return;
        }
        const int32_t p = found->second;
        indexByItem.erase(found);
        const int32_t last = Count() - 1;
        if (p != last) {
            T moved = itemList[static_cast<size_t>(last)];
            itemList[static_cast<size_t>(p)] = moved;
            indexByItem[moved] = p;
        }
        itemList.pop_back();
        ++version_;
    }

    bool Contains(const T& item) const { return indexByItem.find(item) != indexByItem.end(); }

    Enumerator GetEnumerator() const { return Enumerator(this); }
    Iterator begin() const { return Iterator(this, false); }
    Iterator end() const { return Iterator(this, true); }

private:
    std::vector<T> itemList;
    std::unordered_map<T, int32_t> indexByItem;
    // Counts the changes, so that walks can tell that the list moved under them.
    uint64_t version_ = 0;
};

}  // namespace Nocthar
