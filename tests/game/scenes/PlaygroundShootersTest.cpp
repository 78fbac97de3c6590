// A character that starts the playground with a shooting weapon: the weapon's shot
// pool must survive the battle field's set-up, so that it fires its own shots.
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/abilities/weapons/GunAbility.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/projectiles/Projectile.hpp"
#include "game/foundations/blueprints/CharacterBlueprint.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/scenes/PlaygroundScene.hpp"
#include "support/EngineTest.hpp"

using namespace Nocthar;

// Starts the playground with a character whose only starting ability is the gun, runs two seconds
// of frames and checks which projectiles carry the gun's index. The blueprint reaches the scene
// through CrossSceneData, so it must be set before the scene loads, and it is cleared at tear-down
// to keep it from later tests.
class PlaygroundShootersTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        CrossSceneData::SetCharacterBlueprint(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(PlaygroundShootersTest, AStartingGunFiresItsOwnShots) {
    auto* wanderer = engine::AssetDatabase::Load<CharacterBlueprint>(PlaygroundScene::CHARACTER);
    auto* gunTemplate = engine::AssetDatabase::Load<engine::Template>("abilities/weapons/gun.json");
    ASSERT_TRUE(wanderer && gunTemplate);
    // The change goes into a copy, so the loaded asset keeps its own starting abilities.
    auto blueprint = wanderer->Copy();
    blueprint->startingAbilities = {gunTemplate};
    CrossSceneData::SetCharacterBlueprint(std::move(blueprint));
    // A negative index means the scene is not registered yet; another test in this process may
    // have done it already.
    if (engine::SceneManager::BuildIndexOf(PlaygroundScene::NAME) < 0)
        engine::SceneManager::Register(PlaygroundScene::BUILD_INDEX, PlaygroundScene::NAME, &PlaygroundScene::Build);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(PlaygroundScene::BUILD_INDEX));
    auto* manager = engine::SceneManager::FindObjectOfType<EntityManager>();
    auto* gun = engine::SceneManager::FindObjectOfType<GunAbility>();
    ASSERT_TRUE(manager && gun);
    ASSERT_TRUE(gun->Owned());

    int bullets = 0, others = 0;
    for (int frame = 0; frame < 120; ++frame) {
        Frame(1.0 / 60.0);
        // Whatever is out of the gun's pool is the gun's bullet.
        ASSERT_NE(manager->GetProjectilePool(gun->ProjectileIndex()), nullptr) << frame;
        // A shot in flight is counted again in each frame, so the totals are sightings, not shots
        // fired.
        for (Projectile* p : engine::SceneManager::FindObjectsOfType<Projectile>()) {
            if (p->ProjectileIndex() != gun->ProjectileIndex()) continue;
            (p->GetGameObject()->Name() == "Bullet" ? bullets : others) += 1;
        }
    }
    // Without a bullet seen, the zero below would prove nothing.
    EXPECT_GT(bullets, 0);
    EXPECT_EQ(others, 0);
}
