#pragma once
// Lets a pointer (mouse or touch) pick one item of a menu list: a click on the item's
// elements calls onPick with the item's index, unless a canvas group above the item
// has switched interaction off (a hidden list must not answer taps).
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Delegate.hpp"
#include "engine/ui/PointerTarget.hpp"

namespace Nocthar {

class PointerChoice : public engine::Component, public engine::PointerTarget {
public:
    engine::Delegate<void(int32_t)> onPick;
    int32_t index = 0;

    void OnPointerClick(const engine::PointerEventData&) override;
    void Reflect(engine::Reflector& r) override;
};

}  // namespace Nocthar
