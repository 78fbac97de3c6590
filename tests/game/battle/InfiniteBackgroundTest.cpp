/*
 * Checks how the background follows the player purely through the properties it writes to its
 * material; nothing is rendered. The fixture builds screen, camera, player and background. Init
 * then gives the background its texture and the player, and each frame compares the player's
 * position with that of the last reset. The shockwave is a routine that another object runs, so
 * its progress and its end are read from both the material and the routine's handle. A plain Frame
 * lasts 1/64 s, and the expected values count on it.
 */
#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/QuadRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "game/battle/InfiniteBackground.hpp"
#include "support/EngineTest.hpp"

using engine::Vector4;
using Nocthar::InfiniteBackground;

class InfiniteBackgroundTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The size sets the camera's aspect of 2, from which the background takes its width, so it
        // has to be set before the background is activated.
        engine::Screen::SetSize(200, 100);
        auto* camGo = engine::GameObject::Create("Camera");
        camGo->GetTransform()->SetPosition({0, 0, -10});
        camGo->AddComponent<engine::Camera>()->SetOrthographicSize(5);
        player = engine::GameObject::Create("Player")->GetTransform();

        // The material is set before the creation hook, as a template does.
        auto* go = engine::GameObject::Create("Background");
        go->SetActive(false);
        quad = go->AddComponent<engine::QuadRenderer>();
        background = go->AddComponent<InfiniteBackground>();
        background->SetBackgroundMaterial(&material);
        // Activation runs the creation hook, which scales the quad and hands it the material. That
        // is why both can be checked without a call to Init.
        go->SetActive(true);
    }
    void MovePlayer(float x, float y) { player->SetPosition({x, y, 0}); }

    engine::Material material;  // the mode does not matter to the properties
    engine::Texture ground{4, 4};
    engine::Transform* player = nullptr;
    engine::QuadRenderer* quad = nullptr;
    InfiniteBackground* background = nullptr;
};

TEST_F(InfiniteBackgroundTest, CoversTheCameraViewWithItsMaterial) {
    const engine::Vector3 s = background->GetTransform()->LocalScale();
    EXPECT_FLOAT_EQ(s.x, 20);  // aspect 2 x 10 units of height
    EXPECT_FLOAT_EQ(s.y, 10);
    EXPECT_FLOAT_EQ(s.z, 1);
    EXPECT_EQ(quad->SharedMaterial(), &material);
}

TEST_F(InfiniteBackgroundTest, InitSetsTextureAndClearsTheEffects) {
    // These stand for what an earlier battle left in the material, which Init has to overwrite.
    material.SetFloat("_Shockwave", 3);
    material.SetInt("_Resetting", 1);
    material.SetVector("_ResetOffset", {5, 5, 0, 0});
    background->Init(&ground, player);
    EXPECT_EQ(material.MainTexture(), &ground);
    EXPECT_FLOAT_EQ(material.GetFloat("_Shockwave"), 0);
    EXPECT_EQ(material.GetInt("_Resetting"), 0);
    EXPECT_EQ(material.GetVector("_ResetOffset"), (Vector4{0, 0, 0, 0}));
}

TEST_F(InfiniteBackgroundTest, ResetStartsBeyondTheDistanceAndBlendsOverFiveSeconds) {
    background->Init(&ground, player);
    MovePlayer(-15, 0);
    Frame();
    EXPECT_EQ(material.GetInt("_Resetting"), 0) << "exactly 15 units starts nothing";
    MovePlayer(-15.01f, 0);
    Frame();
    EXPECT_EQ(material.GetInt("_Resetting"), 1);
    // The offset is the player's movement since the last reset with its sign turned: 0 - (-15.01)
    // = 15.01.
    EXPECT_EQ(material.GetVector("_TempResetOffset"), (Vector4{15.01f, 0, 0, 0}));
    EXPECT_EQ(background->PreviousResetPosition(), (engine::Vector2{-15.01f, 0}));
    // 5 seconds are 320 frames. After 318 the blend is still short of 1, and the two after it
    // complete the reset.
    Frames(64 * 5 - 2);
    EXPECT_EQ(material.GetInt("_Resetting"), 1);
    EXPECT_LT(material.GetFloat("_ResetBlend"), 1.0f);
    Frames(2);
    EXPECT_GE(material.GetFloat("_ResetBlend"), 1.0f);
    EXPECT_EQ(material.GetInt("_Resetting"), 0);
    // At the end the temporary offset is added to the lasting one, so the picture does not jump
    // when the flag is cleared.
    EXPECT_EQ(material.GetVector("_ResetOffset"), (Vector4{15.01f, 0, 0, 0}));
}

