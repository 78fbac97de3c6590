/*
 * Feeds hand-built SDL events into the input module and checks what the engine's key and pointer
 * queries report afterwards. Each test queues events, runs Frame() so that they take effect, then
 * reads Input or Pointers. Tests that check positions set the screen size first, because the
 * expected values are pixels with y counted up from the bottom edge.
 */
#include <SDL.h>

#include "engine/core/Pointers.hpp"
#include "engine/core/Screen.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputModule.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {
SDL_Event Key(uint32_t type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
// Fills the button member of the event union, so it suits button events but not motion.
// Coordinates are window pixels with y downwards, and which tells a real mouse from
// SDL_TOUCH_MOUSEID.
SDL_Event Mouse(uint32_t type, int x, int y, uint32_t which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
// SDL reports touch positions as fractions of the window, 0 to 1 with y downwards, so x and y are
// not pixels.
SDL_Event Finger(uint32_t type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
}  // namespace

class SdlEventTest : public testing_support::EngineTest {
protected:
    static void Queue(const SDL_Event& e) { InputModule::Instance().QueueEvent(e); }
};

TEST_F(SdlEventTest, KeysMapToKeyCodes) {
    struct Case {
        SDL_Keycode sym;
        KeyCode key;
    };
    const Case cases[] = {
        {SDLK_RETURN, KeyCode::Return}, {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_a, KeyCode::A},
        {SDLK_m, KeyCode::M},           {SDLK_1, KeyCode::Alpha1},      {SDLK_UP, KeyCode::UpArrow},
        {SDLK_DOWN, KeyCode::DownArrow}, {SDLK_RIGHT, KeyCode::RightArrow}, {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_SPACE, KeyCode::Space},   {SDLK_KP_ENTER, KeyCode::KeypadEnter}, {SDLK_F1, KeyCode::F1},
    };
    // Press and release go into separate frames because each edge is checked in the frame that
    // reports it. The release also leaves no key held for the next case.
    for (const auto& c : cases) {
        Queue(Key(SDL_KEYDOWN, c.sym));
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << static_cast<int>(c.key);
        Queue(Key(SDL_KEYUP, c.sym));
        Frame();
        EXPECT_TRUE(Input::GetKeyUp(c.key)) << static_cast<int>(c.key);
    }
    // Pins the numbers themselves: renumbering the enum would leave the mapping checks above
    // passing.
    EXPECT_EQ(static_cast<int>(KeyCode::UpArrow), 273);
    EXPECT_EQ(static_cast<int>(KeyCode::LeftArrow), 276);
}

TEST_F(SdlEventTest, KeyRepeatIsNoNewPress) {
    Queue(Key(SDL_KEYDOWN, SDLK_s));
    Frame();
    // No key-up comes in between, so S must stay held without counting as pressed again.
    Queue(Key(SDL_KEYDOWN, SDLK_s, true));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::S));
    EXPECT_TRUE(Input::GetKey(KeyCode::S));
}

TEST_F(SdlEventTest, MouseIsPointerMinusOneWithYUp) {
    Screen::SetSize(1280, 720);
    Queue(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    Frame();
    const PointerSample* m = Pointers::Find(-1);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->pressedThisFrame);
    // y is flipped against the screen height: 720 - 50 = 670.
    EXPECT_EQ(m->position, Vector2(100, 670));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse0));
    // Mouse events that SDL makes up from touches are not a second pointer.
    Queue(Mouse(SDL_MOUSEBUTTONUP, 300, 300, SDL_TOUCH_MOUSEID));
    Frame();
    EXPECT_TRUE(Pointers::Find(-1)->down);
}

TEST_F(SdlEventTest, FingersGetTheLowestFreeIds) {
    Screen::SetSize(1000, 500);
    Queue(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    Queue(Finger(SDL_FINGERDOWN, 12, 0.1f, 0.9f));
    Frame();
    const PointerSample* a = Pointers::Find(0);
    const PointerSample* b = Pointers::Find(1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // x is 0.5 * 1000 = 500 and y is (1 - 0.25) * 500 = 375. The second finger gives 100 and 50,
    // compared with a tolerance because 0.1f and 0.9f are not exact in binary.
    EXPECT_EQ(a->position, Vector2(500, 375));
    EXPECT_NEAR(b->position.x, 100, 1e-3);
    EXPECT_NEAR(b->position.y, 50, 1e-3);

    Queue(Finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
    Frame();
    EXPECT_TRUE(Pointers::Find(0)->releasedThisFrame);
    // Id 0 had its release reported in the previous frame, so it can be handed out again, while
    // finger 12 still holds id 1.
    Queue(Finger(SDL_FINGERDOWN, 5, 0.2f, 0.2f));
    Frame();
    ASSERT_NE(Pointers::Find(0), nullptr);
    EXPECT_TRUE(Pointers::Find(0)->pressedThisFrame) << "a new finger takes the freed id 0";
    EXPECT_TRUE(Pointers::Find(1)->down);
}

TEST_F(SdlEventTest, AFingerLiftedAndANewOneDownInOneFrameKeepTheirOwnIds) {
    Screen::SetSize(1000, 500);
    Queue(Finger(SDL_FINGERDOWN, 77, 0.1f, 0.5f));
    Frame();
    // One finger leaves and another lands before the next frame.
    Queue(Finger(SDL_FINGERUP, 77, 0.1f, 0.5f));
    Queue(Finger(SDL_FINGERDOWN, 5, 0.9f, 0.5f));
    Frame();
    // Id 0 still has a release to report in this frame. Had the new finger taken it, that release
    // and its position would be lost, so the new finger gets id 1.
    const PointerSample* gone = Pointers::Find(0);
    ASSERT_NE(gone, nullptr);
    EXPECT_TRUE(gone->releasedThisFrame);
    EXPECT_FALSE(gone->pressedThisFrame);
    EXPECT_FALSE(gone->down);
    EXPECT_EQ(gone->position, Vector2(100, 250)) << "the lifted finger keeps where it left";
    const PointerSample* landed = Pointers::Find(1);
    ASSERT_NE(landed, nullptr);
    EXPECT_TRUE(landed->pressedThisFrame);
    EXPECT_TRUE(landed->down);
    EXPECT_EQ(landed->position, Vector2(900, 250));

    // One more frame drops the released pointer. Finger 5 keeps id 1, which makes 0 the lowest
    // free id for finger 9.
    Frame();
    EXPECT_EQ(Pointers::Find(0), nullptr);
    Queue(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
    Frame();
    ASSERT_NE(Pointers::Find(0), nullptr);
    EXPECT_TRUE(Pointers::Find(0)->pressedThisFrame) << "id 0 is free again a frame later";
}
