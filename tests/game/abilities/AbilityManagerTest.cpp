// The run's abilities: starting picks and HUD slots, the level-up draw by rarity and
// luck, the pools' order after an offer, and what happens at the character's death.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AbilityTestSupport.hpp"
#include "engine/core/Random.hpp"
#include "game/abilities/AbilityContainer.hpp"

using namespace Nocthar;
using ability_test::TestWeapon;
using List = std::vector<std::string>;

class AbilityManagerTest : public ability_test::AbilityTest {};

TEST_F(AbilityManagerTest, StartingAbilitiesArePickedAndShownOthersWaitUnownedAndOnlyOnce) {
    engine::Template* a = Weapon("A");
    engine::Template* b = Weapon("B");
    abilities->abilityContainerPrefab = Content("abilities/templates/ability_slot.json");
    // The level lists the starting ability too: no second instance of it.
    StartRun({a}, {a, b});
    ASSERT_EQ(abilities->GetGameObject()->ChildCount(), 2u);
    auto* startA = Find<TestWeapon>("A");
    auto* newB = Find<TestWeapon>("B");
    ASSERT_TRUE(startA && newB);
    EXPECT_TRUE(startA->Owned());
    EXPECT_EQ(startA->Level(), 1);
    EXPECT_EQ(startA->uses, 1);
    EXPECT_TRUE(startA->GetGameObject()->ActiveSelf());
    EXPECT_EQ(startA->MaxLevel(), 4);  // three steps: four picks
    EXPECT_FALSE(newB->Owned());
    EXPECT_FALSE(newB->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Names(abilities->OwnedAbilities()), (List{"A"}));
    EXPECT_EQ(Names(abilities->NewAbilities()), (List{"B"}));
    // Owned damage and the player's speed and armor are in use; B's damage is not.
    EXPECT_EQ(abilities->DamageUpgradeablesCount(), 1);
    EXPECT_EQ(abilities->MovementSpeedUpgradeablesCount(), 1);
    EXPECT_EQ(abilities->ArmorUpgradeablesCount(), 1);
    ASSERT_EQ(abilities->abilityContainer.size(), 1u);
    AbilityContainer* slot = abilities->abilityContainer[0];
    EXPECT_EQ(slot->AbilityImage()->GetSprite(), startA->Image());
    EXPECT_EQ(slot->LevelText()->Text(), "lv. 1");
    EXPECT_EQ(slot->Level(), 1);
}

// Pool A (Common, 50) and B (Rare, 15): weight 65. The first draw (the fourth-card
// chance at luck 1) never succeeds; then the pulls.
struct PullCase {
    float draw;
    const char* first;
};
class RarityDrawTest : public AbilityManagerTest, public testing::WithParamInterface<PullCase> {};

TEST_P(RarityDrawTest, TheDrawWalksThePoolByRarity) {
    StartRun({}, {Weapon("A", "Common"), Weapon("B", "Rare")});
    engine::Random::Script({0.0f, GetParam().draw, 0.0f});
    const std::vector<Ability*> offer = abilities->SelectAbilities();
    ASSERT_EQ(offer.size(), 2u);
    EXPECT_EQ(offer[0]->GetGameObject()->Name(), GetParam().first);
    EXPECT_FALSE(log.Contains("Failed to pull ability!"));
}
INSTANTIATE_TEST_SUITE_P(Draws, RarityDrawTest,
                         testing::Values(PullCase{0.0f, "A"}, PullCase{49.99f, "A"}, PullCase{50.0f, "B"},
                                         PullCase{64.99f, "B"}));

TEST_F(AbilityManagerTest, ADrawOfTheWholeWeightFailsAndDrawsAgain) {
    StartRun({}, {Weapon("A", "Common"), Weapon("B", "Rare")});
    engine::Random::Script({0.0f, 65.0f, 50.0f, 0.0f});
    const std::vector<Ability*> offer = abilities->SelectAbilities();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Failed to pull ability!"));
    EXPECT_EQ(Names(offer), (List{"B", "A"}));
    EXPECT_EQ(engine::Random::ScriptedRemaining(), 0u);
}

