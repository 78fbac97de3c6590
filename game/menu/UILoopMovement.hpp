#pragma once
// A menu decoration that drifts right at a steady speed (scaled time) and jumps back
// to where it started once it has travelled a screen's width, endlessly.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class RectTransform;
}

class UILoopMovement : public engine::Component {
public:
    static constexpr const char* MISSING_PARENT = "UILoopMovement: the parent rect transform to move is not assigned";

    void OnEnable() override;
    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

    engine::RectTransform* parentToMove = nullptr;
    float speed = 50;
    engine::Vector2 startPos;

private:
    bool started = false;
};
