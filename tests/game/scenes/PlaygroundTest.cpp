// The battle playground for a minute of game time, in process and through the
// executable's capture.
#include <gtest/gtest.h>


#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <sys/wait.h>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/render/Material.hpp"
#include "game/abilities/Ability.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/abilities/weapons/BazookaGunAbility.hpp"
#include "game/abilities/weapons/BookAbility.hpp"
#include "game/abilities/weapons/BoomerangAbility.hpp"
#include "game/abilities/weapons/GarlicAbility.hpp"
#include "game/abilities/weapons/GravityWellAbility.hpp"
#include "game/abilities/weapons/MeleeAbility.hpp"
#include "game/abilities/weapons/MolotovAbility.hpp"
#include "game/abilities/weapons/ShurikenAbility.hpp"
#include "game/abilities/weapons/ThrowableAbility.hpp"
#include "game/abilities/AbilitySelectionDialog.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/MainCharacter.hpp"
#include "game/battle/chests/Chest.hpp"
#include "game/battle/monsters/Monster.hpp"
#include "game/battle/pickups/ExpGem.hpp"
#include "game/battle/pickups/Inventory.hpp"
#include "game/battle/pools/CoinPool.hpp"
#include "game/battle/pools/ExpGemPool.hpp"
#include "game/battle/pools/DamageTextPool.hpp"
#include "game/battle/pools/MonsterPool.hpp"
#include "game/foundations/blueprints/LevelBlueprint.hpp"
#include "game/run/StatsManager.hpp"
#include "game/scenes/PlaygroundDirector.hpp"
#include "game/scenes/PlaygroundScene.hpp"
#include "support/CapturedImage.hpp"
#include "support/EngineTest.hpp"
#include "support/TempDir.hpp"

using namespace Nocthar;

namespace {
constexpr int MINUTE = 3600;  // frames of 1/60 s

int RunNocthar(const std::string& args) {
    const std::string cmd = std::string(NOCTHAR_TEST_BINARY_DIR) + "/nocthar " + args + " > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using Image = testing_support::CapturedImage;
}  // namespace

class PlaygroundTest : public testing_support::EngineTest {
protected:
    // The playground registered (once per process) and loaded.
    static bool LoadPlayground() {
        if (engine::SceneManager::BuildIndexOf("playground") < 0)
            engine::SceneManager::Register(PlaygroundScene::BUILD_INDEX, PlaygroundScene::NAME, &PlaygroundScene::Build);
        return engine::SceneManager::LoadSceneNow(PlaygroundScene::BUILD_INDEX);
    }
};

TEST_F(PlaygroundTest, AMinuteAmongEveryKindOfMonster) {
    engine::Random::Seed(7);
    // Registered at start-up; an earlier test of this process may have cleared the registry.
    if (engine::SceneManager::BuildIndexOf("playground") < 0)
        engine::SceneManager::Register(PlaygroundScene::BUILD_INDEX, PlaygroundScene::NAME, &PlaygroundScene::Build);
    ASSERT_EQ(engine::SceneManager::BuildIndexOf("playground"), PlaygroundScene::BUILD_INDEX);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(PlaygroundScene::BUILD_INDEX));
    auto* director = engine::SceneManager::FindObjectOfType<PlaygroundDirector>();
    auto* manager = engine::SceneManager::FindObjectOfType<EntityManager>();
    auto* player = engine::SceneManager::FindObjectOfType<MainCharacter>();
    auto* stats = engine::SceneManager::FindObjectOfType<StatsManager>();
    ASSERT_TRUE(director && manager && player && stats);
    auto* white = engine::AssetDatabase::Load<engine::Material>("battle/materials/monster_flash.json");

    auto* gemPool = manager->GetGameObject()->GetComponentInChildren<ExpGemPool>(true);
    auto* inventory = engine::SceneManager::FindObjectOfType<Inventory>();
    ASSERT_TRUE(gemPool && inventory);
    std::vector<ExpGem*> gems;
    float lastExpFill = 0;
    int framesWithGemInFlight = 0, expRises = 0, framesHoldingItems = 0;
    float lowestHealth = player->MaxHealth();

