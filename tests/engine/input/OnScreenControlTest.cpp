/*
 * Checks that on-screen controls feed a gamepad of their own, which input actions read and the
 * polled Input ignores. TestStick sends a value to the control its path names, and the next frame
 * brings it to the actions. The later tests remove devices or reset the engine and check that
 * neither the on-screen pad nor the scripted one is mistaken for a device that may have come to
 * lie at the same address.
 */
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/Gamepad.hpp"
#include "engine/input/InputAction.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/OnScreenControl.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {
// The least a control needs: a stored path, and Move to let a test send values as a finger would.
// The path starts at the left stick and can be replaced before the first value is sent.
struct TestStick : OnScreenControl {
    std::string path = "<Gamepad>/leftStick";
    std::string ControlPathInternal() const override { return path; }
    void SetControlPathInternal(const std::string& p) override { path = p; }
    void Move(Vector2 v) { SendValueToControl(v); }
};
}  // namespace

class OnScreenControlTest : public testing_support::EngineTest {};

TEST_F(OnScreenControlTest, DrivesActionsButNotPolling) {
    InputAction move("Move");
    move.AddMovementBindings();
    move.Enable();
    auto* stick = GameObject::Create("stick")->AddComponent<TestStick>();
    stick->Move({0, 1});
    Frame();
    EXPECT_EQ(move.ReadValue<Vector2>(), Vector2(0, 1));
    EXPECT_EQ(move.Phase(), InputActionPhase::Performed);
    EXPECT_FALSE(Input::IsJoystickConnected());
    EXPECT_TRUE(Input::GetJoystickNames().empty());
    // The stick is fully up for the action, yet the polled axis stays at zero.
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);

    // Deactivating the object has to send the rest value itself, or the action would stay
    // performed with no control left to end it.
    stick->GetGameObject()->SetActive(false);  // back to rest
    Frame();
    EXPECT_EQ(move.Phase(), InputActionPhase::Waiting);
}

TEST_F(OnScreenControlTest, ButtonPathAndBadPath) {
    InputAction fire("Fire", InputActionType::Button);
    fire.AddBinding("<Gamepad>/buttonSouth");
    fire.Enable();
    auto* button = GameObject::Create("button")->AddComponent<TestStick>();
    button->SetControlPathInternal("<Gamepad>/buttonSouth");
    // The value sent is a Vector2 even when the path names a button; (1, 0) counts as a press.
    button->Move({1, 0});
    Frame();
    EXPECT_TRUE(fire.WasPressedThisFrame());
    EXPECT_FALSE(Input::GetKey(KeyCode::JoystickButton0)) << "polling ignores the on-screen pad";

    auto* bad = GameObject::Create("bad")->AddComponent<TestStick>();
    bad->SetControlPathInternal("<Keyboard>/space");
    // The path is well formed but names a keyboard, which these controls cannot drive. The second
    // send must not log again, as a finger moving would repeat it each frame.
    bad->Move({1, 0});
    bad->Move({1, 0});
    EXPECT_EQ(log.Count("On-screen control bad: no gamepad control at \"<Keyboard>/space\""), 1);
}

TEST_F(OnScreenControlTest, AfterAResetTheOnScreenPadIsMadeAfreshAndNeverTakesAnotherPad) {
    auto* stick = GameObject::Create("stick")->AddComponent<TestStick>();
    // The first value sent is what creates the on-screen pad, so Device() can be checked after
    // this.
    stick->Move({0, 1});
    Frame();
    ASSERT_NE(OnScreenControl::Device(), nullptr);
    engine::Application::Reset();
    // A pad connected after the reset may sit where the old on-screen pad was.
    ScriptedInput::ConnectJoystick();
    Frame();
    ASSERT_NE(ScriptedInput::Joystick(), nullptr);
    EXPECT_EQ(OnScreenControl::Device(), nullptr) << "no on-screen control has sent a value since the reset";
    auto* again = GameObject::Create("stick")->AddComponent<TestStick>();
    again->Move({1, 0});
    Frame();
    EXPECT_NE(OnScreenControl::Device(), ScriptedInput::Joystick());
    // Here a real scripted pad is connected too, so this shows that polling reads that pad and not
    // the on-screen one, which is pushed fully right.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "polling ignores the on-screen pad";
    EXPECT_TRUE(Input::IsJoystickConnected());
}

TEST_F(OnScreenControlTest, ScriptedInputForgetsItsPadWhenItIsRemovedUnderIt) {
    ScriptedInput::ConnectJoystick();
    Frame();
    // Removed through InputSystem and not by DisconnectJoystick, so ScriptedInput has to notice by
    // itself that its pad is gone.
    InputSystem::RemoveDevice(ScriptedInput::Joystick());
    InputDeviceDescription d;
    d.interfaceName = "SDL";
    Gamepad* other = InputSystem::AddDevice(d);  // may take the freed address
    // The new device may lie at the very address of the old one, so comparing addresses alone
    // would wrongly take it for the scripted pad.
    EXPECT_EQ(ScriptedInput::Joystick(), nullptr);
    // With no pad left, the press has to connect a new one of its own.
    ScriptedInput::PressButton(0);
    Frame();
    EXPECT_NE(ScriptedInput::Joystick(), other);
    EXPECT_FALSE(other->IsPressed(GamepadControl::ButtonSouth)) << "the scripted press went to a pad of its own";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton0));
}
