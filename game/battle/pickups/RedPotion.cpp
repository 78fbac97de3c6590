#include "game/battle/pickups/RedPotion.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(RedPotion);

void RedPotion::Setup(bool spawnAnimation, bool collectableDuringSpawn) {
    // Its last life hid the sprite while it healed.
    if (auto* sprite = GetComponentInChildren<engine::SpriteRenderer>(true)) sprite->SetEnabled(true);
    Collectable::Setup(spawnAnimation, collectableDuringSpawn);
}

void RedPotion::OnCollected() {
    // A stored potion waits inactive; the healing runs on its own object.
    GetGameObject()->SetActive(true);
    if (auto* sprite = GetComponentInChildren<engine::SpriteRenderer>(true)) sprite->SetEnabled(false);
    StartRoutine(HealOverTime());
}

engine::Routine RedPotion::HealOverTime() {
    float t = 0;
    while (t < healTime) {
        const float dt = engine::Time::DeltaTime();
        t += dt;
        if (Character* player = Player()) player->GainHealth(dt * healAmount / healTime);
        co_await engine::NextFrame();
    }
    Discard();
}

void RedPotion::Reflect(engine::Reflector& r) {
    Collectable::Reflect(r);
    r("healAmount", healAmount);
    r("healTime", healTime);
}

}  // namespace Nocthar