// Luck and level decide the fourth card (1 - 1/L) and each owned try
// ((1.3 odd, 1.6 even) - 1/L); a chance holds when the draw is strictly below it.
struct LuckCase {
    float luck;
    int level;
    float fourthDraw;
    float ownedDraw;
    size_t offered;
    size_t ownedOffered;
};
class LuckTest : public AbilityManagerTest, public testing::WithParamInterface<LuckCase> {};

TEST_P(LuckTest, FourthCardAndOwnedTriesFollowLuckAndLevel) {
    const LuckCase c = GetParam();
    StartRun({Weapon("O1"), Weapon("O2")}, {Weapon("N1"), Weapon("N2"), Weapon("N3"), Weapon("N4")}, c.luck);
    for (int l = 1; l < c.level; ++l) {
        player->GainExp(player->NextLevelExp() - player->CurrentExp());
        Frames(3);
    }
    ASSERT_EQ(player->CurrentLevel(), c.level);
    // Fourth-card draw, then each owned try (with its pull at 0 when it holds), then
    // the new pulls.
    engine::Random::Script({c.fourthDraw});
    for (int i = 0; i < 2; ++i) {
        engine::Random::Script({c.ownedDraw});
        if (c.ownedOffered > 0) engine::Random::Script({0.0f});
    }
    engine::Random::Script({0.0f, 0.0f, 0.0f, 0.0f});
    const std::vector<Ability*> offer = abilities->SelectAbilities();
    size_t owned = 0;
    for (Ability* a : offer) owned += a->Owned() ? 1 : 0;
    EXPECT_EQ(offer.size(), c.offered);
    EXPECT_EQ(owned, c.ownedOffered);
}
INSTANTIATE_TEST_SUITE_P(
    Chances, LuckTest,
    testing::Values(
        // Luck 1: no fourth card ever; owned chance 0.3 at odd levels, 0.6 at even ones.
        LuckCase{1, 1, 0.0f, 0.29f, 3, 2}, LuckCase{1, 1, 0.0f, 0.3f, 3, 0}, LuckCase{1, 2, 0.0f, 0.59f, 3, 2},
        LuckCase{1, 2, 0.0f, 0.6f, 3, 0},
        // Luck 2: fourth card at 0.5; owned chance 0.8 at odd levels, 1.1 (always) at even ones.
        LuckCase{2, 1, 0.49f, 0.79f, 4, 2}, LuckCase{2, 1, 0.5f, 0.8f, 3, 0}, LuckCase{2, 2, 0.5f, 1.0f, 3, 2},
        // Luck below 1 counts as 1.
        LuckCase{0.2f, 1, 0.0f, 0.3f, 3, 0}));

TEST_F(AbilityManagerTest, OffersAndReturnsMoveAbilitiesBetweenThePoolsInFastListOrder) {
    abilities->abilityContainerPrefab = Content("abilities/templates/ability_slot.json");
    StartRun({Weapon("A"), Weapon("B"), Weapon("C"), Weapon("D")}, {});
    ASSERT_EQ(Names(abilities->OwnedAbilities()), (List{"A", "B", "C", "D"}));
    // Three cards; the first owned try pulls B (50 is B's start), the second fails;
    // no new ability; the fill-up pulls from A, D, C: A, then C (now first of C, D).
    engine::Random::Script({0.0f, 0.0f, 50.0f, 0.9f, 0.0f, 0.0f});
    const std::vector<Ability*> offer = abilities->SelectAbilities();
    EXPECT_EQ(Names(offer), (List{"B", "A", "C"}));
    EXPECT_EQ(Names(abilities->OwnedAbilities()), (List{"D"}));
    // Out on an offer, an ability is in neither pool.
    for (Ability* a : offer) EXPECT_FALSE(abilities->OwnedAbilities().Contains(a));

    offer[0]->Select();
    abilities->ReturnAbilities(offer);
    EXPECT_EQ(Names(abilities->OwnedAbilities()), (List{"D", "B", "A", "C"}));
    ASSERT_EQ(abilities->abilityContainer.size(), 4u);
    for (AbilityContainer* slot : abilities->abilityContainer)
        if (slot->AbilityImage()->GetSprite() == offer[0]->Image()) {
            EXPECT_EQ(slot->LevelText()->Text(), "lv. 2");
        }
}

