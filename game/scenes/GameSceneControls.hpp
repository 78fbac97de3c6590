#pragma once
// The game scene's player controls: the character moves by the keyboard (arrows or
// WASD) and the gamepad's left stick or d-pad, and the camera follows it.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Camera.hpp"

namespace Nocthar {

class Character;

class GameSceneControls : public engine::Component {
public:
    // The move direction of this frame's input, at most of length 1.
    static engine::Vector2 ReadMoveInput();

    void OnUpdate() override;
    void OnLateUpdate() override;

    Character* character = nullptr;
    engine::Camera* camera = nullptr;
};

}  // namespace Nocthar
