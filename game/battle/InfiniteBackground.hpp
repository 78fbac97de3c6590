#pragma once
// The endless ground of a run: one quad the size of the camera's view, drawn with a
// background material whose look the component drives through named properties
// ("_MainTex", "_Shockwave", "_PlayerPosition", "_ResetOffset", "_TempResetOffset",
// "_ResetBlend", "_Resetting"). The quad is expected to follow the camera; this
// component never moves it.
//
// The pattern is shifted back toward the player in steps: every time the player has
// gone more than resetDistance from the last reset point, a reset of that offset is
// blended in over resetDuration seconds of game time.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Texture.hpp"

namespace Nocthar {

class InfiniteBackground : public engine::Component {
public:
    static constexpr float SHOCKWAVE_SPEED = 16.0f;

    void Init(engine::Texture* backgroundTexture, engine::Transform* playerTransform);
    // Sends a ring out from the player to the distance, at SHOCKWAVE_SPEED units per
    // second of game time; the caller runs it (the entity manager, on itself).
    engine::Routine Shockwave(float distance);

    engine::Material* BackgroundMaterial() const { return backgroundMaterial; }
    void SetBackgroundMaterial(engine::Material* material) { backgroundMaterial = material; }
    engine::Vector2 ResetOffset() const { return resetOffset; }
    engine::Vector2 PreviousResetPosition() const { return previousResetPosition; }

    void OnCreate() override;
    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine ResetBackground(engine::Vector2 toReset);

    engine::Transform* playerTransform = nullptr;
    engine::Material* backgroundMaterial = nullptr;
    engine::Vector2 previousResetPosition;
    engine::Vector2 resetOffset;
    float resetDistance = 15;
    float resetDuration = 5;
};

}  // namespace Nocthar
