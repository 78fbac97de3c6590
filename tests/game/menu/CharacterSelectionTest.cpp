// The character panel: the grid's steps, the boosted numbers and their texts, the
// energy check, buying with coins and keeping what was bought, and the cards following
// a new boosting record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Screen.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/localization/LocalizationSettings.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/TextLabel.hpp"
#include "game/foundations/blueprints/CharacterBlueprint.hpp"
#include "game/foundations/ui/DialogBox.hpp"
#include "game/menu/CharacterCard.hpp"
#include "game/menu/CharacterImage.hpp"
#include "game/menu/CharacterSelector.hpp"
#include "game/menu/CoinDisplay.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/menu/StartingAbilityContainer.hpp"
#include "game/run/RunFixture.hpp"
#include "support/TempDir.hpp"
#include "game/scenes/MenuScene.hpp"

using namespace Nocthar;
using engine::KeyCode;
using engine::PlayerPrefs;
using engine::ScriptedInput;

// Expected results for a grid of eight. They all agree with taking the sum modulo 9 and then
// limiting it to 7: 5 + 4 = 9 gives 0, 0 - 4 = -4 gives 5, and 3 - 4 = -1 gives 8, which becomes
// 7. That is also why 7 + 1 stays on 7 while 0 - 1 lands on the last card.
TEST(CharacterGridStepTest, EightCharactersStepAsTheFourWideLayoutWraps) {
    struct Case {
        int32_t from, direction, to;
    };
    const Case cases[] = {{7, 1, 7},  {0, -1, 7}, {3, 1, 4},  {4, 4, 7},  {5, 4, 0},  {6, 4, 1},
                          {7, 4, 2},  {0, -4, 5}, {1, -4, 6}, {2, -4, 7}, {3, -4, 7}, {1, 4, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(CharacterSelector::StepIndex(c.from, c.direction, 8), c.to) << c.from << " by " << c.direction;
}

// Tries the four steps from each cell of grids with one to five characters. In most of these a
// step of 4 is as long as the grid or longer, so the result has to be brought back into range
// however far it overshoots.
TEST(CharacterGridStepTest, EveryStepOfEverySmallGridStaysInTheGrid) {
    for (int32_t n = 1; n <= 5; ++n)
        for (int32_t i = 0; i < n; ++i)
            for (int32_t d : {-4, -1, 1, 4}) {
                const int32_t j = CharacterSelector::StepIndex(i, d, n);
                EXPECT_GE(j, 0) << n << " " << i << " " << d;
                EXPECT_LT(j, n) << n << " " << i << " " << d;
            }
    // Two characters: Right on the second stays, Down from the first goes to the last.
    EXPECT_EQ(CharacterSelector::StepIndex(1, 1, 2), 1);
    // The sum 4 lies two past the end of a grid of two, yet the result must still be a valid
    // index.
    EXPECT_EQ(CharacterSelector::StepIndex(0, 4, 2), 1);
    EXPECT_EQ(CharacterSelector::StepIndex(0, -1, 1), 0);
}

// Each case raises one number and leaves the other three at 0, so a boost that leaks into a
// neighbouring field shows up. The record holds percentages of the base value; the result is the
// amount to add, not the raised total.
TEST(CharacterBoostTest, RecordsRaiseTheNumbersWithinTheirCapsAndTheTextsCutToFourCharacters) {
    struct Case {
        const char* what;
        float hp;
        int32_t armor;
        float speed, luck;
        CharacterCard::Boosts expected;
        const char* texts[4];
    };
    // The base values make the rounding visible: 10 % of armor 3 is 0.3 and becomes 1, while 25 %
    // of speed 0.5 is 0.125 and becomes 0.12. With the caps, HP 250 counts as 200 % of 100, and
    // luck 150 as 100 % of 1.5.
    CharacterBlueprint base;
    base.hp = 100;
    base.armor = 3;
    base.movespeed = 0.5f;
    base.luck = 1.5f;
    const Case cases[] = {
        {"HP 250 is capped at 200 %", 250, 0, 0, 0, {200, 0, 0, 0}, {"200.", "0.00", "0.00", "0.00"}},
        {"armor 10 % of 3 rounds up", 0, 10, 0, 0, {0, 1, 0, 0}, {"0.00", "1.00", "0.00", "0.00"}},
        {"speed 25 % of 0.5 rounds half to even", 0, 0, 25, 0, {0, 0, 0.12f, 0}, {"0.00", "0.00", "0.12", "0.00"}},
        {"speed 80 % is capped at 50 %", 0, 0, 80, 0, {0, 0, 0.25f, 0}, {"0.00", "0.00", "0.25", "0.00"}},
        {"luck 150 % is capped at 100 %", 0, 0, 0, 150, {0, 0, 0, 1.5f}, {"0.00", "0.00", "0.00", "1.50"}},
        {"armor 300 % is capped at 200 %", 0, 300, 0, 0, {0, 6, 0, 0}, {"0.00", "6.00", "0.00", "0.00"}},
    };
    for (const Case& c : cases) {
        PlayerBoostingData record;
        record.HP = c.hp;
        record.Armor = c.armor;
        record.Speed = c.speed;
        record.Luck = c.luck;
        const CharacterCard::Boosts b = CharacterCard::ComputeBoosts(base, record);
        EXPECT_FLOAT_EQ(b.hp, c.expected.hp) << c.what;
        EXPECT_EQ(b.armor, c.expected.armor) << c.what;
        EXPECT_FLOAT_EQ(b.movespeed, c.expected.movespeed) << c.what;
        EXPECT_FLOAT_EQ(b.luck, c.expected.luck) << c.what;
        EXPECT_EQ(CharacterCard::FormatBoostValue(b.hp), c.texts[0]) << c.what;
        // Armor is a whole number but goes through the same float formatter, so a boost of 1 reads
        // "1.00".
        EXPECT_EQ(CharacterCard::FormatBoostValue(static_cast<float>(b.armor)), c.texts[1]) << c.what;
        EXPECT_EQ(CharacterCard::FormatBoostValue(b.movespeed), c.texts[2]) << c.what;
        EXPECT_EQ(CharacterCard::FormatBoostValue(b.luck), c.texts[3]) << c.what;
    }
    // The texts fit two decimals cut to four characters: 12.50 becomes "12.5", 7.25 fits whole,
    // and 120.00 keeps its point as "120.".
    EXPECT_EQ(CharacterCard::FormatBoostValue(12.5f), "12.5");
    EXPECT_EQ(CharacterCard::FormatBoostValue(7.25f), "7.25");
    EXPECT_EQ(CharacterCard::FormatBoostValue(120), "120.");
}

namespace {
// A record with boosts, stored as the backend client stores one.
void StoreRecord(float hp, int armor, float speed, float luck, int total, int energyRemain) {
    // Leaves the same state as a fetched record: the record as encrypted JSON under its own key,
    // and the remaining energy once more as a plain preference. Call it before Build or
    // RefreshData, which is when the cards take up the boosts.
    PlayerBoostingData record;
    record.WalletAddress = "BoostedWalletAddress1234";
    record.HP = hp;
    record.Armor = armor;
    record.Speed = speed;
    record.Luck = luck;
    record.TotalEnergy = total;
    record.RemainEnergy = energyRemain;
    SecureDataManager::Instance()->SaveSecureData(
        API::BOOSTING_KEY,
        CryptoUtils::EncryptToBase64(engine::JsonRecord::ToJson(record), online_test::PAYLOAD_KEY));
    // The balance is kept apart from the record because starting a run spends from this
    // preference; the tests read the remaining energy here.
    PlayerPrefs::SetInt(API::ENERGY_KEY, energyRemain);
}
}  // namespace

// Sets up two characters and a panel around them. The first is owned and costs 10 energy per run;
// the second is the same character unowned, at a price of 150 coins and without starting
// abilities.
class CharacterSelectionTest : public run_test::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        // A started run asks for the game scene: none is registered here, so the
        // panel stays to be looked at.
        engine::SceneManager::ClearRegistry();
        engine::Screen::SetSize(1280, 720);
        Frames(3);  // localization ready
        first.name = "First";
        first.owned = true;
        first.hp = 100;
        first.armor = 3;
        first.movespeed = 0.5f;
        first.luck = 1;
        first.energyConsumption = 10;
        first.walkSpriteSequence = {engine::AssetDatabase::Load<engine::Sprite>("battle/sprites/player_walk0.json")};
        first.startingAbilities = {engine::AssetDatabase::Load<engine::Template>("abilities/weapons/stab.json")};
        // Copies everything set so far, so first has to be complete by this line. Health, armor,
        // energy use and sprites are therefore equal in both, and only the fields below differ.
        second = first;
        second.name = "Second";
        second.owned = false;
        second.cost = 150;
        second.startingAbilities = {};
    }

    // The panel as the menu builds it, over the given characters.
    CharacterSelector* Build(std::vector<CharacterBlueprint*> blueprints) {
        // Builds a new canvas on each call and points coins and outOfEnergy at the newest objects.
        // An earlier panel in the same test is not removed, so use the members together with the
        // selector returned last. The blueprints are passed as pointers and have to outlive the
        // panel.
        auto* canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        engine::Transform* canvas = canvasObject->GetTransform();
        auto* coinObject = engine::GameObject::Create("Coins", canvas);
        coinObject->AddComponent<engine::TextLabel>();
        coins = coinObject->AddComponent<CoinDisplay>();
        auto* notice = engine::GameObject::Create("Out Of Energy", canvas);
        outOfEnergy = notice->AddComponent<DialogBox>();
        outOfEnergy->appearInstantly = true;
        // The notice starts hidden, so finding it active later means that something opened it.
        notice->SetActive(false);
        auto* panel = engine::GameObject::Create("Panel", canvas);
        // The panel stays inactive while its fields are filled, so the selector has its
        // blueprints, templates and dialog by the time it is activated.
        panel->SetActive(false);
        auto* portraits = engine::GameObject::Create("Portraits", panel->GetTransform());
        auto* selector = panel->AddComponent<CharacterSelector>();
        selector->characterBlueprints = std::move(blueprints);
        // The card and portrait come from the templates named by MenuScene, so these tests also
        // cover the label and image references inside them.
        selector->characterCardPrefab = engine::AssetDatabase::Load<engine::Template>(MenuScene::CARD_TEMPLATE);
        selector->characterImagePrefab = engine::AssetDatabase::Load<engine::Template>(MenuScene::PORTRAIT_TEMPLATE);
        selector->characterImagesContainer = portraits;
        selector->selectedImage = engine::AssetDatabase::Load<engine::Sprite>("abilities/sprites/icon_frame_selected.json");
        selector->unselectedImage =
            engine::AssetDatabase::Load<engine::Sprite>("abilities/sprites/icon_frame_unselected.json");
        selector->coinDisplay = coins;
        selector->outOfEnergyDialog = outOfEnergy;
        panel->SetActive(true);
        // Init comes after activation, and the frame after it lets the new cards run once before a
        // test reads their texts.
        selector->Init();
        Frame();
        return selector;
    }
    static std::string Text(const engine::TextLabel* label) { return label ? label->Text() : "<none>"; }

    CharacterBlueprint first, second;
    CoinDisplay* coins = nullptr;
    DialogBox* outOfEnergy = nullptr;
};

