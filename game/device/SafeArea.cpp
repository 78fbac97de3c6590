/*
 * Turns the device's safe rectangle from pixels into fractions of the screen and sets them as
 * anchors; OnEnable does this once per component, and later updates need a call to ResetSafeArea.
 */
#include "game/device/SafeArea.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/DeviceInfo.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(SafeArea);

void SafeArea::OnEnable() {
    if (fitted_) return;
    fitted_ = true;
    ResetSafeArea();
}

void SafeArea::ResetSafeArea() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) {
        engine::Log::Warning("SafeArea: no rect transform on " + GetGameObject()->Name());
        return;
    }
    const engine::DeviceFacts& device = engine::DeviceInfo::Facts();
    const auto w = static_cast<float>(device.ScreenWidth());
    const auto h = static_cast<float>(device.ScreenHeight());
    // A screen without width or height has no fractions to give: the anchors stay.
    if (!(w > 0) || !(h > 0)) return;
    const engine::ScreenRect safe = device.SafeArea();
    // On a 1000 by 2000 screen, a safe area at (0, 100) sized 1000 by 1800 gives anchors (0, 0.05)
    // and (1, 0.95).
    rect->SetAnchors({safe.x / w, safe.y / h}, {(safe.x + safe.width) / w, (safe.y + safe.height) / h});
}

}  // namespace Nocthar
