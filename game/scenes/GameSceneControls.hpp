#pragma once
// The game scene's player controls: the character moves by the keyboard (arrows or
// WASD) and the gamepad's left stick or d-pad, and the camera follows it; the items in
// the inventory row are used by a click or tap on their slot or by the keys 1 to 4.
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/input/InputAction.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Camera.hpp"

namespace Nocthar {

class Character;
class Inventory;

class GameSceneControls : public engine::Component {
public:
    // The move direction of this frame's input, at most of length 1.
    static engine::Vector2 ReadMoveInput();

    // Binds the inventory's slots to their buttons and keys.
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    Character* character = nullptr;
    engine::Camera* camera = nullptr;
    Inventory* inventory = nullptr;

private:
    std::vector<std::unique_ptr<engine::InputAction>> itemActions;
};

}  // namespace Nocthar