TEST_F(AbilityManagerTest, ANewAbilityPickedGetsItsSlotWhenItsOfferComesBack) {
    abilities->abilityContainerPrefab = Content("abilities/templates/ability_slot.json");
    StartRun({}, {Weapon("N1"), Weapon("N2"), Weapon("N3")});
    engine::Random::Script({0.9f, 0.0f, 0.0f, 0.0f});
    const std::vector<Ability*> offer = abilities->SelectAbilities();
    ASSERT_EQ(offer.size(), 3u);
    EXPECT_EQ(abilities->NewAbilities().Count(), 0);
    offer[1]->Select();
    abilities->ReturnAbilities(offer);
    EXPECT_EQ(abilities->NewAbilities().Count(), 2);
    EXPECT_EQ(Names(abilities->OwnedAbilities()), (List{offer[1]->GetGameObject()->Name()}));
    ASSERT_EQ(abilities->abilityContainer.size(), 1u);
    EXPECT_EQ(abilities->abilityContainer[0]->AbilityImage()->GetSprite(), offer[1]->Image());
    EXPECT_EQ(abilities->abilityContainer[0]->LevelText()->Text(), "lv. 1");
}

// The slots of the abilities still to be picked are made with the run, hidden, one for
// each icon not shown yet: a pick in a fight shows the next one and makes no object,
// and the row shows its slots in the order of the picks.
TEST_F(AbilityManagerTest, SlotsForLaterPicksAreMadeAtTheStartAndShownInPickOrder) {
    abilities->abilityContainerPrefab = Content("abilities/templates/ability_slot.json");
    engine::GameObject* row = engine::GameObject::Create("Row");
    abilities->abilitiesParent = row->AddComponent<engine::RectTransform>();
    engine::Template* start = Weapon("S");
    std::vector<engine::Template*> offered;
    // Icons go round ten: N10 has S's icon.
    for (int i = 1; i <= 10; ++i) offered.push_back(Weapon("N" + std::to_string(i)));
    StartRun({start}, offered);
    const auto shown = [&] {
        size_t n = 0;
        for (size_t i = 0; i < row->ChildCount(); ++i) n += row->Child(i)->ActiveSelf();
        return n;
    };
    // S's slot, and one hidden for each of the nine icons not shown.
    ASSERT_EQ(row->ChildCount(), 10u);
    EXPECT_EQ(shown(), 1u);
    ASSERT_EQ(abilities->abilityContainer.size(), 1u);

    // Three cards (no fourth, S's owned try fails), pulled from the front of the new
    // pool, whose removal moves its last ability there: N1, N10, N9.
    engine::Random::Script({0.0f, 0.9f, 0.0f, 0.0f, 0.0f});
    const std::vector<Ability*> first = abilities->SelectAbilities();
    ASSERT_EQ(Names(first), (List{"N1", "N10", "N9"}));
    first[2]->Select();
    abilities->ReturnAbilities(first);
    EXPECT_EQ(row->ChildCount(), 10u);
    EXPECT_EQ(shown(), 2u);
    ASSERT_EQ(abilities->abilityContainer.size(), 2u);
    EXPECT_EQ(abilities->abilityContainer[1]->GetGameObject(), row->Child(1)) << "the first hidden slot";
    EXPECT_EQ(abilities->abilityContainer[1]->AbilityImage()->GetSprite(), first[2]->Image());
    EXPECT_EQ(abilities->abilityContainer[1]->LevelText()->Text(), "lv. 1");

    // N10 shares S's slot: picked, it shows no other. The new pool is now N8, N2 to N7,
    // N1, N10 (leftovers, then the given back); two owned tries fail; 420 of 450 is N10.
    engine::Random::Script({0.0f, 0.9f, 0.9f, 420.0f, 0.0f, 0.0f});
    const std::vector<Ability*> second = abilities->SelectAbilities();
    ASSERT_EQ(Names(second), (List{"N10", "N8", "N1"}));
    second[0]->Select();
    abilities->ReturnAbilities(second);
    EXPECT_EQ(shown(), 2u);
    ASSERT_EQ(abilities->abilityContainer.size(), 2u);

    // The next new icon takes the next hidden slot.
    engine::Random::Script({0.0f, 0.9f, 0.9f, 0.0f, 0.0f, 0.0f});
    const std::vector<Ability*> third = abilities->SelectAbilities();
    ASSERT_FALSE(third.empty());
    third[0]->Select();
    abilities->ReturnAbilities(third);
    EXPECT_EQ(row->ChildCount(), 10u);
    EXPECT_EQ(shown(), 3u);
    ASSERT_EQ(abilities->abilityContainer.size(), 3u);
    EXPECT_EQ(abilities->abilityContainer[2]->GetGameObject(), row->Child(2));
    EXPECT_EQ(abilities->abilityContainer[2]->AbilityImage()->GetSprite(), third[0]->Image());
}