TEST_F(CharacterSelectionTest, ACardShowsTheBaseNumbersTheBoostsTheEnergyAndTheStartingAbilities) {
    // All four boosts at once: HP 250 is capped at 200 % of 100, armor 10 % of 3 rounds up to 1,
    // speed 25 % of 0.5 rounds to 0.12, and luck 150 is capped at 100 % of 1.
    StoreRecord(250, 10, 25, 150, 50, -3);
    CharacterSelector* selector = Build({&first});
    ASSERT_EQ(selector->Cards().size(), 1u);
    CharacterCard* card = selector->Cards()[0];
    EXPECT_EQ(Text(card->nameText), "First");
    EXPECT_EQ(Text(card->energyConsumptionText), "(-10 Energy)");
    EXPECT_EQ(Text(card->hpText), "100");
    EXPECT_EQ(Text(card->armorText), "3");
    EXPECT_EQ(Text(card->mvspdText), "0.5");
    EXPECT_EQ(Text(card->luckText), "1");
    EXPECT_EQ(Text(card->boostHPText), "200.");
    EXPECT_EQ(Text(card->boostArmorText), "1.00");
    EXPECT_EQ(Text(card->boostMvspdText), "0.12");
    EXPECT_EQ(Text(card->boostLuckText), "1.00");
    // A negative balance shows as 0.
    EXPECT_EQ(Text(card->energyText), "0/50");
    EXPECT_EQ(Text(card->buttonText), "Select");
    // The copy a run receives is raised; the designer's blueprint is not.
    EXPECT_FLOAT_EQ(card->Blueprint()->hp, 300);
    EXPECT_EQ(card->Blueprint()->armor, 4);
    EXPECT_FLOAT_EQ(card->Blueprint()->movespeed, 0.62f);
    EXPECT_FLOAT_EQ(card->Blueprint()->luck, 2);
    EXPECT_FLOAT_EQ(first.hp, 100);
    EXPECT_EQ(card->characterImage->GetSprite(), first.walkSpriteSequence[0]);
    // One row for the starting ability, with its own name and the designer's text.
    ASSERT_EQ(card->StartingAbilityContainers().size(), 1u);
    const StartingAbilityContainer* row = card->StartingAbilityContainers()[0];
    EXPECT_EQ(Text(row->Name), engine::LocalizationSettings::GetLocalizedString("Abilities", "stab Name"));
    EXPECT_FALSE(Text(row->Desc).empty());
    EXPECT_NE(row->AbilityImage->GetSprite(), nullptr);
}

