/*
 * Fits the main camera, then converts two opposite viewport corners to world points, from which
 * callers derive width and height.
 */
#include "game/device/ScreenView.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "game/device/CharacterCamera.hpp"

namespace Nocthar {

std::optional<ScreenView> ScreenView::Measure(const char* who) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        engine::Log::Warning(std::string(who) + ": no main camera to fit to");
        return std::nullopt;
    }
    // This must come before the corners are read, since they depend on the camera's settings.
    if (auto* fit = camera->GetComponent<CharacterCamera>()) fit->Fit();
    const float near = camera->NearClipPlane();
    return ScreenView{camera->ViewportToWorldPoint({0, 0, near}), camera->ViewportToWorldPoint({1, 1, near})};
}

}  // namespace Nocthar
