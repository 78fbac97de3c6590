// The menu's smaller pieces: the paged guide, the two notices and their links, the
// drifting decoration, the music, the locale's font and the page switcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/localization/LocalizationSettings.hpp"
#include "engine/net/SystemBrowser.hpp"
#include "engine/render/Font.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "game/foundations/ui/DialogBox.hpp"
#include "game/menu/BackgroundMusic.hpp"
#include "game/menu/CharacterSelector.hpp"
#include "game/menu/CheckGameUpdate.hpp"
#include "game/menu/Guide.hpp"
#include "game/menu/LinkOpener.hpp"
#include "game/menu/LocalizeFontEvent.hpp"
#include "game/menu/MenuFixture.hpp"
#include "game/menu/OutOfEnergy.hpp"
#include "game/menu/PageManager.hpp"
#include "game/menu/Pagination.hpp"
#include "game/menu/UILoopMovement.hpp"

using namespace Nocthar;
using engine::KeyCode;
using engine::ScriptedInput;

// Adds a browser launcher that records addresses, so tests can check which links were opened and
// how many, without starting a browser.
class MenuPiecesTest : public menu_test::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Returning true reports the launch as successful. Addresses refused before the launcher
        // is reached do not appear in the list.
        engine::SystemBrowser::SetLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    std::vector<std::string> opened;
};

class GuideTest : public MenuPiecesTest {
protected:
    // A guide of three pictures and two titles in its box, opened.
    Guide* Make() {
        // The box stays inactive until the guide has its pictures, titles and dot template, and
        // Open then shows it complete. There is one title fewer than pictures on purpose of the
        // test data, so the third page has none.
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* boxObject = engine::GameObject::Create("Guide Box", canvas->GetTransform());
        boxObject->SetActive(false);
        box = boxObject->AddComponent<DialogBox>();
        box->appearInstantly = true;
        auto* content = engine::GameObject::Create("Content", boxObject->GetTransform());
        auto* guide = content->AddComponent<Guide>();
        guide->guideBox = box;
        for (const char* p : {"battle/sprites/gem_blue.json", "battle/sprites/gem_green.json", "battle/sprites/gem_red.json"})
            guide->guideImageList.push_back(engine::AssetDatabase::Load<engine::Sprite>(p));
        guide->titleList = {"One", "Two"};
        guide->selectedImage = engine::GameObject::Create("Picture", content->GetTransform())->AddComponent<engine::Image>();
        guide->selectedTitle = engine::GameObject::Create("Title", content->GetTransform())->AddComponent<engine::TextLabel>();
        auto* dots = engine::GameObject::Create("Dots", content->GetTransform());
        guide->pagination = dots->AddComponent<engine::RectTransform>();
        guide->paginationImagePrefab = engine::AssetDatabase::Load<engine::Template>(MenuScene::DOT_TEMPLATE);
        // Open without an animation, followed by one frame, leaves the first page on screen for
        // the tests.
        box->Open();
        Frame();
        return guide;
    }
    // Gives the index of the selected dot, or -2 when no dot or more than one is selected. A dot
    // left lit after a page turn therefore fails the comparison instead of being hidden by the
    // right one.
    int SelectedDot(const Guide* guide) const {
        int found = -1, count = 0;
        for (size_t i = 0; i < guide->Pages().size(); ++i) {
            const Pagination* dot = guide->Pages()[i];
            if (dot->buttonImage->GetSprite() == dot->selectedPage) found = static_cast<int>(i), ++count;
        }
        return count == 1 ? found : -2;
    }
    DialogBox* box = nullptr;
};

