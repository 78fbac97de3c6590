#pragma once
// Sets the object's depth from its height on screen relative to the player, after all
// per-frame work: z = scale x (h - player y), h being the object's own y, or a manual
// height while the object is airborne. Lower on screen means nearer (smaller z).
#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"

namespace Nocthar {

class ZPositioner : public engine::Component {
public:
    void Init(engine::Transform* playerTransform);
    void ManuallySetZByY(float y);
    void AutomaticallySetZ();

    void OnLateUpdate() override;

private:
    engine::Transform* playerTransform = nullptr;
    float scale = 0.01f;
    bool manuallySetZ = false;
    float manualY = 0;
};

}  // namespace Nocthar
