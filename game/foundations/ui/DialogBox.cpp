/*
 * Shows, hides and chains pop-up panels by switching their object on and off and driving its
 * uniform scale. Open either jumps to full scale or starts a routine that grows the panel frame by
 * frame, while Close and the chaining methods act at once. The links to the neighbouring panels
 * and the animation speed come in through Reflect.
 */
#include "game/foundations/ui/DialogBox.hpp"

#include <algorithm>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "game/foundations/helpers/EasingUtils.hpp"

namespace Nocthar {

namespace {
constexpr float OVERSHOOT = 1.70158f;

void SetUniformScale(engine::Transform* t, float s) { t->SetLocalScale({s, s, s}); }
}  // namespace

ENGINE_REGISTER_COMPONENT(DialogBox);

void DialogBox::Open() {
    GetGameObject()->SetActive(true);
    if (appearInstantly) {
        SetUniformScale(GetTransform(), 1);
        return;
    }
    // Ends an opening still in progress, so that two routines don't write the scale in turn.
    StopAllRoutines();
    StartRoutine(OpenAnimation());
}

void DialogBox::Close() {
    SetUniformScale(GetTransform(), 0);
    GetGameObject()->SetActive(false);
}

void DialogBox::Return() {
    // Without a linked panel this only closes the current one.
    if (previousDialog) previousDialog->Open();
    Close();
}

void DialogBox::Continue() {
    if (nextDialog) nextDialog->Open();
    Close();
}

void DialogBox::OnUpdate() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) ||
        engine::Input::GetKeyDown(engine::KeyCode::JoystickButton1)) {
        Close();
    }
}

engine::Routine DialogBox::OpenAnimation() {
    float t = 0;
    // Ends only with a positive animationSpeed: at 4 the growth takes about a quarter of a second.
    while (t < 1) {
        SetUniformScale(GetTransform(), EasingUtils::EaseOutBack(t, OVERSHOOT));
        t += engine::Time::UnscaledDeltaTime() * animationSpeed;
        co_await engine::NextFrame();
    }
    // The loop leaves without drawing the step where t reaches 1, so the exact final scale is set
    // here.
    SetUniformScale(GetTransform(), 1);
}

engine::Routine DialogBox::CloseAnimation() {
    float t = 0;
    while (t < 1) {
        const float q = std::clamp(EasingUtils::EaseOutQuart(t), 0.0f, 1.0f);
        SetUniformScale(GetTransform(), 1 - q);
        t += engine::Time::DeltaTime() * animationSpeed;
        co_await engine::NextFrame();
    }
    SetUniformScale(GetTransform(), 0);
    GetGameObject()->SetActive(false);
}

void DialogBox::Reflect(engine::Reflector& r) {
    r("appearInstantly", appearInstantly);
    r("animationSpeed", animationSpeed);
    r("previousDialog", previousDialog);
    r("nextDialog", nextDialog);
}

}  // namespace Nocthar
