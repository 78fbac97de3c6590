#pragma once
// Fixes the player camera's visible width: the orthographic size becomes width / the
// screen's aspect, so every screen shows 2 x width world units across (12 with the
// default). Fitted once, when created, or earlier when something measures the camera.
#include "engine/core/Component.hpp"

namespace engine {
class Camera;
}

namespace Nocthar {

class CharacterCamera : public engine::Component {
public:
    void OnCreate() override;
    void Reflect(engine::Reflector& r) override;

    // Fits the camera of this object to the screen, once.
    void Fit();

    float width = 6;
    engine::Camera* characterCamera = nullptr;

private:
    bool fitted_ = false;
};

}  // namespace Nocthar
