/*
 * Fits the background to the camera's view and drives its material from the player's movement.
 * Each frame compares the player with the position of the last reset; once the gap exceeds the
 * reset distance, a routine blends in a new offset over several frames and then adds it to the
 * running total. The shockwave is a separate routine, run by another component, that writes to the
 * same material. Init supplies the player, and until then the update does nothing.
 */
#include "game/battle/InfiniteBackground.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(InfiniteBackground);

void InfiniteBackground::OnCreate() {
    // Sized once to the view of the camera at creation.
    if (engine::Camera* cam = engine::Camera::Main()) {
        const float near = cam->NearClipPlane();
        // Opposite viewport corners give the view's size in world units: corners at (-5, -9) and
        // (5, 9) give a scale of (10, 18, 1).
        const engine::Vector3 c0 = cam->ViewportToWorldPoint({0, 0, near});
        const engine::Vector3 c1 = cam->ViewportToWorldPoint({1, 1, near});
        GetTransform()->SetLocalScale({c1.x - c0.x, c1.y - c0.y, 1});
    }
    if (auto* renderer = GetComponent<engine::Renderer>(); renderer && backgroundMaterial)
        renderer->SetSharedMaterial(backgroundMaterial);
}

void InfiniteBackground::Init(engine::Texture* backgroundTexture, engine::Transform* player) {
    playerTransform = player;
    resetOffset = {};
    if (!backgroundMaterial) return;
    backgroundMaterial->SetMainTexture(backgroundTexture);
    // The material is shared and keeps its values, so whatever an earlier run left is cleared
    // here.
    backgroundMaterial->SetFloat("_Shockwave", 0);
    backgroundMaterial->SetVector("_ResetOffset", {0, 0, 0, 0});
    backgroundMaterial->SetInt("_Resetting", 0);
}

void InfiniteBackground::OnUpdate() {
    if (!playerTransform) return;
    const engine::Vector2 player = playerTransform->Position().XY();
    const engine::Vector2 toReset = previousResetPosition - player;
    // Squared lengths spare a root; a gap exactly equal to the distance does not trigger a reset.
    if (toReset.SqrMagnitude() > resetDistance * resetDistance) {
        StartRoutine(ResetBackground(toReset));
        previousResetPosition = player;
    }
}

engine::Routine InfiniteBackground::ResetBackground(engine::Vector2 toReset) {
    if (backgroundMaterial) {
        backgroundMaterial->SetInt("_Resetting", 1);
        backgroundMaterial->SetVector("_TempResetOffset", {toReset.x, toReset.y, 0, 0});
    }
    float elapsed = 0;
    // A duration of zero skips the loop, so the division below never sees it.
    while (elapsed < resetDuration) {
        elapsed += engine::Time::DeltaTime();
        if (backgroundMaterial) backgroundMaterial->SetFloat("_ResetBlend", elapsed / resetDuration);
        co_await engine::NextFrame();
    }
    // Added only after the blend, during which the material holds the old total and the new step
    // separately. Steps of (-10, 0) and (0, -10) add up to (-10, -10).
    resetOffset += toReset;
    if (backgroundMaterial) {
        backgroundMaterial->SetVector("_ResetOffset", {resetOffset.x, resetOffset.y, 0, 0});
        backgroundMaterial->SetInt("_Resetting", 0);
    }
}

engine::Routine InfiniteBackground::Shockwave(float distance) {
    // Runs on another component: it ends quietly if this background goes first.
    const engine::LifetimeWatch self(Lifetime());
    float radius = 0;
    while (!self.expired()) {
        // Tested before growing, so the frame that reaches the distance is still shown; a distance
        // of zero ends at once.
        if (radius >= distance) {
            if (backgroundMaterial) backgroundMaterial->SetFloat("_Shockwave", 0);
            co_return;
        }
        radius += SHOCKWAVE_SPEED * engine::Time::DeltaTime();
        if (backgroundMaterial) {
            backgroundMaterial->SetFloat("_Shockwave", radius);
            // Read every frame, so the wave's centre follows the player.
            const engine::Vector3 p = playerTransform ? playerTransform->Position() : engine::Vector3{};
            backgroundMaterial->SetVector("_PlayerPosition", {p.x, p.y, p.z, 0});
        }
        co_await engine::NextFrame();
    }
}

void InfiniteBackground::Reflect(engine::Reflector& r) {
    r("backgroundMaterial", backgroundMaterial);
    r("resetDistance", resetDistance);
    r("resetDuration", resetDuration);
}

}  // namespace Nocthar
