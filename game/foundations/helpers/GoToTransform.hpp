#pragma once
// Follows another object: after all per-frame work the object takes the target's
// position, all three coordinates.
#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"

namespace Nocthar {

class GoToTransform : public engine::Component {
public:
    void OnLateUpdate() override;
    void Reflect(engine::Reflector& r) override;

    engine::Transform* targetTransform = nullptr;
};

}  // namespace Nocthar
