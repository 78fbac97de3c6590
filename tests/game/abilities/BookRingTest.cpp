// The book ring: positions on the ring as books are added, standing still with game
// time, hits on a monster it passes, and the books going with their weapon.
#include <gtest/gtest.h>

#include <cmath>

#include "AbilityTestSupport.hpp"
#include "engine/core/Time.hpp"
#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/weapons/Book.hpp"
#include "game/abilities/weapons/BookAbility.hpp"

using namespace Nocthar;

// Runs the content's book weapon as the only starting ability and watches its books as children of
// the player. One test reads their local positions to check radius, spacing and the effect of
// stopped game time; another puts a monster on the ring and checks that damage comes while the
// weapon exists and ends with it. The last checks ring and aura content in two locales. Hits are
// counted through the player's damage event, and each test moves time on itself by running frames.
class BookRingTest : public ability_test::AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        InitManager();
        player->OnDealDamage().AddOwned(player, [this](float) { ++dealt; });
    }
    // Find compares object names, so renaming the root in the content makes this return null and
    // stops the tests at their first assertion.
    BookAbility* Start() {
        StartRun({Content("abilities/weapons/books.json")}, {});
        return Find<BookAbility>("Circling Tomes");
    }
    // The arguments of atan2 are swapped on purpose: a book at (1, 0) gives pi/2. Results lie
    // between -pi and pi, so a difference of two angles needs wrapping before it is compared.
    static float AngleOf(Book* b) {
        const engine::Vector3 p = b->GetTransform()->LocalPosition();
        return std::atan2(p.x, p.y);  // 0 at the top, growing clockwise
    }
    int dealt = 0;
};

TEST_F(BookRingTest, BooksAreEvenlySpacedOnTheRingAndReSpaceWhenOneIsAdded) {
    auto* ring = Start();
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(ring->BookCount(), 2);  // the content's start
    ring->ProjectileCount().Upgrade(1);  // a global count upgrade
    ASSERT_EQ(ring->BookCount(), 3);
    Frame(1.0f / 16);
    for (int i = 0; i < 3; ++i) {
        const engine::Vector3 p = ring->BookAt(i)->GetTransform()->LocalPosition();
        EXPECT_NEAR(p.x * p.x + p.y * p.y, 1, 1e-4f);
        EXPECT_EQ(ring->BookAt(i)->GetTransform()->Parent(), player->GetTransform());
    }
    // remainder brings the difference back into -pi to pi, so the spacing of about 2.094 comes out
    // right even when one book has crossed the seam at the bottom.
    const float step3 = std::remainder(AngleOf(ring->BookAt(1)) - AngleOf(ring->BookAt(0)), 6.2831853f);
    EXPECT_NEAR(step3, 6.2831853f / 3, 1e-3f);
    // Added while game time stands still: re-spaced at the next frame, not moved on.
    engine::Time::SetTimeScale(0);
    const float before = AngleOf(ring->BookAt(0));
    ring->ProjectileCount().Upgrade(1);
    Frame(1.0f / 16);
    EXPECT_NEAR(AngleOf(ring->BookAt(0)), before, 1e-4f);
    const float step4 = std::remainder(AngleOf(ring->BookAt(1)) - AngleOf(ring->BookAt(0)), 6.2831853f);
    EXPECT_NEAR(step4, 6.2831853f / 4, 1e-3f);
    engine::Time::SetTimeScale(1);
}

TEST_F(BookRingTest, APassingBookHitsAMonsterAndTheBooksGoWithTheirWeapon) {
    melee.hp = 1000;
    melee.movespeed = 0;
    Monster* m = Spawn(MELEE, {0, 1});
    auto* ring = Start();
    ASSERT_NE(ring, nullptr);
    // The two books start half a turn apart, about 3.14 radians, so a turn of 5 radians carries at
    // least one of them over the monster at the top.
    Frames(64, 1.0f / 32);  // two seconds: the ring turns 5 radians at speed 2.5
    EXPECT_LT(m->HP(), 1000);
    EXPECT_GT(dealt, 0);
    // Held as an ObjectRef because it is read after the book is destroyed, when a raw pointer
    // could no longer be tested.
    const engine::ObjectRef<Book> book(ring->BookAt(0));
    abilities->DestroyActiveAbilities();
    Frame(1.0f / 32);
    EXPECT_EQ(book.Get(), nullptr);
    const float hp = m->HP();
    Frames(64, 1.0f / 32);
    EXPECT_FLOAT_EQ(m->HP(), hp);
}

TEST_F(BookRingTest, RingAndAuraLoadWithIconNameDescriptionAndSoundInBothLanguagesAndAreOffered) {
    auto* level = engine::AssetDatabase::Load<LevelBlueprint>("battle/level.json");
    ASSERT_NE(level, nullptr);
    for (const char* locale : {"en", "de"}) {
        ASSERT_TRUE(engine::LocalizationSettings::SetSelectedLocale(locale));
        engine::LocalizationSettings::Update();
        for (const char* name : {"books", "aura"}) {
            auto* t = Content(std::string("abilities/weapons/") + name + ".json");
            ASSERT_NE(t, nullptr);
            auto* a = engine::Instantiate(*t)->GetComponent<Ability>();
            ASSERT_NE(a, nullptr) << name;
            EXPECT_NE(a->Image(), nullptr) << name;
            EXPECT_NE(a->SelectSound(), nullptr) << name;
            EXPECT_EQ(a->Name().find(" Name"), std::string::npos) << name << ": " << a->Name();
            EXPECT_FALSE(a->Description().empty()) << name;
            bool listed = false;
            // Templates are matched by address, so the level's list and Content must give the same
            // object for one path.
            for (engine::Template* offered : level->abilityPrefabs) listed = listed || offered == t;
            EXPECT_TRUE(listed) << name;
        }
    }
}
