// The bosses of a run in the game scene: the mini boss arrives on its time with the
// boss bar, fights with its abilities and is seen in the drawn frame, and the final
// boss's death is the victory.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"
#include "game/abilities/AbilitySelectionDialog.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/MainCharacter.hpp"
#include "game/battle/monsters/BossMonster.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/run/GameOverDialog.hpp"
#include "game/run/LevelManager.hpp"
#include "game/run/PointBar.hpp"
#include "game/run/RunFixture.hpp"
#include "game/scenes/GameScene.hpp"
#include "support/CapturedImage.hpp"

using namespace Nocthar;

class GameSceneBossTest : public run_test::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        if (!engine::SceneManager::IsRegistered(GameScene::BUILD_INDEX))
            engine::SceneManager::Register(GameScene::BUILD_INDEX, GameScene::NAME, &GameScene::Build);
    }
    static constexpr double FRAME = 1.0 / 60.0;
    bool BarShown() const { return director->hpBossBar->GetGameObject()->ActiveInHierarchy(); }
    // Brings the boss into the player's reach and lets it fight for a while: some
    // ability runs at every moment.
    void Fight(BossMonster* boss, float seconds) {
        const engine::Vector2 p = player->GetTransform()->Position().XY();
        // Placed once, 3 units to the side and 1 up from the player; after that the boss moves by
        // itself.
        boss->Body()->SetPosition(p + engine::Vector2{3, 1});
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Frame(FRAME);
            DeclineOffers();
            bool any = false;
            for (const auto& a : boss->Abilities()) any |= a.Get() && a.Get()->Active();
            // ASSERT_TRUE returns from the function it stands in, which therefore has to stay
            // void; here it ends the fight at the first idle frame.
            ASSERT_TRUE(any) << "frame " << i;
        }
    }

    // The boss's gem and chest level the player up on the way; the fight goes on only
    // once the offer is declined, as a player would close it.
    void DeclineOffers() {
        // Without a dialog in the scene the loop is skipped; with one it runs until the menu stays
        // closed, so an offer that opens as another closes is declined too.
        auto* dialog = engine::SceneManager::FindObjectOfType<AbilitySelectionDialog>();
        while (dialog && dialog->MenuOpen()) dialog->Close();
    }

    // Pixels of the frame drawn now in the boss's commonest colour: it is on screen.
    int BossPixels(const BossMonster* boss, const std::string& name) {
        // The colour is taken from the first walk sprite: its pixels are tallied by packed value,
        // the most frequent one wins, and the captured frame is searched for it with a tolerance
        // of less than 10 per channel.
        const engine::Sprite* look = boss->BossBlueprint()->walkSpriteSequence[0];
        std::map<uint32_t, int> counts;
        for (int y = 0; y < look->Rect().height; ++y)
            for (int x = 0; x < look->Rect().width; ++x) {
                const uint32_t p = look->GetTexture()->Pixel(look->Rect().x + x, look->Rect().y + y);
                // Alpha is the low byte. Only fully opaque pixels count, or the transparent ground
                // around the figure could win the tally.
                if ((p & 0xFF) == 0xFF) ++counts[p];
            }
        uint32_t body = 0;
        int most = 0;
        for (const auto& [colour, n] : counts)
            if (n > most) body = colour, most = n;
        // Red is the top byte, then green, then blue: 0x7A4E24FF gives 122, 78 and 36.
        const int r = static_cast<int>(body >> 24), g = static_cast<int>(body >> 16 & 0xFF), b = static_cast<int>(body >> 8 & 0xFF);
        const std::string path = dir / (name + ".png");
        // This only requests the capture; the frame run next draws it, so the file can be loaded
        // only after that.
        engine::Graphics::CaptureNextFrame(path);
        Frame(FRAME);
        testing_support::CapturedImage png;
        EXPECT_TRUE(png.Load(path)) << path;
        return png.Count(0, 0, png.w, png.h, [&](int pr, int pg, int pb) {
            return std::abs(pr - r) < 10 && std::abs(pg - g) < 10 && std::abs(pb - b) < 10;
        });
    }

    // The test sets both anew after each scene load. BarShown and Fight use them unchecked, so
    // neither may be called earlier.
    LevelManager* director = nullptr;
    MainCharacter* player = nullptr;
};

