#pragma once
// A named flip-book's frames, as a small value record.
#include <vector>

#include "engine/core/Reflect.hpp"
#include "engine/render/Sprite.hpp"

namespace Nocthar {

struct AnimationSequence {
    std::vector<engine::Sprite*> spriteSequence;

    void Reflect(engine::Reflector& r) { r("spriteSequence", spriteSequence); }
};

}  // namespace Nocthar
