// What a player sees with every weapon of the level at its top level, on an empty
// field: a blade out next to the character, the books circling it, the aura round it,
// the gatling and the bazooka beside it with bullets and stars flying ahead, and a fire,
// a well, a grenade and a boomerang thrown. Colours are those of the weapons' content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/abilities/Ability.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/abilities/weapons/Book.hpp"
#include "game/abilities/weapons/MeleeAbility.hpp"
#include "game/battle/boomerangs/Boomerang.hpp"
#include "game/battle/throwables/GrenadeThrowable.hpp"
#include "game/scenes/PlaygroundDirector.hpp"
#include "game/scenes/PlaygroundScene.hpp"
#include "support/CapturedImage.hpp"
#include "support/EngineTest.hpp"

using namespace Nocthar;

class EveryWeaponCaptureTest : public testing_support::EngineTest {};

TEST_F(EveryWeaponCaptureTest, TheFieldShowsEveryWeaponFamilyAtWork) {
    using testing_support::CapturedImage;
    engine::Random::Seed(4);
    if (engine::SceneManager::BuildIndexOf("playground") < 0)
        engine::SceneManager::Register(PlaygroundScene::BUILD_INDEX, PlaygroundScene::NAME, &PlaygroundScene::Build);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(PlaygroundScene::BUILD_INDEX));
    auto* director = engine::SceneManager::FindObjectOfType<PlaygroundDirector>();
    auto* abilities = engine::SceneManager::FindObjectOfType<AbilityManager>();
    ASSERT_TRUE(director && abilities);
    director->SetTargetMonsters(0);
    director->SetSpawnsPerSecond(0);
    director->SetScriptedMovement(false);  // the character stands at the centre
    engine::Application::RunFrame(1.0f / 60);
    std::vector<Ability*> weapons;
    bool family[PlaygroundDirector::FAMILIES] = {};
    for (Ability* a : abilities->NewAbilities())
        if (const int32_t f = PlaygroundDirector::WeaponFamily(a); f != PlaygroundDirector::NO_FAMILY) {
            weapons.push_back(a);
            family[f] = true;
        }
    for (bool f : family) ASSERT_TRUE(f);
    for (Ability* a : weapons)
        while (a->RequirementsMet()) a->Select();
    abilities->ReturnAbilities(weapons);
    for (int i = 0; i < 230; ++i) engine::Application::RunFrame(1.0f / 60);

    // The blades are out for moments: the capture is of the first frame that has one.
    const std::string path = std::string(NOCTHAR_TEST_BINARY_DIR) + "/every_weapon_" + std::to_string(::getpid()) + ".png";
    std::vector<engine::SpriteRenderer*> blades;
    for (int i = 0; i < 240 && blades.empty(); ++i) {
        std::filesystem::remove(path);
        engine::Graphics::CaptureNextFrame(path);
        engine::Application::RunFrame(1.0f / 60);
        for (Ability* a : weapons)
            if (auto* m = dynamic_cast<MeleeAbility*>(a))
                if (m->WeaponSprite() && m->WeaponSprite()->engine::Component::Enabled() &&
                    m->WeaponSprite()->GetGameObject()->ActiveInHierarchy())
                    blades.push_back(m->WeaponSprite());
    }
    ASSERT_FALSE(blades.empty()) << "no blade out in four seconds";
    CapturedImage img;
    ASSERT_TRUE(img.Load(path)) << path;
    if (const char* keep = std::getenv("NOCTHAR_KEEP_CAPTURES")) {
        std::error_code ignored;
        std::filesystem::copy_file(path, std::filesystem::path(keep) / "every_weapon.png",
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }
    std::filesystem::remove(path);
    ASSERT_EQ(img.w, 1280);

    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // Where an object of the field is on the picture: a box of 2 * half pixels around it.
    const auto around = [&](engine::Transform* t, int half, auto&& test) {
        const engine::Vector3 p = camera->WorldToScreenPoint(t->Position());
        const int x = static_cast<int>(p.x), y = img.h - static_cast<int>(p.y);
        return img.Count(std::clamp(x - half, 0, img.w), std::clamp(y - half, 0, img.h), std::clamp(x + half, 0, img.w),
                         std::clamp(y + half, 0, img.h), test);
    };
    using U = unsigned char;
    const auto near = [](int r, int g, int b) {
        return [=](U pr, U pg, U pb) { return std::abs(pr - r) <= 12 && std::abs(pg - g) <= 12 && std::abs(pb - b) <= 12; };
    };
    // Blades: what no other weapon has, the stabs' brown hilts, the dagger's red and
    // the slash's white edge (the stars' steel is too like the blades' own).
    const auto hilt = near(0x7a, 0x4e, 0x24), daggerHilt = near(0x5a, 0x1a, 0x1a), blood = near(0xc0, 0x14, 0x1f);
    const auto bladeOnly = [&](U r, U g, U b) {
        return hilt(r, g, b) || daggerHilt(r, g, b) || blood(r, g, b) || (r > 245 && g > 245 && b > 245);
    };
    int bladePixels = 0;
    for (engine::SpriteRenderer* s : blades) bladePixels += around(s->GetTransform(), 48, bladeOnly);
    EXPECT_GT(bladePixels, 30) << "a blade out";
    // The books' violet covers.
    int books = 0;
    for (Book* b : engine::SceneManager::FindObjectsOfType<Book>()) {
        ++books;
        EXPECT_GT(around(b->GetTransform(), 20, near(0x7a, 0x3f, 0xc0)), 20) << "a violet book";
    }
    EXPECT_GE(books, 2);
    // The aura's pale green rim round the character.
    const auto auraRim = [](U r, U g, U b) { return g > 150 && g > r + 25 && g > b + 40 && r > 90; };
    EXPECT_GT(img.Count(340, 60, 940, 720, auraRim), 300) << "the aura's rim";
    // The gatling's grey and the bazooka's green beside the character.
    EXPECT_GT(img.Count(640 - 110, 360 - 110, 640 + 110, 360 + 110, near(0x8d, 0x98, 0xa3)), 30) << "the gatling";
    EXPECT_GT(img.Count(640 - 90, 360 - 90, 640, 360, near(0x5d, 0x7a, 0x45)), 40) << "the bazooka";
    EXPECT_GT(img.Count(660, 60, 1280, 720, near(0xff, 0xb0, 0x20)), 30) << "the gun's bullets";
    EXPECT_GT(img.Count(660, 60, 1280, 720, near(0xd6, 0xe2, 0xf0)), 60) << "the stars";
    // The throwers, as their own capture checks them.
    const auto fire = [](U r, U g, U b) { return r > 200 && g > 90 && g < 170 && b < 80; };
    const auto wellRing = [](U r, U g, U b) { return r > 100 && r < 175 && g > 190 && b > 210; };
    const auto gold = [](U r, U g, U b) { return r > 170 && g > 110 && g < 215 && b > 30 && b < 135; };
    const auto steel = [](U r, U g, U b) { return r > 45 && r < 80 && g > 90 && g < 125 && b > 120 && b < 155; };
    EXPECT_GT(img.Count(0, 60, img.w, img.h, fire), 1500) << "a burning fire";
    EXPECT_GT(img.Count(0, 60, img.w, img.h, wellRing), 1500) << "the light rings of a well";
    int grenades = 0, boomerangs = 0;
    for (GrenadeThrowable* g : engine::SceneManager::FindObjectsOfType<GrenadeThrowable>()) {
        grenades += around(g->Sprite()->GetTransform(), 14, steel) > 30;
    }
    for (Boomerang* b : engine::SceneManager::FindObjectsOfType<Boomerang>()) {
        boomerangs += around(b->Sprite()->GetTransform(), 14, gold) > 30;
    }
    EXPECT_GE(grenades, 1) << "a steel-blue grenade in the air";
    EXPECT_GE(boomerangs, 1) << "a golden boomerang in the air";
}
