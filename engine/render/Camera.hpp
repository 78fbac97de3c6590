#pragma once
// An orthographic camera looking down -z at the x/y plane. Screen points are pixels
// with the origin at the bottom left, y up; viewport points run from (0, 0) at the
// bottom left to (1, 1) at the top right. The camera's rotation is not used.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Camera : public Component {
public:
    // The first enabled camera, or none.
    static Camera* Main();

    // Half the visible height in world units.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size > 0 ? size : 0.0001f; }
    float NearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float d) { nearClipPlane_ = d; }
    Color BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color c) { backgroundColor_ = c; }
    // Width over height of the screen.
    float Aspect() const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    // z of the screen point is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    float orthographicSize_ = 5;
    float nearClipPlane_ = 0.3f;
    Color backgroundColor_{0.1f, 0.1f, 0.12f, 1};
    bool listed_ = false;
};

}  // namespace engine
