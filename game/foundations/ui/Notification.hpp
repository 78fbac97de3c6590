#pragma once
// The base of the notices: a horizontal list that reads its own input every frame while
// active, with the keys and axis rule of MenuButton's horizontal lists, and calls the
// overridable OnSelected on Return or gamepad button 0. The first selection is made
// once in the component's life; showing the notice again keeps the last one.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace Nocthar {

class Notification : public engine::Component {
public:
    virtual void OnSelected() {}
    // direction: +1 or -1.
    void ChangeSelection(int32_t direction);
    void HighlightSelection();
    void DeselectObject(engine::GameObject* item);

    void OnStart() override;
    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

    std::vector<engine::GameObject*> menuItems;
    int32_t currentIndex = 0;
    engine::GameObject* currentSelection = nullptr;
    float cooldown = 0.3f;
    float lastInputTime = 0;
};

}  // namespace Nocthar
