/*
 * Derives z afresh from the current heights on a late update, keeping x and y; until a player is
 * bound, z stays as it was.
 */
#include "game/foundations/helpers/ZPositioner.hpp"

namespace Nocthar {

void ZPositioner::Init(engine::Transform* player) { playerTransform = player; }

void ZPositioner::ManuallySetZByY(float y) {
    manuallySetZ = true;
    manualY = y;
}

void ZPositioner::AutomaticallySetZ() { manuallySetZ = false; }

void ZPositioner::OnLateUpdate() {
    if (!playerTransform) return;  // not bound yet
    engine::Transform* t = GetTransform();
    const engine::Vector3 p = t->Position();
    const float h = manuallySetZ ? manualY : p.y;
    // At height 3 with the player at 5: 0.01 * (3 - 5) = -0.02, nearer.
    t->SetPosition({p.x, p.y, scale * (h - playerTransform->Position().y)});
}

}  // namespace Nocthar