    std::set<Monster*> living, previous;
    int spawnsSeen = 0, spawnsOnScreen = 0, framesWithFlash = 0;
    std::set<Chest*> openChests;
    int chestsOpened = 0;
    for (int frame = 0; frame < MINUTE; ++frame) {
        Frame(1.0 / 60.0);
        std::set<Chest*> nowOpen;
        for (Chest* chest : manager->Chests())
            if (chest->Opened()) nowOpen.insert(chest);
        for (Chest* chest : nowOpen) chestsOpened += openChests.count(chest) ? 0 : 1;
        openChests.swap(nowOpen);
        gems.clear();
        gemPool->GetGameObject()->GetComponentsInChildren<ExpGem>(gems);
        bool inFlight = false;
        for (ExpGem* g : gems) inFlight |= g->BeingCollected();
        framesWithGemInFlight += inFlight;
        const float fill = static_cast<float>(player->CurrentLevel()) * 1000 + player->CurrentExp();
        expRises += fill > lastExpFill;
        lastExpFill = fill;
        bool holding = false;
        for (InventorySlot* slot : inventory->InventorySlots()) holding |= slot->StoredCount() > 0;
        framesHoldingItems += holding;
        lowestHealth = std::min(lowestHealth, player->CurrentHealth());
        living.clear();
        bool flash = false;
        for (Monster* m : manager->LivingMonsters()) {
            living.insert(m);
            flash |= m->SpriteRenderer()->SharedMaterial() == white;
            if (previous.count(m)) continue;
            ++spawnsSeen;
            // A new monster appears beyond the edge of the screen.
            if (manager->TransformOnScreen(m->GetTransform(), {0, 0})) ++spawnsOnScreen;
        }
        framesWithFlash += flash;
        previous.swap(living);
    }
    for (size_t group = 0; group < 4; ++group) EXPECT_GT(director->SpawnedOfGroup(group), 10) << group;
    EXPECT_GT(spawnsSeen, 100);
    EXPECT_EQ(spawnsOnScreen, 0);
    EXPECT_GT(stats->MonstersKilled(), 50);
    EXPECT_GT(framesWithFlash, 100);
    EXPECT_GT(manager->TextPool()->CountAll(), 0);
    // Healing from the inventory may have made up for it by the end.
    EXPECT_LT(lowestHealth, player->MaxHealth()) << "monsters reached the character";
    EXPECT_GE(manager->GetActiveMonsterCount(), 35) << "kept near the target of 40";
    EXPECT_LE(manager->GetActiveMonsterCount(), 40);
    // Pick-ups: gems drop and fly in, the experience rises, coins are counted, loot is
    // stored in the HUD's slots and used from there.
    EXPECT_GT(framesWithGemInFlight, 600);
    EXPECT_GT(expRises, 80);
    EXPECT_GE(player->CurrentLevel(), 3);
    EXPECT_GT(stats->CoinsGained(), 10);
    EXPECT_GE(director->LootDropped(), 10);
    EXPECT_GT(framesHoldingItems, 1200);
    EXPECT_GE(director->ItemUsesPressed(), 8);
    // Chests stand on the character's way, and it walks into them.
    EXPECT_GE(director->ChestsSpawned(), 4);
    EXPECT_GE(chestsOpened, 3);
    // Every gem the pool made is still its own: none was lost or made elsewhere.
    gems.clear();
    gemPool->GetGameObject()->GetComponentsInChildren<ExpGem>(gems, true);
    EXPECT_EQ(gemPool->CountAll(), static_cast<int>(gems.size()));
    for (const auto& e : log.Entries())
        if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.text;
}

