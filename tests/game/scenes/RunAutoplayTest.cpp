// The scripted player of whole runs: it fights at the edge of the crowd, answers the
// level-up offers through the dialog's keys, ends with the result screen's statistics,
// and a run repeats exactly for its seed, in this process and from the executable.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <sys/wait.h>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/abilities/Ability.hpp"
#include "game/abilities/AbilityContainer.hpp"
#include "game/abilities/AbilitySelectionDialog.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/MainCharacter.hpp"
#include "game/battle/pickups/Health.hpp"
#include "game/battle/pickups/Inventory.hpp"
#include "game/battle/pickups/InventorySlot.hpp"
#include "game/battle/projectiles/Projectile.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/run/GameOverDialog.hpp"
#include "game/run/LevelManager.hpp"
#include "game/run/RunFixture.hpp"
#include "game/scenes/GameScene.hpp"
#include "game/scenes/RunAutoplay.hpp"
#include "support/CapturedImage.hpp"

using namespace Nocthar;

namespace {
struct Output {
    int code = -1;
    std::string text;
};

// The executable's stdout and exit code, with its preferences and settings kept in home.
Output RunNocthar(const std::string& args, const std::string& home) {
    const std::string cmd = "XDG_DATA_HOME=" + home + "/data XDG_CONFIG_HOME=" + home + "/config " +
                            std::string(NOCTHAR_TEST_BINARY_DIR) + "/nocthar " + args + " 2>/dev/null";
    Output out;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buf;
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.text.append(buf.data(), n);
    const int status = pclose(pipe);
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string Line(const std::string& block, const std::string& key) {
    std::smatch m;
    return std::regex_search(block, m, std::regex(key + ": ([^\n]*)")) ? m[1].str() : std::string();
}

constexpr double FRAME = 1.0 / 60.0;
}  // namespace

class RunAutoplayTest : public run_test::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        if (!engine::SceneManager::IsRegistered(GameScene::BUILD_INDEX))
            engine::SceneManager::Register(GameScene::BUILD_INDEX, GameScene::NAME, &GameScene::Build);
    }

    // A run of the mode from the seed under the scripted player, to its end; offers
    // counts the level-up dialog's openings.
    RunAutoplay* PlayWholeRun(const char* mode, uint64_t seed, int32_t* offers = nullptr) {
        engine::Random::Seed(seed);
        CrossSceneData::SetPlayMode(mode);
        RunAutoplay::SetEnabled(true);
        if (!engine::SceneManager::LoadSceneNow(GameScene::BUILD_INDEX)) return nullptr;
        auto* player = engine::SceneManager::FindObjectOfType<RunAutoplay>();
        bool open = false;
        for (int i = 0; player && i < 60 * 800 && !engine::Application::QuitRequested(); ++i) {
            Frame(FRAME);
            const bool now = player->abilitySelectionDialog && player->abilitySelectionDialog->MenuOpen();
            if (offers && now && !open) ++*offers;
            open = now;
        }
        return player;
    }

    // A Normal run under the scripted player, one frame in.
    RunAutoplay* StartNormalRun() {
        CrossSceneData::SetPlayMode("Normal");
        RunAutoplay::SetEnabled(true);
        if (!engine::SceneManager::LoadSceneNow(GameScene::BUILD_INDEX)) return nullptr;
        Frame(FRAME);
        return engine::SceneManager::FindObjectOfType<RunAutoplay>();
    }
    // A Normal run with the field emptied and the player drawn by nothing but what a
    // test puts there: no gem or coin draws it, no turn carries it.
    RunAutoplay* StartOnAnEmptyField() {
        RunAutoplay* player = StartNormalRun();
        if (!player) return nullptr;
        player->seekRadius = 0;
        player->wanderWeight = 0;
        player->entityManager->KillAllMonsters();
        Frame(FRAME);
        return player;
    }
};

