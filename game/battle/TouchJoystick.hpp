#pragma once
// The on-screen joystick of touch devices: floating (it appears where the finger lands
// and hides when released) or permanent (fixed on screen). It reports the unit
// direction from the touch origin to the finger, or zero: it steers, it does not scale
// speed. A touch starts or goes on only while game time runs.
//
// The joystick follows the finger that started its touch and no other: a second finger
// landing, moving or lifting elsewhere on the screen leaves it alone.
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/input/OnScreenControl.hpp"
#include "engine/ui/PointerTarget.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Nocthar {

class TouchJoystick : public engine::OnScreenControl, public engine::PointerTarget {
public:
    std::string ControlPathInternal() const override { return m_ControlPath; }
    void SetControlPathInternal(const std::string& path) override { m_ControlPath = path; }

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

    void StartTouch(engine::Vector2 touchPosition);
    void UpdateTouch(engine::Vector2 touchPosition);
    void EndTouch();
    bool BeingTouched() const { return beingTouched; }
    // The finger that holds the joystick; NO_POINTER when idle.
    int TouchPointerId() const { return touchPointerId; }
    static constexpr int NO_POINTER = -2;

    void OnCreate() override;
    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

    bool permanent = false;
    float joystickRadius = 0;
    engine::RectTransform* joystick = nullptr;
    engine::RectTransform* joystickBounds = nullptr;
    engine::Event<engine::Vector2> onJoystickMoved;
    engine::Event<> onStartTouch;
    engine::Event<> onEndTouch;
    std::string m_ControlPath;

private:
    void Show(bool shown);
    void PlaceAt(engine::RectTransform* rect, engine::Vector2 p);

    engine::RectTransform* controlRect = nullptr;
    bool beingTouched = false;
    engine::Vector2 initialTouchPosition;
    int touchPointerId = NO_POINTER;
};

}  // namespace Nocthar