// A minute with experience coming in steadily: every level-up opens the dialog, which
// stops the field, and a number key picks the least picked ability on offer.
TEST_F(PlaygroundTest, LevelUpsPickEveryPassiveThatCanBeOffered) {
    engine::Random::Seed(1);
    ASSERT_TRUE(LoadPlayground());
    auto* director = engine::SceneManager::FindObjectOfType<PlaygroundDirector>();
    auto* player = engine::SceneManager::FindObjectOfType<MainCharacter>();
    auto* abilities = engine::SceneManager::FindObjectOfType<AbilityManager>();
    ASSERT_TRUE(director && player && abilities);
    AbilitySelectionDialog* dialog = player->abilitySelectionDialog;
    ASSERT_NE(dialog, nullptr);
    director->SetScriptedLevelUps(40);
    // Offers only: the chests' loot draws would take turns of the shared random source.
    director->SetChestInterval(0);
    int framesStopped = 0;
    for (int frame = 0; frame < MINUTE; ++frame) {
        Frame(1.0 / 60.0);
        framesStopped += dialog->MenuOpen() ? 1 : 0;
    }
    EXPECT_GE(player->CurrentLevel(), 13);
    EXPECT_GE(director->ScriptedPicks(), 12);
    EXPECT_GT(framesStopped, 12 * 2);
    // The healers and the player's own stats can be offered without weapons; the
    // weapon stats wait for a weapon that has them.
    std::set<std::string> picked;
    for (Ability* a : abilities->OwnedAbilities()) picked.insert(a->GetGameObject()->Name());
    for (const char* name : {"Iron Plate", "Ice Skates", "Blood Pact", "Regeneration"})
        EXPECT_TRUE(picked.count(name)) << name;
    // The blades carry damage, knockback and cooldown values, nothing that flies; the
    // aura damage and knockback; the shooters damage, speed, knockback and cooldown; the
    // throwers damage, knockback, cooldown and a count.
    bool bladeOwned = false, auraOwned = false, shooterOwned = false, throwerOwned = false,
         areaOwned = false, countOwned = false;
    for (Ability* a : abilities->OwnedAbilities()) {
        bladeOwned = bladeOwned || dynamic_cast<MeleeAbility*>(a);
        auraOwned = auraOwned || dynamic_cast<GarlicAbility*>(a) || dynamic_cast<BookAbility*>(a);
        shooterOwned = shooterOwned || dynamic_cast<ProjectileAbility*>(a);
        throwerOwned = throwerOwned || dynamic_cast<ThrowableAbility*>(a) || dynamic_cast<BoomerangAbility*>(a);
        // The aura, the books, the bazooka, the fire bottles and the wells have an area.
        areaOwned = areaOwned || dynamic_cast<GarlicAbility*>(a) || dynamic_cast<BookAbility*>(a) ||
                    dynamic_cast<BazookaGunAbility*>(a) || dynamic_cast<MolotovAbility*>(a) ||
                    dynamic_cast<GravityWellAbility*>(a);
        // The books, the guns, the stars and the throwers have a count.
        countOwned = countOwned || dynamic_cast<BookAbility*>(a) || dynamic_cast<GunAbility*>(a) ||
                     dynamic_cast<ShurikenAbility*>(a);
    }
    countOwned = countOwned || throwerOwned;
    if (!bladeOwned && !shooterOwned && !throwerOwned) {
        EXPECT_FALSE(picked.count("Hourglass"));
    }
    for (const char* name : {"Whetstone", "Heavy Fist"})
        if (!bladeOwned && !auraOwned && !shooterOwned && !throwerOwned) {
            EXPECT_FALSE(picked.count(name)) << name;
        }
    if (!areaOwned) {
        EXPECT_FALSE(picked.count("Wide Reach"));
    }
    if (!countOwned) {
        EXPECT_FALSE(picked.count("Twin Quiver"));
    }
    // Only what flies has a speed.
    if (!shooterOwned) {
        EXPECT_FALSE(picked.count("Hawk Feather"));
    }
    EXPECT_GE(abilities->abilityContainer.size(), 4u);
    EXPECT_GT(player->MovementSpeed()->Value(), player->Blueprint()->movespeed);
    for (const auto& e : log.Entries())
        if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.text;
}

// The director fills the pools for its field before the first spawn, and again for a
// bigger target: each group for twice its even share and a quarter more (the places of
// a whole group still dying may be refilled at once, while some struck before it still
// die), gems for the field and its litter, coins for a minute of the director's drops.
TEST_F(PlaygroundTest, ThePoolsAreFilledForTheFieldBeforeItsFirstSpawn) {
    engine::Random::Seed(3);
    ASSERT_TRUE(LoadPlayground());
    auto* director = engine::SceneManager::FindObjectOfType<PlaygroundDirector>();
    auto* manager = engine::SceneManager::FindObjectOfType<EntityManager>();
    auto* level = engine::AssetDatabase::Load<LevelBlueprint>(PlaygroundScene::LEVEL);
    ASSERT_TRUE(director && manager && level);
    ASSERT_EQ(level->monsters.size(), 4u);
    const auto poolsHold = [&](int32_t each) {
        for (int32_t g = 0; g < 4; ++g) EXPECT_EQ(manager->GetMonsterPool(g)->CountAll(), each) << "group " << g;
    };
    director->SetTargetMonsters(40);
    director->SetSpawnsPerSecond(0);
    Frame(1.0 / 60.0);
    EXPECT_EQ(manager->ReservedCrowd(), 40);
    EXPECT_EQ(manager->GetActiveMonsterCount(), 40);
    poolsHold(2 * 10 + 3);
    EXPECT_EQ(manager->GemPool()->CountAll(), EntityManager::GemReserve(*level, 40));
    // Coins lie until the character walks over them: a minute of drops at one each 1.5 s.
    EXPECT_EQ(manager->GetCoinPool()->CountAll(), 40);
    for (int i = 0; i < 60; ++i) Frame(1.0 / 60.0);
    poolsHold(2 * 10 + 3);

    director->SetTargetMonsters(100);
    Frame(1.0 / 60.0);
    EXPECT_EQ(manager->ReservedCrowd(), 100);
    poolsHold(2 * 25 + 7);
    EXPECT_EQ(manager->GemPool()->CountAll(), EntityManager::GemReserve(*level, 100));
}

