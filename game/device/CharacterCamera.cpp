/*
 * Sets the camera's size from the wanted width; whichever call to Fit comes first does the work.
 */
#include "game/device/CharacterCamera.hpp"

#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/render/Camera.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(CharacterCamera);

void CharacterCamera::OnCreate() { Fit(); }

void CharacterCamera::Fit() {
    if (fitted_) return;
    // Set before the checks, so an attempt without a camera also counts and warns only once.
    fitted_ = true;
    characterCamera = GetComponent<engine::Camera>();
    if (!characterCamera) {
        engine::Log::Warning("CharacterCamera: no camera on " + GetGameObject()->Name());
        return;
    }
    // A screen without width or height has no aspect: the camera keeps its size.
    const float aspect = characterCamera->Aspect();
    if (!(aspect > 0) || !std::isfinite(aspect)) return;
    // Width 6 at aspect 0.5 gives size 12.
    characterCamera->SetOrthographicSize(width / aspect);
}

void CharacterCamera::Reflect(engine::Reflector& r) { r("width", width); }

}  // namespace Nocthar