TEST_F(RunAutoplayTest, PlaysThroughTheDialogToTheResultScreenAndReportsIt) {
    int32_t offers = 0;
    RunAutoplay* player = PlayWholeRun("Normal", 9, &offers);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->Finished());
    EXPECT_TRUE(engine::Application::QuitRequested());
    auto* director = engine::SceneManager::FindObjectOfType<LevelManager>();
    ASSERT_TRUE(director->RunEnded());
    const GameOverData& report = director->gameOverDialog->Report();
    EXPECT_TRUE(report.result == "Defeated" || report.result == "Victory") << report.result;

    // Every pick went through a card: the HUD's slot levels add up to the picks.
    ASSERT_GT(player->Picks(), 1);
    int32_t levels = 0;
    for (AbilityContainer* slot : player->character->GetAbilityManager()->abilityContainer) levels += slot->Level();
    EXPECT_EQ(levels, player->Picks());
    // One pick per offer, and an offer at every level-up (ability chests offer too).
    EXPECT_EQ(offers, player->Picks());
    EXPECT_GE(offers, player->character->CurrentLevel() - 1) << "an offer per level-up";
    EXPECT_GT(report.monstersKilled, 0);

    // The printed block is the result screen's report.
    const std::string block = RunAutoplay::LastSummary();
    EXPECT_EQ(block, player->Summary());
    EXPECT_EQ(Line(block, "Mode"), "Normal");
    EXPECT_EQ(Line(block, "Result"), report.result);
    EXPECT_EQ(Line(block, "Time"), std::to_string(report.playTime) + " s");
    EXPECT_EQ(Line(block, "Monsters killed"), std::to_string(report.monstersKilled));
    EXPECT_EQ(Line(block, "Damage dealt"), std::to_string(report.damageDealt));
    EXPECT_EQ(Line(block, "Score"), std::to_string(report.point));
    EXPECT_EQ(report.point, GameOverDialog::CalculatePoint("Normal", report.playTime, report.damageDealt,
                                                           report.monstersKilled, report.result == "Victory"));
}

// Two runs in one process, each after a reset, repeat exactly: nothing of the first run
// (a pause flag, a refreshed dialog, the random source's state) reaches the second.
TEST_F(RunAutoplayTest, ARunRepeatsExactlyAfterAReset) {
    RunAutoplay* first = PlayWholeRun("Cursed", 6);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->Finished());
    const std::string block = RunAutoplay::LastSummary();
    engine::Application::Reset();
    RunAutoplay* second = PlayWholeRun("Cursed", 6);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(RunAutoplay::LastSummary(), block);
}

TEST_F(RunAutoplayTest, SteersAwayFromACrowdAndUpToALoneMonster) {
    RunAutoplay* player = StartOnAnEmptyField();
    ASSERT_NE(player, nullptr);
    EntityManager* entities = player->entityManager;
    const engine::Vector2 p = player->character->Position();
    MonsterBlueprint* ghoul = player->director->Level()->monsters[0].monsterBlueprints[0];
    const auto spawn = [&](engine::Vector2 offset) { return entities->SpawnMonster(0, p + offset, ghoul, 0, 0); };

    ASSERT_NE(spawn({3, 0}), nullptr);
    const engine::Vector2 alone = player->Steering();
    EXPECT_GT(alone.x, 0.8f) << "up to the lone monster on the right";

    ASSERT_NE(spawn({0.5f, 0}), nullptr);
    ASSERT_NE(spawn({0.6f, 0.3f}), nullptr);
    ASSERT_NE(spawn({0.6f, -0.3f}), nullptr);
    const engine::Vector2 crowd = player->Steering();
    EXPECT_LT(crowd.x, -0.8f) << "away from the crowd on the right";
    EXPECT_LE(crowd.SqrMagnitude(), 1.0001f);
}

// From the executable, per play mode: the run ends in victory or defeat, the block is
// printed, the exit code is 0, and the same seed gives the same block again.
class RunAutoplayProcessTest : public testing::TestWithParam<std::pair<const char*, int>> {};

TEST_P(RunAutoplayProcessTest, AWholeRunEndsAndRepeatsForItsSeed) {
    const auto [mode, seed] = GetParam();
    testing_support::TempDir home;
    const std::string args =
        std::string("--headless --scene game --mode ") + mode + " --seed " + std::to_string(seed) + " --autoplay";
    const Output first = RunNocthar(args, home.Path());
    ASSERT_EQ(first.code, 0) << first.text;
    EXPECT_NE(first.text.find("== Run statistics ==\n"), std::string::npos) << first.text;
    EXPECT_NE(first.text.find("== End of run statistics ==\n"), std::string::npos) << first.text;
    EXPECT_EQ(Line(first.text, "Mode"), mode);
    EXPECT_TRUE(std::regex_search(first.text, std::regex("\nResult: (Victory|Defeated)\n"))) << first.text;
    EXPECT_TRUE(std::regex_search(first.text, std::regex("\nScore: [0-9]+\n"))) << first.text;

    const Output second = RunNocthar(args, home.Path());
    EXPECT_EQ(second.code, 0);
    EXPECT_EQ(second.text, first.text);
}

INSTANTIATE_TEST_SUITE_P(Modes, RunAutoplayProcessTest,
                         testing::Values(std::pair{"Normal", 2}, std::pair{"Hard", 9}, std::pair{"Cursed", 5}),
                         [](const auto& info) { return std::string(info.param.first); });

