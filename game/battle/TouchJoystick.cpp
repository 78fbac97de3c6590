/*
 * Turns the press, drag and release of one finger into joystick events. OnPointerDown opens a
 * touch through StartTouch and then records the pointer's id; OnUpdate looks that pointer up each
 * frame and passes its position to UpdateTouch. OnPointerUp, or a stop of game time, closes the
 * touch through EndTouch. Finger positions are converted to local points of controlRect, so a
 * press counts only once OnCreate has found that rectangle.
 */
#include "game/battle/TouchJoystick.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Pointers.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(TouchJoystick);

void TouchJoystick::OnCreate() { controlRect = GetComponent<engine::RectTransform>(); }

void TouchJoystick::OnPointerDown(const engine::PointerEventData& eventData) {
    if (beingTouched || !controlRect) return;  // another finger already steers
    if (permanent) {
        // A permanent stick measures from where its knob rests, not from where the finger landed,
        // so a press beside the knob already steers at the next update.
        const engine::Vector3 knob = joystick ? joystick->GetTransform()->LocalPosition() : engine::Vector3{};
        StartTouch({knob.x, knob.y});
    } else {
        StartTouch(controlRect->ScreenPointToLocalPoint(eventData.position));
    }
    // StartTouch refuses while game time stands still, so the id is taken only if the touch really
    // began.
    if (beingTouched) touchPointerId = eventData.pointerId;
}

void TouchJoystick::OnPointerUp(const engine::PointerEventData& eventData) {
    if (beingTouched && eventData.pointerId != touchPointerId) return;
    EndTouch();
}

void TouchJoystick::StartTouch(engine::Vector2 touchPosition) {
    if (!(engine::Time::TimeScale() > 0)) return;
    initialTouchPosition = touchPosition;
    beingTouched = true;
    PlaceAt(joystick, touchPosition);
    PlaceAt(joystickBounds, touchPosition);
    if (joystickBounds) joystickBounds->SetSize({2 * joystickRadius, 2 * joystickRadius});
    Show(true);
    onStartTouch.Invoke();
}

void TouchJoystick::OnUpdate() {
    if (!beingTouched) return;
    if (!(engine::Time::TimeScale() > 0)) {
        EndTouch();
        return;
    }
    // A finger gone without a release gets its release from the UI this frame.
    const engine::PointerSample* finger = engine::Pointers::Find(touchPointerId);
    if (finger && controlRect) UpdateTouch(controlRect->ScreenPointToLocalPoint(finger->position));
}

void TouchJoystick::UpdateTouch(engine::Vector2 touchPosition) {
    const engine::Vector2 d = touchPosition - initialTouchPosition;
    const float length = d.Magnitude();
    const engine::Vector2 direction = length > engine::NORMALIZE_EPSILON ? d / length : engine::Vector2{};
    // With a radius of 50, a finger 200 to the right leaves the knob at 50, while one 10 away has
    // the knob right under it; both report (1, 0).
    PlaceAt(joystick, length > joystickRadius ? initialTouchPosition + direction * joystickRadius : touchPosition);
    onJoystickMoved.Invoke(direction);
}

void TouchJoystick::EndTouch() {
    // StartTouch put the bounds at the touch origin and nothing moved them since, so their
    // position recentres the knob.
    if (joystick && joystickBounds) joystick->GetTransform()->SetLocalPosition(joystickBounds->GetTransform()->LocalPosition());
    Show(permanent);
    // The zero direction goes out before the end event, and beingTouched is cleared only after
    // both.
    onJoystickMoved.Invoke({});
    onEndTouch.Invoke();
    beingTouched = false;
    touchPointerId = NO_POINTER;
}

void TouchJoystick::Show(bool shown) {
    if (joystick) joystick->GetGameObject()->SetActive(shown);
    if (joystickBounds) joystickBounds->GetGameObject()->SetActive(shown);
}

void TouchJoystick::PlaceAt(engine::RectTransform* rect, engine::Vector2 p) {
    if (rect) rect->GetTransform()->SetLocalPosition({p.x, p.y, 0});
}

void TouchJoystick::Reflect(engine::Reflector& r) {
    r("permanent", permanent);
    r("joystickRadius", joystickRadius);
    r("joystick", joystick);
    r("joystickBounds", joystickBounds);
    r("m_ControlPath", m_ControlPath);
}

}  // namespace Nocthar
