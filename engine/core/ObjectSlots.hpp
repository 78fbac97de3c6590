#pragma once
// The generations behind ObjectRef. Every GameObject and every Component holds a slot
// here for its lifetime; the slot's generation moves on whenever the thing it stands
// for stops being what a reference saw (taken from or returned to a pool, destroyed).
// A reference compares the generation it captured with the slot's, so it never reads
// the object itself, which may be gone.
#include <cstdint>

namespace engine {

class ObjectSlots {
public:
    static constexpr uint32_t NONE = UINT32_MAX;

    // A slot for a new object; its generation is already past every reference taken
    // to an earlier holder of the slot.
    static uint32_t Acquire();
    // The holder is gone: references to it go stale and the slot is reused.
    static void Release(uint32_t slot);
    static void Bump(uint32_t slot);
    static uint32_t Generation(uint32_t slot);
};

}  // namespace engine