TEST_F(GuideTest, PagesWrapAtBothEndsAndAPageWithoutATitleShowsNone) {
    Guide* guide = Make();
    ASSERT_EQ(guide->Pages().size(), 3u);
    EXPECT_EQ(guide->CurrentIndex(), 0);
    EXPECT_EQ(SelectedDot(guide), 0);
    EXPECT_EQ(guide->selectedTitle->Text(), "One");
    // Left from page 0 wraps to 2, the last of three. D then wraps back to 0 and Right goes on to
    // 1.
    Key(KeyCode::LeftArrow);
    EXPECT_EQ(guide->CurrentIndex(), 2);
    EXPECT_EQ(SelectedDot(guide), 2);
    EXPECT_EQ(guide->selectedImage->GetSprite(), guide->guideImageList[2]);
    EXPECT_EQ(guide->selectedTitle->Text(), "") << "fewer titles than pictures";
    Key(KeyCode::D);
    EXPECT_EQ(guide->CurrentIndex(), 0);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(guide->selectedTitle->Text(), "Two");

    // The stick turns a page, then waits out the cooldown.
    ScriptedInput::ConnectJoystick();
    // About 0.47 s without a page turn, so the cooldown cannot hold back the first move of the
    // stick.
    Frames(30);
    ScriptedInput::SetLeftStick({1, 0});
    Frame();
    EXPECT_EQ(guide->CurrentIndex(), 2);
    // The stick stays held. After 12 frames, about 0.19 s, the page must be the same; after 22,
    // about 0.34 s, it must have turned exactly once more, wrapping from 2 to 0.
    Frames(12);
    EXPECT_EQ(guide->CurrentIndex(), 2);
    Frames(10);
    EXPECT_EQ(guide->CurrentIndex(), 0);
    // Centred so that the stick does not keep turning pages during the checks below.
    ScriptedInput::SetLeftStick({0, 0});
    Frame();

    // A click on a dot turns to its page.
    guide->Pages()[1]->OnPointerClick({});
    EXPECT_EQ(guide->CurrentIndex(), 1);
    // Escape closes the box; opened again it shows the same page.
    Key(KeyCode::Escape);
    EXPECT_FALSE(box->GetGameObject()->ActiveSelf());
    // Reopening activates the guide a second time. The page must be kept and the dots must not be
    // added again, which would give six.
    box->Open();
    Frame();
    EXPECT_EQ(guide->CurrentIndex(), 1);
    EXPECT_EQ(SelectedDot(guide), 1);
    EXPECT_EQ(guide->Pages().size(), 3u) << "dots are made once";
}

TEST_F(GuideTest, AGuideWithoutPicturesDoesNothing) {
    auto* go = engine::GameObject::Create("Empty Guide");
    // Activated with its fields left unset: no pictures, no labels and no dot template. The key
    // press must then leave the index at 0 and create no dots.
    go->SetActive(false);
    auto* guide = go->AddComponent<Guide>();
    go->SetActive(true);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(guide->CurrentIndex(), 0);
    EXPECT_TRUE(guide->Pages().empty());
}

TEST_F(MenuPiecesTest, TheOutOfEnergyNoticeOpensTheShopOrLogsOutAndReloadsTheMenu) {
    MainMenu* menu = LoadMenu();
    ASSERT_NE(menu, nullptr);
    DialogBox* dialog = menu->characterSelector->outOfEnergyDialog;
    auto* notice = dialog->GetGameObject()->GetComponent<OutOfEnergy>();
    ASSERT_NE(notice, nullptr);
    // The base is set without a path; the notice adds the shop path itself.
    notice->linkUrl = "https://shop.example.org";
    dialog->Open();
    Frame();
    // A tap on the shop item.
    Click(notice->menuItems[0], 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://shop.example.org/shop");
    // An empty base gives the bare path, which is not a web address: refused.
    notice->linkUrl = "";
    notice->OpenShop();
    // The count still stands at 1, so the refused address never reached the launcher.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, engine::SystemBrowser::REFUSED));

    engine::PlayerPrefs::SetString(API::TOKEN_KEY, "token");
    // Moves from the shop item to the logout item, and Return confirms it. The token is removed
    // and the wallet text changes at once, before the menu is reloaded.
    Key(KeyCode::RightArrow);
    Key(KeyCode::Return);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(API::TOKEN_KEY));
    EXPECT_EQ(menu->walletAddressText->Text(), "Guest");
    // Half a second of game time later the menu is built again.
    Frames(30);
    EXPECT_EQ(engine::SceneManager::FindObjectOfType<MainMenu>(), menu);
    // These frames carry the clock past 0.5 s. Without them WaitForMenu would find the old menu,
    // whose start-up is long done, and return that one.
    Frames(4);
    MainMenu* again = WaitForMenu();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, menu);
}

TEST_F(MenuPiecesTest, TheUpdateNoticeDownloadsAndClosesByPointer) {
    MainMenu* menu = LoadMenu();
    ASSERT_NE(menu, nullptr);
    auto* notice = menu->checkGameUpdate->GetGameObject()->GetComponent<CheckGameUpdate>();
    ASSERT_NE(notice, nullptr);
    notice->linkUrl = "https://example.org/download";
    menu->checkGameUpdate->Open();
    Frame();
    Key(KeyCode::Return);
    // The key and the mouse each trigger the download once, which is why the address is expected
    // twice.
    Click(notice->menuItems[0], -1);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/download", "https://example.org/download"}));
    notice->linkUrl = "";
    notice->Download();
    // An empty link is stopped with a warning, and the count of 2 shows that nothing more was
    // opened.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, LinkOpener::EMPTY_WARNING));
    EXPECT_EQ(opened.size(), 2u);
    // A finger on its close control.
    Click(menu->checkGameUpdate->GetGameObject()->Find("Close"), 0);
    EXPECT_FALSE(menu->checkGameUpdate->GetGameObject()->ActiveSelf());
}