TEST_F(GameSceneBossTest, EachLevelMeetsItsMiniBossThenItsFinalBossWhoseDeathWins) {
    for (const char* mode : {"Normal", "Hard"}) {
        CrossSceneData::SetPlayMode(mode);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(GameScene::BUILD_INDEX));
        director = engine::SceneManager::FindObjectOfType<LevelManager>();
        player = engine::SceneManager::FindObjectOfType<MainCharacter>();
        ASSERT_TRUE(director && player);
        // Set before the first frame, so that the health lost and the pixels counted below come
        // from the boss and not from a crowd.
        director->maxMonstersOnScreen = 0;
        Frame(FRAME);
        const LevelBlueprint* level = director->Level();

        // The whole wait is passed in one step, so the boss arrives without playing through the
        // time before it.
        director->Step(level->miniBosses[0].spawnTime);
        auto* mini = dynamic_cast<BossMonster*>(director->CurrentBoss());
        ASSERT_NE(mini, nullptr) << mode;
        EXPECT_EQ(mini->BossBlueprint(), level->miniBosses[0].bossBlueprint);
        EXPECT_EQ(mini->Abilities().size(), level->miniBosses[0].bossBlueprint->abilityPrefabs.size());
        EXPECT_TRUE(BarShown());
        const float healthBefore = player->CurrentHealth();
        Fight(mini, 4);
        EXPECT_LT(player->CurrentHealth(), healthBefore) << mode << ": the mini boss hurts";
        EXPECT_GT(BossPixels(mini, std::string("mini_") + mode), 600) << mode << ": the mini boss is seen";
        // Healed so that the damage of the two fights does not add up to a defeat before the final
        // boss falls.
        player->GainHealth(player->MaxHealth());
        mini->TakeDamage(mini->HP(), {});
        // 90 frames are 1.5 seconds, time for the death to play out and the bar to go.
        Frames(90, FRAME);
        EXPECT_FALSE(BarShown()) << mode;
        ASSERT_NE(director->miniBossKilledSound, nullptr);
        EXPECT_NE(director->miniBossKilledSound->Clip(), nullptr) << "the mini boss's fall is heard";
        EXPECT_FALSE(director->RunEnded());

        // Step takes a span, not a target time: at 304 s of a 600 s level it gets 296.1, and the
        // extra 0.1 carries the clock past the end.
        director->Step(level->levelTime - director->LevelTime() + 0.1f);
        auto* last = dynamic_cast<BossMonster*>(director->CurrentBoss());
        ASSERT_NE(last, nullptr) << mode;
        EXPECT_EQ(last->BossBlueprint(), level->finalBoss.bossBlueprint);
        EXPECT_EQ(last->Abilities().size(), level->finalBoss.bossBlueprint->abilityPrefabs.size());
        Fight(last, 3);
        EXPECT_GT(BossPixels(last, std::string("final_") + mode), 600) << mode << ": the final boss is seen";
        ASSERT_FALSE(director->RunEnded()) << mode;
        last->TakeDamage(last->HP(), {});
        EXPECT_FALSE(director->RunEnded()) << "the victory waits for the end of the death";
        Frames(90, FRAME);
        ASSERT_TRUE(director->RunEnded()) << mode;
        EXPECT_EQ(director->gameOverDialog->Report().result, "Victory");
        // Back to normal speed before the next mode loads, so that its run does not depend on the
        // time scale this one ended with.
        engine::Time::SetTimeScale(1);
    }
}
