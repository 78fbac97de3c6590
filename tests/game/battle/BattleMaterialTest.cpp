/*
 * Draws plain red sprites with each battle effect's material mode and reads single pixels back, so
 * the look of a mode is checked without a battle.
 */
#include "engine/render/Material.hpp"
#include "engine/render/RenderTestSupport.hpp"
#include "game/battle/DeathWipeEffect.hpp"
#include "game/battle/WhiteFlashEffect.hpp"

using namespace engine;
using namespace testing_support;
using namespace Nocthar;

class BattleMaterialTest : public RenderTest {};

TEST_F(BattleMaterialTest, WhiteFlashAndWipeModes) {
    MakeCamera();
    Sprite* s = MakeSprite(10, 20, RED, RED, 10);
    SpriteRenderer* flash = MakeRenderer(s, {-3, 0, 0});
    SpriteRenderer* wiped = MakeRenderer(s, {3, 0, 0});
    Material white(WhiteFlashEffect::MODE);
    Material wipe(DeathWipeEffect::MODE);
    wipe.SetFloat("_Wipe", 0.5f);
    flash->SetSharedMaterial(&white);
    wiped->SetSharedMaterial(&wipe);
    auto img = Render();
    EXPECT_EQ(At(*img, 70, 50), WHITE);
    // The wiped sprite spans y 40..60 from the top; its top half is gone.
    EXPECT_EQ(At(*img, 130, 45), BLACK);
    EXPECT_EQ(At(*img, 130, 55), RED);

    // The renderer shares this material, so the new amount shows at the next Render; even y 58,
    // close to the lower edge, is now gone.
    wipe.SetFloat("_Wipe", 1);
    img = Render();
    EXPECT_EQ(At(*img, 130, 58), BLACK);
}

