/*
 * Drives input actions with scripted keys, buttons and sticks and checks the phases they report.
 * Scripted input reaches an action when Frame runs, so each step is set up first, played by a
 * frame and then checked. PhaseLog records the callbacks, which shows both their order and the
 * frames in which none came.
 */
#include <string>
#include <vector>

#include "engine/input/InputAction.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {
// The two lists grow together: values[i] is what the action read during entries[i]. The callbacks
// capture this object's address, so it must not move or go away while the action can still fire.
struct PhaseLog {
    std::vector<std::string> entries;
    std::vector<Vector2> values;
    void Attach(InputAction& a) {
        a.started.Add([this](const InputAction::CallbackContext& c) { Note("started", c); });
        a.performed.Add([this](const InputAction::CallbackContext& c) { Note("performed", c); });
        a.canceled.Add([this](const InputAction::CallbackContext& c) { Note("canceled", c); });
    }
    void Note(const char* what, const InputAction::CallbackContext& c) {
        entries.emplace_back(what);
        values.push_back(c.ReadValue<Vector2>());
    }
};
}  // namespace

class InputActionTest : public testing_support::EngineTest {};

TEST_F(InputActionTest, MovementValueAndPhases) {
    InputAction move("Move");
    move.AddMovementBindings();
    move.Enable();
    PhaseLog phases;
    phases.Attach(move);

    ScriptedInput::PressKey(KeyCode::D);
    Frame();
    EXPECT_EQ(phases.entries, (std::vector<std::string>{"started", "performed"}));
    EXPECT_EQ(move.ReadValue<Vector2>(), Vector2(1, 0));

    ScriptedInput::PressKey(KeyCode::W);
    Frame();
    // Two keys give (1, 1), which is scaled to length 1, so each part is about 0.7071 and a
    // diagonal is no stronger than a single key.
    const float d = 1.0f / std::sqrt(2.0f);
    EXPECT_EQ(phases.entries.back(), "performed");
    EXPECT_EQ(phases.values.back(), Vector2(d, d));

    Frame();  // no change, no callback
    // The three are started and performed from the first key, then performed from the changed
    // direction.
    EXPECT_EQ(phases.entries.size(), 3u);

    // Both keys go up before the same frame, so the action passes straight to rest without a step
    // back to (0, 1) or (1, 0).
    ScriptedInput::ReleaseKey(KeyCode::D);
    ScriptedInput::ReleaseKey(KeyCode::W);
    Frame();
    EXPECT_EQ(phases.entries.back(), "canceled");
    EXPECT_EQ(phases.values.back(), Vector2(0, 0));
    EXPECT_EQ(move.Phase(), InputActionPhase::Waiting);
}

TEST_F(InputActionTest, StickPassesARadialDeadZone) {
    InputAction move("Move");
    move.AddMovementBindings();
    move.Enable();
    ScriptedInput::SetLeftStick({0.1f, 0});
    Frame();
    EXPECT_EQ(move.Phase(), InputActionPhase::Waiting);
    EXPECT_EQ(move.ReadValue<Vector2>(), Vector2(0, 0));
    // The dead zone has an outer edge as well: a length of 0.95 already counts as full, so the
    // value is exactly -1.
    ScriptedInput::SetLeftStick({0, -0.95f});
    Frame();
    EXPECT_EQ(move.Phase(), InputActionPhase::Performed);
    EXPECT_EQ(move.ReadValue<Vector2>(), Vector2(0, -1));
}

TEST_F(InputActionTest, ButtonPhasesFollowPressAndRelease) {
    InputAction fire("Fire", InputActionType::Button);
    ASSERT_TRUE(fire.AddBinding("<Keyboard>/space"));
    ASSERT_TRUE(fire.AddBinding("<Gamepad>/buttonSouth"));
    PhaseLog phases;
    phases.Attach(fire);

    ScriptedInput::PressKey(KeyCode::Space);
    Frame();
    EXPECT_TRUE(phases.entries.empty()) << "disabled actions stay silent";

    // The key is still held from before, and enabling is enough to start the action in the next
    // frame without a fresh press.
    fire.Enable();
    Frame();
    EXPECT_EQ(phases.entries, (std::vector<std::string>{"started", "performed"}));
    EXPECT_TRUE(fire.WasPressedThisFrame());

    // The key goes up and the pad button down in one frame; as one binding is still pressed at its
    // end, no callback comes.
    ScriptedInput::ReleaseKey(KeyCode::Space);
    ScriptedInput::PressButton(0);
    Frame();
    EXPECT_EQ(phases.entries.size(), 2u) << "the pad keeps it pressed";

    ScriptedInput::ReleaseButton(0);
    Frame();
    EXPECT_EQ(phases.entries.back(), "canceled");
    EXPECT_TRUE(fire.WasReleasedThisFrame());
}

TEST_F(InputActionTest, DisableCancelsAnActuatedAction) {
    InputAction move("Move");
    move.AddMovementBindings();
    move.Enable();
    PhaseLog phases;
    phases.Attach(move);
    ScriptedInput::PressKey(KeyCode::A);
    Frame();
    // No frame follows before the checks, so the cancel has to come from within Disable itself.
    move.Disable();
    EXPECT_EQ(phases.entries.back(), "canceled");
    EXPECT_EQ(move.Phase(), InputActionPhase::Disabled);
}

TEST_F(InputActionTest, UnknownPathIsRefused) {
    InputAction a("A");
    // A known device with an unknown control fails just as an unknown device does.
    EXPECT_FALSE(a.AddBinding("<Keyboard>/notAKey"));
    EXPECT_FALSE(a.AddBinding("<Toaster>/lever"));
    EXPECT_TRUE(log.Contains("Input action A: no control at \"<Toaster>/lever\""));
}