TEST_F(CharacterSelectionTest, WithoutARecordTheCardsShowBaseNumbersAndNoRunStarts) {
    CharacterSelector* selector = Build({&first});
    CharacterCard* card = selector->Cards()[0];
    // The template's content stays.
    EXPECT_EQ(Text(card->boostHPText), "0.00");
    EXPECT_FLOAT_EQ(card->Blueprint()->hp, 100);
    // 50 energy would cover the cost of 10, so the refusal below comes from the missing record and
    // not from the balance.
    PlayerPrefs::SetInt(API::ENERGY_KEY, 50);
    card->Selected();
    EXPECT_TRUE(outOfEnergy->GetGameObject()->ActiveSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(API::ENERGY_KEY), 50);
}

// The character costs 10. A balance of exactly 10 is enough and leaves 0, 25 leaves 15, and a
// refused start at 5 or 0 leaves the balance as it was.
TEST_F(CharacterSelectionTest, TheEnergyCheckStartsOnlyWithEnoughEnergyAndSpendsIt) {
    struct Case {
        int energy;
        bool starts;
        int left;
    };
    for (const Case c : {Case{10, true, 0}, Case{5, false, 5}, Case{0, false, 0}, Case{25, true, 15}}) {
        StoreRecord(0, 0, 0, 0, 30, c.energy);
        // This value is static and survives from one round to the next; without the reset, a
        // refused start would still show the blueprint of an earlier round.
        CrossSceneData::SetCharacterBlueprint(nullptr);
        CharacterSelector* selector = Build({&first});
        outOfEnergy->Close();
        selector->Cards()[0]->Selected();
        // A blueprint handed over for the next scene is the sign of a started run. Exactly one of
        // the two must happen: the run starts or the notice opens.
        EXPECT_EQ(CrossSceneData::CharacterBlueprint() != nullptr, c.starts) << c.energy;
        EXPECT_EQ(outOfEnergy->GetGameObject()->ActiveSelf(), !c.starts) << c.energy;
        EXPECT_EQ(PlayerPrefs::GetInt(API::ENERGY_KEY), c.left) << c.energy;
    }
    // 10 of 10 spent: the next start opens the notice.
    StoreRecord(0, 0, 0, 0, 30, 10);
    CharacterSelector* selector = Build({&first});
    // The first start uses up the balance, which the ASSERT confirms, so the second call meets a
    // balance of 0 on the same card.
    selector->Cards()[0]->Selected();
    ASSERT_EQ(PlayerPrefs::GetInt(API::ENERGY_KEY), 0);
    selector->Cards()[0]->Selected();
    EXPECT_TRUE(outOfEnergy->GetGameObject()->ActiveSelf());
}