TEST(RunAutoplayOptionsTest, TheSeedMattersAnEndedRunIsCapturedAndOnlyTheGameSceneIsPlayed) {
    testing_support::TempDir home;
    const std::string args = "--headless --mode Normal --autoplay --frames 1800 --seed ";
    const Output one = RunNocthar(args + "1", home.Path());
    const Output two = RunNocthar(args + "2", home.Path());
    ASSERT_EQ(one.code, 0);
    ASSERT_EQ(two.code, 0);
    // Cut short by --frames: the statistics so far.
    EXPECT_EQ(Line(one.text, "Result"), "Unfinished");
    EXPECT_EQ(Line(one.text, "Time"), "30 s");
    EXPECT_NE(one.text, two.text);

    // A run that ends before its last frame is captured as it ended: the result screen.
    const std::string png = home / "end.png";
    const Output ended = RunNocthar("--headless --mode Normal --seed 2 --autoplay --frames 100000 --capture " + png,
                                    home.Path());
    ASSERT_EQ(ended.code, 0);
    EXPECT_TRUE(std::regex_search(ended.text, std::regex("\nResult: (Victory|Defeated)\n"))) << ended.text;
    testing_support::CapturedImage image;
    ASSERT_TRUE(image.Load(png));
    EXPECT_GT(image.Count(330, 130, 950, 620, [](int r, int g, int b) { return r < 40 && g < 30 && b > 25 && b < 60; }),
              100000)
        << "the result screen's panel";

    EXPECT_EQ(RunNocthar("--headless --scene playground --autoplay --frames 1", home.Path()).code, 2);
    EXPECT_EQ(RunNocthar("--headless --scene menu --autoplay --frames 1", home.Path()).code, 2);
}

namespace {
// The level's ability of the kind (its template's file name), from the run's manager.
Ability* OfKind(AbilityManager* abilities, const std::string& kind) {
    for (const auto* pool : {&abilities->NewAbilities(), &abilities->OwnedAbilities()})
        for (Ability* a : *pool) {
            const std::string name = a->GetGameObject()->Name();
            for (engine::Template* prefab : engine::SceneManager::FindObjectOfType<LevelManager>()->Level()->abilityPrefabs)
                if (prefab && prefab->Root().value("name", std::string()) == name &&
                    std::filesystem::path(prefab->Path()).stem() == kind)
                    return a;
        }
    return nullptr;
}
}  // namespace

// Unarmed it takes a weapon, one that strikes on its own over one that strikes only
// where the character runs; armed, the armour and a level of a weapon it has beat a
// weapon too many. An offer of nothing worth having is redrawn while it may be.
TEST_F(RunAutoplayTest, PicksWeaponsThatStrikeOnTheirOwnThenWhatMakesThemStronger) {
    RunAutoplay* player = StartNormalRun();
    ASSERT_NE(player, nullptr);
    AbilityManager* abilities = player->character->GetAbilityManager();
    const auto kind = [&](const char* k) {
        Ability* a = OfKind(abilities, k);
        EXPECT_NE(a, nullptr) << k;
        return a;
    };
    Ability *aura = kind("aura"), *books = kind("books"), *gun = kind("gun"), *stab = kind("stab"),
            *armor = kind("armor_upgrade"), *damage = kind("damage_upgrade"), *well = kind("gravity_well"),
            *knockback = kind("knockback_upgrade");
    ASSERT_TRUE(aura && books && gun && stab && armor && damage && well && knockback);

    struct Case {
        std::vector<Ability*> offer;
        bool mayRedraw;
        int32_t pick;
    };
    const Case unarmed[] = {
        {{damage, armor, aura}, true, 2},
        {{gun, books, stab}, true, 1},
        {{damage, armor, knockback}, true, -1},
        {{damage, armor, knockback}, false, 1},
        {{well, gun}, true, 1},
    };
    for (const Case& c : unarmed) EXPECT_EQ(player->ChoosePick(c.offer, c.mayRedraw), c.pick);

    // Five weapons in hand, aura among them.
    const std::vector<Ability*> hand = {aura, books, gun, stab, kind("boomerang")};
    for (Ability* w : hand) w->Select();
    abilities->ReturnAbilities(hand);  // as a closed offer puts them in the owned pool
    ASSERT_TRUE(abilities->OwnedAbilities().Contains(aura));
    const Case armed[] = {
        {{well, armor, knockback}, true, 1},
        {{kind("shuriken"), aura, damage}, true, 1},
        {{knockback, kind("projectile_speed_upgrade")}, true, -1},
    };
    for (const Case& c : armed) EXPECT_EQ(player->ChoosePick(c.offer, c.mayRedraw), c.pick);
}

