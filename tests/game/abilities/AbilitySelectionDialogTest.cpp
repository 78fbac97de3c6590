// The level-up dialog: cards and their labels, keys, gamepad and touch, the one
// redraw, the queue of offers, the chest when nothing can be offered.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AbilityTestSupport.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/localization/LocalizationSettings.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/abilities/AbilityCard.hpp"
#include "game/abilities/AbilitySelectionDialog.hpp"
#include "game/foundations/blueprints/ChestBlueprint.hpp"

using namespace Nocthar;
using ability_test::TestWeapon;
using engine::KeyCode;
using engine::ScriptedInput;

class AbilitySelectionDialogTest : public ability_test::AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        InitManager();
        auto* hud = engine::GameObject::Create("HUD");
        canvas = hud->AddComponent<engine::Canvas>();
        canvas->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
        canvas->SetReferenceResolution({1280, 720});
        canvas->SetMatchWidthOrHeight(1);
        engine::GameObject* go = engine::Instantiate(*Content("abilities/templates/ability_dialog.json"), hud->GetTransform());
        dialog = go->GetComponent<AbilitySelectionDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->failsafeChestBlueprint = &chestBlueprint;
        dialog->Init(abilities, manager, player);
    }

    void Tap(KeyCode key) {
        ScriptedInput::TapKey(key);
        Frame();
    }
    // Opens on a level-up and lets the cards fill.
    void OpenOffer() {
        dialog->Open(true);
        Frame();
    }
    AbilityCard* Card(size_t i) const { return dialog->AbilityCards().at(i); }
    bool ShowsSelected(size_t i) const {
        return Card(i)->SelectButton->ActiveSelf() && Card(i)->Background->GetSprite() == dialog->selectedSprite &&
               Card(i)->AbilityImageBackground->GetSprite() == dialog->selectedImage;
    }
    size_t ShownCards() const {
        size_t n = 0;
        for (AbilityCard* c : dialog->AbilityCards()) n += c->GetGameObject()->ActiveSelf() ? 1 : 0;
        return n;
    }
    // An offer of three new weapons in draw order.
    void ThreeNew() {
        StartRun({}, {Weapon("N1"), Weapon("N2"), Weapon("N3"), Weapon("N4")});
        engine::Random::Script({0.9f, 0.0f, 0.0f, 0.0f});
    }

    engine::Canvas* canvas = nullptr;
    AbilitySelectionDialog* dialog = nullptr;
    ChestBlueprint chestBlueprint;
};

TEST_F(AbilitySelectionDialogTest, OpeningStopsTimeAndFillsACardPerAbilityOneFrameLater) {
    StartRun({Weapon("Owned")}, {Content("abilities/passives/damage_upgrade.json"),
                                 Content("abilities/passives/armor_upgrade.json")});
    // No fourth card; the owned try takes the weapon; then both passives.
    engine::Random::Script({0.9f, 0.0f, 0.0f, 0.0f, 0.0f});
    dialog->Open(true);
    EXPECT_TRUE(dialog->MenuOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_TRUE(dialog->IsPopulating());
    EXPECT_TRUE(dialog->AbilityCards().empty());
    Frame();
    EXPECT_FALSE(dialog->IsPopulating());
    ASSERT_EQ(ShownCards(), 3u);
    EXPECT_TRUE(dialog->particles->ActiveSelf());
    EXPECT_TRUE(dialog->refreshButton->GetGameObject()->ActiveSelf());

    // The owned weapon shows the level it will reach and its next step.
    EXPECT_EQ(Card(0)->LevelText()->Text(), "lv.2");
    EXPECT_EQ(Card(0)->DescriptionText()->Text(), "Damage: +50%\n");
    EXPECT_EQ(Card(0)->AbilityImage()->GetSprite(), Find("Owned")->Image());
    EXPECT_EQ(Card(1)->NameText()->Text(), "Whetstone");
    EXPECT_EQ(Card(1)->LevelText()->Text(), "new");
    EXPECT_EQ(Card(1)->DescriptionText()->Text(), "Damage: +10%\n");
    EXPECT_EQ(Card(2)->NameText()->Text(), "Iron Plate");
    EXPECT_EQ(Card(2)->DescriptionText()->Text(), "Armor: +1\n");
    EXPECT_TRUE(ShowsSelected(0));
    EXPECT_FALSE(ShowsSelected(1));

    // A change of language rewrites the shown cards.
    ASSERT_TRUE(engine::LocalizationSettings::SetSelectedLocale("de"));
    engine::LocalizationSettings::Update();
    EXPECT_EQ(Card(1)->NameText()->Text(), "Wetzstein");
    EXPECT_EQ(Card(1)->DescriptionText()->Text(), "Schaden: +10%\n");
    EXPECT_EQ(Card(0)->DescriptionText()->Text(), "Schaden: +50%\n");

    // The cards pop in on real time while game time stands still.
    Frames(40);
    for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Card(i)->GetTransform()->LocalScale().x, 1.0f) << i;
}