// A bomb over a full field, struck at a steady beat before it: the numbers of the hits
// before still float and those struck before still die while the field refills at
// once, and all of it comes out of the pools as they were filled.
TEST_F(PlaygroundTest, ABombOverAFullFieldIsServedFromThePoolsAsFilled) {
    engine::Random::Seed(3);
    ASSERT_TRUE(LoadPlayground());
    auto* director = engine::SceneManager::FindObjectOfType<PlaygroundDirector>();
    auto* manager = engine::SceneManager::FindObjectOfType<EntityManager>();
    auto* player = engine::SceneManager::FindObjectOfType<MainCharacter>();
    ASSERT_TRUE(director && manager && player);
    constexpr int32_t FIELD = 200;
    director->SetTargetMonsters(FIELD);
    director->SetSpawnsPerSecond(0);
    director->SetDirectMovement(true);
    director->SetStrike(0.1f, 5.5f, 4);
    player->abilitySelectionDialog = nullptr;  // level-ups without a dialog to answer
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            if (player->CurrentHealth() < player->MaxHealth() * 0.5f) player->GainHealth(player->MaxHealth());
            Frame(0.02);
        }
    };
    // Struck for a while, until nearly the whole field stands on screen: the bomb's
    // numbers and those of the last strikes are then more than the field's monsters.
    const auto onScreen = [&] {
        int n = 0;
        for (Monster* m : manager->LivingMonsters()) n += manager->TransformOnScreen(m->GetTransform(), {1, 1});
        return n;
    };
    frames(100);
    for (int i = 0; i < 2000 && onScreen() < FIELD * 19 / 20; ++i) frames(1);
    ASSERT_GE(onScreen(), FIELD * 19 / 20);
    ASSERT_EQ(manager->GetActiveMonsterCount(), FIELD);
    int made[4];
    for (int32_t g = 0; g < 4; ++g) made[g] = manager->GetMonsterPool(g)->CountAll();
    const int numbers = manager->TextPool()->CountAll();
    ASSERT_GT(manager->TextPool()->CountActive(), 0) << "the strikes' numbers still float";
    const int struck = director->Strikes();

    manager->DamageAllVisibileEnemies(40);  // the bomb's damage
    EXPECT_GE(FIELD - manager->GetActiveMonsterCount(), FIELD * 19 / 20);
    frames(40);  // the refill, the deaths played out, the dead back in their pools
    EXPECT_GT(director->Strikes(), struck);
    EXPECT_EQ(manager->GetActiveMonsterCount(), FIELD);
    for (int32_t g = 0; g < 4; ++g) EXPECT_EQ(manager->GetMonsterPool(g)->CountAll(), made[g]) << "group " << g;
    EXPECT_EQ(manager->TextPool()->CountAll(), numbers);
}

