/*
 * Renders a quad that carries the EndlessBackground material and compares single pixels of the
 * image with expected colours. The fixture rebuilds camera, texture, material and quad for each
 * test. Within a test the steps change material properties by name and render again, so a property
 * set earlier still holds in later steps, and their order matters.
 */
#include "engine/render/Material.hpp"
#include "engine/render/QuadRenderer.hpp"
#include "engine/render/RenderTestSupport.hpp"
#include "game/battle/EndlessBackgroundEffect.hpp"

using namespace engine;
using namespace testing_support;

class EndlessBackgroundTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        MakeCamera(0, 0, 5);
        // 20 x 20 pixels at 10 a unit: tiles of 2 x 2 units, left half red, right blue.
        Sprite* s = MakeSprite(20, 20, RED, BLUE, 10);
        material = std::make_unique<Material>("EndlessBackground");
        material->SetMainTexture(s->GetTexture());
        material->SetFloat("_PixelsPerUnit", 10);
        auto* go = GameObject::Create("Background");
        go->GetTransform()->SetLocalScale({20, 10, 1});
        quad = go->AddComponent<QuadRenderer>();
        quad->SetSharedMaterial(material.get());
    }
    std::unique_ptr<Material> material;
    QuadRenderer* quad;
};

TEST_F(EndlessBackgroundTest, TextureRepeatsInWorldSpaceShiftedByTheResetOffset) {
    auto img = Render();
    // World x 0..1 red, 1..2 blue, 2..3 red: pixels 100..110, 110..120, 120..130.
    EXPECT_EQ(At(*img, 105, 50), RED);
    EXPECT_EQ(At(*img, 115, 50), BLUE);
    EXPECT_EQ(At(*img, 125, 50), RED);
    // Pixel 95 is world x -0.5. The pattern must wrap below zero as well: -0.5 + 2 = 1.5 lies in
    // the blue half.
    EXPECT_EQ(At(*img, 95, 50), BLUE);

    material->SetVector("_ResetOffset", {1, 0, 0, 0});
    img = Render();
    // An offset of 1 is half a tile of 2 units, so red and blue change places.
    EXPECT_EQ(At(*img, 105, 50), BLUE);
    EXPECT_EQ(At(*img, 115, 50), RED);

    // A reset in progress blends the further shifted pattern in.
    material->SetInt("_Resetting", 1);
    material->SetVector("_TempResetOffset", {1, 0, 0, 0});
    material->SetFloat("_ResetBlend", 1);
    img = Render();
    // The two offsets add up to 1 + 1 = 2, a whole tile, which brings red back.
    EXPECT_EQ(At(*img, 105, 50), RED);
    material->SetFloat("_ResetBlend", 0.5f);
    img = Render();
    // Halfway between blue and red both channels stand near 127.5.
    EXPECT_NEAR(Channel(At(*img, 105, 50), 0), 128, 2);
    EXPECT_NEAR(Channel(At(*img, 105, 50), 2), 128, 2);
    material->SetInt("_Resetting", 0);
    // The blend of 0.5 and the temporary offset are still set here, and the cleared flag makes
    // them count for nothing.
    EXPECT_EQ(At(*Render(), 105, 50), BLUE);
}

TEST_F(EndlessBackgroundTest, ShockwaveDrawsARingAroundThePlayer) {
    material->SetMainTexture(nullptr);
    material->SetFloat("_Shockwave", 3);
    material->SetVector("_PlayerPosition", {2, 0, 0, 0});
    material->SetVector("_ShockwaveColor", {1, 1, 1, 1});
    auto img = Render();
    EXPECT_EQ(At(*img, 150, 50), WHITE);  // x 2 + 3 = 5
    EXPECT_EQ(At(*img, 120, 20), WHITE);  // y 0 + 3
    EXPECT_EQ(At(*img, 120, 50), BLACK);  // the centre
    material->SetFloat("_Shockwave", 0);
    EXPECT_EQ(At(*Render(), 150, 50), BLACK);
}