TEST_F(MenuPiecesTest, TheDecorationDriftsAScreenWidthAndStartsOver) {
    // The width sets the distance of one pass, so the figures below depend on 1080.
    engine::Screen::SetSize(1080, 720);
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* element = engine::GameObject::Create("Band", canvas->GetTransform());
    element->SetActive(false);
    auto* rect = element->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetAnchoredPosition({0, 40});
    auto* drift = element->AddComponent<UILoopMovement>();
    drift->parentToMove = rect;
    element->SetActive(true);
    // 50 units a second: 1080 after 21.6 s, 1382.4 frames of 1/64 s.
    Frames(1382);
    // 1382 frames cover 1079.69 units, just under the width. One more frame would reach 1080.47,
    // and the position starts again at 0 without carrying over the extra 0.47.
    EXPECT_NEAR(rect->AnchoredPosition().x, 1382 * 50.0f / 64.0f, 0.5f);
    Frame();
    EXPECT_NEAR(rect->AnchoredPosition().x, 0, 1e-3);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 40);
    // Game time stopped: no drift.
    engine::Time::SetTimeScale(0);
    Frames(10);
    EXPECT_NEAR(rect->AnchoredPosition().x, 0, 1e-3);

    // Has no element to move: the component logs an error and must get through its frames without
    // one.
    auto* idle = engine::GameObject::Create("Idle")->AddComponent<UILoopMovement>();
    Frames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, UILoopMovement::MISSING_PARENT));
    EXPECT_EQ(idle->parentToMove, nullptr);
}

TEST_F(MenuPiecesTest, TheMusicStartsPausesResumesAndStops) {
    auto* go = engine::GameObject::Create("Music");
    go->SetActive(false);
    auto* source = go->AddComponent<engine::AudioSource>();
    // Clip, loop and source are set while the object is inactive, because the music starts as soon
    // as it is activated.
    source->SetClip(engine::AssetDatabase::Load<engine::AudioClip>(MenuScene::MUSIC));
    source->SetLoop(true);
    auto* music = go->AddComponent<BackgroundMusic>();
    music->audioSource = source;
    go->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    music->PlayPauseMusic();
    EXPECT_TRUE(source->IsPaused());
    music->PlayPauseMusic();
    EXPECT_TRUE(source->IsPlaying());
    music->StopMusic();
    // Stopped differs from paused: both queries are false. The next PlayPauseMusic must then start
    // the music again, although there is nothing to resume.
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->IsPaused());
    music->PlayPauseMusic();
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(MenuPiecesTest, TheLocaleFontReachesEveryListedLabelAndThePageSwitcherShowsOnePage) {
    auto* go = engine::GameObject::Create("Fonts");
    go->SetActive(false);
    auto* label = engine::GameObject::Create("Label")->AddComponent<engine::TextLabel>();
    auto* fonts = go->AddComponent<LocalizeFontEvent>();
    // The null entry checks that a gap in the list is skipped and does not keep the font from the
    // real label.
    fonts->texts = {label, nullptr};
    std::string delivered;
    // Subscribed before activation, so the first font path delivered is not missed.
    fonts->OnUpdateAsset.Add([&](const std::string& path) { delivered = path; });
    go->SetActive(true);
    Frames(3);
    EXPECT_EQ(delivered, engine::LocalizationSettings::FontPath());
    EXPECT_EQ(label->GetFont(), engine::AssetDatabase::Load<engine::Font>(delivered));
    ASSERT_TRUE(engine::LocalizationSettings::SetSelectedLocale("de"));
    // No frame is run after the change of locale, so the label has to get its new font within the
    // SetSelectedLocale call.
    EXPECT_EQ(label->GetFont(), engine::AssetDatabase::Load<engine::Font>(engine::LocalizationSettings::FontPath()));

    auto* pagesObject = engine::GameObject::Create("Pages");
    pagesObject->SetActive(false);
    auto* pages = pagesObject->AddComponent<PageManager>();
    pages->pages = {engine::GameObject::Create("A"), engine::GameObject::Create("B"), engine::GameObject::Create("C")};
    // Indexes count from 0, so activation has to show B and hide A and C.
    pages->defaultPage = 1;
    pagesObject->SetActive(true);
    EXPECT_EQ(std::vector<bool>({pages->pages[0]->ActiveSelf(), pages->pages[1]->ActiveSelf(), pages->pages[2]->ActiveSelf()}),
              std::vector<bool>({false, true, false}));
    pages->SwitchToPage(2);
    EXPECT_TRUE(pages->pages[2]->ActiveSelf());
    EXPECT_FALSE(pages->pages[1]->ActiveSelf());
    // An index past the three pages is accepted and hides all of them.
    pages->SwitchToPage(7);
    for (auto* page : pages->pages) EXPECT_FALSE(page->ActiveSelf());
}
