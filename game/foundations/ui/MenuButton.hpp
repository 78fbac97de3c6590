#pragma once
// A navigable menu list driven by its owner: the owner calls Init when it shows the
// list and OnChange once per frame while it is active. Keys move the selection at once
// (wrapping at both ends); the analogue axis moves it only strictly beyond 0.8 and
// strictly more than cooldown seconds of unscaled time after the last axis move. Return
// or gamepad button 0 calls the owner's OnSelected; M or gamepad button 6 toggles the
// music through the linked Settings.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Delegate.hpp"
#include "engine/core/GameObject.hpp"

namespace Nocthar {

class Settings;

class MenuButton : public engine::Component {
public:
    void Init();
    void OnChange(bool isHorizontal);
    // direction: +1 or -1.
    void ChangeSelection(int32_t direction);
    void HighlightSelection();
    void DeselectObject(engine::GameObject* item);

    void Reflect(engine::Reflector& r) override;

    std::vector<engine::GameObject*> menuItems;
    Settings* settings = nullptr;
    engine::Delegate<void()> OnSelected;
    int32_t currentIndex = 0;
    engine::GameObject* currentSelection = nullptr;
    float cooldown = 0.3f;
    float lastInputTime = 0;

private:
    // Held keys and sticks from before the list was shown do not count.
    void ReleaseAllKeys();
};

}  // namespace Nocthar
