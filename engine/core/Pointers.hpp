#pragma once
// The pointers (mouse and touches) of the current frame, written by the input module
// and read by the UI. Positions are screen pixels with the origin at the bottom left,
// y up. The mouse is pointer id -1; touches have ids 0, 1, 2 ... by finger.
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

struct PointerSample {
    int id = -1;
    Vector2 position;
    bool down = false;               // held now
    bool pressedThisFrame = false;   // went down this frame
    bool releasedThisFrame = false;  // went up this frame (position is where it left)
};

class Pointers {
public:
    static const std::vector<PointerSample>& All() { return samples_; }
    static const PointerSample* Find(int id) {
        for (const auto& s : samples_)
            if (s.id == id) return &s;
        return nullptr;
    }
    // Input module only.
    static std::vector<PointerSample>& Edit() {
        ++edits_;
        return samples_;
    }
    // The number of Edit calls so far: the input module tells its own writes from
    // samples written straight in (tests) by it.
    static uint64_t EditCount() { return edits_; }
    static void Reset() { samples_.clear(); }

private:
    static inline std::vector<PointerSample> samples_;
    static inline uint64_t edits_ = 0;
};

}  // namespace engine