TEST_F(CharacterSelectionTest, ReturnBuysWithEnoughCoinsThenStartsAndTheCharacterStaysBought) {
    // 100 energy covers several runs, so the coins alone decide what Return does here.
    StoreRecord(0, 0, 0, 0, 100, 100);
    // One coin short of the price of 150.
    PlayerPrefs::SetInt(CoinDisplay::COINS_KEY, 149);
    CharacterSelector* selector = Build({&first, &second});
    CharacterCard* card = selector->Cards()[1];
    EXPECT_EQ(Text(card->buttonText), "Buy ($150)");
    EXPECT_EQ(card->buttonImage->GetColor(), card->buyColor);
    ScriptedInput::TapKey(KeyCode::RightArrow);
    Frame();
    // Return acts on the current card, so the rest of the test means something only if the arrow
    // has reached the second character.
    ASSERT_EQ(selector->currentIndex, 1);
    // Too few coins: nothing happens.
    ScriptedInput::TapKey(KeyCode::Return);
    Frame();
    EXPECT_FALSE(card->Blueprint()->owned);
    EXPECT_EQ(PlayerPrefs::GetInt(CoinDisplay::COINS_KEY), 149);

    PlayerPrefs::SetInt(CoinDisplay::COINS_KEY, 150);
    // Cleared so that a value found after the next key press can come only from that press.
    CrossSceneData::SetCharacterBlueprint(nullptr);
    ScriptedInput::TapKey(KeyCode::Return);
    Frame();
    // The same key does two things in turn: on a character not yet owned it buys, and on an owned
    // one it starts a run. The purchase takes 150 of 150 coins and leaves 0.
    EXPECT_TRUE(card->Blueprint()->owned);
    EXPECT_EQ(PlayerPrefs::GetInt(CoinDisplay::COINS_KEY), 0);
    EXPECT_EQ(Text(coins->coinText), "0");
    EXPECT_EQ(Text(card->buttonText), "Select");
    EXPECT_EQ(card->buttonImage->GetColor(), card->buyColor);
    EXPECT_EQ(CrossSceneData::CharacterBlueprint(), nullptr) << "buying does not start a run";
    EXPECT_FALSE(second.owned) << "the designer's blueprint stays as it is";
    ScriptedInput::TapKey(KeyCode::Return);
    Frame();
    ASSERT_NE(CrossSceneData::CharacterBlueprint(), nullptr);
    EXPECT_EQ(CrossSceneData::CharacterBlueprint()->name, "Second");

    // A new process on the same files: still bought.
    engine::Application::Reset();
    // The reset is followed by pointing the engine at the same directory, so the preferences
    // written above are read back.
    run_test::PointAtTestFiles(dir);
    Frames(3);
    CharacterSelector* again = Build({&first, &second});
    // The blueprint passed in still has owned set to false, as checked above, so true here must
    // come from the stored purchase.
    EXPECT_TRUE(again->Cards()[1]->Blueprint()->owned);
    EXPECT_EQ(Text(again->Cards()[1]->buttonText), "Select");
    EXPECT_EQ(PlayerPrefs::GetInt(CoinDisplay::COINS_KEY), 0);
}