// Scripted picks that aim at coverage: each offer is answered through the dialog's
// number keys, a weapon family not yet owned first, then a passive not yet owned, until
// the character owns every weapon family and every passive of the level.
TEST_F(PlaygroundTest, CoveringPicksOwnEveryWeaponFamilyAndEveryPassive) {
    engine::Random::Seed(5);
    ASSERT_TRUE(LoadPlayground());
    auto* director = engine::SceneManager::FindObjectOfType<PlaygroundDirector>();
    auto* player = engine::SceneManager::FindObjectOfType<MainCharacter>();
    auto* abilities = engine::SceneManager::FindObjectOfType<AbilityManager>();
    ASSERT_TRUE(director && player && abilities);
    director->SetScriptedLevelUps(60);
    director->SetCoveringPicks(true);
    std::vector<Ability*> passives;
    const auto levelsOwned = [&] {
        int32_t sum = 0;
        for (Ability* a : abilities->OwnedAbilities()) sum += a->Level();
        return sum;
    };
    for (Ability* a : abilities->NewAbilities())
        if (PlaygroundDirector::WeaponFamily(a) == PlaygroundDirector::NO_FAMILY) passives.push_back(a);
    for (Ability* a : abilities->OwnedAbilities())
        if (PlaygroundDirector::WeaponFamily(a) == PlaygroundDirector::NO_FAMILY) passives.push_back(a);
    ASSERT_EQ(passives.size(), 10u);
    const int32_t startLevel = player->CurrentLevel(), startLevels = levelsOwned();
    const auto covered = [&] {
        bool family[PlaygroundDirector::FAMILIES] = {};
        for (Ability* a : abilities->OwnedAbilities())
            if (const int32_t f = PlaygroundDirector::WeaponFamily(a); f != PlaygroundDirector::NO_FAMILY) family[f] = true;
        for (bool owned : family)
            if (!owned) return false;
        for (Ability* p : passives)
            if (!p->Owned()) return false;
        return true;
    };
    int frame = 0;
    for (; frame < 4 * MINUTE && !(covered() && director->ScriptedPicks() >= 12); ++frame) Frame(1.0 / 60.0);
    // No more experience from the script; the offers still up are answered, and with
    // the dialog closed every key tapped has been read.
    director->SetScriptedLevelUps(0);
    AbilitySelectionDialog* dialog = player->abilitySelectionDialog;
    ASSERT_NE(dialog, nullptr);
    for (int i = 0; i < 600 && dialog->MenuOpen(); ++i) Frame(1.0 / 60.0);
    ASSERT_FALSE(dialog->MenuOpen());
    EXPECT_TRUE(covered()) << "after " << frame << " frames and " << director->ScriptedPicks() << " picks";
    EXPECT_GE(director->ScriptedPicks(), 12);
    EXPECT_GE(player->CurrentLevel() - startLevel, 12);
    // Every scripted key press became one pick: a new ability or a level of an owned one.
    EXPECT_EQ(levelsOwned() - startLevels, director->ScriptedPicks());
    for (Ability* p : passives) EXPECT_TRUE(p->Owned()) << p->GetGameObject()->Name();
    for (const auto& e : log.Entries())
        if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.text;
}

