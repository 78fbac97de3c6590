// The menu as a player sees it, in English and German: the main list, the mode list,
// the character grid with a wallet's boosts, the guide and the out-of-energy notice,
// captured headless as PNG and checked by their pixels and captions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/localization/LocalizationSettings.hpp"
#include "engine/render/Graphics.hpp"
#include "game/foundations/ui/DialogBox.hpp"
#include "game/foundations/ui/MenuButton.hpp"
#include "game/menu/CharacterCard.hpp"
#include "game/menu/CharacterSelector.hpp"
#include "game/menu/Guide.hpp"
#include "game/menu/MenuFixture.hpp"
#include "game/menu/Mode.hpp"
#include "game/menu/StartingAbilityContainer.hpp"
#include "game/menu/OutOfEnergy.hpp"
#include "support/CapturedImage.hpp"

using namespace Nocthar;
using engine::KeyCode;

namespace {
using Png = testing_support::CapturedImage;
// The pixel tests take one pixel's red, green and blue, and every bound is exclusive. Gold and
// Light can never both match, since Gold needs blue below 120 and Light needs it above 180, so a
// white caption inside a gold frame does not add to the gold count.
bool Gold(int r, int g, int b) { return r > 200 && g > 150 && b < 120; }
bool Light(int r, int g, int b) { return r > 180 && g > 180 && b > 180; }
// Red must stay below 160, which keeps white or grey text, counted by Light from 180 up, out of
// the green count.
bool Green(int r, int g, int b) { return g > 200 && r < 160 && b < 190; }
// The panels' dark violet.
bool Panel(int r, int g, int b) { return r < 40 && g < 30 && b > 25 && b < 60; }
}  // namespace

// The parameter is a locale code. It selects the language, becomes part of each capture's file
// name and decides which expected words the tests compare with.
class MenuCaptureTest : public menu_test::MenuFixture, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        Frames(3);
        // The locale is chosen before the menu loads, so the menu starts up in the tested
        // language. A failed assertion here also keeps the test body from running, so the bodies
        // can use menu without a null check.
        ASSERT_TRUE(engine::LocalizationSettings::SetSelectedLocale(GetParam()));
        Frame();
        menu = LoadMenu();
        ASSERT_NE(menu, nullptr);
    }

    // Draws one frame into a PNG and loads it back. The locale in the name, as in menu_en.png and
    // menu_de.png, keeps the two runs apart, also in the folder for kept copies.
    Png Capture(const std::string& name) {
        const std::string path = dir / (name + "_" + GetParam() + ".png");
        // This only requests the capture; the Frame() after it draws the picture, so the file can
        // be loaded only after that.
        engine::Graphics::CaptureNextFrame(path);
        Frame();
        Png png;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this method
        // returns the image.
        EXPECT_TRUE(png.Load(path)) << path;
        // NOCTHAR_KEEP_CAPTURES=DIR keeps a copy to look at.
        if (const char* keep = std::getenv("NOCTHAR_KEEP_CAPTURES")) {
            // With an error code the copy reports a failure instead of throwing, so a missing
            // folder does not fail the test.
            std::error_code ignored;
            std::filesystem::copy_file(path, std::filesystem::path(keep) / std::filesystem::path(path).filename(),
                                       std::filesystem::copy_options::overwrite_existing, ignored);
        }
        return png;
    }
    // Made a std::string first, since comparing two const char* would compare addresses and not
    // letters.
    bool German() const { return std::string(GetParam()) == "de"; }
    // Any locale other than "de" gets the English word, so a further locale needs its own case
    // here.
    std::string Word(const char* en, const char* de) const { return German() ? de : en; }

    MainMenu* menu = nullptr;
};