// A card keeps its texts' room from one ability to the next: a short description
// after a long one, in either language, shows exactly its own lines and nothing left
// over from the longer one.
TEST_F(AbilitySelectionDialogTest, ACardRefilledShowsExactlyEachAbilitysTexts) {
    StartRun({Content("abilities/weapons/bazooka.json")}, {Content("abilities/passives/damage_upgrade.json"),
                                                          Content("abilities/passives/armor_upgrade.json")});
    engine::Random::Script({0.9f, 0.0f, 0.0f, 0.0f, 0.0f});
    OpenOffer();
    ASSERT_EQ(ShownCards(), 3u);
    Ability* bazooka = Card(0)->GetAbility();
    Ability* whetstone = Card(1)->GetAbility();
    ASSERT_TRUE(bazooka && bazooka->Owned() && whetstone && !whetstone->Owned());
    struct Case {
        const char* locale;
        const char* bazookaText;
        const char* whetstoneName;
        const char* whetstoneText;
    };
    const Case cases[] = {
        {"en", "Area: +10%\nDamage Rate: +10%\nDamage: +25%\nProjectile Speed: +10%\nKnockback: +10%\nWeapon Cooldown: -10%\n",
         "Whetstone", "Damage: +10%\n"},
        {"de",
         "Wirkungsbereich: +10%\nSchadensrate: +10%\nSchaden: +25%\nGeschossgeschwindigkeit: +10%\nRückstoß: "
         "+10%\nWaffenabklingzeit: -10%\n",
         "Wetzstein", "Schaden: +10%\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        ASSERT_TRUE(engine::LocalizationSettings::SetSelectedLocale(c.locale));
        engine::LocalizationSettings::Update();
        for (int round = 0; round < 2; ++round) {
            Card(0)->Init(dialog, bazooka, 0);
            // A line for each value with a step to come (the projectile count's next is 0).
            EXPECT_EQ(Card(0)->DescriptionText()->Text(), c.bazookaText);
            EXPECT_EQ(bazooka->Description(), c.bazookaText);
            EXPECT_EQ(Card(0)->LevelText()->Text(), "lv.2");
            Card(0)->Init(dialog, whetstone, 0);
            EXPECT_EQ(Card(0)->NameText()->Text(), c.whetstoneName);
            EXPECT_EQ(Card(0)->DescriptionText()->Text(), c.whetstoneText);
            EXPECT_EQ(Card(0)->LevelText()->Text(), "new");
        }
    }
}

TEST_F(AbilitySelectionDialogTest, ArrowsWrapOverTheCardsAndTheRedrawWhichIsUsedOncePerRun) {
    ThreeNew();
    OpenOffer();
    ASSERT_EQ(ShownCards(), 3u);
    Tap(KeyCode::RightArrow);
    EXPECT_EQ(dialog->CurrentIndex(), 1);
    EXPECT_TRUE(ShowsSelected(1));
    Tap(KeyCode::D);
    Tap(KeyCode::RightArrow);
    EXPECT_EQ(dialog->CurrentIndex(), 3);  // the redraw button
    auto* refreshImage = dialog->refreshButton->GetComponent<engine::Image>();
    EXPECT_EQ(refreshImage->GetSprite(), dialog->refreshButtonSelectedSprite);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(ShowsSelected(i));
    Tap(KeyCode::RightArrow);
    EXPECT_EQ(dialog->CurrentIndex(), 0);
    EXPECT_EQ(refreshImage->GetSprite(), dialog->refreshButtonUnselectedSprite);
    Tap(KeyCode::A);
    EXPECT_EQ(dialog->CurrentIndex(), 3);

    // Return on the redraw: a new offer at once, and the button is gone for the run.
    const std::vector<Ability*> first = dialog->DisplayedAbilities();
    engine::Random::Script({0.9f, 0.0f, 0.0f, 0.0f});
    Tap(KeyCode::Return);
    EXPECT_TRUE(dialog->HasRefreshed());
    EXPECT_FALSE(dialog->refreshButton->GetGameObject()->ActiveSelf());
    EXPECT_EQ(dialog->CurrentIndex(), 0);
    EXPECT_EQ(dialog->DisplayedAbilities().size(), 3u);
    EXPECT_EQ(abilities->NewAbilities().Count(), 1);
    EXPECT_NE(dialog->DisplayedAbilities(), first);
    // Three positions only now; R and Return on a card never redraw again.
    Tap(KeyCode::LeftArrow);
    EXPECT_EQ(dialog->CurrentIndex(), 2);
    const std::vector<Ability*> second = dialog->DisplayedAbilities();
    Tap(KeyCode::R);
    EXPECT_EQ(dialog->DisplayedAbilities(), second);
    Tap(KeyCode::Return);
    EXPECT_TRUE(second[2]->Owned());
    EXPECT_FALSE(dialog->MenuOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_FALSE(dialog->GetGameObject()->ActiveSelf());
    EXPECT_EQ(abilities->OwnedAbilities().Count(), 1);
    EXPECT_EQ(abilities->NewAbilities().Count(), 3);
}

TEST_F(AbilitySelectionDialogTest, NumberKeysPickShownCardsOnlyAndNoKeyClosesWithoutAPick) {
    StartRun({}, {Weapon("N1"), Weapon("N2")});
    OpenOffer();
    ASSERT_EQ(ShownCards(), 2u);
    for (KeyCode k : {KeyCode::Alpha3, KeyCode::Alpha4, KeyCode::Escape, KeyCode::JoystickButton1}) Tap(k);
    EXPECT_TRUE(dialog->MenuOpen());
    Ability* second = dialog->DisplayedAbilities()[1];
    Tap(KeyCode::Alpha2);
    EXPECT_TRUE(second->Owned());
    EXPECT_EQ(second->Level(), 1);
    EXPECT_FALSE(dialog->MenuOpen());
}

TEST_F(AbilitySelectionDialogTest, TheStickStepsOncePerCooldownOnlyWithAJoystickAndButtonZeroPicks) {
    ThreeNew();
    OpenOffer();
    ScriptedInput::ConnectJoystick();
    ScriptedInput::SetLeftStick({0.9f, 0});
    // Held for 0.7 s of real time (frames of 1/64 s): a step after 0.3 s and one after 0.6 s.
    std::vector<int> seen;
    for (int f = 0; f < 45; ++f) {
        Frame();
        if (seen.empty() || seen.back() != dialog->CurrentIndex()) seen.push_back(dialog->CurrentIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    ScriptedInput::SetLeftStick({0, 0});
    Frame();
    ScriptedInput::PressButton(0);
    Frame();
    EXPECT_FALSE(dialog->MenuOpen());
    EXPECT_EQ(abilities->OwnedAbilities().Count(), 1);
}

TEST_F(AbilitySelectionDialogTest, ATapOrAClickOnACardPicksIt) {
    engine::Screen::SetSize(1280, 720);
    ThreeNew();
    OpenOffer();
    Frames(40);  // popped in
    // Three cards of 230 x 330, 20 apart, centred 20 pixels above the middle; the
    // third one's centre, in screen pixels from the bottom left.
    const engine::Vector2 third{640 + 250, 380};
    Ability* ability = dialog->DisplayedAbilities()[2];
    ScriptedInput::SetPointer(0, third, true);
    Frame();
    EXPECT_FALSE(ability->Owned());  // a press alone does not pick
    ScriptedInput::SetPointer(0, third, false);
    Frame();
    EXPECT_TRUE(ability->Owned());
    EXPECT_FALSE(dialog->MenuOpen());

    // The mouse picks alike, on the next offer.
    engine::Random::Script({0.9f, 0.0f, 0.0f, 0.0f});
    OpenOffer();
    Frames(40);
    Ability* first = dialog->DisplayedAbilities()[0];
    const int32_t before = first->Level();
    const engine::Vector2 firstCard{640 - 250, 380};
    ScriptedInput::SetPointer(-1, firstCard, true);
    Frame();
    ScriptedInput::SetPointer(-1, firstCard, false);
    Frame();
    EXPECT_EQ(first->Level(), before + 1);
    EXPECT_FALSE(dialog->MenuOpen());
}

TEST_F(AbilitySelectionDialogTest, AnEmptyLevelUpOfferLeavesTheFailsafeChestAboveThePlayerAnEmptyChestOfferNothing) {
    StartRun({}, {});
    PlacePlayer({3, -2});
    dialog->Open(false);  // an ability chest with nothing left to offer
    EXPECT_EQ(manager->Chests().Count(), 0);
    EXPECT_FALSE(dialog->MenuOpen());
    dialog->Open(true);  // a level-up
    ASSERT_EQ(manager->Chests().Count(), 1);
    for (Chest* chest : manager->Chests())
        EXPECT_EQ(chest->GetTransform()->Position().XY(), (engine::Vector2{3, -1}));
    EXPECT_FALSE(dialog->MenuOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_FALSE(dialog->GetGameObject()->ActiveSelf());
}

TEST_F(AbilitySelectionDialogTest, AQueuedOfferFollowsInTheSamePanelAndInputDuringItsFillIsIgnored) {
    StartRun({}, {Weapon("N1"), Weapon("N2"), Weapon("N3"), Weapon("N4"), Weapon("N5"), Weapon("N6")});
    OpenOffer();
    dialog->Open(false);  // an ability chest opened meanwhile: drawn now, queued
    EXPECT_EQ(dialog->PendingOffers(), 1u);
    const std::vector<Ability*> first = dialog->DisplayedAbilities();
    EXPECT_EQ(abilities->NewAbilities().Count(), 0);

    // A pick, then at once another key and a tap while the next offer's cards fill.
    ScriptedInput::TapKey(KeyCode::Alpha1);
    Frame();
    EXPECT_TRUE(first[0]->Owned());
    EXPECT_TRUE(dialog->MenuOpen());
    EXPECT_TRUE(dialog->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(dialog->IsPopulating());
    Card(1)->GetComponent<engine::Button>()->OnClick().Invoke();  // still shows the first offer
    ScriptedInput::TapKey(KeyCode::Alpha1);
    Frame();
    EXPECT_FALSE(first[1]->Owned());
    EXPECT_FALSE(dialog->IsPopulating());
    ASSERT_EQ(dialog->PendingOffers(), 0u);
    const std::vector<Ability*> second = dialog->DisplayedAbilities();
    for (Ability* a : second) EXPECT_FALSE(a->Owned());
    EXPECT_EQ(Card(0)->GetAbility(), second[0]);

    Tap(KeyCode::Alpha3);
    EXPECT_TRUE(second[2]->Owned());
    EXPECT_FALSE(dialog->MenuOpen());
    // And the next level-up opens as ever.
    OpenOffer();
    EXPECT_TRUE(dialog->MenuOpen());
    EXPECT_FALSE(dialog->DisplayedAbilities().empty());
}

TEST_F(AbilitySelectionDialogTest, HidingTheDialogWhileItFillsGivesTheOffersBackAndLetsItOpenAgain) {
    ThreeNew();
    dialog->Open(true);
    dialog->Open(true);
    ASSERT_TRUE(dialog->IsPopulating());
    dialog->GetGameObject()->SetActive(false);
    EXPECT_FALSE(dialog->IsPopulating());
    EXPECT_FALSE(dialog->MenuOpen());
    EXPECT_EQ(abilities->NewAbilities().Count(), 4);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    OpenOffer();
    EXPECT_TRUE(dialog->MenuOpen());
    EXPECT_EQ(ShownCards(), 3u);
}

TEST_F(AbilitySelectionDialogTest, WithoutARedrawButtonTheDialogStillWorks) {
    auto* go = engine::GameObject::Create("Bare", canvas->GetTransform());
    go->SetActive(false);
    auto* bare = go->AddComponent<AbilitySelectionDialog>();
    bare->abilityCardPrefab = Content("abilities/templates/ability_card.json");
    bare->abilityCardsParent = go->GetTransform();
    bare->Init(abilities, manager, player);
    ThreeNew();
    bare->Open(true);
    Frame();
    for (int i = 0; i < 4; ++i) Tap(KeyCode::RightArrow);
    EXPECT_EQ(bare->CurrentIndex(), 0);  // three cards and the redraw position
    Tap(KeyCode::R);
    EXPECT_TRUE(bare->HasRefreshed());
    EXPECT_EQ(bare->DisplayedAbilities().size(), 3u);
    Tap(KeyCode::Return);
    EXPECT_FALSE(bare->MenuOpen());
}

TEST_F(AbilitySelectionDialogTest, TheCharactersLevelUpWaitsForThePick) {
    player->abilitySelectionDialog = dialog;
    ThreeNew();
    player->GainExp(player->NextLevelExp());
    Frames(3);
    EXPECT_EQ(player->CurrentLevel(), 2);
    ASSERT_TRUE(dialog->MenuOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    Tap(KeyCode::Alpha1);
    EXPECT_FALSE(dialog->MenuOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(abilities->OwnedAbilities().Count(), 1);
}

namespace {
struct Png {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};
    bool Load(const std::string& path) {
        int n = 0;
        data.reset(stbi_load(path.c_str(), &w, &h, &n, 4));
        return data != nullptr;
    }
    const unsigned char* At(int x, int y) const { return data.get() + (static_cast<size_t>(y) * w + x) * 4; }
    // Pixels in the box (row 0 at the top) that pass the test.
    template <class F>
    int Count(int x0, int y0, int x1, int y1, F&& test) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) n += test(At(x, y)) ? 1 : 0;
        return n;
    }
};
auto Near(uint32_t rgb) {
    return [rgb](const unsigned char* p) {
        const int r = static_cast<int>(rgb >> 16 & 0xff), g = static_cast<int>(rgb >> 8 & 0xff),
                  b = static_cast<int>(rgb & 0xff);
        return std::abs(p[0] - r) <= 6 && std::abs(p[1] - g) <= 6 && std::abs(p[2] - b) <= 6;
    };
}
bool Light(const unsigned char* p) { return p[0] > 180 && p[1] > 180 && p[2] > 180; }
}  // namespace

// Four cards on a 1280 x 720 screen, in English and in German: each card shows its
// frame (the first one selected), its ability's icon and light text; the two
// languages differ in the texts only.
TEST_F(AbilitySelectionDialogTest, CaptureOfFourCardsInEnglishAndGerman) {
    engine::Screen::SetSize(1280, 720);
    StartRun({}, {Content("abilities/passives/armor_upgrade.json"), Content("abilities/passives/ice_skates.json"),
                  Content("abilities/passives/recovery.json"), Content("abilities/passives/lifesteal.json")},
             100);
    engine::Random::Script({0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    OpenOffer();
    ASSERT_EQ(ShownCards(), 4u);
    Frames(60);  // every card has popped in

    // The icon's own disc colour, by ability.
    const std::map<std::string, uint32_t> iconColour = {
        {"Iron Plate", 0x4a5366}, {"Ice Skates", 0x1f4f7a}, {"Regeneration", 0x1f5e2a}, {"Blood Pact", 0x5e0f24}};
    Png shots[2];
    const char* locales[] = {"en", "de"};
    for (int l = 0; l < 2; ++l) {
        ASSERT_TRUE(engine::LocalizationSettings::SetSelectedLocale(locales[l]));
        engine::LocalizationSettings::Update();
        const std::string path = std::string(NOCTHAR_TEST_BINARY_DIR) + "/ability_dialog_" + locales[l] + "_" +
                                 std::to_string(::getpid()) + ".png";
        std::filesystem::remove(path);
        engine::Graphics::CaptureNextFrame(path);
        Frame();
        ASSERT_TRUE(shots[l].Load(path)) << path;
        if (!std::getenv("NOCTHAR_KEEP_CAPTURES")) std::filesystem::remove(path);
        ASSERT_EQ(shots[l].w, 1280);
        ASSERT_EQ(shots[l].h, 720);
    }
    for (size_t i = 0; i < 4; ++i) {
        // The row of cards (230 x 330, 20 apart) centred 20 pixels above the middle.
        const int x0 = 150 + 250 * static_cast<int>(i), x1 = x0 + 230, y0 = 175, y1 = 505;
        const std::string name = dialog->DisplayedAbilities()[i]->GetGameObject()->Name();
        for (const Png& shot : shots) {
            EXPECT_GT(shot.Count(x0, y0, x1, y1, Near(iconColour.at(name))), 400) << name;
            EXPECT_GT(shot.Count(x0, y0, x1, y1, Near(i == 0 ? 0xffd866 : 0x5a6080)), 300) << i;
            EXPECT_GT(shot.Count(x0, y0 + 110, x1, y1, Light), 80) << i;  // name, level and description
        }
        // Names and descriptions change with the language; frames and icons do not.
        const int differing = shots[0].Count(x0, y0, x1, y1, [&](const unsigned char* p) {
            const unsigned char* q = shots[1].At(static_cast<int>(p - shots[0].data.get()) / 4 % 1280,
                                                 static_cast<int>(p - shots[0].data.get()) / 4 / 1280);
            return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
        });
        EXPECT_GT(differing, 50) << name;
        EXPECT_EQ(shots[0].Count(x0, y0, x1, y0 + 100, [&](const unsigned char* p) {
            const size_t k = static_cast<size_t>(p - shots[0].data.get());
            const unsigned char* q = shots[1].data.get() + k;
            return p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
        }), 0) << name;
    }
}
