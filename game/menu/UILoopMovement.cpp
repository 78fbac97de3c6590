#include "game/menu/UILoopMovement.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"

ENGINE_REGISTER_COMPONENT(UILoopMovement);

void UILoopMovement::OnEnable() {
    if (started) return;
    started = true;
    if (!parentToMove) {
        engine::Log::Error(MISSING_PARENT);
        return;
    }
    startPos = parentToMove->AnchoredPosition();
}

void UILoopMovement::OnUpdate() {
    if (!parentToMove || !started) return;
    // Moved and tested in the element's anchored position: for an element anchored at
    // the canvas's lower left corner these are its screen pixels.
    engine::Vector2 position = parentToMove->AnchoredPosition();
    position.x += speed * engine::Time::DeltaTime();
    if (position.x >= startPos.x + static_cast<float>(engine::Screen::Width())) position.x = startPos.x;
    parentToMove->SetAnchoredPosition(position);
}

void UILoopMovement::Reflect(engine::Reflector& r) {
    r("parentToMove", parentToMove);
    r("speed", speed);
}
