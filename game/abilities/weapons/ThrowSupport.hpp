#pragma once
// What the throwing weapons share: the cooldown loop, the attack sound, and the
// content rules on the templates they throw.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "game/abilities/ContentRules.hpp"
#include "game/abilities/weapons/AttackClock.hpp"

namespace Nocthar::ThrowSupport {

// One frame of the cooldown loop: true when the weapon attacks this frame.
inline bool CooldownStep(float& timeSinceLastAttack, float period, float dt, bool& firstAttackDue) {
    return AttackClock::Step(timeSinceLastAttack, period, dt, firstAttackDue);
}

// A fire-and-forget sound at the main camera; a weapon without a clip is silent.
inline void PlayAttackSound(const engine::AudioClip* clip) {
    if (!clip) return;
    engine::Camera* camera = engine::Camera::Main();
    const engine::Vector3 at = camera ? camera->GetTransform()->Position() : engine::Vector3{0, 0, 0};
    engine::AudioSystem::PlayClipAtPoint(clip, at, 0.3f);
}

// A weapon without its template would throw nothing, and one whose template is of
// another kind would throw it unarmed: both are content errors.
inline void RequireTemplate(engine::Reflector& r, const char* field, const engine::Template* prefab,
                            const char* kind) {
    if (!prefab) {
        r.Fail(field, "must be set");
        return;
    }
    if (!kind) return;
    const nlohmann::json& root = prefab->Root();
    const auto components = root.is_object() ? root.find("components") : root.end();
    if (root.is_object() && components != root.end() && components->is_array())
        for (const nlohmann::json& c : *components) {
            if (!c.is_object()) continue;
            const auto type = c.find("type");
            if (type != c.end() && type->is_string() && type->get_ref<const std::string&>() == kind) return;
        }
    r.Fail(field, std::string("must be a template whose root carries a ") + kind);
}

}  // namespace Nocthar::ThrowSupport
