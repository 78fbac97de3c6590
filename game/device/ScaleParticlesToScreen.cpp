/*
 * Takes the visible area from ScreenView and sizes the emitter to it; without a particle system or
 * a main camera, nothing is changed.
 */
#include "game/device/ScaleParticlesToScreen.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/device/ScreenView.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(ScaleParticlesToScreen);

void ScaleParticlesToScreen::OnCreate() {
    auto* particles = GetComponent<engine::ParticleSystem>();
    if (!particles) {
        engine::Log::Warning("ScaleParticlesToScreen: no particle system on " + GetGameObject()->Name());
        return;
    }
    const auto view = ScreenView::Measure("ScaleParticlesToScreen");
    if (!view) return;
    particles->SetShapeRadius(view->Width() / 2);
    // The position is relative to the parent, and x and z are reset to 0. A view 6 by 10 gives
    // radius 3 and y 5.
    GetTransform()->SetLocalPosition({0, view->Height() / 2, 0});
}

}  // namespace Nocthar
