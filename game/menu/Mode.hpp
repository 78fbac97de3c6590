#pragma once
// The menu's list of play modes ("Normal", "Hard", "Cursed"): a horizontal list with
// the input scheme of the menu lists, which the main menu drives once per frame while
// the list is shown. A deselected item gets unSelectedSprite on its first image and
// its "SelectButton" child hidden; the highlighted item gets selectedSprite and its
// "SelectButton" shown again, so keyboard and gamepad players see the mode they are
// on. A tap or click on an item picks it as Return would.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Delegate.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Sprite.hpp"

namespace Nocthar {

class Settings;

class Mode : public engine::Component {
public:
    void Init();
    // The argument is not read: the list always steps horizontally.
    void OnChange(bool isHorizontal);
    // direction: +1 or -1, wrapping at both ends.
    void ChangeSelection(int32_t direction);
    void HighlightSelection();
    void DeselectObject(engine::GameObject* item);
    // A pointer's pick: that item becomes the highlighted one, then OnSelected runs.
    void Pick(int32_t index);

    void Reflect(engine::Reflector& r) override;

    std::vector<engine::GameObject*> menuItems;
    Settings* settings = nullptr;
    engine::Sprite* selectedSprite = nullptr;
    engine::Sprite* unSelectedSprite = nullptr;
    engine::Delegate<void()> OnSelected;
    int32_t currentIndex = 0;
    engine::GameObject* currentSelection = nullptr;
    float cooldown = 0.3f;
    float lastInputTime = 0;

    static constexpr const char* SELECT_BUTTON = "SelectButton";

private:
    static void HideObject(engine::GameObject* item);
    static void ShowObject(engine::GameObject* item);
    void Invoke();
};

}  // namespace Nocthar