TEST_F(AbilityManagerTest, WithNothingAvailableTheOfferIsEmptyAndThePoolsKeepTheirAbilities) {
    // One step: two picks and the starting one is used up after its second.
    StartRun({Weapon("A", "Common", 0)}, {});
    EXPECT_FALSE(abilities->HasAvailableAbilities());
    EXPECT_TRUE(abilities->SelectAbilities().empty());
    EXPECT_EQ(Names(abilities->OwnedAbilities()), (List{"A"}));
}

TEST_F(AbilityManagerTest, AnAbilityIsOfferedUntilItsLevelCapIsReached) {
    StartRun({}, {Weapon("A", "Common", 3)});
    auto* a = Find<TestWeapon>("A");
    for (int pick = 1; pick <= 4; ++pick) {
        ASSERT_TRUE(abilities->HasAvailableAbilities()) << pick;
        const std::vector<Ability*> offer = abilities->SelectAbilities();
        ASSERT_EQ(offer.size(), 1u);
        offer[0]->Select();
        abilities->ReturnAbilities(offer);
    }
    EXPECT_EQ(a->Level(), 4);
    EXPECT_FLOAT_EQ(a->damage.Value(), 10 * 1.5f * 1.5f * 1.5f);
    EXPECT_FALSE(abilities->HasAvailableAbilities());
    EXPECT_EQ(a->Description(), "");  // owned and used up: no step left to show
}

TEST_F(AbilityManagerTest, AfterTheCharactersDeathNoOfferOrUpgradeReachesADestroyedAbility) {
    StartRun({Weapon("A"), Content("abilities/passives/lifesteal.json")},
             {Weapon("B"), Content("abilities/passives/damage_upgrade.json")});
    auto* lifesteal = Find("Blood Pact");
    ASSERT_NE(lifesteal, nullptr);
    abilities->DestroyActiveAbilities();
    EXPECT_EQ(abilities->OwnedAbilities().Count(), 0);
    Frame();  // the destruction happens at the end of the frame
    EXPECT_EQ(Find("A"), nullptr);
    // A boss opening an ability chest in its death sequence: an offer of what is left,
    // picked and given back; the stat upgrade walks only living values.
    engine::Random::Script({0.9f, 0.0f, 0.0f});
    const std::vector<Ability*> offer = abilities->SelectAbilities();
    ASSERT_EQ(offer.size(), 2u);
    for (Ability* a : offer) a->Select();
    abilities->ReturnAbilities(offer);
    EXPECT_FLOAT_EQ(Find<TestWeapon>("B")->damage.Value(), 11.0f);  // 10 x (1 + the first step)
    // The hits the player still deals reach no dead listener: a living one would
    // draw its chance (and heal on this draw of 0).
    player->TakeDamage(20, {0, 0});
    const float before = player->CurrentHealth();
    ASSERT_LT(before, player->MaxHealth());
    engine::Random::ClearScript();
    engine::Random::Script({0.0f});
    player->OnDealDamage().Invoke(5);
    EXPECT_EQ(player->CurrentHealth(), before);
    EXPECT_EQ(engine::Random::ScriptedRemaining(), 1u);
}