TEST_P(MenuCaptureTest, TheMainListShowsTitleChoicesCoinsAndTheGuest) {
    const Png png = Capture("menu");
    ASSERT_EQ(png.w, 1280);
    ASSERT_EQ(png.h, 720);
    std::vector<std::string> captions;
    for (engine::GameObject* item : menu->menuButton->menuItems) captions.push_back(Caption(item));
    const std::vector<std::string> expected = German()
                                                  ? std::vector<std::string>{"Spielen", "Anleitung", "Anmelden", "Abmelden"}
                                                  : std::vector<std::string>{"Play", "Guide", "Sign In", "Logout"};
    // Comparing whole vectors checks the number and the order of the items as well as their words.
    EXPECT_EQ(captions, expected);
    EXPECT_GT(png.Count(430, 60, 850, 160, Gold), 2000) << "title";
    EXPECT_GT(png.Count(488, 264, 792, 326, Gold), 500) << "frame of the first item";
    EXPECT_GT(png.Count(500, 275, 780, 315, Light), 100) << "caption of the first item";
    EXPECT_GT(png.Count(500, 485, 780, 525, Light), 100) << "caption of the last item";
    EXPECT_GT(png.Count(1000, 20, 1270, 60, Light), 100) << "the guest and the connect button";
    EXPECT_GT(png.Count(20, 20, 110, 60, Gold), 200) << "the coins";
}

TEST_P(MenuCaptureTest, TheModeListMarksTheHighlightedMode) {
    Key(KeyCode::Return);
    Key(KeyCode::RightArrow);
    const Png png = Capture("modes");
    ASSERT_EQ(Caption(menu->mode->menuItems[1]), Word("Hard", "Schwer"));
    // Three cards of 240 x 180 around the middle, 300 apart; the second one's gold
    // frame and gold select button; the others framed in grey violet, no button.
    const auto box = [&](int i, auto test) { return png.Count(520 + 300 * (i - 1), 315, 760 + 300 * (i - 1), 495, test); };
    // Card 1 spans x 520 to 760, card 0 220 to 460 and card 2 820 to 1060. The gaps of 60 pixels
    // keep one card's gold out of its neighbour's count.
    EXPECT_GT(box(1, Gold), 3000) << "frame and select button of the highlighted mode";
    EXPECT_LT(box(0, Gold), 200);
    EXPECT_LT(box(2, Gold), 200);
    EXPECT_GT(png.Count(220, 330, 460, 400, [](int r, int g, int b) { return g > 150 && r < 180 && b < 180; }), 200)
        << "the first mode's green caption";
    // The strip starts at y 505, below the cards' lower edge at 495, and lies where the main
    // list's last caption would be.
    EXPECT_EQ(png.Count(500, 505, 780, 530, Light), 0) << "the main list is hidden";
}

TEST_P(MenuCaptureTest, TheCharacterGridShowsTheCardWithTheWalletsBoosts) {
    // The wallet's record, as a sign-in leaves it.
    PlayerBoostingData record;
    record.WalletAddress = "BoostedWalletAddress1234";
    record.HP = 50;
    record.Armor = 100;
    record.Speed = 25;
    record.Luck = 100;
    record.TotalEnergy = 60;
    record.RemainEnergy = 45;
    // SetUp has already loaded the menu, so the record and the energy are stored first and
    // RefreshData is called after them, before the panel opens.
    SecureDataManager::Instance()->SaveSecureData(
        API::BOOSTING_KEY, CryptoUtils::EncryptToBase64(engine::JsonRecord::ToJson(record), online_test::PAYLOAD_KEY));
    engine::PlayerPrefs::SetInt(API::ENERGY_KEY, 45);
    menu->characterSelector->RefreshData();
    // The first Return opens the mode list, the second takes its highlighted mode and opens the
    // character panel.
    Key(KeyCode::Return);
    Key(KeyCode::Return);
    Frame();
    Key(KeyCode::RightArrow);  // the Knight: not owned, with armor
    const Png png = Capture("characters");
    CharacterCard* card = menu->characterSelector->Cards()[1];
    EXPECT_EQ(card->nameText->Text(), "Knight");
    // The numbers follow the locale too: German puts a comma where English has a point.
    EXPECT_EQ(card->boostHPText->Text(), German() ? "75,0" : "75.0");
    EXPECT_EQ(card->boostArmorText->Text(), German() ? "3,00" : "3.00");
    EXPECT_EQ(card->boostMvspdText->Text(), German() ? "0,32" : "0.32");
    EXPECT_EQ(card->energyText->Text(), "45/60");
    EXPECT_EQ(card->energyConsumptionText->Text(), Word("(-15 Energy)", "(-15 Energie)"));
    EXPECT_EQ(card->buttonText->Text(), Word("Buy ($120)", "Kaufen ($120)"));
    // The starting ability's row, made while the panel was closed, has its own size.
    ASSERT_EQ(card->StartingAbilityContainers().size(), 1u);
    const engine::RectTransform* row = card->StartingAbilityContainers()[0]->ContainerRect;
    EXPECT_EQ(row->Size().x, 300);
    EXPECT_EQ(row->Size().y, 64);
    // Six portraits in two rows of four; the second one framed in gold.
    EXPECT_GT(png.Count(715 - 434 / 2 + 110, 108, 715 - 434 / 2 + 206, 204, Gold), 150) << "the Knight's frame";
    // The boosts in green on the card's stat rows.
    EXPECT_GT(png.Count(640 + 55, 360 - 105 + 90 - 20, 640 + 170, 360 - 105 + 90 + 140, Green), 150) << "boosts";
    // The card's picture on the left, the orange buy button on the right.
    EXPECT_GT(png.Count(215, 340, 365, 490, [](int r, int g, int b) { return r + g + b > 150 && !Panel(r, g, b); }), 800);
    // Green between 80 and 130 keeps this orange apart from Gold, which needs more than 150.
    EXPECT_GT(png.Count(800, 540, 1080, 600, [](int r, int g, int b) { return r > 160 && g > 80 && g < 130 && b < 60; }),
              3000)
        << "the buy button";
}

