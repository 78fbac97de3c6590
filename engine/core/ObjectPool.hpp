#pragma once
// A pool of reusable objects, the base of the game's typed pools. The pool makes an
// element only when it has none kept, hands kept ones out again (last returned, first
// taken) and never moves them, so their addresses stay stable. What an element is made
// of and how it is switched on and off is the caller's, through four actions:
//   createFunc       makes a new element (the pool does not own it: actionOnDestroy
//                    ends it)
//   actionOnGet      runs at every take, after the element's generation moved on
//   actionOnRelease  runs at every return
//   actionOnDestroy  runs for a returned element the pool does not keep (more than
//                    maxSize kept) and for every kept one at Clear
// With collectionCheck a second return of an element is refused with an error (O(1)).
// Once the pool has made its elements, taking and returning allocate nothing.
//
// For GameObjects and components every take and return moves the object's generation
// on, so each ObjectRef to an element from its last life reads null. An element
// destroyed while kept (with its scene, say) is dropped, never handed out.
#include <cstdint>
#include <functional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/ObjectRef.hpp"

namespace engine {

template <class T>
class ObjectPool {
    static constexpr bool TRACKED = std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>;
    // Tells a kept element from one destroyed while it was kept.
    struct Untracked {
        Untracked() = default;
        explicit Untracked(T*) {}
        bool Live() const { return true; }
        bool operator==(const Untracked&) const = default;
    };
    struct Tracked {
        Tracked() = default;
        explicit Tracked(T* t) : ref(t) {}
        bool Live() const { return ref.Get() != nullptr; }
        bool operator==(const Tracked&) const = default;
        ObjectRef<T> ref;
    };
    using Life = std::conditional_t<TRACKED, Tracked, Untracked>;

public:
    ObjectPool(std::function<T*()> createFunc, std::function<void(T*)> actionOnGet,
               std::function<void(T*)> actionOnRelease, std::function<void(T*)> actionOnDestroy,
               bool collectionCheck = true, int defaultCapacity = 10, int maxSize = 10000)
        : create_(std::move(createFunc)),
          onGet_(std::move(actionOnGet)),
          onRelease_(std::move(actionOnRelease)),
          onDestroy_(std::move(actionOnDestroy)),
          collectionCheck_(collectionCheck),
          maxSize_(maxSize) {
        if (maxSize_ <= 0) {
            Log::Error("An object pool's maximum size must be greater than 0.");
            maxSize_ = 1;
        }
        const size_t capacity = defaultCapacity > 0 ? static_cast<size_t>(defaultCapacity) : 0;
        kept_.reserve(capacity);
        if (collectionCheck_) known_.reserve(capacity);
    }
    // Kept elements get their destroy action; those out of the pool stay the caller's.
    ~ObjectPool() { Clear(); }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    T* Get() {
        T* item = nullptr;
        while (!item && !kept_.empty()) {
            const Kept k = kept_.back();
            kept_.pop_back();
            if (!k.life.Live()) {
                Forget(k);
                continue;
            }
            item = k.item;
            if (collectionCheck_)
                if (auto it = known_.find(item); it != known_.end()) it->second.kept = false;
        }
        if (!item) {
            if (!create_) {
                Log::Error("An object pool has no function to create its elements.");
                return nullptr;
            }
            item = create_();
            if (!item) return nullptr;
            ++countAll_;
            if (collectionCheck_) known_[item] = Entry{};
        }
        Bump(item);
        if (onGet_) onGet_(item);
        return item;
    }

    // False (with an error) for null and, with the collection check, for an element
    // already returned.
    bool Release(T* item) {
        if (!item) {
            Log::Error("Trying to release a null object to a pool.");
            return false;
        }
        Entry* entry = nullptr;
        if (collectionCheck_) {
            auto it = known_.find(item);
            if (it == known_.end()) {
                // Made elsewhere: from now on the pool counts and checks it as its own.
                it = known_.emplace(item, Entry{}).first;
                ++countAll_;
            }
            entry = &it->second;
            if (entry->kept && entry->life.Live()) {
                Log::Error("Trying to release an object that has already been released to the pool.");
                return false;
            }
        }
        Bump(item);
        if (onRelease_) onRelease_(item);
        if (static_cast<int>(kept_.size()) >= maxSize_) {
            if (collectionCheck_) known_.erase(item);
            --countAll_;
            if (onDestroy_) onDestroy_(item);
            return true;
        }
        const Kept k{item, Life(item)};
        if (entry) {
            entry->kept = true;
            entry->life = k.life;
        }
        kept_.push_back(k);
        return true;
    }

    // Destroys every kept element (the ones out of the pool are not touched).
    void Clear() {
        while (!kept_.empty()) {
            const Kept k = kept_.back();
            kept_.pop_back();
            const bool live = k.life.Live();
            Forget(k);
            if (live && onDestroy_) onDestroy_(k.item);
        }
    }

    int CountAll() const { return countAll_; }
    int CountActive() const { return countAll_ - CountInactive(); }
    int CountInactive() const { return static_cast<int>(kept_.size()); }

private:
    struct Kept {
        T* item;
        Life life;
    };
    struct Entry {
        bool kept = false;
        Life life;
    };

    static void Bump(T* item) {
        if constexpr (std::is_same_v<T, GameObject>) item->BumpGeneration();
        else if constexpr (std::is_base_of_v<Component, T>) item->GetGameObject()->BumpGeneration();
    }

    // A kept element leaves the pool's books.
    void Forget(const Kept& k) {
        --countAll_;
        if (!collectionCheck_) return;
        // The address may belong to a newer element by now; only this life's entry goes.
        if (auto it = known_.find(k.item); it != known_.end() && it->second.kept && it->second.life == k.life)
            known_.erase(it);
    }

    std::function<T*()> create_;
    std::function<void(T*)> onGet_;
    std::function<void(T*)> onRelease_;
    std::function<void(T*)> onDestroy_;
    bool collectionCheck_;
    int maxSize_;
    int countAll_ = 0;
    std::vector<Kept> kept_;
    std::unordered_map<T*, Entry> known_;
};

}  // namespace engine