// What a player must see on the last frame of the minute: the field, the character at
// the centre, monsters of each kind in their own colours, damage numbers and the HUD
// bars. Colours are those of the battle content.
TEST(PlaygroundCaptureTest, TheLastFrameShowsFieldCharacterMonstersNumbersAndBars) {
    testing_support::TempDir dir;
    const std::string png = dir / "playground.png";
    // Coins are in the air only for moments: this seed's last frame catches some.
    ASSERT_EQ(RunNocthar("--headless --scene playground --seed 5 --frames " + std::to_string(MINUTE) + " --capture " + png), 0);
    Image img;
    ASSERT_TRUE(img.Load(png));
    ASSERT_EQ(img.w, 1280);
    ASSERT_EQ(img.h, 720);
    using U = unsigned char;
    const int field = img.Count(0, 60, 1280, 720, [](U r, U g, U b) { return g >= 60 && g <= 110 && r < 75 && b < 85 && g > r + 10; });
    EXPECT_GT(field, 1280 * 660 * 6 / 10) << "the ground covers the field";
    const int character = img.Count(600, 300, 680, 380, [](U r, U, U b) { return b > 200 && r < 120; });
    EXPECT_GT(character, 40) << "the blue figure at the centre";

    struct Kind {
        const char* name;
        bool (*is)(U, U, U);
    };
    const Kind kinds[] = {
        {"melee crimson", [](U r, U g, U b) { return r > 180 && g < 80 && b < 90; }},
        {"ranged orange", [](U r, U g, U b) { return r > 220 && g > 120 && g < 170 && b < 70; }},
        {"throwing lime", [](U r, U g, U b) { return g > 200 && r > 110 && r < 170 && b < 90; }},
        {"boomerang violet", [](U r, U g, U b) { return b > 200 && r > 140 && r < 190 && g < 110; }},
    };
    for (const Kind& k : kinds) EXPECT_GT(img.Count(0, 60, 1280, 720, k.is), 150) << k.name;

    // What the monsters fire: the cyan blades of the boomerangs and the blasts (the
    // explosions' yellow or the molotov fire's orange) spread over the ground.
    const int blades = img.Count(0, 60, 1280, 720, [](U r, U g, U b) { return r < 120 && g > 170 && b > 200; });
    EXPECT_GT(blades, 30) << "boomerang blades in flight";
    const int blasts = img.Count(0, 60, 1280, 720, [](U r, U g, U b) {
        return (r > 200 && g > 90 && g < 150 && b < 60) || (r > 230 && g > 190 && b < 140);
    });
    EXPECT_GT(blasts, 400) << "an explosion or a fire";

    const int numbers = img.Count(0, 60, 1280, 720, [](U r, U g, U b) { return r > 245 && g > 225 && b > 140 && b < 215; });
    EXPECT_GT(numbers, 6) << "pale yellow damage digits";
    const int healthFill = img.Count(18, 30, 200, 44, [](U r, U g, U b) { return r > 190 && g < 80 && b < 90; });
    EXPECT_GT(healthFill, 500) << "the health bar's red fill, top left";
    // Its dark back, or the blue fill where experience has filled it.
    const int expBack = img.Count(0, 0, 1280, 12, [](U r, U g, U b) {
        return (r < 40 && g < 40 && b < 50) || (b > 220 && r < 90 && g > 140 && g < 190);
    });
    EXPECT_GT(expBack, 1280 * 8) << "the experience bar along the top";
    const int expFill = img.Count(0, 0, 1280, 12, [](U r, U g, U b) { return b > 220 && r < 90 && g > 140 && g < 190; });
    EXPECT_GT(expFill, 1280 * 2) << "the experience bar has risen";

    const int gems = img.Count(0, 60, 1280, 720, [](U r, U g, U b) { return r > 160 && r < 215 && g > 180 && g < 225 && b > 240; });
    EXPECT_GT(gems, 40) << "lavender gems and their trails";
    const int coins = img.Count(0, 60, 1280, 630, [](U r, U g, U b) { return r > 190 && g > 120 && g < 160 && b > 55 && b < 95; });
    EXPECT_GT(coins, 20) << "bronze coins";
    // The inventory row at the bottom centre: four dark frames with the kinds' pictures.
    const int slots = img.Count(490, 640, 790, 706, [](U r, U g, U b) { return r < 40 && g < 50 && b < 60 && b > r; });
    EXPECT_GT(slots, 4 * 64 * 64 / 3) << "the slot frames";
    for (int i = 0; i < 4; ++i) {
        const int x0 = 640 + (i * 2 - 3) * 38 - 22;
        const int pictured = img.Count(x0, 650, x0 + 44, 694, [](U r, U g, U b) { return r > 70 || g > 70 || b > 80; });
        EXPECT_GT(pictured, 40) << "the picture of slot " << i + 1;
    }
}

// Death sequences and the shockwave run on the entity manager; leaving the scene in
// the middle of them leaves nothing behind that calls into the objects gone with it.
TEST_F(PlaygroundTest, LeavingTheSceneMidSequenceLeavesNoListenerOrRoutineBehind) {
    engine::Random::Seed(3);
    if (engine::SceneManager::BuildIndexOf("playground") < 0)
        engine::SceneManager::Register(PlaygroundScene::BUILD_INDEX, PlaygroundScene::NAME, &PlaygroundScene::Build);
    engine::SceneManager::Register(9, "empty", [](engine::Scene&) {});
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(PlaygroundScene::BUILD_INDEX));
    Frames(600, 1.0 / 60.0);
    auto* manager = engine::SceneManager::FindObjectOfType<EntityManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_GT(manager->GetActiveMonsterCount(), 0);
    int killed = 0;
    for (Monster* m : manager->LivingMonsters()) m->OnKilled().Add([&killed](Monster*) { ++killed; });
    manager->KillAllMonsters();
    manager->CollectAllCoinsAndGems();
    Frame(1.0 / 60.0);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(9));
    Frames(120, 1.0 / 60.0);
    EXPECT_EQ(killed, 0) << "the sequences ended with their scene";
    EXPECT_EQ(engine::SceneManager::FindObjectOfType<EntityManager>(), nullptr);
}
