#pragma once
// A constant spin about the object's own position: rotationSpeed x 100 degrees per
// second of scaled time, clockwise on screen for a positive speed.
#include "engine/core/Component.hpp"

namespace Nocthar {

class Rotator : public engine::Component {
public:
    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

    float rotationSpeed = 0;
};

}  // namespace Nocthar
