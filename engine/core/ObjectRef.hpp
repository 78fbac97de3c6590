#pragma once
// A reference to a GameObject or a component that knows when it is stale.
//
// Pooled objects are never freed: a bare pointer kept by a shot, a chest or a listener
// goes on pointing at whatever takes the object from its pool next, and no sanitizer
// can tell. An ObjectRef keeps the pointer with the generation of its target at
// capture; Get() gives null once the object was taken from a pool, returned to one or
// destroyed since then. The generation lives in an engine table (ObjectSlots), so a
// check never touches a target whose memory is gone.
//
// Hold one for anything kept past the call that handed it over: a target, an owner, a
// pooled object a spawner keeps track of, a subscriber's source. Check it (Get) every
// time before use. A pointer used only within one call needs none.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectSlots.hpp"

namespace engine {

template <class T>
class ObjectRef {
    static_assert(std::is_same_v<std::remove_cv_t<T>, GameObject> || std::is_base_of_v<Component, T>,
                  "ObjectRef holds a GameObject or a component");

public:
    ObjectRef() = default;
    explicit ObjectRef(T* target) {
        if (!target) return;
        target_ = target;
        slot_ = target->refSlot_;
        generation_ = ObjectSlots::Generation(slot_);
    }

    T* Get() const {
        return target_ && ObjectSlots::Generation(slot_) == generation_ ? target_ : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = ObjectRef(); }

    // The same capture of the same object; two stale references to it stay equal.
    bool operator==(const ObjectRef& o) const {
        return target_ == o.target_ && slot_ == o.slot_ && generation_ == o.generation_;
    }
    // Stable for a capture, fresh or stale, so that references can key a hash table.
    size_t Hash() const {
        return std::hash<const void*>{}(target_) ^ (static_cast<size_t>(generation_) * 0x9e3779b97f4a7c15ULL);
    }

private:
    T* target_ = nullptr;
    uint32_t slot_ = ObjectSlots::NONE;
    uint32_t generation_ = 0;
};

}  // namespace engine

template <class T>
struct std::hash<engine::ObjectRef<T>> {
    size_t operator()(const engine::ObjectRef<T>& ref) const noexcept { return ref.Hash(); }
};