TEST_F(CharacterSelectionTest, TheCardsTakeTheBoostsOfEachNewRecord) {
    // 50 % of 100 gives a boost of 50, shown as "50.0" after the cut to four characters, and a
    // raised health of 150.
    StoreRecord(50, 0, 0, 0, 40, 40);
    CharacterSelector* selector = Build({&first, &second});
    CharacterCard* card = selector->Cards()[0];
    EXPECT_EQ(Text(card->boostHPText), "50.0");
    EXPECT_FLOAT_EQ(card->Blueprint()->hp, 150);
    // Another wallet (or the guest after a logout): raised afresh from the base numbers.
    StoreRecord(20, 0, 0, 0, 999, 999);
    // RefreshData has to start from the base of 100: 20 % gives 120, whereas 20 % on top of the
    // earlier 150 would give 180. A record of zeros must likewise bring the card back to 100.
    selector->RefreshData();
    EXPECT_EQ(Text(card->boostHPText), "20.0");
    EXPECT_FLOAT_EQ(card->Blueprint()->hp, 120);
    EXPECT_EQ(Text(card->energyText), "999/999");
    StoreRecord(0, 0, 0, 0, 999, 999);
    selector->RefreshData();
    EXPECT_EQ(Text(card->boostHPText), "0.00");
    EXPECT_FLOAT_EQ(card->Blueprint()->hp, 100);
}