TEST_F(InfiniteBackgroundTest, TwoResetsAddUp) {
    background->Init(&ground, player);
    MovePlayer(16, 0);
    Frame();
    // 6 seconds let the 5 second blend finish before the player moves on.
    Frames(64 * 6);
    MovePlayer(16, 16);
    Frame();
    Frames(64 * 6);
    // The second reset measures from (16, 0), where the first began, so it adds (0, -16) to (-16,
    // 0).
    EXPECT_EQ(material.GetVector("_ResetOffset"), (Vector4{-16, -16, 0, 0}));
    EXPECT_EQ(background->ResetOffset(), (engine::Vector2{-16, -16}));
}

TEST_F(InfiniteBackgroundTest, ShockwaveSpreadsAtSixteenUnitsASecondAndEndsAtZero) {
    background->Init(&ground, player);
    MovePlayer(1, 2);
    Frame();  // a frame of 1/64 s: every step adds 0.25
    // The renderer draws nothing of interest here. It is a component on another object that can
    // run the routine.
    auto* owner = engine::GameObject::Create("Manager")->AddComponent<engine::QuadRenderer>();
    const engine::RoutineHandle h = owner->StartRoutine(background->Shockwave(8));
    // The routine takes its first step inside StartRoutine, before any further frame: 16 / 64 =
    // 0.25.
    EXPECT_FLOAT_EQ(material.GetFloat("_Shockwave"), 0.25f);
    EXPECT_EQ(material.GetVector("_PlayerPosition"), (Vector4{1, 2, 0, 0}));
    Frames(31);
    // 32 steps of 0.25 reach exactly 8. The routine still needs the next frame to set the value
    // back to 0, which takes the ring off the screen.
    EXPECT_FLOAT_EQ(material.GetFloat("_Shockwave"), 8);
    EXPECT_TRUE(h.IsRunning());
    Frame();
    EXPECT_FLOAT_EQ(material.GetFloat("_Shockwave"), 0);
    EXPECT_FALSE(h.IsRunning());

    const engine::RoutineHandle none = owner->StartRoutine(background->Shockwave(0));
    // With a distance of 0 the routine ends within the starting call.
    EXPECT_FALSE(none.IsRunning());
    EXPECT_FLOAT_EQ(material.GetFloat("_Shockwave"), 0);
}

TEST_F(InfiniteBackgroundTest, PauseFreezesTheShockwave) {
    background->Init(&ground, player);
    Frame();
    auto* owner = engine::GameObject::Create("Manager")->AddComponent<engine::QuadRenderer>();
    owner->StartRoutine(background->Shockwave(8));
    engine::Time::SetTimeScale(0);
    Frames(10);
    // The value stays at that of the first step, because a time scale of 0 makes each further step
    // add nothing.
    EXPECT_FLOAT_EQ(material.GetFloat("_Shockwave"), 0.25f);
}

TEST_F(InfiniteBackgroundTest, ShockwaveOnAnotherOwnerEndsWhenTheBackgroundGoes) {
    background->Init(&ground, player);
    Frame();
    auto* owner = engine::GameObject::Create("Manager")->AddComponent<engine::QuadRenderer>();
    const engine::RoutineHandle h = owner->StartRoutine(background->Shockwave(8));
    // The routine's owner lives on, so the routine itself has to notice that its background is
    // gone and stop.
    engine::Destroy(background->GetGameObject());
    Frames(2);
    EXPECT_FALSE(h.IsRunning());
}
