#include "game/scenes/GameSceneControls.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Transform.hpp"
#include <string>

#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/pickups/Inventory.hpp"
#include "game/battle/pickups/InventorySlot.hpp"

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
    return v.SqrMagnitude() > 1 ? v.Normalized() : v;
}

void GameSceneControls::OnStart() {
    if (!inventory) return;
    const auto& slots = inventory->InventorySlots();
    for (size_t i = 0; i < slots.size() && i < 9; ++i) {
        InventorySlot* slot = slots[i];
        if (!slot) continue;
        if (auto* button = slot->GetComponent<engine::Button>()) button->OnClick().Add(slot, &InventorySlot::UseItem);
        // The key only while the field runs: in the level-up dialog the same keys pick cards.
        const std::string key(1, static_cast<char>('1' + i));
        auto action = std::make_unique<engine::InputAction>("UseItem" + key, engine::InputActionType::Button);
        action->AddBinding("<Keyboard>/" + key);
        action->started.Add(slot, &InventorySlot::UseItemByButton);
        action->Enable();
        itemActions.push_back(std::move(action));
    }
}

void GameSceneControls::OnUpdate() {
    if (character) character->Move(ReadMoveInput());
}

void GameSceneControls::OnLateUpdate() {
    if (!camera || !character) return;
    const engine::Vector3 p = character->GetTransform()->Position();
    camera->GetTransform()->SetPosition({p.x, p.y, -10});
}

}  // namespace Nocthar