TEST_P(MenuCaptureTest, TheGuideShowsAPictureItsTitleAndThePageDots) {
    Key(KeyCode::DownArrow);
    Key(KeyCode::Return);
    ASSERT_TRUE(menu->guideBox->GetGameObject()->ActiveInHierarchy());
    Frame();
    // Moves from the first picture to the second, index 1, before the capture, so the title and
    // the dot belong to that page.
    Key(KeyCode::RightArrow);
    auto* guide = menu->guideBox->GetGameObject()->GetComponentInChildren<Guide>();
    ASSERT_NE(guide, nullptr);
    const Png png = Capture("guide");
    EXPECT_EQ(guide->CurrentIndex(), 1);
    EXPECT_EQ(guide->selectedTitle->Text(), Word("Your weapons strike on their own", "Deine Waffen schlagen von selbst zu"));
    // The region holds 720 x 560 = 403200 pixels; well under half must be bare panel, as the
    // picture and the texts cover part of it.
    EXPECT_GT(png.Count(280, 80, 1000, 640, Panel), 150000) << "the guide's box";
    EXPECT_GT(png.Count(512, 192, 768, 448, [](int r, int g, int b) { return r + g + b > 250; }), 1500) << "the picture";
    EXPECT_GT(png.Count(300, 490, 980, 530, Light), 200) << "the title";
    EXPECT_GT(png.Count(560, 552, 720, 578, Gold), 60) << "the shown page's dot";
}

TEST_P(MenuCaptureTest, TheOutOfEnergyNoticeShowsItsMessageAndTwoChoices) {
    // Written after the menu has loaded, because a guest's start leaves 999 energy.
    engine::PlayerPrefs::SetInt(API::ENERGY_KEY, 0);
    Key(KeyCode::Return);
    Key(KeyCode::Return);
    Frame();
    Key(KeyCode::Return);  // the owned Wanderer, without energy
    DialogBox* notice = menu->characterSelector->outOfEnergyDialog;
    ASSERT_TRUE(notice->GetGameObject()->ActiveInHierarchy());
    Frame();
    const Png png = Capture("out_of_energy");
    auto* items = notice->GetGameObject()->GetComponent<OutOfEnergy>();
    EXPECT_EQ(Caption(items->menuItems[1]), Word("Logout", "Abmelden"));
    EXPECT_GT(png.Count(330, 210, 950, 510, Panel), 100000) << "the notice";
    EXPECT_GT(png.Count(380, 230, 900, 270, Gold), 300) << "its title";
    // The first choice is highlighted when the notice opens, so its frame is the gold one.
    EXPECT_GT(png.Count(355, 415, 625, 485, Gold), 400) << "the first choice framed";
    EXPECT_GT(png.Count(660, 425, 920, 475, Light), 100) << "the second choice's caption";
    // Still in the menu: the last Return opened the notice and did not start a run.
    EXPECT_EQ(engine::SceneManager::ActiveScene().Name(), MenuScene::NAME);
}

// Each of the five tests runs once per locale, ten cases in all.
INSTANTIATE_TEST_SUITE_P(Locales, MenuCaptureTest, testing::Values("en", "de"));
