#include "game/battle/DamageText.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/localization/CultureInfo.hpp"
#include "game/foundations/helpers/EasingUtils.hpp"
// The entity manager owns the damage-number pool. A build without it has no manager
// that could have taken a number from a pool, so there is nothing to return to.
#if __has_include("game/battle/EntityManager.hpp")
#include "game/battle/EntityManager.hpp"
#define NOCTHAR_HAS_ENTITY_MANAGER 1
#endif

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(DamageText);

namespace {
constexpr float RISE_SPEED = 0.5f;        // world units per second
constexpr float SHRINK_RATE = 2.0f;       // the whole animation in half a second
constexpr float OVERSHOOT = 1.70158f;
}  // namespace

void DamageText::OnCreate() { text = GetComponent<engine::WorldText>(); }

void DamageText::Init(EntityManager* manager) { entityManager = manager; }

void DamageText::Setup(engine::Vector2 position, float damage) {
    GetTransform()->SetPosition({position.x, position.y, 0});
    if (text) text->SetText(engine::CultureInfo::Current().FormatN0(damage));
    StopAllRoutines();
    StartRoutine(Animation());
}

engine::Routine DamageText::Animation() {
    float t = 0;
    for (;;) {
        engine::Transform* transform = GetTransform();
        const float dt = engine::Time::DeltaTime();
        transform->SetPosition(transform->Position() + engine::Vector3{0, dt * RISE_SPEED, 0});
        const float s = EasingUtils::EaseOutBack(1 - t, OVERSHOOT);
        transform->SetLocalScale({s, s, s});
        co_await engine::NextFrame();
        t += SHRINK_RATE * engine::Time::DeltaTime();
        if (t >= 1) break;
    }
#ifdef NOCTHAR_HAS_ENTITY_MANAGER
    // Returning switches the object off, which ends this routine: nothing may follow.
    if (entityManager) entityManager->DespawnDamageText(this);
#endif
}

}  // namespace Nocthar
