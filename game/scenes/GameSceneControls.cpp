/*
 * Gives the character a move vector in each update and lets the camera follow in the late update,
 * which runs after the updates, so the camera reads the position they left behind.
 */
#include "game/scenes/GameSceneControls.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "game/battle/Character.hpp"
#include "game/scenes/BattleSceneParts.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(GameSceneControls);

engine::Vector2 GameSceneControls::ReadMoveInput() {
    using engine::Input;
    using engine::KeyCode;
    engine::Vector2 v{Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
    if (Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D)) v.x += 1;
    if (Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A)) v.x -= 1;
    if (Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W)) v.y += 1;
    if (Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S)) v.y -= 1;
    // Right and up together give {1, 1} with a squared length of 2, which is scaled to about
    // {0.71, 0.71}, so a diagonal is no faster. A stick pushed half way keeps its 0.5.
    return v.SqrMagnitude() > 1 ? v.Normalized() : v;
}

void GameSceneControls::OnStart() { itemActions = BattleSceneParts::BindInventory(inventory); }

void GameSceneControls::OnUpdate() {
    if (character) character->Move(ReadMoveInput());
}

void GameSceneControls::OnLateUpdate() {
    if (!camera || !character) return;
    const engine::Vector3 p = character->GetTransform()->Position();
    camera->GetTransform()->SetPosition({p.x, p.y, -10});
}

}  // namespace Nocthar
