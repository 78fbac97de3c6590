/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * Viewport space is the hub: the world to screen conversions go through it in both directions.
 * Sizes come from Screen at each call, so results follow a resize at once.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Transform.hpp"

namespace engine {
namespace {
std::vector<Camera*>& Cameras() {
    // Never destroyed: objects still alive at exit are torn down after static
    // destructors may already have run (see SceneManager), and their hooks use this.
    static auto& list = *new std::vector<Camera*>;
    return list;
}
}  // namespace

ENGINE_REGISTER_COMPONENT(Camera);

Camera* Camera::Main() {
    // The list is in the order of enabling, so disabling the front camera makes the next one main.
    auto& list = Cameras();
    return list.empty() ? nullptr : list.front();
}

void Camera::OnEnable() {
    // listed_ keeps a repeated enable from adding the camera twice.
    if (!listed_) Cameras().push_back(this);
    listed_ = true;
}
void Camera::OnDisable() {
    auto& list = Cameras();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    listed_ = false;
}
Camera::~Camera() {
    // Covers a camera destroyed while still enabled, which would leave a dangling pointer for Main
    // to return.
    if (listed_) OnDisable();
}

void Camera::Reflect(Reflector& r) {
    r("orthographicSize", orthographicSize_);
    r("nearClipPlane", nearClipPlane_);
    r("backgroundColor", backgroundColor_);
}

float Camera::Aspect() const { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }
float Camera::PixelsPerUnit() const { return static_cast<float>(Screen::Height()) / (2 * orthographicSize_); }

// With size 5 and an aspect of 2 the view is 20 by 10 units, so a point 5 units right of the
// camera gets x = 5 / 20 + 0.5 = 0.75. z becomes the offset from the camera, not a 0 to 1 depth.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 c = GetTransform()->Position();
    const float h = 2 * orthographicSize_;
    const float w = h * Aspect();
    return {(world.x - c.x) / w + 0.5f, (world.y - c.y) / h + 0.5f, world.z - c.z};
}
// Exact inverse of WorldToViewportPoint: 0.75 in the same view gives (0.75 - 0.5) x 20 = 5 units
// right.
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Vector3 c = GetTransform()->Position();
    const float h = 2 * orthographicSize_;
    const float w = h * Aspect();
    return {c.x + (v.x - 0.5f) * w, c.y + (v.y - 0.5f) * h, c.z + v.z};
}
Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    return {s.x / static_cast<float>(Screen::Width()), s.y / static_cast<float>(Screen::Height()), s.z};
}
Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    return {v.x * static_cast<float>(Screen::Width()), v.y * static_cast<float>(Screen::Height()), v.z};
}
Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

}  // namespace engine