// A shot flying straight at the character is stepped out of, not run from along its
// line, which it would catch up on.
TEST_F(RunAutoplayTest, StepsOutOfTheLineOfAShot) {
    engine::Random::Seed(3);
    RunAutoplay* player = StartOnAnEmptyField();
    ASSERT_NE(player, nullptr);
    EntityManager* entities = player->entityManager;
    const engine::Vector2 p = player->character->Position();
    const int32_t pool =
        entities->AddPoolForProjectile(engine::AssetDatabase::Load<engine::Template>("battle/templates/projectile.json"));
    Projectile* shot =
        entities->SpawnProjectile(pool, p + engine::Vector2{1.6f, 0}, 1, 0, 4, engine::LayerMask::Of(engine::LayerNames::Find("Player")));
    ASSERT_NE(shot, nullptr);
    shot->Launch({-1, 0});
    Frame(FRAME);  // the physics world sees the shot where it is
    const engine::Vector2 v = player->Steering();
    EXPECT_GT(std::abs(v.y), 0.7f) << v.x << ", " << v.y;
}

// A blade strikes where the character looks as the stroke starts, so the character
// faces the monster in its reach for the few frames before the stroke, though running
// that way for long would be a poor way to go; between strokes it keeps away.
TEST_F(RunAutoplayTest, FacesAMonsterInABladesReachAsTheStrokeIsDue) {
    for (const char* blade : {"slash", "stab"}) {
        SCOPED_TRACE(blade);
        engine::Random::Seed(3);
        RunAutoplay* player = StartOnAnEmptyField();
        ASSERT_NE(player, nullptr);
        AbilityManager* abilities = player->character->GetAbilityManager();
        EntityManager* entities = player->entityManager;
        MonsterBlueprint* ghoul = player->director->Level()->monsters[0].monsterBlueprints[0];
        const auto monsterAtTheRight = [&] {
            entities->KillAllMonsters();
            Frame(FRAME);
            return entities->SpawnMonster(0, player->character->Position() + engine::Vector2{0.9f, 0}, ghoul, 0, 0);
        };
        Ability* weapon = OfKind(abilities, blade);
        ASSERT_NE(weapon, nullptr);
        ASSERT_NE(monsterAtTheRight(), nullptr);
        weapon->Select();  // taken now: its first stroke is due at once
        abilities->ReturnAbilities({weapon});
        const engine::Vector2 due = player->Steering();
        EXPECT_GT(due.x, 0.8f) << "facing the monster: " << due.x << ", " << due.y;

        Frame(FRAME);  // the stroke starts; the next is a cooldown away
        ASSERT_NE(monsterAtTheRight(), nullptr);
        const engine::Vector2 between = player->Steering();
        EXPECT_LT(between.x, 0) << "away from the monster: " << between.x << ", " << between.y;
    }
}

// Items are used through their slot, as a player clicks it: first aid once hurt, not
// before.
TEST_F(RunAutoplayTest, UsesFirstAidThroughItsSlotOnceHurt) {
    engine::Screen::SetSize(1280, 720);
    RunAutoplay* player = StartNormalRun();
    ASSERT_NE(player, nullptr);
    EntityManager* entities = player->entityManager;
    entities->KillAllMonsters();
    Inventory* inventory = entities->GetInventory();
    ASSERT_NE(inventory, nullptr);
    auto* firstAid = engine::AssetDatabase::Load<engine::Template>("battle/templates/health.json");
    ASSERT_NE(firstAid, nullptr);
    auto* item = engine::Instantiate(*firstAid)->GetComponent<Health>();
    item->Init(entities, player->character);
    item->Setup(false, true);
    InventorySlot* slot = inventory->AddItem(item);
    ASSERT_NE(slot, nullptr);

    Frames(30, FRAME);
    EXPECT_EQ(slot->StoredCount(), 1) << "kept while the character is well";

    static_cast<IDamageable*>(player->character)->TakeDamage(60, {});
    const float hurt = player->character->CurrentHealth();
    // Within a few frames of the field running (an offer of the level-ups from the
    // starting gems may stand first); the field may bring more first aid meanwhile, so
    // the use is seen as the slot's count going down.
    bool used = false;
    for (int i = 0; i < 120 && !used; ++i) {
        const int32_t before = slot->StoredCount();
        Frame(FRAME);
        used = slot->StoredCount() < before;
    }
    EXPECT_TRUE(used);
    EXPECT_GT(player->character->CurrentHealth(), hurt + 20);
}