TEST_F(CharacterSelectionTest, APortraitClickMovesTheGridAndTheNoticeStopsIt) {
    // The vector gets its full size before any address is taken; growing it afterwards would
    // invalidate the pointers given to the panel.
    std::vector<CharacterBlueprint> many(6, second);
    std::vector<CharacterBlueprint*> pointers;
    for (auto& b : many) pointers.push_back(&b);
    CharacterSelector* selector = Build(pointers);
    ASSERT_EQ(selector->Images().size(), 6u);
    selector->Images()[2]->Selected();
    EXPECT_EQ(selector->currentIndex, 2);
    // Moving the selection swaps the visible card as well: the chosen one is shown and the one
    // before it is hidden.
    EXPECT_TRUE(selector->Cards()[2]->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(selector->Cards()[0]->GetGameObject()->ActiveSelf());
    EXPECT_EQ(selector->Images()[2]->GetGameObject()->GetComponent<engine::Image>()->GetSprite(),
              selector->selectedImage);
    ScriptedInput::TapKey(KeyCode::RightArrow);
    Frame();
    EXPECT_EQ(selector->currentIndex, 3);
    // The stick down moves a row down, after the cooldown only.
    ScriptedInput::ConnectJoystick();
    // 30 frames are about 0.47 s, which lets the cooldown pass after the last move.
    Frames(30);
    ScriptedInput::SetLeftStick({0, 1});
    Frame();
    // The expected cell is asked from StepIndex, so this checks only that the stick takes a step
    // of -4 from cell 3; the wrapping itself is covered by the grid tests.
    EXPECT_EQ(selector->currentIndex, CharacterSelector::StepIndex(3, -4, 6));
    // Centred again, so that a held stick cannot cause further moves during the check below.
    ScriptedInput::SetLeftStick({0, 0});
    Frame();
    // While the out-of-energy notice is up, the grid does not move.
    outOfEnergy->Open();
    // The position is noted after the notice opens, and the left arrow must leave it unchanged.
    const int32_t at = selector->currentIndex;
    ScriptedInput::TapKey(KeyCode::LeftArrow);
    Frame();
    EXPECT_EQ(selector->currentIndex, at);
}

TEST_F(CharacterSelectionTest, WithoutThePayloadKeyTheGuestPlaysOnItsEnergyAndAWalletDoesNot) {
    // Holds the environment variable unset until the end of the test. The defaults file below
    // carries just two other settings, so neither source supplies the payload key, and the ASSERT
    // confirms that before anything depends on it.
    testing_support::ScopedEnv noPayloadKey{"NOCTHAR_PAYLOAD_KEY", nullptr};
    const nlohmann::json defaults = {{"storageKey", online_test::STORAGE_KEY}, {"checksumSalt", online_test::SALT}};
    dir.Write("defaults.json", defaults.dump());
    engine::Config::SetDefaultsPath(dir / "defaults.json");
    ASSERT_TRUE(engine::Config::GetString(SecureDataManager::PAYLOAD_KEY_SETTING).empty());
    API::GetDefaultBoostingData();  // no record can be made: the guest's balance only
    ASSERT_EQ(PlayerPrefs::GetInt(API::ENERGY_KEY), 999);
    CharacterSelector* selector = Build({&first});
    selector->Cards()[0]->Selected();
    ASSERT_NE(CrossSceneData::CharacterBlueprint(), nullptr);
    // No record means no boosts, so the run gets the base health of 100. The energy cost still
    // applies: 999 - 10 = 989.
    EXPECT_FLOAT_EQ(CrossSceneData::CharacterBlueprint()->hp, 100);
    EXPECT_EQ(PlayerPrefs::GetInt(API::ENERGY_KEY), 989);

    // A signed-in wallet without its record does not start.
    CrossSceneData::SetCharacterBlueprint(nullptr);
    // A stored wallet address is what separates a signed-in player from the guest. Nothing else
    // changes, yet the start is now refused and the balance stays at 989.
    PlayerPrefs::SetString(API::WALLET_KEY, "SomeWalletAddress123456");
    selector->Cards()[0]->Selected();
    EXPECT_EQ(CrossSceneData::CharacterBlueprint(), nullptr);
    EXPECT_TRUE(outOfEnergy->GetGameObject()->ActiveSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(API::ENERGY_KEY), 989);
}
